/*
 * Lists every comment of the collection's texts in a window with a filter, and opens, places again
 * or deletes the current one. Refresh builds m_rows and m_warnings from core::CommentOverview and
 * makes one list item per row, storing the row's index under Qt::UserRole in the title column.
 * ApplyFilter then hides the items that do not match and selects the first one still shown. Every
 * button acts on CurrentRow: open and place are handed to the OnOpenComment and OnPlaceComment
 * callbacks, while delete asks through AskDelete, deletes in core and tells every comment
 * observer. The window is itself a comment observer, registered in the constructor and removed in
 * the destructor, and it refreshes on a told change while visible and whenever it is activated.
 */
#include "ui/annotations/form_comments.h"

#include "core/annotations/anchor_store.h"
#include "core/annotations/annotation_error.h"
#include "core/annotations/annotation_names.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_mark.h"
#include "core/collection/collection.h"

#include "platform/message_sink.h"
#include "platform/qt_text.h"

#include "ui/annotations/annotation_texts.h"
#include "ui/controls/attached_windows.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace ui {

using platform::FromCp1251;

namespace {

// Column indices; the title column also carries each item's index into m_rows.
enum TColumn { kTitle = 0, kComment = 1, kSentence = 2 };

// A comment's text for a tooltip: a long one (written elsewhere) is cut, so that no tooltip lays out
// megabytes.
constexpr size_t kTooltipChars = 2000;

// CutCommentLines limits the lines to kTooltipChars and reports through cut whether anything was
// dropped; the kept lines are joined with newlines, and an ellipsis is appended only when
// something was cut.
QString JoinedLines(const std::vector<std::string> &lines) {
    bool cut = false;
    QStringList out;
    for (const std::string &line : core::CutCommentLines(lines, kTooltipChars, &cut))
        out << FromCp1251(line);
    return out.join(QLatin1Char('\n')) + (cut ? QStringLiteral("…") : QString());
}

// True only when the reader answers Yes; any other answer counts as no.
bool AskQuestion(QWidget *parent, const QString &question) {
    return QMessageBox::question(parent, texts::CommentsTitle(), question) == QMessageBox::Yes;
}

} // namespace

// The window registers with observers as its last step, and the destructor removes it, so the
// observer list must still exist when the window goes.
TFormComments::TFormComments(QWidget *parent, TAttachedWindows *attached, core::TCommentObservers &observers,
                             const core::TCollection &collection)
    : TMSForm(parent, Qt::Window), m_collection(collection), m_observers(observers) {
    setObjectName(QStringLiteral("FormComments"));
    setWindowTitle(texts::CommentsTitle());
    resize(820, 440);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("CommentsFilter"));
    m_filter->setPlaceholderText(texts::CommentsFilterHint());
    m_filter->setClearButtonEnabled(true);
    // The filter edit and the list both pass their keys through eventFilter, which handles Enter,
    // Delete and the arrow keys.
    m_filter->installEventFilter(this);
    layout->addWidget(m_filter);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("CommentsList"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels(
        {texts::CommentsColumnText(), texts::CommentsColumnComment(), texts::CommentsColumnSentence()});
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->setUniformRowHeights(true);
    m_list->setWordWrap(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(kTitle, 220);
    m_list->setColumnWidth(kComment, 240);
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { OpenCurrent(); });
    layout->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(caption);
        b->setToolTip(hint);
        // Buttons do not become the default, so Enter never presses one; eventFilter turns Enter
        // into opening the current comment.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_open = button("CommentsOpen", texts::CommentsOpen(), texts::CommentsOpenHint());
    m_place = button("CommentsPlace", texts::CommentsPlace(), texts::CommentsPlaceHint());
    m_delete = button("CommentsDelete", texts::CommentsDelete(), texts::CommentsDeleteHint());
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_open, &QPushButton::clicked, this, &TFormComments::OpenCurrent);
    connect(m_place, &QPushButton::clicked, this, &TFormComments::PlaceCurrent);
    connect(m_delete, &QPushButton::clicked, this, &TFormComments::DeleteCurrent);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &TFormComments::UpdateButtons);
    // DeleteCurrent does nothing when AskDelete is empty or answers false.
    AskDelete = [this](const QString &question) { return AskQuestion(this, question); };

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("CommentsStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    connect(m_filter, &QLineEdit::textChanged, this, &TFormComments::ApplyFilter);
    // Centres the window on the parent's frame: a 1000x700 frame at the origin has its centre at
    // (500,350), so an 820x440 window moves to (90,130).
    if (parent) {
        // Over the middle of the main window, which it then follows.
        const QRect m = parent->frameGeometry();
        move(m.center() - QPoint(width() / 2, height() / 2));
    }
    if (attached)
        attached->AttachWindow(this);
    m_observers.Add(this);
}

