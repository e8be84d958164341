/*
 * Builds the main window's skinned panels and picture buttons from the collection's layout
 * records, in record order, and builds the information menu. Each button goes onto the panel
 * created most recently before it. A button click goes to the dispatcher's DispatchCommand
 * together with the button's screen rectangle. A menu item sends its stored command name to
 * ExecuteCommand. Panels are placed through the client layout only after all records have been
 * read.
 */
#include "ui/main/main_control.h"

#include "core/collection/collection.h"

#include "ui/annotations/annotation_texts.h"
#include "ui/controls/align_layout.h"
#include "ui/controls/command_dispatcher.h"
#include "ui/controls/layout_buttons.h"
#include "ui/controls/ui_texts.h"

namespace ui {

TMainControl::TMainControl(QWidget *window, TCommandDispatcher &commands, TAlignLayout &clientLayout,
                           const core::TCollection &collection)
    : QObject(window), m_commands(commands) {
    QWidget *owner = window;
    setObjectName(QStringLiteral("MainControl"));
    // Records are read in order, so the order of the records decides which panel holds which
    // button.
    for (const core::RData &r : collection.LayoutRecords) {
        if (r.Kind == core::kKindMainPanelBtn) {
            auto *panel = new TMSeSkinPanel(owner);
            // The first panel is named MainPanel and later ones MainPanel2, MainPanel3 and so on.
            // The list already holds one panel when the second is named, hence size() + 1.
            panel->setObjectName(m_panels.isEmpty() ? QStringLiteral("MainPanel")
                                                    : QStringLiteral("MainPanel%1").arg(m_panels.size() + 1));
            panel->Rect = r.Bounds;
            panel->Align = r.Align;
            panel->setBackgroundRole(QPalette::Button);
            m_panels.append(panel);
            // m_panel follows the newest panel, so MainPanel() returns the last one built.
            m_panel = panel;
        } else if (r.Kind == core::kKindMainBtn) {
            // A button before any panel belongs to the window but is never shown.
            auto *b = new TMSeSkinButton(m_panel ? static_cast<QWidget *>(m_panel) : owner);
            // Buttons are numbered across all panels together: MainBtn1, MainBtn2 and so on.
            b->setObjectName(QStringLiteral("MainBtn%1").arg(m_buttons.size() + 1));
            SetUpLayoutButton(collection, b, r);
            connect(b, &QToolButton::clicked, this, &TMainControl::ButtonClick);
            if (!m_panel)
                b->hide();
            m_buttons.append(b);
        }
    }

    m_menu = new QMenu(owner);
    m_menu->setObjectName(QStringLiteral("InfoMenu"));
    struct TInfoItem {
        QString Caption;
        std::string Command;
        QKeySequence Shortcut;
    };
    const TInfoItem items[] = {{texts::HelpMenuItem(), "showhelp", {}},
                               {texts::CommentsMenuItem(), "showcomments", QKeySequence(Qt::CTRL | Qt::Key_K)},
                               {texts::AboutMenuItem(), "showabout", {}}};
    // Each item keeps its command name in Data, and ItemClick hands that name to ExecuteCommand.
    for (const auto &[caption, command, shortcut] : items) {
        auto *item = new TMSeSkinItem(caption, m_menu);
        item->Data = command;
        connect(item, &QAction::triggered, this, &TMainControl::ItemClick);
        m_menu->addAction(item);
        if (!shortcut.isEmpty()) {
            // The shortcut works in the whole main window, not only while the menu is open.
            item->setShortcut(shortcut);
            item->setShortcutContext(Qt::WindowShortcut);
            // Adding the action to the window as well is what makes its shortcut work there. Of
            // the three items, only the comments item has a shortcut (Ctrl+K).
            owner->addAction(item);
        }
    }

    // Apply the layout: panels take their rectangles and edges, buttons their bounds.
    for (TMSeSkinPanel *p : m_panels) {
        // Rect and Align come from the record. A panel with kAlignNone stays where ApplyRect put
        // it and is not added to the client layout.
        ApplyRect(p);
        if (p->Align != core::kAlignNone)
            clientLayout.AddAligned(p, p->Align);
    }
    // Button bounds are applied after every panel has been placed, relative to whichever parent
    // the button got.
    for (TMSeSkinButton *b : m_buttons)
        ApplyBounds(b, b->Bounds);
}

void TMainControl::ButtonClick() {
    // The sender check ignores clicks from any button this controller did not build.
    auto *b = qobject_cast<TMSeSkinButton *>(sender());
    if (!b || !m_buttons.contains(b))
        return;
    QWidget *parent = b->parentWidget();
    // Both corners are mapped to screen coordinates through the parent. For example, a 40x30
    // button at 10,5 in a panel whose origin is at screen 100,200 gives 110,205 to 150,235.
    // Without a parent, the button's own position is used.
    const QPoint tl = parent ? parent->mapToGlobal(b->geometry().topLeft()) : b->pos();
    const QPoint br = parent ? parent->mapToGlobal(b->geometry().topLeft() + QPoint(b->width(), b->height()))
                             : b->pos() + QPoint(b->width(), b->height());
    // The command name is the button's Action, and the rectangle tells the dispatcher where the
    // button sits on screen.
    m_commands.DispatchCommand(b->Action, TScreenRect{tl.x(), tl.y(), br.x(), br.y()});
}

void TMainControl::ItemClick() {
    auto *item = qobject_cast<TMSeSkinItem *>(sender());
    if (item)
        m_commands.ExecuteCommand(item->Data);
}

void TMainControl::PopupInfo(const QPoint &pos) {
    // popup returns at once; the chosen item reaches ItemClick through its triggered signal.
    m_menu->popup(pos);
}

} // namespace ui
