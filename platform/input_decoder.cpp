#include "platform/input_decoder.h"

#include <algorithm>
#include <string_view>

#include "platform/utf8.h"

namespace zentrix {
namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kExtendedPrefix = 255;

// Numbers in a sequence saturate here, so garbage digits cannot overflow an int while a
// real coordinate of a very wide terminal still comes through unchanged.
constexpr int kNumberCap = 10'000'000;

// What a parser says about the bytes in front of it.
enum class Parse {
    kAccepted,    // a whole unit was read (it may have produced nothing)
    kRejected,    // the bytes read so far are no valid unit: drop them, decode from `pos` anew
    kIncomplete,  // the input ended inside a unit that may still be completed
};

// The bytes a parser reads from; `pos` is the next byte.
struct ByteSource {
    std::string_view bytes;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= bytes.size(); }
    unsigned char Peek() const { return static_cast<unsigned char>(bytes[pos]); }
    unsigned char Next() { return static_cast<unsigned char>(bytes[pos++]); }
};

// Where the decoded events go; mouse reports also update the held buttons.
struct EventSink {
    DecoderState& state;
    std::vector<InputEvent>& events;
};

// ---- Key tables ---------------------------------------------------------------------------

struct NumberKey {
    int number;  // first parameter of ESC [ n ~
    unsigned char scanCode;
};
constexpr NumberKey kTildeKeys[] = {
    {1, 71},  {2, 82},  {3, 83},  {4, 79},  {5, 73},   {6, 81},   {7, 71},
    {8, 79},  {11, 59}, {12, 60}, {13, 61}, {14, 62},  {15, 63},  {17, 64},
    {18, 65}, {19, 66}, {20, 67}, {21, 68}, {23, 133}, {24, 134},
};
// The few keys with a modifier that have a scan code of their own: ESC [ n ; m ~.
struct ModifiedKey {
    int number;
    int modifier;  // 1 + Shift 1, Alt 2, Ctrl 4
    unsigned char scanCode;
};
constexpr ModifiedKey kModifiedTildeKeys[] = {
    {2, 5, 146},  // Ctrl+Insert
};

// Bracketed paste: the terminal puts these around what the user pastes.
constexpr int kPasteStart = 200;
constexpr std::string_view kPasteEnd = "\x1b[201~";

struct FinalKey {
    unsigned char final;
    unsigned char code;  // scan code of an extended key, or the byte of an ordinary key
};
// Cursor keys, Home, End, F1 to F4 and Shift+Tab: ESC [ x, ESC [ 1 ; m x, ESC O x.
constexpr FinalKey kLetterKeys[] = {
    {'A', 72}, {'B', 80}, {'C', 77}, {'D', 75}, {'H', 71}, {'F', 79},
    {'P', 59}, {'Q', 60}, {'R', 61}, {'S', 62}, {'Z', 15},
};
// The Linux console's F1 to F5: ESC [ [ x.
constexpr FinalKey kLinuxFunctionKeys[] = {
    {'A', 59}, {'B', 60}, {'C', 61}, {'D', 62}, {'E', 63},
};
// The numeric keypad in application mode types what the main keys type: ESC O x.
constexpr FinalKey kKeypadKeys[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'k', '+'}, {'m', '-'},
    {'j', '*'}, {'o', '/'}, {'n', '.'}, {'l', ','}, {'X', '='}, {'M', kEnter},
};

const FinalKey* FindFinal(const auto& table, unsigned char final) {
    for (const FinalKey& key : table) {
        if (key.final == final) return &key;
    }
    return nullptr;
}

// ---- Events -------------------------------------------------------------------------------

void EmitKey(EventSink& sink, unsigned char code) {
    InputEvent event;
    event.key = std::string(1, static_cast<char>(code));
    sink.events.push_back(std::move(event));
}

void EmitExtendedKey(EventSink& sink, unsigned char scanCode) {
    InputEvent event;
    event.key = {static_cast<char>(kExtendedPrefix), static_cast<char>(scanCode)};
    sink.events.push_back(std::move(event));
}

// Terminals spell Enter and Backspace two ways each; the program knows one.
unsigned char OrdinaryKeyCode(unsigned char byte) {
    if (byte == '\n') return kEnter;
    if (byte == 127) return kBackspace;
    return byte;
}

