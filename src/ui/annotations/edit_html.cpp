#include "ui/annotations/edit_html.h"

#include "core/annotations/annotation_error.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_mark.h"
#include "core/annotations/comment_overview.h"
#include "core/collection/collection.h"
#include "core/commands/commands.h"
#include "core/common/message_sink.h"
#include "core/search/hit_ranges.h"
#include "core/settings/general_options.h"
#include "core/text/codepage.h"
#include "core/viewer/html_source.h"

#include "platform/cursor_list.h"
#include "platform/html_document.h"
#include "platform/html_viewer.h"
#include "platform/message_sink.h"
#include "platform/qt_color.h"
#include "platform/qt_text.h"

#include "ui/annotations/annotation_texts.h"
#include "ui/annotations/comment_dialog.h"
#include "ui/annotations/comment_form.h"
#include "ui/annotations/progr.h"
#include "ui/controls/command_dispatcher.h"
#include "ui/controls/ui_texts.h"
#include "ui/text/busy_cursor.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>

#include <chrono>
#include <exception>
#include <set>
#include <utility>

namespace ui {

namespace {

// Characters marked between two looks at the clock.
constexpr size_t kMarkStep = 1024;

std::optional<QColor> AskColor(const QColor &initial, const QString &title) {
    const QColor c = QColorDialog::getColor(initial, nullptr, title);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

int64_t ClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Shows the progress window once a long step has taken a while, and hides it at the end.
class TPacedProgress {
public:
    explicit TPacedProgress(core::TProgressSink *sink) : m_sink(sink) {}
    ~TPacedProgress() {
        if (m_shown)
            m_sink->SetVisible(false);
    }
    TPacedProgress(const TPacedProgress &) = delete;
    TPacedProgress &operator=(const TPacedProgress &) = delete;

    void Idle(size_t done, size_t total) {
        if (m_sink) {
            if (!m_shown) {
                m_sink->SetVisible(true);
                m_shown = true;
            }
            m_sink->SetMaximum(static_cast<int>(std::min<size_t>(total, INT32_MAX)));
            m_sink->SetPosition(static_cast<int>(std::min<size_t>(done, INT32_MAX)));
        }
        QCoreApplication::processEvents();
    }

private:
    core::TProgressSink *m_sink;
    bool m_shown = false;
};

} // namespace

TEditorGroup::TEditorGroup(core::TCollection &collection) : Collection(collection), Options(collection.Options) {}

const core::TAnnotationNames &TEditorGroup::Names() {
    if (!m_names)
        m_names = std::make_unique<core::TAnnotationNames>(
            core::PathsOf(core::ContentsTexts(Collection, Collection.LayoutRecords)));
    return *m_names;
}

bool TEditorGroup::FirstTime(const std::filesystem::path &file, const std::string &problem) {
    auto [it, added] = m_told.emplace(file, problem);
    if (added || it->second != problem) {
        it->second = problem;
        return true;
    }
    return false;
}

void TEditorGroup::ApplyViewSettings() {
    const int size = Options.DefFontSize;
    m_applying = true;
    for (TEditHTML *e : m_editors) {
        if (e->SizeSpin())
            e->SizeSpin()->SetPosition(size);
        if (e->SizeEdit() && e->SizeEdit()->text() != QString::number(size))
            e->SizeEdit()->setText(QString::number(size));
    }
    m_applying = false;
    for (TEditHTML *e : m_editors)
        e->RenderSource();
}

TEditorGroup::~TEditorGroup() {
    if (m_optionsObservers)
        m_optionsObservers->Remove(this);
}

void TEditorGroup::Observe(core::TOptionsObservers &options, core::TCommentObservers &comments) {
    if (m_optionsObservers)
        m_optionsObservers->Remove(this);
    m_optionsObservers = &options;
    m_commentObservers = &comments;
    options.Add(this);
}

void TEditorGroup::ViewSettingsChanged() {
    if (!m_optionsObservers) {
        ApplyViewSettings();
        return;
    }
    m_optionsObservers->Notify(
        [this](core::TOptionsObserver &o) { o.OptionsChanged(Options, core::TOptionsPart::TextView); });
}

void TEditorGroup::CommentChanged(const core::TCommentChange &change) {
    if (m_commentObservers)
        m_commentObservers->Notify([&](core::TCommentObserver &o) { o.CommentChanged(change); });
}

void TEditorGroup::OptionsChanged(const core::TGeneralOptions &, core::TOptionsPart part) {
    if (part == core::TOptionsPart::TextView)
        ApplyViewSettings();
}

TEditHTML::TEditHTML(QObject *owner, TEditorGroup &group, platform::THtmlViewer *viewer,
                     const QList<TMSeSkinItem *> &popupItems, TMSeSkinEdit *sizeEdit, TMSeSkinSpinButton *sizeSpin,
                     const QList<TMSeSkinButton *> &buttons)
    : QObject(owner), m_viewer(viewer), m_sizeSpin(sizeSpin), m_sizeEdit(sizeEdit), m_chooseColor(AskColor),
      m_group(group), m_options(group.Options), m_popupItems(popupItems) {
    setObjectName(QStringLiteral("EditHTML"));
    m_group.Add(this);
    m_commentPicture = core::CommentPictureName(group.Collection.CommentPicturePath);
    m_workDir = group.Collection.WorkFolder;
    std::error_code ec;
    if (!m_workDir.empty())
        std::filesystem::create_directories(m_workDir, ec); // a failure shows when a comment is written
    m_askComment = [this](int, const std::vector<std::string> &lines) -> std::optional<std::vector<std::string>> {
        TCommentDialog *dialog = m_group.Services().CommentDialog;
        if (!dialog)
            return std::nullopt;
        return dialog->Edit(lines);
    };

    for (TMSeSkinButton *b : buttons) {
        if (!m_btnComm && core::SameCommand(b->Action, "insertcomment"))
            m_btnComm = b;
        else if (!m_btnColorFont && core::SameCommand(b->Action, "setcolortext"))
            m_btnColorFont = b;
        else if (!m_btnColorBack && core::SameCommand(b->Action, "setcolorfon"))
            m_btnColorBack = b;
    }
    for (TMSeSkinItem *item : popupItems)
        if (!m_delComm && core::SameCommand(item->Data, "delcomment"))
            m_delComm = item;

    if (m_btnComm)
        connect(m_btnComm, &QToolButton::clicked, this, &TEditHTML::BtnCommClick);
    if (m_btnColorFont)
        connect(m_btnColorFont, &QToolButton::clicked, this, &TEditHTML::BtnColorFontClick);
    if (m_btnColorBack)
        connect(m_btnColorBack, &QToolButton::clicked, this, &TEditHTML::BtnColorBackClick);
    if (m_delComm)
        connect(m_delComm, &QAction::triggered, this, &TEditHTML::DelCommClick);
    if (m_sizeSpin) {
        m_sizeSpin->SetRange(0, 100);
        connect(m_sizeSpin, &TMSeSkinSpinButton::PositionChanged, this, &TEditHTML::SizeSpinChange);
    }
    if (m_sizeEdit) {
        connect(m_sizeEdit, &QLineEdit::textChanged, this, &TEditHTML::SizeEditChange);
        connect(m_sizeEdit, &QLineEdit::editingFinished, this, &TEditHTML::SizeEditDone);
    }
    for (TMSeSkinButton *b : {m_btnComm, m_btnColorFont, m_btnColorBack})
        if (b)
            b->installEventFilter(this);
    if (m_viewer) {
        m_messageParent = m_viewer;
        m_viewer->installEventFilter(this);
        m_viewerCursor = m_viewer->viewport()->cursor();
        connect(m_viewer, &platform::THtmlViewer::MouseReleased, this,
                [this](Qt::MouseButton button, const QPoint &) { ViewerMouseUp(button); });
        connect(m_viewer, &platform::THtmlViewer::PictureClicked, this, &TEditHTML::ViewerPictureClick);
        connect(m_viewer, &platform::THtmlViewer::MouseMoved, this, &TEditHTML::ViewerMouseMove);
        connect(m_viewer, &platform::THtmlViewer::RightClicked, this,
                [this](const QPoint &globalPoint, const QString &, const QString &) { ViewerRightClick(globalPoint); });
    }
    // The anchors are on the disk before the application's windows go.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { SaveAnchors(); });
    // The size controls show the size in use from the start; that is no change of the user's.
    const int size = m_options.DefFontSize;
    m_inSpinChange = true;
    if (m_sizeSpin)
        m_sizeSpin->SetPosition(size);
    if (m_sizeEdit)
        m_sizeEdit->setText(QString::number(size));
    m_inSpinChange = false;
}

TEditHTML::~TEditHTML() {
    // The viewer may be gone already (it lives in the tree window); saving needs only the marks.
    SaveAnchors();
    m_group.Remove(this);
}

void TEditHTML::SetViewerDefaults(const core::TViewSettings &s) {
    if (!m_viewer)
        return;
    m_viewer->SetDefFontColor(platform::FromWindowsColor(s.FontColor));
    m_viewer->SetDefBackground(platform::FromWindowsColor(s.Background));
    m_viewer->SetDefFontSize(s.FontSize);
}

void TEditHTML::SetAnnotationControlsEnabled(bool enabled) {
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_btnComm, m_btnColorFont, m_btnColorBack, m_sizeSpin, m_sizeEdit})
        if (w)
            w->setEnabled(enabled);
}

