#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "tests/support/cp437_text.h"
#include "tests/support/golden_screen.h"
#include "tests/support/printers.h"
#include "tests/support/vterm_screen.h"

namespace zentrix {
namespace {

using testing::Cp437FromUtf8;
using testing::GoldenPage;
using testing::LoadGoldenScreen;
using testing::TermCell;
using testing::VtermScreen;

using testing::ModeName;

// `abilities`: the terminal erases in the colour in force and repeats characters, as its
// description says for xterm (the Linux console erases but has no repeat).
TerminalTraits Traits(ColorMode mode, bool utf8 = true, bool abilities = false) {
    TerminalTraits traits;
    traits.utf8 = utf8;
    traits.colors = mode;
    traits.linuxConsole = mode == ColorMode::kLinuxConsole;
    traits.eraseInColor = abilities;
    traits.repeatGlyph = abilities && !traits.linuxConsole;
    return traits;
}

Page BlankPage() {
    return Page{};
}

void Put(Page& page, int row, int col, std::string_view cp437, std::uint8_t attr) {
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        page[(row - 1) * kScreenCols + col - 1 + static_cast<int>(i)] = {
            static_cast<std::uint8_t>(cp437[i]), attr};
    }
}

// Every glyph code and every attribute, in pairs that keep changing along each row.
Page AllGlyphsPage() {
    Page page;
    for (int i = 0; i < kScreenCols * kScreenRows; ++i) {
        page[i] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i * 37 % 256)};
    }
    return page;
}

// The calculator after start-up (the golden first frame), with the panel when `panel` is set.
Page CalculatorPage(bool panel) {
    Page page = GoldenPage(LoadGoldenScreen("first_frame"));
    if (panel) {
        static const char* const kPanel[] = {
            "┌────────────[F1]┐", "│ KEY SHORTCUTS: │", "│ -------------- │",  "│ ]   - SQR      │",
            "│ %   - Percent  │", "│ /   - Division │", "│ *   - Multip.  │",  "│ -   - Subtrac. │",
            "│ [   - x^2      │", "│ ^   - x^y      │", "│ !   - Factor.  │",  "│ :   - MOD      │",
            "│ +   - Addition │", "│ =   - Compute  │", "│ m   - M+       │",  "│ M   - M-       │",
            "│ r   - MR       │", "│ c   - MC       │", "│ \\   - +/-      │", "│ DEL - AC       │",
            "│ Bck - C        │", "│ s   - Snd      │", "│ ?   - About    │",  "│ ESC - OFF      │",
            "└────────────────┘",
        };
        for (int row = 1; row <= 25; ++row)
            Put(page, row, 62, Cp437FromUtf8(kPanel[row - 1]), 0x17);
    }
    return page;
}

std::string Describe(int row, int col, const Cell& want, const TermCell& got) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "screen row %d col %d: byte 0x%02X attr 0x%02X shown as U+%04X fg #%02X%02X%02X "
                  "(index %d%s) bg #%02X%02X%02X (index %d%s)",
                  row + 1, col + 1, want.ch, want.attr, unsigned(got.ch), got.fg.rgb.r,
                  got.fg.rgb.g, got.fg.rgb.b, got.fg.index, got.bold ? ", bold" : "", got.bg.rgb.r,
                  got.bg.rgb.g, got.bg.rgb.b, got.bg.index, got.blink ? ", blink" : "");
    return text;
}

