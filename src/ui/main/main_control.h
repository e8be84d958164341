#pragma once
// The main window's panel and its picture buttons, built from the layout records, and the small
// information menu.
#include "ui/controls/share_types.h"

#include <QList>
#include <QMenu>
#include <QObject>

namespace core {
class TCollection;
}

namespace ui {

class TAlignLayout;
class TCommandDispatcher;

class TMainControl : public QObject {
    Q_OBJECT
public:
    // The panels go onto window through its client layout; the buttons' and the menu's commands go
    // to the dispatcher. window owns the controller.
    TMainControl(QWidget *window, TCommandDispatcher &commands, TAlignLayout &clientLayout,
                 const core::TCollection &collection);

    TMSeSkinPanel *MainPanel() const { return m_panel; }
    const QList<TMSeSkinButton *> &Buttons() const { return m_buttons; }
    QMenu *InfoMenu() const { return m_menu; }

    // Opens the information menu with its top-left corner at pos (screen coordinates).
    void PopupInfo(const QPoint &pos);

private:
    void ButtonClick();
    void ItemClick();

    TCommandDispatcher &m_commands;
    TMSeSkinPanel *m_panel = nullptr;
    QList<TMSeSkinPanel *> m_panels;
    QList<TMSeSkinButton *> m_buttons;
    QMenu *m_menu = nullptr;
};

} // namespace ui
