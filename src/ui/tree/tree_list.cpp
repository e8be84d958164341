/*
 * Holds one contents tree per contents section of the layout and keeps one section current. Each
 * section's list file is read only when that section is first shown. The constructor creates every
 * tree in the control's tree panel, aligned left relative to the splitter, and applies the saved
 * font settings. It then warns once about missing list files and shows the first section.
 * Selection, chapter stepping and opening all act on the current section: they map tree items to
 * entry indexes through each item's type and pass the focused entry's path and caption to the text
 * opener. Key presses in the trees are filtered here for Ctrl+F and Enter.
 */
#include "ui/tree/tree_list.h"

#include "core/archive/fileinput.h"
#include "core/collection/collection.h"
#include "core/contents/contents_nav.h"

#include "platform/message_sink.h"
#include "platform/qt_text.h"

#include "ui/controls/align_layout.h"
#include "ui/controls/command_dispatcher.h"
#include "ui/controls/splitter.h"
#include "ui/controls/ui_texts.h"
#include "ui/text/text_opener.h"
#include "ui/tree/tree_control.h"
#include "ui/tree/tree_font_apply.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace ui {

using platform::FromCp1251;

// Shared by both scroll bars of every tree; the margins leave room for the 16-pixel arrow buttons
// at each end.
QString TreeScrollBarStyle() {
    // Background RGB(110,90,82), bar RGB(246,225,213), arrows RGB(102,153,204), hot arrow red.
    return QStringLiteral(
        "QScrollBar:vertical { background: rgb(110,90,82); width: 16px; margin: 16px 0 16px 0; }"
        "QScrollBar:horizontal { background: rgb(110,90,82); height: 16px; margin: 0 16px 0 16px; }"
        "QScrollBar::handle { background: rgb(246,225,213); border-radius: 3px; margin: 2px; }"
        "QScrollBar::handle:vertical { min-height: 24px; }"
        "QScrollBar::handle:horizontal { min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { background: rgb(110,90,82); border: none; }"
        "QScrollBar::add-line:vertical { height: 16px; subcontrol-position: bottom; subcontrol-origin: margin; }"
        "QScrollBar::sub-line:vertical { height: 16px; subcontrol-position: top; subcontrol-origin: margin; }"
        "QScrollBar::add-line:horizontal { width: 16px; subcontrol-position: right; subcontrol-origin: margin; }"
        "QScrollBar::sub-line:horizontal { width: 16px; subcontrol-position: left; subcontrol-origin: margin; }"
        "QScrollBar::up-arrow, QScrollBar::down-arrow, QScrollBar::left-arrow, QScrollBar::right-arrow {"
        "  width: 6px; height: 6px; background: rgb(102,153,204); border-radius: 3px; }"
        "QScrollBar::up-arrow:hover, QScrollBar::down-arrow:hover, QScrollBar::left-arrow:hover,"
        "QScrollBar::right-arrow:hover { background: rgb(255,0,0); }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

// A headerless, one-column, single-selection tree; the column sizes to its contents and does not
// stretch, so long captions bring up the horizontal scroll bar.
TElTreeNew::TElTreeNew(QWidget *parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
    setIndentation(18);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // A little air between the rows; colours stay with the palette that the font settings set.
    setStyleSheet(QStringLiteral("QTreeView::item { padding: 2px 0px; }"));
    // A double click opens the entry (the tree list connects it); it does not also fold the branch.
    setExpandsOnDoubleClick(false);
    verticalScrollBar()->setStyleSheet(TreeScrollBarStyle());
    horizontalScrollBar()->setStyleSheet(TreeScrollBarStyle());
}

TTreeList::TTreeList(const core::TCollection &collection, const core::TSettingsStore &settings,
                     TCommandDispatcher &commands, TTextOpener &opener, TTreeControl *control, QObject *owner)
    : QObject(owner), m_collection(collection), m_commands(commands), m_opener(opener), m_control(control) {
    setObjectName(QStringLiteral("TreeList"));
    // The font settings are read once here and given to every tree; later changes come through
    // ApplyTreeFont.
    const core::TTreeFontProperties font = core::LoadTreeFontSettings(settings, collection.LayoutRecords);
    // Null when the control has no tree panel: the trees are then made without a parent and are
    // not laid out.
    QWidget *panel = TreeParent();
    auto *layout = panel ? static_cast<TAlignLayout *>(panel->layout()) : nullptr;
    QStringList missing;

    for (const core::RData *r : core::ContentsSections(collection.LayoutRecords)) {
        Section s;
        s.Number = r->Number;
        s.Tree = new TElTreeNew(panel);
        s.Tree->setObjectName(QStringLiteral("Tree%1").arg(m_sections.size()));
        s.Tree->hide();
        // Each tree takes its width from its record; the panel ends up with the width of the last
        // section read.
        s.Tree->resize(r->Width, s.Tree->height());
        if (panel)
            panel->resize(r->Width, panel->height());
        if (layout)
            layout->InsertAligned(s.Tree, core::kAlignLeft, control ? control->Splitter() : nullptr);
        ApplyTreeFontTo(s.Tree, font);
        // Routes this tree's key presses through eventFilter below.
        s.Tree->installEventFilter(this);
        connect(s.Tree, &QTreeWidget::itemDoubleClicked, this, [this] { OpenFocused(); });
        s.ListFile = r->ListFile;
        // Missing lists are reported once for all sections, at start; such a section stays empty.
        if (!collection.Exists(r->ListFile))
            missing << platform::FromCp1251(r->ListFile);
        m_sections.push_back(std::move(s));
    }
    if (!missing.isEmpty())
        platform::ShowMessage(platform::TMessageKind::Warning,
                              texts::ContentsListMissing(missing.join(QLatin1Char('\n'))));

    // The first section is current and loaded at once; the others load in SetSection or
    // ShowSection.
    m_sectionIndex = 0;
    if (!m_sections.empty())
        Loaded(0);
    if (TSplitter *sp = control ? control->Splitter() : nullptr)
        sp->Target = [this]() -> QWidget * { return CurrentTree(); };
    if (!m_sections.empty()) {
        m_sections[0].Tree->show();
        PlaceSplitterAfter(m_sections[0].Tree->width());
    }
}

void FillContentsTree(QTreeWidget *tree, const core::TContentsEntries &entries, std::vector<QTreeWidgetItem *> &items) {
    // Items are made under their parents before the tree sees them: one insertion at the end.
    items.clear();
    items.reserve(entries.size());
    QList<QTreeWidgetItem *> top;
    for (size_t i = 0; i < entries.size(); ++i) {
        const core::TContentsEntry &e = entries[i];
        // The entry index rides in the item's type: no extra data per item.
        const int type = QTreeWidgetItem::UserType + static_cast<int>(i);
        // Each entry's Parent must be an earlier index so that items[Parent] already exists; entry
        // 3, for example, gets type UserType + 3.
        QTreeWidgetItem *item =
            e.Parent >= 0 ? new QTreeWidgetItem(items[static_cast<size_t>(e.Parent)], type) : new QTreeWidgetItem(type);
        item->setText(0, FromCp1251(e.Caption));
        if (e.Parent < 0)
            top.append(item);
        items.push_back(item);
    }
    tree->addTopLevelItems(top);
}

const TTreeList::Section &TTreeList::Loaded(int section) const {
    Section &s = m_sections[static_cast<size_t>(section)];
    // Loading happens once per section even when it failed, so a broken list is not retried on a
    // later show.
    if (s.Loaded)
        return s;
    s.Loaded = true;
    // A missing file was already reported by the constructor, so EFOpenError stays silent; any
    // other load error is shown when the section is first loaded.
    try {
        s.Entries = core::ReadContentsList(m_collection, s.ListFile);
    } catch (const core::EFOpenError &) {
        // Told at start; the section stays empty.
    } catch (const core::ELoadError &e) {
        platform::ShowMessage(platform::TMessageKind::Warning, platform::FromCp1251(e.what()));
    }
    // Runs for an empty section too, which leaves the tree empty and Items cleared.
    FillContentsTree(s.Tree, s.Entries, s.Items);
    return s;
}

QTreeWidget *TTreeList::CurrentTree() const {
    return m_sections.empty() ? nullptr : m_sections[static_cast<size_t>(m_sectionIndex)].Tree;
}

QWidget *TTreeList::TreeParent() const {
    return m_control ? m_control->TreePanel() : nullptr;
}

QTreeWidgetItem *TTreeList::Item(int index) const {
    if (m_sections.empty())
        return nullptr;
    const Section &s = m_sections[static_cast<size_t>(m_sectionIndex)];
    return index >= 0 && index < static_cast<int>(s.Items.size()) ? s.Items[static_cast<size_t>(index)] : nullptr;
}

int TTreeList::FocusedIndex() const {
    QTreeWidget *tree = CurrentTree();
    QTreeWidgetItem *item = tree ? tree->currentItem() : nullptr;
    // With no current item, the first entry (index 0) counts as focused; callers index Entries
    // with it, so they first check that the section has entries.
    return item ? EntryIndexOf(item) : 0;
}

std::string TTreeList::FocusedCaption() const {
    if (m_sections.empty() || Entries(m_sectionIndex).empty())
        return {};
    return Entries(m_sectionIndex)[static_cast<size_t>(FocusedIndex())].Caption;
}

std::string TTreeList::FocusedPath() const {
    if (m_sections.empty() || Entries(m_sectionIndex).empty())
        return {};
    return Entries(m_sectionIndex)[static_cast<size_t>(FocusedIndex())].Path;
}

void TTreeList::OpenFocused() {
    if (m_sections.empty() || Entries(m_sectionIndex).empty())
        return;
    m_opener.OpenText(FocusedPath(), FocusedCaption());
}

// With scroll set, every ancestor is expanded and the view scrolls to the item. Without it, the
// view's auto scroll is off while the item becomes current, and the old setting is restored
// afterwards.
void TTreeList::Focus(int index, bool scroll) {
    QTreeWidgetItem *item = Item(index);
    if (!item)
        return;
    QTreeWidget *tree = CurrentTree();
    if (scroll)
        for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
    const bool autoScroll = tree->hasAutoScroll();
    tree->setAutoScroll(scroll);
    tree->setCurrentItem(item);
    tree->setAutoScroll(autoScroll);
    if (scroll)
        tree->scrollToItem(item);
}

void TTreeList::PlaceSplitterAfter(int width) {
    // With a splitter, the splitter moves to the given width; without one, the tree panel's layout
    // is only redone.
    if (TSplitter *sp = m_control ? m_control->Splitter() : nullptr)
        sp->MoveTo(width);
    else if (QWidget *panel = TreeParent(); panel && panel->layout())
        panel->layout()->invalidate();
}

void TTreeList::SetSection(int index) {
    // Takes a position, not a section number, and unlike ShowSection keeps neither the focused
    // caption nor the tree width.
    if (index == m_sectionIndex || index < 0 || index >= SectionCount())
        return;
    Loaded(index).Tree->show();
    m_sections[static_cast<size_t>(m_sectionIndex)].Tree->hide();
    m_sectionIndex = index;
    if (QWidget *panel = TreeParent(); panel && panel->layout())
        panel->layout()->invalidate();
}

void TTreeList::ShowSection(int number) {
    // The argument is the section's Number from the layout, not its position; an unknown number,
    // or the current section's, does nothing.
    int found = -1;
    for (int i = 0; i < SectionCount(); ++i)
        if (m_sections[static_cast<size_t>(i)].Number == number) {
            found = i;
            break;
        }
    if (found < 0 || found == m_sectionIndex)
        return;
    // Loaded before the switch so that the new tree has items for SelectByCaption and Focus.
    Loaded(found);
    Section &old = m_sections[static_cast<size_t>(m_sectionIndex)];
    QTreeWidgetItem *oldFocus = old.Tree->currentItem();
    // The caption is read while m_sectionIndex still points at the old section.
    const std::string oldCaption =
        oldFocus ? old.Entries[static_cast<size_t>(EntryIndexOf(oldFocus))].Caption : std::string();
    m_sectionIndex = found;
    Section &now = m_sections[static_cast<size_t>(found)];
    // After the switch, the entry with the same caption gets the focus when the new section has
    // one; the search starts from the new section's focused entry.
    if (oldFocus)
        SelectByCaption(oldCaption);
    // Otherwise the first entry becomes current, without expanding or scrolling.
    if (!now.Tree->currentItem())
        Focus(0, false);
    // The tree column keeps its width across sections.
    const int width = old.Tree->width();
    now.Tree->resize(width, now.Tree->height());
    old.Tree->hide();
    now.Tree->show();
    PlaceSplitterAfter(width);
}

bool TTreeList::SelectByCaption(const std::string &caption) {
    if (m_sections.empty())
        return false;
    // The search starts from the focused entry's index in the current section.
    const auto found = core::FindCaptionFrom(Entries(m_sectionIndex), FocusedIndex(), caption);
    if (!found)
        return false;
    Focus(*found, true);
    return true;
}

void TTreeList::SelectByIndex(int index) {
    // A negative index passes this check, but Item returns null for it, so Focus does nothing; the
    // index that is already focused is skipped as well.
    if (m_sections.empty() || index == FocusedIndex() || index >= static_cast<int>(Entries(m_sectionIndex).size()))
        return;
    Focus(index, true);
}

void TTreeList::NextChapter() {
    StepChapter(+1);
}

void TTreeList::PrevChapter() {
    StepChapter(-1);
}

void TTreeList::StepChapter(int step) {
    if (m_sections.empty() || Entries(m_sectionIndex).empty())
        return;
    const Section &s = m_sections[static_cast<size_t>(m_sectionIndex)];
    // Whether a branch is open comes from the tree's own expanded state, so stepping follows what
    // is currently unfolded.
    const auto next = core::StepVisibleEntry(s.Entries, FocusedIndex(), step,
                                             [&s](int i) { return s.Items[static_cast<size_t>(i)]->isExpanded(); });
    if (!next)
        return;
    Focus(*next, true);
    // A step both moves the focus and opens the new entry; when no next entry is returned, nothing
    // happens.
    OpenFocused();
}

void TTreeList::FullExpand() {
    if (QTreeWidget *tree = CurrentTree())
        tree->expandAll();
}

void TTreeList::FullCollapse() {
    if (QTreeWidget *tree = CurrentTree())
        tree->collapseAll();
}

void TTreeList::ApplyTreeFont(const core::TTreeFontProperties &p) {
    // Applies to every section's tree, loaded or not.
    for (const Section &s : m_sections)
        ApplyTreeFontTo(s.Tree, p);
}

bool TTreeList::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses on this list's trees are handled; everything else goes to the default
    // filter.
    if (event->type() == QEvent::KeyPress && qobject_cast<TElTreeNew *>(watched)) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Only Shift, Ctrl and Alt are compared, so other modifiers such as Meta do not stop
        // Ctrl+F from matching.
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (k->key() == Qt::Key_F && mods == Qt::ControlModifier) {
            m_commands.ExecuteCommand("showfind");
            return true;
        }
        // Both the main and the keypad Enter key open the focused entry; returning true keeps the
        // tree from also handling the key.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            OpenFocused();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