void TEditHTML::ApplyDocumentLook(const std::string &path) {
    SetViewerDefaults(core::ViewSettingsFor(path, m_options));
    SetAnnotationControlsEnabled(core::TakesAnnotations(path));
}

void TEditHTML::ShowProblem(const std::string &text) const {
    ShowWarning(platform::FromCp1251(text));
}

void TEditHTML::ShowWarning(const QString &text) const {
    platform::ShowMessage(platform::TMessageKind::Warning, text, m_messageParent.data());
}

void TEditHTML::LoadSource(const std::string &html) {
    m_viewer->LoadFromString(html);
}

bool TEditHTML::OpenDocument(const std::string &path) {
    m_stopMarking = false;
    SetViewerDefaults(core::ViewSettingsFor(path, m_options));
    if (!m_viewer)
        return false;
    // The shown document's anchors go to the disk first; the new one gets its comments once the
    // viewer has it (also when it is the same file read afresh).
    SaveAnchors();
    const std::string before = m_annotationsOf;
    m_annotationsOf.clear();
    if (!m_viewer->LoadFile(path)) {
        // The shown document stays, with its own look and its comments.
        m_annotationsOf = before;
        ApplyDocumentLook(m_currentFile);
        return false;
    }
    TakeUpDocument();
    ApplyDocumentLook(m_currentFile);
    m_commentMode = false;
    RenderSource();
    return true;
}

