#include "ui/annotations/edit_html.h"

#include "core/annotations/annotation_error.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_mark.h"
#include "core/annotations/comment_overview.h"
#include "core/collection/collection.h"
#include "core/commands/commands.h"
#include "core/common/message_sink.h"
#include "core/search/forms_find.h"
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
#include "ui/annotations/comment_form.h"
#include "ui/annotations/progr.h"
#include "ui/controls/ui_texts.h"
#include "ui/main/form_main.h"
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
    CommentPicture = core::CommentPictureName(group.Collection.CommentPicturePath);
    WorkDir = group.Collection.WorkFolder;
    std::error_code ec;
    if (!WorkDir.empty())
        std::filesystem::create_directories(WorkDir, ec); // a failure shows when a comment is written
    AskComment = [this](int, const std::vector<std::string> &lines) -> std::optional<std::vector<std::string>> {
        if (!m_main || !m_main->CommentForm())
            return std::nullopt;
        return m_main->CommentForm()->Edit(lines);
    };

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
        connect(DelComm, &QAction::triggered, this, &TEditHTML::DelCommClick);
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
    if (FrameViewer) {
        m_messageParent = FrameViewer;
        FrameViewer->installEventFilter(this);
        m_viewerCursor = FrameViewer->viewport()->cursor();
        connect(FrameViewer, &platform::THtmlViewer::MouseReleased, this,
                [this](Qt::MouseButton button, const QPoint &) { ViewerMouseUp(button); });
        connect(FrameViewer, &platform::THtmlViewer::PictureClicked, this, &TEditHTML::ViewerPictureClick);
        connect(FrameViewer, &platform::THtmlViewer::MouseMoved, this, &TEditHTML::ViewerMouseMove);
        connect(FrameViewer, &platform::THtmlViewer::RightClicked, this,
                [this](const QPoint &globalPoint, const QString &, const QString &) { ViewerRightClick(globalPoint); });
    }
    // The anchors are on the disk before the application's windows go.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { SaveAnchors(); });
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
    // The viewer may be gone already (it lives in the tree window); saving needs only the marks.
    SaveAnchors();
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

void TEditHTML::ShowProblem(const std::string &text) const {
    ShowWarning(platform::FromCp1251(text));
}

void TEditHTML::ShowWarning(const QString &text) const {
    platform::ShowMessage(platform::TMessageKind::Warning, text, m_messageParent.data());
}

void TEditHTML::LoadSource(const std::string &html) {
    FrameViewer->LoadFromString(html);
}

bool TEditHTML::OpenDocument(const std::string &path) {
    StopMarking = false;
    SetViewerDefaults(core::ViewSettingsFor(path, m_options));
    if (!FrameViewer)
        return false;
    // The shown document's anchors go to the disk first; the new one gets its comments once the
    // viewer has it (also when it is the same file read afresh).
    SaveAnchors();
    const std::string before = m_annotationsOf;
    m_annotationsOf.clear();
    if (!FrameViewer->LoadFile(path)) {
        // The shown document stays, with its own look and its comments.
        m_annotationsOf = before;
        ApplyDocumentLook(CurrentFile);
        return false;
    }
    TakeUpDocument();
    ApplyDocumentLook(CurrentFile);
    CommentMode = false;
    RenderSource();
    return true;
}

void TEditHTML::DropHighlights() {
    const bool had = HitsShown;
    HitsShown = false;
    Backup.clear();
    if (had && OnHighlightsCleared)
        OnHighlightsCleared();
}

void TEditHTML::TakeUpDocument() {
    if (!FrameViewer)
        return;
    const std::string &file = FrameViewer->CurrentFile();
    if (file != m_annotationsOf) {
        // Another document: the old one's anchors are saved, and the new one brings its own comments.
        SaveAnchors();
        DropHighlights();
        Marks = {};
        Changed = false;
        m_maySave = true;
        m_problem.clear();
        m_store = {};
        m_plain.clear();
        m_placing = -1;
        CommentMode = false;
        m_rightClickDisplay = -1;
        m_annotationsOf = file;
        Source = FrameViewer->Source();
        CurrentFile = file;
        LoadAnnotations();
        return;
    }
    Source = FrameViewer->Source();
    CurrentFile = file;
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
            LoadSource(Source);
        FrameViewer->SetVScrollPos(scroll);
        FrameViewer->viewport()->update();
        SetBusyCursor(false);
        CommentMode = false;
        TakeUpDocument();
        UpdateCursor();
    } catch (const std::exception &) {
        // The previous display stays.
        SetBusyCursor(false);
    }
}

