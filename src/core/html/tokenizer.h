#pragma once
// The one reader of HTML markup. It cuts a page into text, entities, tags and comments by the rules
// of the viewer's HTML reader, so that every reader of markup here (the displayed text, the source
// map, comment and search marks, the index, the export's pictures) sees the same tags:
//
//  - '<' opens markup when a letter, '/', '!' or '?' follows it; another '<' is text.
//  - "<!--" opens a comment that runs through "-->"; any other "<!" runs through the next '>'.
//  - "</" opens a closing tag: its name, then everything through the next '>'.
//  - Any other markup is a start tag. Its name runs up to white space, '>', "/>", '<' or '='. When
//    white space follows the name, attributes follow: a key, then optionally '=' and a value, each a
//    word in double quotes (entities decoded), in single quotes (a \' does not end it) or bare (up
//    to white space, '>', "/>", '<' or '='); they end at '>', at '/' or at an empty key. The tag
//    then runs through the next '>'; a '/' on the way there makes it self-closing.
//  - '&' opens an entity when up to eight characters without white space and then ';' (or the end
//    of the text) follow and name an entity of entities.h; otherwise '&' is text.
//  - Markup that is not closed runs to the end of the text; its token says so.
//
// Positions are code unit positions in the text: bytes of a page as stored (Windows-1251 or UTF-8),
// or UTF-16 units of a decoded page. A '<' and an '&' are never part of a multi-byte character.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// What readers do differently, by name. The defaults are those of a reader of the page as stored.
struct THtmlReadOptions {
    // script, style and title hold no markup: what stands between their start tag and their closing
    // tag ("</name" followed by no letter or digit) is one RawText token. Off for the viewer's own
    // reader, which reads them as markup (ViewerHtml has taken the scripts out by then).
    bool RawTextElements = true;
    // Every '<' opens markup, white space after it skipped: the viewer's reader on the page that
    // ViewerHtml prepared, whose lone '<' outside style and title are escaped.
    bool EveryLessThanOpensMarkup = false;
    // Entities are read; off, '&' is text (for readers that only look at the markup).
    bool Entities = true;
    // Names, keys and values are kept as words, with the entities of double-quoted and bare ones
    // decoded, as the viewer's reader reads them. Otherwise only their ranges are kept. Decoding is
    // for UTF-16 texts; a byte text keeps its words as written.
    bool Words = false;
    // For byte texts: UTF-8, whose white space is ASCII only. Otherwise byte A0, the no-break space of
    // Windows-1251, is white space too.
    bool Utf8 = false;
};

