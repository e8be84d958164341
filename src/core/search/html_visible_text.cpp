#include "core/search/html_visible_text.h"

#include "core/text/ascii.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <optional>

namespace core {
namespace {

struct TEntity {
    const char *Name;
    char32_t Code;
};

// Named entities; those without a Windows-1251 character become blanks.
constexpr TEntity kEntities[] = {
    {"amp", U'&'},      {"lt", U'<'},       {"gt", U'>'},       {"quot", U'"'},     {"apos", U'\''},
    {"nbsp", 0xA0},     {"shy", 0xAD},      {"laquo", 0xAB},    {"raquo", 0xBB},    {"mdash", 0x2014},
    {"ndash", 0x2013},  {"hellip", 0x2026}, {"bdquo", 0x201E},  {"ldquo", 0x201C},  {"rdquo", 0x201D},
    {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201A},  {"bull", 0x2022},   {"middot", 0xB7},
    {"deg", 0xB0},      {"plusmn", 0xB1},   {"sect", 0xA7},     {"para", 0xB6},     {"copy", 0xA9},
    {"reg", 0xAE},      {"trade", 0x2122},  {"euro", 0x20AC},   {"dagger", 0x2020}, {"Dagger", 0x2021},
    {"permil", 0x2030}, {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"curren", 0xA4},   {"brvbar", 0xA6},
    {"micro", 0xB5},    {"times", 0xD7},    {"divide", 0xF7},   {"minus", 0x2212},
};

constexpr const char *kInlineTags[] = {"a",      "abbr", "acronym", "b",  "bdi",  "bdo",   "big",  "cite",
                                       "code",   "del",  "dfn",     "em", "font", "i",     "ins",  "kbd",
                                       "mark",   "nobr", "q",       "s",  "samp", "small", "span", "strike",
                                       "strong", "sub",  "sup",     "tt", "u",    "var",   "wbr"};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexLetter(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void AppendCodePoint(char32_t code, std::string &out) {
    const auto byte = code == 0 ? std::nullopt : UnicodeToCp1251(code);
    out += byte ? static_cast<char>(*byte) : ' ';
}

// Position of the closing tag "</name" at or after from (ASCII case ignored); npos when missing.
size_t FindClosingTag(std::string_view html, size_t from, std::string_view name) {
    for (size_t i = html.find("</", from); i != std::string_view::npos; i = html.find("</", i + 2)) {
        if (html.size() - i - 2 < name.size())
            return std::string_view::npos;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = AsciiLower(html[i + 2 + k]) == name[k];
        const size_t after = i + 2 + name.size();
        if (same && (after == html.size() || !(IsAsciiLetter(html[after]) || IsAsciiDigit(html[after]))))
            return i;
    }
    return std::string_view::npos;
}

struct TTag {
    std::string Name; // lower case, without '/'
    bool Closing = false;
    size_t End = 0; // just behind '>' (or the end of the text)
};

// The tag at html[at] == '<'; nullopt when '<' does not open a tag.
std::optional<TTag> ReadTag(std::string_view html, size_t at) {
    if (at + 1 >= html.size())
        return std::nullopt;
    const char next = html[at + 1];
    if (!IsAsciiLetter(next) && next != '/' && next != '!' && next != '?')
        return std::nullopt;
    TTag tag;
    size_t i = at + 1;
    if (html[i] == '/') {
        tag.Closing = true;
        ++i;
    }
    while (i < html.size() && (IsAsciiLetter(html[i]) || IsAsciiDigit(html[i])))
        tag.Name += AsciiLower(html[i++]);
    const size_t close = html.find('>', i);
    tag.End = close == std::string_view::npos ? html.size() : close + 1;
    return tag;
}

bool IsInlineTag(const std::string &name) {
    return std::any_of(std::begin(kInlineTags), std::end(kInlineTags), [&](const char *tag) { return name == tag; });
}

std::string DecodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const size_t used = DecodeHtmlEntity(text, i, out)) {
                i += used;
                continue;
            }
        }
        out += text[i] == '\0' ? ' ' : text[i];
        ++i;
    }
    return out;
}

} // namespace

size_t DecodeHtmlEntity(std::string_view html, size_t at, std::string &out) {
    size_t i = at + 1;
    if (i < html.size() && html[i] == '#') {
        ++i;
        const bool hex = i < html.size() && (html[i] == 'x' || html[i] == 'X');
        if (hex)
            ++i;
        const size_t digits = i;
        uint32_t code = 0;
        while (i < html.size() && (IsAsciiDigit(html[i]) || (hex && IsHexLetter(html[i])))) {
            const char c = html[i];
            const uint32_t digit = IsAsciiDigit(c) ? uint32_t(c - '0') : uint32_t(AsciiLower(c) - 'a' + 10);
            code = std::min<uint32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
            ++i;
        }
        if (i == digits || i >= html.size() || html[i] != ';')
            return 0;
        AppendCodePoint(code, out);
        return i + 1 - at;
    }
    const size_t name = i;
    while (i < html.size() && (IsAsciiLetter(html[i]) || IsAsciiDigit(html[i])))
        ++i;
    if (i == name || i >= html.size() || html[i] != ';')
        return 0;
    const std::string_view word = html.substr(name, i - name);
    for (const auto &entity : kEntities) {
        if (word == entity.Name) {
            AppendCodePoint(entity.Code, out);
            return i + 1 - at;
        }
    }
    return 0;
}

std::string HtmlTitle(std::string_view html) {
    size_t at = 0;
    std::optional<TTag> tag;
    for (at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        tag = ReadTag(html, at);
        if (tag && !tag->Closing && tag->Name == "title")
            break;
    }
    if (at == std::string_view::npos)
        return {};
    const size_t end = FindClosingTag(html, tag->End, "title");
    if (end == std::string_view::npos)
        return {};
    const std::string decoded = DecodeEntities(html.substr(tag->End, end - tag->End));
    std::string title;
    for (const char c : decoded) {
        if (static_cast<unsigned char>(c) <= ' ') {
            if (!title.empty() && title.back() != ' ')
                title += ' ';
        } else {
            title += c;
        }
    }
    if (!title.empty() && title.back() == ' ')
        title.pop_back();
    // "#:#" would end the file name's field early.
    std::string safe;
    for (size_t i = 0; i < title.size(); ++i) {
        safe += title[i];
        if (title[i] == ':' && i > 0 && title[i - 1] == '#' && i + 1 < title.size() && title[i + 1] == '#')
            safe += ' ';
    }
    return safe;
}

std::string HtmlVisibleText(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                const size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                out += ' ';
                continue;
            }
            if (const auto tag = ReadTag(html, i)) {
                i = tag->End;
                if (!tag->Closing && (tag->Name == "title" || tag->Name == "script" || tag->Name == "style")) {
                    const size_t end = FindClosingTag(html, i, tag->Name);
                    i = end == std::string_view::npos ? html.size() : ReadTag(html, end)->End;
                }
                if (!IsInlineTag(tag->Name))
                    out += ' ';
                continue;
            }
        } else if (c == '&') {
            if (const size_t used = DecodeHtmlEntity(html, i, out)) {
                i += used;
                continue;
            }
        }
        out += c == '\0' ? ' ' : c;
        ++i;
    }
    return out;
}

} // namespace core
