// The About text scrolls through the display line, ignores input, then clears everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/registers.h"
#include "platform/console.h"
#include "tests/support/calculator_fixture.h"
#include "ui/version.h"

namespace zentrix {
namespace {

// Fixture whose Scroll helper presses "?" on the fake backend, runs the About text to its end and
// returns the display line as it stood at each scroll step.
class AboutTest : public testing::CalculatorTest {
  protected:
    // Runs the About text and keeps the display line as it stood at each 80 ms step.
    std::vector<std::string> Scroll(const std::string& inputDuring = "") {
        std::vector<std::string> frames;
        // Only 80 ms sleeps are recorded, so each frame is one scroll step and any other pause
        // adds nothing; the hook captures the local vector by reference, which is why it is
        // cleared again before returning.
        backend.onSleep = [&](double ms) {
            if (ms == 80) frames.push_back(DisplayLine());
        };
        // Keys are timed from the backend clock: at more than 40 steps of 80 ms the scroll lasts
        // over 3 seconds, so input sent 1000 ms after "?" arrives while the text is still moving.
        double at = backend.NowMs() + 10;
        backend.Send("?", at);
        if (!inputDuring.empty()) backend.Send(inputDuring, at + 1000);
        RunUntilIdle();
        backend.onSleep = nullptr;
        return frames;
    }
};

// The text has 31 blanks on each side, so the windows at steps 0 and 1 are all blank and step 2 is
// the first to show "Z" in the last cell.
TEST_F(AboutTest, ScrollsTheTitleFromBlankToBlankOneCellPerStep) {
    std::vector<std::string> frames = Scroll();
    ASSERT_GT(frames.size(), 40u);
    const std::string blank(30, ' ');
    EXPECT_EQ(frames[0], blank);
    EXPECT_EQ(frames[1], blank);
    EXPECT_EQ(frames[2], blank.substr(1) + "Z");
    EXPECT_EQ(frames[3], blank.substr(2) + "Ze");
    EXPECT_EQ(frames.back(), blank);
    const std::string title = "Zentrix v" + std::string(ProgramVersion());
    bool titleSeen = false;
    for (const std::string& f : frames) {
        titleSeen = titleSeen || f.find(title) != std::string::npos;
    }
    EXPECT_TRUE(titleSeen) << title;
    // Each frame must be the one before it moved one cell to the left, so no character is skipped
    // or repeated.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].substr(0, 29), frames[i - 1].substr(1)) << "step " << i;
    }
    // Frames plus 30 equals the whole text's length, since the scroll makes one step for each
    // start position but the last 30.
    EXPECT_LE(frames.size() + 30, 284u) << "the whole text fits the scroll counter";
}

// "5m8" puts 5 into memory through M+ and leaves 8 on the display, so both have something for the
// About text to clear.
TEST_F(AboutTest, AfterwardsTheCalculatorAndMemoryAreClear) {
    Type("5m8");
    ASSERT_EQ(MemoryValue, "5");
    Scroll();
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(DisplayAttr(), 0x0A);
    EXPECT_EQ(MemoryValue, "0");
    // Row 15, column 50 is a cell of the MR caption, whose attribute changes while memory holds a
    // value other than "0".
    EXPECT_EQ(ReadCell(15, 50, 1), 0x67) << "MR is no longer lit";
}

TEST_F(AboutTest, KeysAndClicksDuringTheScrollHaveNoEffect) {
    Scroll("9");
    EXPECT_EQ(Display(), "0");
    Scroll("\x1b[<0;31;13M\x1b[<0;31;13m");  // a click on "7"
    EXPECT_EQ(Display(), "0");
    Type("4");
    EXPECT_EQ(Display(), "4") << "input works again afterwards";
}

}  // namespace
}  // namespace zentrix
