#include "core/annotations/comment_listing.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/atomic_file.h"
#include "core/annotations/comment_file.h"
#include "core/html/tokenizer.h"
#include "core/text/codepage.h"
#include "core/viewer/html_source.h"

#include <algorithm>

namespace core {
namespace {

namespace fs = std::filesystem;

std::string NativeName(const fs::path &path) {
    const std::u8string u8 = path.u8string();
    return {reinterpret_cast<const char *>(u8.data()), u8.size()};
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0xA0 || c == 0x2028 || c == 0x2029;
}

bool EndsSentence(char32_t c) {
    return c == '.' || c == '!' || c == '?' || c == 0x2026;
}

// Whether a tag that starts or ends a block stands in html[from, to).
bool BlockBetween(std::string_view html, size_t from, size_t to) {
    static constexpr std::string_view kBlocks[] = {"p",  "br", "div",   "h1",         "h2",  "h3", "h4",     "h5",
                                                   "h6", "li", "ul",    "ol",         "td",  "th", "tr",     "hr",
                                                   "dd", "dt", "table", "blockquote", "pre", "dl", "center", "body"};
    THtmlTokenizer tokens(html, {.Entities = false});
    tokens.SetPos(from);
    while (tokens.Next() && tokens.Begin() < to) {
        if (tokens.Kind() != THtmlToken::StartTag && tokens.Kind() != THtmlToken::EndTag)
            continue;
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
    if (folderStatus.type() == fs::file_type::not_found)
        return listing;
    std::vector<fs::path> files;
    if (folderStatus.type() == fs::file_type::directory) {
        for (fs::directory_iterator it(workFolder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = NativeName(it->path().filename());
            if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".num") == 0 && it->is_regular_file())
                files.push_back(it->path());
        }
    }
    if (ec || folderStatus.type() != fs::file_type::directory) {
        listing.Warnings.push_back(Utf8ToCp1251("Не удалось прочитать папку ") + "\"" + PathForMessage(workFolder) +
                                   "\".");
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path &a, const fs::path &b) { return a.filename().native() < b.filename().native(); });

    for (const fs::path &file : files) {
        const TAnchorFile anchors = ReadAnchorFile(file);
        if (!anchors.Problem.empty())
            listing.Warnings.push_back(anchors.Problem);
        if (anchors.Anchors.empty())
            continue;
        fs::path commentPath = file;
        commentPath.replace_extension(".cmnt");
        const TCommentFileRead comments = ReadCommentFile(commentPath);
        if (comments.State == TAnnotationFileState::Unreadable) {
            listing.Warnings.push_back(comments.Problem);
        } else if (comments.State == TAnnotationFileState::Whole && !comments.File.LastNumber()) {
            listing.Warnings.push_back(Utf8ToCp1251("Файл комментариев ") + "\"" + PathForMessage(commentPath) + "\"" +
                                       Utf8ToCp1251(" повреждён: в первой строке нет номера."));
        }
        const std::string stem = NativeName(file.filename());
        const std::string base = Utf8ToCp1251(std::string_view(stem).substr(0, stem.size() - 4));
        for (const TCommentAnchor &a : anchors.Anchors) {
            TListedComment item;
            item.AnchorFile = file;
            item.Base = base;
            item.Number = a.Number;
            item.Position = a.Position;
            if (auto text = comments.File.BlockText(a.Number)) {
                item.Lines = std::move(*text);
                item.HasBlock = true;
            }
            listing.Comments.push_back(std::move(item));
        }
    }
    return listing;
}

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
        while (b < e && static_cast<unsigned char>(line[b]) <= ' ')
            ++b;
        while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ')
            --e;
        if (b < e)
            return line.substr(b, e - b);
    }
    return {};
}

std::string SentenceAround(std::string_view html, int32_t position, size_t maxChars) {
    const std::vector<TSourceChar> runs = ExtractTextRuns(html, DetectHtmlCharset(html));
    if (runs.empty())
        return {};
    const auto at =
        std::lower_bound(runs.begin(), runs.end(), position, [](const TSourceChar &c, int32_t p) { return c.Pos < p; });
    const size_t k = at == runs.end() ? runs.size() - 1 : static_cast<size_t>(at - runs.begin());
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
        if (!EndsSentence(runs[j].Char))
            return false;
        const char32_t next = nextShown(j);
        return next == 0 || IsSpace(next) || blockAfter(j);
    };

    size_t begin = k;
    bool cutFront = false;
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
        out += static_cast<char>(UnicodeToCp1251(c).value_or('?'));
    }
    if (cutFront) {
        const size_t space = out.find(' ');
        out = "\x85" + (space == std::string::npos ? out : out.substr(space));
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (cutBack) {
        const size_t space = out.rfind(' ');
        if (space != std::string::npos && space > 0)
            out.resize(space);
        out += " \x85";
    }
    while (!out.empty() && out.front() == ' ')
        out.erase(0, 1);
    return out;
}

} // namespace core
