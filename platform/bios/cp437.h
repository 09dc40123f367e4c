// The PC character set (code page 437) and Unicode: the glyphs the screen shows for each byte,
// control codes included (01h is a smiling face on a PC screen, not a control character).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::bios {

char32_t Cp437ToUnicode(uint8_t byte);
void AppendUtf8(std::string& out, char32_t code);
// The PC byte for a Unicode character; false when code page 437 has none.
bool UnicodeToCp437(char32_t code, uint8_t* byte);
// UTF-8 text to PC bytes; control codes stay, characters without a PC glyph become '?'.
std::string Utf8ToCp437(std::string_view text);
// Decodes one UTF-8 character at text[*index] and advances; malformed bytes give U+FFFD.
char32_t NextUtf8(std::string_view text, size_t* index);

}  // namespace pc::bios
