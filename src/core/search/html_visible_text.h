#pragma once
// What a reader sees of an HTML text (Windows-1251): its title and its visible text, as the index
// builder takes them.
#include <string>
#include <string_view>

namespace core {

// The text inside the first <title> element (core/html/tokenizer.h finds it; tags inside it are
// its text), entities decoded (a character the code page lacks becomes a blank), every run of
// bytes up to blank made one blank, trimmed, and "#:#" broken up so that it cannot split a file
// index line. Empty when there is no title or it is not closed.
std::string HtmlTitle(std::string_view html);

// The text the viewer shows (DisplayedPage) in Windows-1251, so that the index holds the words a
// reader finds in the text: every character the code page lacks (block, line and cell ends,
// pictures, NUL) becomes a blank.
std::string HtmlVisibleText(std::string_view html);

} // namespace core
