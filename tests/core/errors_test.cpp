// The error message on the display line, its tone and its waits, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/errors/errors.h"
#include "core/state/flags.h"
#include "platform/console.h"
#include "tests/support/fake_backend.h"

namespace zentrix::testing {
namespace {

constexpr double kNoKey = -1;
constexpr double kClockSlackMs = 0.001;  // virtual milliseconds add up in binary

class ShowErrorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartConsole(backend, traits);
        ResetFlags();
        // By the time an error can happen the program has looked at the keyboard
        // already; the very first look only takes note of what is there.
        Sleep(100);
        start = backend.NowMs();
    }

    std::string DisplayLine() const {
        std::string line;
        for (int col = 26; col <= 55; ++col) line += static_cast<char>(ReadCell(8, col, 0));
        return line;
    }

    FakeBackend backend;
    TerminalTraits traits;
    double start = 0;
};

TEST_F(ShowErrorTest, MessageStandsRightAlignedInRedOnTheDisplayLine) {
    struct Case {
        ErrorCode code;
        std::string_view marker;
        std::string_view message;
    };
    static const Case kCases[] = {
        {ErrorCode::kNumberTooBig, "#001", "Number too big! Sorry."},
        {ErrorCode::kNotAllowed, "#002", "NOT ALLOWED"},
        {ErrorCode::kDivisionByZero, "#003", "ERROR: DIV BY ZERO"},
    };
    for (const Case& c : kCases) {
        // Something on every cell of the line and on its two neighbours.
        SetCursor(8, 25);
        PutText(std::string(32, '8'));
        ResetRequest = false;

        ShowError(c.code);

        EXPECT_EQ(DisplayLine(), std::string(30 - c.message.size(), ' ') + std::string(c.message))
            << "marker " << c.marker;
        for (int col = 26; col <= 55; ++col) {
            EXPECT_EQ(ReadCell(8, col, 1), 0x04) << "marker " << c.marker << ", column " << col;
        }
        EXPECT_EQ(ReadCell(8, 25, 0), '8') << "marker " << c.marker;
        EXPECT_EQ(ReadCell(8, 56, 0), '8') << "marker " << c.marker;
        EXPECT_TRUE(ResetRequest) << "marker " << c.marker;
        EXPECT_EQ(SetColor(7, 0), 7) << "light grey on black is left behind";
    }
}

TEST_F(ShowErrorTest, SoundOnPlaysTheLowToneThenHoldsTheMessage) {
    SoundOn = true;
    const std::size_t tonesBefore = backend.Tones().size();
    ShowError(ErrorCode::kDivisionByZero);
    const auto& tones = backend.Tones();
    ASSERT_EQ(tones.size(), tonesBefore + 2);
    const FakeBackend::Tone on = tones[tonesBefore];
    const FakeBackend::Tone off = tones[tonesBefore + 1];
    EXPECT_NEAR(on.hz, 200.0, 0.5);
    EXPECT_NEAR(on.at * 1000.0, start, 1.0);
    EXPECT_EQ(off.hz, 0.0);
    EXPECT_GE((off.at - on.at) * 1000.0, 500.0 - kClockSlackMs);
    EXPECT_LT((off.at - on.at) * 1000.0, 520.0);
    EXPECT_GE(backend.NowMs() - start, 2000.0 - kClockSlackMs);
    EXPECT_LT(backend.NowMs() - start, 2030.0);
}

TEST_F(ShowErrorTest, SoundOffIsSilentAndAsLong) {
    SoundOn = false;
    const std::size_t tonesBefore = backend.Tones().size();
    ShowError(ErrorCode::kDivisionByZero);
    EXPECT_EQ(backend.Tones().size(), tonesBefore);
    EXPECT_GE(backend.NowMs() - start, 2000.0 - kClockSlackMs);
    EXPECT_LT(backend.NowMs() - start, 2030.0);
}

// A key cuts a wait of the message short only where the waits look at keys: never
// during the tone, and not in the last 50 ms of either wait.
TEST_F(ShowErrorTest, AKeyEndsTheWaitItArrivesIn) {
    struct Case {
        bool sound;
        double keyAtMs;  // after the start of the error
        double earliestEndMs;
        double latestEndMs;
    };
    static const Case kCases[] = {
        {true, kNoKey, 2000, 2030},
        {true, 200, 500, 530},  // the tone runs out, then the message goes
        {true, 700, 700, 750},  // within 50 ms
        {true, 1850, 1850, 1900},
        {true, 1960, 2000, 2030},  // too late to count
        {false, kNoKey, 2000, 2030},
        {false, 200, 1700, 1760},  // only the first wait is cut short
        {false, 460, 500, 530},    // too late for the first wait, so it ends the second
    };
    for (const Case& c : kCases) {
        SetUp();
        SoundOn = c.sound;
        if (c.keyAtMs != kNoKey) backend.Send("x", start + c.keyAtMs);
        ShowError(ErrorCode::kNotAllowed);
        const double took = backend.NowMs() - start;
        EXPECT_GE(took, c.earliestEndMs - kClockSlackMs)
            << "sound " << c.sound << ", key at " << c.keyAtMs;
        EXPECT_LE(took, c.latestEndMs + kClockSlackMs)
            << "sound " << c.sound << ", key at " << c.keyAtMs;
    }
}

TEST_F(ShowErrorTest, KeysTypedDuringTheMessageAreDiscarded) {
    backend.Send("1", start + 100);
    backend.Send("2", start + 300);
    backend.Send("3", start + 10000);
    ShowError(ErrorCode::kNumberTooBig);
    std::string key;
    while (key.empty()) key = PollKey();
    EXPECT_EQ(key, "3");
}

}  // namespace
}  // namespace zentrix::testing
