/*
 * Lists every comment of a work folder by pairing each anchor file with the comment file of the
 * same base name, and turns comment lines and the HTML text around a mark into single display
 * lines. ListComments files both kinds under the name the anchor file has or would have, so a
 * std::map orders the bases and a lone ".cmnt" still gets a pair. It reads each file once, indexes
 * the first block of each number in a hash map, and emits anchors first, then the blocks no anchor
 * names. SentenceAround walks outward from the text run at a byte position until a sentence end, a
 * block tag or maxChars, then converts the text to Windows-1251.
 */
#include "core/annotations/comment_listing.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/comment_file.h"
#include "core/common/file_io.h"
#include "core/common/paths.h"
#include "core/html/tokenizer.h"
#include "core/text/codepage.h"
#include "core/viewer/html_source.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace core {
namespace {

namespace fs = std::filesystem;

bool EndsWith(std::string_view name, std::string_view end) {
    return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// No-break space and the Unicode line and paragraph separators count too, so they collapse to one
// space and serve as the gap after a sentence end.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0xA0 || c == 0x2028 || c == 0x2029;
}

// The Unicode ellipsis U+2026 ends a sentence as well.
bool EndsSentence(char32_t c) {
    return c == '.' || c == '!' || c == '?' || c == 0x2026;
}

// Whether a tag that starts or ends a block stands in html[from, to).
bool BlockBetween(std::string_view html, size_t from, size_t to) {
    static constexpr std::string_view kBlocks[] = {"p",  "br", "div",   "h1",         "h2",  "h3", "h4",     "h5",
                                                   "h6", "li", "ul",    "ol",         "td",  "th", "tr",     "hr",
                                                   "dd", "dt", "table", "blockquote", "pre", "dl", "center", "body"};
    // Entities are off because only tag kinds and names are read; scanning starts at from and
    // stops at the first token that begins at or past to.
    THtmlTokenizer tokens(html, {.Entities = false});
    tokens.SetPos(from);
    while (tokens.Next() && tokens.Begin() < to) {
        if (tokens.Kind() != THtmlToken::StartTag && tokens.Kind() != THtmlToken::EndTag)
            continue;
        // Start and end tags both count, so "</p>" separates sentences just as "<p>" does; the
        // first matching name ends the search.
        for (std::string_view b : kBlocks)
            if (tokens.NameIs(b))
                return true;
    }
    return false;
}

} // namespace

