/*
 * Shows THtmlDocument pages in a QTextBrowser and adds a history of its own, find with scrolling
 * to the middle of the view, selection by document position, default font and colours, link
 * following inside the collection, and mouse signals. Every file load goes through Show, which on
 * success clears the drawn hit, puts the caret at the start, finishes the layout and scrolls to
 * the top. LoadFile then records an entry, and SetHistoryIndex reuses Show and restores the
 * entry's saved scroll. Caret and selection changes go through SetCursorKeepingView, so only
 * ShowHit and the load paths move the view.
 */
#include "platform/html_viewer.h"

#include "core/search/forms_find.h"
#include "core/text/codepage.h"
#include "core/viewer/viewer_paths.h"

#include "platform/qt_text.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>

#include <algorithm>

namespace platform {
namespace {

// Tried after the default font name, so that a name a Windows collection asks for ("Times New
// Roman Cyr") still gets a serif face with Cyrillic letters.
const QStringList &FallbackFamilies() {
    static const QStringList families = {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                         QStringLiteral("DejaVu Serif"), QStringLiteral("serif")};
    return families;
}

// A hit whose top lies this close to the bottom of the view, or lower, is scrolled to the middle.
constexpr int kFindBottomZone = 20;

} // namespace

// setOpenLinks(false) keeps QTextBrowser from navigating by itself, so every click passes through
// the lambda. Mouse tracking makes mouseMoveEvent fire with no button held.
THtmlViewer::THtmlViewer(const core::TContentSource *files, QWidget *parent)
    : QTextBrowser(parent), m_doc(new THtmlDocument(files, this)) {
    setDocument(m_doc);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    m_doc->setDocumentMargin(12);
    viewport()->setMouseTracking(true);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        emit LinkClicked(link);
        if (m_followLinks)
            FollowLink(link);
    });
    ApplyDefaults();
}

// A failed load leaves the document, history and scroll as they were. The caret goes back to 0 so
// that a following Find starts at the top.
bool THtmlViewer::Show(const std::string &path) {
    if (!m_doc->LoadFile(path)) {
        emit LoadError(m_doc->LastError());
        return false;
    }
    ClearCurrentHit();
    setTextCursor(QTextCursor(m_doc));
    EnsureLayout();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    return true;
}

bool THtmlViewer::LoadFile(const std::string &path) {
    // Read before Show, because Show resets the scroll bar to 0; the value goes into the entry
    // being left.
    const int scroll = VScrollPos();
    if (!Show(path))
        return false;
    // With a maximum of 0 nothing is recorded, yet HistoryChanged is still emitted below.
    if (m_historyMax > 0) {
        if (m_index >= 0 && m_index < static_cast<int>(m_history.size()))
            m_history[static_cast<size_t>(m_index)].Scroll = scroll;
        // Drops the entries ahead of the current one. With 5 entries and index 2, entries 0..2
        // remain and the new one becomes 3. With index -1 the list empties first.
        m_history.resize(static_cast<size_t>(m_index) + 1);
        m_history.push_back({path, DocumentTitle(), 0});
        // Over the maximum, the oldest entries go, and the index then points at the new last
        // entry.
        while (static_cast<int>(m_history.size()) > m_historyMax)
            m_history.erase(m_history.begin());
        m_index = static_cast<int>(m_history.size()) - 1;
    }
    emit HistoryChanged();
    return true;
}

// Records no history entry and keeps the scroll position.
void THtmlViewer::LoadFromString(const std::string &html) {
    ClearCurrentHit();
    m_doc->LoadFromString(html);
    setTextCursor(QTextCursor(m_doc));
    EnsureLayout();
}

void THtmlViewer::Clear() {
    ClearCurrentHit();
    m_doc->Reset();
    m_history.clear();
    m_index = -1;
}

std::vector<std::string> THtmlViewer::History() const {
    std::vector<std::string> out;
    for (const TEntry &e : m_history)
        out.push_back(e.Path);
    return out;
}

