#include "commands.h"

#include "core/archive/compr_stream.h"
#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/export/export_files.h"
#include "core/export/export_target.h"
#include "core/layout/read_struct.h"
#include "core/startup/globals.h"
#include "core/startup/open_collection.h"
#include "core/text/codepage.h"
#include "core/text_window/text_path.h"

#include "platform/office/office_converter.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>

namespace quill {
namespace {

namespace fs = std::filesystem;

// The collection as the reader opened it: archive first, then the program folder's disk.
class TOpenCollectionSource : public core::TContentSource {
public:
    core::TMemoryStream Read(const std::string &path) const override { return core::TComprStream(path); }
    bool Exists(const std::string &path) const override { return core::ArchiveFileExists(path); }
};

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
    const auto format = core::ExportFormatOfExtension(PathText(out.extension()));
    if (!format)
        return Fail("OUT must end in .doc, .rtf or .txt: " + args[2]);

    if (!core::OpenCollection(core::ProgramFolderOf(ArgPath(args[0]))))
        return Fail("the collection list has no line for the archive in " + args[0]);
    core::TGlobals &g = core::Globals();
    const auto name = core::Utf8ToCp1251Strict(args[1]);
    const auto textPath = name ? core::SplitTextPath(*name) : std::nullopt;
    if (!textPath || textPath->File.empty())
        return Fail("not a text name: " + args[1]);
    // A bare file name lies in the collection folder; a path with its folder is relative to the
    // program folder, as the contents lists write it.
    const bool hasFolder = textPath->File.find_first_of("\\/") != std::string::npos;
    const std::string programPath = hasFolder ? textPath->File : g.CollectionFolder + textPath->File;
    if (!core::ArchiveFileExists(programPath))
        return Fail("no such text in the collection: " + args[1]);

    static int argc = 1;
    static char appName[] = "quill";
    static char *argv[] = {appName, nullptr};
    QCoreApplication app(argc, argv);

    // The work folder as the reader places it: a Windows drive path moves to the user's data.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const std::string workFolder =
        core::PortableDrivePath(g.WorkFolder, core::Utf8ToCp1251(Utf8(data + QLatin1Char('/'))));

    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/quillmark-export-XXXXXX"));
    if (!temp.isValid())
        return Fail("cannot make a temporary folder: " + Utf8(temp.errorString()));
    const TOpenCollectionSource source;
    const core::TExportFiles files(source, g.CollectionFolder, core::NativePath(workFolder),
                                   fs::path(temp.path().toStdString()), programPath);

    platform::TOfficeOptions options;
    options.ProfileFolder = platform::DefaultOfficeProfileFolder();
    platform::TOfficeConverter office(options);
    if (!office.Available())
        return Fail(Utf8(platform::TOfficeConverter::NotAvailableMessage()));
    const QString target = QString::fromStdString(PathText(fs::absolute(out)));
    const platform::TOfficeResult result =
        office.Convert(QString::fromStdString(PathText(files.Html())), target, *format);
    if (!result.Ok)
        return Fail(Utf8(result.Message));
    std::error_code ec;
    if (!fs::is_regular_file(out, ec) || fs::file_size(out, ec) == 0)
        return Fail("nothing written to " + args[2]);
    return 0;
}

} // namespace quill