// `code` is the report's button code (the same in both report forms): its low two bits
// name the button (3: none or all released), 32 marks motion, 64 the wheel and 128 the
// extra buttons; 4, 8 and 16 are modifier keys. `released` is an SGR release report.
int ButtonsAfter(int held, int code, bool released) {
    constexpr int kMotion = 32, kWheel = 64, kExtraButtons = 128;
    if (code & (kMotion | kWheel | kExtraButtons)) return held;
    constexpr int kBitOfButton[] = {1, 4, 2};  // left, middle, right
    const int button = code & 3;
    if (button == 3) return 0;
    return released ? held & ~kBitOfButton[button] : held | kBitOfButton[button];
}

// `col` and `row` are the report's 1-based cell; a report outside the screen means nothing.
void EmitMouse(EventSink& sink, int code, int col, int row, bool released) {
    if (col < 1 || row < 1) return;
    sink.state.buttons = ButtonsAfter(sink.state.buttons, code, released);
    InputEvent event;
    event.kind = InputEvent::Kind::kMouse;
    event.mouse = {col - 1, row - 1, sink.state.buttons};
    sink.events.push_back(std::move(event));
}

// ---- Parsers ------------------------------------------------------------------------------

bool IsDigit(unsigned char b) {
    return b >= '0' && b <= '9';
}
bool IsParameterByte(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool IsIntermediateByte(unsigned char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool IsFinalByte(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}

// Precondition: none.
// Grammar: digit+   (saturating at kNumberCap)
Parse ReadNumber(ByteSource& in, int& value) {
    if (in.AtEnd() || !IsDigit(in.Peek())) return Parse::kRejected;
    value = 0;
    while (!in.AtEnd() && IsDigit(in.Peek())) {
        value = std::min(value * 10 + (in.Next() - '0'), kNumberCap);
    }
    return Parse::kAccepted;
}

// Precondition: none; `in` holds exactly the parameters of a key sequence.
// Grammar: [number] ((';' | ':') [number])*   `first` is the leading number, `modifier` the
// one after the first ';' (xterm's 1 + Shift 1, Alt 2, Ctrl 4); each 0 if absent.
Parse ParseKeyParameters(ByteSource in, int& first, int& modifier) {
    first = 0;
    modifier = 0;
    if (!in.AtEnd() && IsDigit(in.Peek())) ReadNumber(in, first);
    if (!in.AtEnd() && in.Peek() == ';') {
        in.Next();
        if (!in.AtEnd() && IsDigit(in.Peek())) ReadNumber(in, modifier);
    }
    while (!in.AtEnd()) {
        const unsigned char b = in.Next();
        if (b != ';' && b != ':' && !IsDigit(b)) return Parse::kRejected;
    }
    return Parse::kAccepted;
}

// Precondition: a whole SGR mouse report ESC [ < ... M/m has been read; `in` holds its
// parameters after the '<'.
// Grammar: number ';' number ';' number   (button code, 1-based column, 1-based row)
Parse ParseSgrMouse(ByteSource in, bool released, EventSink& sink) {
    int code = 0, col = 0, row = 0;
    if (ReadNumber(in, code) != Parse::kAccepted) return Parse::kRejected;
    if (in.AtEnd() || in.Next() != ';') return Parse::kRejected;
    if (ReadNumber(in, col) != Parse::kAccepted) return Parse::kRejected;
    if (in.AtEnd() || in.Next() != ';') return Parse::kRejected;
    if (ReadNumber(in, row) != Parse::kAccepted || !in.AtEnd()) return Parse::kRejected;
    EmitMouse(sink, code, col, row, released);
    return Parse::kAccepted;
}

struct ControlSequence {
    std::string_view parameters;     // bytes 0x30-0x3F
    std::string_view intermediates;  // bytes 0x20-0x2F
    unsigned char final = 0;
    bool meaningful = false;  // in the standard order and not too long; otherwise unknown
};

// Precondition: an introducer (ESC [ or ESC O) starting at `start` has just been read.
// Grammar: body* final   body = 0x20-0x3F, final = 0x40-0x7E
// Parameters (0x30-0x3F) come before intermediates (0x20-0x2F); a body in another order is
// still read to its final byte, as an unknown sequence. Any other byte breaks the sequence.
Parse ReadControlSequence(ByteSource& in, std::size_t start, ControlSequence& seq) {
    const std::size_t bodyStart = in.pos;
    while (!in.AtEnd() && !IsFinalByte(in.Peek())) {
        if (!IsParameterByte(in.Peek()) && !IsIntermediateByte(in.Peek())) {
            return Parse::kRejected;
        }
        in.Next();
    }
    if (in.AtEnd()) return Parse::kIncomplete;
    const std::string_view body = in.bytes.substr(bodyStart, in.pos - bodyStart);
    seq.final = in.Next();
    std::size_t split = 0;
    while (split < body.size() && IsParameterByte(body[split])) ++split;
    seq.parameters = body.substr(0, split);
    seq.intermediates = body.substr(split);
    seq.meaningful = in.pos - start <= kMaxSequenceBytes &&
                     std::all_of(seq.intermediates.begin(), seq.intermediates.end(),
                                 [](char b) { return IsIntermediateByte(b); });
    return Parse::kAccepted;
}

// Precondition: ESC [ [ has been read (a Linux console function key).
// Grammar: final   A to E are F1 to F5
Parse ParseLinuxFunctionKey(ByteSource& in, EventSink& sink) {
    if (in.AtEnd()) return Parse::kIncomplete;
    if (!IsFinalByte(in.Peek())) return Parse::kRejected;
    if (const FinalKey* key = FindFinal(kLinuxFunctionKeys, in.Next())) {
        EmitExtendedKey(sink, key->code);
    }
    return Parse::kAccepted;
}

// Precondition: ESC [ M has been read (a legacy mouse report).
// Grammar: byte byte byte   (button code + 32, 1-based column + 32, 1-based row + 32)
Parse ParseX10Mouse(ByteSource& in, EventSink& sink) {
    int values[3];
    for (int& value : values) {
        if (in.AtEnd()) return Parse::kIncomplete;
        value = in.Next() - 32;
    }
    if (values[0] >= 0) EmitMouse(sink, values[0], values[1], values[2], false);
    return Parse::kAccepted;
}

// Keys and mouse reports of the CSI form; anything else means nothing.
void InterpretCsi(const ControlSequence& seq, EventSink& sink) {
    if (!seq.meaningful || !seq.intermediates.empty()) return;
    if (seq.parameters.starts_with('<')) {
        if (seq.final == 'M' || seq.final == 'm') {
            ParseSgrMouse(ByteSource{seq.parameters.substr(1)}, seq.final == 'm', sink);
        }
        return;
    }
    int first = 0, modifier = 0;
    if (ParseKeyParameters(ByteSource{seq.parameters}, first, modifier) != Parse::kAccepted) {
        return;
    }
    if (seq.final == '~') {
        if (first == kPasteStart && seq.parameters == "200") {
            sink.state.inPaste = true;
            sink.state.paste = Paste{};
            return;
        }
        for (const ModifiedKey& key : kModifiedTildeKeys) {
            if (key.number == first && key.modifier == modifier) {
                EmitExtendedKey(sink, key.scanCode);
                return;
            }
        }
        for (const NumberKey& key : kTildeKeys) {
            if (key.number == first) EmitExtendedKey(sink, key.scanCode);
        }
    } else if (first <= 1) {
        if (const FinalKey* key = FindFinal(kLetterKeys, seq.final)) {
            EmitExtendedKey(sink, key->code);
        }
    }
}

// Precondition: ESC [ has been read; the ESC is at `start`.
// Grammar: '[' final (Linux console) | 'M' byte byte byte (legacy mouse) | body* final
Parse ParseCsi(ByteSource& in, std::size_t start, EventSink& sink) {
    if (in.AtEnd()) return Parse::kIncomplete;
    if (in.Peek() == '[') {
        in.Next();
        return ParseLinuxFunctionKey(in, sink);
    }
    if (in.Peek() == 'M') {
        in.Next();
        return ParseX10Mouse(in, sink);
    }
    ControlSequence seq;
    const Parse result = ReadControlSequence(in, start, seq);
    if (result == Parse::kAccepted) InterpretCsi(seq, sink);
    return result;
}

// Precondition: ESC O has been read; the ESC is at `start`.
// Grammar: body* final   the body holds at most a modifier (ESC O 2 P); the final names the key
Parse ParseSs3(ByteSource& in, std::size_t start, EventSink& sink) {
    ControlSequence seq;
    const Parse result = ReadControlSequence(in, start, seq);
    if (result != Parse::kAccepted || !seq.meaningful || !seq.intermediates.empty()) {
        return result;
    }
    int modifier = 0, unused = 0;
    if (ParseKeyParameters(ByteSource{seq.parameters}, modifier, unused) != Parse::kAccepted) {
        return result;
    }
    if (const FinalKey* key = FindFinal(kKeypadKeys, seq.final)) {
        EmitKey(sink, key->code);
    } else if (const FinalKey* key = FindFinal(kLetterKeys, seq.final)) {
        EmitExtendedKey(sink, key->code);
    }
    return result;
}

// Precondition: ESC and a string introducer (']' OSC, 'P' DCS, '_' APC, '^' PM, 'X' SOS) have
// been read.
// Grammar: any bytes up to BEL or ESC '\\' (a terminal's reply to a question, e.g. a colour or
// a status report). It types no key.
Parse ParseControlString(ByteSource& in) {
    while (!in.AtEnd()) {
        const unsigned char b = in.Next();
        if (b == 7) return Parse::kAccepted;
        if (b == kEsc) {
            if (in.AtEnd()) return Parse::kIncomplete;
            if (in.Peek() == '\\') {
                in.Next();
                return Parse::kAccepted;
            }
            --in.pos;  // an ESC of anything else ends the string and starts anew
            return Parse::kRejected;
        }
    }
    return Parse::kIncomplete;
}

bool IsStringIntroducer(unsigned char byte) {
    return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

// The status report GNU screen's outer terminal sends when the program asks it, through
// screen, whether it is still there: screen holds a lone ESC while mouse reporting is on,
// and lets it go in front of the next bytes the terminal sends.
constexpr std::string_view kStatusOk = "\x1b[0n";

// Precondition: the next byte is ESC.
// Grammar: ESC ESC '[' | ESC ESC 'O' (a key sequence typed with Alt held: the first ESC
//          means nothing, so Alt+Up never reads as Escape)
//        | ESC kStatusOk (the first is Escape, released by the status report)
//        | ESC ESC (the first is Escape) | ESC '[' csi | ESC 'O' ss3
//        | ESC introducer string (a reply to a question)
//        | ESC byte: Escape, then that byte decoded anew. A terminal or a multiplexer that
//          held the Escape back sends it glued to the next key; a key typed with Alt held
//          reads the same way.
Parse ParseEscape(ByteSource& in, EventSink& sink) {
    in.Next();
    if (in.AtEnd()) return Parse::kIncomplete;
    const unsigned char next = in.Peek();
    if (next == kEsc) {
        const std::string_view rest = in.bytes.substr(in.pos);
        if (rest.size() < 2) return Parse::kIncomplete;
        if (rest.size() < kStatusOk.size() && kStatusOk.starts_with(rest)) {
            return Parse::kIncomplete;
        }
        if (rest.starts_with(kStatusOk)) {
            EmitKey(sink, kEsc);
            in.pos += kStatusOk.size();
            return Parse::kAccepted;
        }
        if (rest[1] != '[' && rest[1] != 'O') EmitKey(sink, kEsc);
        return Parse::kAccepted;
    }
    if (next == '[' || next == 'O' || IsStringIntroducer(next)) {
        const std::size_t start = in.pos - 1;
        in.Next();
        if (next == '[') return ParseCsi(in, start, sink);
        if (next == 'O') return ParseSs3(in, start, sink);
        return ParseControlString(in);
    }
    EmitKey(sink, kEsc);
    return Parse::kAccepted;
}

// Precondition: the next byte is 0x80 or above.
// Grammar: one well-formed UTF-8 character of 2 to 4 bytes (DecodeUtf8). It types no key
// the program knows.
Parse ParseUtf8(ByteSource& in) {
    const Utf8Decoded decoded = DecodeUtf8(in.bytes.substr(in.pos));
    in.pos += decoded.length;
    switch (decoded.status) {
        case Utf8Decoded::Status::kCharacter:
            return Parse::kAccepted;
        case Utf8Decoded::Status::kIncomplete:
            return Parse::kIncomplete;
        case Utf8Decoded::Status::kInvalid:
            break;
    }
    return Parse::kRejected;
}

// Precondition: at least one byte is waiting.
// Grammar: ESC ... | UTF-8 character | any other byte (an ordinary key)
Parse ParseInput(ByteSource& in, EventSink& sink) {
    const unsigned char first = in.Peek();
    if (first == kEsc) return ParseEscape(in, sink);
    if (first >= 0x80) return ParseUtf8(in);
    EmitKey(sink, OrdinaryKeyCode(in.Next()));
    return Parse::kAccepted;
}

// ---- Paste ----------------------------------------------------------------------------------

void EmitPaste(EventSink& sink) {
    InputEvent event;
    event.kind = InputEvent::Kind::kPaste;
    event.paste = std::move(sink.state.paste);
    sink.events.push_back(std::move(event));
    sink.state.paste = Paste{};
    sink.state.inPaste = false;
}

void AppendToPaste(Paste& paste, std::string_view text) {
    const std::size_t room = kMaxPasteBytes - paste.text.size();
    if (text.size() > room) paste.whole = false;
    paste.text.append(text.substr(0, room));
}

// Precondition: inside a paste. Takes its text from `bytes`, `from` on, up to the end
// marker, and returns where decoding goes on: after the marker, or at a part of the marker
// that may still be completed (then the paste goes on).
std::size_t ReadPaste(std::string_view bytes, std::size_t from, EventSink& sink) {
    const std::size_t end = bytes.find(kPasteEnd, from);
    if (end != std::string_view::npos) {
        AppendToPaste(sink.state.paste, bytes.substr(from, end - from));
        EmitPaste(sink);
        return end + kPasteEnd.size();
    }
    std::size_t kept = std::min(bytes.size() - from, kPasteEnd.size() - 1);
    while (kept > 0 && !kPasteEnd.starts_with(bytes.substr(bytes.size() - kept))) --kept;
    AppendToPaste(sink.state.paste, bytes.substr(from, bytes.size() - kept - from));
    return bytes.size() - kept;
}

// Only CSI, SS3 and control strings can grow this long unfinished. Their bytes read so far
// are forgotten, but the decoder must still know it is inside a sequence, or the rest of it
// would arrive as keys. ESC, the introducer and (for CSI and SS3) an intermediate byte stand
// in for them: that start reads on to the end like the original and can only mean nothing.
// A string's last byte may be an ESC, which either ends it (ESC \) or starts what comes next,
// so it stays.
std::string OverlongStandIn(std::string_view unfinished) {
    if (unfinished.size() < 2) return {};
    const auto introducer = static_cast<unsigned char>(unfinished[1]);
    if (IsStringIntroducer(introducer)) {
        std::string standIn = {static_cast<char>(kEsc), unfinished[1]};
        if (static_cast<unsigned char>(unfinished.back()) == kEsc) standIn += unfinished.back();
        return standIn;
    }
    if (introducer != '[' && introducer != 'O') return {};
    return {static_cast<char>(kEsc), unfinished[1], ' '};
}

}  // namespace

void DecodeInput(std::string& pending, bool escapeExpired, DecoderState& state,
                 std::vector<InputEvent>& out) {
    EventSink sink{state, out};
    ByteSource in{pending};
    std::size_t done = 0;
    while (done < pending.size()) {
        if (state.inPaste) {
            done = ReadPaste(pending, done, sink);
            if (!state.inPaste) continue;
            // What looked like the start of the end marker did not go on in time: it is text.
            if (escapeExpired) {
                AppendToPaste(state.paste, std::string_view(pending).substr(done));
                done = pending.size();
            }
            break;
        }
        in.pos = done;
        if (ParseInput(in, sink) != Parse::kIncomplete) {
            done = std::max(in.pos, done + 1);
            continue;
        }
        const std::string_view unfinished = std::string_view(pending).substr(done);
        if (escapeExpired) {
            // A lone Escape, or Escape pressed twice, is the Escape key.
            const bool onlyEscapes =
                unfinished.find_first_not_of(static_cast<char>(kEsc)) == std::string_view::npos;
            if (onlyEscapes && unfinished.size() <= 2) EmitKey(sink, kEsc);
            done = pending.size();
        } else if (unfinished.size() >= kMaxSequenceBytes) {
            pending = OverlongStandIn(unfinished);
            return;
        }
        break;
    }
    pending.erase(0, done);
}

void EndUnfinishedPaste(DecoderState& state, std::vector<InputEvent>& out) {
    if (!state.inPaste) return;
    state.paste.whole = false;
    EventSink sink{state, out};
    EmitPaste(sink);
}

}  // namespace zentrix