bool ShowsCell(const TermCell& got, const Cell& want, const TerminalTraits& traits) {
    char32_t ch = traits.utf8 ? (want.ch == 0 || want.ch == 255 ? U' ' : kCp437ToUnicode[want.ch])
                              : static_cast<char32_t>(kCp437ToAscii[want.ch]);
    if (got.ch != ch || got.width != 1 || got.reverse) return false;
    int fg = want.attr & 0x0F, bg = want.attr >> 4;
    switch (traits.colors) {
        case ColorMode::kTrueColor:
            return !got.fg.indexed && !got.bg.indexed && got.fg.rgb == kPcColors[fg] &&
                   got.bg.rgb == kPcColors[bg] && !got.bold && !got.blink;
        case ColorMode::kPalette256:
            return got.fg.index == kPcToXterm256[fg] && got.bg.index == kPcToXterm256[bg] &&
                   !got.bold && !got.blink;
        case ColorMode::kAnsi16: {
            AnsiLook look = Ansi16Look(want.attr);
            return got.fg.index == look.fg && got.bg.index == look.bg &&
                   got.underline == look.underline && !got.bold && !got.blink;
        }
        case ColorMode::kLinuxConsole:
        case ColorMode::kVgaConsole:
            return got.fg.index == kPcToAnsi[fg] % 8 && got.bg.index == kPcToAnsi[bg] % 8 &&
                   got.bold == (fg >= 8) &&
                   got.blink == (bg >= 8 && traits.colors == ColorMode::kLinuxConsole);
    }
    return false;
}

// Every cell of the centred screen shows its page cell, and the margins are blank in the
// terminal's default colours.
void ExpectTerminalShows(const VtermScreen& term, const Page& page, const TerminalTraits& traits) {
    ScreenOrigin origin = OriginFor({term.Cols(), term.Rows()});
    int wrong = 0;
    for (int row = 0; row < term.Rows(); ++row) {
        for (int col = 0; col < term.Cols(); ++col) {
            TermCell got = term.CellAt(row, col);
            int r = row - origin.row, c = col - origin.col;
            if (r < 0 || r >= kScreenRows || c < 0 || c >= kScreenCols) {
                bool blank = got.ch == U' ' && got.fg.isDefault && got.bg.isDefault;
                if (!blank && ++wrong <= 5) {
                    ADD_FAILURE() << "margin cell row " << row << " col " << col << " is not blank";
                }
                continue;
            }
            const Cell& want = page[r * kScreenCols + c];
            if (!ShowsCell(got, want, traits) && ++wrong <= 5) {
                ADD_FAILURE() << ModeName(traits.colors) << (traits.utf8 ? "" : " ascii") << ", "
                              << term.Cols() << "x" << term.Rows() << ": "
                              << Describe(r, c, want, got);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "cells that differ";
}

int CountSgr(const std::string& bytes) {
    static const std::regex kSgr("\x1b\\[[0-9;]*m");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), kSgr),
                                          std::sregex_iterator()));
}

// What a test keeps between frames: the page it draws, the renderer's record and a terminal.
struct Screen {
    TerminalTraits traits;
    TerminalSize size;
    VtermScreen term;
    Page page = BlankPage();
    RendererState state;
    ScreenView view{&page, 1, 1, false};

    Screen(TerminalTraits t, TerminalSize s) : traits(t), size(s), term(s.rows, s.cols, t.utf8) {}

    std::string Frame() {
        std::string out = RenderFrame(view, state, traits, size);
        term.Feed(out);
        return out;
    }
};

TEST(Renderer, TerminalShowsEveryGlyphAndColourAndThenASmallUpdate) {
    struct Case {
        ColorMode mode;
        bool utf8;
        TerminalSize size;
    };
    using enum ColorMode;
    static const Case kCases[] = {
        {kTrueColor, true, {80, 25}},    {kTrueColor, true, {101, 32}},
        {kPalette256, true, {80, 25}},   {kPalette256, true, {120, 40}},
        {kAnsi16, true, {80, 25}},       {kAnsi16, false, {90, 26}},
        {kLinuxConsole, true, {80, 25}}, {kLinuxConsole, false, {132, 43}},
        {kVgaConsole, true, {80, 25}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << ModeName(c.mode) << (c.utf8 ? " utf8 " : " ascii ")
                                          << c.size.cols << "x" << c.size.rows);
        Screen s(Traits(c.mode, c.utf8), c.size);
        s.term.Feed("\x1b[41;33mleft over from before\x1b[10;5Hmore");  // must be cleared
        s.page = AllGlyphsPage();
        s.Frame();
        ExpectTerminalShows(s.term, s.page, s.traits);

        // A few cells anywhere, the corners included, and a run of three.
        static const int kChanged[] = {0, 79, 1040, 1041, 1042, 1500, 1920, 1999};
        for (int i : kChanged) s.page[i] = {static_cast<std::uint8_t>(0xC4 + i % 7), 0x4F};
        std::string update = s.Frame();
        EXPECT_LE(update.size(), 250u);
        ExpectTerminalShows(s.term, s.page, s.traits);
        EXPECT_EQ(s.term.ScrolledLines(), 0);
    }
}

