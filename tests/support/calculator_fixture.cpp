/*
 * Drives the calculator on a FakeBackend. Each input helper schedules bytes at virtual times after
 * the backend's clock. RunUntilIdle then runs main-loop passes until the backend throws
 * ScriptEnded, and the display readers take cells straight from the screen.
 */
#include "tests/support/calculator_fixture.h"

#include <cstdio>

#include "app/shell.h"
#include "platform/console.h"

namespace zentrix::testing {

void CalculatorTest::SetUp() {
    Start(true);
}

void CalculatorTest::Start(bool mouse) {
    // A freshly constructed backend drops any earlier script, output and clock before the console
    // starts on it.
    backend = FakeBackend{};
    backend.SetHasMouse(mouse);
    StartConsole(backend, traits);
    StartCalculator();
    RunUntilIdle();
    started = true;
}

void CalculatorTest::Type(const std::string& keys, double gapMs) {
    double at = backend.NowMs();
    for (char c : keys) {
        at += gapMs;
        // Keys are spaced from the current virtual time: with the default 200 ms gap, "12" arrives
        // at now+200 and now+400.
        backend.Send(std::string(1, c), at);
    }
    RunUntilIdle();
}

void CalculatorTest::Press(const std::string& bytes) {
    backend.Send(bytes, backend.NowMs() + 1);
    RunUntilIdle();
}

void CalculatorTest::Click(int col, int row, double holdMs) {
    char press[32], release[32];
    // SGR mouse reports are 1-based, so cell (0, 0) is sent as column 1, row 1. Upper-case M is
    // the press and lower-case m the release.
    std::snprintf(press, sizeof press, "\x1b[<0;%d;%dM", col + 1, row + 1);
    std::snprintf(release, sizeof release, "\x1b[<0;%d;%dm", col + 1, row + 1);
    double at = backend.NowMs() + 1;
    backend.Send(press, at);
    backend.Send(release, at + holdMs);
    RunUntilIdle();
}

void CalculatorTest::RunUntilIdle() {
    try {
        // Only ScriptEnded leaves this loop. The backend throws it when the program waits without
        // a timeout and nothing is left to deliver.
        for (;;) MainLoopPass();
    } catch (const ScriptEnded&) {
    }
}

std::string CalculatorTest::DisplayLine() const {
    std::string line;
    // Row 8, columns 26 to 55 inclusive, is the 30-cell display line, and each cell's value is
    // narrowed to one char.
    for (int col = 26; col <= 55; ++col) line += static_cast<char>(ReadCell(8, col, 0));
    return line;
}

std::string CalculatorTest::Display() const {
    std::string line = DisplayLine();
    auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

int CalculatorTest::DisplayAttr() const {
    return ReadCell(8, 55, 1);
}

}  // namespace zentrix::testing
