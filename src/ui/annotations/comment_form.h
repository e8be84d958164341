#pragma once
// TCommentForm: the small window in which the reader writes or changes the text of one comment.
// The main window makes it once; the annotation editor fills it, shows it modally and reads the
// text back after OK. Making it also registers the annotation cursors 101 to 104.
#include "ui/annotations/comment_dialog.h"
#include "ui/controls/plain_text_edit.h"
#include "ui/controls/share_types.h"

#include <optional>
#include <string>
#include <vector>

namespace core {
class TContentSource;
}

namespace platform {
class TCursorList;
}

namespace ui {

class TAttachedWindows;
class TCommandDispatcher;

// The comment text: holds at most core::kMaxCommentChars characters (a line break counts as one).
// Typing beyond is refused; a paste or drop beyond is cut, and the reader told. A paste of nothing
// does nothing, as in every plain-text field of ours.
class TCommentMemo : public TPlainTextEdit {
    Q_OBJECT
public:
    explicit TCommentMemo(QWidget *parent = nullptr);
    // Characters that may still go in, counting the selection that they would replace.
    int Room() const;

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // text cut to the room; the reader is told when something was left out.
    QString Fitting(const QString &text);
};

// The cursor the text shows in comment mode and over comment marks.
inline constexpr int kCommentCursor = 103;

class TCommentForm : public TMSForm, public TCommentDialog {
    Q_OBJECT
public:
    // Glyphs and cursors come from files; the cursors are registered in cursors. The window joins
    // the attached windows, and F1 goes to the dispatcher as "showhelp" (either may be null).
    TCommentForm(QWidget *parent, TAttachedWindows *attached, TCommandDispatcher *commands,
                 const core::TContentSource &files, platform::TCursorList &cursors);

    TCommentMemo *Memo() const { return m_memo; }
    TMSeSkinSpeedButton *AcceptButton() const { return m_accept; }
    TMSeSkinSpeedButton *DeclineButton() const { return m_decline; }

    // The memo's lines (Windows-1251): one per line break typed; an empty memo has none.
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string> &lines);

    // Shows the lines modally; the lines typed when closed with OK, nullopt for Cancel, Esc or the
    // Close icon.
    std::optional<std::vector<std::string>> Edit(const std::vector<std::string> &lines) override;

    // The accept button: closes with OK, unless the text holds characters that Windows-1251 lacks;
    // the reader is then told which, and goes on writing.
    void Accept();
    // The distinct characters of text that a comment file cannot hold.
    static QString Unstorable(const QString &text);

    // The four cursor files, in the order of their ids 101, 102, 103, 104.
    static const std::vector<std::string> &CursorFiles();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool HandleKey(QKeyEvent *event);
    void LoadCursors(const core::TContentSource &files, platform::TCursorList &cursors);

    TCommandDispatcher *m_commands;
    TCommentMemo *m_memo = nullptr;
    TMSeSkinSpeedButton *m_accept = nullptr;
    TMSeSkinSpeedButton *m_decline = nullptr;
};

} // namespace ui
