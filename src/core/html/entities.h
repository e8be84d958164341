#pragma once
// The entities of HTML text, as the viewer's HTML reader knows them: every named entity of HTML 4
// (with the upper-case AMP, GT, LT, QUOT, and percnt, and and or as that reader gives them) and
// numeric ones. Numbers are read as that reader reads them: decimal, or hexadecimal after 'x' or
// 'X' (an optional "0x" after it too), an optional '+', up to 32 bits; 128..159 stand for the
// characters Windows-1252 has there, as pages written on Windows mean them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A named entity without '&' and ';' ("nbsp"), case-sensitive; 0 when unknown.
char32_t HtmlEntityChar(std::string_view name);

// The value of an entity body (what stands between '&' and ';': "nbsp", "#1071", "#x44F"); nullopt
// when it names none. The value may be 0 or lie beyond Unicode: it is what the reader takes, and
// AppendUtf16 writes it as the reader does.
std::optional<uint32_t> HtmlEntityValue(std::string_view body);

// The value as the viewer's document holds it: one UTF-16 code unit, or a surrogate pair for a
// value from 0x10000 on (of its low 20 bits).
void AppendUtf16(uint32_t value, std::u16string &out);

// The character a value stands for in a text that a find reads: a value beyond the BMP is the
// character its surrogate pair decodes to.
char32_t HtmlEntityCodePoint(uint32_t value);

} // namespace core
