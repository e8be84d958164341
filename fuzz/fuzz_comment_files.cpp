// Any bytes as the annotation files of a text in the work folder, read from the disk: an anchor
// file, a comment file, the text they belong to, a comment as typed and the text's path (five
// parts, see fuzz_util.h, after a first byte that picks the comment number). What is read writes
// back and reads again unchanged, the listing of the folder has a row per anchor and per comment
// without one, with the comment's lines and the sentence around its mark, storing or deleting a
// comment touches no other comment, two readers that put a mark into the same text at once keep
// both, and a text path never names a file outside the work folder.
#include "fuzz_util.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/anchor_store.h"
#include "core/annotations/annotation_error.h"
#include "core/annotations/annotation_names.h"
#include "core/annotations/comment_anchors.h"
#include "core/annotations/comment_file.h"
#include "core/annotations/comment_listing.h"
#include "core/annotations/comment_mark.h"
#include "core/annotations/comment_overview.h"
#include "core/archive/content_source.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every block's text by number; of two blocks with one number the first, as the lookups find it.
std::map<int32_t, std::vector<std::string>> Blocks(const core::TCommentFile &file) {
    std::map<int32_t, std::vector<std::string>> blocks;
    for (const int32_t n : file.Numbers())
        if (!blocks.count(n))
            blocks[n] = *file.BlockText(n);
    return blocks;
}

void CheckListedLine(const std::vector<std::string> &lines) {
    const std::string listed = core::CommentLineForListing(lines);
    QM_FUZZ_CHECK(listed.find_first_of("\r\n\t") == std::string::npos);
    const std::string first = core::FirstCommentLine(lines);
    QM_FUZZ_CHECK(first.empty() ||
                  (static_cast<unsigned char>(first.front()) > ' ' && static_cast<unsigned char>(first.back()) > ' '));
}

void CheckBaseName(std::string_view textPath) {
    const std::string base = core::AnnotationBaseName({std::string(textPath), "Works\\a.htm"}, textPath);
    QM_FUZZ_CHECK(!base.empty() && base.size() <= 120);
    QM_FUZZ_CHECK(base.find_first_of("\\/:*?\"<>|") == std::string::npos);
    QM_FUZZ_CHECK(base != "." && base != "..");
    QM_FUZZ_CHECK(std::none_of(base.begin(), base.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }));
}

