// Paste and copy on the real program: bracketed paste in the terminal's modes, pasted figures
// in two locales, a pasted word, and Ctrl+C writing the value to the clipboard.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/zentrix_screen.h"
#include "tests/support/clipboard_requests.h"

namespace zentrix::testing {
namespace {

// These set and reset terminal private mode 2004, which makes the terminal wrap pasted text in
// markers.
constexpr char kBracketedPasteOn[] = "\x1b[?2004h";
constexpr char kBracketedPasteOff[] = "\x1b[?2004l";

// What a terminal sends for a paste while bracketed paste is on.
std::string Pasted(const std::string& text) {
    // A paste arrives as ESC [ 200 ~, then the text, then ESC [ 201 ~, so the program can tell it
    // apart from typed keys.
    return "\x1b[200~" + text + "\x1b[201~";
}

TEST(Paste, BracketedPasteIsOnWhileTheProgramRunsAndOffAfterIt) {
    PtySession zentrix(ZentrixCommand("hello"));
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    EXPECT_NE(zentrix.Output().find(kBracketedPasteOn), std::string::npos);

    zentrix.Send(kEscape);
    ASSERT_TRUE(zentrix.WaitExit().has_value()) << zentrix.Dump();
    // rfind picks the last of each sequence, so only the final switch decides whether bracketed
    // paste was left on after Escape ended the program.
    const std::size_t on = zentrix.Output().rfind(kBracketedPasteOn);
    const std::size_t off = zentrix.Output().rfind(kBracketedPasteOff);
    ASSERT_NE(off, std::string::npos) << "bracketed paste left on";
    EXPECT_GT(off, on);
    ExpectTerminalRestored(zentrix, "hello");
}

TEST(Paste, PastedFiguresInTheLocalesFormatAddUp) {
    struct Case {
        const char* lang;
        const char* first;
        const char* firstShown;
        const char* second;
        const char* sum;
    };
    // The second figure carries a newline or a leading space, which the reader trims. In German,
    // 12345.5 plus 0.5 is 12346, shown with a point as the group separator.
    static constexpr Case kCases[] = {
        {"en_US.UTF-8", "12,345.5", "12,345.5", "1,000\n", "13,345.5"},
        {"de_DE.UTF-8", "12.345,5", "12.345,5", " 0,5", "12.346"},
    };
    for (const Case& c : kCases) {
        PtySession zentrix(ZentrixCommand(), TrueColorTerminal(80, 25, c.lang));
        ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << c.lang << zentrix.Dump();
        zentrix.Send(Pasted(c.first));
        EXPECT_TRUE(zentrix.WaitFor(DisplayShows(c.firstShown))) << c.lang << zentrix.Dump();
        zentrix.Type("+");
        zentrix.Send(Pasted(c.second));
        // This gives the program 100 ms with the paste before the equals key is typed.
        zentrix.Pump(100);
        zentrix.Type("=");
        EXPECT_TRUE(zentrix.WaitFor(DisplayShows(c.sum))) << c.lang << zentrix.Dump();
    }
}

TEST(Paste, APastedWordChangesNothingAndNeverRunsAsKeys) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal());
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.Type("7");
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("7"))) << zentrix.Dump();
    // The sound caption's colour at row 17, column 54 follows the sound setting, so comparing it
    // later shows whether the pasted s acted as a key.
    const Rgb soundCaption = ScreenCell(zentrix.Screen(), 17, 54).fg.rgb;

    // As keys these would switch the sound off, add to the memory and compute.
    zentrix.Send(Pasted("sm9+1=\x1b"));
    zentrix.WaitQuiet(300);
    EXPECT_EQ(Display(zentrix.Screen()), "7") << zentrix.Dump();
    EXPECT_EQ(ScreenCell(zentrix.Screen(), 17, 54).fg.rgb, soundCaption) << "the sound was toggled";
    EXPECT_FALSE(zentrix.WaitExit(100).has_value()) << "the pasted Escape ended the program";

    // 7 + 1 = 8 proves the display still held 7 and that typed keys still work after the refused
    // paste.
    zentrix.Type("+1=");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("8"))) << zentrix.Dump();
}

TEST(Copy, CtrlCPutsTheValueOnTheClipboardAndTheProgramGoesOn) {
    PtySession zentrix(ZentrixCommand(), TrueColorTerminal(80, 25, "de_DE.UTF-8"));
    ASSERT_TRUE(zentrix.WaitFor(FrameDrawn())) << zentrix.Dump();
    zentrix.Type("1234/8=");
    ASSERT_TRUE(zentrix.WaitFor(DisplayShows("154,25"))) << zentrix.Dump();

    // Byte 0x03 is Ctrl+C. The clipboard request must carry the value in the locale's spelling,
    // which is 154,25 for 1234 / 8.
    zentrix.Send("\x03");
    EXPECT_TRUE(zentrix.WaitFor([&](const VtermScreen&) {
        return !ClipboardRequests(zentrix.Output()).empty();
    })) << "no clipboard request"
        << zentrix.Dump();
    EXPECT_EQ(ClipboardRequests(zentrix.Output()), std::vector<std::string>{"154,25"});

    EXPECT_FALSE(zentrix.WaitExit(300).has_value()) << "Ctrl+C ended the program";
    zentrix.Type("+1=");
    EXPECT_TRUE(zentrix.WaitFor(DisplayShows("155,25"))) << zentrix.Dump();
}

}  // namespace
}  // namespace zentrix::testing
