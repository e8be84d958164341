#pragma once
// The annotation editor of a text window. It keeps the HTML source of the shown document with the
// reader's comments put in as small pictures (comment marks), stores the comments in the work
// folder, marks the hits of a search in colour, and serves the display settings: text colour,
// background colour and font size.
//
// Comments and anchors: core/annotations (comment_file.h, anchor_file.h, comment_anchors.h,
// anchor_store.h). The anchors of the shown document are written whenever a comment is added,
// placed again or deleted, so a crash loses no comment; reading a document never writes them.
// Another reader's changes of the same files meanwhile are kept (anchor_store.h).
#include "core/annotations/anchor_store.h"
#include "core/annotations/annotation_names.h"
#include "core/annotations/comment_anchors.h"
#include "core/annotations/comment_observer.h"
#include "core/annotations/search_marks.h"
#include "core/settings/options_observer.h"
#include "core/text_window/view_settings.h"

#include "ui/controls/share_types.h"

#include <QColor>
#include <QCursor>
#include <QList>
#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TCursorList;
class THtmlViewer;
} // namespace platform

namespace core {
class TCollection;
class TProgressSink;
struct TGeneralOptions;
} // namespace core

namespace ui {

class TCommandDispatcher;
class TCommentDialog;
class TEditHTML;

// What the editors reach outside their text windows; each may be missing: no comment can then be
// written, the comment cursor is the cross, long markings show no progress, Ctrl+F does nothing.
struct TEditorServices {
    TCommentDialog *CommentDialog = nullptr;
    platform::TCursorList *Cursors = nullptr;
    core::TProgressSink *Progress = nullptr;
    TCommandDispatcher *Commands = nullptr;
};

// The editors of every text window: a change of the view settings redraws them all. The group also
// knows the collection and the names of the annotation files of its texts.
class TEditorGroup : public core::TOptionsObserver {
public:
    explicit TEditorGroup(core::TCollection &collection);
    ~TEditorGroup() override;
    TEditorGroup(const TEditorGroup &) = delete;
    TEditorGroup &operator=(const TEditorGroup &) = delete;

    core::TCollection &Collection;
    core::TGeneralOptions &Options;

    void Add(TEditHTML *editor) { m_editors.append(editor); }
    void Remove(TEditHTML *editor) { m_editors.removeAll(editor); }
    const QList<TEditHTML *> &Editors() const { return m_editors; }
    // Every spin button and size edit shows DefFontSize, and every document is redrawn.
    void ApplyViewSettings();
    // While ApplyViewSettings moves the spin buttons: those moves are no changes of the user's.
    bool Applying() const { return m_applying; }

    const TEditorServices &Services() const { return m_services; }
    void SetServices(const TEditorServices &services) { m_services = services; }
    // From now on the editors tell their changes of the view settings and of comments to these
    // lists (which must outlive the group), and the group redraws them on every change of the view
    // settings told there, whoever made it. Without lists the editors redraw the group at once.
    void Observe(core::TOptionsObservers &options, core::TCommentObservers &comments);
    // An editor changed DefFontColor, DefBackGround or DefFontSize.
    void ViewSettingsChanged();
    // An editor stored a change of a comment.
    void CommentChanged(const core::TCommentChange &change);
    void OptionsChanged(const core::TGeneralOptions &options, core::TOptionsPart part) override;

    // The base names of the annotation files, from every text of the contents lists (read when
    // first asked).
    const core::TAnnotationNames &Names();

    // Whether a problem of a file is new to the reader: each is told once while it stays the same.
    bool FirstTime(const std::filesystem::path &file, const std::string &problem);

private:
    QList<TEditHTML *> m_editors;
    std::map<std::filesystem::path, std::string> m_told;
    bool m_applying = false;
    std::unique_ptr<core::TAnnotationNames> m_names;
    TEditorServices m_services;
    core::TOptionsObservers *m_optionsObservers = nullptr;
    core::TCommentObservers *m_commentObservers = nullptr;
};

class TEditHTML : public QObject {
    Q_OBJECT
public:
    // Takes over the clicks of the buttons "insertcomment", "setcolortext" and "setcolorfon", of the
    // popup entry "delcomment", the size edit and spin button (each may be missing), and the
    // viewer's mouse and keys. group: the editors of all text windows (it must outlive this one); its
    // services give the comment window, the cursors, the progress window and the dispatcher.
    TEditHTML(QObject *owner, TEditorGroup &group, platform::THtmlViewer *viewer,
              const QList<TMSeSkinItem *> &popupItems, TMSeSkinEdit *sizeEdit, TMSeSkinSpinButton *sizeSpin,
              const QList<TMSeSkinButton *> &buttons);
    // Saves the anchors of the shown document.
    ~TEditHTML() override;

