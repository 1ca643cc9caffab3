/*
 * Checks how DecodeInput turns raw terminal bytes in a caller-owned pending buffer into key, mouse
 * and paste events. It consumes what it can, leaves an unfinished tail in the buffer and carries
 * button and paste state in DecoderState between calls. One table of complete inputs drives two
 * tests: decoding in one call, and decoding when reads split the bytes anywhere, must give the
 * same events. The other tests cover the escape-delay flag (the second argument), the limits
 * kMaxSequenceBytes and kMaxPasteBytes, and EndUnfinishedPaste. The printers here make a failing
 * comparison readable.
 */
#include "platform/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace zentrix {

// Failures print events and inputs byte by byte, so an escape sequence stays readable.
static std::string Printable(const std::string& bytes) {
    std::string text;
    // ESC prints as a word and bytes 0x21 to 0x7E print as themselves, each followed by a space.
    // Everything else, including the space byte itself, prints as hex, so "\x1b[A" shows as "ESC [
    // A " and a space cannot be mistaken for a separator.
    for (unsigned char b : bytes) {
        if (b == 27) {
            text += "ESC ";
        } else if (b >= 0x21 && b <= 0x7E) {
            text += static_cast<char>(b);
            text += ' ';
        } else {
            char code[8];
            // Eight bytes hold the widest form, "\xFF " (five characters), plus the terminating
            // NUL.
            std::snprintf(code, sizeof code, "\\x%02X ", b);
            text += code;
        }
    }
    return text;
}

// These printers are declared in namespace zentrix, beside the event types, so argument-dependent
// lookup finds them when gtest prints a mismatched event or vector of events.
static std::ostream& operator<<(std::ostream& os, const MouseReport& m) {
    return os << "mouse(col " << m.col << ", row " << m.row << ", buttons " << m.buttons << ")";
}

static std::ostream& operator<<(std::ostream& os, const InputEvent& e) {
    // Mouse and paste are tested first; any other kind prints as a key.
    if (e.kind == InputEvent::Kind::kMouse) return os << e.mouse;
    if (e.kind == InputEvent::Kind::kPaste) {
        // The whole flag is printed only when false, which is the case a truncated or given-up
        // paste must show.
        return os << "paste(" << Printable(e.paste.text) << (e.paste.whole ? ")" : ", not whole)");
    }
    os << "key(";
    for (std::size_t i = 0; i < e.key.size(); ++i) {
        // Each key byte prints as an unsigned decimal, so the up-arrow key reads "key(255 72)"
        // rather than raw bytes.
        os << (i ? " " : "") << static_cast<int>(static_cast<unsigned char>(e.key[i]));
    }
    return os << ")";
}

