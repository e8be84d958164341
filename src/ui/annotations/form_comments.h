#pragma once
// The comments window: every comment of the collection in one list (the text's title, the
// comment's first line, the sentence around its mark), narrowed by a filter as the reader types.
// Enter or a double click opens the text at the mark. A comment whose mark is lost shows "без
// места": opening it shows its text; it can be placed again with a click into its text, or
// deleted.
#include "core/annotations/comment_observer.h"
#include "core/annotations/comment_overview.h"

#include "ui/controls/share_types.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace core {
class TCollection;
}

namespace ui {

class TAttachedWindows;

class TFormComments : public TMSForm, public core::TCommentObserver {
    Q_OBJECT
public:
    // Over the middle of parent, among the attached windows (may be null); it hears of the comments
    // changed elsewhere and tells of those it deletes. The observer list must outlive the window.
    TFormComments(QWidget *parent, TAttachedWindows *attached, core::TCommentObservers &observers,
                  const core::TCollection &collection);
    ~TFormComments() override;

    // A comment was added, changed, placed or deleted elsewhere: the shown list is read again.
    void CommentChanged(const core::TCommentChange &change) override;

    QLineEdit *Filter() const { return m_filter; }
    QTreeWidget *List() const { return m_list; }
    QLabel *Status() const { return m_status; }
    QPushButton *OpenButton() const { return m_open; }
    QPushButton *PlaceButton() const { return m_place; }
    QPushButton *DeleteButton() const { return m_delete; }
    const std::vector<core::TCommentRow> &Rows() const { return m_rows; }
    // The current row, or null.
    const core::TCommentRow *CurrentRow() const;

    // Reads every comment of the work folder again; the filter and the current comment stay. Also
    // runs whenever the window becomes active, so comments added meanwhile show up.
    void Refresh();
    // Shows the rows that hold the filter's text; the first of them becomes current.
    void ApplyFilter();
    // Opens the current row's text at its mark.
    void OpenCurrent();
    // The current row's comment without a place: its text opens and the next click into it puts
    // the mark there.
    void PlaceCurrent();
    // Deletes the current row's comment without a place, once the reader agrees.
    void DeleteCurrent();

    // Opens a text path at comment N (or, when its mark is lost, shows the comment's text).
    std::function<void(const std::string &path, int number)> OnOpenComment;
    // Opens a text path for placing comment N again with a click.
    std::function<void(const std::string &path, int number)> OnPlaceComment;
    // The question before a deletion; true for yes. Tests put their own answer here.
    std::function<bool(const QString &question)> AskDelete;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowStatus();
    void UpdateButtons();

    const core::TCollection &m_collection;
    core::TCommentObservers &m_observers;
    QLineEdit *m_filter = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_place = nullptr;
    QPushButton *m_delete = nullptr;
    std::vector<core::TCommentRow> m_rows;
    std::vector<std::string> m_warnings;
};

} // namespace ui
