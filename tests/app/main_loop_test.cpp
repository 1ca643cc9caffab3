// The main loop's press and release cycle, by key and by mouse, on the scripted terminal.
#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "app/shell_state.h"
#include "core/state/flags.h"
#include "platform/console.h"
#include "tests/support/calculator_fixture.h"
#include "tests/support/printers.h"

namespace zentrix {
namespace {

using testing::CalculatorTest;
using testing::ProgramExited;

constexpr int kPressedAttr = 0x4F;   // white on red
constexpr int kReleasedAttr = 0x67;  // light grey on brown
constexpr int kLitAttr = 0x6E;       // yellow on brown

std::string ScreenRow(int row, int from, int to) {
    std::string text;
    for (int col = from; col <= to; ++col) text += static_cast<char>(ReadCell(row, col, 0));
    return text;
}

class MainLoopTest : public CalculatorTest {};

TEST_F(MainLoopTest, AKeyShowsItsButtonPressedWhileTheClickSounds) {
    int attrDuringClick = -1;
    backend.onSpeaker = [&](double hz) {
        // Records the attribute only when the speaker starts (hz above 0), so the test sees the
        // button as it looks during the click rather than after the loop redraws it.
        if (hz > 0) attrDuringClick = ReadCell(13, 30, 1);
    };
    Type("7");
    EXPECT_EQ(attrDuringClick, kPressedAttr);
    EXPECT_EQ(ReadCell(13, 30, 1), kReleasedAttr);
    EXPECT_EQ(Display(), "7");
    // Two tones are expected: the click near 800 Hz and a 0 Hz stop at least 60 ms later; the 1e-9
    // allows for rounding in the fake clock.
    ASSERT_EQ(backend.Tones().size(), 2u);
    EXPECT_NEAR(backend.Tones()[0].hz, 800, 1);
    EXPECT_GE(backend.Tones()[1].at - backend.Tones()[0].at, 0.060 - 1e-9);
    EXPECT_EQ(backend.Tones()[1].hz, 0);
}

// "8" arrives 30 ms after "7", while the click of "7" is still sounding, so it is dropped and only
// "7" reaches the display.
TEST_F(MainLoopTest, KeysTypedDuringTheClickAreDiscarded) {
    double t = backend.NowMs();
    backend.Send("7", t + 100);
    backend.Send("8", t + 130);
    RunUntilIdle();
    EXPECT_EQ(Display(), "7");
}

// The sound button's cell at row 17, column 54 shows the lit colour while sound is on.
TEST_F(MainLoopTest, SoundKeyTogglesTheButtonColourAndSilencesKeys) {
    EXPECT_EQ(ReadCell(17, 54, 1), kLitAttr);
    Type("s");
    EXPECT_FALSE(SoundOn);
    EXPECT_EQ(ReadCell(17, 54, 1), kReleasedAttr);
    std::size_t tones = backend.Tones().size();
    double before = backend.NowMs();
    backend.Send("9", before + 10);
    RunUntilIdle();
    EXPECT_EQ(backend.Tones().size(), tones) << "no click with the sound off";
    // With the sound off there is no tone, but the pressed look still lasts 50 ms, so the fake
    // clock moves at least 10 + 50 ms past `before`.
    EXPECT_GE(backend.NowMs() - before, 10 + 50 - 1e-6) << "the press stays visible 50 ms";
    Type("s");
    EXPECT_EQ(ReadCell(17, 54, 1), kLitAttr);
}

TEST_F(MainLoopTest, UnmappedKeysDoNothing) {
    Type("12");
    std::size_t tones = backend.Tones().size();
    // Escape sequences for other function and cursor keys, Ctrl-Z, and capitals that have no
    // button; none may change the display or make a sound.
    for (const char* key : {"\x1bOQ", "\x1b[A", "\x1b[6~", "\x1a", "S", "C", "R", "x"}) {
        Press(key);
        EXPECT_EQ(Display(), "12") << "key " << key;
    }
    EXPECT_EQ(backend.Tones().size(), tones);
}

// F1 is sent in two encodings: the SS3 form shows the panel and the CSI "11~" form hides it again,
// so both must be recognised.
TEST_F(MainLoopTest, F1ShowsAndHidesThePanelAndKeepsTheDisplay) {
    Type("12.");
    std::string display = DisplayLine();
    Press("\x1bOP");
    EXPECT_EQ(ScreenRow(2, 62, 79), "\xb3 KEY SHORTCUTS: \xb3");
    EXPECT_EQ(ReadCell(2, 62, 1), 0x17);
    // Offset 13 of the slice that starts at column 62 covers columns 75 to 78 of row 1.
    EXPECT_EQ(ScreenRow(1, 62, 79).substr(13, 4), "[F1]");
    EXPECT_EQ(DisplayLine(), display);
    Press("\x1b[11~");
    EXPECT_EQ(ScreenRow(2, 62, 79), std::string(18, ' '));
    EXPECT_EQ(ReadCell(2, 62, 1), 0x07);
    EXPECT_EQ(DisplayLine(), display);
    EXPECT_EQ(ReadCell(8, 55, 1), 0x0A);
}

TEST_F(MainLoopTest, EscapeRestoresTheUserScreenAndExitsWithZero) {
    // A bare ESC with nothing after it; the run must end by throwing ProgramExited, and reaching
    // FAIL means the loop went idle without exiting.
    backend.Send("\x1b", backend.NowMs() + 10);
    try {
        RunUntilIdle();
        FAIL() << "the program did not end";
    } catch (const ProgramExited& exited) {
        EXPECT_EQ(exited.code, 0);
    }
    EXPECT_EQ(ScreenRow(5, 1, 80), std::string(80, ' '));
    EXPECT_EQ(ReadCell(11, 30, 1), 0x07);
    EXPECT_EQ(GetCursorRow(), StartRow);
}

TEST_F(MainLoopTest, ClickingAButtonRunsItsCommandOnRelease) {
    Click(29, 12);  // "7"
    Click(32, 18);  // the gap cell inside "0"
    EXPECT_EQ(Display(), "70");
    // Runs the pending "+" on 70 once "2" and "=" follow, giving 72.
    Click(43, 13);  // the middle row of "+"
    Click(33, 16);  // "2"
    Click(42, 17);  // "="
    EXPECT_EQ(Display(), "72");
}

TEST_F(MainLoopTest, AFastClickWhosePressAndReleaseArriveTogetherWorks) {
    // SGR press ("M") and release ("m") arrive in one read with one timestamp, so the loop must
    // handle both from a single input.
    backend.Send("\x1b[<0;31;13M\x1b[<0;31;13m", backend.NowMs() + 5);
    RunUntilIdle();
    EXPECT_EQ(Display(), "7");
}

TEST_F(MainLoopTest, ReleasingElsewhereRunsThePressedButtonAndThePointerJumpsBack) {
    double t = backend.NowMs();
    backend.Send("\x1b[<0;31;13M", t + 5);     // press on "7"
    // Code 32 is the left button with the motion bit set, that is, a drag.
    backend.Send("\x1b[<32;35;13M", t + 100);  // drag to "8"
    backend.Send("\x1b[<0;35;13m", t + 200);   // release there
    RunUntilIdle();
    EXPECT_EQ(Display(), "7");
    // The pointer is put back at column 31, row 13, where the press began.
    EXPECT_EQ(MouseCursorCol, 31);
    EXPECT_EQ(MouseCursorRow, 13);
}

TEST_F(MainLoopTest, AButtonStaysPressedWhileTheMouseButtonIsHeld) {
    backend.Send("\x1b[<0;31;13M", backend.NowMs() + 5);
    RunUntilIdle();
    // Half a second can pass before the release; the button stays pressed and the display stays
    // "0" until the release arrives.
    EXPECT_EQ(ReadCell(13, 31, 1), kPressedAttr);
    EXPECT_EQ(Display(), "0");
    backend.Send("\x1b[<0;31;13m", backend.NowMs() + 500);
    RunUntilIdle();
    EXPECT_EQ(Display(), "7");
}

TEST_F(MainLoopTest, ClicksOutsideButtonsAndTheRightButtonAloneDoNothing) {
    std::size_t tones = backend.Tones().size();
    Click(32, 12);  // gap between "7" and "8"
    Click(40, 7);   // the display line
    Click(10, 2);   // outside the calculator
    // Code 2 is the right button; pressing and releasing it alone runs no command and makes no
    // click.
    backend.Send("\x1b[<2;31;13M", backend.NowMs() + 5);
    backend.Send("\x1b[<2;31;13m", backend.NowMs() + 50);
    RunUntilIdle();
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(backend.Tones().size(), tones);
}

TEST_F(MainLoopTest, HoldingTheRightButtonDelaysTheRelease) {
    double t = backend.NowMs();
    backend.Send("\x1b[<0;31;13M", t + 5);
    backend.Send("\x1b[<2;31;13M", t + 50);
    backend.Send("\x1b[<0;31;13m", t + 100);
    RunUntilIdle();
    EXPECT_EQ(Display(), "0") << "right button still down";
    backend.Send("\x1b[<2;31;13m", backend.NowMs() + 50);
    RunUntilIdle();
    EXPECT_EQ(Display(), "7");
}

TEST_F(MainLoopTest, AKeyTypedWhileTheMouseHoldsAButtonReplacesThePress) {
    double t = backend.NowMs();
    backend.Send("\x1b[<0;31;13M", t + 5);  // hold "7"
    // "9" arrives while "7" is held, and the later mouse release adds nothing, leaving "9".
    backend.Send("9", t + 200);
    backend.Send("\x1b[<0;31;13m", t + 600);
    RunUntilIdle();
    EXPECT_EQ(Display(), "9");
}

TEST_F(MainLoopTest, ThePointerContrastsWithTheCellBeneath) {
    // Code 35 is no button (3) plus the motion bit (32): plain pointer movement.
    backend.Send("\x1b[<35;5;3M", backend.NowMs() + 5);  // over black
    RunUntilIdle();
    EXPECT_EQ(ReadCell(3, 5, 1), 0x80);
    backend.Send("\x1b[<35;31;13M", backend.NowMs() + 5);  // over a brown button
    RunUntilIdle();
    EXPECT_EQ(ReadCell(13, 31, 1), 0x0F);
    EXPECT_EQ(ReadCell(3, 5, 1), 0x07) << "the old cell gets its colours back";
}

TEST_F(MainLoopTest, WithoutAMouseThePanelShowsAndTheMessageWaits) {
    // Starting without a mouse shows the panel at once, cuts the message to 16 columns on row 1,
    // and waits at least 1000 ms before keys are taken.
    Start(false);
    EXPECT_EQ(ScreenRow(2, 62, 79), "\xb3 KEY SHORTCUTS: \xb3");
    EXPECT_EQ(ScreenRow(1, 1, 16), "Mouse init faile");
    EXPECT_GE(backend.NowMs(), 1000 - 1e-6);
    Type("s");
    EXPECT_EQ(ReadCell(17, 54, 1), kReleasedAttr);
    Type("4");
    EXPECT_EQ(Display(), "4");
}

}  // namespace
}  // namespace zentrix

