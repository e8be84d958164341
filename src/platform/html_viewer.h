#pragma once
// THtmlViewer: the HTML viewer of the text windows, a QTextBrowser over a THtmlDocument.
//
// What a text window uses of it:
//   loading    LoadFile(path) (false + LoadError "Can't locate file: " + path when missing; the
//              shown document stays), LoadFromString(html) with the current file as base, Clear;
//              CurrentFile, Source (the HTML as loaded), DocumentTitle, LastPictureSize.
//   history    its own list, not QTextBrowser's: History (paths), Titles, HistoryIndex,
//              SetHistoryIndex, GoBack, GoForward, HistoryMaxCount; entries run from the oldest
//              (0) to the newest. HistoryChanged fires after every LoadFile and every move.
//   view       VScrollPos / SetVScrollPos (clamped to the document), CharPosAt (document
//              position of the character at a viewport point), CopySelection, selection and caret
//              in document positions.
//   find       Find(text, wholeWord, matchCase): from the caret; a hit is selected, the caret
//              goes behind it, and a hit above the view or less than 20 pixels above its bottom is
//              scrolled into the vertical middle. Comment marks inside a word do not part it.
//              FindForms(query) finds the same way by word forms. SetCurrentHit draws one hit in
//              colours of its own over whatever the page shows, until the document changes.
//   mapping    SourcePos(displayPos): byte position in Source, -1 when none; DisplayPos(sourcePos):
//              the first displayed character from there on.
//   defaults   DefFontName, DefFontColor, DefBackground, DefFontSize: used where a page sets none.
//   links      a click emits LinkClicked; with FollowLinks on (the default) the viewer loads the
//              target itself (through LoadFile, so the history moves) and scrolls to its anchor.
//   mouse      MouseMoved (viewport point), RightClicked (with the picture under the mouse), and after a
//              button is released MouseReleased, or PictureClicked when it was released on a picture.
// Printing later uses document() (a QTextDocument that can be printed or laid out on pages),
// CurrentFile and LastPictureSize.
#include "platform/html_document.h"

#include <QColor>
#include <QTextBrowser>

#include <string>
#include <vector>

namespace platform {

class THtmlViewer : public QTextBrowser {
    Q_OBJECT
public:
    // Pages and pictures come from files, which must outlive the viewer.
    explicit THtmlViewer(const core::TContentSource *files, QWidget *parent = nullptr);

    bool LoadFile(const std::string &path);
    void LoadFromString(const std::string &html);
    void Clear();
    const std::string &CurrentFile() const { return m_doc->CurrentFile(); }
    const std::string &Source() const { return m_doc->Source(); }
    std::string DocumentTitle() const { return m_doc->Title(); }
    const QString &LastError() const { return m_doc->LastError(); }
    QSize LastPictureSize() const { return m_doc->LastPictureSize(); }
    THtmlDocument *Document() const { return m_doc; }

    std::vector<std::string> History() const;
    std::vector<std::string> Titles() const;
    int HistoryIndex() const { return m_index; }
    // Shows the entry at index (reloading it, and restoring the scroll position it was left at);
    // false for an index out of range or a file that can no longer be read.
    bool SetHistoryIndex(int index);
    bool GoBack();
    bool GoForward();
    int HistoryMaxCount() const { return m_historyMax; }
    // 0 keeps no history; older entries are dropped beyond the count.
    void SetHistoryMaxCount(int count);

    int VScrollPos() const;
    void SetVScrollPos(int pos);
    // Document position of the character at a viewport point, -1 when no character is there.
    int CharPosAt(const QPoint &viewportPoint) const;
    void CopySelection();

    int CaretPos() const;
    void SetCaretPos(int pos);
    // Caret and selection start at pos, no selection. Neither this nor SetSelLength scrolls.
    void SetSelStart(int pos);
    // Selects from the caret over length characters (0: no selection).
    void SetSelLength(int length);
    int SelStart() const;
    int SelLength() const;

    bool Find(const std::string &text, bool wholeWord, bool matchCase);
    bool FindForms(const std::string &query);
    // The hit a walk stopped at: drawn in these colours (an invalid one leaves the page's) until
    // another is set, the document changes, or ClearCurrentHit.
    void SetCurrentHit(int start, int length, const QColor &text, const QColor &background);
    void ClearCurrentHit();
    // Where the current hit is, in viewport coordinates; empty when there is none.
    QRect CurrentHitRect() const;
    int SourcePos(int displayPos) { return m_doc->SourcePos(displayPos); }
    int DisplayPos(int sourcePos) { return m_doc->DisplayPos(sourcePos); }
    // Right behind the last letter of the word that pos lies inside, else pos (see THtmlDocument).
    int WordEnd(int pos) { return m_doc->WordEnd(pos); }
    // Document position of the picture at a viewport point, -1 when there is none; its source and
    // alternative text when asked for.
    int PictureAt(const QPoint &viewportPoint, QString *source = nullptr, QString *alt = nullptr) const;

    QString DefFontName() const { return m_fontName; }
    void SetDefFontName(const QString &name);
    QColor DefFontColor() const { return m_fontColor; }
    void SetDefFontColor(const QColor &color);
    QColor DefBackground() const { return m_background; }
    void SetDefBackground(const QColor &color);
    int DefFontSize() const { return m_fontSize; }
    void SetDefFontSize(int points);

    bool FollowLinks() const { return m_followLinks; }
    void SetFollowLinks(bool follow) { m_followLinks = follow; }
    // What a click on a link does when FollowLinks is on; callers may run it themselves.
    void FollowLink(const QUrl &link);
    // Lays the whole document out now (the layout otherwise finishes in steps on a timer).
    void EnsureLayout() const;

    void backward() override;
    void forward() override;

signals:
    void HistoryChanged();
    void LoadError(const QString &message);
    void LinkClicked(const QUrl &link);
    void MouseMoved(const QPoint &viewportPoint);
    // pictureSource and pictureAlt are empty unless the click hit a picture (Windows-1251 text
    // converted to QString).
    void RightClicked(const QPoint &globalPoint, const QString &pictureSource, const QString &pictureAlt);
    // A mouse button went up over the text (the selection is already made) ...
    void MouseReleased(Qt::MouseButton button, const QPoint &viewportPoint);
    // ... or over a picture, at its document position.
    void PictureClicked(Qt::MouseButton button, int displayPos);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct TEntry {
        std::string Path;
        std::string Title;
        int Scroll = 0;
    };
    bool Show(const std::string &path);
    // Selects a hit and scrolls it into view as Find does.
    void ShowHit(int hit, int length);
    // Moves caret and selection without scrolling (setTextCursor alone scrolls the caret into view).
    void SetCursorKeepingView(const QTextCursor &cursor);
    void ApplyDefaults();

    THtmlDocument *m_doc;
    std::vector<TEntry> m_history;
    int m_index = -1;
    int m_historyMax = 50;
    bool m_followLinks = true;
    QString m_fontName = QStringLiteral("Times New Roman");
    QColor m_fontColor = Qt::black;
    QColor m_background = Qt::white;
    int m_fontSize = 12;
};

} // namespace platform