TEST(Renderer, NothingChangedSendsNothing) {
    Screen s(Traits(ColorMode::kTrueColor), {80, 25});
    s.page = CalculatorPage(false);
    EXPECT_FALSE(s.Frame().empty());
    EXPECT_EQ(s.Frame(), "");

    s.view = {&s.page, 8, 55, true};
    EXPECT_FALSE(s.Frame().empty());
    EXPECT_EQ(s.Frame(), "");
}

TEST(Renderer, ColourCodesOnlyWhereTheColourChanges) {
    Screen s(Traits(ColorMode::kTrueColor), {80, 25});
    std::string first = s.Frame();
    EXPECT_EQ(CountSgr(first), 2) << "the reset and one colour for the blank page";

    Put(s.page, 12, 10, "a run of ten", 0x4F);
    std::string run = s.Frame();
    EXPECT_EQ(CountSgr(run), 1);
    EXPECT_NE(run.find("a run of ten"), std::string::npos) << "no moves inside the run";

    // Two cells of one colour, two of another, one of the first: the cells of one colour
    // are written together.
    Put(s.page, 20, 1, "AA", 0x1E);
    Put(s.page, 20, 3, "BB", 0x2E);
    Put(s.page, 20, 5, "A", 0x1E);
    EXPECT_EQ(CountSgr(s.Frame()), 2);
    ExpectTerminalShows(s.term, s.page, s.traits);
}

TEST(Renderer, ShortGapsAreWrittenAgainLongOnesJumped) {
    Screen s(Traits(ColorMode::kTrueColor), {80, 25});
    s.Frame();
    Put(s.page, 3, 10, "x", 0x07);
    Put(s.page, 3, 12, "y", 0x07);
    Put(s.page, 3, 40, "z", 0x07);
    // One unchanged space between x and y: rewritten (1 byte); 27 cells to z: a jump.
    EXPECT_EQ(s.Frame(), "\x1b[3;10Hx y\x1b[27Cz\x1b[H");
    ExpectTerminalShows(s.term, s.page, s.traits);

    // A gap cell in another colour is jumped, never written in the colour in force.
    Put(s.page, 4, 11, " ", 0x1F);
    s.Frame();
    Put(s.page, 4, 10, "x", 0x07);
    Put(s.page, 4, 12, "y", 0x07);
    EXPECT_EQ(s.Frame(), "\x1b[4;10H\x1b[38;2;170;170;170;48;2;0;0;0mx\x1b[Cy\x1b[H");
    ExpectTerminalShows(s.term, s.page, s.traits);
}

TEST(Renderer, LinuxConsoleShowsBrightBackgroundsThroughBlinkAndDropsItAgain) {
    Screen s(Traits(ColorMode::kLinuxConsole), {80, 25});
    Put(s.page, 10, 40, "P", 0x80);  // the mouse pointer: black on dark grey
    std::string first = s.Frame();
    EXPECT_NE(first.find("\x1b[0;5;30;40mP"), std::string::npos);
    EXPECT_TRUE(s.term.CellAt(9, 39).blink);

    Put(s.page, 10, 40, "Q", 0x07);
    Put(s.page, 10, 41, "R", 0x0F);
    s.Frame();
    EXPECT_FALSE(s.term.CellAt(9, 39).blink);
    EXPECT_FALSE(s.term.CellAt(9, 39).bold);
    EXPECT_TRUE(s.term.CellAt(9, 40).bold);
    ExpectTerminalShows(s.term, s.page, s.traits);
}

