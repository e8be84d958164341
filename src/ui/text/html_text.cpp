/*
 * Drives the viewer of one text window. The constructor builds the viewer, its popup menu and a
 * one-second hover timer from the collection's layout records, and LoadText shows a path and loads
 * the note ranges of its file. The viewer's signals then feed HistoryChange, which keeps the
 * trees, the editor and the notes in step with the document shown; MouseMove, which reddens links
 * and shows notes as tooltips; and RightClick, which opens the popup. Popup entries run through
 * the text window first, then the dispatcher.
 */
#include "ui/text/html_text.h"

#include "core/collection/collection.h"
#include "core/commands/commands.h"
#include "core/layout/layout_fields.h"
#include "core/text_window/text_path.h"
#include "core/viewer/viewer_paths.h"

#include "platform/html_viewer.h"
#include "platform/qt_text.h"

#include "ui/annotations/edit_html.h"
#include "ui/controls/command_dispatcher.h"
#include "ui/controls/ui_texts.h"
#include "ui/text/busy_cursor.h"
#include "ui/text/form_text_control.h"
#include "ui/text/text_control.h"
#include "ui/text/text_images.h"
#include "ui/tree/tree_navigator.h"

#include <QTextBlock>
#include <QToolTip>

#include <exception>

namespace ui {

using platform::FromCp1251;

namespace {

// Hover time in milliseconds before a note's tooltip appears.
constexpr int kHoverInterval = 1000;

// The run of text that carries the same link as the character at pos, within its block.
std::pair<int, int> LinkRange(QTextDocument *doc, int pos, const QString &href) {
    // Walks the block's fragments, growing a run while they carry href and dropping it at the
    // first other fragment unless pos falls before its end. Example: runs at 10–20 and 40–50 with
    // the same href and pos 45: the first run is dropped at the gap and the second is kept. When
    // no run is found the result is {-1, -1}.
    const QTextBlock block = doc->findBlock(pos);
    int start = -1;
    int end = -1;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const bool same = f.charFormat().isAnchor() && f.charFormat().anchorHref() == href;
        if (same && start < 0)
            start = f.position();
        if (same)
            end = f.position() + f.length();
        if (!same && start >= 0) {
            if (pos < end)
                break;
            start = end = -1;
        }
    }
    return {start, end};
}

} // namespace

THtmlText::THtmlText(TTextControl *owner, TCommandDispatcher &commands, TTreeNavigator &trees,
                     const core::TCollection &collection, QWidget *parent)
    : QObject(owner), m_owner(owner), m_commands(commands), m_trees(trees), m_collection(collection) {
    setObjectName(QStringLiteral("HtmlText"));
    const core::RData *popupRecord = nullptr;
    for (const core::RData &r : collection.LayoutRecords) {
        if (r.Kind == core::kKindTextHtml && !m_viewer) {
            m_viewer = new platform::THtmlViewer(&collection, parent);
            // QRect(QPoint, QPoint) takes inclusive corners, hence the -1: margins Left 10 and
            // Right 110 give a width of 100.
            ViewerBounds =
                QRect(QPoint(r.Margins.Left, r.Margins.Top), QPoint(r.Margins.Right - 1, r.Margins.Bottom - 1));
        } else if (r.Kind == core::kKindTextPopup && !popupRecord) {
            popupRecord = &r;
        }
    }
    // A layout without a texthtml record still gets its viewer.
    if (!m_viewer)
        m_viewer = new platform::THtmlViewer(&collection, parent);
    m_viewer->setObjectName(QStringLiteral("TextViewer"));
    m_viewer->SetDefFontName(QStringLiteral("Times New Roman Cyr"));
    m_viewer->SetHistoryMaxCount(1);
    m_viewer->setFrameShape(QFrame::NoFrame);
    connect(m_viewer, &platform::THtmlViewer::HistoryChanged, this, &THtmlText::HistoryChange);
    connect(m_viewer, &platform::THtmlViewer::MouseMoved, this, &THtmlText::MouseMove);
    connect(m_viewer, &platform::THtmlViewer::RightClicked, this, &THtmlText::RightClick);

    m_popup = new QMenu(m_viewer);
    m_popup->setObjectName(QStringLiteral("TextPopup"));
    if (popupRecord) {
        const QList<QIcon> images = TextImageList();
        for (size_t i = 0; i < popupRecord->Captions.size(); ++i) {
            auto *item = new TMSeSkinItem(FromCp1251(popupRecord->Captions[i]), m_popup);
            // The caption count decides how many entries there are; entries beyond the Actions,
            // ShortCuts or image lists get no command, shortcut or icon.
            item->Data = i < popupRecord->Actions.size() ? popupRecord->Actions[i] : std::string();
            if (i < popupRecord->ShortCuts.size() && !popupRecord->ShortCuts[i].empty()) {
                item->setShortcut(
                    QKeySequence::fromString(FromCp1251(popupRecord->ShortCuts[i]), QKeySequence::PortableText));
                // The editor runs shortcuts pressed in the viewer; the menu only shows them.
                item->setShortcutContext(Qt::WidgetShortcut);
            }
            if (i < static_cast<size_t>(images.size()))
                item->setIcon(images[static_cast<qsizetype>(i)]);
            // The entry is captured so that PopupClick reads its Data as it stands at the click,
            // which RightClick may have rewritten.
            connect(item, &QAction::triggered, this, [this, item] { PopupClick(item); });
            m_popup->addAction(item);
            m_items.append(item);
        }
    }

    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setInterval(kHoverInterval);
    m_hoverTimer->setSingleShot(true);
    connect(m_hoverTimer, &QTimer::timeout, this, &THtmlText::HoverTimerFired);
}