void TEditHTML::DropHighlights() {
    const bool had = m_hitsShown;
    m_hitsShown = false;
    m_backup.clear();
    if (had && m_onHighlightsCleared)
        m_onHighlightsCleared();
}

void TEditHTML::TakeUpDocument() {
    if (!m_viewer)
        return;
    const std::string &file = m_viewer->CurrentFile();
    if (file != m_annotationsOf) {
        // Another document: the old one's anchors are saved, and the new one brings its own comments.
        SaveAnchors();
        DropHighlights();
        m_marks = {};
        m_changed = false;
        m_maySave = true;
        m_problem.clear();
        m_store = {};
        m_plain.clear();
        m_placing = -1;
        m_commentMode = false;
        m_rightClickDisplay = -1;
        m_annotationsOf = file;
        m_source = m_viewer->Source();
        m_currentFile = file;
        LoadAnnotations();
        return;
    }
    m_source = m_viewer->Source();
    m_currentFile = file;
}

void TEditHTML::RenderSource() {
    if (!m_viewer)
        return;
    if (core::IsContentsPage(m_currentFile)) {
        SetViewerDefaults(core::kContentsPageView);
        m_viewer->viewport()->update();
        return;
    }
    try {
        const int scroll = m_viewer->VScrollPos();
        SetBusyCursor(true);
        SetViewerDefaults(core::ViewSettingsFor(m_currentFile, m_options));
        // Loading the source that is shown already would only lay the same page out again.
        if (m_source != m_viewer->Source())
            LoadSource(m_source);
        m_viewer->SetVScrollPos(scroll);
        m_viewer->viewport()->update();
        SetBusyCursor(false);
        m_commentMode = false;
        TakeUpDocument();
        UpdateCursor();
    } catch (const std::exception &) {
        // The previous display stays.
        SetBusyCursor(false);
    }
}