TEST(Renderer, AsciiFallbackSendsSevenBitBytesOnly) {
    for (ColorMode mode : {ColorMode::kTrueColor, ColorMode::kAnsi16, ColorMode::kLinuxConsole}) {
        Screen s(Traits(mode, false), {80, 25});
        s.page = AllGlyphsPage();
        std::string out = s.Frame();
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_LT(static_cast<unsigned char>(out[i]), 0x80)
                << ModeName(mode) << ": byte " << i << " of the frame";
        }
        s.page = CalculatorPage(true);
        s.Frame();
        EXPECT_EQ(s.term.Text(4, 21, 38), "+------------------------------------+");
        EXPECT_EQ(s.term.Text(10, 21, 38), "|    v   %   /   *   -      M+ OFF   |");
        EXPECT_EQ(s.term.Text(16, 21, 38), "|    x!  1   2   3          MC  #    |");
    }
}

TEST(Renderer, TooSmallTerminalGetsANoticeThenTheScreenWhenItGrows) {
    Screen s(Traits(ColorMode::kTrueColor), {60, 20});
    s.page = CalculatorPage(false);
    s.view.cursorVisible = true;
    s.Frame();
    const std::string notice = "Zentrix needs a terminal of at least 80 x 25 characters.";
    EXPECT_EQ(s.term.Text(9, 2, 56), notice);
    EXPECT_FALSE(s.term.CursorVisible());
    EXPECT_EQ(s.Frame(), "") << "the notice is already up";

    // Narrow terminals get the words on several centred lines; nothing scrolls.
    struct Size {
        int cols, rows;
    };
    static const Size kSmall[] = {{20, 6}, {11, 24}, {56, 1}, {30, 2}, {79, 25}, {80, 24}};
    for (Size small : kSmall) {
        SCOPED_TRACE(::testing::Message() << small.cols << "x" << small.rows);
        VtermScreen term(small.rows, small.cols);
        s.size = {small.cols, small.rows};
        term.Feed(s.Frame());
        std::string words;
        for (int row = 0; row < small.rows; ++row) {
            std::string line = term.RowText(row);
            line.erase(line.find_last_not_of(' ') + 1);
            std::size_t lead = line.find_first_not_of(' ');
            if (lead == std::string::npos) continue;
            std::size_t right = small.cols - line.size();
            EXPECT_LE(lead > right ? lead - right : right - lead, 1u) << "centred: " << line;
            words += (words.empty() ? "" : " ") + line.substr(lead);
        }
        if (small.rows * small.cols >= 80) {
            EXPECT_EQ(words, notice);
        } else {
            EXPECT_EQ(notice.find(words), 0u) << words;
        }
        EXPECT_EQ(term.ScrolledLines(), 0);
        // Terminals that wrap at once would scroll on a write there.
        EXPECT_EQ(term.CellAt(small.rows - 1, small.cols - 1).ch, U' ');
    }

    s.size = {80, 25};
    s.term.Resize(25, 80);
    s.Frame();
    ExpectTerminalShows(s.term, s.page, s.traits);
    EXPECT_TRUE(s.term.CursorVisible());
}

TEST(Renderer, InvalidStateRepaintsEverything) {
    Screen s(Traits(ColorMode::kPalette256), {100, 30});
    s.page = CalculatorPage(true);
    s.Frame();
    s.term.Feed("\x1b[H\x1b[31;42mscribbled over by another program\x1b[20;70Hand here");
    EXPECT_EQ(s.Frame(), "") << "the renderer cannot know";
    s.state.valid = false;
    std::string repaint = s.Frame();
    EXPECT_EQ(repaint.rfind("\x1b[0m\x1b[2J", 0), 0u);
    ExpectTerminalShows(s.term, s.page, s.traits);
}