void THtmlText::LoadText(const std::string &path) {
    // The busy cursor ends on every return, including the early one for a path that does not
    // split.
    TBusyScope busy;
    const auto split = core::SplitTextPath(path);
    if (!split)
        return;
    const std::string full = split->File;
    TEditHTML *editor = m_owner->Annotations();
    // While this is set, a HistoryChange run during the load leaves the look and the notes alone;
    // they are loaded below for the requested file.
    m_loading = true;
    const int index = core::IndexInHistory(m_viewer->History(), full);
    // A text that cannot be shown leaves the one shown before.
    if (index < 0) {
        if (editor->OpenDocument(full))
            m_viewer->SetVScrollPos(split->Scroll);
    } else {
        // The document shown: no reload, only the scroll position of the new path.
        m_viewer->SetHistoryIndex(index);
        editor->TakeUpDocument();
        m_viewer->SetVScrollPos(split->Scroll);
    }
    m_loading = false;
    m_noteRanges = core::LoadNoteRanges(m_collection, full);
    m_notesOf = full;
    // Resetting the hover range keeps a stale index from reaching the new ranges.
    m_hoverRange = -1;
}

void THtmlText::HistoryChange() {
    TEditHTML *editor = m_owner->Annotations();
    if (editor)
        editor->TakeUpDocument();
    // The link mark belongs to the old document, so it goes, and setting m_linkStart to -1 lets
    // the next mouse move mark a link again.
    m_viewer->setExtraSelections({});
    m_linkStart = -1;
    const std::string &current = m_viewer->CurrentFile();
    // Files compare without case; a link into the same file keeps its loaded notes.
    if (!m_loading && !core::SameTextNoCase(current, m_notesOf)) {
        // Reached through a link: the document takes its own look and its own notes.
        if (editor)
            editor->ApplyDocumentLook(current);
        m_noteRanges = core::LoadNoteRanges(m_collection, current);
        m_notesOf = current;
        m_hoverRange = -1;
    }
    const std::vector<std::string> titles = m_viewer->Titles();
    const int index = m_viewer->HistoryIndex();
    if (titles.empty() || index < 0 || index >= static_cast<int>(titles.size()))
        return;
    const std::string &title = titles[static_cast<size_t>(index)];
    // An unchanged title neither moves the trees nor reports a visit, so coming back to the same
    // title is not reported again.
    if (core::SameTextNoCase(title, m_lastTitle))
        return;
    m_trees.SelectByCaption(title);
    if (m_owner->Owner()->OnVisited)
        m_owner->Owner()->OnVisited(m_trees.SectionIndex(), title, std::string(core::FileNameOf(current)));
    m_lastTitle = title;
}

