/*
 * A QTextDocument that lays printable HTML out at a fixed 96 dpi on an offscreen image. It fetches
 * pictures, style sheets and sub-pages through a TResourceReader. SetHtml decodes the page, loads
 * it, then rewrites small-capital runs into explicit capitals and sizes. loadResource resolves
 * each relative reference against the document's path before reading it. ReaderOf adapts a content
 * source to the reader, turning a missing file or any std::exception into nothing.
 */
#include "platform/print/print_document.h"

#include "core/viewer/html_source.h"
#include "core/viewer/viewer_paths.h"

#include "platform/html_document.h"
#include "platform/qt_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <exception>
#include <vector>

namespace platform {
namespace {

// The families are tried in order at 12 pt, so a serif face is used where the first one is
// missing.
QFont PrintFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Times New Roman Cyr"), QStringLiteral("Times New Roman"),
                   QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    f.setPointSize(12);
    return f;
}

// Small capitals become capitals of the smaller size that Qt gives them (0.7), as plain formats:
// a recorded page (QPicture) would shrink them a second time when it is played back.
void ResolveSmallCaps(QTextDocument &doc) {
    // The runs are collected first and applied afterwards, because editing the document while
    // walking its fragments would invalidate the iterators.
    struct TRun {
        int Pos;
        int Length;
        QString Text; // capitals to put in; empty: only the format changes
        QTextCharFormat Format;
    };
    std::vector<TRun> runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().fontCapitalization() != QFont::SmallCaps)
                continue;
            const QString text = f.text();
            // The fragment is split into maximal runs of lowercase and of other characters. For
            // example, small-caps "aBc" gives "a", "B", "c". The lowercase runs get capitals at a
            // reduced size, the others only lose the small-caps flag.
            for (qsizetype i = 0; i < text.size();) {
                const bool lower = text.at(i).isLower();
                qsizetype j = i;
                while (j < text.size() && text.at(j).isLower() == lower)
                    ++j;
                QTextCharFormat format = f.charFormat();
                format.setFontCapitalization(QFont::MixedCase);
                if (lower) {
                    // The size is the fragment's own point size, or else the document's default
                    // font size.
                    const qreal size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                                      : doc.defaultFont().pointSizeF();
                    // For example, 12 pt become 8.4 pt.
                    format.setFontPointSize(size * 0.7);
                }
                // A run's document position is the fragment's position plus its offset in the
                // fragment's text.
                runs.push_back({f.position() + static_cast<int>(i), static_cast<int>(j - i),
                                lower ? text.mid(i, j - i).toUpper() : QString(), format});
                i = j;
            }
        }
    }
    // From the end, so that the positions before stay valid.
    for (auto r = runs.rbegin(); r != runs.rend(); ++r) {
        QTextCursor cursor(&doc);
        cursor.setPosition(r->Pos);
        cursor.setPosition(r->Pos + r->Length, QTextCursor::KeepAnchor);
        // A run of other characters keeps its text and only gets the new format. A lowercase run
        // has its selection replaced by the capitals in the smaller format.
        if (r->Text.isEmpty())
            cursor.setCharFormat(r->Format);
        else
            cursor.insertText(r->Text, r->Format);
    }
}

} // namespace

TResourceReader ReaderOf(const core::TContentSource &source) {
    // The source is captured by reference. Exists is checked before reading, and any
    // std::exception from either call yields nothing.
    return [&source](const std::string &path) -> std::optional<std::string> {
        try {
            if (!source.Exists(path))
                return std::nullopt;
            return source.Read(path).Take();
        } catch (const std::exception &) {
            return std::nullopt;
        }
    };
}

TPrintDocument::TPrintDocument(TResourceReader reader, std::string documentPath, QObject *parent)
    : QTextDocument(parent), m_reader(std::move(reader)), m_path(std::move(documentPath)),
      m_layoutDevice(1, 1, QImage::Format_RGB32) {
    // There are 0.0254 m per inch, so 96 dpi give qRound(3779.5…) = 3780 dots per metre.
    const int dotsPerMeter = qRound(kDocumentDpi / 0.0254);
    m_layoutDevice.setDotsPerMeterX(dotsPerMeter);
    m_layoutDevice.setDotsPerMeterY(dotsPerMeter);
    // Fonts are measured on this image, so the line breaks do not depend on the screen or the
    // printer.
    documentLayout()->setPaintDevice(&m_layoutDevice);
    // Design metrics keep glyph widths free of hinting at the device's size, which keeps page
    // breaks the same on every target.
    setUseDesignMetrics(true);
    // The document gets no margin of its own.
    setDocumentMargin(0); // the page margins are the paper's 20 mm
    setDefaultFont(PrintFont());
    setDefaultStyleSheet(QStringLiteral("a { text-decoration: none; }"));
}

void TPrintDocument::SetHtml(const std::string &html) {
    // The bytes go through core's viewer preparation and are decoded to a QString, then take the
    // same path as the QString overload.
    SetHtml(THtmlDocument::DecodeHtml(core::ViewerHtml(html)));
}

void TPrintDocument::SetHtml(const QString &html) {
    setHtml(html);
    // The small capitals are resolved after setHtml, because loading rebuilds every fragment.
    ResolveSmallCaps(*this);
}

QVariant TPrintDocument::loadResource(int type, const QUrl &name) {
    // data: URLs are left to Qt's own handling.
    if (name.scheme().compare(QStringLiteral("data"), Qt::CaseInsensitive) == 0)
        return QTextDocument::loadResource(type, name);
    // Any other scheme, or a missing reader, gives no resource, so only relative references are
    // read.
    if (!name.scheme().isEmpty() || !m_reader)
        return {};
    // The fully decoded URL path is turned into Windows-1251 before it is resolved against the
    // document's path.
    const std::string path = core::ResolveLink(m_path, ToCp1251(name.path(QUrl::FullyDecoded)));
    const std::optional<std::string> bytes = m_reader(path);
    if (!bytes)
        return {};
    switch (type) {
    case QTextDocument::ImageResource: {
        QImage image =
            QImage::fromData(reinterpret_cast<const uchar *>(bytes->data()), static_cast<int>(bytes->size()));
        // The size is recorded only for a picture that decodes. A null image is still returned.
        if (!image.isNull())
            m_lastPictureSize = image.size();
        return image;
    }
    case QTextDocument::StyleSheetResource:
        return THtmlDocument::DecodeStyleSheet(*bytes);
    case QTextDocument::HtmlResource:
        return THtmlDocument::DecodeHtml(*bytes);
    default:
        // Any other resource type gets the raw bytes.
        return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
    }
}

std::unique_ptr<TPrintDocument> CreatePrintViewer(const std::string &printableHtml, TResourceReader reader,
                                                  const std::string &documentPath) {
    // Both overloads build the document the same way and differ only in which SetHtml they call.
    auto doc = std::make_unique<TPrintDocument>(std::move(reader), documentPath);
    doc->SetHtml(printableHtml);
    return doc;
}

std::unique_ptr<TPrintDocument> CreatePrintViewer(const QString &printableHtml, TResourceReader reader,
                                                  const std::string &documentPath) {
    auto doc = std::make_unique<TPrintDocument>(std::move(reader), documentPath);
    doc->SetHtml(printableHtml);
    return doc;
}

} // namespace platform