TEST(Renderer, ResizeRepaintsCentred) {
    Screen s(Traits(ColorMode::kTrueColor), {80, 25});
    s.page = CalculatorPage(false);
    s.Frame();
    s.size = {123, 47};
    s.term.Resize(47, 123);
    s.Frame();
    EXPECT_EQ(OriginFor(s.size).col, 21);
    EXPECT_EQ(OriginFor(s.size).row, 11);
    ExpectTerminalShows(s.term, s.page, s.traits);
}

TEST(Renderer, CursorFollowsTheOutputPositionOnlyWhenVisible) {
    Screen s(Traits(ColorMode::kTrueColor), {100, 31});  // origin: column 10, row 3
    s.page = CalculatorPage(false);
    s.view = {&s.page, 8, 55, true};
    s.Frame();
    EXPECT_TRUE(s.term.CursorVisible());
    EXPECT_EQ(s.term.Cursor().row, 3 + 7);
    EXPECT_EQ(s.term.Cursor().col, 10 + 54);

    Put(s.page, 1, 1, "x", 0x07);  // drawing elsewhere brings the cursor back
    std::string update = s.Frame();
    EXPECT_EQ(update.find("?25"), std::string::npos) << "visibility did not change";
    EXPECT_EQ(s.term.Cursor().row, 10);
    EXPECT_EQ(s.term.Cursor().col, 64);

    s.view.cursorRow = 25;
    s.view.cursorCol = 80;
    EXPECT_EQ(s.Frame(), "\x1b[28;90H");
    s.view.cursorCol = 20;
    EXPECT_EQ(s.Frame(), "\x1b[60D");

    // After a stop the terminal comes back with the cursor hidden by the mode sequence; the
    // full repaint that follows shows it again.
    s.term.Feed(EnterModesSequence(s.traits, false));
    ASSERT_FALSE(s.term.CursorVisible());
    s.state.valid = false;
    s.Frame();
    EXPECT_TRUE(s.term.CursorVisible());
    EXPECT_EQ(s.term.Cursor().row, 27);
    EXPECT_EQ(s.term.Cursor().col, 29);

    // Hidden, the cursor rests in the top-left cell, where a shrinking window cannot move the
    // user's saved screen; drawing elsewhere brings it back there.
    s.view.cursorVisible = false;
    EXPECT_EQ(s.Frame(), "\x1b[?25l\x1b[H");
    EXPECT_FALSE(s.term.CursorVisible());
    EXPECT_EQ(s.Frame(), "");
    Put(s.page, 25, 80, "x", 0x07);
    s.Frame();
    EXPECT_EQ(s.term.Cursor().row, 0);
    EXPECT_EQ(s.term.Cursor().col, 0);
    s.size = {60, 20};  // the notice leaves it there too
    s.term.Resize(20, 60);
    s.Frame();
    EXPECT_EQ(s.term.Cursor().row, 0);
    EXPECT_EQ(s.term.Cursor().col, 0);
}

