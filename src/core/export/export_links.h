#pragma once
// Links of an exported text. The word processor opens the prepared HTML in the export's temporary
// folder and writes a link to another text of the collection as a link into that folder, which is
// gone once the export ends. Such links lose their target and keep their words; links to the web
// ("http:", "https:", "ftp:", "mailto:") and to a place in the same text ("#...") stay.
#include <string>
#include <string_view>

namespace core {

// True for an href that still leads somewhere once the document left the collection.
bool IsKeptExportLink(std::string_view href);

// The html with the href attribute taken out of every <a> tag whose link is not kept; the tag
// itself (a name or id on it) and the words it encloses stay.
std::string DropCollectionLinks(std::string_view html);

} // namespace core
