#pragma once
// Shows tree font settings on a contents tree: what the tree list does at start and the font
// dialog does while it previews.
#include "core/tree/tree_font.h"

class QTreeView;

namespace ui {

// Font, text colour, focused entry colours and hot tracking of one contents tree. A face that is
// not installed falls back to a close installed one; a size below 1 keeps the tree's size.
void ApplyTreeFontTo(QTreeView *tree, const core::TTreeFontProperties &p);

} // namespace ui
