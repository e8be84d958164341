/*
 * Builds the tree window's controls in one pass over the collection's layout records, then places
 * them. The two panels go into the client layout by their alignment, each button goes to its own
 * bounds, and the splitter goes to the left of the tree panel. Checkable speed buttons and the
 * radio buttons take their checked state from the settings when StartLastWin is set, otherwise
 * from the record. The destructor writes those states back under indexed keys. Clicks arrive in
 * ControlClick, which sends the expand and collapse commands of buttons to the linked tree list
 * and every other command to the dispatcher.
 */
#include "ui/tree/tree_control.h"

#include "core/collection/collection.h"
#include "core/commands/commands.h"
#include "core/settings/settings_store.h"

#include "platform/qt_color.h"
#include "platform/qt_text.h"

#include "ui/controls/align_layout.h"
#include "ui/controls/command_dispatcher.h"
#include "ui/controls/layout_buttons.h"
#include "ui/controls/splitter.h"
#include "ui/tree/tree_list.h"

namespace ui {

using platform::FromCp1251;

TTreeControl::TTreeControl(const core::TCollection &collection, core::TSettingsStore &settings,
                           TCommandDispatcher &commands, TAlignLayout &clientLayout, QWidget *mainPanel, QObject *owner)
    : QObject(owner), m_settings(settings), m_commands(commands) {
    setObjectName(QStringLiteral("TreeControl"));
    const bool restore = collection.Options.StartLastWin;
    // The key is the prefix plus the button's position among its own kind; for example, the third
    // radio button reads "TreeRBtn2". A missing key falls back to the record's Checked flag.
    auto savedState = [&](const char *prefix, qsizetype index, bool fallback) {
        if (!restore)
            return fallback;
        return m_settings.ReadBool(prefix + std::to_string(index)).value_or(fallback);
    };
    // The panels become children of the widget that owns the client layout.
    QWidget *window = clientLayout.parentWidget();

    for (const core::RData &r : collection.LayoutRecords) {
        switch (r.Kind) {
        case core::kKindTreePanelTree:
        case core::kKindTreePanelBtn: {
            // Slot 0 holds the button panel and slot 1 the tree panel; a second record of the same
            // kind replaces the earlier pointer.
            const int index = r.Kind == core::kKindTreePanelTree ? 1 : 0;
            auto *panel = new TMSeSkinPanel(window);
            panel->setObjectName(index ? QStringLiteral("TreePanelTree") : QStringLiteral("TreePanelBtn"));
            panel->Rect = r.Bounds;
            panel->Align = r.Align;
            panel->hide();
            if (index == 1) {
                panel->setBackgroundRole(QPalette::Base);
                // Only the tree panel gets an align layout of its own; TTreeList inserts the trees
                // into it and the splitter is added to it below.
                new TAlignLayout(panel);
            }
            m_panels[index] = panel;
            break;
        }
        case core::kKindTreeBtn: {
            // The button panel record must precede its buttons in the layout: until it is read,
            // m_panels[0] is null and the button gets no parent.
            auto *b = new TMSeSkinButton(m_panels[0]);
            b->setObjectName(QStringLiteral("TreeBtn%1").arg(m_buttons.size()));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            SetUpLayoutButton(collection, b, r);
            b->setFocusPolicy(Qt::NoFocus);
            // Plain buttons have no saved state; every click goes through ControlClick.
            connect(b, &QToolButton::clicked, this, &TTreeControl::ControlClick);
            m_buttons.append(b);
            break;
        }
        case core::kKindTreeSpeedBtn: {
            auto *b = new TMSeSkinSpeedButton(mainPanel);
            b->setObjectName(QStringLiteral("TreeSBtn%1").arg(m_speedButtons.size()));
            SetUpLayoutButton(collection, b, r);
            b->setFocusPolicy(Qt::NoFocus);
            JoinSpeedButtonGroup(b, r.Group, this, m_groups);
            if (b->isCheckable())
                b->setChecked(savedState("TreeSBtn", m_speedButtons.size(), r.Checked));
            // With no main panel, the speed buttons have no parent and stay hidden.
            if (!mainPanel)
                b->hide();
            connect(b, &QToolButton::clicked, this, &TTreeControl::ControlClick);
            m_speedButtons.append(b);
            break;
        }
        case core::kKindTreeRadioBtn: {
            auto *b = new TMSeSkinRadioButton(m_panels[0]);
            b->setObjectName(QStringLiteral("TreeRBtn%1").arg(m_radioButtons.size()));
            b->setText(FromCp1251(r.Caption));
            b->setToolTip(FromCp1251(r.Hint));
            b->Action = r.Action;
            b->Bounds = BoundsOf(r.Bounds);
            b->setFocusPolicy(Qt::NoFocus);
            // The state comes first, so that restoring it runs no command.
            b->setChecked(savedState("TreeRBtn", m_radioButtons.size(), r.Checked));
            connect(b, &QRadioButton::clicked, this, &TTreeControl::ControlClick);
            m_radioButtons.append(b);
            break;
        }
        case core::kKindHtmlSplitter: {
            // Several splitter records make one splitter; each later record overrides its colour
            // and minimum size.
            if (!m_splitter) {
                m_splitter = new TSplitter(m_panels[1]);
                m_splitter->setObjectName(QStringLiteral("Splitter"));
            }
            m_splitter->SetColor(platform::FromWindowsColor(r.Color));
            m_splitter->MinSize = r.MinSize;
            m_splitter->AutoSnap = true;
            break;
        }
        default:
            break;
        }
    }

    // Layout: panels into the main window at their edges, buttons at their bounds.
    for (TMSeSkinPanel *panel : m_panels) {
        if (!panel)
            continue;
        ApplyRect(panel);
        // A panel with no alignment keeps the rectangle ApplyRect gave it and is not managed by
        // the client layout.
        if (panel->Align != core::kAlignNone)
            clientLayout.AddAligned(panel, panel->Align);
    }
    // Bounds stored in the first pass are applied only after every record has been read.
    for (TMSeSkinButton *b : m_buttons)
        ApplyBounds(b, b->Bounds);
    for (TMSeSkinSpeedButton *b : m_speedButtons)
        ApplyBounds(b, b->Bounds);
    for (TMSeSkinRadioButton *b : m_radioButtons)
        ApplyBounds(b, b->Bounds);
    if (m_splitter) {
        // The splitter may have been created before the tree panel record, with a null parent; it
        // is moved into the tree panel here.
        if (m_splitter->parentWidget() != m_panels[1])
            m_splitter->setParent(m_panels[1]);
        // The cast relies on the tree panel having been given a TAlignLayout in the first pass.
        if (m_panels[1])
            static_cast<TAlignLayout *>(m_panels[1]->layout())->AddAligned(m_splitter, core::kAlignLeft);
        m_splitter->show();
    }
}

TTreeControl::~TTreeControl() {
    core::TSettingsStore &s = m_settings;
    // Keys match the ones read in the constructor: the position within each list, e.g. "TreeSBtn0"
    // for the first speed button.
    for (qsizetype i = 0; i < m_radioButtons.size(); ++i)
        s.WriteBool("TreeRBtn" + std::to_string(i), m_radioButtons[i]->isChecked());
    for (qsizetype i = 0; i < m_speedButtons.size(); ++i)
        s.WriteBool("TreeSBtn" + std::to_string(i), m_speedButtons[i]->isChecked());
}

void TTreeControl::SetShown(bool shown) {
    // Repeated calls with the same value do nothing; only the two panels change visibility, not
    // the speed buttons on the main panel.
    if (shown == m_shown)
        return;
    for (TMSeSkinPanel *panel : m_panels)
        if (panel)
            panel->setVisible(shown);
    m_shown = shown;
}

QAbstractButton *TTreeControl::FindByCommand(const std::string &name) const {
    // Speed buttons are not searched, so a command that only a speed button carries is not found.
    for (TMSeSkinButton *b : m_buttons)
        if (core::SameCommand(b->Action, name))
            return b;
    for (TMSeSkinRadioButton *b : m_radioButtons)
        if (core::SameCommand(b->Action, name))
            return b;
    return nullptr;
}

void TTreeControl::ControlClick() {
    QObject *s = sender();
    // sender() is the clicked control; the casts pick its kind.
    if (auto *b = qobject_cast<TMSeSkinButton *>(s))
        RunCommand(b->Action, false);
    else if (auto *sb = qobject_cast<TMSeSkinSpeedButton *>(s))
        RunCommand(sb->Action, false);
    else if (auto *rb = qobject_cast<TMSeSkinRadioButton *>(s))
        RunCommand(rb->Action, true);
}

void TTreeControl::RunCommand(const std::string &command, bool fromRadio) {
    // For radio buttons, the check is skipped and None is forced: their command always goes to the
    // dispatcher, even one that classifies as expand or collapse.
    switch (fromRadio ? core::TTreeCommand::None : core::ClassifyTreeCommand(command)) {
    case core::TTreeCommand::Collapse:
        // Before SetTreeList, expand and collapse are dropped rather than passed to the
        // dispatcher.
        if (m_treeList)
            m_treeList->FullCollapse();
        break;
    case core::TTreeCommand::Expand:
        if (m_treeList)
            m_treeList->FullExpand();
        break;
    case core::TTreeCommand::None:
        m_commands.ExecuteCommand(command);
        break;
    }
}

} // namespace ui