TCommentListing ListComments(const fs::path &workFolder) {
    TCommentListing listing;
    std::error_code ec;
    const fs::file_status folderStatus = fs::status(workFolder, ec);
    // A folder that is not found gives an empty listing with no warning; any other non-directory
    // gets the warning below.
    if (folderStatus.type() == fs::file_type::not_found)
        return listing;
    // By the name its anchor file has or would have: base + ".num".
    struct TPair {
        fs::path Anchors;
        fs::path Comments;
    };
    // The key is the file name with ".num", so "text.cmnt" and "text.num" share one pair, and the
    // map's order becomes the listing's order by anchor file name.
    std::map<fs::path::string_type, TPair> pairs;
    if (folderStatus.type() == fs::file_type::directory) {
        // increment(ec) ends the loop at the first error instead of throwing; the pairs gathered
        // so far are still listed, with a warning.
        for (fs::directory_iterator it(workFolder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = PathToUtf8(it->path().filename());
            const bool anchors = EndsWith(name, ".num");
            // Other names are skipped, as are folders and other non-regular entries named like
            // these.
            if ((!anchors && !EndsWith(name, ".cmnt")) || !it->is_regular_file())
                continue;
            fs::path key = it->path().filename();
            // For example, "text.cmnt" gives the key "text.num".
            key.replace_extension(".num");
            TPair &pair = pairs[key.native()];
            (anchors ? pair.Anchors : pair.Comments) = it->path();
        }
    }
    if (ec || folderStatus.type() != fs::file_type::directory) {
        listing.Warnings.push_back(Utf8ToCp1251("Не удалось прочитать папку ") + "\"" + PathToCp1251(workFolder) +
                                   "\".");
    }

    for (const auto &[key, pair] : pairs) {
        TAnchorFile anchors;
        // A base with only a comment file keeps an empty TAnchorFile, so all its blocks come out
        // unanchored.
        if (!pair.Anchors.empty()) {
            anchors = ReadAnchorFile(pair.Anchors);
            if (!anchors.Problem.empty())
                listing.Warnings.push_back(anchors.Problem);
        }
        // Beside an anchor file, a comment file that is no file is told of as unreadable.
        fs::path commentPath = pair.Comments;
        if (commentPath.empty()) {
            // With no ".cmnt" entry the path is derived from the anchor file, "text.num" giving
            // "text.cmnt", so ReadCommentFile still reports its state.
            commentPath = pair.Anchors;
            commentPath.replace_extension(".cmnt");
        }
        const TCommentFileRead comments = ReadCommentFile(commentPath);
        const std::vector<TCommentBlock> blocks = comments.File.Blocks();
        // emplace keeps the first index when a number repeats, which matches BlockText taking the
        // first block.
        std::unordered_map<int32_t, size_t> blockOf; // the first block of each number
        for (size_t i = 0; i < blocks.size(); ++i)
            blockOf.emplace(blocks[i].Number, i);
        std::unordered_set<int32_t> anchored;
        for (const TCommentAnchor &a : anchors.Anchors)
            anchored.insert(a.Number);
        std::vector<size_t> unanchored;
        // Block 0 with no lines is the placeholder every new file holds and is not listed; a block
        // 0 with text is listed.
        for (const auto &[number, index] : blockOf)
            if (!anchored.count(number) && !(number == 0 && blocks[index].Lines.empty()))
                unanchored.push_back(index);
        // The hash map iterates in no set order; sorting the indices restores file order.
        std::sort(unanchored.begin(), unanchored.end());

        // A missing file gets no warning. A readable file whose first line is not a number warns
        // only when there is something to list.
        if (comments.State == TAnnotationFileState::Unreadable) {
            listing.Warnings.push_back(comments.Problem);
        } else if (comments.State == TAnnotationFileState::Whole && !comments.File.LastNumber() &&
                   (!anchors.Anchors.empty() || !unanchored.empty())) {
            listing.Warnings.push_back(Utf8ToCp1251("Файл комментариев ") + "\"" + PathToCp1251(commentPath) + "\"" +
                                       Utf8ToCp1251(" повреждён: в первой строке нет номера."));
        }
        // For a base with no anchor file, this is where its anchor file would be, workFolder/key.
        const fs::path anchorFile = pair.Anchors.empty() ? workFolder / key : pair.Anchors;
        const std::string stem = PathToUtf8(fs::path(key));
        // Cuts the four bytes of ".num" from the UTF-8 name before converting it, so "text.num"
        // gives "text".
        const std::string base = Utf8ToCp1251(std::string_view(stem).substr(0, stem.size() - 4));
        const auto add = [&](int32_t number, int32_t position, const TCommentBlock *block, bool hasAnchor) {
            TListedComment item;
            item.AnchorFile = anchorFile;
            item.Base = base;
            item.Number = number;
            item.Position = position;
            item.HasAnchor = hasAnchor;
            if (block) {
                item.Lines = block->Lines;
                item.HasBlock = true;
            }
            listing.Comments.push_back(std::move(item));
        };
        // Every anchor is listed even without a block, with HasBlock false and empty Lines;
        // anchors sharing a number all get its first block.
        for (const TCommentAnchor &a : anchors.Anchors) {
            const auto found = blockOf.find(a.Number);
            add(a.Number, a.Position, found == blockOf.end() ? nullptr : &blocks[found->second], true);
        }
        // These blocks have no mark, so their Position is 0.
        for (const size_t index : unanchored)
            add(blocks[index].Number, 0, &blocks[index], false);
    }
    return listing;
}

// A backslash is doubled first, so a typed backslash followed by n never reads as the line joiner;
// CR and LF inside a line are escaped too.
std::string CommentLineForListing(const std::vector<std::string> &lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\\n";
        for (char c : lines[i]) {
            switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
            }
        }
    }
    return out;
}

std::string FirstCommentLine(const std::vector<std::string> &lines) {
    for (const std::string &line : lines) {
        size_t b = 0;
        size_t e = line.size();
        // The unsigned cast makes only bytes up to a space count as blank, control bytes included;
        // Windows-1251 letters above 0x7F never do.
        while (b < e && static_cast<unsigned char>(line[b]) <= ' ')
            ++b;
        while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ')
            --e;
        if (b < e)
            return line.substr(b, e - b);
    }
    return {};
}

