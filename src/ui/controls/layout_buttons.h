#pragma once
// What the controllers do alike with the buttons of the layout records: glyphs from the
// collection, caption, hint, command and bounds, and the groups of speed buttons.
#include "core/layout/rdata.h"

#include "ui/controls/share_types.h"

#include <QButtonGroup>
#include <QList>
#include <QPixmap>

#include <string>

namespace core {
class TContentSource;
}

namespace ui {

// A glyph picture of the collection: the bottom-left pixel's colour is see-through, as button
// glyphs have always been drawn. A null pixmap when the file is missing or unreadable.
QPixmap LoadGlyph(const core::TContentSource &files, const std::string &path);

// The second glyph (when wanted), caption, hint, command and bounds of a layout record. A button
// without caption shows its picture alone.
void SetUpLayoutButton(const core::TContentSource &files, QToolButton *button, std::string &action,
                       TControlBounds &bounds, const core::RData &record, bool glyphWanted = true);

template <class Button>
void SetUpLayoutButton(const core::TContentSource &files, Button *b, const core::RData &r, bool glyphWanted = true) {
    SetUpLayoutButton(files, b, b->Action, b->Bounds, r, glyphWanted);
}

// A speed button of group > 0 becomes checkable and joins the group of that number (made on first
// use, owned by owner); one of group 0 stays a plain button.
void JoinSpeedButtonGroup(TMSeSkinSpeedButton *button, int group, QObject *owner, QList<QButtonGroup *> &groups);

} // namespace ui