TFormComments::~TFormComments() {
    m_observers.Remove(this);
}

// A hidden window ignores the change; changeEvent refreshes it once it is activated again.
void TFormComments::CommentChanged(const core::TCommentChange &) {
    if (isVisible())
        Refresh();
}

void TFormComments::Refresh() {
    // The current comment is remembered by base name and number, not by item, because the rebuild
    // below deletes every item and the row indices may shift.
    std::optional<std::pair<std::string, int32_t>> current;
    if (QTreeWidgetItem *item = m_list->currentItem()) {
        const auto index = static_cast<size_t>(item->data(kTitle, Qt::UserRole).toInt());
        if (index < m_rows.size())
            current = {m_rows[index].Base, m_rows[index].Number};
    }
    const core::TCommentOverview overview = core::CommentOverview(
        m_collection, m_collection.WorkFolder, core::ContentsTexts(m_collection, m_collection.LayoutRecords),
        core::CommentPictureName(m_collection.CommentPicturePath));
    m_rows = overview.Rows;
    m_warnings = overview.Warnings;
    m_list->clear();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const core::TCommentRow &row = m_rows[i];
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(kTitle, FromCp1251(row.Title));
        item->setText(kComment, FromCp1251(row.FirstLine));
        // An unplaced row shows a fixed placeholder in italics instead of a sentence.
        item->setText(kSentence, row.Placed ? FromCp1251(row.Sentence) : texts::CommentUnplaced());
        if (!row.Placed) {
            QFont italic = item->font(kSentence);
            italic.setItalic(true);
            item->setFont(kSentence, italic);
        }
        // The title tooltip shows the text's path, or the base name when the comment has no text.
        item->setToolTip(kTitle, FromCp1251(row.TextPath.empty() ? row.Base : row.TextPath));
        item->setToolTip(kComment, JoinedLines(row.Lines));
        item->setToolTip(kSentence, row.Placed ? FromCp1251(row.Sentence) : texts::CommentUnplacedHint());
        item->setData(kTitle, Qt::UserRole, static_cast<int>(i));
    }
    // ApplyFilter selects the first shown item; the loop after it then moves back to the
    // remembered comment if it is still listed and not filtered out.
    ApplyFilter();
    for (size_t i = 0; current && i < m_rows.size(); ++i) {
        // Item i is row i here, because the items were just created in row order.
        QTreeWidgetItem *item = m_list->topLevelItem(static_cast<int>(i));
        if (m_rows[i].Base == current->first && m_rows[i].Number == current->second && !item->isHidden()) {
            m_list->setCurrentItem(item);
            break;
        }
    }
}

void TFormComments::changeEvent(QEvent *event) {
    TMSForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Refresh();
}

void TFormComments::ApplyFilter() {
    // The filter is converted to Windows-1251 so that CommentRowMatches compares it with the rows'
    // own encoding.
    const std::string filter = platform::ToCp1251(m_filter->text());
    QTreeWidgetItem *first = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        const auto index = static_cast<size_t>(item->data(kTitle, Qt::UserRole).toInt());
        const bool shown = index < m_rows.size() && core::CommentRowMatches(m_rows[index], filter);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // When no item matches, first stays null and the list is left with no current item.
    m_list->setCurrentItem(first);
    ShowStatus();
    UpdateButtons();
}

const core::TCommentRow *TFormComments::CurrentRow() const {
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item || item->isHidden())
        return nullptr;
    const auto index = static_cast<size_t>(item->data(kTitle, Qt::UserRole).toInt());
    // An index out of range gives null, just like a missing or hidden item.
    return index < m_rows.size() ? &m_rows[index] : nullptr;
}

