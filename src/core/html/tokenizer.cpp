/*
 * Splits an HTML text, in bytes (Windows-1251 or UTF-8) or UTF-16, into tokens, one per Next call.
 * Next looks at the character at m_pos and hands off to ReadMarkup, the entity reader or ReadText.
 * Each of these sets m_kind and the range m_begin..m_end and moves m_pos past the token. A start
 * tag named in kRawTextElements leaves m_rawName set, so the following call reads up to the
 * matching end tag as one RawText token. Names and attributes are offset ranges; with Words their
 * text is also copied into m_name, m_keys and m_values.
 */
#include "core/html/tokenizer.h"

#include "core/html/entities.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace core {
namespace {

constexpr char16_t kParagraphSeparator = 0x2029;

// The raw-text elements, lower case.
constexpr std::string_view kRawTextElements[] = {"script", "style", "title"};

// Goes through the unsigned type so a byte 0xA0 in a signed char gives 160, not a negative number
// widened to a huge one.
template <class TChar> uint32_t Unit(TChar c) {
    return static_cast<uint32_t>(static_cast<std::make_unsigned_t<TChar>>(c));
}

template <class TChar> bool IsAsciiLetter(TChar c) {
    const uint32_t u = Unit(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

template <class TChar> bool IsAsciiLetterOrDigit(TChar c) {
    const uint32_t u = Unit(c);
    return IsAsciiLetter(c) || (u >= '0' && u <= '9');
}

template <class TChar> uint32_t AsciiLowerUnit(TChar c) {
    const uint32_t u = Unit(c);
    return u >= 'A' && u <= 'Z' ? u + 32 : u;
}

// Byte classes of a byte text: white space (ASCII, and for Windows-1251 the no-break space), and
// what may end a bare word: white space, '>', '<', '=' and '/' (when '>' follows).
struct TByteClasses {
    enum : uint8_t { kSpace = 1, kWordEnd = 2 };
    std::array<uint8_t, 256> Cp1251{};
    std::array<uint8_t, 256> Utf8{};
    TByteClasses() {
        for (const int c : {9, 10, 11, 12, 13, 32})
            Cp1251[static_cast<size_t>(c)] = Utf8[static_cast<size_t>(c)] = kSpace | kWordEnd;
        // 0xA0 is a space only in Windows-1251; in UTF-8 it is a continuation byte of a longer
        // character and must stay part of the word.
        Cp1251[0xA0] = kSpace | kWordEnd;
        // The '/' is marked here, but ReadWord ends a bare word at it only when '>' follows.
        for (const char c : {'>', '<', '=', '/'})
            Cp1251[static_cast<unsigned char>(c)] = Utf8[static_cast<unsigned char>(c)] = kWordEnd;
    }
};

const TByteClasses &ByteClasses() {
    static const TByteClasses classes;
    return classes;
}

// The entity at text[at] == '&', with white space as isSpace tells.
template <class TChar, class TIsSpace>
std::optional<THtmlEntityAt> ReadEntity(std::basic_string_view<TChar> text, size_t at, const TIsSpace &isSpace) {
    const size_t recover = at + 1;
    size_t pos = recover;
    // The length test runs before a character is stored, so body never takes more than 9. With ';'
    // a body has at most 8 characters ("thetasym"), since a ';' as tenth character fails. A body
    // running to the end of the text without ';' may have 9 and is still read.
    char body[9];
    size_t length = 0;
    bool ascii = true;
    while (pos < text.size()) {
        const TChar c = text[pos++];
        if (isSpace(c) || pos - recover > 9)
            return std::nullopt;
        if (c == ';')
            break;
        if (Unit(c) >= 0x80)
            ascii = false;
        body[length++] = static_cast<char>(c);
    }
    // Rejects "&;" and any body with a non-ASCII unit, which no table name or number has.
    if (length == 0 || !ascii)
        return std::nullopt;
    const auto value = HtmlEntityValue(std::string_view(body, length));
    if (!value)
        return std::nullopt;
    return THtmlEntityAt{*value, pos};
}

} // namespace

std::optional<THtmlEntityAt> HtmlEntityAt(std::string_view text, size_t at, bool utf8) {
    const auto &classes = utf8 ? ByteClasses().Utf8 : ByteClasses().Cp1251;
    return ReadEntity(text, at,
                      [&](char c) { return (classes[static_cast<unsigned char>(c)] & TByteClasses::kSpace) != 0; });
}

std::optional<THtmlEntityAt> HtmlEntityAt(std::u16string_view text, size_t at) {
    return ReadEntity(text, at, [](char16_t c) { return IsHtmlSpace(c); });
}

std::optional<THtmlMarkupAt> HtmlMarkupAt(std::string_view text, size_t at) {
    if (at >= text.size() || text[at] != '<')
        return std::nullopt;
    // A throwaway tokenizer reads one token from at; a '<' that does not open markup comes back as
    // Text and gives nullopt.
    THtmlTokenizer tokens(text, {.RawTextElements = false, .Entities = false});
    tokens.SetPos(at);
    if (!tokens.Next() || tokens.Kind() == THtmlToken::Text)
        return std::nullopt;
    return THtmlMarkupAt{tokens.End(), tokens.Closed()};
}

template <class TChar>
TBasicHtmlTokenizer<TChar>::TBasicHtmlTokenizer(TView text, THtmlReadOptions options)
    : m_text(text), m_options(options),
      m_byteClasses(options.Utf8 ? ByteClasses().Utf8.data() : ByteClasses().Cp1251.data()) {}

template <class TChar> bool TBasicHtmlTokenizer<TChar>::Next() {
    m_closed = true;
    m_selfClosing = false;
    if (!m_rawName.empty()) {
        ReadRawText();
        // An empty raw text, as in "<script></script>", yields no token; the call goes on and
        // reads the end tag.
        if (m_end > m_begin)
            return true;
    }
    const size_t len = m_text.size();
    if (m_pos >= len) {
        m_kind = THtmlToken::End;
        m_begin = m_end = len;
        return false;
    }
    const TChar c = m_text[m_pos];
    if (c == '<' && OpensMarkup(m_pos)) {
        ReadMarkup();
        return true;
    }
    // A '&' that reads as no entity falls through to ReadText and becomes the first character of a
    // text token.
    if (c == '&' && m_options.Entities) {
        std::optional<THtmlEntityAt> entity;
        if constexpr (sizeof(TChar) == 1)
            entity = HtmlEntityAt(m_text, m_pos, m_options.Utf8);
        else
            entity = HtmlEntityAt(m_text, m_pos);
        if (entity) {
            m_kind = THtmlToken::Entity;
            m_begin = m_pos;
            m_end = m_pos = entity->End;
            m_entity = entity->Value;
            return true;
        }
    }
    ReadText();
    return true;
}

template <class TChar> void TBasicHtmlTokenizer<TChar>::ReadText() {
    m_kind = THtmlToken::Text;
    m_begin = m_pos;
    const size_t len = m_text.size();
    size_t p = m_pos + 1; // the first character is text, whatever it is
    if constexpr (sizeof(TChar) == 1) {
        // memchr runs through long texts fastest.
        const size_t lt = m_text.find('<', p);
        // A text token ends before the next '<' and, when entities are read, before the next '&',
        // whether or not that character starts markup or an entity.
        size_t end = lt == TView::npos ? len : lt;
        if (m_options.Entities && end > p)
            if (const void *amp = std::memchr(m_text.data() + p, '&', end - p))
                end = static_cast<size_t>(static_cast<const char *>(amp) - m_text.data());
        p = end;
    } else {
        while (p < len && m_text[p] != '<' && !(m_text[p] == '&' && m_options.Entities))
            ++p;
    }
    m_pos = m_end = p;
}

template <class TChar> void TBasicHtmlTokenizer<TChar>::EatSpace() {
    while (m_pos < m_text.size() && IsSpace(m_text[m_pos]) && Unit(m_text[m_pos]) != kParagraphSeparator)
        ++m_pos;
}

template <class TChar> void TBasicHtmlTokenizer<TChar>::SkipSpace() {
    EatSpace();
}

// Spaces after '<' are skipped, so "< /p>" is an end tag; m_nameBegin starts there, so comments
// get an empty name.
template <class TChar> void TBasicHtmlTokenizer<TChar>::ReadMarkup() {
    const size_t len = m_text.size();
    m_begin = m_pos++;
    EatSpace();
    m_nameBegin = m_nameEnd = m_pos;
    char quote = 0;
    if (m_pos < len && m_text[m_pos] == '!') {
        m_kind = THtmlToken::Comment;
        ++m_pos;
        // A "<!--" comment ends at the first "-->" found after its own "--", so "<!-->x-->" is one
        // comment up to the second '>'.
        if (m_pos + 1 < len && m_text[m_pos] == '-' && m_text[m_pos + 1] == '-') {
            const TChar close[] = {'-', '-', '>'};
            const size_t end = m_text.find(TView(close, 3), m_pos + 2);
            m_closed = end != TView::npos;
            m_pos = m_closed ? end + 3 : len;
        } else {
            const size_t end = m_text.find(TChar('>'), m_pos);
            m_closed = end != TView::npos;
            m_pos = m_closed ? end + 1 : len;
        }
    } else if (m_pos < len && m_text[m_pos] == '/') {
        m_kind = THtmlToken::EndTag;
        ++m_pos;
        ReadWord(m_nameBegin, m_nameEnd, quote, m_options.Words ? &m_name : nullptr);
        const size_t end = m_text.find(TChar('>'), m_pos);
        m_closed = end != TView::npos;
        m_pos = m_closed ? end + 1 : len;
    } else {
        m_kind = THtmlToken::StartTag;
        ReadWord(m_nameBegin, m_nameEnd, quote, m_options.Words ? &m_name : nullptr);
        m_attributes.clear();
        // Attributes are read only when white space follows the name. ReadAttributes stops at '>'
        // or '/', and the loop below skips the rest up to '>', marking the tag self-closing on any
        // '/' it passes.
        if (m_pos < len && IsSpace(m_text[m_pos]))
            ReadAttributes();
        while (m_pos < len && m_text[m_pos] != '>') {
            if (m_text[m_pos] == '/')
                m_selfClosing = true;
            ++m_pos;
        }
        m_closed = m_pos < len;
        if (m_closed)
            ++m_pos;
        if (m_options.RawTextElements)
            for (const std::string_view name : kRawTextElements)
                if (NameIs(name))
                    m_rawName = name;
    }
    m_end = m_pos;
}

// The raw text ends before the first "</" plus the raw name, in any case, that is not followed by
// an ASCII letter or digit. In a script, "</scripts>" goes on while "</script >" ends it.
template <class TChar> void TBasicHtmlTokenizer<TChar>::ReadRawText() {
    const std::string_view name = m_rawName;
    m_rawName = {};
    m_kind = THtmlToken::RawText;
    m_begin = m_pos;
    const size_t len = m_text.size();
    for (size_t i = m_text.find(TChar('<'), m_pos); i != TView::npos; i = m_text.find(TChar('<'), i + 1)) {
        if (len - i < name.size() + 2)
            break;
        if (m_text[i + 1] != '/' || !EqualsNoCase(i + 2, i + 2 + name.size(), name))
            continue;
        const size_t after = i + 2 + name.size();
        if (after < len && IsAsciiLetterOrDigit(m_text[after]))
            continue;
        m_closed = true;
        // m_pos stays on the '<', so the next call reads the end tag as markup.
        m_end = m_pos = i;
        return;
    }
    m_closed = false;
    m_end = m_pos = len;
}

// Quoted words run between the quotes, which begin and end leave out, and set quote to the quote
// character; bare words leave quote 0.
template <class TChar> void TBasicHtmlTokenizer<TChar>::ReadWord(size_t &begin, size_t &end, char &quote, TWord *word) {
    if (word)
        word->clear();
    const size_t len = m_text.size();
    // Appends the character at m_pos - 1; an entity there goes in decoded (UTF-16 words only).
    const auto append = [&](TChar c) {
        if constexpr (sizeof(TChar) == 2) {
            if (c == '&')
                if (const auto entity = HtmlEntityAt(m_text, m_pos - 1)) {
                    AppendUtf16(entity->Value, *word);
                    m_pos = entity->End;
                    return;
                }
        }
        word->push_back(c);
    };
    quote = 0;
    if (m_pos < len && (m_text[m_pos] == '"' || m_text[m_pos] == '\'')) {
        const TChar open = m_text[m_pos];
        quote = static_cast<char>(open);
        begin = ++m_pos;
        while (m_pos < len) {
            const TChar c = m_text[m_pos++];
            // In single quotes a backslash keeps the quote in the word.
            if (c == open && (open == '"' || m_text[m_pos - 2] != '\\')) {
                end = m_pos - 1;
                return;
            }
            if (word) {
                // Double-quoted values decode entities, while single-quoted ones keep their text,
                // backslashes included.
                if (open == '"')
                    append(c);
                else
                    word->push_back(c);
            }
        }
        end = len;
        return;
    }
    begin = m_pos;
    while (m_pos < len) {
        const TChar c = m_text[m_pos];
        // A '/' ends a bare word only before '>': in "<a href=x/y/>" the value is "x/y".
        if (EndsBareWord(c) && (c != '/' || (m_pos + 1 < len && m_text[m_pos + 1] == '>')))
            break;
        ++m_pos;
        if (word)
            append(c);
    }
    end = m_pos;
}

// m_keys and m_values only grow and are reused from tag to tag, with count as this attribute's
// index. Words past m_attributes.size() may be left from an earlier tag.
template <class TChar> void TBasicHtmlTokenizer<TChar>::ReadAttributes() {
    const size_t len = m_text.size();
    size_t count = 0;
    while (m_pos < len) {
        EatSpace();
        if (m_pos < len && (m_text[m_pos] == '>' || m_text[m_pos] == '/'))
            break;
        if (m_options.Words && m_keys.size() <= count) {
            m_keys.emplace_back();
            m_values.emplace_back();
        }
        THtmlAttribute a;
        char keyQuote = 0;
        ReadWord(a.KeyBegin, a.KeyEnd, keyQuote, m_options.Words ? &m_keys[count] : nullptr);
        // A key of no characters, such as at a bare '=', ends the attributes; ReadMarkup skips the
        // rest up to '>'.
        if (a.KeyEnd == a.KeyBegin)
            break;
        EatSpace();
        if (m_pos < len && m_text[m_pos] == '=') {
            ++m_pos;
            EatSpace();
            a.HasValue = true;
            ReadWord(a.ValueBegin, a.ValueEnd, a.Quote, m_options.Words ? &m_values[count] : nullptr);
        } else {
            // A key without '=' gets an empty value range at the position reached after it.
            a.ValueBegin = a.ValueEnd = m_pos;
            if (m_options.Words)
                m_values[count].clear();
        }
        m_attributes.push_back(a);
        ++count;
    }
}

// lowerName must be lower case: text units are folded to ASCII lower case, but the name is not.
template <class TChar>
bool TBasicHtmlTokenizer<TChar>::EqualsNoCase(size_t begin, size_t end, std::string_view lowerName) const {
    if (end - begin != lowerName.size() || end > m_text.size())
        return false;
    for (size_t k = 0; k < lowerName.size(); ++k)
        if (AsciiLowerUnit(m_text[begin + k]) != static_cast<unsigned char>(lowerName[k]))
            return false;
    return true;
}

template <class TChar> bool TBasicHtmlTokenizer<TChar>::NameIs(std::string_view lowerName) const {
    return EqualsNoCase(m_nameBegin, m_nameEnd, lowerName);
}

// The first attribute whose key matches wins when a tag repeats a key.
template <class TChar> const THtmlAttribute *TBasicHtmlTokenizer<TChar>::Attribute(std::string_view lowerKey) const {
    for (const THtmlAttribute &a : m_attributes)
        if (EqualsNoCase(a.KeyBegin, a.KeyEnd, lowerKey))
            return &a;
    return nullptr;
}

template class TBasicHtmlTokenizer<char>;
template class TBasicHtmlTokenizer<char16_t>;

} // namespace core