std::string ShortenedLine(std::string_view line, size_t maxChars) {
    // Counts bytes, which are characters in Windows-1251; a longer line keeps maxChars bytes plus
    // one marker byte.
    if (line.size() <= maxChars)
        return std::string(line);
    return std::string(line.substr(0, maxChars)) + "\x85";
}

std::string SentenceAround(std::string_view html, int32_t position, size_t maxChars) {
    // Decodes the runs with the charset the HTML gives; for many positions, decode once and call
    // the overload below.
    return SentenceAround(html, ExtractTextRuns(html, DetectHtmlCharset(html)), position, maxChars);
}

std::string SentenceAround(std::string_view html, const std::vector<TSourceChar> &runs, int32_t position,
                           size_t maxChars) {
    if (runs.empty())
        return {};
    const auto at =
        std::lower_bound(runs.begin(), runs.end(), position, [](const TSourceChar &c, int32_t p) { return c.Pos < p; });
    const size_t k = at == runs.end() ? runs.size() - 1 : static_cast<size_t>(at - runs.begin());
    // Looks for a block tag in the source between run j and the next one, starting one byte past
    // j; the last run has nothing after it.
    const auto blockAfter = [&](size_t j) {
        return j + 1 < runs.size() &&
               BlockBetween(html, static_cast<size_t>(runs[j].Pos) + 1, static_cast<size_t>(runs[j + 1].Pos));
    };
    // The next character that is not a picture, or 0 at the end.
    const auto nextShown = [&](size_t j) -> char32_t {
        for (++j; j < runs.size(); ++j)
            if (runs[j].Char != kObjectChar)
                return runs[j].Char;
        return 0;
    };
    const auto endsAt = [&](size_t j) {
        // A sentence mark ends a sentence only before white space, a block boundary or the end of
        // the text, skipping pictures, so "3.14" stays one sentence.
        if (!EndsSentence(runs[j].Char))
            return false;
        const char32_t next = nextShown(j);
        return next == 0 || IsSpace(next) || blockAfter(j);
    };

    size_t begin = k;
    bool cutFront = false;
    // Walks back from k, which is always kept, and stops after the end of the previous sentence or
    // a block; it never starts more than maxChars before k, setting cutFront then.
    while (begin > 0) {
        const size_t j = begin - 1;
        if (blockAfter(j) || endsAt(j))
            break;
        if (k - j > maxChars) {
            cutFront = true;
            break;
        }
        begin = j;
    }
    size_t end = k;
    bool cutBack = false;
    // end is advanced before the test, so the character that ends the sentence is kept; after
    // about maxChars past k the walk stops with cutBack.
    while (end < runs.size()) {
        const size_t j = end++;
        if (endsAt(j) || blockAfter(j))
            break;
        if (j - k > maxChars) {
            cutBack = true;
            break;
        }
    }

    std::string out;
    for (size_t j = begin; j < end; ++j) {
        const char32_t c = runs[j].Char;
        if (c == kObjectChar)
            continue;
        if (IsSpace(c)) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
            continue;
        }
        // Characters that Windows-1251 lacks become '?'; pictures were dropped and white space
        // runs made one space above.
        out += static_cast<char>(UnicodeToCp1251(c).value_or('?'));
    }
    if (cutFront) {
        // A cut front drops the partial first word up to the first space and puts the marker byte
        // before it; with no space the whole text stays after the marker.
        const size_t space = out.find(' ');
        out = "\x85" + (space == std::string::npos ? out : out.substr(space));
    }
    // Trailing spaces go before the back cut, so rfind finds a gap between words.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (cutBack) {
        const size_t space = out.rfind(' ');
        // The partial last word is dropped unless the only space is at the very start; a space and
        // the marker byte follow.
        if (space != std::string::npos && space > 0)
            out.resize(space);
        out += " \x85";
    }
    // A leading space is left when the text begins with white space and nothing was cut at the
    // front.
    while (!out.empty() && out.front() == ' ')
        out.erase(0, 1);
    return out;
}

} // namespace core
