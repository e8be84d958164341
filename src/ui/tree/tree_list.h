#pragma once
// The contents trees: one tree per section, one section shown at a time, and the navigation the
// rest of the reader uses (sections, chapter steps, selection by caption or position).
#include "core/contents/contents_list.h"
#include "core/tree/tree_font.h"

#include <QObject>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace core {
class TCollection;
class TSettingsStore;
} // namespace core

namespace ui {

class TCommandDispatcher;
class TTextOpener;
class TTreeControl;

// A contents tree: single selection, no lines, expand buttons, no border.
class TElTreeNew : public QTreeWidget {
    Q_OBJECT
public:
    explicit TElTreeNew(QWidget *parent = nullptr);
};

class TTreeList : public QObject {
    Q_OBJECT
public:
    // Builds every section from the htmltree records; the trees sit on the control's tree panel and
    // take the font of the settings. An opened entry goes to the opener; Ctrl+F to the dispatcher.
    TTreeList(const core::TCollection &collection, const core::TSettingsStore &settings, TCommandDispatcher &commands,
              TTextOpener &opener, TTreeControl *control, QObject *owner);

    void ShowSection(int number);
    void SetSection(int index);
    void NextChapter();
    void PrevChapter();
    bool SelectByCaption(const std::string &caption);
    void SelectByIndex(int index);
    void FullExpand();
    void FullCollapse();
    void ApplyTreeFont(const core::TTreeFontProperties &p);

    QTreeWidget *CurrentTree() const;
    QWidget *TreeParent() const;
    int FocusedIndex() const;
    std::string FocusedCaption() const;
    std::string FocusedPath() const;
    // Opens the focused entry (the first when none is focused) through the opener.
    void OpenFocused();

    int SectionIndex() const { return m_sectionIndex; }
    int SectionCount() const { return static_cast<int>(m_sections.size()); }
    int SectionNumber(int index) const { return m_sections[index].Number; }
    // A section's list is read and its tree filled when it is first needed: a collection of many
    // thousands of entries per section starts as fast as a small one.
    const core::TContentsEntries &Entries(int section) const { return Loaded(section).Entries; }
    QTreeWidget *Tree(int section) const { return Loaded(section).Tree; }
    bool SectionLoaded(int section) const { return m_sections[static_cast<size_t>(section)].Loaded; }
    // The tree item of an entry of the current section.
    QTreeWidgetItem *Item(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Section {
        int Number = 0;
        std::string ListFile;
        TElTreeNew *Tree = nullptr;
        bool Loaded = false;
        core::TContentsEntries Entries;
        std::vector<QTreeWidgetItem *> Items;
    };

    const Section &Loaded(int section) const;
    void StepChapter(int step);
    void Focus(int index, bool scroll);
    void PlaceSplitterAfter(int width);

    const core::TCollection &m_collection;
    TCommandDispatcher &m_commands;
    TTextOpener &m_opener;
    TTreeControl *m_control;
    // Filled on demand, also from const readers.
    mutable std::vector<Section> m_sections;
    int m_sectionIndex = 0;
};

// The entry index of an item that FillContentsTree made.
inline int EntryIndexOf(const QTreeWidgetItem *item) {
    return item->type() - QTreeWidgetItem::UserType;
}

// Fills an empty tree with the entries in one insertion; items[i] is the item of entry i.
void FillContentsTree(QTreeWidget *tree, const core::TContentsEntries &entries, std::vector<QTreeWidgetItem *> &items);

// The scroll bars of the contents trees in their own colours.
QString TreeScrollBarStyle();

} // namespace ui