std::vector<std::string> THtmlViewer::Titles() const {
    std::vector<std::string> out;
    for (const TEntry &e : m_history)
        out.push_back(e.Title);
    return out;
}

// Choosing the entry already shown returns true without reloading.
bool THtmlViewer::SetHistoryIndex(int index) {
    if (index < 0 || index >= static_cast<int>(m_history.size()))
        return false;
    if (index == m_index)
        return true;
    const int scroll = VScrollPos();
    if (!Show(m_history[static_cast<size_t>(index)].Path))
        return false;
    // The old entry's scroll is saved only after Show succeeds, so a failed move changes no entry.
    if (m_index >= 0)
        m_history[static_cast<size_t>(m_index)].Scroll = scroll;
    m_index = index;
    TEntry &entry = m_history[static_cast<size_t>(index)];
    // The title is refreshed from the reloaded file, since the page may have changed on disk.
    entry.Title = DocumentTitle();
    SetVScrollPos(entry.Scroll);
    emit HistoryChanged();
    return true;
}

bool THtmlViewer::GoBack() {
    // At the oldest entry this returns false without calling SetHistoryIndex.
    return m_index > 0 && SetHistoryIndex(m_index - 1);
}

bool THtmlViewer::GoForward() {
    return m_index + 1 < static_cast<int>(m_history.size()) && SetHistoryIndex(m_index + 1);
}

// Overrides QTextBrowser's slots so that its own back/forward actions walk this history.
void THtmlViewer::backward() {
    GoBack();
}

void THtmlViewer::forward() {
    GoForward();
}

// A negative count becomes 0, which empties the history.
void THtmlViewer::SetHistoryMaxCount(int count) {
    m_historyMax = std::max(0, count);
    while (static_cast<int>(m_history.size()) > m_historyMax) {
        // Keeps the current entry as long as possible: it drops the oldest while the current entry
        // is not first, then drops from the newest. Example: 5 entries, index 1, max 2 → erase
        // front (4 entries, index 0), then pop twice (2 entries, index 0).
        if (m_index > 0) {
            m_history.erase(m_history.begin());
            --m_index;
        } else {
            m_history.pop_back();
        }
    }
    if (m_history.empty())
        m_index = -1;
}

void THtmlViewer::EnsureLayout() const {
    // Asking for the document size makes the layout finish at once.
    m_doc->documentLayout()->documentSize();
}

int THtmlViewer::VScrollPos() const {
    return verticalScrollBar()->value();
}

void THtmlViewer::SetVScrollPos(int pos) {
    // Layout first, so that maximum() covers the whole document before the clamp.
    EnsureLayout();
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(std::clamp(pos, 0, bar->maximum()));
}

int THtmlViewer::CharPosAt(const QPoint &viewportPoint) const {
    EnsureLayout();
    // Viewport coordinates become document coordinates by adding the scroll offsets. ExactHit
    // yields -1 off any character.
    const QPointF point(viewportPoint.x() + horizontalScrollBar()->value(),
                        viewportPoint.y() + verticalScrollBar()->value());
    return m_doc->documentLayout()->hitTest(point, Qt::ExactHit);
}

void THtmlViewer::CopySelection() {
    copy();
}

int THtmlViewer::CaretPos() const {
    return textCursor().position();
}

void THtmlViewer::SetCaretPos(int pos) {
    SetSelStart(pos);
}

// setTextCursor scrolls the caret into view; restoring both bar values undoes that.
void THtmlViewer::SetCursorKeepingView(const QTextCursor &cursor) {
    const int v = verticalScrollBar()->value();
    const int h = horizontalScrollBar()->value();
    setTextCursor(cursor);
    verticalScrollBar()->setValue(v);
    horizontalScrollBar()->setValue(h);
}

void THtmlViewer::SetSelStart(int pos) {
    QTextCursor c(m_doc);
    // characterCount counts the final paragraph separator, so the last valid position is count-1.
    // max(0, …) guards an empty document.
    c.setPosition(std::clamp(pos, 0, std::max(0, m_doc->characterCount() - 1)));
    SetCursorKeepingView(c);
}