namespace zentrix {
namespace {

// Over a black cell the pointer is black on dark grey; where a bright background would only
// blink (a VGA text console), black on light grey.
TEST(MousePointer, ShowsOverBlackCellsWhereBrightBackgroundsBlink) {
    using enum ColorMode;
    struct Case {
        ColorMode colors;
        int attr;
    };
    static const Case kCases[] = {{kTrueColor, 0x80}, {kLinuxConsole, 0x80}, {kVgaConsole, 0x70}};
    for (const Case& c : kCases) {
        // A fresh backend for each case, so no colour mode carries over into the next one.
        testing::FakeBackend backend;
        TerminalTraits traits;
        traits.colors = c.colors;
        StartConsole(backend, traits);
        StartCalculator();
        // SGR column 5, row 3 is read back as ReadCell(3, 5), row first.
        backend.Send("\x1b[<35;5;3M");  // over the black margin, 0-based cell (4, 2)
        MainLoopPass();
        EXPECT_EQ(ReadCell(3, 5, 1), c.attr) << testing::ModeName(c.colors);
        // Bright backgrounds count as shown in every mode except the VGA console.
        EXPECT_EQ(ShowsBrightBackgrounds(), c.colors != kVgaConsole);
    }
}

}  // namespace
}  // namespace zentrix
