#include "ui/annotations/edit_html.h"

#include "core/commands/commands.h"
#include "core/settings/general_options.h"

#include "platform/html_viewer.h"
#include "platform/qt_color.h"

#include "ui/controls/ui_texts.h"
#include "ui/main/form_main.h"
#include "ui/text/busy_cursor.h"

#include <QColorDialog>
#include <QKeyEvent>

#include <exception>

namespace ui {

namespace {

std::optional<QColor> AskColor(const QColor &initial, const QString &title) {
    const QColor c = QColorDialog::getColor(initial, nullptr, title);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

} // namespace

void TEditorGroup::ApplyViewSettings() {
    const int size = Options.DefFontSize;
    m_applying = true;
    for (TEditHTML *e : m_editors) {
        if (e->SizeSpinButton)
            e->SizeSpinButton->SetPosition(size);
        if (e->SizeEdit && e->SizeEdit->text() != QString::number(size))
            e->SizeEdit->setText(QString::number(size));
    }
    m_applying = false;
    for (TEditHTML *e : m_editors)
        e->RenderSource();
}

TEditHTML::TEditHTML(QObject *owner, TEditorGroup &group, TFormMain *main, platform::THtmlViewer *viewer,
                     const QList<TMSeSkinItem *> &popupItems, TMSeSkinEdit *sizeEdit, TMSeSkinSpinButton *sizeSpin,
                     const QList<TMSeSkinButton *> &buttons)
    : QObject(owner), FrameViewer(viewer), SizeSpinButton(sizeSpin), SizeEdit(sizeEdit), ChooseColor(AskColor),
      m_group(group), m_options(group.Options), m_main(main), m_popupItems(popupItems) {
    setObjectName(QStringLiteral("EditHTML"));
    m_group.Add(this);
    for (TMSeSkinButton *b : buttons) {
        if (!BtnComm && core::SameCommand(b->Action, "insertcomment"))
            BtnComm = b;
        else if (!BtnColorFont && core::SameCommand(b->Action, "setcolortext"))
            BtnColorFont = b;
        else if (!BtnColorBack && core::SameCommand(b->Action, "setcolorfon"))
            BtnColorBack = b;
    }
    for (TMSeSkinItem *item : popupItems)
        if (!DelComm && core::SameCommand(item->Data, "delcomment"))
            DelComm = item;

    if (BtnComm)
        connect(BtnComm, &QToolButton::clicked, this, &TEditHTML::BtnCommClick);
    if (BtnColorFont)
        connect(BtnColorFont, &QToolButton::clicked, this, &TEditHTML::BtnColorFontClick);
    if (BtnColorBack)
        connect(BtnColorBack, &QToolButton::clicked, this, &TEditHTML::BtnColorBackClick);
    if (DelComm)
        connect(DelComm, &QAction::triggered, this, [this] {
            if (OnDelComment)
                OnDelComment();
        });
    if (SizeSpinButton) {
        SizeSpinButton->SetRange(0, 100);
        connect(SizeSpinButton, &TMSeSkinSpinButton::PositionChanged, this, &TEditHTML::SizeSpinChange);
    }
    if (SizeEdit) {
        connect(SizeEdit, &QLineEdit::textChanged, this, &TEditHTML::SizeEditChange);
        connect(SizeEdit, &QLineEdit::editingFinished, this, &TEditHTML::SizeEditDone);
    }
    for (TMSeSkinButton *b : {BtnComm, BtnColorFont, BtnColorBack})
        if (b)
            b->installEventFilter(this);
    if (FrameViewer)
        FrameViewer->installEventFilter(this);
    // The size controls show the size in use from the start; that is no change of the user's.
    const int size = m_options.DefFontSize;
    m_inSpinChange = true;
    if (SizeSpinButton)
        SizeSpinButton->SetPosition(size);
    if (SizeEdit)
        SizeEdit->setText(QString::number(size));
    m_inSpinChange = false;
}

TEditHTML::~TEditHTML() {
    m_group.Remove(this);
}

void TEditHTML::SetViewerDefaults(const core::TViewSettings &s) {
    if (!FrameViewer)
        return;
    FrameViewer->SetDefFontColor(platform::FromWindowsColor(s.FontColor));
    FrameViewer->SetDefBackground(platform::FromWindowsColor(s.Background));
    FrameViewer->SetDefFontSize(s.FontSize);
}

void TEditHTML::SetAnnotationControlsEnabled(bool enabled) {
    for (QWidget *w : std::initializer_list<QWidget *>{BtnComm, BtnColorFont, BtnColorBack, SizeSpinButton, SizeEdit})
        if (w)
            w->setEnabled(enabled);
}

void TEditHTML::ApplyDocumentLook(const std::string &path) {
    SetViewerDefaults(core::ViewSettingsFor(path, m_options));
    SetAnnotationControlsEnabled(core::TakesAnnotations(path));
}

bool TEditHTML::OpenDocument(const std::string &path) {
    StopMarking = false;
    SetViewerDefaults(core::ViewSettingsFor(path, m_options));
    if (!FrameViewer)
        return false;
    if (!FrameViewer->LoadFile(path)) {
        // The shown document stays, with its own look.
        ApplyDocumentLook(CurrentFile);
        return false;
    }
    CurrentFile = path;
    TakeUpDocument();
    ApplyDocumentLook(path);
    CommentMode = false;
    RenderSource();
    return true;
}

void TEditHTML::TakeUpDocument() {
    if (!FrameViewer)
        return;
    Source = FrameViewer->Source();
    CurrentFile = FrameViewer->CurrentFile();
}

void TEditHTML::RenderSource() {
    if (!FrameViewer)
        return;
    if (core::IsContentsPage(CurrentFile)) {
        SetViewerDefaults(core::kContentsPageView);
        FrameViewer->viewport()->update();
        return;
    }
    try {
        const int scroll = FrameViewer->VScrollPos();
        SetBusyCursor(true);
        SetViewerDefaults(core::ViewSettingsFor(CurrentFile, m_options));
        // Loading the source that is shown already would only lay the same page out again.
        if (Source != FrameViewer->Source())
            FrameViewer->LoadFromString(Source);
        FrameViewer->SetVScrollPos(scroll);
        FrameViewer->viewport()->update();
        SetBusyCursor(false);
        CommentMode = false;
        TakeUpDocument();
    } catch (const std::exception &) {
        // The previous display stays.
        SetBusyCursor(false);
    }
}

void TEditHTML::BtnColorFontClick() {
    if (!core::IsHtmDocument(CurrentFile))
        return;
    auto &o = m_options;
    if (const auto c = ChooseColor(platform::FromWindowsColor(o.DefFontColor), texts::TextColorTitle())) {
        o.DefFontColor = platform::ToWindowsColor(*c);
        ApplyViewSettings();
    }
}

void TEditHTML::BtnColorBackClick() {
    if (!core::IsHtmDocument(CurrentFile))
        return;
    auto &o = m_options;
    if (const auto c = ChooseColor(platform::FromWindowsColor(o.DefBackGround), texts::BackgroundColorTitle())) {
        o.DefBackGround = platform::ToWindowsColor(*c);
        ApplyViewSettings();
    }
}

void TEditHTML::BtnCommClick() {
    // The comment issue places the comment on the next click into the text.
    if (core::IsHtmDocument(CurrentFile))
        CommentMode = true;
}

void TEditHTML::SizeSpinChange(int position) {
    if (m_inSpinChange || m_group.Applying())
        return;
    m_inSpinChange = true;
    if (core::IsFontSize(position))
        m_options.DefFontSize = position;
    ApplyViewSettings();
    m_inSpinChange = false;
}

void TEditHTML::SetSpinPosition(int position) {
    if (!SizeSpinButton) {
        SizeSpinChange(position);
        return;
    }
    const int before = SizeSpinButton->Position();
    SizeSpinButton->SetPosition(position);
    if (SizeSpinButton->Position() == before)
        SizeSpinChange(SizeSpinButton->Position());
}

void TEditHTML::SizeEditChange() {
    if (!SizeEdit)
        return;
    const std::string text = SizeEdit->text().toStdString();
    if (const auto replacement = core::SizeEditReplacement(text, m_options.DefFontSize))
        SizeEdit->setText(QString::fromStdString(*replacement));
}

void TEditHTML::SizeEditDone() {
    if (!SizeEdit)
        return;
    if (const auto position = core::SizeEditPosition(SizeEdit->text().toStdString()))
        SetSpinPosition(*position);
}

bool TEditHTML::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress)
        return ViewerKeyDown(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool TEditHTML::ViewerKeyDown(QKeyEvent *k) {
    // F1 and Ctrl+Alt+D are taken by the main window before any control sees them.
    const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    bool handled = false;
    if (k->key() == Qt::Key_Escape) {
        StopMarking = true;
        CommentMode = false;
        handled = true;
    } else {
        StopMarking = false;
        if (mods == Qt::ControlModifier && (k->key() == Qt::Key_C || k->key() == Qt::Key_Insert)) {
            if (FrameViewer)
                FrameViewer->CopySelection();
            handled = true;
        } else if (mods == Qt::ControlModifier && k->key() == Qt::Key_A) {
            if (FrameViewer)
                FrameViewer->selectAll();
            handled = true;
        } else if (mods == Qt::ControlModifier && k->key() == Qt::Key_F) {
            if (m_main)
                m_main->ExecuteCommand("showfind");
            handled = true;
        }
    }
    const QKeySequence pressed(QKeyCombination(mods, static_cast<Qt::Key>(k->key())));
    for (TMSeSkinItem *item : m_popupItems) {
        if (!item->shortcut().isEmpty() && item->shortcut() == pressed) {
            // Copying was done above; the entry would only copy again.
            if (!(handled && core::SameCommand(item->Data, "copytext")))
                item->trigger();
            handled = true;
        }
    }
    return handled;
}

} // namespace ui
