// Keys, waits and the mouse through the console, on the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "tests/support/fake_backend.h"

namespace zentrix {
namespace {

class InputWaitTest : public ::testing::Test {
  protected:
    void SetUp() override { StartConsole(backend, TerminalTraits{}); }

    // How long Sleep(ms) lasts (virtual milliseconds) when a key arrives keyAtMs into it.
    double SleepLength(int ms, double keyAtMs) {
        Sleep(1);  // the first key-press check only records the state
        KeyPressCheckBaseline();
        double start = backend.NowMs();
        if (keyAtMs >= 0) backend.Send("k", start + keyAtMs);
        Sleep(ms);
        return backend.NowMs() - start;
    }
    void KeyPressCheckBaseline() { Sleep(100); }

    testing::FakeBackend backend;
};

TEST_F(InputWaitTest, SleepEndsEarlyOnlyForKeysInItsCheckedPart) {
    struct Case {
        int ms;
        double keyAt;  // -1: no key
        double minLength, maxLength;
    };
    static const Case cases[] = {
        {500, -1, 500, 500}, {500, 120, 150, 150},     {500, 401, 500, 500},     {99, 10, 99, 99},
        {100, 10, 100, 100}, {1500, 1399, 1400, 1400}, {1500, 1451, 1500, 1500},
    };
    for (const Case& c : cases) {
        double length = SleepLength(c.ms, c.keyAt);
        EXPECT_GE(length, c.minLength - 1e-6) << "Sleep(" << c.ms << ") key at " << c.keyAt;
        EXPECT_LE(length, c.maxLength + 1e-6) << "Sleep(" << c.ms << ") key at " << c.keyAt;
        FlushKeyboard();
    }
}

TEST_F(InputWaitTest, TheKeyThatEndsASleepIsStillThereForPollKey) {
    SleepLength(500, 60);
    EXPECT_EQ(PollKey(), "k");
    // Nothing is left, so the next poll rests until input comes, and none will.
    EXPECT_THROW(PollKey(), testing::ScriptEnded);
}

TEST_F(InputWaitTest, AKeyWaitingBeforeTheLastCheckDoesNotEndASleep) {
    Sleep(100);
    backend.Send("k");
    Sleep(100);  // sees the key and returns at once
    double start = backend.NowMs();
    Sleep(500);
    EXPECT_DOUBLE_EQ(backend.NowMs() - start, 500);
}

TEST_F(InputWaitTest, DelayIgnoresKeys) {
    backend.Send("k", 10);
    Delay(80);
    EXPECT_DOUBLE_EQ(backend.NowMs(), 80);
}

TEST_F(InputWaitTest, PollKeyReturnsEachKeyOnceAndExtendedKeysAsTwoBytes) {
    backend.Send("5\x1b[3~\x1bOP\x7f");
    EXPECT_EQ(PollKey(), "5");
    EXPECT_EQ(PollKey(), "\xff\x53");
    EXPECT_EQ(PollKey(), "\xff\x3b");
    EXPECT_EQ(PollKey(), "\b");
    EXPECT_THROW(PollKey(), testing::ScriptEnded);
}

TEST_F(InputWaitTest, ALoneEscapeBecomesAKeyAfterTheEscapeDelay) {
    PollKey();  // presents the first frame
    backend.Send("\x1b", 100);
    std::string key;
    while (key.empty()) key = PollKey();
    EXPECT_EQ(key, "\x1b");
    EXPECT_GE(backend.NowMs(), 125 - 1e-6);
    EXPECT_LE(backend.NowMs(), 140);
}

TEST_F(InputWaitTest, AnIdlePollRestsUntilInputArrives) {
    EXPECT_EQ(PollKey(), "") << "the first frame was just sent: no rest yet";
    int waitsBefore = backend.Waits();
    backend.Send("7", 3000);
    EXPECT_EQ(PollKey(), "7");
    EXPECT_DOUBLE_EQ(backend.NowMs(), 3000);
    EXPECT_EQ(backend.Waits() - waitsBefore, 1) << "one blocking wait, no spinning";
}

TEST_F(InputWaitTest, OutputKeepsTheNextPollFromResting) {
    backend.Send("7", 1000);
    PollKey();
    EXPECT_EQ(PollKey(), "7");
    int waitsBefore = backend.Waits();
    PutText("x");
    EXPECT_EQ(PollKey(), "") << "presents the change and does not wait";
    EXPECT_EQ(backend.Waits(), waitsBefore);
    EXPECT_THROW(PollKey(), testing::ScriptEnded) << "a quiet pass rests";
}

TEST_F(InputWaitTest, EachGetMouseTakesOneReport) {
    backend.Send("\x1b[<0;5;3M\x1b[<0;5;3m");
    int col, row, wheel, buttons, clip;
    ASSERT_EQ(GetMouse(col, row, wheel, buttons, clip), 0);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 2);
    GetMouse(col, row, wheel, buttons, clip);
    EXPECT_EQ(buttons, 0);
}

// A flood of input is not kept whole: the queues hold what a user could type or click while
// the program is busy, and the mouse queue always ends with the newest state.
TEST_F(InputWaitTest, AFloodQueuesAFewKeysAndKeepsTheNewestMouseState) {
    constexpr int kFlood = 100'000;
    backend.Send(std::string(kFlood, 'x'));
    int keys = 0;
    try {
        for (;;) {
            if (!PollKey().empty()) ++keys;
        }
    } catch (const testing::ScriptEnded&) {
    }
    EXPECT_GE(keys, 16) << "fewer keys kept than a user types in a moment";
    EXPECT_LE(keys, 1000) << "a flood of " << kFlood << " keys kept as keys";

    std::string motion;
    for (int i = 0; i < kFlood / 10; ++i)
        motion += "\x1b[<35;" + std::to_string(i % 80 + 1) + ";1M";
    backend.Send(motion + "\x1b[<0;10;5M");
    int col, row, wheel, buttons, clip;
    for (int i = 0; i < 1000; ++i) GetMouse(col, row, wheel, buttons, clip);
    EXPECT_EQ(buttons, 1) << "the press at the end of the flood was lost";
    EXPECT_EQ(col, 9);
    EXPECT_EQ(row, 4);
}

TEST_F(InputWaitTest, MouseCellsAreRelativeToTheCentredScreen) {
    backend.SetSize({100, 31});  // the screen starts at terminal column 10, row 3
    backend.Send("\x1b[<35;13;6M");
    int col, row, wheel, buttons, clip;
    GetMouse(col, row, wheel, buttons, clip);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 2);
}

