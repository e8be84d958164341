/*
 * Creates the tree window on first demand and forwards the navigator's questions and the
 * dispatcher's commands to it. CreateTreeWindow builds a TTreeControl (panels, buttons, splitter),
 * then a TTreeList over it, links the two, and runs the commands of the checked speed and radio
 * buttons. EnsureTreeWindow, ShowTextWindow and TextPanel build the window first if needed. The
 * other calls answer with a neutral value (null, 0, false, empty) or do nothing while m_control
 * and m_list are still null. Both objects get no Qt parent and are deleted here.
 */
#include "ui/tree/form_tree_control.h"

#include "ui/controls/command_dispatcher.h"
#include "ui/text/busy_cursor.h"
#include "ui/tree/tree_control.h"
#include "ui/tree/tree_list.h"

#include <QAbstractButton>
#include <QApplication>

namespace ui {

// Only stores the references; nothing is built until CreateTreeWindow runs.
TFormTreeControl::TFormTreeControl(core::TCollection &collection, core::TSettingsStore &settings,
                                   TCommandDispatcher &commands, TTextOpener &opener, TAlignLayout &clientLayout,
                                   QWidget *mainPanel, QObject *owner)
    : QObject(owner), m_collection(collection), m_settings(settings), m_commands(commands), m_opener(opener),
      m_clientLayout(clientLayout), m_mainPanel(mainPanel) {
    setObjectName(QStringLiteral("FormTreeControl"));
}

TFormTreeControl::~TFormTreeControl() {
    // The controller writes its button states as it goes; the list goes first, it uses the panels.
    delete m_list;
    delete m_control;
}

void TFormTreeControl::CreateTreeWindow() {
    // A second call keeps the existing window and does not replay the button commands.
    if (m_control)
        return;
    // The control must come first: the list's constructor puts its trees into the control's tree
    // panel and reads its splitter.
    m_control = new TTreeControl(m_collection, m_settings, m_commands, m_clientLayout, m_mainPanel, nullptr);
    m_list = new TTreeList(m_collection, m_settings, m_commands, m_opener, m_control, nullptr);
    // Until this link is set, the control's expand and collapse commands do nothing.
    m_control->SetTreeList(m_list);
    // Replays the commands of the checked buttons so that the state restored from the settings, or
    // the layout's default, takes effect; this runs only after the list is linked.
    for (auto *b : m_control->SpeedButtons())
        if (b->isChecked())
            m_commands.ExecuteCommand(b->Action);
    for (auto *b : m_control->RadioButtons())
        if (b->isChecked())
            m_commands.ExecuteCommand(b->Action);
}

void TFormTreeControl::EnsureTreeWindow() {
    // The busy scope lasts across both the build and the show.
    TBusyScope busy;
    CreateTreeWindow();
    m_control->SetShown(true);
}

void TFormTreeControl::ShowTextWindow() {
    TBusyScope busy;
    CreateTreeWindow();
    // A later call on a window that is already visible opens nothing.
    if (m_control->Shown())
        return;
    m_control->SetShown(true);
    // OpenFocused treats index 0 as focused when no item is current, and does nothing when the
    // current section has no entries.
    m_list->OpenFocused();
}

QWidget *TFormTreeControl::TextPanel() {
    CreateTreeWindow();
    // Null when the layout had no tree panel record.
    return m_list->TreeParent();
}

QAbstractButton *TFormTreeControl::FindByCommand(const std::string &command) const {
    return m_control ? m_control->FindByCommand(command) : nullptr;
}

QAbstractButton *TFormTreeControl::Button(int index) const {
    // The index counts only the plain buttons; speed and radio buttons are not part of it.
    if (!m_control || index < 0 || index >= m_control->Buttons().size())
        return nullptr;
    return m_control->Buttons()[index];
}

int TFormTreeControl::SectionCount() const {
    return m_list ? m_list->SectionCount() : 0;
}

int TFormTreeControl::SectionIndex() const {
    return m_list ? m_list->SectionIndex() : 0;
}

void TFormTreeControl::SetSection(int index) {
    if (m_list)
        m_list->SetSection(index);
}

QString TFormTreeControl::SectionName(int index) const {
    // The section's radio button of the tree window names it ("showtree" + section number).
    if (m_control && m_list && index >= 0 && index < m_list->SectionCount())
        if (QAbstractButton *b = m_control->FindByCommand("showtree" + std::to_string(index + 1)))
            return b->text();
    // Empty when the window is not built, the index is out of range or no radio button has that
    // command; for example, index 0 looks for "showtree1".
    return {};
}

const core::TContentsEntries *TFormTreeControl::CurrentContents() const {
    // Also covers an empty section list, where SectionIndex reports 0 but SectionCount is 0.
    if (!m_list || m_list->SectionIndex() < 0 || m_list->SectionIndex() >= m_list->SectionCount())
        return nullptr;
    // Points into the tree list's own section storage, so it is valid only while the list lives.
    return &m_list->Entries(m_list->SectionIndex());
}

bool TFormTreeControl::SelectByCaption(const std::string &caption) {
    return m_list && m_list->SelectByCaption(caption);
}

void TFormTreeControl::SelectByIndex(int index) {
    if (m_list)
        m_list->SelectByIndex(index);
}

void TFormTreeControl::ShowSection(int number) {
    if (m_list)
        m_list->ShowSection(number);
}

void TFormTreeControl::NextChapter() {
    if (m_list)
        m_list->NextChapter();
}

void TFormTreeControl::PrevChapter() {
    if (m_list)
        m_list->PrevChapter();
}

void TFormTreeControl::ApplyTreeFont(const core::TTreeFontProperties &p) {
    if (m_list)
        m_list->ApplyTreeFont(p);
}

void TFormTreeControl::FocusTree() {
    // Does nothing before the window is built or while it is hidden; a null current tree (no
    // sections) is skipped.
    if (m_control && m_control->Shown())
        if (QWidget *tree = m_list->CurrentTree())
            tree->setFocus();
}

} // namespace ui
