#pragma once
// Windows-1251 <-> Unicode. Every byte string the collection stores is Windows-1251; the Qt layer and
// the file system speak UTF-8/UTF-16, and this table is the only bridge between them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Unicode code point of a Windows-1251 byte; 0x98 (unassigned) maps to U+FFFD.
char32_t Cp1251ToUnicode(unsigned char byte);

// Windows-1251 byte of a code point, or nullopt when the code page has none.
std::optional<unsigned char> UnicodeToCp1251(char32_t cp);

std::string Cp1251ToUtf8(std::string_view cp1251);

// Characters that Windows-1251 lacks become `replacement`; invalid UTF-8 bytes count as such characters.
std::string Utf8ToCp1251(std::string_view utf8, char replacement = '?');

// Strict form: nullopt when any character has no Windows-1251 byte or the UTF-8 is malformed.
std::optional<std::string> Utf8ToCp1251Strict(std::string_view utf8);

// Windows-1251 letter case for Latin and Cyrillic letters (Ё/ё included); other bytes unchanged.
unsigned char Cp1251Upper(unsigned char c);
unsigned char Cp1251Lower(unsigned char c);
std::string Cp1251UpperCase(std::string_view s);
std::string Cp1251LowerCase(std::string_view s);
// Bytes of the UTF-8 character that starts at text[pos]: 1 for a byte that starts none, so that a
// text is cut only between its characters.
std::size_t Utf8CharSize(std::string_view text, std::size_t pos);
// The letters Windows-1251 has (Latin and Cyrillic) of a UTF-8 text in capitals, every other
// character as it is: for core's own use where the platform's letter case is not at hand.
std::string Utf8UpperCase(std::string_view utf8);

// The one comparison without regard to case: Windows-1251 letters, Latin and Cyrillic.
bool SameTextNoCase(std::string_view a, std::string_view b);

} // namespace core
