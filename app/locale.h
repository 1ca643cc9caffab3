// Start-up decisions taken from the user's locale: number separators and keypad glyphs.
#pragma once

#include <string>
#include <string_view>

#include "ui/keypad.h"

namespace zentrix {

// Sets DecimalSeparator and ThousandsSeparator from the process locale's numeric
// conventions; the C and POSIX locales keep the defaults "'" and ".".
void InitSeparators();
// Sets the four glyph captions from the locale's character set.
void InitGlyphs();

// --- The pure decisions behind the two, exposed for tests ---------------------

// The code page that stands for a character set name as nl_langinfo(CODESET) gives it:
// 437 for UTF-8, 850 for ISO-8859-1 and -15, 852 for ISO-8859-2, 866 for KOI8-R, else 0.
int CodePageForCharset(std::string_view charset);

// The four captions for a code page (plain ones for a code page without the glyphs).
GlyphSet GlyphsForCodePage(int codePage);

// A separator as the locale writes it (in `charset`), turned into the code page 437 text
// the display can show: no-break and thin spaces become " ", a typographic apostrophe
// "'", plain ASCII stays and the empty text stays empty; anything else gives `fallback`.
std::string SeparatorFromLocaleText(std::string_view text, std::string_view charset,
                                    std::string_view fallback);

// Whether a locale name carries no country information (C, POSIX, C.UTF-8, ...).
bool IsNeutralLocale(std::string_view name);

}  // namespace zentrix
