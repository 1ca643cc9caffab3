// Start-up decisions taken from the user's locale: number separators and keypad glyphs.
#pragma once

namespace zentrix {

// Sets DecimalSeparator and ThousandsSeparator from the process locale's numeric
// conventions; the C and POSIX locales keep the defaults "'" and ".".
void InitSeparators();
// Sets the four glyph captions from the locale's character set.
void InitGlyphs();

}  // namespace zentrix