// Two readers show the text with the anchor file as it stands, each puts a new comment's mark in
// and saves: the second save takes the first one's anchor in, and a third reader finds every
// placed mark where its anchor says.
void TwoReaders(const fs::path &numFile, std::string_view plain, size_t seed) {
    constexpr std::string_view kPicture = "comment.gif";
    core::TAnchorStore first(numFile), second(numFile);
    std::string firstSource(plain), secondSource(plain);
    core::TLoadedAnnotations firstLoad = core::LoadAnnotations(firstSource, first, kPicture);
    core::TLoadedAnnotations secondLoad = core::LoadAnnotations(secondSource, second, kPicture);
    if (!firstLoad.MaySave || !secondLoad.MaySave)
        return;
    int32_t fresh = 0;
    for (const core::TCommentAnchor &a : firstLoad.Applied.Marks.ForSaving())
        fresh = std::max(fresh, a.Number);
    if (fresh > INT32_MAX - 2)
        return;
    const auto placeAt = [](const std::string &source, size_t from) {
        for (size_t i = 0; i <= source.size(); ++i) {
            const auto at = static_cast<int32_t>((from + i) % (source.size() + 1));
            if (core::CanPlaceComment(source, at))
                return at;
        }
        return int32_t{-1};
    };
    const int32_t firstAt = placeAt(firstSource, seed);
    const int32_t secondAt = placeAt(secondSource, seed * 7 + 3);
    if (firstAt < 0 || secondAt < 0)
        return;
    const core::TMarkSaved a =
        core::AddCommentMark(first, firstSource, firstLoad.Applied.Marks, plain, firstAt, fresh + 1, kPicture);
    const core::TMarkSaved b =
        core::AddCommentMark(second, secondSource, secondLoad.Applied.Marks, plain, secondAt, fresh + 2, kPicture);
    QM_FUZZ_CHECK(a.Done && b.Done && !a.Merged && b.Merged);

    const core::TAnchorFile file = core::ReadAnchorFile(numFile);
    const auto has = [&](int32_t n) {
        return std::any_of(file.Anchors.begin(), file.Anchors.end(),
                           [n](const core::TCommentAnchor &x) { return x.Number == n; });
    };
    QM_FUZZ_CHECK(has(fresh + 1));
    QM_FUZZ_CHECK(b.LeftOut || has(fresh + 2));
    std::string third(plain);
    const core::TAppliedAnchors applied = core::ApplyAnchors(third, file.Anchors, kPicture);
    for (const core::TCommentAnchor &x : applied.Marks.Anchors)
        QM_FUZZ_CHECK(core::CommentMarkAt(third, x.Position) == x.Number);
    QM_FUZZ_CHECK(secondSource == third);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const auto number = static_cast<int32_t>(data[0] % 8);
    const std::vector<std::string_view> parts =
        qm_fuzz::SplitParts(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1), 5);
    const std::string_view anchorBytes = parts[0], commentBytes = parts[1], html = parts[2], typed = parts[3];

    // Only these two files are ever left in it: the writes below replace them whole.
    static const fs::path work = [] {
        const fs::path folder = qm_fuzz::ScratchFolder() / "work";
        fs::create_directories(folder);
        return folder;
    }();
    fs::remove(work / "hist01.num.damaged"); // a damaged anchor file is kept there once, never again
    const fs::path numFile = work / "hist01.num";
    const fs::path cmntFile = work / "hist01.cmnt";
    qm_fuzz::WriteFile(numFile, anchorBytes);
    qm_fuzz::WriteFile(cmntFile, commentBytes);

    // Read from the disk as stored.
    const core::TAnchorFile anchors = core::ReadAnchorFile(numFile);
    QM_FUZZ_CHECK(anchors.Anchors == core::DecodeAnchors(anchorBytes));
    QM_FUZZ_CHECK((anchors.State == core::TAnnotationFileState::Whole) == (anchorBytes.size() % 12 == 0));
    const core::TCommentFileRead comments = core::ReadCommentFile(cmntFile);
    QM_FUZZ_CHECK(comments.State == core::TAnnotationFileState::Whole);
    QM_FUZZ_CHECK(comments.File.Lines() == core::SplitCommentFileLines(commentBytes));

    // The blocks in one pass are those the lookups find.
    const std::vector<core::TCommentBlock> blocks = comments.File.Blocks();
    QM_FUZZ_CHECK(blocks.size() == comments.File.Numbers().size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        QM_FUZZ_CHECK(blocks[i].Number == comments.File.Numbers()[i]);
        const bool first = std::none_of(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(i),
                                        [&](const core::TCommentBlock &b) { return b.Number == blocks[i].Number; });
        QM_FUZZ_CHECK(!first || comments.File.BlockText(blocks[i].Number) == blocks[i].Lines);
    }

    // The listing: each anchor in file order, then each comment that no anchor names (the first
    // block of its number, but for the empty block 0 of a new file).
    struct TRow {
        int32_t Number;
        int32_t Position;
        bool HasAnchor;
        bool operator==(const TRow &) const = default;
    };
    std::vector<TRow> expectedRows;
    std::set<int32_t> anchored, seen;
    for (const core::TCommentAnchor &a : anchors.Anchors) {
        expectedRows.push_back({a.Number, a.Position, true});
        anchored.insert(a.Number);
    }
    for (const core::TCommentBlock &b : blocks)
        if (seen.insert(b.Number).second && !anchored.count(b.Number) && !(b.Number == 0 && b.Lines.empty()))
            expectedRows.push_back({b.Number, 0, false});
    const core::TCommentListing listing = core::ListComments(work);
    std::vector<TRow> rows;
    for (const core::TListedComment &c : listing.Comments) {
        rows.push_back({c.Number, c.Position, c.HasAnchor});
        QM_FUZZ_CHECK(c.Base == "hist01");
        const auto text = comments.File.BlockText(c.Number);
        QM_FUZZ_CHECK(c.HasBlock == text.has_value());
        QM_FUZZ_CHECK(!c.HasBlock || c.Lines == *text);
        CheckListedLine(c.Lines);
    }
    QM_FUZZ_CHECK(rows == expectedRows);
    core::TMemoryContentSource files;
    files.Add("Works\\hist01.htm", std::string(html));
    const core::TCommentOverview overview =
        core::CommentOverview(files, work, {{"Works\\hist01.htm", "Title"}}, "comment.gif");
    QM_FUZZ_CHECK(overview.Rows.size() == listing.Comments.size());
    for (const core::TCommentRow &row : overview.Rows) {
        QM_FUZZ_CHECK(row.Sentence.find_first_of("\r\n\t") == std::string::npos);
        core::CommentRowMatches(row, typed);
    }

    // What the comment window shows of a long comment.
    const std::vector<std::string> typedLines = core::SplitCommentFileLines(typed);
    for (const size_t limit : {size_t(0), size_t(7), typed.size() / 2, core::kMaxCommentChars}) {
        bool cut = false;
        const std::vector<std::string> shown = core::CutCommentLines(typedLines, limit, &cut);
        size_t chars = shown.empty() ? 0 : shown.size() - 1;
        for (size_t i = 0; i < shown.size(); ++i) {
            chars += shown[i].size();
            QM_FUZZ_CHECK(typedLines[i].starts_with(shown[i]));
        }
        QM_FUZZ_CHECK(chars <= limit || !cut);
        QM_FUZZ_CHECK(cut || shown == typedLines);
        const std::string line = core::ShortenedLine(typed, limit);
        QM_FUZZ_CHECK(line.size() <= std::max(typed.size(), limit + 1));
    }

    // A comment stored: it reads back as typed (line breaks make lines), and the others stay.
    const std::map<int32_t, std::vector<std::string>> before = Blocks(comments.File);
    core::TCommentFile stored = comments.File;
    stored.SetBlock(number, typedLines);
    QM_FUZZ_CHECK(stored.BlockText(number) == typedLines);
    for (const auto &[n, text] : before)
        if (n != number)
            QM_FUZZ_CHECK(stored.BlockText(n) == text);
    QM_FUZZ_CHECK(core::TCommentFile::Parse(stored.Serialize()).Lines() == stored.Lines());

    // And deleted: one block of that number fewer, the others as they were.
    const auto count = [](const core::TCommentFile &f, int32_t n) {
        const std::vector<int32_t> numbers = f.Numbers();
        return std::count(numbers.begin(), numbers.end(), n);
    };
    core::TCommentFile deleted = stored;
    QM_FUZZ_CHECK(deleted.RemoveBlock(number));
    QM_FUZZ_CHECK(count(deleted, number) == count(stored, number) - 1);
    for (const auto &[n, text] : before)
        if (n != number)
            QM_FUZZ_CHECK(deleted.BlockText(n) == text);

    // The same through the files now and then: every write is flushed to the disk, which is slow.
    if (data[0] >= 0xF0) {
        core::WriteAnchorFile(numFile, anchors.Anchors);
        QM_FUZZ_CHECK(core::ReadAnchorFile(numFile).Anchors == anchors.Anchors);
        core::WriteCommentFile(cmntFile, comments.File);
        QM_FUZZ_CHECK(core::ReadCommentFile(cmntFile).File.Lines() == comments.File.Lines());
        try {
            QM_FUZZ_CHECK(core::NextCommentNumber(cmntFile) >= 1);
        } catch (const core::EAnnotationFile &) {
            QM_FUZZ_CHECK(!comments.File.LastNumber() || *comments.File.LastNumber() < 0 ||
                          *comments.File.LastNumber() == INT32_MAX);
        }
        core::StoreComment(cmntFile, number, typedLines);
        QM_FUZZ_CHECK(core::CommentTextFor(cmntFile, number) == typedLines);
        QM_FUZZ_CHECK(core::DeleteComment(cmntFile, number));
        const core::TCommentFile fromDisk = core::ReadCommentFile(cmntFile).File;
        for (const auto &[n, text] : before)
            if (n != number)
                QM_FUZZ_CHECK(fromDisk.BlockText(n) == text);
        TwoReaders(numFile, html, typed.size());
    }

    CheckBaseName(parts[4]);
    CheckBaseName(html.substr(0, 300));
    return 0;
}
