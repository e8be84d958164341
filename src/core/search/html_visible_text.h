#pragma once
// What a reader sees of an HTML text (Windows-1251): its title and its visible text, as the index
// builder takes them.
//
// Tags run from '<' (followed by a letter, '/', '!' or '?') to the next '>'; comments from "<!--"
// to "-->". The content of title, script and style elements is not visible. A tag stands for a
// blank, except the inline tags a abbr acronym b bdi bdo big cite code del dfn em font i ins kbd
// mark nobr q s samp small span strike strong sub sup tt u var wbr, which join the text around
// them. Entities "&name;", "&#n;" and "&#xh;" become their Windows-1251 character (a blank when
// the code page has none); a name not in the table below stays as written. NUL bytes become blanks.
#include <string>
#include <string_view>

namespace core {

// The text inside the first <title> element, entities decoded, every run of bytes up to blank
// made one blank, trimmed, and "#:#" broken up so that it cannot split a file index line. Empty
// when there is no title or it is not closed.
std::string HtmlTitle(std::string_view html);

// The visible text, with tags and entities replaced as described above.
std::string HtmlVisibleText(std::string_view html);

// The entity starting at html[at] ('&'): appends its character to out and returns the bytes
// consumed, or 0 when it is not an entity of the table (the '&' is then an ordinary character).
size_t DecodeHtmlEntity(std::string_view html, size_t at, std::string &out);

} // namespace core
