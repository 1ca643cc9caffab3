// A running calculator on the scripted terminal: type keys, click, and read the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal_traits.h"
#include "tests/support/fake_backend.h"

namespace zentrix::testing {

class CalculatorTest : public ::testing::Test {
  protected:
    // Starts the console and the calculator (sound on, mouse present unless told otherwise).
    void SetUp() override;
    void Start(bool mouse = true);

    // Each key arrives gapMs after the previous one (keys typed during a click are dropped,
    // as a user's would be), then the main loop runs until the script is done.
    void Type(const std::string& keys, double gapMs = 200);
    // A key given as its terminal bytes (e.g. "\x1b[3~"), then the loop runs.
    void Press(const std::string& bytes);
    // A left click on a 0-based cell: press, then release after holdMs.
    void Click(int col, int row, double holdMs = 100);
    // Runs passes of the main loop until the program waits with nothing left to read.
    void RunUntilIdle();

    // The 30 characters of the display line, and the text with the padding removed.
    std::string DisplayLine() const;
    std::string Display() const;
    int DisplayAttr() const;  // colour of the display line's last cell

    FakeBackend backend;
    TerminalTraits traits;
    bool started = false;
};

}  // namespace zentrix::testing