std::string TEditHTML::BaseName() const {
    return m_group.Names().BaseOf(m_annotationsOf.empty() ? CurrentFile : m_annotationsOf);
}

std::filesystem::path TEditHTML::AnchorFile() const {
    return core::AnchorFilePath(WorkDir, BaseName());
}

std::filesystem::path TEditHTML::CommentFile() const {
    return core::CommentFilePath(WorkDir, BaseName());
}

void TEditHTML::LoadAnnotations() {
    if (!core::TakesAnnotations(CurrentFile))
        return;
    ClearHighlights();
    SelLength = 0;
    m_plain = Source;
    m_store = core::TAnchorStore(AnchorFile());
    core::TLoadedAnnotations l = core::LoadAnnotations(Source, m_store, CommentPicture);
    Marks = std::move(l.Applied.Marks);
    m_maySave = l.MaySave;
    m_problem = l.Problem;
    // Reading writes nothing: a damaged file stays as it is until a comment changes (and is then
    // kept beside the new one), so it is told once while it stays so.
    Changed = false;
    if (!l.Problem.empty() && m_group.FirstTime(m_store.File(), l.Problem))
        ShowProblem(l.Problem);
    if (l.Applied.Changed)
        RenderSource();
}

bool TEditHTML::SaveAnchors() {
    if (!Changed || !m_maySave || m_annotationsOf.empty() || !core::TakesAnnotations(m_annotationsOf))
        return true;
    try {
        // The shown marks stay as they are: this runs when the document is left.
        m_store.Save(Marks.ForSaving());
        Changed = false;
        return true;
    } catch (const core::EAnnotationFile &e) {
        // The marks stay changed: the next save tries again.
        ShowProblem(e.what());
        return false;
    }
}

int TEditHTML::PictureAt(bool startWanted) const {
    return core::PictureAt(Source, SelStart, startWanted);
}

void TEditHTML::UpdateCursor() {
    if (!FrameViewer)
        return;
    ShowCommentCursor(CommentMode);
}

void TEditHTML::ShowCommentCursor(bool shown) {
    m_commentCursorShown = shown;
    if (!shown) {
        FrameViewer->viewport()->setCursor(m_viewerCursor);
        return;
    }
    const QCursor cursor =
        m_main ? m_main->Cursors().CursorOr(kCommentCursor, Qt::CrossCursor) : QCursor(Qt::CrossCursor);
    FrameViewer->viewport()->setCursor(cursor);
}

int TEditHTML::NextCommentNumber() {
    try {
        return core::NextCommentNumber(CommentFile(), Marks.ForSaving());
    } catch (const core::EAnnotationFile &e) {
        ShowProblem(e.what());
        return -1;
    }
}

bool TEditHTML::EditComment(int number) {
    std::optional<std::vector<std::string>> lines;
    try {
        lines = core::CommentTextFor(CommentFile(), number);
    } catch (const core::EAnnotationFile &e) {
        ShowProblem(e.what());
        return false;
    }
    if (!lines || !AskComment)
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
        const std::optional<std::vector<std::string>> typed = AskComment(number, *lines);
        if (!typed)
            return false;
        if (cut && *typed == shown)
            return true;
        try {
            core::StoreComment(CommentFile(), number, *typed);
            return true;
        } catch (const core::EAnnotationFile &e) {
            // The reader is told why and gets the typed text back, to try again or copy it away.
            ShowProblem(e.what());
            lines = typed;
        }
    }
}

