// What the end-to-end tests look for on the terminal: the calculator's landmarks, its
// display line and its colours, and the state a terminal must be left in.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/palette.h"
#include "tests/support/pty_session.h"

namespace zentrix::testing {

inline constexpr Rgb kBlack = kPcColors[0];
inline constexpr Rgb kBlue = kPcColors[1];
inline constexpr Rgb kRed = kPcColors[4];
inline constexpr Rgb kBrown = kPcColors[6];
inline constexpr Rgb kLightGrey = kPcColors[7];
inline constexpr Rgb kLightGreen = kPcColors[10];
inline constexpr Rgb kYellow = kPcColors[14];

// A terminal that takes 24-bit colour, so the PC colours arrive exactly as the program
// chose them (through the 256-colour palette they would be the nearest entries).
inline PtyOptions TrueColorTerminal(int cols = 80, int rows = 25, std::string lang = "C.UTF-8") {
    PtyOptions options;
    options.cols = cols;
    options.rows = rows;
    options.env["COLORTERM"] = "truecolor";
    options.env["LANG"] = std::move(lang);
    return options;
}

// Where the calculator's 80 x 25 screen starts on a terminal of `cols` x `rows` (0 offsets
// at 80 x 25): rows and columns below are those of the calculator's own screen, 1-based.
struct Offset {
    int cols = 0;
    int rows = 0;
};

// A cell of the calculator's screen.
inline TermCell ScreenCell(const VtermScreen& screen, int row, int col, Offset at = {}) {
    return CellAt(screen, row + at.rows, col + at.cols);
}
inline std::string ScreenText(const VtermScreen& screen, int row, int col, int count,
                              Offset at = {}) {
    return TextAt(screen, row + at.rows, col + at.cols, count);
}

// The display line (row 8, columns 26 to 55) without its padding.
inline std::string Display(const VtermScreen& screen, Offset at = {}) {
    std::string line = ScreenText(screen, 8, 26, 30, at);
    std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first);
}

// The first frame is complete: the display shows its 0 and the last button (" ? ", drawn
// last) stands out in its own colour from the frame around it. (Exact colours depend on the
// colour mode; tests that check them ask for 24-bit colour.)
inline auto FrameDrawn(Offset at = {}) {
    return [at](const VtermScreen& screen) {
        TermCell button = ScreenCell(screen, 19, 54, at);
        TermCell frame = ScreenCell(screen, 19, 52, at);
        return screen.AltScreen() && Display(screen, at) == "0" &&
               ScreenText(screen, 19, 53, 3, at) == " ? " && !button.bg.isDefault &&
               !frame.bg.isDefault && button.bg.rgb != frame.bg.rgb;
    };
}

inline auto DisplayShows(std::string text, Offset at = {}) {
    return [text = std::move(text), at](const VtermScreen& screen) {
        return Display(screen, at) == text;
    };
}

// Keys as a terminal sends them.
inline constexpr char kEnter[] = "\r";
inline constexpr char kEscape[] = "\x1b";
inline constexpr char kDelete[] = "\x1b[3~";
inline constexpr char kF1[] = "\x1bOP";

inline std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

// Escape switches the calculator off: the program ends, with exit code 0. Call it through
// ASSERT_NO_FATAL_FAILURE, so that a program still running ends the test.
inline void EscapeEndsTheProgram(PtySession& session) {
    session.Send(kEscape);
    std::optional<int> status = session.WaitExit();
    ASSERT_TRUE(status.has_value()) << "still running after Escape" << session.Dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(*status);
}

// The program has given the terminal back as the user had it: the normal screen with the
// line printed before the start (`marker`, on the first row), the cursor visible, no mouse
// reporting, default colours for what comes next, and the line settings of before.
inline void ExpectTerminalRestored(PtySession& session, const std::string& marker) {
    VtermScreen& screen = session.Screen();
    EXPECT_FALSE(screen.AltScreen()) << session.Dump();
    EXPECT_TRUE(screen.CursorVisible()) << session.Dump();
    EXPECT_EQ(screen.MouseMode(), 0) << session.Dump();
    EXPECT_EQ(screen.RowText(0).substr(0, marker.size()), marker) << session.Dump();

    // What a shell prints next must come out in the terminal's own colours.
    TermCursor cursor = screen.Cursor();
    screen.Feed("X");
    TermCell next = screen.CellAt(cursor.row, cursor.col);
    EXPECT_TRUE(next.fg.isDefault && next.bg.isDefault && !next.reverse && !next.blink)
        << "text written after the exit is not in the default colours";

    const termios& before = session.InitialTermios();
    termios after = session.Termios();
    constexpr tcflag_t kLocal = ICANON | ECHO | ISIG | IEXTEN;
    constexpr tcflag_t kInput = ICRNL | IXON;
    EXPECT_EQ(after.c_lflag & kLocal, before.c_lflag & kLocal) << "line settings not restored";
    EXPECT_EQ(after.c_iflag & kInput, before.c_iflag & kInput) << "input settings not restored";
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
}

}  // namespace zentrix::testing