    platform::THtmlViewer *Viewer() const { return m_viewer; }
    // The controls it took over; null when missing.
    TMSeSkinButton *CommentButton() const { return m_btnComm; }
    TMSeSkinButton *TextColorButton() const { return m_btnColorFont; }
    TMSeSkinButton *BackgroundColorButton() const { return m_btnColorBack; }
    TMSeSkinItem *DeleteCommentItem() const { return m_delComm; }
    TMSeSkinSpinButton *SizeSpin() const { return m_sizeSpin; }
    TMSeSkinEdit *SizeEdit() const { return m_sizeEdit; }

    // The HTML source of the shown document, comment marks and search marks included.
    const std::string &Source() const { return m_source; }
    // Its program path.
    const std::string &CurrentFile() const { return m_currentFile; }
    // Source before the search marks; empty while none are shown.
    const std::string &Backup() const { return m_backup; }
    // The anchors of the shown document.
    const core::TCommentMarks &Marks() const { return m_marks; }
    const std::vector<core::TCommentAnchor> &Anchors() const { return m_marks.Anchors; }
    // The anchors differ from the anchor file.
    bool AnchorsChanged() const { return m_changed; }
    // The next click into the text places a comment.
    bool CommentMode() const { return m_commentMode; }
    // Position and length in Source of the last click or selection.
    int SelStart() const { return m_selStart; }
    int SelLength() const { return m_selLength; }

    // Search marks are in Source, Backup holds it without them. The search window's walk clears it
    // while the marks are still there, so that a new search takes them out first.
    bool HitsShown() const { return m_hitsShown; }
    void SetHitsShown(bool shown) { m_hitsShown = shown; }
    // Esc: the marking of hits ends.
    bool MarkingStopped() const { return m_stopMarking; }
    void SetStopMarking(bool stop) { m_stopMarking = stop; }

    // Loads the document with the look it takes and its comments; false when the viewer cannot
    // read it (the shown document then stays).
    bool OpenDocument(const std::string &path);
    // Adopts the viewer's current document: its source and its file. A document other than the one
    // whose comments are in Source (reached through a link, say) gets its own comments.
    void TakeUpDocument();
    // Shows Source in the viewer with the current defaults, keeping the scroll position.
    void RenderSource();
    // Sets the viewer's defaults and the annotation controls for a document that the viewer now
    // shows (also one reached through a link).
    void ApplyDocumentLook(const std::string &path);

    // Every text window: spin button and size edit show DefFontSize, and the document is redrawn.
    void ApplyViewSettings() { m_group.ViewSettingsChanged(); }
    TEditorGroup &Group() const { return m_group; }

    // The annotation files of the shown document.
    std::filesystem::path AnchorFile() const;
    std::filesystem::path CommentFile() const;

    // Puts the stored comments of the shown document into Source.
    void LoadAnnotations();
    // Writes the anchors when they changed; false (and a message) when that failed, and they stay
    // changed. Never writes over an anchor file that could not be read.
    bool SaveAnchors();
    // The source of the shown document without comment marks.
    const std::string &PlainSource() const { return m_plain; }
    // core::PictureAt of Source at SelStart.
    int PictureAt(bool startWanted) const;
    // The text's cursor: the comment cursor in comment mode, otherwise the viewer's own.
    void UpdateCursor();
    // Places a new comment at SelStart in comment mode (its window is shown first).
    void InsertComment();
    // The next number of the comment file, -1 when it cannot be issued (the reader is told).
    int NextCommentNumber();
    // Shows comment N in the comment window; true when it was stored with OK.
    bool EditComment(int number);
    // The comment mark at SelStart (or right before it): edited, or deleted when deleting.
    void OpenCommentAt(bool deleting);
    // The number in "Комментарий$N$" of text, -1 when none.
    int CommentNumberOf(const std::string &text) const;
    // Removes N's block from the comment file; false when that failed (the reader is told).
    bool DeleteComment(int number);
    // Comment mode for a comment of this document whose mark is lost: the next click into the text
    // puts its mark there, without asking for its text. False (nothing changes) when its mark is
    // shown.
    bool PlaceCommentAgain(int number);
    // The comment that the next click places again, -1 for a new one.
    int CommentToPlace() const { return m_placing; }
    // Scrolls the view to the mark of comment N; false when the document has none.
    bool ShowComment(int number);

    // Marks every hit of the words (Windows-1251) in the text, in the colours of the options.
    void HighlightHits(const std::vector<std::string> &words, bool matchCase, bool wholeWord);
    // Marks every hit of the words' forms (core/search/forms_find.h; a word may be a phrase).
    void HighlightForms(const std::vector<std::string> &words);
    // Takes the search marks out again; true when there were some.
    bool ClearHighlights();
    bool Marking() const { return m_marking; }

