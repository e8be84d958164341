#pragma once
// The tree window's controls, built from the layout: the button panel with its buttons and radio
// buttons, the tree panel with the splitter, and the speed buttons that sit on the main panel.
#include "ui/controls/share_types.h"

#include <QButtonGroup>
#include <QList>
#include <QObject>

namespace core {
class TCollection;
class TSettingsStore;
} // namespace core

namespace ui {

class TAlignLayout;
class TCommandDispatcher;
class TSplitter;
class TTreeList;

class TTreeControl : public QObject {
    Q_OBJECT
public:
    // The panels go into the main window through its client layout, the speed buttons onto its main
    // panel (null: they stay hidden); commands the window does not handle go to the dispatcher. The
    // radio and speed buttons' states are read from and written to the settings.
    TTreeControl(const core::TCollection &collection, core::TSettingsStore &settings, TCommandDispatcher &commands,
                 TAlignLayout &clientLayout, QWidget *mainPanel, QObject *owner);
    // Writes the radio and speed buttons' states, whatever StartLastWin says.
    ~TTreeControl() override;

    void SetShown(bool shown);
    bool Shown() const { return m_shown; }
    // The first button, then the first radio button, whose command equals the name in any case.
    QAbstractButton *FindByCommand(const std::string &name) const;

    TMSeSkinPanel *ButtonPanel() const { return m_panels[0]; }
    TMSeSkinPanel *TreePanel() const { return m_panels[1]; }
    TSplitter *Splitter() const { return m_splitter; }
    const QList<TMSeSkinButton *> &Buttons() const { return m_buttons; }
    const QList<TMSeSkinSpeedButton *> &SpeedButtons() const { return m_speedButtons; }
    const QList<TMSeSkinRadioButton *> &RadioButtons() const { return m_radioButtons; }

    // The tree list that "treeexpand" and "treecollaps" act on.
    void SetTreeList(TTreeList *list) { m_treeList = list; }

private:
    void ControlClick();
    void RunCommand(const std::string &command, bool fromRadio);

    core::TSettingsStore &m_settings;
    TCommandDispatcher &m_commands;
    TTreeList *m_treeList = nullptr;
    TMSeSkinPanel *m_panels[2] = {nullptr, nullptr};
    TSplitter *m_splitter = nullptr;
    QList<TMSeSkinButton *> m_buttons;
    QList<TMSeSkinSpeedButton *> m_speedButtons;
    QList<TMSeSkinRadioButton *> m_radioButtons;
    QList<QButtonGroup *> m_groups;
    bool m_shown = false;
};

} // namespace ui