void THtmlViewer::SetSelLength(int length) {
    const int last = std::max(0, m_doc->characterCount() - 1);
    const int caret = std::clamp(textCursor().position(), 0, last);
    QTextCursor c(m_doc);
    c.setPosition(caret);
    // The end is clipped to the last position. A length of 0 or less leaves only the caret.
    if (length > 0)
        c.setPosition(std::min(caret + length, last), QTextCursor::KeepAnchor);
    SetCursorKeepingView(c);
}

int THtmlViewer::SelStart() const {
    return textCursor().selectionStart();
}

int THtmlViewer::SelLength() const {
    return textCursor().selectionEnd() - textCursor().selectionStart();
}

bool THtmlViewer::Find(const std::string &text, bool wholeWord, bool matchCase) {
    EnsureLayout();
    int length = 0;
    // The search starts at the caret. ShowHit leaves the caret at hit+length, so repeating Find
    // moves on to the next hit.
    const int hit = m_doc->FindText(text, textCursor().position(), wholeWord, matchCase, &length);
    if (hit < 0)
        return false;
    ShowHit(hit, length);
    return true;
}

bool THtmlViewer::FindForms(const std::string &query) {
    EnsureLayout();
    // The query is built anew on every call.
    core::TFormsQuery forms(query);
    int length = 0;
    const int hit = m_doc->FindForms(forms, textCursor().position(), &length);
    if (hit < 0)
        return false;
    ShowHit(hit, length);
    return true;
}

void THtmlViewer::SetCurrentHit(int start, int length, const QColor &text, const QColor &background) {
    if (length <= 0) {
        ClearCurrentHit();
        return;
    }
    // Only one extra selection is kept; setting it replaces any earlier hit.
    QTextEdit::ExtraSelection hit;
    hit.cursor = QTextCursor(m_doc);
    const int last = std::max(0, m_doc->characterCount() - 1);
    hit.cursor.setPosition(std::clamp(start, 0, last));
    hit.cursor.setPosition(std::clamp(start + length, 0, last), QTextCursor::KeepAnchor);
    if (text.isValid())
        hit.format.setForeground(text);
    if (background.isValid())
        hit.format.setBackground(background);
    setExtraSelections({hit});
}

void THtmlViewer::ClearCurrentHit() {
    if (!extraSelections().isEmpty())
        setExtraSelections({});
}

QRect THtmlViewer::CurrentHitRect() const {
    const QList<QTextEdit::ExtraSelection> hits = extraSelections();
    if (hits.isEmpty())
        return {};
    QTextCursor first(m_doc), last(m_doc);
    first.setPosition(hits.front().cursor.selectionStart());
    last.setPosition(hits.front().cursor.selectionEnd());
    // The union of the caret rectangles at both ends. For a hit that wraps, this spans the lines
    // between them.
    return cursorRect(first).united(cursorRect(last));
}

void THtmlViewer::ShowHit(int hit, int length) {
    QScrollBar *bar = verticalScrollBar();
    // Taken before the cursor moves, because the new value is computed relative to it.
    const int before = bar->value();
    QTextCursor selection(m_doc);
    selection.setPosition(hit);
    selection.setPosition(hit + length, QTextCursor::KeepAnchor);
    SetCursorKeepingView(selection); // the middle rule below decides the scrolling
    QTextCursor start(m_doc);
    start.setPosition(hit);
    const QRect r = cursorRect(start);
    const int height = viewport()->height();
    // Example: a viewport 400 high and a hit with top 390 (> 380) and centre 398 give before +
    // 198, which puts the hit at mid-height. setValue clamps to the bar's range.
    if (r.top() < 0 || r.top() > height - kFindBottomZone)
        bar->setValue(before + r.center().y() - height / 2);
    viewport()->update();
}