TEST_F(InputWaitTest, SetMouseMovesTheReportedPointer) {
    int col, row, wheel, buttons, clip;
    ASSERT_EQ(SetMouse(7, 9, 1, -1), 0);
    SetMouse(-1, 4, 0, 0);
    GetMouse(col, row, wheel, buttons, clip);
    EXPECT_EQ(col, 7);
    EXPECT_EQ(row, 4);
}

TEST(InputWaitNoMouse, MouseOperationsFailWithoutAMouse) {
    testing::FakeBackend backend;
    backend.SetHasMouse(false);
    StartConsole(backend, TerminalTraits{});
    int col = 0, row = 0, wheel = 0, buttons = 0, clip = 5;
    EXPECT_NE(GetMouse(col, row, wheel, buttons, clip), 0);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(wheel, -1);
    EXPECT_EQ(buttons, -1);
    EXPECT_EQ(clip, 5);
    EXPECT_NE(SetMouse(1, 1, 1, -1), 0);
}

}  // namespace
}  // namespace zentrix

namespace zentrix {
namespace {

TEST_F(InputWaitTest, KeysAndPressesDoNothingWhileTheSizeNoticeIsShown) {
    int col, row, wheel, buttons, clip;
    backend.SetSize({60, 20});
    backend.Send("5\x1b[<0;30;10M");
    EXPECT_EQ(PollKey(), "");
    GetMouse(col, row, wheel, buttons, clip);
    EXPECT_EQ(buttons, 0) << "a click on the notice must not press a hidden button";

    // A press begun on the calculator still ends when the window shrank meanwhile.
    backend.SetSize({80, 25});
    backend.Send("\x1b[<0;30;10M");
    GetMouse(col, row, wheel, buttons, clip);
    EXPECT_EQ(buttons, 1);
    backend.SetSize({60, 20});
    backend.Send("\x1b[<0;30;10m");
    GetMouse(col, row, wheel, buttons, clip);
    EXPECT_EQ(buttons, 0);

    backend.SetSize({80, 25});
    backend.Send("6");
    EXPECT_EQ(PollKey(), "6");
}

// GNU screen holds a lone ESC while mouse reporting is on. Idle, the program asks the terminal
// outside for a status report through screen, and the reply brings the ESC along.
TEST(ScreenEscapeProbe, AnIdlePollInsideScreenReleasesAHeldEscape) {
    testing::FakeBackend backend;
    TerminalTraits traits;
    traits.multiplexer = Multiplexer::kScreen;
    StartConsole(backend, traits);
    ClearScreen();  // a first frame, which takes the program's modes with it
    EXPECT_EQ(PollKey(), "");
    backend.TakeOutput();
    const std::string probe = "\x1bP\x1b[5n\x1b\\";

    backend.Send("\x1b[0n", 1000);  // nothing was held: the reply alone means nothing
    backend.Send("\x1b[0n", 1010);
    EXPECT_EQ(PollKey(), "");
    EXPECT_EQ(backend.TakeOutput(), probe);
    EXPECT_DOUBLE_EQ(backend.NowMs(), 200);

    backend.Send("\x1b\x1b[0n", 2000);
    std::string key;
    for (int pass = 0; pass < 20 && key.empty(); ++pass) key = PollKey();
    EXPECT_EQ(key, "\x1b");
    EXPECT_DOUBLE_EQ(backend.NowMs(), 2000);

    // Outside screen, or without mouse reporting, an idle poll just rests.
    for (bool mouse : {true, false}) {
        testing::FakeBackend plain;
        plain.SetHasMouse(mouse);
        traits.multiplexer = mouse ? Multiplexer::kNone : Multiplexer::kScreen;
        StartConsole(plain, traits);
        PollKey();
        plain.TakeOutput();
        plain.Send("7", 5000);
        EXPECT_EQ(PollKey(), "7");
        EXPECT_EQ(plain.Output(), "");
    }
}

}  // namespace
}  // namespace zentrix
