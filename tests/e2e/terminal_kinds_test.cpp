// The first frame and one calculation under every kind of terminal the program tells apart,
// in a UTF-8 and in the C locale; and a terminal that cannot place the cursor.
#include <gtest/gtest.h>

#include <string>

#include "platform/palette.h"
#include "tests/e2e/zentrix_screen.h"

namespace zentrix::testing {
namespace {

enum class Seen { kExact, kPalette256, kAnsi16, kConsole };

struct Kind {
    const char* term;
    const char* colorterm;  // "" unset
    Seen colors;            // what the program must send there
};

// libvterm answers the colour question at start as a terminal with 24-bit colour does.
constexpr Kind kKinds[] = {
    {"xterm", "", Seen::kExact},
    {"xterm-256color", "", Seen::kPalette256},
    {"xterm-256color", "truecolor", Seen::kExact},
    {"screen", "", Seen::kPalette256},
    {"screen-256color", "truecolor", Seen::kPalette256},
    {"tmux-256color", "", Seen::kExact},
    {"linux", "", Seen::kConsole},
};

// Whether a cell shows the PC colours of `attr` the way the program sends them for `seen`.
bool ShowsColours(const TermCell& cell, int attr, Seen seen) {
    int fg = attr & 0x0F, bg = attr >> 4;
    switch (seen) {
        case Seen::kExact:
            return cell.fg.rgb == kPcColors[fg] && cell.bg.rgb == kPcColors[bg];
        case Seen::kPalette256:
            return cell.fg.index == kPcToXterm256[fg] && cell.bg.index == kPcToXterm256[bg];
        case Seen::kAnsi16: {
            AnsiLook look = Ansi16Look(static_cast<std::uint8_t>(attr));
            return cell.fg.index == look.fg && cell.bg.index == look.bg &&
                   cell.underline == look.underline;
        }
        case Seen::kConsole:
            return cell.fg.index == kPcToAnsi[fg] % 8 && cell.bg.index == kPcToAnsi[bg] % 8 &&
                   cell.bold == (fg >= 8) && cell.blink == (bg >= 8);
    }
    return false;
}

std::string DisplayOf(const VtermScreen& screen) {
    return Display(screen);
}

TEST(TerminalKinds, FirstFrameAndACalculationEverywhere) {
    for (const Kind& kind : kKinds) {
        for (const char* lang : {"C.UTF-8", "C"}) {
            std::string name = std::string(kind.term) + (*kind.colorterm ? " COLORTERM=" : "") +
                               kind.colorterm + " " + lang;
            SCOPED_TRACE(name);
            PtyOptions options;
            options.env["TERM"] = kind.term;
            options.env["COLORTERM"] = kind.colorterm;
            options.env["LANG"] = lang;
            PtySession zentrix(ZentrixCommand("user's screen"), options);
            bool linux = kind.colors == Seen::kConsole;
            // The Linux console has no alternate screen; every other kind must be on it.
            ASSERT_TRUE(zentrix.WaitFor([&](const VtermScreen& screen) {
                return DisplayOf(screen) == "0" &&
                       ScreenText(screen, 19, 53, 3) == (std::string(" ? ")) &&
                       screen.AltScreen() != linux;
            })) << zentrix.Dump();
            zentrix.WaitQuiet();
            const VtermScreen& screen = zentrix.Screen();
            struct Painted {
                int row, col, attr;
                const char* what;
            };
            static constexpr Painted kPainted[] = {
                {5, 22, 0x17, "frame"},
                {13, 31, 0x67, "digit 7 caption on the keypad"},
                {17, 54, 0x6E, "sound caption (sound on)"},
                {8, 55, 0x0A, "display digit"},
            };
            for (const Painted& p : kPainted) {
                TermCell cell = ScreenCell(screen, p.row, p.col);
                EXPECT_TRUE(ShowsColours(cell, p.attr, kind.colors))
                    << p.what << ": fg index " << cell.fg.index << " bg index " << cell.bg.index
                    << zentrix.Dump();
            }
            std::string sound = ScreenText(screen, 17, 53, 3);
            EXPECT_EQ(sound, std::string(lang) == "C" ? " # " : " ♫ ") << zentrix.Dump();

            zentrix.Type("7*6\r");
            EXPECT_TRUE(zentrix.WaitFor(DisplayShows("42"))) << zentrix.Dump();
            zentrix.Send(kEscape);
            std::optional<int> status = zentrix.WaitExit();
            ASSERT_TRUE(status) << zentrix.Dump();
            EXPECT_EQ(DescribeStatus(*status), "exit code 0");
            if (linux) {
                EXPECT_EQ(screen.RowText(0), std::string(80, ' ')) << zentrix.Dump();
            } else {
                ExpectTerminalRestored(zentrix, "user's screen");
            }
        }
    }
}

TEST(TerminalKinds, WithoutTermAPseudoTerminalIsAskedNotTakenForAConsole) {
    // TERM unset on a pseudo-terminal: no console colours, the terminal is asked instead.
    PtyOptions options;
    options.env["TERM"] = "";
    PtySession zentrix(ZentrixCommand(), options);
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    EXPECT_TRUE(ShowsColours(ScreenCell(zentrix.Screen(), 13, 31), 0x67, Seen::kExact));
}

TEST(TerminalKinds, ADumbTerminalGetsOneLineAndExitCodeOne) {
    PtyOptions options;
    options.env["TERM"] = "dumb";
    PtySession zentrix(ZentrixCommand(), options);
    std::optional<int> status = zentrix.WaitExit();
    ASSERT_TRUE(status) << zentrix.Dump();
    EXPECT_EQ(DescribeStatus(*status), "exit code 1");
    const std::string& out = zentrix.Output();
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "escape sequences sent to a dumb terminal";
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    EXPECT_NE(out.find("zentrix"), std::string::npos) << out;
}

}  // namespace
}  // namespace zentrix::testing
