// Code page 437, the PC's character set, and Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace quillon::platform {

// The Unicode character a code-page-437 byte shows as on the PC screen (control codes are the
// PC's glyphs: 01h is a smiling face, 04h a diamond, 1Ah an arrow).
char32_t Cp437ToUnicode(uint8_t ch);
// The code-page-437 byte for a Unicode character, or -1 when the code page has none.
int UnicodeToCp437(char32_t ch);
// UTF-8 text for a code-page-437 string (for tests and logs).
std::string Cp437ToUtf8(const std::string& text);

}  // namespace quillon::platform
