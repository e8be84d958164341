// Any bytes as the collection list "rr.txt": the columns are what a plain split at TABs gives, the
// last two lines never count, and the start-up of a program folder that holds it reads every file
// it then names (layout, contents lists, comment picture, index pair) from inside that folder only.
#include "fuzz_util.h"

#include "core/archive/archive_writer.h"
#include "core/archive/content_source.h"
#include "core/collection/collection.h"
#include "core/contents/contents_list.h"
#include "core/search/make_find.h"
#include "core/startup/startup_rules.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The four columns as a split at every TAB gives them: a column exists only when a TAB follows it.
core::TCollectionLine PlainColumns(std::string_view line) {
    std::vector<std::string> pieces;
    for (size_t tab; (tab = line.find('\t')) != std::string_view::npos && pieces.size() < 4;) {
        pieces.emplace_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    pieces.resize(4);
    return {pieces[0], pieces[1], pieces[2], pieces[3]};
}

const fs::path &ProgramFolder() {
    static const fs::path folder = [] {
        const fs::path dir = qm_fuzz::ScratchFolder() / "program";
        fs::create_directories(dir);
        // The layout names a contents list and the work folder; rr.txt comes from the disk.
        core::TArchiveWriter writer;
        writer.AddFile("struct.txt", "*workpath=C:\\Program Files\\Velmora\\Works\\;\r\n"
                                     "*tree idnf=htmltree; width=200; selectcolor=0,0,128; selectcolortext=255,255,"
                                     "255; fnlist=tree1.lst; number=1\r\n");
        writer.AddFile("Works\\tree1.lst", "Works\\a.htm;A\r\n");
        writer.Write(dir / "XX_bin.dat");
        return dir;
    }();
    return folder;
}

bool Inside(const fs::path &file, const fs::path &folder) {
    const fs::path relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    core::TMemoryContentSource memory;
    memory.Add("rr.txt", std::string(input));
    const std::vector<std::string> lines = core::ReadCollectionLines(memory);
    size_t bytes = 0;
    for (const std::string &line : lines) {
        QM_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        bytes += line.size();
        const core::TCollectionLine columns = core::SplitCollectionLine(line);
        QM_FUZZ_CHECK(columns == PlainColumns(line));
    }
    QM_FUZZ_CHECK(bytes <= size);

    // The code of the first line, and the sample collection's.
    const std::string firstCode = lines.empty() ? std::string() : core::SplitCollectionLine(lines[0]).Code;
    for (const std::string &code : {firstCode, std::string("XX")}) {
        std::optional<core::TCollectionLine> expected;
        for (size_t i = 0; i + 2 < lines.size(); ++i)
            if (PlainColumns(lines[i]).Code == code)
                expected = PlainColumns(lines[i]);
        QM_FUZZ_CHECK(core::FindCollectionLine(lines, code) == expected);
    }

    const fs::path &program = ProgramFolder();
    qm_fuzz::WriteFile(program / "rr.txt", input);
    const fs::path scratch = qm_fuzz::ScratchFolder();
    std::unique_ptr<core::TCollection> c =
        core::OpenCollection(program, core::TOpenOptions{scratch / "data", scratch / "tmp"});
    QM_FUZZ_CHECK(c->CollectionCode == "XX");
    QM_FUZZ_CHECK(c->SettingsKey.starts_with(core::kSettingsKeyRoot) && c->SettingsKey.ends_with("\\"));
    QM_FUZZ_CHECK(!c->Listed || c->CollectionFolder.ends_with("\\"));

    // Every path the collection's folder goes into stays inside the program folder on the disk.
    std::vector<std::string> named = core::CollectionIndexPair(*c);
    named.push_back(c->CommentPicturePath);
    for (const core::RData *section : core::ContentsSections(c->LayoutRecords)) {
        named.push_back(section->ListFile);
        try {
            core::ReadContentsList(*c, section->ListFile);
        } catch (const core::EFOpenError &) {
        }
    }
    for (const std::string &path : named)
        if (const auto disk = c->DiskFile(path))
            QM_FUZZ_CHECK(Inside(*disk, program));
    return 0;
}
