#pragma once
// The HTML of a text with its notes appended, as export and printing hand it on. The notes come
// from the text's link file (see core/text_window/link_file.h), read here the way the printed
// notes always were: each line's two numbers are dropped up to their ";" and the rest of the line
// up to its LF becomes a numbered superscript note. Strings are Windows-1251.
#include "core/archive/content_source.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace core {

// The name of a document path without its folders ("Works\hist01.htm" -> "hist01.htm"); '\' and
// '/' both separate.
std::string DocumentFileName(std::string_view path);

// The link file that export and printing read: collectionFolder + the name up to its first "." +
// ".txt" ("hist01.a.htm" -> "hist01.txt").
std::string PrintableNotesPath(const std::string &collectionFolder, std::string_view fileName);

// html with the notes after "<hr>" before its closing body tag ("</BODY>", else "</body>"), each
// "<sup>n</sup>" + note + "<br>"; everything after the closing tag is dropped and "</BODY></HTML>"
// ends it. Without either closing tag the html comes back unchanged. A last note line without LF
// after it is not used; a CR before the LF stays in the note.
std::string AppendNotes(std::string_view html, std::string_view notes);

// The printable HTML of a document: its file name part is looked up first as a disk file in
// workFolder, then as collectionFolder + name in the source; the notes come from
// PrintableNotesPath in the source. Throws EFOpenError when neither holds the document,
// ELoadError when an archive member is damaged.
std::string BuildPrintableHtml(const TContentSource &source, const std::string &collectionFolder,
                               const std::filesystem::path &workFolder, std::string_view documentPath);

// What is printed of a shown document: a picture on a page of its own, a text as BuildPrintableHtml
// makes it (and with its exceptions).
std::string PrintedPageHtml(const TContentSource &source, const std::string &collectionFolder,
                            const std::filesystem::path &workFolder, std::string_view documentPath);

} // namespace core
