#include "app/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>

#include "platform/utf8.h"
#include "ui/display.h"
#include "ui/keypad.h"

namespace zentrix {
namespace {

// Captions as code page 437 bytes: 0xF6 is the division sign, 0xFB the root, 0xFC the
// superscript n and 0xFD the superscript 2.
constexpr GlyphSet kFullGlyphs{" \xF6 ", " \xFB ", " x\xFC", " x\xFD"};
constexpr GlyphSet kWesternGlyphs{" \xF6 ", "SQR", "x^n", " x\xFD"};
constexpr GlyphSet kCentralGlyphs{" \xF6 ", "SQR", "x^n", "x^2"};
constexpr GlyphSet kCyrillicGlyphs{" / ", " \xFB ", "x^n", "x^2"};

struct CodePageGlyphs {
    int codePages[8];  // unused places are 0
    GlyphSet glyphs;
};

constexpr CodePageGlyphs kCodePageGlyphs[] = {
    {{437, 860, 861, 863, 865, 737, 790, 991}, kFullGlyphs},
    {{775, 850, 857, 858}, kWesternGlyphs},
    {{852}, kCentralGlyphs},
    {{866}, kCyrillicGlyphs},
};

struct CharsetCodePage {
    std::string_view charset;  // upper case, letters and digits only
    int codePage;
};

constexpr CharsetCodePage kCharsetCodePages[] = {
    {"UTF8", 437}, {"ISO88591", 850}, {"ISO885915", 850}, {"ISO88592", 852}, {"KOI8R", 866},
};

// Character set names come spelt many ways (UTF-8, utf8, ISO_8859-1, ISO-8859-1).
std::string NormalizedCharset(std::string_view charset) {
    std::string name;
    for (unsigned char c : charset) {
        if (std::isalnum(c)) name += static_cast<char>(std::toupper(c));
    }
    return name;
}

constexpr long kNoCodePoint = -1;

// The one character a UTF-8 text consists of, or kNoCodePoint.
long SingleUtf8CodePoint(std::string_view text) {
    const Utf8Decoded decoded = DecodeUtf8(text);
    if (decoded.status != Utf8Decoded::Status::kCharacter || decoded.length != text.size()) {
        return kNoCodePoint;
    }
    return static_cast<long>(decoded.codePoint);
}

// The one character a text in an 8-bit character set consists of, as far as a separator
// can need it: ASCII, and the no-break space of the ISO-8859, Windows and KOI8 sets.
long SingleByteCodePoint(std::string_view text, std::string_view charset) {
    if (text.size() != 1) return kNoCodePoint;
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte < 0x80) return byte;
    const bool latinFamily = charset.starts_with("ISO8859") || charset.starts_with("CP125") ||
                             charset.starts_with("WINDOWS125");
    if (byte == 0xA0 && latinFamily) return 0xA0;
    if (byte == 0x9A && charset.starts_with("KOI8")) return 0xA0;
    return kNoCodePoint;
}

constexpr long kNoBreakSpace = 0x00A0;
constexpr long kThinSpace = 0x2009;
constexpr long kNarrowNoBreakSpace = 0x202F;
constexpr long kRightSingleQuote = 0x2019;

// The environment's choice for LC_NUMERIC, found without leaving it in force: numbers
// are read and written in the C conventions everywhere in the program.
std::string NumericLocaleFromEnvironment() {
    const char* chosen = setlocale(LC_NUMERIC, "");
    std::string name = chosen != nullptr ? chosen : "";
    setlocale(LC_NUMERIC, "C");
    return name;
}

std::string CharsetOfEnvironment() {
    const locale_t ctype = newlocale(LC_CTYPE_MASK, "", nullptr);
    if (ctype == nullptr) return "";
    std::string charset = nl_langinfo_l(CODESET, ctype);
    freelocale(ctype);
    return charset;
}

}  // namespace

int CodePageForCharset(std::string_view charset) {
    const std::string name = NormalizedCharset(charset);
    for (const CharsetCodePage& entry : kCharsetCodePages) {
        if (entry.charset == name) return entry.codePage;
    }
    return 0;
}

GlyphSet GlyphsForCodePage(int codePage) {
    for (const CodePageGlyphs& row : kCodePageGlyphs) {
        for (int listed : row.codePages) {
            if (listed != 0 && listed == codePage) return row.glyphs;
        }
    }
    return kPlainGlyphs;
}

std::string SeparatorFromLocaleText(std::string_view text, std::string_view charset,
                                    std::string_view fallback) {
    if (text.empty()) return "";
    const std::string name = NormalizedCharset(charset);
    const long codePoint =
        name == "UTF8" ? SingleUtf8CodePoint(text) : SingleByteCodePoint(text, name);
    if (codePoint == kNoBreakSpace || codePoint == kThinSpace || codePoint == kNarrowNoBreakSpace) {
        return " ";
    }
    if (codePoint == kRightSingleQuote) return "'";
    if (codePoint >= 0x20 && codePoint < 0x7F) return std::string(1, static_cast<char>(codePoint));
    return std::string(fallback);
}

bool IsNeutralLocale(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

void InitSeparators() {
    ResetSeparators();
    const std::string name = NumericLocaleFromEnvironment();
    if (IsNeutralLocale(name)) return;
    // The separators are written in the character set of the same locale.
    const locale_t numeric = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name.c_str(), nullptr);
    if (numeric == nullptr) return;
    const std::string charset = nl_langinfo_l(CODESET, numeric);
    ThousandsSeparator =
        SeparatorFromLocaleText(nl_langinfo_l(THOUSEP, numeric), charset, ThousandsSeparator);
    DecimalSeparator =
        SeparatorFromLocaleText(nl_langinfo_l(RADIXCHAR, numeric), charset, DecimalSeparator);
    freelocale(numeric);
}

void InitGlyphs() {
    SetGlyphs(GlyphsForCodePage(CodePageForCharset(CharsetOfEnvironment())));
}

}  // namespace zentrix