std::string TEditHTML::BaseName() const {
    return m_group.Names().BaseOf(m_annotationsOf.empty() ? m_currentFile : m_annotationsOf);
}

std::filesystem::path TEditHTML::AnchorFile() const {
    return core::AnchorFilePath(m_workDir, BaseName());
}

std::filesystem::path TEditHTML::CommentFile() const {
    return core::CommentFilePath(m_workDir, BaseName());
}

void TEditHTML::LoadAnnotations() {
    if (!core::TakesAnnotations(m_currentFile))
        return;
    ClearHighlights();
    m_selLength = 0;
    m_plain = m_source;
    m_store = core::TAnchorStore(AnchorFile());
    core::TLoadedAnnotations l = core::LoadAnnotations(m_source, m_store, m_commentPicture);
    m_marks = std::move(l.Applied.Marks);
    m_maySave = l.MaySave;
    m_problem = l.Problem;
    // Reading writes nothing: a damaged file stays as it is until a comment changes (and is then
    // kept beside the new one), so it is told once while it stays so.
    m_changed = false;
    if (!l.Problem.empty() && m_group.FirstTime(m_store.File(), l.Problem))
        ShowProblem(l.Problem);
    if (l.Applied.Changed)
        RenderSource();
}

bool TEditHTML::SaveAnchors() {
    if (!m_changed || !m_maySave || m_annotationsOf.empty() || !core::TakesAnnotations(m_annotationsOf))
        return true;
    try {
        // The shown marks stay as they are: this runs when the document is left.
        m_store.Save(m_marks.ForSaving());
        m_changed = false;
        return true;
    } catch (const core::EAnnotationFile &e) {
        // The marks stay changed: the next save tries again.
        ShowWarning(platform::ErrorText(e));
        return false;
    }
}

int TEditHTML::PictureAt(bool startWanted) const {
    return core::PictureAt(m_source, m_selStart, startWanted);
}

void TEditHTML::UpdateCursor() {
    if (!m_viewer)
        return;
    ShowCommentCursor(m_commentMode);
}

void TEditHTML::ShowCommentCursor(bool shown) {
    m_commentCursorShown = shown;
    if (!shown) {
        m_viewer->viewport()->setCursor(m_viewerCursor);
        return;
    }
    platform::TCursorList *cursors = m_group.Services().Cursors;
    const QCursor cursor = cursors ? cursors->CursorOr(kCommentCursor, Qt::CrossCursor) : QCursor(Qt::CrossCursor);
    m_viewer->viewport()->setCursor(cursor);
}

int TEditHTML::NextCommentNumber() {
    try {
        return core::NextCommentNumber(CommentFile(), m_marks.ForSaving());
    } catch (const core::EAnnotationFile &e) {
        ShowWarning(platform::ErrorText(e));
        return -1;
    }
}

bool TEditHTML::EditComment(int number) {
    std::optional<std::vector<std::string>> lines;
    try {
        lines = core::CommentTextFor(CommentFile(), number);
    } catch (const core::EAnnotationFile &e) {
        ShowWarning(platform::ErrorText(e));
        return false;
    }
    if (!lines || !m_askComment)
        return false;
    // A comment longer than anyone types (written elsewhere) would hold the window for minutes: it
    // shows the beginning, and stays whole unless the reader changes it.
    bool cut = false;
    const std::vector<std::string> shown = core::CutCommentLines(*lines, core::kMaxCommentChars, &cut);
    if (cut) {
        ShowWarning(texts::CommentShownCut(static_cast<int>(core::kMaxCommentChars)));
        lines = shown;
    }
    for (;;) {
        const std::optional<std::vector<std::string>> typed = m_askComment(number, *lines);
        if (!typed)
            return false;
        if (cut && *typed == shown)
            return true;
        try {
            core::StoreComment(CommentFile(), number, *typed);
            m_group.CommentChanged({core::TCommentChange::Edited, BaseName(), number});
            return true;
        } catch (const core::EAnnotationFile &e) {
            // The reader is told why and gets the typed text back, to try again or copy it away.
            ShowWarning(platform::ErrorText(e));
            lines = typed;
        }
    }
}

