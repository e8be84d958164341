/*
 * Builds one text window's controls from the collection's layout records and routes their
 * commands. The constructor creates the buttons, speed buttons, size edit and size spin on a
 * hidden panel. It then makes the THtmlText viewer and the TEditHTML editor that takes those
 * controls, lets the viewer fill the parent and moves the controls onto the main panel. A click,
 * like a popup entry, goes through RunOwnCommand, which handles favourites, printing, preview,
 * export and copying here or through the owner's callbacks. Any other command goes to the
 * dispatcher with the control's screen rectangle.
 */
#include "ui/text/text_control.h"

#include "core/collection/collection.h"
#include "core/commands/commands.h"
#include "core/text_window/view_settings.h"
#include "core/viewer/viewer_paths.h"

#include "platform/html_viewer.h"
#include "platform/qt_text.h"

#include "ui/annotations/edit_html.h"
#include "ui/controls/align_layout.h"
#include "ui/controls/command_dispatcher.h"
#include "ui/controls/layout_buttons.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/tree/tree_navigator.h"

#include <QButtonGroup>
#include <QKeyEvent>

#include <exception>

namespace ui {

using platform::FromCp1251;

TTextControl::TTextControl(TFormTextControl *owner, TCommandDispatcher &commands, TTreeNavigator &trees,
                           QWidget *mainPanel, const core::TCollection &collection, QWidget *parent)
    : QObject(owner), m_owner(owner), m_commands(commands), m_trees(trees) {
    setObjectName(QStringLiteral("TextControl"));
    // The panel is made on the first record that needs it, so a layout with no text controls gets
    // none and m_panel stays null.
    auto panel = [&]() {
        if (!m_panel) {
            m_panel = new TMSeSkinPanel(parent);
            m_panel->setObjectName(QStringLiteral("TextPanelBtn"));
            m_panel->hide();
        }
        return m_panel;
    };
    QList<QButtonGroup *> groups;

    for (const core::RData &r : collection.LayoutRecords) {
        switch (r.Kind) {
        case core::kKindTextPanelBtn:
            // panel() runs first, so m_panel is set when Align is written.
            panel()->Rect = r.Bounds;
            m_panel->Align = r.Align;
            break;
        case core::kKindTextBtn: {
            auto *b = new TMSeSkinButton(panel());
            b->setObjectName(QStringLiteral("TextBtn%1").arg(m_buttons.size()));
            // The button is treated as having a glyph when either glyph file exists.
            const bool glyph = collection.Exists(r.GlyphFile) || collection.Exists(r.GlyphFile2);
            SetUpLayoutButton(collection, b, r, glyph);
            connect(b, &QToolButton::clicked, this, &TTextControl::ButtonClick);
            m_buttons.append(b);
            break;
        }
        case core::kKindTextSpeedBtn: {
            auto *b = new TMSeSkinSpeedButton(panel());
            b->setObjectName(QStringLiteral("TextSBtn%1").arg(m_speedButtons.size()));
            SetUpLayoutButton(collection, b, r);
            // groups lives across the whole loop, so every speed button is joined through the same
            // list.
            JoinSpeedButtonGroup(b, r.Group, this, groups);
            if (b->isCheckable())
                b->setChecked(r.Checked);
            connect(b, &QToolButton::clicked, this, &TTextControl::ButtonClick);
            m_speedButtons.append(b);
            break;
        }
        case core::kKindTextEdit:
            // Only the first textedit record makes the size edit and later ones are ignored; the
            // spin below works the same way.
            if (!m_sizeEdit) {
                m_sizeEdit = new TMSeSkinEdit(panel());
                m_sizeEdit->setObjectName(QStringLiteral("TextSizeEdit"));
                m_sizeEdit->setToolTip(FromCp1251(r.Hint));
                m_sizeEdit->setText(FromCp1251(r.Value));
                m_sizeEdit->setFocusPolicy(Qt::ClickFocus);
                m_sizeEdit->setAlignment(Qt::AlignCenter);
                m_sizeEdit->Bounds = BoundsOf(r.Bounds);
                // Routes the edit's key presses through eventFilter below.
                m_sizeEdit->installEventFilter(this);
            }
            break;
        case core::kKindTextSpin:
            if (!m_sizeSpin) {
                m_sizeSpin = new TMSeSkinSpinButton(panel());
                m_sizeSpin->setObjectName(QStringLiteral("TextSizeSpin"));
                m_sizeSpin->setToolTip(FromCp1251(r.Hint));
                m_sizeSpin->Bounds = BoundsOf(r.Bounds);
            }
            break;
        default:
            break;
        }
    }

    // Made after the loop so that TEditHTML receives the finished button list and the size edit
    // and spin, either of which may still be null.
    m_htmlText = new THtmlText(this, commands, trees, collection, parent);
    m_annotations = new TEditHTML(this, owner->Editors(), m_htmlText->Viewer(), m_htmlText->PopupItems(), m_sizeEdit,
                                  m_sizeSpin, m_buttons);
    // The owner's callback is read when highlights are cleared, so a callback set after
    // construction is still called.
    m_annotations->SetOnHighlightsCleared([owner] {
        if (owner->OnHighlightsCleared)
            owner->OnHighlightsCleared();
    });

    // Layout: the panel stays hidden; the viewer fills what the trees and the splitter leave; the
    // controls move to the main panel at their record bounds.
    if (m_panel)
        ApplyRect(m_panel);
    platform::THtmlViewer *viewer = m_htmlText->Viewer();
    const QRect &b = m_htmlText->ViewerBounds;
    // Margins with Right below Left would give a negative size, which is clamped here to 0.
    viewer->setGeometry(b.left(), b.top(), qMax(0, b.width()), qMax(0, b.height()));
    // Only a parent laid out by TAlignLayout lets the viewer fill the client area; otherwise the
    // viewer keeps the record geometry.
    if (auto *layout = parent ? qobject_cast<TAlignLayout *>(parent->layout()) : nullptr)
        layout->AddAligned(viewer, core::kAlignClient);
    viewer->show();

    auto place = [mainPanel](QWidget *w, const TControlBounds &bounds) {
        if (!w)
            return;
        // Without a main panel the control stays where it was made.
        if (mainPanel)
            w->setParent(mainPanel);
        ApplyBounds(w, bounds);
        w->show();
    };
    for (TMSeSkinButton *button : m_buttons)
        place(button, button->Bounds);
    for (TMSeSkinSpeedButton *button : m_speedButtons)
        place(button, button->Bounds);
    if (m_sizeEdit)
        place(m_sizeEdit, m_sizeEdit->Bounds);
    if (m_sizeSpin)
        place(m_sizeSpin, m_sizeSpin->Bounds);
}

void TTextControl::ButtonClick() {
    // The sender's type tells which Action field holds the command.
    QObject *s = sender();
    if (auto *b = qobject_cast<TMSeSkinButton *>(s))
        RunButtonCommand(b->Action, b);
    else if (auto *sb = qobject_cast<TMSeSkinSpeedButton *>(s))
        RunButtonCommand(sb->Action, sb);
}

bool TTextControl::RunOwnCommand(const std::string &command) {
    switch (core::ClassifyTextCommand(command)) {
    case core::TTextCommand::AppendToFavorite:
        AddToFavorites();
        return true;
    case core::TTextCommand::PrintText:
        PrintDirect();
        return true;
    case core::TTextCommand::PreviewText:
        PreviewText();
        return true;
    case core::TTextCommand::ExportText:
        ExportText();
        return true;
    case core::TTextCommand::CopyText:
        CopyText();
        return true;
    case core::TTextCommand::None:
        break;
    }
    return false;
}

void TTextControl::RunButtonCommand(const std::string &command, QWidget *control) {
    if (RunOwnCommand(command))
        return;
    // Without a control the rectangle keeps its default value.
    TScreenRect rect;
    if (control) {
        QWidget *parent = control->parentWidget();
        const QRect g = control->geometry();
        // Screen coordinates: a 20x10 button at (5,5) in a parent whose origin is at (100,200) on
        // screen gives 105,205,125,215.
        const QPoint tl = parent ? parent->mapToGlobal(g.topLeft()) : g.topLeft();
        const QPoint br = tl + QPoint(g.width(), g.height());
        rect = TScreenRect{tl.x(), tl.y(), br.x(), br.y()};
    }
    m_commands.DispatchCommand(command, rect);
}

void TTextControl::AddToFavorites() {
    if (!m_owner->OnAddFavorite)
        return;
    platform::THtmlViewer *v = m_htmlText->Viewer();
    const std::vector<std::string> titles = v->Titles();
    const int index = v->HistoryIndex();
    // An index outside the titles gives an empty title.
    const std::string title =
        index >= 0 && index < static_cast<int>(titles.size()) ? titles[static_cast<size_t>(index)] : std::string();
    // The path has the "file=scroll" form that LoadText accepts; for example, ch1.htm at scroll
    // 240 gives "ch1.htm=240".
    const std::string file = std::string(core::FileNameOf(v->CurrentFile())) + "=" + std::to_string(v->VScrollPos());
    m_owner->OnAddFavorite(0, m_trees.SectionIndex(), file, title);
}

void TTextControl::PrintDirect() {
    if (m_owner->OnPrintText)
        m_owner->OnPrintText(this);
}

void TTextControl::PreviewText() {
    if (m_owner->OnPreviewText)
        m_owner->OnPreviewText(this);
}

void TTextControl::ExportText() {
    if (m_owner->OnExportText)
        m_owner->OnExportText(this);
}

void TTextControl::CopyText() {
    m_htmlText->Viewer()->CopySelection();
}

bool TTextControl::eventFilter(QObject *watched, QEvent *event) {
    // The size edit types digits only, and Backspace is discarded too. Keys that type nothing
    // (Enter, arrows, Delete, shortcuts) keep their work; pasted text meets the change rule.
    if (watched == m_sizeEdit && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Backspace)
            return true;
        // A single printable character outside the allowed set discards the whole key press.
        for (const QChar c : k->text())
            if (c.isPrint() && !core::IsSizeEditChar(c.unicode()))
                return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
