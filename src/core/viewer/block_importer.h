#pragma once
// The second half of the displayed-text model: the element tree laid into blocks as the document's
// importer lays them (blocks, list items, table cells in grid order, pictures as U+FFFC, line
// breaks as U+2028), flattened to the document's positions.
#include "core/viewer/html_tree.h"

#include <string>
#include <vector>

namespace core::displayed {

struct TImportedPage {
    std::u16string Text;  // every block followed by one separator
    std::u16string Title; // the last title element's text
};

TImportedPage ImportPage(const std::vector<TNode> &nodes, const std::u16string &arena);

} // namespace core::displayed