void TEditHTML::InsertComment() {
    if (!core::TakesAnnotations(m_currentFile))
        return;
    ClearHighlights();
    m_selLength = 0;
    // On a picture, inside markup or nowhere: comment mode stays for the next click.
    if (!m_commentMode || !core::CanPlaceComment(m_source, m_selStart))
        return;
    if (!m_maySave) {
        // Its anchor could never be written without losing the file we could not read.
        ShowProblem(m_problem);
    } else {
        AddComment();
    }
    m_commentMode = false;
    UpdateCursor();
}

void TEditHTML::AddComment() {
    const int again = std::exchange(m_placing, -1);
    int number = again;
    if (number < 0) {
        number = NextCommentNumber();
        if (number < 0 || !EditComment(number))
            return;
    }
    // No comment text without its mark: when the mark cannot be saved, a new comment's text goes
    // again (its number stays used, as after Cancel).
    const auto dropText = [&] {
        if (again >= 0)
            return;
        try {
            core::DeleteComment(CommentFile(), number);
        } catch (const core::EAnnotationFile &) {
            // It is then listed among the comments without a place, whence it can be deleted.
        }
    };
    try {
        const core::TMarkSaved saved =
            core::AddCommentMark(m_store, m_source, m_marks, m_plain, m_selStart, number, m_commentPicture);
        if (!saved.Done)
            dropText();
        ShowSavedMarks(saved);
        if (saved.Done)
            m_group.CommentChanged(
                {again < 0 ? core::TCommentChange::Added : core::TCommentChange::Placed, BaseName(), number});
    } catch (const core::EAnnotationFile &e) {
        dropText();
        ShowWarning(platform::ErrorText(e) + QLatin1Char(' ') +
                    (again < 0 ? texts::CommentNotAdded() : texts::CommentMarkNotPlaced()));
    }
}

void TEditHTML::RemoveComment(int p, int number) {
    std::optional<std::vector<std::string>> text;
    try {
        text = core::CommentTextFor(CommentFile(), number);
    } catch (const core::EAnnotationFile &e) {
        ShowWarning(platform::ErrorText(e));
        return;
    }
    // The mark goes only after its text has gone from the comment file.
    if (!DeleteComment(number))
        return;
    try {
        ShowSavedMarks(core::RemoveCommentMark(m_store, m_source, m_marks, m_plain, p, m_commentPicture));
        m_group.CommentChanged({core::TCommentChange::Deleted, BaseName(), number});
    } catch (const core::EAnnotationFile &e) {
        // The mark stays, so its text comes back.
        try {
            if (text)
                core::StoreComment(CommentFile(), number, *text);
        } catch (const core::EAnnotationFile &) {
        }
        ShowWarning(platform::ErrorText(e) + QLatin1Char(' ') + texts::CommentNotDeleted());
    }
}

void TEditHTML::ShowSavedMarks(const core::TMarkSaved &saved) {
    if (!saved.Done)
        return;
    // Another reader's marks came in with the save: Source was made anew without search marks.
    if (saved.Merged)
        DropHighlights();
    RenderSource();
    if (saved.LeftOut)
        ShowWarning(texts::CommentPlaceTaken());
}

bool TEditHTML::PlaceCommentAgain(int number) {
    if (number < 0 || !m_maySave || !core::TakesAnnotations(m_currentFile) || m_marking)
        return false;
    for (const core::TCommentAnchor &a : m_marks.Anchors)
        if (a.Number == number)
            return false;
    ClearHighlights();
    m_commentMode = true;
    m_placing = number;
    UpdateCursor();
    return true;
}

int TEditHTML::CommentNumberOf(const std::string &text) const {
    return core::CommentNumberOf(text);
}

