/*
 * Implements the modal comment window: a plain-text memo kept within core's comment length limit,
 * beside an accept button and a decline button. Edit loads Windows-1251 lines into the memo, runs
 * the window modally, and on OK turns the memo's text back into lines. Accept will not close while
 * the text holds characters without a Windows-1251 byte. The memo cuts pasted and input-method
 * text to the room left and refuses typed keys beyond it. The form's key handling gives Escape and
 * F1 their meaning even while the memo has focus.
 */
#include "ui/annotations/comment_form.h"

#include "core/annotations/comment_file.h"
#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/text/codepage.h"

#include "platform/cursor_list.h"
#include "platform/message_sink.h"
#include "platform/qt_text.h"

#include "ui/annotations/annotation_texts.h"
#include "ui/controls/attached_windows.h"
#include "ui/controls/command_dispatcher.h"
#include "ui/controls/layout_buttons.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace ui {

namespace {

constexpr int kClientWidth = 230;
constexpr int kMemoLeft = 2;
constexpr int kMemoTop = 2;
constexpr int kMemoHeight = 89; // a memo's standard height
constexpr int kButtonSize = 25;
constexpr int kAcceptTop = 10;
constexpr int kButtonGap = 10;
constexpr int kBottomMargin = 5;
constexpr int kLeft = 100;
constexpr int kTop = 100;

} // namespace

TCommentMemo::TCommentMemo(QWidget *parent) : TPlainTextEdit(parent) {}

int TCommentMemo::Room() const {
    const int length = document()->characterCount() - 1; // without the document's last paragraph end
    const QTextCursor c = textCursor();
    // Room is the limit minus the current length plus the selected span, since typed text replaces
    // the selection. For example, with 10 characters held and 4 selected, room is the limit minus
    // 6.
    return static_cast<int>(core::kMaxCommentChars) - length + (c.selectionEnd() - c.selectionStart());
}

QString TCommentMemo::Fitting(const QString &text) {
    const int room = std::max(Room(), 0);
    if (text.size() <= room)
        return text;
    int keep = room;
    // A character of two UTF-16 units is kept whole or left out.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    // The warning is shown whenever text is cut, even when nothing of it fits.
    platform::ShowMessage(platform::TMessageKind::Warning,
                          texts::CommentTooLong(static_cast<int>(core::kMaxCommentChars)), this);
    return text.left(keep);
}

void TCommentMemo::insertFromMimeData(const QMimeData *source) {
    const QString pasted = PastedText(source);
    if (pasted.isEmpty())
        return;
    const QString text = Fitting(pasted);
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
}

void TCommentMemo::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    // Only printable text or Enter counts as typing. Ctrl or Alt shortcuts and keys such as
    // Backspace pass on, so deleting still works at the limit.
    const bool typing = !text.isEmpty() && (text.at(0).isPrint() || text == QStringLiteral("\r")) &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A typed key is refused whole, with a beep, rather than cut.
    if (typing && text.size() > Room()) {
        QApplication::beep();
        event->accept();
        return;
    }
    TPlainTextEdit::keyPressEvent(event);
}