TEST(Renderer, ModesAreEnteredAndLeftCleanly) {
    struct Case {
        bool linuxConsole;
        bool mouse;
        bool altScreen = true;  // false: a terminal that ignores the alternate screen
    };
    static const Case kCases[] = {
        {false, true}, {false, false}, {true, true}, {true, false}, {false, true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.linuxConsole ? "linux" : "xterm") << (c.mouse ? " with mouse" : "")
                     << (c.altScreen ? "" : " without alternate screen"));
        TerminalTraits traits =
            Traits(c.linuxConsole ? ColorMode::kLinuxConsole : ColorMode::kTrueColor);
        VtermScreen term(25, 80);
        term.Feed("user's prompt $ ");
        auto withoutAltScreen = [&](std::string bytes) {
            for (const char* mode : {"\x1b[?1049h", "\x1b[?1049l"}) {
                if (std::size_t at = bytes.find(mode); !c.altScreen && at != std::string::npos) {
                    bytes.erase(at, std::string_view(mode).size());
                }
            }
            return bytes;
        };

        std::string enter = withoutAltScreen(EnterModesSequence(traits, c.mouse));
        term.Feed(enter);
        EXPECT_EQ(term.AltScreen(), !c.linuxConsole && c.altScreen);
        EXPECT_FALSE(term.CursorVisible());
        // The Linux console's mouse comes from gpm, not from terminal reports.
        bool reports = c.mouse && !c.linuxConsole;
        EXPECT_EQ(term.MouseMode(), reports ? VTERM_PROP_MOUSE_MOVE : VTERM_PROP_MOUSE_NONE);
        if (reports) {
            term.MouseMove(4, 9);  // reported in the SGR form, with no button held
            EXPECT_EQ(term.TakeReplies(), "\x1b[<35;10;5M");
        }

        Page page = CalculatorPage(true);
        RendererState state;
        term.Feed(RenderFrame({&page, 1, 1, false}, state, traits, {80, 25}));
        term.Feed(withoutAltScreen(LeaveModesSequence(traits)));
        EXPECT_FALSE(term.AltScreen());
        EXPECT_TRUE(term.CursorVisible());
        EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE);
        if (c.linuxConsole || !c.altScreen) {
            // What was drawn is gone, and the prompt comes at the top.
            for (int row = 0; row < 25; ++row) EXPECT_EQ(term.RowText(row), std::string(80, ' '));
            EXPECT_EQ(term.Cursor().row, 0);
            EXPECT_EQ(term.Cursor().col, 0);
        } else {
            EXPECT_EQ(term.Text(0, 0, 16), "user's prompt $ ");
        }
        term.Feed("\x1b[25;1Hz");  // what the shell writes next has the default colours
        TermCell after = term.CellAt(24, 0);
        EXPECT_TRUE(after.fg.isDefault && after.bg.isDefault && !after.bold && !after.blink);
    }
}

int CountEraseAndRepeat(const std::string& bytes) {
    static const std::regex kSequence("\x1b\\[[0-9]*[XKb]");
    return static_cast<int>(std::distance(
        std::sregex_iterator(bytes.begin(), bytes.end(), kSequence), std::sregex_iterator()));
}

// The same screen whether runs are erased and repeated or written out, and erase and repeat
// sequences only for a terminal that has them.
TEST(Renderer, ErasesAndRepeatsOnlyWhereTheTerminalCan) {
    using enum ColorMode;
    for (ColorMode mode : {kTrueColor, kPalette256, kAnsi16, kLinuxConsole}) {
        for (bool abilities : {false, true}) {
            for (TerminalSize size : {TerminalSize{80, 25}, TerminalSize{93, 30}}) {
                SCOPED_TRACE(::testing::Message() << ModeName(mode) << " abilities " << abilities
                                                  << " " << size.cols << "x" << size.rows);
                Screen s(Traits(mode, true, abilities), size);
                s.term.Feed("\x1b[41;33mleft over from before");
                s.page = CalculatorPage(true);
                std::string bytes = s.Frame();
                ExpectTerminalShows(s.term, s.page, s.traits);
                s.page = CalculatorPage(false);  // the panel hidden
                bytes += s.Frame();
                ExpectTerminalShows(s.term, s.page, s.traits);
                Put(s.page, 8, 26, "  123456789012345678901234567.", 0x0A);
                Put(s.page, 3, 70, std::string(11, '\xCD'), 0x1E);
                bytes += s.Frame();
                ExpectTerminalShows(s.term, s.page, s.traits);
                EXPECT_EQ(s.term.ScrolledLines(), 0);
                EXPECT_EQ(CountEraseAndRepeat(bytes) > 0, abilities);
            }
        }
    }
}