void THtmlText::MouseMove(const QPoint &viewportPoint) {
    MarkLinkUnderMouse(viewportPoint);
    const int pos = m_viewer->CharPosAt(viewportPoint);
    // Negative when the mouse is off the text or off every note range.
    const int range = pos >= 0 ? core::NoteRangeAt(m_noteRanges, pos) : -1;
    if (range < 0) {
        m_hoverTimer->stop();
        if (!m_shownNote.isEmpty()) {
            QToolTip::hideText();
            m_shownNote.clear();
        }
        return;
    }
    m_hoverPoint = m_viewer->viewport()->mapToGlobal(viewportPoint);
    // Moving straight into another range hides the open tooltip; the timer then starts afresh for
    // the new range.
    if (range != m_hoverRange && !m_shownNote.isEmpty()) {
        QToolTip::hideText();
        m_shownNote.clear();
    }
    m_hoverRange = range;
    // The timer is not restarted while it runs, so the hover time counts from entering a range,
    // not from the last move.
    if (m_shownNote.isEmpty() && !m_hoverTimer->isActive())
        m_hoverTimer->start();
}

void THtmlText::HoverTimerFired() {
    // Guards against an index that no longer fits the ranges.
    if (m_hoverRange < 0 || m_hoverRange >= static_cast<int>(m_noteRanges.size()))
        return;
    m_shownNote = FromCp1251(m_noteRanges[static_cast<size_t>(m_hoverRange)].Note);
    // An empty note shows nothing and leaves m_shownNote empty, so the next move inside the range
    // starts the timer again.
    if (!m_shownNote.isEmpty())
        QToolTip::showText(m_hoverPoint, m_shownNote, m_viewer);
}

void THtmlText::MarkLinkUnderMouse(const QPoint &viewportPoint) {
    // Links turn red under the mouse.
    const QString href = m_viewer->anchorAt(viewportPoint);
    const int pos = href.isEmpty() ? -1 : m_viewer->CharPosAt(viewportPoint);
    const auto [start, end] = pos >= 0 ? LinkRange(m_viewer->document(), pos, href) : std::pair<int, int>{-1, -1};
    // Only a change of run redraws; moving within the same link keeps its selection.
    if (start == m_linkStart)
        return;
    m_linkStart = start;
    if (start < 0) {
        m_viewer->setExtraSelections({});
        return;
    }
    QTextEdit::ExtraSelection link;
    link.cursor = QTextCursor(m_viewer->document());
    link.cursor.setPosition(start);
    link.cursor.setPosition(end, QTextCursor::KeepAnchor);
    link.format.setForeground(QColor(Qt::red));
    m_viewer->setExtraSelections({link});
}

void THtmlText::RightClick(const QPoint &globalPoint, const QString &, const QString &pictureAlt) {
    TMSeSkinItem *entry = nullptr;
    // The first entry whose command contains delcomment, in any case, is the one adjusted.
    for (TMSeSkinItem *item : m_items)
        if (core::AsciiLowerCase(item->Data).find("delcomment") != std::string::npos) {
            entry = item;
            break;
        }
    if (entry) {
        // Over a comment picture the entry carries the picture's alt text and shows; elsewhere it
        // is reset and hidden.
        if (pictureAlt.contains(texts::CommentAltMarker())) {
            entry->Data = "delcomment=" + platform::ToCp1251(pictureAlt);
            entry->setVisible(true);
        } else {
            entry->Data = "delcomment";
            entry->setVisible(false);
        }
    }
    if (!m_items.isEmpty())
        m_popup->popup(globalPoint);
}

bool THtmlText::RunShortcut(const QKeySequence &pressed) {
    for (TMSeSkinItem *item : m_items) {
        if (item->shortcut().isEmpty() || item->shortcut() != pressed || core::SameCommand(item->Data, "copytext"))
            continue;
        item->trigger();
        return true;
    }
    return false;
}

void THtmlText::PopupClick(TMSeSkinItem *item) {
    TEditHTML *editor = m_owner->Annotations();
    // The editor's delete-comment entry is handled by the editor, so it is not dispatched here.
    if (editor && item == editor->DeleteCommentItem())
        return; // the editor's entry
    const std::string &command = item->Data;
    if (!m_owner->RunOwnCommand(command))
        m_commands.ExecuteCommand(command);
}

} // namespace ui
