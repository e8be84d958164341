#pragma once
// Owner of the tree window: makes it on first demand and shows it, and answers what the rest of
// the reader asks of the trees (tree_navigator.h).
#include "ui/tree/tree_navigator.h"

#include <QObject>

#include <string>

namespace core {
class TCollection;
class TSettingsStore;
struct TTreeFontProperties;
} // namespace core

namespace ui {

class TAlignLayout;
class TCommandDispatcher;
class TTextOpener;
class TTreeControl;
class TTreeList;

class TFormTreeControl : public QObject, public TTreeNavigator {
    Q_OBJECT
public:
    // The tree window's panels go into the main window through its client layout, its speed
    // buttons onto the main panel; an opened entry goes to the opener, other commands to the
    // dispatcher. Everything given must outlive the tree window.
    TFormTreeControl(core::TCollection &collection, core::TSettingsStore &settings, TCommandDispatcher &commands,
                     TTextOpener &opener, TAlignLayout &clientLayout, QWidget *mainPanel, QObject *owner);
    ~TFormTreeControl() override;

    // "showtext": makes the tree window if needed; the first time it is shown, opens the focused
    // entry (the first when none is focused).
    void ShowTextWindow() override;
    // The same without opening a text.
    void EnsureTreeWindow() override;
    // Builds the controls and the trees, then replays the down speed buttons and checked radio
    // buttons.
    void CreateTreeWindow() override;
    bool TreeWindowExists() const override { return m_control != nullptr; }
    QWidget *TextPanel() override;
    QAbstractButton *FindByCommand(const std::string &command) const override;
    QAbstractButton *Button(int index) const override;

    int SectionCount() const override;
    int SectionIndex() const override;
    void SetSection(int index) override;
    QString SectionName(int index) const override;
    const core::TContentsEntries *CurrentContents() const override;
    bool SelectByCaption(const std::string &caption) override;
    void SelectByIndex(int index) override;

    // The dispatcher's commands: "showtree" + number, "nextchapter", "prevchapter".
    void ShowSection(int number);
    void NextChapter();
    void PrevChapter();
    // The font dialog's settings on every contents tree (none before the tree window is made).
    void ApplyTreeFont(const core::TTreeFontProperties &p);
    // The main window was activated: the focus goes into the current contents tree when the tree
    // window is shown.
    void FocusTree();

    TTreeControl *TreeControl() const { return m_control; }
    TTreeList *TreeList() const { return m_list; }

private:
    core::TCollection &m_collection;
    core::TSettingsStore &m_settings;
    TCommandDispatcher &m_commands;
    TTextOpener &m_opener;
    TAlignLayout &m_clientLayout;
    QWidget *m_mainPanel;
    TTreeControl *m_control = nullptr;
    TTreeList *m_list = nullptr;
};

} // namespace ui