bool TEditHTML::DeleteComment(int number) {
    try {
        core::DeleteComment(CommentFile(), number);
        return true;
    } catch (const core::EAnnotationFile &e) {
        ShowWarning(platform::ErrorText(e));
        return false;
    }
}

void TEditHTML::OpenCommentAt(bool deleting) {
    if (!core::TakesAnnotations(m_currentFile)) {
        UpdateCursor();
        return;
    }
    const int p = PictureAt(true);
    const std::optional<int32_t> number = p == core::kNoPicture ? std::nullopt : core::CommentMarkAt(m_source, p);
    if (number) {
        m_selStart = p;
        m_selLength = static_cast<int>(core::TagAt(m_source, p).size());
        if (!deleting)
            EditComment(*number);
        else
            RemoveComment(p, *number);
    }
    m_commentMode = false;
    UpdateCursor();
}

bool TEditHTML::ShowComment(int number) {
    if (!m_viewer)
        return false;
    for (const core::TCommentAnchor &a : m_marks.Anchors) {
        if (a.Number != number || core::CommentMarkAt(m_source, a.Position) != number)
            continue;
        const int at = m_viewer->DisplayPos(a.Position);
        if (at < 0)
            return false;
        m_viewer->EnsureLayout();
        QTextCursor c(m_viewer->document());
        c.setPosition(at);
        const QRect r = m_viewer->cursorRect(c);
        QScrollBar *bar = m_viewer->verticalScrollBar();
        bar->setValue(bar->value() + r.center().y() - m_viewer->viewport()->height() / 2);
        m_viewer->SetSelStart(at);
        m_viewer->SetSelLength(1);
        return true;
    }
    return false;
}

bool TEditHTML::ClearHighlights() {
    if (!core::IsHtmDocument(m_currentFile) || !m_hitsShown || m_backup.empty() || !m_viewer)
        return false;
    m_hitsShown = false;
    TBusyScope busy;
    m_source = m_backup;
    const int scroll = m_viewer->VScrollPos();
    LoadSource(m_source);
    TakeUpDocument();
    m_viewer->SetVScrollPos(scroll);
    m_backup.clear();
    if (m_onHighlightsCleared)
        m_onHighlightsCleared();
    return true;
}

void TEditHTML::HighlightHits(const std::vector<std::string> &words, bool matchCase, bool wholeWord) {
    Highlight(words, matchCase, wholeWord, false);
}

void TEditHTML::HighlightForms(const std::vector<std::string> &words) {
    Highlight(words, false, true, true);
}

void TEditHTML::Highlight(const std::vector<std::string> &words, bool matchCase, bool wholeWord, bool forms) {
    if (!m_viewer || m_marking || !core::TakesAnnotations(m_currentFile))
        return;
    // The walk of a new search clears HitsShown while the old marks are still in Source: they go
    // first, or the backup below would keep them and comments would count over their tags.
    m_hitsShown = true;
    ClearHighlights();
    // An Esc pressed before this search must not end it.
    m_stopMarking = false;
    const core::TMark mark{m_options.FindTextSelection, m_options.FindBackSelection};
    TBusyScope busy;
    m_backup = m_source;
    m_hitsShown = true;
    m_marking = true;
    struct TEnd {
        bool &Flag;
        ~TEnd() { Flag = false; }
    } end{m_marking};
    TPacedProgress progress(m_progress ? m_progress : m_group.Services().Progress);
    const auto stopped = [this] {
        // Nothing of the marks reached the viewer: the source as it was stays.
        m_source = m_backup;
        DropHighlights();
    };

    // The hits, found as the viewer finds them, in the text of a document of its own that no one
    // sees. It is not laid out: every block counts as one line for the whole-word rule, and a word
    // is never broken across lines the way a narrow window would break it.
    core::THitRanges hits;
    {
        platform::THtmlDocument hidden(&m_group.Collection);
        hidden.LoadFromString(m_source);
        int64_t lastPump = ClockMs();
        hits = core::FindHitRanges(
            m_source, hidden.DisplayedText(), words, matchCase, wholeWord,
            [&](size_t done, size_t total) {
                if (const int64_t now = ClockMs(); now - lastPump >= m_pumpIntervalMs) {
                    lastPump = now;
                    progress.Idle(done, total);
                }
                return !m_stopMarking;
            },
            forms);
    }
    if (hits.Stopped) {
        stopped();
        return;
    }
    std::vector<core::TSourceRange> ranges = std::move(hits.Ranges);

    core::TMarkPacer pacer(core::TMarkPacing{[&](size_t done, size_t total) { progress.Idle(done, total); },
                                             [this] { return m_stopMarking; }, kMarkStep, ClockMs, m_pumpIntervalMs});
    core::TMarkedSource marked = core::MarkRanges(m_source, std::move(ranges), mark, &pacer);
    if (marked.Stopped || m_stopMarking) {
        stopped();
        return;
    }
    if (marked.Marked == 0) {
        stopped();
        return;
    }
    m_source = std::move(marked.Source);
    LoadSource(m_source);
    TakeUpDocument();
    // The view goes to the first hit from the top.
    m_viewer->SetSelStart(0);
    for (const std::string &word : words)
        if (!word.empty() && (forms ? m_viewer->FindForms(word) : m_viewer->Find(word, wholeWord, matchCase)))
            break;
    m_viewer->SetSelLength(0);
}

