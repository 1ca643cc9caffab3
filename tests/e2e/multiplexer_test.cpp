// The calculator inside the real GNU screen and tmux, between it and the user's terminal
// (libvterm here, as xterm-256color): Escape ends it promptly and the screen comes back, the
// colours arrive, and the mouse presses buttons.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

// The shell inside the multiplexer prints a line, runs the calculator, then prints "after".
std::string Inner() {
    return std::string("printf 'before\\n'; ") + ZENTRIX_BINARY + "; printf after; sleep 60";
}

// GNU screen with Debian's defaults (the system screenrc; HOME has no .screenrc).
std::vector<std::string> InScreen() {
    return {"/bin/sh", "-c",
            "SCREENDIR=\"$HOME/screens\"; export SCREENDIR; mkdir -m 700 \"$SCREENDIR\"; "
            "exec screen -q /bin/sh -c \"$0\"",
            Inner()};
}

// tmux with its defaults, on a server of its own.
std::vector<std::string> InTmux() {
    return {"/bin/sh", "-c", "exec tmux -f /dev/null -S \"$HOME/tmux\" new-session \"$0\"",
            Inner()};
}

// The frame is drawn, wherever the multiplexer's own screen handling put it.
bool CalculatorShown(const VtermScreen& screen) {
    return Display(screen) == "0" && ScreenText(screen, 19, 53, 3) == " ? " &&
           !ScreenCell(screen, 19, 54).bg.isDefault;
}

// A PC colour as it arrives through a multiplexer: exactly, or as its entry of the
// 256-colour palette when the terminal outside was not said to take 24-bit colour.
bool IsPcColour(const TermColor& colour, int pc) {
    return colour.rgb == kPcColors[pc] || (colour.indexed && colour.index == kPcToXterm256[pc]);
}

int RowOf(const VtermScreen& screen, const std::string& text) {
    for (int row = 0; row < screen.Rows(); ++row) {
        if (screen.RowText(row).find(text) != std::string::npos) return row;
    }
    return -1;
}

struct Run {
    const char* name;
    std::vector<std::string> (*argv)();
    // How long the multiplexer itself may hold a lone Escape: tmux waits its escape-time
    // (500 ms by default) for more bytes; screen passes it on at once once released.
    double escapeHeldMs;
    int rows;  // tmux takes a row for its status line
    // GNU screen keeps no alternate screen by default (altscreen off): the program clears
    // what it drew, and the next output starts at the top.
    bool alternateScreen;
};

void ExpectCalculatorWorks(const Run& run) {
    SCOPED_TRACE(run.name);
    PtyOptions options;
    options.env["COLORTERM"] = "truecolor";  // what VTE terminals and kitty export
    options.rows = run.rows;
    PtySession session(run.argv(), options);
    ASSERT_TRUE(session.WaitFor(CalculatorShown, 10000)) << session.Dump();
    session.WaitQuiet();
    const VtermScreen& screen = session.Screen();

    struct Painted {
        int row, col, fg, bg;
        const char* what;
    };
    static constexpr Painted kPainted[] = {
        {5, 22, 7, 1, "frame"},
        {13, 31, 7, 6, "digit 7 caption"},
        {17, 54, 14, 6, "sound caption (sound on)"},
    };
    for (const Painted& p : kPainted) {
        TermCell cell = ScreenCell(screen, p.row, p.col);
        EXPECT_TRUE(IsPcColour(cell.fg, p.fg) && IsPcColour(cell.bg, p.bg))
            << p.what << ": fg #" << std::hex << int(cell.fg.rgb.r) << int(cell.fg.rgb.g)
            << int(cell.fg.rgb.b) << " bg #" << int(cell.bg.rgb.r) << int(cell.bg.rgb.g)
            << int(cell.bg.rgb.b) << session.Dump();
    }

    session.Click(31, 13);  // "7"
    EXPECT_TRUE(session.WaitFor(DisplayShows("7"))) << session.Dump();
    session.WaitQuiet();

    double sent = MonotonicSeconds();
    session.Send(kEscape);
    ASSERT_TRUE(session.WaitFor([](const VtermScreen& s) { return RowOf(s, "after") >= 0; }))
        << "Escape did not end the calculator" << session.Dump();
    double tookMs = (MonotonicSeconds() - sent) * 1000.0;
    std::printf("[ escape   ] %s: the calculator ended %.0f ms after Escape\n", run.name, tookMs);
    EXPECT_LT(tookMs, run.escapeHeldMs + 500) << session.Dump();

    // The calculator is gone; "after" follows the user's own line where the multiplexer keeps
    // an alternate screen, and stands at the top of a cleared screen where it does not (the
    // user's line went with the calculator's screen there).
    session.WaitQuiet();
    int before = RowOf(screen, "before"), after = RowOf(screen, "after");
    EXPECT_EQ(RowOf(screen, "═"), -1) << session.Dump();
    if (run.alternateScreen) {
        EXPECT_GE(before, 0) << session.Dump();
        EXPECT_EQ(after, before + 1) << session.Dump();
    } else {
        EXPECT_EQ(after, 0) << session.Dump();
        for (int row = 1; row < screen.Rows(); ++row) {
            EXPECT_EQ(screen.RowText(row), std::string(screen.Cols(), ' ')) << session.Dump();
        }
    }
}

TEST(Multiplexer, GnuScreen) {
    ExpectCalculatorWorks({"screen", InScreen, 0, 25, false});
}

TEST(Multiplexer, Tmux) {
    ExpectCalculatorWorks({"tmux", InTmux, 500, 26, true});
}

}  // namespace
}  // namespace zentrix::testing