void TEditHTML::InsertComment() {
    if (!core::TakesAnnotations(CurrentFile))
        return;
    ClearHighlights();
    SelLength = 0;
    // On a picture, inside markup or nowhere: comment mode stays for the next click.
    if (!CommentMode || !core::CanPlaceComment(Source, SelStart))
        return;
    if (!m_maySave) {
        // Its anchor could never be written without losing the file we could not read.
        ShowProblem(m_problem);
    } else {
        AddComment();
    }
    CommentMode = false;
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
            core::AddCommentMark(m_store, Source, Marks, m_plain, SelStart, number, CommentPicture);
        if (!saved.Done)
            dropText();
        ShowSavedMarks(saved);
    } catch (const core::EAnnotationFile &e) {
        dropText();
        ShowWarning(platform::FromCp1251(e.what()) + QLatin1Char(' ') +
                    (again < 0 ? texts::CommentNotAdded() : texts::CommentMarkNotPlaced()));
    }
}

void TEditHTML::RemoveComment(int p, int number) {
    std::optional<std::vector<std::string>> text;
    try {
        text = core::CommentTextFor(CommentFile(), number);
    } catch (const core::EAnnotationFile &e) {
        ShowProblem(e.what());
        return;
    }
    // The mark goes only after its text has gone from the comment file.
    if (!DeleteComment(number))
        return;
    try {
        ShowSavedMarks(core::RemoveCommentMark(m_store, Source, Marks, m_plain, p, CommentPicture));
    } catch (const core::EAnnotationFile &e) {
        // The mark stays, so its text comes back.
        try {
            if (text)
                core::StoreComment(CommentFile(), number, *text);
        } catch (const core::EAnnotationFile &) {
        }
        ShowWarning(platform::FromCp1251(e.what()) + QLatin1Char(' ') + texts::CommentNotDeleted());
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
    if (number < 0 || !m_maySave || !core::TakesAnnotations(CurrentFile) || m_marking)
        return false;
    for (const core::TCommentAnchor &a : Marks.Anchors)
        if (a.Number == number)
            return false;
    ClearHighlights();
    CommentMode = true;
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
        ShowProblem(e.what());
        return false;
    }
}

void TEditHTML::OpenCommentAt(bool deleting) {
    if (!core::TakesAnnotations(CurrentFile)) {
        UpdateCursor();
        return;
    }
    const int p = PictureAt(true);
    const std::optional<int32_t> number = p == core::kNoPicture ? std::nullopt : core::CommentMarkAt(Source, p);
    if (number) {
        SelStart = p;
        SelLength = static_cast<int>(core::TagAt(Source, p).size());
        if (!deleting)
            EditComment(*number);
        else
            RemoveComment(p, *number);
    }
    CommentMode = false;
    UpdateCursor();
}

bool TEditHTML::ShowComment(int number) {
    if (!FrameViewer)
        return false;
    for (const core::TCommentAnchor &a : Marks.Anchors) {
        if (a.Number != number || core::CommentMarkAt(Source, a.Position) != number)
            continue;
        const int at = FrameViewer->DisplayPos(a.Position);
        if (at < 0)
            return false;
        FrameViewer->EnsureLayout();
        QTextCursor c(FrameViewer->document());
        c.setPosition(at);
        const QRect r = FrameViewer->cursorRect(c);
        QScrollBar *bar = FrameViewer->verticalScrollBar();
        bar->setValue(bar->value() + r.center().y() - FrameViewer->viewport()->height() / 2);
        FrameViewer->SetSelStart(at);
        FrameViewer->SetSelLength(1);
        return true;
    }
    return false;
}

bool TEditHTML::ClearHighlights() {
    if (!core::IsHtmDocument(CurrentFile) || !HitsShown || Backup.empty() || !FrameViewer)
        return false;
    HitsShown = false;
    TBusyScope busy;
    Source = Backup;
    const int scroll = FrameViewer->VScrollPos();
    LoadSource(Source);
    TakeUpDocument();
    FrameViewer->SetVScrollPos(scroll);
    Backup.clear();
    if (OnHighlightsCleared)
        OnHighlightsCleared();
    return true;
}

void TEditHTML::HighlightHits(const std::vector<std::string> &words, bool matchCase, bool wholeWord) {
    Highlight(words, matchCase, wholeWord, false);
}

void TEditHTML::HighlightForms(const std::vector<std::string> &words) {
    Highlight(words, false, true, true);
}

