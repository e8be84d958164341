#include "core/viewer/html_source.h"

#include "core/text/ascii.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace core {
namespace {

// Latin-1 entities from nbsp (160) to yuml (255), in code order.
constexpr std::array<const char *, 96> kLatin1Entities = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct TEntity {
    const char *Name;
    char32_t Char;
};

// As the viewer's reader knows them: the upper-case forms of four, "percnt", and "and" and "or" with
// the code points it gives them.
constexpr TEntity kOtherEntities[] = {
    {"AMP", 38},      {"GT", 62},        {"LT", 60},       {"QUOT", 34},     {"percnt", 37},   {"quot", 34},
    {"amp", 38},      {"apos", 39},      {"lt", 60},       {"gt", 62},       {"OElig", 338},   {"oelig", 339},
    {"Scaron", 352},  {"scaron", 353},   {"Yuml", 376},    {"fnof", 402},    {"circ", 710},    {"tilde", 732},
    {"Alpha", 913},   {"Beta", 914},     {"Gamma", 915},   {"Delta", 916},   {"Epsilon", 917}, {"Zeta", 918},
    {"Eta", 919},     {"Theta", 920},    {"Iota", 921},    {"Kappa", 922},   {"Lambda", 923},  {"Mu", 924},
    {"Nu", 925},      {"Xi", 926},       {"Omicron", 927}, {"Pi", 928},      {"Rho", 929},     {"Sigma", 931},
    {"Tau", 932},     {"Upsilon", 933},  {"Phi", 934},     {"Chi", 935},     {"Psi", 936},     {"Omega", 937},
    {"alpha", 945},   {"beta", 946},     {"gamma", 947},   {"delta", 948},   {"epsilon", 949}, {"zeta", 950},
    {"eta", 951},     {"theta", 952},    {"iota", 953},    {"kappa", 954},   {"lambda", 955},  {"mu", 956},
    {"nu", 957},      {"xi", 958},       {"omicron", 959}, {"pi", 960},      {"rho", 961},     {"sigmaf", 962},
    {"sigma", 963},   {"tau", 964},      {"upsilon", 965}, {"phi", 966},     {"chi", 967},     {"psi", 968},
    {"omega", 969},   {"thetasym", 977}, {"upsih", 978},   {"piv", 982},     {"ensp", 8194},   {"emsp", 8195},
    {"thinsp", 8201}, {"zwnj", 8204},    {"zwj", 8205},    {"lrm", 8206},    {"rlm", 8207},    {"ndash", 8211},
    {"mdash", 8212},  {"lsquo", 8216},   {"rsquo", 8217},  {"sbquo", 8218},  {"ldquo", 8220},  {"rdquo", 8221},
    {"bdquo", 8222},  {"dagger", 8224},  {"Dagger", 8225}, {"bull", 8226},   {"hellip", 8230}, {"permil", 8240},
    {"prime", 8242},  {"Prime", 8243},   {"lsaquo", 8249}, {"rsaquo", 8250}, {"oline", 8254},  {"frasl", 8260},
    {"euro", 8364},   {"image", 8465},   {"weierp", 8472}, {"real", 8476},   {"trade", 8482},  {"alefsym", 8501},
    {"larr", 8592},   {"uarr", 8593},    {"rarr", 8594},   {"darr", 8595},   {"harr", 8596},   {"crarr", 8629},
    {"lArr", 8656},   {"uArr", 8657},    {"rArr", 8658},   {"dArr", 8659},   {"hArr", 8660},   {"forall", 8704},
    {"part", 8706},   {"exist", 8707},   {"empty", 8709},  {"nabla", 8711},  {"isin", 8712},   {"notin", 8713},
    {"ni", 8715},     {"prod", 8719},    {"sum", 8721},    {"minus", 8722},  {"lowast", 8727}, {"radic", 8730},
    {"prop", 8733},   {"infin", 8734},   {"ang", 8736},    {"and", 0x22A5},  {"or", 0x22A6},   {"cap", 8745},
    {"cup", 8746},    {"int", 8747},     {"there4", 8756}, {"sim", 8764},    {"cong", 8773},   {"asymp", 8776},
    {"ne", 8800},     {"equiv", 8801},   {"le", 8804},     {"ge", 8805},     {"sub", 8834},    {"sup", 8835},
    {"nsub", 8836},   {"sube", 8838},    {"supe", 8839},   {"oplus", 8853},  {"otimes", 8855}, {"perp", 8869},
    {"sdot", 8901},   {"lceil", 8968},   {"rceil", 8969},  {"lfloor", 8970}, {"rfloor", 8971}, {"lang", 9001},
    {"rang", 9002},   {"loz", 9674},     {"spades", 9824}, {"clubs", 9827},  {"hearts", 9829}, {"diams", 9830}};

// What &#128; .. &#159; stand for in pages written on Windows.
constexpr std::array<char16_t, 32> kWindows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const std::unordered_map<std::string_view, char32_t> &EntityTable() {
    static const auto table = [] {
        std::unordered_map<std::string_view, char32_t> t;
        for (size_t i = 0; i < kLatin1Entities.size(); ++i)
            t.emplace(kLatin1Entities[i], static_cast<char32_t>(160 + i));
        for (const TEntity &e : kOtherEntities)
            t.emplace(e.Name, e.Char);
        return t;
    }();
    return table;
}

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - std::min(at, s.size()) < prefix.size())
        return false;
    for (size_t k = 0; k < prefix.size(); ++k)
        if (AsciiLower(s[at + k]) != prefix[k])
            return false;
    return true;
}

