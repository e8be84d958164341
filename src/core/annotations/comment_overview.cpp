/*
 * Gathers the comments window's rows. ContentsTexts reduces every section's contents list to one
 * entry per normalized text path with a chosen caption. CommentOverview pairs each comment from
 * ListComments with its text, then quotes the sentence around its mark. It reads each base's text
 * once, puts the anchors in with ApplyAnchors and extracts its runs, caching the result by base.
 * CommentRowMatches filters the finished rows.
 */
#include "core/annotations/comment_overview.h"

#include "core/annotations/annotation_names.h"
#include "core/annotations/comment_anchors.h"
#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"
#include "core/contents/contents_list.h"
#include "core/text/codepage.h"

#include <map>
#include <optional>
#include <unordered_map>

namespace core {
namespace {

// " ab\t" gives "ab"; a string of blanks only gives empty, which CommentRowMatches takes as no
// filter.
std::string_view Trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Marks are put in as when the text is opened, so that the stored position points at its mark.
struct TMarkedText {
    // Set only once the read succeeded; a failed read leaves it false, and because the entry
    // already exists the text is not tried again for the base's other comments.
    bool Read = false;
    std::string Source;
    std::vector<TSourceChar> Runs;                 // its displayed text
    // Filled only from anchors ApplyAnchors placed; emplace keeps the first position when a number
    // appears twice.
    std::unordered_map<int32_t, int32_t> PlacedAt; // number -> position of its mark
};

} // namespace

std::vector<TContentsText> ContentsTexts(const TContentSource &files, const TDynamicDataArray &layout) {
    struct TNamed {
        size_t Index = 0;
        int Depth = 0;
        bool Scrolled = false;
    };
    std::vector<TContentsText> texts;
    std::map<std::string, TNamed> seen; // normalized path -> its text and the entry that named it
    for (const RData *section : ContentsSections(layout)) {
        TContentsEntries entries;
        try {
            entries = ReadContentsList(files, section->ListFile);
        } catch (const EFOpenError &) {
            continue;
        } catch (const ELoadError &) {
            continue;
        }
        for (const TContentsEntry &e : entries) {
            const size_t eq = e.Path.find('=');
            std::string path = e.Path.substr(0, eq);
            if (path.empty())
                continue;
            const TNamed named{texts.size(), e.Depth, eq != std::string::npos};
            auto [it, added] = seen.emplace(NormalizedTextPath(path), named);
            if (added) {
                texts.push_back({std::move(path), e.Caption});
                continue;
            }
            // Unscrolled beats scrolled; of two unscrolled entries the deeper wins, of two
            // scrolled the shallower, and strict comparisons keep the earlier one on a tie. E.g. a
            // group at depth 0, then "=900" at depth 1, then the text at depth 1: the chapter
            // loses to the group, the text beats it.
            TNamed &best = it->second;
            const bool better = best.Scrolled != named.Scrolled ? !named.Scrolled
                                : named.Scrolled                ? named.Depth < best.Depth
                                                                : named.Depth > best.Depth;
            if (better) {
                texts[best.Index].Caption = e.Caption;
                best.Depth = named.Depth;
                best.Scrolled = named.Scrolled;
            }
        }
    }
    return texts;
}

std::vector<std::string> PathsOf(const std::vector<TContentsText> &texts) {
    std::vector<std::string> paths;
    paths.reserve(texts.size());
    for (const TContentsText &t : texts)
        paths.push_back(t.Path);
    return paths;
}

TCommentOverview CommentOverview(const TContentSource &files, const std::filesystem::path &workFolder,
                                 const std::vector<TContentsText> &texts, std::string_view pictureName) {
    TCommentOverview overview;
    TCommentListing listing = ListComments(workFolder);
    overview.Warnings = std::move(listing.Warnings);

    const TAnnotationNames names(PathsOf(texts));
    std::map<std::string, const TContentsText *> byPath; // normalized path -> text
    for (const TContentsText &t : texts)
        byPath.emplace(NormalizedTextPath(t.Path), &t);

    std::map<std::string, std::optional<TMarkedText>> marked; // by base
    for (TListedComment &c : listing.Comments) {
        TCommentRow row;
        row.Base = c.Base;
        row.Number = c.Number;
        row.Position = c.Position;
        row.FirstLine = ShortenedLine(FirstCommentLine(c.Lines), kListedLineChars);
        row.Placed = c.HasAnchor;
        row.Lines = std::move(c.Lines);
        const TContentsText *text = nullptr;
        // The first of the base's possible paths that the contents hold names the row's text.
        for (const std::string &p : names.TextsOf(c.Base))
            if (auto it = byPath.find(p); it != byPath.end()) {
                text = it->second;
                break;
            }
        row.TextPath = text ? text->Path : std::string();
        row.Title = text && !text->Caption.empty() ? text->Caption : c.Base;

        if (text) {
            // operator[] makes an empty optional for a new base; emplacing before the try marks
            // the base as tried whether or not the read succeeds.
            auto &m = marked[c.Base];
            if (!m) {
                m.emplace();
                try {
                    m->Source = files.Read(text->Path).Take();
                    m->Read = true;
                    const TAppliedAnchors applied =
                        ApplyAnchors(m->Source, ReadAnchorFile(c.AnchorFile).Anchors, pictureName);
                    for (const TCommentAnchor &a : applied.Marks.Anchors)
                        m->PlacedAt.emplace(a.Number, a.Position);
                    m->Runs = ExtractTextRuns(m->Source, DetectHtmlCharset(m->Source));
                } catch (const EFOpenError &) {
                } catch (const ELoadError &) {
                }
            }
            if (m->Read) {
                // A comment without an anchor is never looked up and stays unplaced, as does one
                // whose anchor ApplyAnchors left out. When the text is unknown or unread, Placed
                // keeps HasAnchor.
                const auto placed = c.HasAnchor ? m->PlacedAt.find(c.Number) : m->PlacedAt.end();
                row.Placed = placed != m->PlacedAt.end();
                if (row.Placed)
                    row.Sentence = SentenceAround(m->Source, m->Runs, placed->second);
            }
        }
        overview.Rows.push_back(std::move(row));
    }
    return overview;
}

// The trimmed filter is upper-cased once and each field per test, so " ab" holds for title "xAbY".
// Lines are tested one by one, so a filter spanning two lines does not match.
bool CommentRowMatches(const TCommentRow &row, std::string_view filter) {
    const std::string wanted = Cp1251UpperCase(Trimmed(filter));
    if (wanted.empty())
        return true;
    auto holds = [&](std::string_view s) { return Cp1251UpperCase(s).find(wanted) != std::string::npos; };
    if (holds(row.Title) || holds(row.Sentence))
        return true;
    for (const std::string &line : row.Lines)
        if (holds(line))
            return true;
    return false;
}

} // namespace core