bool TEditHTML::MapSelection(int displayStart, int displayLength) {
    if (!m_viewer)
        return false;
    int start = m_viewer->SourcePos(displayStart);
    if (displayLength <= 0 && m_commentMode) {
        // A mark between two letters would part the word for every find: it goes behind the word.
        if (const int end = m_viewer->WordEnd(displayStart); end > displayStart)
            if (const int last = m_viewer->SourcePos(end - 1); last >= 0)
                start = SourceEndOf(last);
    }
    if (start < 0 && displayLength <= 0 && displayStart > 0) {
        // A click behind the last character of a line: right behind that character.
        const int before = m_viewer->SourcePos(displayStart - 1);
        if (before >= 0)
            start = SourceEndOf(before);
    }
    if (start < 0)
        return false;
    m_selStart = start;
    m_selLength = 0;
    if (displayLength > 0) {
        const int last = m_viewer->SourcePos(displayStart + displayLength - 1);
        m_selLength = last >= start ? last - start + 1 : 0;
    }
    return true;
}

int TEditHTML::SourceEndOf(int pos) const {
    const auto end = core::SourceCharEnd(m_source, static_cast<size_t>(pos));
    return end ? static_cast<int>(*end) : -1;
}

void TEditHTML::HideDelComm() {
    if (m_delComm)
        m_delComm->setVisible(false);
}

void TEditHTML::ViewerMouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton || m_marking || !m_viewer || !core::IsHtmDocument(m_currentFile))
        return;
    const int start = m_viewer->SelStart();
    const int length = m_viewer->SelLength();
    // Display positions are the same with and without the search marks; the selection is kept for
    // copying.
    if (ClearHighlights() && length > 0) {
        m_viewer->SetSelStart(start);
        m_viewer->SetSelLength(length);
    }
    HideDelComm();
    if (!MapSelection(start, length))
        return;
    if (m_selLength < 1)
        InsertComment();
}

void TEditHTML::ViewerPictureClick(Qt::MouseButton button, int displayPos) {
    // A right click is the popup menu's.
    if (button != Qt::LeftButton || m_marking || !m_viewer || !core::IsHtmDocument(m_currentFile))
        return;
    const int length = m_viewer->SelLength();
    ClearHighlights();
    HideDelComm();
    if (length > 0)
        return;
    // The picture's character maps to the '<' of its img tag.
    const int at = m_viewer->SourcePos(displayPos);
    if (at < 0)
        return;
    m_selStart = at;
    m_selLength = 0;
    m_commentMode = false;
    OpenCommentAt(false);
}

void TEditHTML::ViewerMouseMove(const QPoint &viewportPoint) {
    if (!m_viewer || m_commentMode)
        return;
    // Over a comment mark the comment cursor tells that a click opens it.
    QString alt;
    const bool overMark = m_viewer->PictureAt(viewportPoint, nullptr, &alt) >= 0 &&
                          alt.contains(texts::CommentAltMarker()) && core::TakesAnnotations(m_currentFile);
    if (overMark != m_commentCursorShown)
        ShowCommentCursor(overMark);
}