// Position of the first case-blind `needle` at or after `from`, or the end of s.
size_t FindNoCase(std::string_view s, size_t from, std::string_view needle) {
    for (size_t i = from; i < s.size(); ++i)
        if (StartsWithNoCase(s, i, needle))
            return i;
    return s.size();
}

// Numeric entity body after "#": decimal or x-hexadecimal digits only.
char32_t NumericEntity(std::string_view body) {
    int base = 10;
    if (!body.empty() && (body[0] == 'x' || body[0] == 'X')) {
        base = 16;
        body.remove_prefix(1);
    }
    if (body.empty())
        return 0;
    uint32_t value = 0;
    for (char c : body) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return 0;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        if (value > 0x10FFFF)
            return 0;
    }
    if (value >= 0x80 && value < 0xA0)
        value = kWindows1252High[value - 0x80];
    return value;
}

// An entity at html[at] == '&': its character and the position behind it, or 0. The name must end
// with ';' within nine characters and hold no white space, as the viewer's parser has it.
char32_t ReadEntity(std::string_view html, size_t at, size_t &end) {
    size_t pos = at + 1;
    size_t nameEnd = pos;
    bool closed = false;
    while (pos < html.size()) {
        const char c = html[pos++];
        if (IsAsciiSpace(c) || c == '\v' || static_cast<unsigned char>(c) == 0xA0 || pos - (at + 1) > 9)
            return 0;
        if (c == ';') {
            closed = true;
            break;
        }
        ++nameEnd;
    }
    const std::string_view name = html.substr(at + 1, nameEnd - (at + 1));
    if (name.empty())
        return 0;
    char32_t ch = HtmlEntityChar(name);
    if (ch == 0 && name.size() > 1 && name[0] == '#')
        ch = NumericEntity(name.substr(1));
    if (ch != 0)
        end = closed ? nameEnd + 1 : nameEnd;
    return ch;
}