// White space as the viewer's reader knows it: the ASCII controls 9-13, blank, NEL, the no-break
// space and the Unicode space, line and paragraph separators.
inline bool IsHtmlSpace(char16_t c) {
    if (c > 0x20 && c < 0x85)
        return false;
    return c == ' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

enum class THtmlToken : uint8_t { End, Text, Entity, StartTag, EndTag, Comment, RawText };

// One attribute of a start tag: its key's and value's ranges (inside the quotes of a quoted one).
struct THtmlAttribute {
    size_t KeyBegin = 0;
    size_t KeyEnd = 0;
    size_t ValueBegin = 0;
    size_t ValueEnd = 0;
    bool HasValue = false; // '=' followed the key
    char Quote = 0;        // '"', '\'' or 0 for a bare value
};

template <class TChar> class TBasicHtmlTokenizer {
public:
    using TView = std::basic_string_view<TChar>;
    using TWord = std::basic_string<TChar>;

    explicit TBasicHtmlTokenizer(TView text, THtmlReadOptions options = {});

    // Reads the next token; false, and Kind() End, at the end of the text.
    bool Next();

    THtmlToken Kind() const { return m_kind; }
    // The token's extent [Begin, End) in the text.
    size_t Begin() const { return m_begin; }
    size_t End() const { return m_end; }
    // Markup: its '>' or "-->" was found. RawText: its closing tag follows.
    bool Closed() const { return m_closed; }
    // Entity: the value it stands for (entities.h).
    uint32_t EntityValue() const { return m_entity; }

    // StartTag, EndTag: the name's range (inside the quotes of a quoted one), and whether it is the
    // given lower-case ASCII name in any letter case.
    size_t NameBegin() const { return m_nameBegin; }
    size_t NameEnd() const { return m_nameEnd; }
    bool NameIs(std::string_view lowerName) const;
    // StartTag: a '/' stood between its attributes and its '>'.
    bool SelfClosing() const { return m_selfClosing; }
    // StartTag: the element's content up to its closing tag comes next as RawText.
    bool RawTextFollows() const { return !m_rawName.empty(); }
    // StartTag: its attributes in order, and the value of the first one whose key is the given
    // lower-case ASCII key in any letter case.
    const std::vector<THtmlAttribute> &Attributes() const { return m_attributes; }
    const THtmlAttribute *Attribute(std::string_view lowerKey) const;

    // With Words: the name, and the key and value of attribute i, as words.
    const TWord &Name() const { return m_name; }
    const TWord &Key(size_t i) const { return m_keys[i]; }
    const TWord &Value(size_t i) const { return m_values[i]; }

    // Where the next token starts; a reader that skips what the viewer's reader skips between tokens
    // (a line feed after a preformatted block's start tag) moves it.
    size_t Pos() const { return m_pos; }
    void SetPos(size_t pos) { m_pos = pos < m_text.size() ? pos : m_text.size(); }
    // Skips white space other than U+2029, as the viewer's reader does behind a comment.
    void SkipSpace();
    TView Text() const { return m_text; }

    bool IsSpace(TChar c) const {
        if constexpr (sizeof(TChar) == 1)
            return (m_byteClasses[static_cast<unsigned char>(c)] & 1) != 0;
        else
            return IsHtmlSpace(c);
    }

private:
    bool OpensMarkup(size_t at) const {
        if (m_options.EveryLessThanOpensMarkup)
            return true;
        if (at + 1 >= m_text.size())
            return false;
        const TChar c = m_text[at + 1];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!' || c == '?';
    }
    // White space, '>', '<', '=' or '/' (which ends a bare word only before '>').
    bool EndsBareWord(TChar c) const {
        if constexpr (sizeof(TChar) == 1)
            return m_byteClasses[static_cast<unsigned char>(c)] != 0;
        else
            return c == '>' || c == '<' || c == '=' || c == '/' || IsHtmlSpace(c);
    }
    void ReadMarkup();
    void ReadRawText();
    void ReadText();
    // A word from m_pos (see the header's rules), its range into begin and end; appended to word
    // when it is not null.
    void ReadWord(size_t &begin, size_t &end, char &quote, TWord *word);
    void ReadAttributes();
    void EatSpace();
    bool EqualsNoCase(size_t begin, size_t end, std::string_view lowerName) const;

    TView m_text;
    THtmlReadOptions m_options;
    const uint8_t *m_byteClasses = nullptr; // of a byte text: 1 white space, 2 what ends a bare word
    size_t m_pos = 0;
    THtmlToken m_kind = THtmlToken::End;
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_closed = false;
    uint32_t m_entity = 0;
    size_t m_nameBegin = 0;
    size_t m_nameEnd = 0;
    bool m_selfClosing = false;
    std::string_view m_rawName; // the raw-text element whose content comes next
    std::vector<THtmlAttribute> m_attributes;
    TWord m_name;
    std::vector<TWord> m_keys;
    std::vector<TWord> m_values;
};

using THtmlTokenizer = TBasicHtmlTokenizer<char>;
using THtmlTokenizer16 = TBasicHtmlTokenizer<char16_t>;

// The entity that starts at text[at] == '&' by the rule above: its value and the position behind
// it. nullopt when '&' is text there.
struct THtmlEntityAt {
    uint32_t Value = 0;
    size_t End = 0;
};
std::optional<THtmlEntityAt> HtmlEntityAt(std::string_view text, size_t at, bool utf8 = false);
std::optional<THtmlEntityAt> HtmlEntityAt(std::u16string_view text, size_t at);

// The markup (tag or comment) that opens at text[at], read as a page as stored is read: the
// position behind it and whether it was closed. nullopt when no markup opens there.
struct THtmlMarkupAt {
    size_t End = 0;
    bool Closed = false;
};
std::optional<THtmlMarkupAt> HtmlMarkupAt(std::string_view text, size_t at);

} // namespace core
