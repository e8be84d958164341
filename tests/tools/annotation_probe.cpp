// annotation_probe: drives the annotation store as the text window does, for the interop check
// against annotation_ref.py (test_annotations_interop.py).
//
//   annotation_probe apply SOURCE ANCHOR_FILE PICTURE
//       the source with the anchor file's marks put in, on stdout
//   annotation_probe edit WORK BASE SOURCE PICTURE < SCRIPT
//       opens SOURCE with the comments of WORK/BASE.{num,cmnt}, runs the script and writes the
//       final source to stdout. Each script line is saved at once, as the text window saves it.
//       "ready" on stderr tells that the files were read, "ok" that a line was done, so that a test
//       can run two probes on one work folder in step. Script lines (UTF-8, TAB-separated):
//         insert WORD TEXT   a new comment before the first WORD of the current source
//         edit NUMBER TEXT   new text for a comment
//         delete NUMBER      deletes a comment and its mark
//       TEXT is the comment's lines joined by "\n", with "\\" for a backslash and "\t" for a TAB.
#include "core/annotations/anchor_store.h"
#include "core/annotations/annotation_error.h"
#include "core/annotations/annotation_names.h"
#include "core/annotations/comment_anchors.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_mark.h"
#include "core/text/codepage.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

std::string ReadAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Fields(const std::string &line) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, '\t'))
        fields.push_back(f);
    return fields;
}

std::vector<std::string> Lines(const std::string &escaped) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\' && i + 1 < escaped.size()) {
            const char c = escaped[++i];
            if (c == 'n')
                lines.emplace_back();
            else
                lines.back() += c == 't' ? '\t' : c;
        } else {
            lines.back() += escaped[i];
        }
    }
    for (std::string &l : lines)
        l = core::Utf8ToCp1251(l);
    return lines;
}

int Edit(const std::filesystem::path &work, const std::string &base, const std::string &sourceFile,
         const std::string &picture) {
    const auto num = core::AnchorFilePath(work, base);
    const auto cmnt = core::CommentFilePath(work, base);
    const std::string plain = ReadAll(sourceFile);
    std::string source = plain;
    core::TAnchorStore store(num);
    core::TLoadedAnnotations loaded = core::LoadAnnotations(source, store, picture);
    core::TCommentMarks marks = std::move(loaded.Applied.Marks);
    std::cerr << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() == 3 && f[0] == "insert") {
            const size_t at = source.find(core::Utf8ToCp1251(f[1]));
            if (at == std::string::npos || !core::CanPlaceComment(source, static_cast<int32_t>(at))) {
                std::cerr << "cannot place a comment before " << f[1] << "\n";
                return 1;
            }
            const int32_t n = core::NextCommentNumber(cmnt, marks.ForSaving());
            core::StoreComment(cmnt, n, Lines(f[2]));
            try {
                core::AddCommentMark(store, source, marks, plain, static_cast<int32_t>(at), n, picture);
            } catch (const core::EAnnotationFile &) {
                // As the text window: no comment text without its mark.
                core::DeleteComment(cmnt, n);
                throw;
            }
        } else if (f.size() == 3 && f[0] == "edit") {
            core::StoreComment(cmnt, std::stoi(f[1]), Lines(f[2]));
        } else if (f.size() == 2 && f[0] == "delete") {
            const int32_t n = std::stoi(f[1]);
            const std::string alt = std::string(core::kCommentAltPrefix) + f[1] + "$";
            const size_t altAt = source.find(alt);
            const size_t lt = altAt == std::string::npos ? altAt : source.rfind('<', altAt);
            if (lt == std::string::npos) {
                std::cerr << "no mark of comment " << n << "\n";
                return 1;
            }
            core::DeleteComment(cmnt, n);
            core::RemoveCommentMark(store, source, marks, plain, static_cast<int32_t>(lt), picture);
        } else {
            std::cerr << "bad script line: " << line << "\n";
            return 2;
        }
        std::cerr << "ok" << std::endl;
    }
    std::cout << source;
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "apply") {
            std::string source = ReadAll(args[1]);
            core::ApplyAnchors(source, core::ReadAnchorFile(args[2]).Anchors, args[3]);
            std::cout << source;
            return 0;
        }
        if (args.size() == 5 && args[0] == "edit")
            return Edit(args[1], core::Utf8ToCp1251(args[2]), args[3], args[4]);
    } catch (const core::EAnnotationFile &e) {
        std::cerr << core::Cp1251ToUtf8(e.what()) << "\n";
        return 1;
    }
    std::cerr << "usage: annotation_probe apply SOURCE ANCHOR_FILE PICTURE\n"
                 "       annotation_probe edit WORK BASE SOURCE PICTURE < SCRIPT\n";
    return 2;
}
