/*
 * A QTextDocument that loads pages and their pictures, sheets and frames from a content source,
 * decoding Windows-1251 or UTF-8. SetSource keeps the raw page, gives Qt the viewer-prepared,
 * decoded HTML and drops three caches. These are the displayed text read back from Qt's blocks,
 * the source map built from the raw page and that text, and the find text built from the displayed
 * text and comment marks. Each cache is rebuilt on first use, in that dependency order. Resources
 * are resolved against the current file and cached by type and path until the next load or reset.
 */
#include "platform/html_document.h"

#include "core/annotations/comment_mark.h"
#include "core/archive/compr_stream.h"
#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/search/forms_find.h"
#include "core/text/codepage.h"
#include "core/viewer/find_rule.h"
#include "core/viewer/html_source.h"
#include "core/viewer/viewer_paths.h"

#include "platform/platform_texts.h"
#include "platform/qt_text.h"

#include <QImage>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <array>
#include <exception>

namespace platform {

// Style sheets follow the pages: Windows-1251 unless they start with a UTF-8 mark or @charset.
QString THtmlDocument::DecodeStyleSheet(const std::string &css) {
    // A UTF-8 byte order mark takes precedence and is cut off.
    if (css.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return QString::fromUtf8(css.data() + 3, static_cast<qsizetype>(css.size() - 3));
    // Only the first 40 bytes are lowercased, and the @charset rule must start the sheet exactly,
    // with either quote.
    const std::string head = core::Cp1251LowerCase(std::string_view(css).substr(0, 40));
    if (head.rfind("@charset \"utf-8\"", 0) == 0 || head.rfind("@charset 'utf-8'", 0) == 0)
        return QString::fromUtf8(css.data(), static_cast<qsizetype>(css.size()));
    return FromCp1251(css);
}

THtmlDocument::THtmlDocument(const core::TContentSource *files, QObject *parent)
    : QTextDocument(parent), m_files(files) {
    // Any change to the content, including edits made through Qt, drops the cached texts and map.
    connect(this, &QTextDocument::contentsChanged, this, &THtmlDocument::Invalidate);
}

std::optional<std::string> THtmlDocument::ReadFile(const std::string &path) const {
    if (!m_files || !m_files->Exists(path))
        return std::nullopt;
    try {
        // Load and open failures read as no file; any other exception passes on.
        return m_files->Read(path).Take();
    } catch (const core::ELoadError &) {
        return std::nullopt;
    } catch (const core::EFOpenError &) {
        return std::nullopt;
    }
}

QString THtmlDocument::DecodeHtml(const std::string &html) {
    if (core::DetectHtmlCharset(html) == core::THtmlCharset::Utf8) {
        // A UTF-8 byte order mark is skipped; DetectHtmlCharset decides the encoding itself.
        const size_t skip = html.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        return QString::fromUtf8(html.data() + skip, static_cast<qsizetype>(html.size() - skip));
    }
    return FromCp1251(html);
}

bool THtmlDocument::LoadFile(const std::string &path) {
    // On failure m_lastError holds a message, and the current page and file stay as they were.
    m_lastError.clear();
    std::string bytes;
    try {
        if (!m_files || !m_files->Exists(path))
            throw core::EFOpenError(path);
        bytes = m_files->Read(path).Take();
    } catch (const core::ELoadError &e) {
        m_lastError = ErrorText(e);
        return false;
    } catch (const core::EFOpenError &) {
        m_lastError = texts::CantLocateFile() + FromCp1251(path);
        return false;
    }
    // The current file is set before SetSource, so pictures that Qt asks for while the HTML is set
    // resolve against the new page's folder; the resource cache is emptied for the same reason.
    m_currentFile = path;
    m_lastPictureSize = QSize();
    m_resources.clear();
    // A picture file is shown through a page holding one img of its name.
    SetSource(core::IsPictureFile(path) ? core::PicturePageHtml(path) : std::move(bytes));
    return true;
}

// The current file and resource cache are kept, so links still resolve against the last loaded
// file.
void THtmlDocument::LoadFromString(const std::string &html) {
    SetSource(html);
}

void THtmlDocument::Reset() {
    m_currentFile.clear();
    m_source.clear();
    m_lastError.clear();
    m_resources.clear();
    clear();
    Invalidate();
}

void THtmlDocument::SetSource(std::string html) {
    m_source = std::move(html);
    setHtml(DecodeHtml(core::ViewerHtml(m_source)));
    Invalidate();
}

void THtmlDocument::Invalidate() {
    m_displayedValid = false;
    m_mapValid = false;
    m_findTextValid = false;
}

std::string THtmlDocument::Title() const {
    return ToCp1251(metaInformation(QTextDocument::DocumentTitle));
}

const std::u16string &THtmlDocument::DisplayedText() {
    if (m_displayedValid)
        return m_displayed;
    // Every position not inside a block's text is a separator between blocks, frames or cells.
    m_displayed.assign(static_cast<size_t>(std::max(0, characterCount())), u'\u2029');
    // Each block's text is copied in at its document position. For example, blocks "ab" at 0 and
    // "c" at 3 in a 5-character document give "ab", U+2029, "c", U+2029. Characters beyond the
    // buffer are dropped.
    for (QTextBlock b = begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        const auto at = static_cast<size_t>(b.position());
        for (qsizetype k = 0; k < text.size() && at + static_cast<size_t>(k) < m_displayed.size(); ++k)
            m_displayed[at + static_cast<size_t>(k)] = text.at(k).unicode();
    }
    m_displayedValid = true;
    return m_displayed;
}

const core::TSourceMap &THtmlDocument::Map() {
    if (!m_mapValid) {
        m_map = core::TSourceMap(m_source, DisplayedText());
        m_mapValid = true;
    }
    return m_map;
}

int THtmlDocument::SourcePos(int displayPos) {
    return Map().SourcePos(displayPos);
}

int THtmlDocument::DisplayPos(int sourcePos) {
    return Map().DisplayPos(sourcePos);
}

const core::TFindText &THtmlDocument::FindTextOf() {
    if (!m_findTextValid) {
        // The map is made only for a page that holds comment marks.
        const std::u16string &text = DisplayedText();
        std::vector<size_t> marks;
        if (core::MayHoldCommentMarks(m_source))
            marks = core::CommentMarkPictures(m_source, text, Map());
        m_findText = core::TFindText(text, marks);
        m_findTextValid = true;
    }
    return m_findText;
}

int THtmlDocument::FindText(const std::string &what, int from, bool wholeWord, bool matchCase, int *length) {
    // Gives each position a key shared by every position on the same laid-out line: the block
    // number in the high 32 bits plus the line number within the block. It is -1 when no block
    // holds the position, and the bare block key when the block has no layout lines.
    const auto lineOf = [this](size_t pos) -> int64_t {
        const QTextBlock block = findBlock(static_cast<int>(pos));
        if (!block.isValid())
            return -1;
        const int64_t key = int64_t(block.blockNumber()) << 32;
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            return key;
        const QTextLine line = layout->lineForTextPosition(static_cast<int>(pos) - block.position());
        return line.isValid() ? key + line.lineNumber() : key;
    };
    const core::TFindHit hit =
        FindTextOf().Find(what, static_cast<size_t>(std::max(0, from)), wholeWord, matchCase, lineOf);
    if (length)
        *length = static_cast<int>(hit.Length);
    return static_cast<int>(hit.Start);
}

int THtmlDocument::FindForms(core::TFormsQuery &query, int from, int *length) {
    const core::TFindHit hit = query.Find(FindTextOf(), static_cast<size_t>(std::max(0, from)));
    if (length)
        *length = static_cast<int>(hit.Length);
    return static_cast<int>(hit.Start);
}

int THtmlDocument::WordEnd(int pos) {
    if (pos < 0)
        return pos;
    // Negative positions are returned unchanged.
    return static_cast<int>(FindTextOf().WordEnd(static_cast<size_t>(pos)));
}

QVariant THtmlDocument::loadResource(int type, const QUrl &name) {
    // data: URLs go to Qt's own loader; any other scheme loads nothing.
    if (name.scheme().compare(QStringLiteral("data"), Qt::CaseInsensitive) == 0)
        return QTextDocument::loadResource(type, name);
    if (!name.scheme().isEmpty())
        return {};
    const std::string path = core::ResolveLink(m_currentFile, ToCp1251(name.path(QUrl::FullyDecoded)));
    // The key joins the resource type and the resolved path, so one file asked for both as a
    // picture and as a sheet is cached twice.
    const QString key = QString::number(type) + QLatin1Char(':') + FromCp1251(path);
    if (const auto known = m_resources.constFind(key); known != m_resources.constEnd())
        return *known;
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) {
        m_resources.insert(key, QVariant()); // a missing picture is not looked for at every paint
        return {};
    }
    QVariant value;
    switch (type) {
    case QTextDocument::ImageResource: {
        QImage image =
            QImage::fromData(reinterpret_cast<const uchar *>(bytes->data()), static_cast<int>(bytes->size()));
        // Only a picture that decodes updates the last picture size; one that does not decode is
        // still cached, as a null image.
        if (!image.isNull())
            m_lastPictureSize = image.size();
        value = image;
        break;
    }
    case QTextDocument::StyleSheetResource:
        value = DecodeStyleSheet(*bytes);
        break;
    case QTextDocument::HtmlResource:
        value = DecodeHtml(*bytes);
        break;
    default:
        // Other resource types get the raw bytes.
        value = QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
        break;
    }
    m_resources.insert(key, value);
    return value;
}

} // namespace platform