    void BtnColorFontClick();
    void BtnColorBackClick();
    void BtnCommClick();
    void DelCommClick();
    // A new spin button position: 8 to 48 becomes DefFontSize, any other is refused; either way
    // ApplyViewSettings runs.
    void SizeSpinChange(int position);
    // Moves the spin button and runs its change even when it already stands there.
    void SetSpinPosition(int position);
    void SizeEditChange();
    void SizeEditDone();

    // The viewer's events.
    void ViewerMouseUp(Qt::MouseButton button);
    void ViewerPictureClick(Qt::MouseButton button, int displayPos);
    void ViewerMouseMove(const QPoint &viewportPoint);
    void ViewerRightClick(const QPoint &globalPoint);

    // The colour dialog; tests put their own answer here. nullopt: cancelled.
    using TColorChooser = std::function<std::optional<QColor>(const QColor &initial, const QString &title)>;
    void SetColorChooser(TColorChooser choose) { m_chooseColor = std::move(choose); }
    // The comment window for comment N with its lines; the lines typed on OK, nullopt on Cancel.
    // Tests put their own answer here.
    using TCommentAsker =
        std::function<std::optional<std::vector<std::string>>(int number, const std::vector<std::string> &lines)>;
    void SetCommentAsker(TCommentAsker ask) { m_askComment = std::move(ask); }
    // Told after the search marks went away (the search window starts its walk anew).
    void SetOnHighlightsCleared(std::function<void()> told) { m_onHighlightsCleared = std::move(told); }
    // The progress window of long markings (null: the group's).
    void SetProgress(core::TProgressSink *progress) { m_progress = progress; }
    // How often the marking lets events in (Esc among them) and moves the progress bar.
    void SetPumpInterval(int64_t ms) { m_pumpIntervalMs = ms; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetViewerDefaults(const core::TViewSettings &settings);
    bool ViewerKeyDown(QKeyEvent *event);
    void SetAnnotationControlsEnabled(bool enabled);
    std::string BaseName() const;
    // Source positions of the viewer's selection; false when its start has none.
    bool MapSelection(int displayStart, int displayLength);
    void ShowProblem(const std::string &text) const;
    void ShowWarning(const QString &text) const;
    // Search marks gone without a reload (the document changed, or the marking stopped).
    void DropHighlights();
    void LoadSource(const std::string &html);
    void ShowCommentCursor(bool shown);
    void HideDelComm();
    // One past the source of the displayed character that starts at pos (a whole entity or tag).
    int SourceEndOf(int pos) const;
    // A new comment at SelStart (its number, its text, its mark), or the comment being placed
    // again: stored whole or not at all, with one message when it fails.
    void AddComment();
    // Deletes comment N, whose mark starts at p in Source: its text, then its mark.
    void RemoveComment(int p, int number);
    // Shows a change of the marks that core::AddCommentMark or RemoveCommentMark saved.
    void ShowSavedMarks(const core::TMarkSaved &saved);
    void Highlight(const std::vector<std::string> &words, bool matchCase, bool wholeWord, bool forms);

    platform::THtmlViewer *m_viewer = nullptr;
    TMSeSkinButton *m_btnComm = nullptr;
    TMSeSkinButton *m_btnColorFont = nullptr;
    TMSeSkinButton *m_btnColorBack = nullptr;
    TMSeSkinItem *m_delComm = nullptr;
    TMSeSkinSpinButton *m_sizeSpin = nullptr;
    TMSeSkinEdit *m_sizeEdit = nullptr;
    std::string m_commentPicture; // file name of the comment picture, as the marks name it
    bool m_hitsShown = false;
    bool m_stopMarking = false;
    bool m_changed = false;
    bool m_commentMode = false;
    std::string m_source;
    std::string m_currentFile;
    std::filesystem::path m_workDir;
    int m_selStart = 0;
    int m_selLength = 0;
    std::string m_backup;
    core::TCommentMarks m_marks;
    TColorChooser m_chooseColor;
    TCommentAsker m_askComment;
    std::function<void()> m_onHighlightsCleared;
    core::TProgressSink *m_progress = nullptr;
    int64_t m_pumpIntervalMs = 30;

    TEditorGroup &m_group;
    core::TGeneralOptions &m_options;
    QList<TMSeSkinItem *> m_popupItems;
    bool m_inSpinChange = false;
    std::string m_annotationsOf; // the document whose comments are in Source and Marks
    bool m_maySave = true;       // false: its anchor file could not be read
    std::string m_problem;       // why, for the reader
    core::TAnchorStore m_store;  // its anchor file as read or last written
    std::string m_plain;         // its source without comment marks
    int m_placing = -1;          // the comment the next click places again
    bool m_marking = false;
    int m_rightClickDisplay = -1;      // document position of the picture last right-clicked
    QPointer<QWidget> m_messageParent; // the viewer while it lives (it may go before the editor)
    QCursor m_viewerCursor;
    bool m_commentCursorShown = false;
};

} // namespace ui