void TCommentMemo::inputMethodEvent(QInputMethodEvent *event) {
    if (event->commitString().size() > Room()) {
        // Only the commit string is replaced, by its fitting start; the preedit text and its
        // attributes are kept.
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(Fitting(event->commitString()), event->replacementStart(), event->replacementLength());
        TPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    TPlainTextEdit::inputMethodEvent(event);
}

const std::vector<std::string> &TCommentForm::CursorFiles() {
    // The order fixes the cursor ids: decor.ani is 101, marker.ani 102, comment.ani 103 and
    // clear.ani 104.
    static const std::vector<std::string> files = {"decor.ani", "marker.ani", "comment.ani", "clear.ani"};
    return files;
}

TCommentForm::TCommentForm(QWidget *parent, TAttachedWindows *attached, TCommandDispatcher *commands,
                           const core::TContentSource &files, platform::TCursorList &cursors)
    : TMSForm(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_commands(commands) {
    setObjectName(QStringLiteral("CommentForm"));
    setWindowTitle(texts::CommentTitle());

    // The memo is 230 - 25 - 7 = 198 pixels wide, and the buttons start one pixel to its right, at
    // 201.
    const int memoWidth = kClientWidth - kButtonSize - 7;
    m_memo = new TCommentMemo(this);
    m_memo->setObjectName(QStringLiteral("CommentMemo"));
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setTabChangesFocus(true);
    QPalette p = m_memo->palette();
    p.setColor(QPalette::Text, Qt::black);
    m_memo->setPalette(p);
    m_memo->setGeometry(kMemoLeft, kMemoTop, memoWidth, kMemoHeight);
    // The form filters the memo's keys, so Escape and F1 act before the memo takes them.
    m_memo->installEventFilter(this);

    const int buttonLeft = kMemoLeft + memoWidth + 1;
    auto button = [&](const char *name, const std::string &glyph, const QString &hint, int top) {
        auto *b = new TMSeSkinSpeedButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // A glyph that cannot be read leaves a working button without picture.
        const QPixmap pix = LoadGlyph(files, glyph);
        if (!pix.isNull()) {
            b->setIcon(QIcon(pix));
            b->setIconSize(pix.size());
        }
        b->setGeometry(buttonLeft, top, kButtonSize, kButtonSize);
        return b;
    };
    m_accept = button("AcceptButton", "Cursors\\accept_win.bmp", texts::AcceptCommentHint(), kAcceptTop);
    m_decline = button("DeclineButton", "Cursors\\decline_win.bmp", texts::DeclineCommentHint(),
                       kAcceptTop + kButtonSize + kButtonGap);
    connect(m_accept, &QToolButton::clicked, this, &TCommentForm::Accept);
    connect(m_decline, &QToolButton::clicked, this, [this] { CloseModal(mrCancel); });

    // The height follows the memo alone: 2 + 89 + 5 = 96. The buttons end at 10 + 25 + 10 + 25 =
    // 70, inside it.
    setFixedSize(kClientWidth, kMemoTop + kMemoHeight + kBottomMargin);
    move(kLeft, kTop);
    LoadCursors(files, cursors);
    if (attached)
        attached->AttachWindow(this);
}

void TCommentForm::LoadCursors(const core::TContentSource &files, platform::TCursorList &cursors) {
    int id = 101;
    for (const std::string &name : CursorFiles()) {
        // The id is taken before any skip, so a missing file leaves its id unused instead of
        // shifting the ids that follow.
        const int this_id = id++;
        // A cursor the collection lacks is left out; who asks for it gets a standard one.
        std::string bytes;
        try {
            bytes = files.Read("Cursors\\" + name).Take();
        } catch (const core::EFOpenError &) {
            continue;
        } catch (const core::ELoadError &) {
            continue;
        }
        if (const auto cursor = platform::LoadCursorFile(bytes))
            cursors.Register(this_id, *cursor);
    }
}

std::vector<std::string> TCommentForm::Lines() const {
    const QString text = m_memo->toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // A last line break ends the last line; it starts no new one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    std::vector<std::string> out;
    for (const QString &line : lines)
        out.push_back(platform::ToCp1251(line));
    return out;
}

void TCommentForm::SetLines(const std::vector<std::string> &lines) {
    QStringList text;
    for (const std::string &line : lines)
        text << platform::FromCp1251(line);
    m_memo->setPlainText(text.join(QLatin1Char('\n')));
    // The caret goes to the end, so typing continues the comment.
    m_memo->moveCursor(QTextCursor::End);
}

std::optional<std::vector<std::string>> TCommentForm::Edit(const std::vector<std::string> &lines) {
    SetLines(lines);
    m_memo->setFocus();
    if (ShowModal() != mrOk)
        return std::nullopt;
    return Lines();
}

QString TCommentForm::Unstorable(const QString &text) {
    QString out;
    for (const char32_t c : text.toUcs4()) {
        // Line breaks pass, since Lines splits on them; every other character needs a Windows-1251
        // byte. Each lost character is listed once, in order of first appearance.
        if (c == '\n' || core::UnicodeToCp1251(c))
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (!out.contains(one))
            out += one;
    }
    return out;
}

void TCommentForm::Accept() {
    // The comment file holds Windows-1251 text: a character it lacks would turn into '?' unseen.
    const QString lost = Unstorable(m_memo->toPlainText());
    if (!lost.isEmpty()) {
        platform::ShowMessage(platform::TMessageKind::Warning, texts::CommentCharsUnstorable(lost), this);
        return;
    }
    CloseModal(mrOk);
}

bool TCommentForm::HandleKey(QKeyEvent *k) {
    if (k->key() == Qt::Key_Escape) {
        CloseModal(mrCancel);
        return true;
    }
    if (k->key() == Qt::Key_F1) {
        // F1 is consumed even without a dispatcher, so it never reaches the memo.
        if (m_commands)
            m_commands->ExecuteCommand("showhelp");
        return true;
    }
    return false;
}

bool TCommentForm::eventFilter(QObject *watched, QEvent *event) {
    // Keys the form handles stop here; any other key goes on to the memo.
    if (watched == m_memo && event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return TMSForm::eventFilter(watched, event);
}

void TCommentForm::keyPressEvent(QKeyEvent *event) {
    if (!HandleKey(event))
        TMSForm::keyPressEvent(event);
}

} // namespace ui