void TEditHTML::ViewerRightClick(const QPoint &globalPoint) {
    m_rightClickDisplay = m_viewer ? m_viewer->PictureAt(m_viewer->viewport()->mapFromGlobal(globalPoint)) : -1;
}

void TEditHTML::DelCommClick() {
    if (!m_delComm)
        return;
    const std::string data = m_delComm->Data;
    m_delComm->Data = "delcomment";
    m_delComm->setVisible(false);
    const size_t eq = data.find('=');
    if (eq == std::string::npos || m_marking || !core::TakesAnnotations(m_currentFile))
        return;
    const int number = core::CommentNumberOf(std::string_view(data).substr(eq + 1));
    if (number < 0)
        return;
    // Positions are those of the source without search marks.
    ClearHighlights();
    int at = -1;
    if (m_rightClickDisplay >= 0) {
        const int p = m_viewer->SourcePos(m_rightClickDisplay);
        if (p >= 0 && core::CommentMarkAt(m_source, p) == number)
            at = p;
    }
    for (size_t i = 0; at < 0 && i < m_marks.Anchors.size(); ++i) {
        const core::TCommentAnchor &a = m_marks.Anchors[i];
        if (a.Number == number && core::CommentMarkAt(m_source, a.Position) == number)
            at = a.Position;
    }
    if (at < 0)
        return;
    m_selStart = at;
    m_commentMode = true;
    OpenCommentAt(true);
}

void TEditHTML::BtnColorFontClick() {
    if (!core::IsHtmDocument(m_currentFile))
        return;
    auto &o = m_options;
    if (const auto c = m_chooseColor(platform::FromWindowsColor(o.DefFontColor), texts::TextColorTitle())) {
        o.DefFontColor = platform::ToWindowsColor(*c);
        ApplyViewSettings();
    }
}

void TEditHTML::BtnColorBackClick() {
    if (!core::IsHtmDocument(m_currentFile))
        return;
    auto &o = m_options;
    if (const auto c = m_chooseColor(platform::FromWindowsColor(o.DefBackGround), texts::BackgroundColorTitle())) {
        o.DefBackGround = platform::ToWindowsColor(*c);
        ApplyViewSettings();
    }
}

void TEditHTML::BtnCommClick() {
    if (!core::IsHtmDocument(m_currentFile) || m_marking)
        return;
    m_commentMode = true;
    m_placing = -1;
    UpdateCursor();
    ClearHighlights();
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
    if (!m_sizeSpin) {
        SizeSpinChange(position);
        return;
    }
    const int before = m_sizeSpin->Position();
    m_sizeSpin->SetPosition(position);
    if (m_sizeSpin->Position() == before)
        SizeSpinChange(m_sizeSpin->Position());
}

void TEditHTML::SizeEditChange() {
    if (!m_sizeEdit)
        return;
    const std::string text = m_sizeEdit->text().toStdString();
    if (const auto replacement = core::SizeEditReplacement(text, m_options.DefFontSize))
        m_sizeEdit->setText(QString::fromStdString(*replacement));
}

void TEditHTML::SizeEditDone() {
    if (!m_sizeEdit)
        return;
    if (const auto position = core::SizeEditPosition(m_sizeEdit->text().toStdString()))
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
        m_stopMarking = true;
        m_commentMode = false;
        m_placing = -1;
        UpdateCursor();
        handled = true;
    } else {
        m_stopMarking = false;
        if (mods == Qt::ControlModifier && (k->key() == Qt::Key_C || k->key() == Qt::Key_Insert)) {
            if (m_viewer)
                m_viewer->CopySelection();
            handled = true;
        } else if (mods == Qt::ControlModifier && k->key() == Qt::Key_A) {
            if (m_viewer)
                m_viewer->selectAll();
            handled = true;
        } else if (mods == Qt::ControlModifier && k->key() == Qt::Key_F) {
            if (TCommandDispatcher *commands = m_group.Services().Commands)
                commands->ExecuteCommand("showfind");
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
