// How the program decides what the terminal can do: from the environment, from the terminal
// device, and from what the terminal answers when asked.
#include "platform/terminal_traits.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal_query.h"
#include "tests/support/fake_backend.h"
#include "tests/support/printers.h"

namespace zentrix {
namespace {

using testing::ModeName;

std::string Describe(const char* text) {
    return text ? std::string("\"") + text + "\"" : "unset";
}

TEST(TerminalTraits, ColoursFromTheEnvironment) {
    struct Case {
        const char* term;
        const char* colorterm;
        const char* sty;
        const char* tmux;
        bool virtualConsole;
        ColorMode colors;
        bool ask;
        Multiplexer multiplexer;
    };
    using enum ColorMode;
    using enum Multiplexer;
    static const Case kCases[] = {
        {"xterm-256color", "truecolor", nullptr, nullptr, false, kTrueColor, false, kNone},
        {"xterm-256color", "24bit", nullptr, nullptr, false, kTrueColor, false, kNone},
        {"vt100", "TrueColor", nullptr, nullptr, false, kTrueColor, false, kNone},
        {"xterm-direct", nullptr, nullptr, nullptr, false, kTrueColor, false, kNone},
        {"xterm-256color", nullptr, nullptr, nullptr, false, kPalette256, false, kNone},
        {"rxvt-unicode-256color", "", nullptr, nullptr, false, kPalette256, false, kNone},
        // Stock xterm says TERM=xterm whatever it can show: the terminal is asked.
        {"xterm", nullptr, nullptr, nullptr, false, kAnsi16, true, kNone},
        {nullptr, nullptr, nullptr, nullptr, false, kAnsi16, true, kNone},
        // GNU screen never gets 24-bit colour, even when the terminal outside exported it.
        {"screen", "truecolor", "123.pts-0.host", nullptr, false, kPalette256, false, kScreen},
        {"screen-256color", nullptr, "1.x", nullptr, false, kPalette256, false, kScreen},
        {"screen", nullptr, nullptr, nullptr, false, kPalette256, false, kScreen},
        {"xterm-256color", "truecolor", "1.x", nullptr, false, kPalette256, false, kScreen},
        // tmux turns 24-bit colour into whatever the terminal outside shows.
        {"screen", nullptr, nullptr, "/tmp/tmux-0/default,1,0", false, kTrueColor, false, kTmux},
        {"tmux-256color", nullptr, nullptr, nullptr, false, kTrueColor, false, kTmux},
        // One inside the other: both session variables are set. A tmux TERM is tmux's own;
        // a screen TERM may be screen's (inside tmux), and screen cannot show 24-bit colour.
        {"tmux-256color", nullptr, "1.x", "/tmp/tmux-0/default,1,0", false, kTrueColor, false,
         kTmux},
        {"screen.xterm-256color", nullptr, "1.x", "/tmp/tmux-0/default,1,0", false, kPalette256,
         false, kScreen},
        // The Linux console, by name or by its device.
        {"linux", nullptr, nullptr, nullptr, false, kLinuxConsole, false, kNone},
        {"linux-16color", "truecolor", nullptr, nullptr, false, kLinuxConsole, false, kNone},
        {nullptr, nullptr, nullptr, nullptr, true, kLinuxConsole, false, kNone},
        {"xterm-256color", "truecolor", nullptr, nullptr, true, kLinuxConsole, false, kNone},
    };
    for (const Case& c : kCases) {
        TerminalEnvironment env;
        env.term = c.term;
        env.colorterm = c.colorterm;
        env.screenSession = c.sty;
        env.tmuxSession = c.tmux;
        env.virtualConsole = c.virtualConsole;
        env.codeset = "UTF-8";
        TerminalTraits t = DetectTerminalTraits(env);
        std::string input = "TERM " + Describe(c.term) + ", COLORTERM " + Describe(c.colorterm) +
                            ", STY " + Describe(c.sty) + ", TMUX " + Describe(c.tmux) +
                            (c.virtualConsole ? ", virtual console" : "");
        EXPECT_EQ(ModeName(t.colors), std::string(ModeName(c.colors))) << input;
        EXPECT_EQ(t.askColors, c.ask) << input;
        EXPECT_EQ(t.multiplexer, c.multiplexer) << input;
        EXPECT_EQ(t.linuxConsole, c.colors == kLinuxConsole) << input;
        EXPECT_TRUE(t.addressable) << input;
    }
}

TEST(TerminalTraits, AVgaTextConsoleGetsNoBrightBackgrounds) {
    TerminalEnvironment env;
    env.virtualConsole = true;
    env.consoleBrightBackgrounds = false;
    EXPECT_EQ(DetectTerminalTraits(env).colors, ColorMode::kVgaConsole);
    // TERM=linux over a remote login says nothing about the driver drawing it.
    env = {};
    env.term = "linux";
    env.consoleBrightBackgrounds = false;
    EXPECT_EQ(DetectTerminalTraits(env).colors, ColorMode::kLinuxConsole);
}

TEST(TerminalTraits, CharacterSetAndCursorAddressing) {
    struct Case {
        const char* term;
        const char* codeset;
        bool utf8;
        ByteCharset charset;
        bool addressable;
    };
    using enum ByteCharset;
    static const Case kCases[] = {
        {"xterm", "UTF-8", true, kAscii, true},
        {"xterm", "utf8", true, kAscii, true},
        {"xterm", "ANSI_X3.4-1968", false, kAscii, true},
        {"xterm", "ISO-8859-1", false, kLatin1, true},
        {"xterm", "ISO_8859-15", false, kLatin9, true},
        {"linux", "KOI8-R", false, kKoi8R, true},
        {"xterm", "KOI8-U", false, kKoi8U, true},
        {"xterm", "UTF-16", false, kAscii, true},
        {"xterm", nullptr, false, kAscii, true},
        {"dumb", "UTF-8", true, kAscii, false},
    };
    for (const Case& c : kCases) {
        TerminalEnvironment env;
        env.term = c.term;
        env.codeset = c.codeset;
        TerminalTraits t = DetectTerminalTraits(env);
        EXPECT_EQ(t.utf8, c.utf8) << Describe(c.codeset);
        EXPECT_EQ(t.charset, c.charset) << Describe(c.codeset);
        EXPECT_EQ(t.addressable, c.addressable) << Describe(c.term);
    }
}

TEST(TerminalTraits, VirtualConsoleDevices) {
    struct Case {
        unsigned major, minor;
        bool console;
    };
    static const Case kCases[] = {
        {4, 1, true},     // /dev/tty1
        {4, 0, true},     // /dev/tty0, the current console
        {4, 63, true},    // /dev/tty63
        {4, 64, false},   // /dev/ttyS0
        {136, 0, false},  // /dev/pts/0
        {5, 0, false},    // /dev/tty
        {5, 1, false},    // /dev/console, which may be a serial line
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(IsVirtualConsoleDevice(c.major, c.minor), c.console) << c.major << ":" << c.minor;
    }
}

TEST(TerminalTraits, BrightBackgroundsFromTheBoundConsoleDriver) {
    const ConsoleDriver vgaBound[] = {{"(S) VGA+", true}};
    const ConsoleDriver framebuffer[] = {{"(S) VGA+", false}, {"(M) frame buffer device", true}};
    const ConsoleDriver dummy[] = {{"(S) dummy device", true}};
    EXPECT_FALSE(ConsoleShowsBrightBackgrounds(vgaBound, 1));
    EXPECT_TRUE(ConsoleShowsBrightBackgrounds(framebuffer, 2));
    EXPECT_TRUE(ConsoleShowsBrightBackgrounds(dummy, 1));
    EXPECT_TRUE(ConsoleShowsBrightBackgrounds(nullptr, 0));
}

constexpr char kDeviceAttributes[] = "\x1b[?64;1;2;6;22c";

TEST(TerminalQuery, RepliesDecideTheColours) {
    struct Case {
        std::string input;
        ColorMode colors;
        bool complete;
    };
    using enum ColorMode;
    const std::string da = kDeviceAttributes;
    const Case kCases[] = {
        // Direct colour given back, with and without the empty colour space.
        {"\x1bP1$r0;48:2::1:2:3m\x1b\\" + da, kTrueColor, true},
        {"\x1bP1$r48:2:1:2:3m\x1b\\\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\" + da, kTrueColor, true},
        {"\x1bP1$r0;48;2;1;2;3m\x1b\\" + da, kTrueColor, true},
        // A palette terminal names the entry it took instead; or only tells its palette.
        {"\x1bP1$r0;48;5;16m\x1b\\" + da, kPalette256, true},
        {"\x1b]4;255;rgb:eeee/eeee/eeee\x07" + da, kPalette256, true},
        // A terminal that knows neither question answers only the last one.
        {da, kAnsi16, true},
        {"\x1b[?1;2c", kAnsi16, true},
        // An invalid request, and a 24-bit colour not given back as set.
        {"\x1bP0$r\x1b\\" + da, kAnsi16, true},
        {"\x1bP1$r0;48;2;0;0;0m\x1b\\" + da, kAnsi16, true},
        // Not finished yet; nothing at all.
        {"\x1bP1$r0;48:2::1:2:3m\x1b\\", kTrueColor, false},
        {"\x1bP1$r0;48:2::1:2", kAnsi16, false},
        {"", kAnsi16, false},
        // A key typed meanwhile does not end the wait.
        {"7", kAnsi16, false},
    };
    for (const Case& c : kCases) {
        ColorReplies replies = ParseColorReplies(c.input);
        EXPECT_EQ(ModeName(ColorModeFromReplies(replies)), std::string(ModeName(c.colors)))
            << ::testing::PrintToString(c.input);
        EXPECT_EQ(replies.complete, c.complete) << ::testing::PrintToString(c.input);
    }
}

TEST(TerminalQuery, AskingWaitsForTheAnswerAndKeepsTypedKeys) {
    testing::FakeBackend backend;
    backend.Send("5", 10);
    backend.Send("\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\", 20);
    backend.Send(kDeviceAttributes, 30);
    std::string input;
    EXPECT_EQ(AskTerminalColors(backend, input), ColorMode::kPalette256);
    EXPECT_EQ(backend.Output(), kColorQuery);
    EXPECT_EQ(backend.NowMs(), 30);
    EXPECT_EQ(input.substr(0, 1), "5");
}

TEST(TerminalQuery, ASilentTerminalCostsTheTimeoutAndGetsSixteenColours) {
    testing::FakeBackend backend;
    backend.Send("late", 500);
    std::string input;
    EXPECT_EQ(AskTerminalColors(backend, input), ColorMode::kAnsi16);
    EXPECT_EQ(backend.NowMs(), kColorQueryTimeoutMs);
    EXPECT_EQ(input, "");
}

}  // namespace
}  // namespace zentrix