void TFormComments::UpdateButtons() {
    const core::TCommentRow *row = CurrentRow();
    m_open->setEnabled(row != nullptr);
    // Placing needs an unplaced comment whose text is known; deleting is offered for unplaced
    // comments only.
    m_place->setEnabled(row && !row->Placed && !row->TextPath.empty());
    m_delete->setEnabled(row && !row->Placed);
}

void TFormComments::PlaceCurrent() {
    const core::TCommentRow *row = CurrentRow();
    if (!row || row->Placed)
        return;
    if (row->TextPath.empty()) {
        platform::ShowMessage(platform::TMessageKind::Information, texts::CommentTextMissing(FromCp1251(row->Base)),
                              this);
        return;
    }
    if (OnPlaceComment)
        OnPlaceComment(row->TextPath, row->Number);
}

void TFormComments::DeleteCurrent() {
    const core::TCommentRow *row = CurrentRow();
    if (!row || row->Placed || !AskDelete || !AskDelete(texts::CommentDeleteQuestion(FromCp1251(row->Title))))
        return;
    // The change is copied out before anything else, because Notify makes this window refresh,
    // which replaces m_rows and leaves row dangling.
    const core::TCommentChange change{core::TCommentChange::Deleted, row->Base, row->Number};
    try {
        core::DeleteUnplacedComment(core::AnchorFilePath(m_collection.WorkFolder, row->Base),
                                    core::CommentFilePath(m_collection.WorkFolder, row->Base), row->Number);
    } catch (const core::EAnnotationFile &e) {
        // A failed deletion is only reported; the observers are told anyway, so every list rereads
        // the files as they now stand.
        platform::ShowMessage(platform::TMessageKind::Warning, FromCp1251(e.what()), this);
    }
    // This window is among the observers: shown, it reads the list again with the others.
    m_observers.Notify([&](core::TCommentObserver &o) { o.CommentChanged(change); });
    // A hidden window skips the refresh in its own CommentChanged, so it refreshes here directly.
    if (!isVisible())
        Refresh();
}

void TFormComments::ShowStatus() {
    int shown = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        shown += m_list->topLevelItem(i)->isHidden() ? 0 : 1;
    // For example, "3 of 10" when three of ten rows pass the filter; each warning of the last
    // overview follows on its own line.
    QString text =
        m_rows.empty() ? texts::CommentsNone() : texts::CommentsCount(shown, static_cast<int>(m_rows.size()));
    for (const std::string &w : m_warnings)
        text += QLatin1Char('\n') + FromCp1251(w);
    m_status->setText(text);
}

void TFormComments::OpenCurrent() {
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item || item->isHidden())
        return;
    const auto index = static_cast<size_t>(item->data(kTitle, Qt::UserRole).toInt());
    if (index >= m_rows.size())
        return;
    const core::TCommentRow &row = m_rows[index];
    // A comment without a text has nothing to open; its text is in the tooltip.
    if (row.TextPath.empty()) {
        platform::ShowMessage(platform::TMessageKind::Information, texts::CommentTextMissing(FromCp1251(row.Base)),
                              this);
        return;
    }
    if (OnOpenComment)
        OnOpenComment(row.TextPath, row.Number);
}

// Enter in the filter or the list opens the current comment, and Delete with no modifier in the
// list deletes it. Up and Down in the filter go to the list; all other keys take the usual way.
bool TFormComments::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && (watched == m_filter || watched == m_list)) {
            OpenCurrent();
            return true;
        }
        if (watched == m_list && k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            DeleteCurrent();
            return true;
        }
        // Up and down in the filter move through the list, so the hands stay on the keys.
        if (watched == m_filter && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)) {
            // The key is sent on to the list and then consumed, so the filter edit does not also
            // act on it.
            QApplication::sendEvent(m_list, event);
            return true;
        }
    }
    return TMSForm::eventFilter(watched, event);
}

void TFormComments::keyPressEvent(QKeyEvent *event) {
    // Escape closes the window without passing the key on.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TMSForm::keyPressEvent(event);
}

} // namespace ui
