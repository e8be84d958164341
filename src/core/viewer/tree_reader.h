#pragma once
// The first half of the displayed-text model: the page's element tree as the viewer's HTML reader
// builds it, with its repairs (a paragraph does not nest in a paragraph, a cell without a row gets
// a table, ...), entities, attributes and white-space modes per element.
#include "core/viewer/displayed_text.h"
#include "core/viewer/html_tree.h"

#include <string>
#include <vector>

namespace core::displayed {

struct TPageTree {
    std::vector<TNode> Nodes;
    std::u16string Arena; // every node's text is a range of it
    bool Exact = true;    // false where the page sets what the model leaves out
};

// text: the page as the viewer's reader gets it (ViewerHtml, decoded).
TPageTree ReadPageTree(std::u16string text, const TStyleSheetReader &sheets);

} // namespace core::displayed
