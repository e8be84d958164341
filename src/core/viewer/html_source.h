#pragma once
// Reading a page's HTML: its character set, and the characters that its text runs show.
//
// A page is Windows-1251 unless it starts with the UTF-8 byte order mark or a <meta> tag before
// the end of its head (or the start of its body) names charset utf-8. Positions are byte positions in the page as
// stored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class THtmlCharset { Cp1251, Utf8 };

THtmlCharset DetectHtmlCharset(std::string_view html);

// An img tag stands in the text runs as this one character, at the position of its '<'; a
// viewer shows a picture as the same character.
inline constexpr char32_t kObjectChar = 0xFFFC;

// One character of the page's text runs and the byte position where it starts in the page; an
// entity starts at its '&'.
struct TSourceChar {
    char32_t Char = 0;
    int32_t Pos = 0;
};

// The characters outside markup, in page order, as core/html/tokenizer.h reads the page: tags,
// comments, declarations and the contents of script, style and title are left out; an entity is
// one character (entities.h); white space is kept as it stands. A '<' that opens no tag (see
// ViewerHtml), and an '&' that opens no entity, are text.
std::vector<TSourceChar> ExtractTextRuns(std::string_view html, THtmlCharset charset);

// The end of the piece of the page that begins at pos, as ExtractTextRuns reads it: behind the
// markup that opens there (nullopt when it never ends), behind the entity there, or behind the
// character (the whole of a multi-byte one on a UTF-8 page). The page's size from its end on.
std::optional<size_t> SourceCharEnd(std::string_view html, size_t pos);

// The HTML that the viewer lays out for a page: script elements are dropped (the viewer would
// read their code as markup and lose the text behind it) and a '<' that opens no tag (one not
// followed by a letter, '/', '!' or '?') becomes "&lt;", as browsers show it.
std::string ViewerHtml(std::string_view html);

} // namespace core
