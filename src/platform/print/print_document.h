#pragma once
// The hidden document that a text is printed from: no widget, a QTextDocument that holds the
// printable HTML of a text (the text with its notes after a rule) and lays it out on paper.
//
// Pictures and style sheets are read as the viewer reads them: a reference resolves against the
// document's program path (core::ResolveLink) and its bytes come from the resource reader, which
// the reader wires to the collection's content source (archive first, then the disk). Pages are
// Windows-1251 unless their head says utf-8; pictures are decoded by Qt, style sheets as the viewer
// decodes them.
//
// Text is laid out in document pixels of 96 per inch whatever the screen, with design metrics, so
// that the preview, the printer and the PDF break pages at the same places.
#include "core/archive/content_source.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The bytes of a file by program path (Windows-1251), or nothing when it cannot be read.
using TResourceReader = std::function<std::optional<std::string>(const std::string &programPath)>;

// A reader over a content source; the source must outlive the reader.
TResourceReader ReaderOf(const core::TContentSource &source);

class TPrintDocument : public QTextDocument {
    Q_OBJECT
public:
    // Document pixels per inch of the layout.
    static constexpr int kDocumentDpi = 96;

    TPrintDocument(TResourceReader reader, std::string documentPath, QObject *parent = nullptr);

    // The HTML as a page stores it: Windows-1251, or UTF-8 when the page says so. Small capitals
    // are turned into capitals of two sizes, which print and preview alike.
    void SetHtml(const std::string &html);
    void SetHtml(const QString &html);

    const std::string &DocumentPath() const { return m_path; }
    // Size in pixels of the last picture read (the picture preview fits it on a page).
    QSize LastPictureSize() const { return m_lastPictureSize; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    TResourceReader m_reader;
    std::string m_path;
    QSize m_lastPictureSize;
    QImage m_layoutDevice; // 96 dpi: fonts are measured here, not on the screen or the printer
};

// The hidden print viewer of a text: default font "Times New Roman Cyr" (with serif fall-backs),
// links not underlined, pictures shown, holding printableHtml with references resolved against
// documentPath. The caller owns it.
std::unique_ptr<TPrintDocument> CreatePrintViewer(const std::string &printableHtml, TResourceReader reader,
                                                  const std::string &documentPath);
std::unique_ptr<TPrintDocument> CreatePrintViewer(const QString &printableHtml, TResourceReader reader,
                                                  const std::string &documentPath);

} // namespace platform