namespace {

using Events = std::vector<InputEvent>;

// An ordinary key is one byte. Kind is left at its default, which the ordinary-key expectations
// rely on.
InputEvent Key(unsigned char code) {
    InputEvent e;
    e.key = std::string(1, static_cast<char>(code));
    return e;
}

InputEvent Extended(unsigned char scanCode) {
    InputEvent e;
    // An extended key is byte 255 followed by the scan code; for example, Extended(kUp) is {255,
    // 72}.
    e.key = {static_cast<char>(255), static_cast<char>(scanCode)};
    return e;
}

// The cell is 0-based and buttons is a bit set. Judging by the cases below, 1 is the left button,
// 2 the right and 4 the middle, so left plus right is 3.
InputEvent Mouse(int col, int row, int buttons) {
    InputEvent e;
    e.kind = InputEvent::Kind::kMouse;
    e.mouse = {col, row, buttons};
    return e;
}

// whole is false only for a paste that was cut at the size limit or ended without its end marker.
InputEvent Pasted(std::string text, bool whole = true) {
    InputEvent e;
    e.kind = InputEvent::Kind::kPaste;
    e.paste = {std::move(text), whole};
    return e;
}

// A legacy mouse report: every value is sent plus 32, the cell 1-based.
std::string X10(int code, int col1, int row1) {
    // For example, X10(0, 10, 5) yields ESC [ M followed by bytes 32, 42 and 37, which must decode
    // to Mouse(9, 4, 1). A value of 223 becomes byte 255, the largest a byte can carry.
    return std::string("\x1b[M") + static_cast<char>(code + 32) + static_cast<char>(col1 + 32) +
           static_cast<char>(row1 + 32);
}

// These are the scan codes that follow byte 255 in an extended key. F11 and F12 do not continue
// the F1 to F10 run.
constexpr unsigned char kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                        kF8 = 66, kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
constexpr unsigned char kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                        kDown = 80, kPgDn = 81, kInsert = 82, kDelete = 83, kCtrlInsert = 146;

// expected lists the events in the order they must come out of one decode.
struct Case {
    std::string input;  // complete: nothing may stay pending
    Events expected;
};

// Every input is complete, so it decodes fully without the escape delay.
const std::vector<Case>& AllCases() {
    // The table is built once, on first use, and shared by both table-driven tests.
    static const std::vector<Case> cases = {
        // Ordinary bytes.
        {"5", {Key('5')}},
        {"mM", {Key('m'), Key('M')}},
        {"\r", {Key(13)}},
        {"\n", {Key(13)}},
        {"\x1bOM", {Key(13)}},
        {"\x7f", {Key(8)}},
        {"\b", {Key(8)}},
        {"\t\x03\x1a", {Key(9), Key(3), Key(26)}},
        {std::string("\0", 1), {Key(0)}},

        // UTF-8 characters type nothing; invalid bytes go, the next valid byte stays.
        {"\xc3\xa9"
         "5",
         {Key('5')}},
        {"\xe2\x82\xac", {}},
        {"\xf0\x9f\x98\x80"
         "5",
         {Key('5')}},
        {"\xff"
         "5",
         {Key('5')}},
        {"\x80\xbf"
         "5",
         {Key('5')}},
        {"\xc3(", {Key('(')}},
        {"\xe2\x82"
         "5",
         {Key('5')}},
        {"\xf0\x9f\x98\r", {Key(13)}},
        {"\xc0\xaf"
         "5",
         {Key('5')}},  // overlong "/"
        {"\xed\xa0\x80"
         "5",
         {Key('5')}},  // surrogate
        {"\xf4\x90\x80\x80"
         "5",
         {Key('5')}},  // above U+10FFFF
        {"\xe2\x82\x1b[A", {Extended(kUp)}},

        // An ESC glued to a byte that cannot continue a sequence is Escape, then that byte:
        // so a terminal or multiplexer that held the Escape back loses neither key.
        {"\x1b\x1b[A", {Extended(kUp)}},  // Alt+Up, as some terminals send it
        {"\x1b\x1b"
         "5",
         {Key(27), Key(27), Key('5')}},
        {"\x1b"
         "6",
         {Key(27), Key('6')}},
        {"\x1bm5", {Key(27), Key('m'), Key('5')}},
        {"\x1b\r", {Key(27), Key(13)}},
        {"\x1b\x7f"
         "1",
         {Key(27), Key(8), Key('1')}},
        {"\x1b\xc3\xa9"
         "5",
         {Key(27), Key('5')}},
        // The status report that releases an Escape held by GNU screen, and the report alone.
        {"\x1b\x1b[0n", {Key(27)}},
        {"\x1b\x1b[0n"
         "7",
         {Key(27), Key('7')}},
        {"\x1b[0n", {}},

        // Replies to the program's questions are strings that type nothing, ended by ST or BEL.
        {"\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\"
         "5",
         {Key('5')}},
        {"\x1b]4;255;rgb:eeee/eeee/eeee\x07"
         "5",
         {Key('5')}},
        {"\x1bP1$r0;48:2::1:2:3m\x1b\\"
         "5",
         {Key('5')}},
        {"\x1b_x\x1b\\\x1b^y\x1b\\\x1bXz\x1b\\"
         "5",
         {Key('5')}},
        {"\x1b]4;1\x1b[A", {Extended(kUp)}},  // cut short by another sequence
        // Too long to keep whole: its end, or what cuts it short, still counts.
        {"\x1b]" + std::string(70, '9') + "\x1b\\5", {Key('5')}},
        {"\x1b]" + std::string(70, '9') + "\x1b[A", {Extended(kUp)}},
        {"\x1b]" + std::string(70, '9') + "\x1bm", {Key(27), Key('m')}},

        // F1 in all its spellings, with and without modifiers.
        {"\x1bOP", {Extended(kF1)}},
        {"\x1b[11~", {Extended(kF1)}},
        {"\x1b[[A", {Extended(kF1)}},
        {"\x1b[1;2P", {Extended(kF1)}},
        {"\x1bO2P", {Extended(kF1)}},
        {"\x1b[11;5~", {Extended(kF1)}},
        {"\x1b[P", {Extended(kF1)}},

        // The other function keys.
        {"\x1bOQ\x1bOR\x1bOS", {Extended(kF2), Extended(kF3), Extended(kF4)}},
        {"\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
         {Extended(kF2), Extended(kF3), Extended(kF4), Extended(kF5)}},
        {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {Extended(kF6), Extended(kF7), Extended(kF8), Extended(kF9), Extended(kF10)}},
        {"\x1b[23~\x1b[24~\x1b[24;2~", {Extended(kF11), Extended(kF12), Extended(kF12)}},
        {"\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
         {Extended(kF2), Extended(kF3), Extended(kF4), Extended(kF5)}},
        {"\x1b[1;5Q\x1b[1;3R\x1b[1;6S", {Extended(kF2), Extended(kF3), Extended(kF4)}},

        // Editing and cursor keys.
        {"\x1b[3~", {Extended(kDelete)}},
        {"\x1b[3;5~", {Extended(kDelete)}},
        {"\x1b[2~", {Extended(kInsert)}},
        {"\x1b[2;5~", {Extended(kCtrlInsert)}},
        {"\x1b[2;2~\x1b[2;3~", {Extended(kInsert), Extended(kInsert)}},
        {"\x1b[H\x1b[F\x1bOH\x1bOF",
         {Extended(kHome), Extended(kEnd), Extended(kHome), Extended(kEnd)}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
         {Extended(kHome), Extended(kEnd), Extended(kHome), Extended(kEnd)}},
        {"\x1b[5~\x1b[6~", {Extended(kPgUp), Extended(kPgDn)}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D",
         {Extended(kUp), Extended(kDown), Extended(kRight), Extended(kLeft)}},
        {"\x1bOA\x1bOB\x1bOC\x1bOD",
         {Extended(kUp), Extended(kDown), Extended(kRight), Extended(kLeft)}},
        {"\x1b[1;5A\x1b[1;2B\x1b[1;3C\x1b[1;8D",
         {Extended(kUp), Extended(kDown), Extended(kRight), Extended(kLeft)}},
        {"\x1b[Z", {Extended(15)}},

        // The numeric keypad in application mode.
        {"\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
         {Key('0'), Key('1'), Key('2'), Key('3'), Key('4'), Key('5'), Key('6'), Key('7'), Key('8'),
          Key('9')}},
        {"\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn\x1bOl\x1bOX",
         {Key('+'), Key('-'), Key('*'), Key('/'), Key('.'), Key(','), Key('=')}},

        // Unknown sequences vanish whole; the key after them survives.
        {"\x1b[99~5", {Key('5')}},
        {"\x1b[201~5", {Key('5')}},  // a paste's end marker outside a paste
        {"\x1b[200;2~5", {Key('5')}},
        {"\x1b[~5", {Key('5')}},
        {"\x1b[2A5", {Key('5')}},
        {"\x1b[?1;2c5", {Key('5')}},
        {"\x1b[>0;95;0c5", {Key('5')}},
        {"\x1b[1 q5", {Key('5')}},
        {"\x1b[1 2~5", {Key('5')}},  // parameter after an intermediate
        {"\x1b[?3~5", {Key('5')}},
        {"\x1b[E\x1bOE\x1b[G5", {Key('5')}},
        {"\x1bOz\x1bO1;2z5", {Key('5')}},
        {"\x1b[[Z5", {Key('5')}},
        {"\x1b[<0;10M5", {Key('5')}},
        {"\x1b[<0;0;5M\x1b[<0;5;0M5", {Key('5')}},
        {"\x1b[<0;10;5;1M5", {Key('5')}},
        {"\x1b[<0;10;5A5", {Key('5')}},
        {"\x1b[" + std::string(100, '1') + "~5", {Key('5')}},
        {"\x1b[3" + std::string(60, ';') + "~5", {Extended(kDelete), Key('5')}},  // 64 bytes
        {"\x1b[3" + std::string(61, ';') + "~5", {Key('5')}},  // 65 bytes: too long
        {"\x1bO" + std::string(300, '2') + "P5", {Key('5')}},

        // Broken sequences: dropped up to the breaking byte, which is decoded anew.
        {"\x1b[1;\r", {Key(13)}},
        {"\x1b[12\x1b[A", {Extended(kUp)}},
        {"\x1bO\x1bOP", {Extended(kF1)}},
        {"\x1b[1\xc3\xa9"
         "5",
         {Key('5')}},
        {"\x1b[[\x7f", {Key(8)}},
        {"\x1b[" + std::string(100, '1') + "\r", {Key(13)}},

        // SGR mouse reports: 1-based cells become 0-based, buttons are tracked.
        {"\x1b[<0;10;5M", {Mouse(9, 4, 1)}},
        {"\x1b[<0;10;5M\x1b[<0;11;5m", {Mouse(9, 4, 1), Mouse(10, 4, 0)}},
        {"\x1b[<2;1;1M\x1b[<2;1;1m", {Mouse(0, 0, 2), Mouse(0, 0, 0)}},
        {"\x1b[<1;1;1M\x1b[<1;1;1m", {Mouse(0, 0, 4), Mouse(0, 0, 0)}},
        {"\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<0;1;1m",
         {Mouse(0, 0, 1), Mouse(0, 0, 3), Mouse(0, 0, 1), Mouse(0, 0, 0)}},
        {"\x1b[<0;5;5M\x1b[<32;6;7M\x1b[<0;6;7m", {Mouse(4, 4, 1), Mouse(5, 6, 1), Mouse(5, 6, 0)}},
        {"\x1b[<35;80;25M", {Mouse(79, 24, 0)}},
        {"\x1b[<0;3;3M\x1b[<35;4;4M", {Mouse(2, 2, 1), Mouse(3, 3, 1)}},
        {"\x1b[<0;3;3M\x1b[<64;4;4M\x1b[<65;4;4M",
         {Mouse(2, 2, 1), Mouse(3, 3, 1), Mouse(3, 3, 1)}},
        {"\x1b[<16;2;2M\x1b[<4;2;2m", {Mouse(1, 1, 1), Mouse(1, 1, 0)}},  // Ctrl, Shift
        {"\x1b[<0;300;1000M", {Mouse(299, 999, 1)}},

        // Bracketed paste: the text between the markers is one paste, whatever it holds.
        {"\x1b[200~12,345.5\x1b[201~", {Pasted("12,345.5")}},
        {"1\x1b[200~2\x1b[201~3", {Key('1'), Pasted("2"), Key('3')}},
        {"\x1b[200~\x1b[201~", {Pasted("")}},
        {"\x1b[200~ 7\r\n\x1b[201~", {Pasted(" 7\r\n")}},
        {"\x1b[200~\x1b[3~\x1b\x1bOP\x03\x1b[201~", {Pasted("\x1b[3~\x1b\x1bOP\x03")}},
        {"\x1b[200~\x1b[<0;10;5M\x1b[201~", {Pasted("\x1b[<0;10;5M")}},
        {"\x1b[200~1\x1b[200~2\x1b[201~5", {Pasted("1\x1b[200~2"), Key('5')}},  // nested start
        {"\x1b[200~a\x1b[201b\x1b[20\x1b[201~", {Pasted("a\x1b[201b\x1b[20")}},
        {"\x1b[200~\xc3\xa9\x1b[201~\xc3\xa9", {Pasted("\xc3\xa9")}},
        {"\x1b[200~1\x1b[201~\x1b[200~2\x1b[201~", {Pasted("1"), Pasted("2")}},

        // Legacy mouse reports.
        {X10(0, 10, 5), {Mouse(9, 4, 1)}},
        {X10(0, 10, 5) + X10(3, 11, 5), {Mouse(9, 4, 1), Mouse(10, 4, 0)}},
        {X10(2, 1, 1) + X10(1, 1, 1) + X10(3, 1, 1),
         {Mouse(0, 0, 2), Mouse(0, 0, 6), Mouse(0, 0, 0)}},
        {X10(0, 1, 1) + X10(32, 2, 3) + X10(35, 4, 5),
         {Mouse(0, 0, 1), Mouse(1, 2, 1), Mouse(3, 4, 1)}},
        {X10(0, 1, 1) + X10(64, 2, 2), {Mouse(0, 0, 1), Mouse(1, 1, 1)}},
        {X10(0, 200, 100), {Mouse(199, 99, 1)}},
        {X10(0, 223, 223) + "5", {Mouse(222, 222, 1), Key('5')}},       // bytes 255 255
        {"\x1b[M" + std::string("\x1b\x1b\x1b", 3) + "5", {Key('5')}},  // code below 32
    };
    return cases;
}

Events DecodeWhole(const std::string& input, std::string* left = nullptr) {
    // DecodeInput edits its buffer in place, so the test works on a copy and reports what stays in
    // it through left.
    std::string pending = input;
    DecoderState state;
    Events out;
    // false means the escape delay has not run out, so only bytes that can still begin a longer
    // sequence may stay pending.
    DecodeInput(pending, false, state, out);
    if (left) *left = pending;
    return out;
}

// Feeds the input in the given pieces, as separate reads from the terminal would.
Events DecodeInPieces(const std::vector<std::string>& pieces, std::string* left) {
    std::string pending;
    DecoderState state;
    Events out;
    for (const std::string& piece : pieces) {
        // Appending keeps the tail the last call left unconsumed ahead of the new bytes, the same
        // way the console would keep it between reads.
        pending += piece;
        // The delay never expires here, so a split sequence can only wait for its rest and never
        // be cut short as a timeout.
        DecodeInput(pending, false, state, out);
    }
    *left = pending;
    return out;
}

TEST(InputDecoder, DecodesEveryFamilyOfInput) {
    for (const Case& c : AllCases()) {
        std::string left;
        // A complete input must give exactly the listed events in one call.
        EXPECT_EQ(DecodeWhole(c.input, &left), c.expected) << "input: " << Printable(c.input);
        // Any leftover byte would mean the decoder held back part of a complete input.
        EXPECT_EQ(left, "") << "input: " << Printable(c.input);
    }
}

TEST(InputDecoder, GivesTheSameEventsWhenReadsSplitTheInputAnywhere) {
    for (const Case& c : AllCases()) {
        std::vector<std::string> bytes;
        // Byte by byte is the harshest split: every sequence, UTF-8 character and paste marker
        // arrives one byte per read.
        for (char b : c.input) bytes.emplace_back(1, b);
        std::string left;
        EXPECT_EQ(DecodeInPieces(bytes, &left), c.expected)
            << "byte by byte: " << Printable(c.input);
        EXPECT_EQ(left, "") << "byte by byte: " << Printable(c.input);
        // Cuts run from 1 to size minus 1, so both pieces are non-empty. A 4-byte input is tried
        // as 1+3, 2+2 and 3+1.
        for (std::size_t cut = 1; cut < c.input.size(); ++cut) {
            EXPECT_EQ(DecodeInPieces({c.input.substr(0, cut), c.input.substr(cut)}, &left),
                      c.expected)
                << "cut after byte " << cut << ": " << Printable(c.input);
            EXPECT_EQ(left, "") << "cut after byte " << cut << ": " << Printable(c.input);
        }
    }
}

TEST(InputDecoder, LoneEscapeWaitsForTheEscapeDelay) {
    std::string pending = "\x1b";
    DecoderState state;
    Events out;
    // A lone ESC may still begin a sequence, so with the delay running it produces nothing and
    // stays pending.
    DecodeInput(pending, false, state, out);
    EXPECT_EQ(out, Events{});
    EXPECT_EQ(pending, "\x1b");

    // Once the delay has expired, the same byte is the Escape key and the buffer empties.
    DecodeInput(pending, true, state, out);
    EXPECT_EQ(out, Events{Key(27)});
    EXPECT_EQ(pending, "");

    // Two escapes may still be the start of an Alt+key sequence; once the delay has
    // passed they are the Escape key.
    pending = "5\x1b\x1b";
    // Only the output is cleared; the state is reused from the first half.
    out.clear();
    // The '5' comes out at once, while the two ESCs wait because together they could begin Alt
    // plus a key sequence.
    DecodeInput(pending, false, state, out);
    EXPECT_EQ(out, (Events{Key('5')}));
    EXPECT_EQ(pending, "\x1b\x1b");
    // When the delay expires, the held pair yields a single Escape key after the '5'.
    DecodeInput(pending, true, state, out);
    EXPECT_EQ(out, (Events{Key('5'), Key(27)}));
}

TEST(InputDecoder, ExpiredUnfinishedSequencesAreDroppedAndTheNextKeyComesThrough) {
    // Each input is a proper prefix of something longer: a key or mouse sequence, a UTF-8
    // character, a reply string, or an over-long run of parameters.
    static const std::string kUnfinished[] = {
        "\x1b[",
        "\x1bO",
        "\x1b[1;5",
        "\x1b[[",
        "\x1b[M",
        "\x1b[M!!",
        "\x1b[<0;1",
        "\xe2\x82",
        "\xf0\x9f\x98",
        "\x1b[" + std::string(200, '9'),
        "\x1b]4;255",
        "\x1bP1$r",
        "\x1b]" + std::string(200, '9'),
    };
    for (const std::string& input : kUnfinished) {
        std::string pending = input;
        DecoderState state;
        Events out;
        // A fresh state for each input keeps one input's leftovers from affecting the next.
        DecodeInput(pending, false, state, out);
        EXPECT_EQ(out, Events{}) << "input: " << Printable(input);
        // Even the 200-byte inputs leave less than kMaxSequenceBytes pending, so the decoder trims
        // what it keeps of a long sequence.
        EXPECT_LT(pending.size(), kMaxSequenceBytes) << "input: " << Printable(input);
        // Something must still be held, or expiry below would have nothing to act on.
        EXPECT_NE(pending, "") << "input: " << Printable(input);

        DecodeInput(pending, true, state, out);
        // On expiry the unfinished bytes are dropped without producing any event.
        EXPECT_EQ(pending, "") << "input: " << Printable(input);
        pending = "5";
        DecodeInput(pending, false, state, out);
        // The plain '5' afterwards proves no mode is left behind, such as still being inside a
        // reply string.
        EXPECT_EQ(out, Events{Key('5')}) << "input: " << Printable(input);
    }
}

TEST(InputDecoder, OverlongSequenceIsSkippedAcrossReadsWithoutGrowingPending) {
    std::string pending;
    DecoderState state;
    Events out;
    pending = "\x1b[";
    // After 1000 reads adding "12;" each, the sequence is over 3000 bytes long, yet pending must
    // stay under the limit on every read.
    for (int i = 0; i < 1000; ++i) {
        pending += "12;";
        DecodeInput(pending, false, state, out);
        ASSERT_LT(pending.size(), kMaxSequenceBytes);
    }
    // The final byte "~" ends the over-long sequence. It is discarded as a whole, and the '5'
    // after it still comes through with nothing left pending.
    pending += "~5";
    DecodeInput(pending, false, state, out);
    EXPECT_EQ(out, Events{Key('5')});
    EXPECT_EQ(pending, "");
}

TEST(InputDecoder, ButtonsHeldCarryOverBetweenCalls) {
    std::string pending = "\x1b[<0;10;5M";
    DecoderState state;
    Events out;
    DecodeInput(pending, false, state, out);
    // The first report is a left press (code 0 with M), so the held set is 1 between calls.
    EXPECT_EQ(state.buttons, 1);
    // Code 32 is motion with the left button still held, so the set stays 1. The final lower-case
    // m is the release and clears it to 0.
    pending = "\x1b[<32;12;6M\x1b[<0;12;6m";
    DecodeInput(pending, false, state, out);
    EXPECT_EQ(out, (Events{Mouse(9, 4, 1), Mouse(11, 5, 1), Mouse(11, 5, 0)}));
    EXPECT_EQ(state.buttons, 0);
}

TEST(InputDecoder, SurvivesAFloodOfRandomBytes) {
    // A fixed seed makes any failure repeat exactly.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // Escape-heavy noise reaches deep into the sequence parsers; plain noise covers the rest.
    const std::string kAlphabet = "\x1b[O<;M~0123456789mAP\x7f\r";
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::uniform_int_distribution<int> chunkLength(1, 64);
    std::string pending;
    DecoderState state;
    Events out;
    std::size_t fed = 0;
    // About 1 MiB is fed in chunks of 1 to 64 bytes.
    while (fed < (1u << 20)) {
        const int length = chunkLength(random);
        // The feed switches every 4096 bytes between characters drawn from sequence syntax and
        // uniformly random bytes.
        const bool escapeHeavy = (fed / 4096) % 2 == 0;
        for (int i = 0; i < length; ++i) {
            pending += escapeHeavy ? kAlphabet[pick(random)] : static_cast<char>(byte(random));
        }
        fed += length;
        out.clear();
        DecodeInput(pending, false, state, out);
        // The pending bound must hold after every read, whatever the noise.
        ASSERT_LT(pending.size(), kMaxSequenceBytes);
        // Every event must have a valid shape. A key is one ASCII byte or 255 plus a code, a paste
        // stays within kMaxPasteBytes, and a mouse report has buttons 0 to 7 and non-negative
        // cells.
        for (const InputEvent& e : out) {
            if (e.kind == InputEvent::Kind::kKey) {
                const bool ordinary =
                    e.key.size() == 1 && static_cast<unsigned char>(e.key[0]) < 128;
                const bool extended = e.key.size() == 2 && e.key[0] == static_cast<char>(255);
                ASSERT_TRUE(ordinary || extended) << e;
            } else if (e.kind == InputEvent::Kind::kPaste) {
                ASSERT_LE(e.paste.text.size(), kMaxPasteBytes) << e;
            } else {
                ASSERT_GE(e.mouse.buttons, 0) << e;
                ASSERT_LE(e.mouse.buttons, 7) << e;
                ASSERT_GE(e.mouse.col, 0) << e;
                ASSERT_GE(e.mouse.row, 0) << e;
            }
        }
    }
    out.clear();
    // Expiry empties pending and EndUnfinishedPaste closes any paste the noise opened. A plain '5'
    // must then decode normally, showing the noise left no lasting state.
    DecodeInput(pending, true, state, out);
    EXPECT_EQ(pending, "");
    EndUnfinishedPaste(state, out);
    out.clear();
    pending = "5";
    DecodeInput(pending, false, state, out);
    EXPECT_EQ(out, Events{Key('5')});
}

TEST(InputDecoder, AnOverlongPasteIsCutAndNotWholeWithoutGrowingPending) {
    std::string pending = "\x1b[200~";
    DecoderState state;
    Events out;
    for (int i = 0; i < 1024; ++i) {
        // Each read ends in ESC, which could begin the end marker, so it stays pending until the
        // next read shows it is text.
        pending += std::string(1023, '7') + "\x1b";  // ESC at the end of every read
        DecodeInput(pending, false, state, out);
        // The pending bound holds even though the paste grows to 1 MiB.
        ASSERT_LT(pending.size(), kMaxSequenceBytes);
        // Nothing is reported until the end marker arrives.
        ASSERT_EQ(out, Events{});
    }
    pending += "[201~5";
    DecodeInput(pending, false, state, out);
    // The cut paste comes out as one event, followed by the '5' after the marker.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::kPaste);
    // The kept text is the start of the paste up to kMaxPasteBytes, including an ESC that was
    // first held back; the rest is dropped.
    EXPECT_EQ(out[0].paste.text, std::string(kMaxPasteBytes - 1, '7') + "\x1b");
    EXPECT_FALSE(out[0].paste.whole);
    EXPECT_EQ(out[1], Key('5'));
}

TEST(InputDecoder, APasteWithoutItsEndMarkerEndsWhenGivenUpAndKeysFollow) {
    // The escape delay does not end a paste: a slow terminal may still send the rest.
    std::string pending = "\x1b[200~12";
    DecoderState state;
    Events out;
    // The delay expires while a paste is open, yet the paste stays open and keeps "12".
    DecodeInput(pending, true, state, out);
    pending += "34\x1b[20";
    DecodeInput(pending, false, state, out);
    EXPECT_EQ(out, Events{});
    // "\x1b[20" is held because it may be the beginning of "\x1b[201~"; "1234" is kept in the
    // state.
    EXPECT_EQ(pending, "\x1b[20");

    // Giving up emits the text gathered so far with whole false.
    EndUnfinishedPaste(state, out);
    EXPECT_EQ(out, Events{Pasted("1234", false)});
    // The paste is already closed, so on expiry the held piece of marker is dropped like any
    // unfinished sequence and is not added to the paste.
    DecodeInput(pending, true, state, out);  // the part of a marker is dropped like any other
    pending += "5+";
    DecodeInput(pending, false, state, out);
    // The keys that follow decode as keys again.
    EXPECT_EQ(out, (Events{Pasted("1234", false), Key('5'), Key('+')}));

    // With no paste open, EndUnfinishedPaste adds no event, so out keeps its three events.
    EndUnfinishedPaste(state, out);  // outside a paste: nothing
    EXPECT_EQ(out.size(), 3u);
}

TEST(InputDecoder, AnEndMarkerCutShortByTheEscapeDelayIsText) {
    std::string pending = "\x1b[200~1\x1b[2";
    DecoderState state;
    Events out;
    DecodeInput(pending, false, state, out);
    // "\x1b[2" could begin the end marker, so it waits.
    EXPECT_EQ(pending, "\x1b[2");
    // Inside a paste, expiry turns the waiting bytes into paste text instead of dropping them. The
    // next "0" is therefore text too, and only the full marker ends the paste, giving "1\x1b[20".
    DecodeInput(pending, true, state, out);
    EXPECT_EQ(pending, "");
    pending = "0\x1b[201~";
    DecodeInput(pending, false, state, out);
    EXPECT_EQ(out, Events{Pasted("1\x1b[20")});
}

}  // namespace
}  // namespace zentrix