void THtmlViewer::SetDefFontName(const QString &name) {
    if (name == m_fontName)
        return;
    m_fontName = name;
    ApplyDefaults();
}

void THtmlViewer::SetDefFontColor(const QColor &color) {
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    ApplyDefaults();
}

void THtmlViewer::SetDefBackground(const QColor &color) {
    if (color == m_background)
        return;
    m_background = color;
    ApplyDefaults();
}

void THtmlViewer::SetDefFontSize(int points) {
    // Sizes of 0 or less are ignored.
    if (points == m_fontSize || points <= 0)
        return;
    m_fontSize = points;
    ApplyDefaults();
}

void THtmlViewer::ApplyDefaults() {
    QFont f = font();
    // The configured name comes first; the fallbacks cover names that no installed font matches.
    QStringList families = {m_fontName};
    families += FallbackFamilies();
    f.setFamilies(families);
    f.setPointSize(m_fontSize);
    setFont(f);
    // Set on the widget and as the document default, which pages use where they set no font.
    m_doc->setDefaultFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Text, m_fontColor);
    p.setColor(QPalette::Base, m_background);
    setPalette(p);
    // Under an application style sheet the polished viewport keeps a palette of its own.
    QPalette vp = viewport()->palette();
    vp.setColor(QPalette::Base, m_background);
    viewport()->setPalette(vp);
}

void THtmlViewer::FollowLink(const QUrl &link) {
    // Only links without a scheme or with file: are followed.
    if (!link.scheme().isEmpty() && link.scheme() != QStringLiteral("file"))
        return; // nothing outside the collection
    const QString anchor = link.fragment(QUrl::FullyDecoded);
    const std::string target = ToCp1251(link.path(QUrl::FullyDecoded));
    // An empty path means an anchor in the current page.
    if (!target.empty()) {
        const std::string path = core::ResolveLink(CurrentFile(), target);
        // The same file (compared without case) is not reloaded; only its anchor is scrolled to.
        // If a load fails, the anchor is skipped and Show has already emitted LoadError.
        if (!core::SameTextNoCase(path, CurrentFile()) && !LoadFile(path))
            return;
    }
    if (!anchor.isEmpty())
        scrollToAnchor(anchor);
}

void THtmlViewer::mouseMoveEvent(QMouseEvent *event) {
    // Emitted before the base handling, with the viewport point.
    emit MouseMoved(event->position().toPoint());
    QTextBrowser::mouseMoveEvent(event);
}

int THtmlViewer::PictureAt(const QPoint &viewportPoint, QString *source, QString *alt) const {
    const int pos = CharPosAt(viewportPoint);
    if (pos < 0)
        return -1;
    QTextCursor c(m_doc);
    c.setPosition(pos);
    // A picture is a single character. The cursor spans it, so charFormat, taken before the cursor
    // position, is the picture's own format.
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat format = c.charFormat();
    if (!format.isImageFormat())
        return -1;
    if (source)
        *source = format.toImageFormat().name();
    if (alt)
        *alt = format.property(QTextFormat::ImageAltText).toString();
    return pos;
}

void THtmlViewer::contextMenuEvent(QContextMenuEvent *event) {
    // With no slot connected to RightClicked, the standard context menu appears instead.
    if (!isSignalConnected(QMetaMethod::fromSignal(&THtmlViewer::RightClicked))) {
        QTextBrowser::contextMenuEvent(event);
        return;
    }
    QString source;
    QString alt;
    // Off a picture, source and alt stay empty.
    PictureAt(event->pos(), &source, &alt);
    emit RightClicked(event->globalPos(), source, alt);
}

void THtmlViewer::mouseReleaseEvent(QMouseEvent *event) {
    // The base handler runs first, so the selection is final when the signals go out. Exactly one
    // of the two signals is emitted.
    QTextBrowser::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const int picture = PictureAt(at);
    if (picture >= 0)
        emit PictureClicked(event->button(), picture);
    else
        emit MouseReleased(event->button(), at);
}

} // namespace platform
