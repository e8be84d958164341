/*
 * Resolves a text of the collection, lays out its export files in a temporary folder, and has the
 * office converter write the output. The output format comes from the extension of the output
 * path. The command fails if the output is then missing or empty.
 */
#include "commands.h"

#include "core/common/paths.h"
#include "core/export/export_files.h"
#include "core/export/export_target.h"

#include "platform/office/office_converter.h"
#include "platform/qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <filesystem>

namespace quill {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const QString &text) {
    return text.toStdString();
}

} // namespace

// quill export PROGRAM_DIR TEXT_NAME OUT.{doc,rtf,txt}
// Prepares the text as the reader's export does (notes, pictures, UTF-8) and has LibreOffice
// Writer write OUT in the format its extension names, replacing an existing OUT.
int CmdExport(const TArgs &args) {
    if (args.size() != 3)
        return UsageError("export");
    const fs::path out = ArgPath(args[2]);
    // The format is checked before the collection is opened, so a wrong extension fails without
    // any other work.
    const auto format = core::ExportFormatOfExtension(core::PathToUtf8(out.extension()));
    if (!format)
        return Fail("OUT must end in .doc, .rtf or .txt: " + args[2]);

    const auto collection = OpenProgramCollection(args[0]);
    const core::TCollection &g = *collection;
    if (!g.Listed)
        return Fail("the collection list has no line for the archive in " + args[0]);
    std::string programPath;
    if (const int failed = TextProgramPath(g, args[1], programPath))
        return failed;

    // QCoreApplication keeps references to argc and argv, so they are static and outlive it. The
    // application is built only after the argument and text checks pass.
    static int argc = 1;
    static char appName[] = "quill";
    static char *argv[] = {appName, nullptr};
    QCoreApplication app(argc, argv);

    // The XXXXXX becomes a unique name. The folder and the files written into it are removed when
    // temp goes out of scope, after the conversion.
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/quillmark-export-XXXXXX"));
    if (!temp.isValid())
        return Fail("cannot make a temporary folder: " + Utf8(temp.errorString()));
    const core::TExportFiles files(g, g.CollectionFolder, g.WorkFolder, fs::path(temp.path().toStdString()),
                                   programPath);

    platform::TOfficeOptions options;
    options.ProfileFolder = platform::DefaultOfficeProfileFolder();
    platform::TOfficeConverter office(options);
    if (!office.Available())
        return Fail(Utf8(platform::TOfficeConverter::NotAvailableMessage()));
    const QString target = platform::QtPath(fs::absolute(out));
    const platform::TOfficeResult result = office.Convert(platform::QtPath(files.Html()), target, *format);
    if (!result.Ok)
        return Fail(Utf8(result.Message));
    std::error_code ec;
    // A converter that reports success but leaves no file, or an empty one, still fails here.
    // Passing ec keeps a missing file from throwing.
    if (!fs::is_regular_file(out, ec) || fs::file_size(out, ec) == 0)
        return Fail("nothing written to " + args[2]);
    return 0;
}

} // namespace quill
