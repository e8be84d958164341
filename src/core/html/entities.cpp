/*
 * Maps HTML entity bodies to values. Named ones go through a table built once from the Latin-1 run
 * and a list of other names. Numeric ones go through ParseUnsigned, with 128..159 remapped. Values
 * are then turned into UTF-16 units or code points as the viewer's document holds them.
 */
#include "core/html/entities.h"

#include <array>
#include <climits>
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

// A name and the value it stands for; the names point to string literals, so the table's views of
// them stay valid.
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

// The function-local static is built once, on first use, and holds views into the literals above.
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

// Digits of an unsigned number in base 10 or 16: an optional '+', for base 16 an optional "0x", no
// other character; nullopt beyond 32 bits.
std::optional<uint32_t> ParseUnsigned(std::string_view s, int base) {
    // The '+' comes before "0x": "+0x1F" reads as 31, "0x+1F" does not read.
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    // The size test leaves a bare "0x" in place, so it fails on 'x' rather than reading as an
    // empty number.
    if (base == 16 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.remove_prefix(2);
    // An empty body, such as "#x" or "#+", names nothing.
    if (s.empty())
        return std::nullopt;
    // The sum runs in 64 bits and is checked after every digit, so it never wraps: at most
    // 0xFFFFFFFF * 16 + 15 before the check.
    uint64_t value = 0;
    for (const char c : s) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

} // namespace

// Lookup is exact, so "NBSP" is unknown while "AMP" is listed; no value in the table is 0, so 0
// can mean unknown.
char32_t HtmlEntityChar(std::string_view name) {
    const auto &table = EntityTable();
    const auto it = table.find(name);
    return it == table.end() ? 0 : it->second;
}

std::optional<uint32_t> HtmlEntityValue(std::string_view body) {
    if (const char32_t named = HtmlEntityChar(body))
        return named;
    // A numeric body needs '#' and at least one more character, so body[0] below exists after the
    // '#' is dropped.
    if (body.size() < 2 || body[0] != '#')
        return std::nullopt;
    body.remove_prefix(1);
    int base = 10;
    // Only the letter right after '#' selects hex: "#x44F" gives 0x44F = 1103, the same as
    // "#1103".
    if (body[0] == 'x' || body[0] == 'X') {
        body.remove_prefix(1);
        base = 16;
    }
    auto value = ParseUnsigned(body, base);
    // Only numeric values are remapped: "#150" gives kWindows1252High[22], while a named entity
    // has returned above.
    if (value && *value >= 0x80 && *value < 0xA0)
        value = kWindows1252High[*value - 0x80];
    return value;
}

// For 0x1F600: v = 0xF600, the high unit is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 +
// 0x200 = 0xDE00. Bits above the low 20 of v are dropped by the masks.
void AppendUtf16(uint32_t value, std::u16string &out) {
    if (value >= 0x10000) {
        const uint32_t v = value - 0x10000;
        out += static_cast<char16_t>(0xD800 + ((v >> 10) & 0x3FF));
        out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        out += static_cast<char16_t>(value);
    }
}

char32_t HtmlEntityCodePoint(uint32_t value) {
    // Values below 0x10000, 0 included, pass unchanged.
    if (value < 0x10000)
        return value;
    // Rebuilding from the two 10-bit halves keeps the low 20 bits of v. So 0x1F600 comes back as
    // is, while 0x110000 gives v = 0x100000 and comes back as 0x10000, as its surrogate pair from
    // AppendUtf16 decodes.
    const uint32_t v = value - 0x10000;
    return 0x10000 + (((v >> 10) & 0x3FF) << 10) + (v & 0x3FF);
}

} // namespace core