void TEditHTML::Highlight(const std::vector<std::string> &words, bool matchCase, bool wholeWord, bool forms) {
    if (!FrameViewer || m_marking || !core::TakesAnnotations(CurrentFile))
        return;
    // The walk of a new search clears HitsShown while the old marks are still in Source: they go
    // first, or the backup below would keep them and comments would count over their tags.
    HitsShown = true;
    ClearHighlights();
    // An Esc pressed before this search must not end it.
    StopMarking = false;
    const core::TMark mark{m_options.FindTextSelection, m_options.FindBackSelection};
    TBusyScope busy;
    Backup = Source;
    HitsShown = true;
    m_marking = true;
    struct TEnd {
        bool &Flag;
        ~TEnd() { Flag = false; }
    } end{m_marking};
    TPacedProgress progress(Progress ? Progress : m_main ? m_main->Progr() : nullptr);
    const auto stopped = [this] {
        // Nothing of the marks reached the viewer: the source as it was stays.
        Source = Backup;
        DropHighlights();
    };

    // The hits, found as the viewer finds them, in a document of its own that no one sees. It is
    // not laid out: every block counts as one line for the whole-word rule, and a word is never
    // broken across lines the way a narrow window would break it.
    std::vector<core::TSourceRange> ranges;
    {
        platform::THtmlDocument hidden(&m_group.Collection);
        hidden.LoadFromString(Source);
        const bool utf8 = core::DetectHtmlCharset(Source) == core::THtmlCharset::Utf8;
        int64_t lastPump = ClockMs();
        std::set<std::string> seen;
        size_t done = 0;
        for (const std::string &word : words) {
            ++done;
            if (word.empty() || !seen.insert(matchCase ? word : core::Cp1251UpperCase(word)).second)
                continue;
            core::TFormsQuery query(forms ? std::string_view(word) : std::string_view());
            for (int from = 0;;) {
                // A comment mark inside the hit makes it longer than the word.
                int length = 0;
                const int hit = forms ? hidden.FindForms(query, from, &length)
                                      : hidden.FindText(word, from, wholeWord, matchCase, &length);
                if (hit < 0)
                    break;
                if (const int64_t now = ClockMs(); now - lastPump >= PumpIntervalMs) {
                    lastPump = now;
                    progress.Idle(done, words.size());
                }
                if (StopMarking) {
                    stopped();
                    return;
                }
                const int first = hidden.SourcePos(hit);
                const int last = hidden.SourcePos(hit + length - 1);
                if (first >= 0 && last >= first) {
                    size_t endAt = static_cast<size_t>(last) + 1;
                    // A UTF-8 page: the last character's other bytes belong to the hit too.
                    while (utf8 && endAt < Source.size() && (static_cast<unsigned char>(Source[endAt]) & 0xC0) == 0x80)
                        ++endAt;
                    ranges.push_back({first, static_cast<int32_t>(endAt - static_cast<size_t>(first))});
                }
                from = hit + length;
            }
        }
    }

    core::TMarkPacer pacer(core::TMarkPacing{[&](size_t done, size_t total) { progress.Idle(done, total); },
                                             [this] { return StopMarking; }, kMarkStep, ClockMs, PumpIntervalMs});
    core::TMarkedSource marked = core::MarkRanges(Source, std::move(ranges), mark, &pacer);
    if (marked.Stopped || StopMarking) {
        stopped();
        return;
    }
    if (marked.Marked == 0) {
        stopped();
        return;
    }
    Source = std::move(marked.Source);
    LoadSource(Source);
    TakeUpDocument();
    // The view goes to the first hit from the top.
    FrameViewer->SetSelStart(0);
    for (const std::string &word : words)
        if (!word.empty() && (forms ? FrameViewer->FindForms(word) : FrameViewer->Find(word, wholeWord, matchCase)))
            break;
    FrameViewer->SetSelLength(0);
}