// Decodes one character of text at html[i]; advances i.
char32_t NextChar(std::string_view html, size_t &i, THtmlCharset charset) {
    const auto b0 = static_cast<unsigned char>(html[i]);
    if (charset == THtmlCharset::Cp1251 || b0 < 0x80) {
        ++i;
        return charset == THtmlCharset::Cp1251 ? Cp1251ToUnicode(b0) : b0;
    }
    const int len = (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > html.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(html[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

// The end of a tag that starts at html[at] == '<': one past its '>', or the end of html. A quote
// that opens an attribute value hides '>' until the matching quote.
size_t TagEnd(std::string_view html, size_t at) {
    size_t i = at + 1;
    bool afterEquals = false;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '>')
            return i + 1;
        if (afterEquals && (c == '"' || c == '\'')) {
            const size_t close = html.find(c, i + 1);
            if (close == std::string_view::npos)
                return html.size();
            i = close + 1;
            afterEquals = false;
            continue;
        }
        if (c == '=')
            afterEquals = true;
        else if (!IsAsciiSpace(c))
            afterEquals = false;
        ++i;
    }
    return html.size();
}

// True when the '<' at html[at] opens markup.
bool OpensTag(std::string_view html, size_t at) {
    if (at + 1 >= html.size())
        return false;
    const char c = html[at + 1];
    return IsAsciiAlpha(c) || c == '/' || c == '!' || c == '?';
}

std::string TagName(std::string_view html, size_t at) {
    size_t i = at + 1;
    while (i < html.size() && IsAsciiSpace(html[i]))
        ++i;
    std::string name;
    while (i < html.size() && (IsAsciiAlpha(html[i]) || (html[i] >= '0' && html[i] <= '9')))
        name += AsciiLower(html[i++]);
    return name;
}

} // namespace

char32_t HtmlEntityChar(std::string_view name) {
    const auto &table = EntityTable();
    const auto it = table.find(name);
    return it == table.end() ? 0 : it->second;
}

THtmlCharset DetectHtmlCharset(std::string_view html) {
    if (html.substr(0, 3) == "\xEF\xBB\xBF")
        return THtmlCharset::Utf8;
    const size_t headEnd = std::min(FindNoCase(html, 0, "</head"), FindNoCase(html, 0, "<body"));
    for (size_t at = FindNoCase(html, 0, "<meta"); at < headEnd; at = FindNoCase(html, at + 5, "<meta")) {
        const size_t end = TagEnd(html, at);
        const std::string_view tag = html.substr(at, end - at);
        const size_t cs = FindNoCase(tag, 0, "charset");
        if (cs == tag.size())
            continue;
        size_t v = cs + 7;
        while (v < tag.size() && (IsAsciiSpace(tag[v]) || tag[v] == '=' || tag[v] == '"' || tag[v] == '\''))
            ++v;
        if (StartsWithNoCase(tag, v, "utf-8") || StartsWithNoCase(tag, v, "utf8"))
            return THtmlCharset::Utf8;
        return THtmlCharset::Cp1251;
    }
    return THtmlCharset::Cp1251;
}

std::vector<TSourceChar> ExtractTextRuns(std::string_view html, THtmlCharset charset) {
    std::vector<TSourceChar> out;
    out.reserve(html.size());
    size_t i = charset == THtmlCharset::Utf8 && html.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<' && OpensTag(html, i)) {
            if (html.compare(i, 4, "<!--") == 0) {
                const size_t close = html.find("-->", i + 4);
                i = close == std::string_view::npos ? html.size() : close + 3;
                continue;
            }
            const std::string name = TagName(html, i);
            if (name == "img")
                out.push_back({kObjectChar, static_cast<int32_t>(i)});
            i = TagEnd(html, i);
            // Their contents are no text of the page.
            if (name == "script" || name == "style" || name == "title")
                i = FindNoCase(html, i, "</" + name);
            continue;
        }
        if (c == '&') {
            size_t end = i;
            if (const char32_t ch = ReadEntity(html, i, end)) {
                out.push_back({ch, static_cast<int32_t>(i)});
                i = end;
                continue;
            }
        }
        const auto pos = static_cast<int32_t>(i);
        out.push_back({NextChar(html, i, charset), pos});
    }
    return out;
}

std::string ViewerHtml(std::string_view html) {
    std::string out;
    out.reserve(html.size() + html.size() / 64);
    size_t i = 0;
    while (i < html.size()) {
        const size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) {
            out.append(html.substr(i));
            break;
        }
        out.append(html.substr(i, lt - i));
        i = lt;
        if (!OpensTag(html, i)) {
            out += "&lt;";
            ++i;
            continue;
        }
        size_t end = 0;
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t close = html.find("-->", i + 4);
            end = close == std::string_view::npos ? html.size() : close + 3;
        } else {
            const std::string name = TagName(html, i);
            end = TagEnd(html, i);
            if (name == "script") {
                const size_t close = FindNoCase(html, end, "</script");
                i = close == html.size() ? close : TagEnd(html, close);
                continue;
            }
            if (name == "style" || name == "title")
                end = FindNoCase(html, end, "</" + name);
        }
        out.append(html.substr(i, end - i));
        i = end;
    }
    return out;
}

} // namespace core
