/*
 * Turns the zoom, orientation, page range and page-number options into PDF options, then resolves
 * the text. It builds the printable HTML the reader prints and renders it to a PDF through an
 * offscreen Qt GUI application. Every option value is checked before the collection is opened.
 */
#include "commands.h"

#include "core/export/printable_html.h"
#include "core/print/print_texts.h"

#include "platform/print/pdf_export.h"
#include "platform/print/print_document.h"
#include "platform/qt_text.h"

#include <QGuiApplication>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace quill {
namespace {

// Accepts only a whole string of decimal digits naming 1 or more: "3" gives 3, while "3x", "+3",
// "0", "-1" or a number too large for int give nothing.
std::optional<int> PageNumber(const std::string &text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// strtod must consume the whole text: "1.5" gives 1.5, while "1.5x" and "nan" give nothing. The
// bounds 0.05 and 3.3 themselves pass. The empty check is needed because strtod leaves end on the
// terminator of an empty text.
std::optional<float> ZoomValue(const std::string &text) {
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The preview's print zoom moves between these in its steps.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0.05 || value > 3.3)
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace

// quill print PROGRAM_DIR TEXT_NAME OUT.pdf [--zoom Z] [--landscape] [--from N --to M] [--page-numbers]
// The pages the reader prints: the same printable HTML, layout and fonts, written to a PDF.
int CmdPrint(const TArgs &args) {
    TArgs positional;
    platform::TPdfOptions options;
    std::optional<int> from, to;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--landscape") {
            options.Orientation = core::TPageOrientation::Landscape;
        } else if (a == "--page-numbers") {
            options.PageNumbers = true;
        } else if (a == "--zoom" && hasValue) {
            const auto zoom = ZoomValue(args[++i]);
            if (!zoom)
                return Fail("the zoom is a number from 0.05 to 3.3: " + args[i]);
            options.Zoom = *zoom;
        } else if ((a == "--from" || a == "--to") && hasValue) {
            const auto page = PageNumber(args[++i]);
            if (!page)
                return Fail("a page number is a whole number from 1: " + args[i]);
            (a == "--from" ? from : to) = page;
        } else if (a.starts_with("--")) {
            return UsageError("print");
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 3)
        return UsageError("print");
    // "--from 5 --to 3" fails; equal bounds pass.
    if (from && to && *from > *to)
        return Fail("the range ends before it starts: " + std::to_string(*from) + " to " + std::to_string(*to));
    // Either bound may be left out: a missing --from starts at page 1, and a missing --to runs to
    // kAllPagesLast.
    options.Range = {from.value_or(1), to.value_or(core::kAllPagesLast)};

    const auto collection = OpenProgramCollection(positional[0]);
    const core::TCollection &g = *collection;
    if (!g.Listed)
        return Fail("the collection list has no line for the archive in " + positional[0]);
    std::string programPath;
    if (const int failed = TextProgramPath(g, positional[1], programPath))
        return failed;

    // Fonts and page metrics as on screen; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static for the same reason as in export: QGuiApplication keeps references to argc and argv.
    static int argc = 1;
    static char appName[] = "quill";
    static char *argv[] = {appName, nullptr};
    QGuiApplication app(argc, argv);

    std::string html;
    try {
        // A layout failure surfaces as an exception and is reported with core's Windows-1251 text
        // converted to UTF-8.
        html = core::PrintedPageHtml(g, g.CollectionFolder, g.WorkFolder, programPath);
    } catch (const std::exception &e) {
        return Fail(ErrorText(e));
    }
    // The collection's reader supplies the resources the HTML names, and the text's program path
    // is passed as its name.
    auto doc = platform::CreatePrintViewer(html, platform::ReaderOf(g), programPath);
    // The PDF title is the text name as it was typed, in UTF-8.
    options.Title = QString::fromStdString(positional[1]);
    const platform::TPdfResult result =
        platform::WritePrintPdf(*doc, platform::QtPath(ArgPath(positional[2])), options);
    if (!result.Ok)
        return Fail(result.Error.toStdString());
    return 0;
}

} // namespace quill
