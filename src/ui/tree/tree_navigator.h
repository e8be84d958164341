#pragma once
// What the rest of the reader asks of the contents trees and their window: the window made and
// shown on demand, its buttons, the sections, and the entries of the current section. The tree
// windows owner answers; before the tree window is made there are no sections.
#include "core/contents/contents_list.h"

#include <QString>

#include <string>

class QAbstractButton;
class QWidget;

namespace ui {

class TTreeNavigator {
public:
    virtual ~TTreeNavigator() = default;

    // The tree window.
    virtual bool TreeWindowExists() const = 0;
    // Made, not shown.
    virtual void CreateTreeWindow() = 0;
    // Made and shown; no text is opened.
    virtual void EnsureTreeWindow() = 0;
    // "showtext": made and shown; the first time, the focused entry's text opens.
    virtual void ShowTextWindow() = 0;
    // The panel beside the trees where a text window's viewer goes (the tree window is made first);
    // null when the layout has none.
    virtual QWidget *TextPanel() = 0;
    // The tree window's button (then radio button) whose command is this one in any case, or null.
    virtual QAbstractButton *FindByCommand(const std::string &command) const = 0;
    // The tree window's buttons in layout order; null beyond them.
    virtual QAbstractButton *Button(int index) const = 0;

    // Sections: their count, the current one (0 without trees), making one current without
    // opening a text, and the name its radio button shows.
    virtual int SectionCount() const = 0;
    virtual int SectionIndex() const = 0;
    virtual void SetSection(int index) = 0;
    virtual QString SectionName(int index) const = 0;

    // The entries of the current section; null when there is none.
    virtual const core::TContentsEntries *CurrentContents() const = 0;
    // Focuses the entry with that caption, from the focused one on; false when none has it.
    virtual bool SelectByCaption(const std::string &caption) = 0;
    // Focuses an entry of the current section by its index.
    virtual void SelectByIndex(int index) = 0;
};

} // namespace ui
