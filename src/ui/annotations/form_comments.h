#pragma once
// The comments window: every comment of the collection in one list (the text's title, the
// comment's first line, the sentence around its mark), narrowed by a filter as the reader types.
// Enter or a double click opens the text at the mark.
#include "core/annotations/comment_overview.h"

#include "ui/controls/share_types.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace core {
class TCollection;
}

namespace ui {

class TFormMain;

class TFormComments : public TMSForm {
    Q_OBJECT
public:
    // main (may be null) takes the window among its attached windows.
    TFormComments(TFormMain *main, const core::TCollection &collection);

    QLineEdit *Filter() const { return m_filter; }
    QTreeWidget *List() const { return m_list; }
    QLabel *Status() const { return m_status; }
    const std::vector<core::TCommentRow> &Rows() const { return m_rows; }

    // Reads every comment of the work folder again; the filter and the current comment stay. Also
    // runs whenever the window becomes active, so comments added meanwhile show up.
    void Refresh();
    // Shows the rows that hold the filter's text; the first of them becomes current.
    void ApplyFilter();
    // Opens the current row's text at its mark.
    void OpenCurrent();

    // Opens a text path at comment N.
    std::function<void(const std::string &path, int number)> OnOpenComment;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowStatus();

    const core::TCollection &m_collection;
    QLineEdit *m_filter = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_status = nullptr;
    std::vector<core::TCommentRow> m_rows;
    std::vector<std::string> m_warnings;
};

} // namespace ui