// The bytes a terminal gets for the calculator: the whole first frame, and one button
// pressed and released again.
TEST(Renderer, BytesForTheCalculatorScreenAndAKeyPress) {
    using enum ColorMode;
    for (ColorMode mode : {kTrueColor, kPalette256, kAnsi16, kLinuxConsole}) {
        for (bool panel : {false, true}) {
            Screen s(Traits(mode), {80, 25});
            s.page = CalculatorPage(panel);
            std::size_t first = s.Frame().size();

            Put(s.page, 13, 30, " 7 ", 0x4F);
            std::size_t press = s.Frame().size();
            Put(s.page, 13, 30, " 7 ", 0x67);
            std::size_t release = s.Frame().size();
            ExpectTerminalShows(s.term, s.page, s.traits);

            std::printf("[ bytes    ] %-9s panel %-3s first frame %5zu, press %3zu, release %3zu\n",
                        ModeName(mode), panel ? "on" : "off", first, press, release);
            EXPECT_LE(first, 8192u) << ModeName(mode);
            EXPECT_LE(press + release, 200u) << ModeName(mode);
        }
    }
}

// A terminal that erases in colour and repeats characters (xterm and its kin) gets the
// calculator's first frame in little more than a kilobyte, the panel hidden in a few bytes a
// row, and a pointer step as one cell restored and one painted.
TEST(Renderer, BytesWhereTheTerminalErasesAndRepeats) {
    using enum ColorMode;
    for (ColorMode mode : {kTrueColor, kPalette256}) {
        Screen s(Traits(mode, true, true), {80, 25});
        s.page = CalculatorPage(false);
        Put(s.page, 2, 2, " ", 0x80);  // the mouse pointer
        std::size_t first = s.Frame().size();

        s.page = CalculatorPage(true);
        Put(s.page, 2, 2, " ", 0x80);
        s.Frame();
        s.page = CalculatorPage(false);
        Put(s.page, 2, 2, " ", 0x80);
        std::size_t hide = s.Frame().size();

        // The pointer as the mouse moves it, cell by cell, onto the frame and into it: black
        // on dark grey over black cells, white on black over coloured ones. The pointer and
        // the cell it leaves differ in both colours, so a step takes two colour changes (in
        // 24-bit colour about 30 bytes of them), and the hidden cursor goes back to the
        // top-left after every frame, so each step starts with an absolute move.
        std::size_t step = 0, glyphStep = 0;
        bool wasBlank = true;
        for (auto [row, col] : {std::pair{2, 3},
                                {3, 3},
                                {3, 2},
                                {5, 20},
                                {5, 21},
                                {5, 22},
                                {5, 23},
                                {6, 23},
                                {6, 24},
                                {6, 25},
                                {5, 25}}) {
            s.page = CalculatorPage(false);
            Cell& cell = s.page[(row - 1) * kScreenCols + col - 1];
            cell.attr = cell.attr >> 4 == 0 ? 0x80 : 0x0F;
            std::size_t bytes = s.Frame().size();
            bool blank = cell.ch == ' ';
            (blank && wasBlank ? step : glyphStep) =
                std::max(blank && wasBlank ? step : glyphStep, bytes);
            wasBlank = blank;
        }
        ExpectTerminalShows(s.term, s.page, s.traits);
        std::printf(
            "[ bytes    ] %-9s first frame %4zu, panel hidden %3zu, pointer step %2zu (onto a "
            "frame line %2zu)\n",
            ModeName(mode), first, hide, step, glyphStep);
        EXPECT_LE(first, 1000u) << ModeName(mode);
        EXPECT_LE(hide, 250u) << ModeName(mode);
        const bool trueColor = mode == kTrueColor;
        EXPECT_LE(step, trueColor ? 50u : 40u) << ModeName(mode);
        EXPECT_LE(glyphStep, trueColor ? 64u : 48u) << ModeName(mode);
    }
}

}  // namespace
}  // namespace zentrix