bool TEditHTML::MapSelection(int displayStart, int displayLength) {
    if (!FrameViewer)
        return false;
    int start = FrameViewer->SourcePos(displayStart);
    if (displayLength <= 0 && CommentMode) {
        // A mark between two letters would part the word for every find: it goes behind the word.
        if (const int end = FrameViewer->WordEnd(displayStart); end > displayStart)
            if (const int last = FrameViewer->SourcePos(end - 1); last >= 0)
                start = SourceEndOf(last);
    }
    if (start < 0 && displayLength <= 0 && displayStart > 0) {
        // A click behind the last character of a line: right behind that character.
        const int before = FrameViewer->SourcePos(displayStart - 1);
        if (before >= 0)
            start = SourceEndOf(before);
    }
    if (start < 0)
        return false;
    SelStart = start;
    SelLength = 0;
    if (displayLength > 0) {
        const int last = FrameViewer->SourcePos(displayStart + displayLength - 1);
        SelLength = last >= start ? last - start + 1 : 0;
    }
    return true;
}

int TEditHTML::SourceEndOf(int pos) const {
    const auto end = core::SourceCharEnd(Source, static_cast<size_t>(pos));
    return end ? static_cast<int>(*end) : -1;
}

void TEditHTML::HideDelComm() {
    if (DelComm)
        DelComm->setVisible(false);
}

void TEditHTML::ViewerMouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton || m_marking || !FrameViewer || !core::IsHtmDocument(CurrentFile))
        return;
    const int start = FrameViewer->SelStart();
    const int length = FrameViewer->SelLength();
    // Display positions are the same with and without the search marks; the selection is kept for
    // copying.
    if (ClearHighlights() && length > 0) {
        FrameViewer->SetSelStart(start);
        FrameViewer->SetSelLength(length);
    }
    HideDelComm();
    if (!MapSelection(start, length))
        return;
    if (SelLength < 1)
        InsertComment();
}

void TEditHTML::ViewerPictureClick(Qt::MouseButton button, int displayPos) {
    // A right click is the popup menu's.
    if (button != Qt::LeftButton || m_marking || !FrameViewer || !core::IsHtmDocument(CurrentFile))
        return;
    const int length = FrameViewer->SelLength();
    ClearHighlights();
    HideDelComm();
    if (length > 0)
        return;
    // The picture's character maps to the '<' of its img tag.
    const int at = FrameViewer->SourcePos(displayPos);
    if (at < 0)
        return;
    SelStart = at;
    SelLength = 0;
    CommentMode = false;
    OpenCommentAt(false);
}

void TEditHTML::ViewerMouseMove(const QPoint &viewportPoint) {
    if (!FrameViewer || CommentMode)
        return;
    // Over a comment mark the comment cursor tells that a click opens it.
    QString alt;
    const bool overMark = FrameViewer->PictureAt(viewportPoint, nullptr, &alt) >= 0 &&
                          alt.contains(texts::CommentAltMarker()) && core::TakesAnnotations(CurrentFile);
    if (overMark != m_commentCursorShown)
        ShowCommentCursor(overMark);
}

void TEditHTML::ViewerRightClick(const QPoint &globalPoint) {
    m_rightClickDisplay =
        FrameViewer ? FrameViewer->PictureAt(FrameViewer->viewport()->mapFromGlobal(globalPoint)) : -1;
}

void TEditHTML::DelCommClick() {
    if (!DelComm)
        return;
    const std::string data = DelComm->Data;
    DelComm->Data = "delcomment";
    DelComm->setVisible(false);
    const size_t eq = data.find('=');
    if (eq == std::string::npos || m_marking || !core::TakesAnnotations(CurrentFile))
        return;
    const int number = core::CommentNumberOf(std::string_view(data).substr(eq + 1));
    if (number < 0)
        return;
    // Positions are those of the source without search marks.
    ClearHighlights();
    int at = -1;
    if (m_rightClickDisplay >= 0) {
        const int p = FrameViewer->SourcePos(m_rightClickDisplay);
        if (p >= 0 && core::CommentMarkAt(Source, p) == number)
            at = p;
    }
    for (size_t i = 0; at < 0 && i < Marks.Anchors.size(); ++i) {
        const core::TCommentAnchor &a = Marks.Anchors[i];
        if (a.Number == number && core::CommentMarkAt(Source, a.Position) == number)
            at = a.Position;
    }
    if (at < 0)
        return;
    SelStart = at;
    CommentMode = true;
    OpenCommentAt(true);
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
    if (!core::IsHtmDocument(CurrentFile) || m_marking)
        return;
    CommentMode = true;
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
        m_placing = -1;
        UpdateCursor();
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
