// The one reader of HTML markup: its tokens, its entity rule, each option by which a reader of
// markup differs, and the two texts it reads (bytes as stored, UTF-16 as decoded) alike.
#include "viewer_tricky_html.h"

#include "core/html/entities.h"
#include "core/html/tokenizer.h"
#include "core/text/codepage.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns a UTF-8 literal into Windows-1251 bytes, the stored form of a page, so test pages can be
// written as readable text.
std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}

// Formats as lower-case hex with no prefix, the way Tokens prints entity values: 0x42F gives
// "42f". The buffer fits the eight digits of any uint32_t plus the terminating zero.
std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", v);
    return text;
}

// The tokens of a byte text in a short form: t[text] e[hex value] c[comment] r[raw text],
// <name key=value ...> and </name>, "/" before '>' for a self-closing tag, "…" behind markup that
// is not closed.
std::string Tokens(std::string_view html, core::THtmlReadOptions options = {}) {
    core::THtmlTokenizer tokens(html, options);
    std::string out;
    // The tokenizer reports positions as offsets into html, and piece cuts out the range from b up
    // to e.
    const auto piece = [&](size_t b, size_t e) { return std::string(html.substr(b, e - b)); };
    while (tokens.Next()) {
        if (!out.empty())
            out += ' ';
        const std::string all = piece(tokens.Begin(), tokens.End());
        switch (tokens.Kind()) {
        case core::THtmlToken::Text:
            out += "t[" + all + "]";
            break;
        case core::THtmlToken::Entity:
            // An entity is shown by its value, not its text: "&amp;" prints e[26] and "&#1071;"
            // prints e[42f].
            out += "e[" + Hex(tokens.EntityValue()) + "]";
            break;
        case core::THtmlToken::Comment:
            out += "c[" + all + "]";
            break;
        case core::THtmlToken::RawText:
            out += "r[" + all + "]";
            break;
        case core::THtmlToken::StartTag:
        case core::THtmlToken::EndTag:
            out += tokens.Kind() == core::THtmlToken::EndTag ? "</" : "<";
            out += piece(tokens.NameBegin(), tokens.NameEnd());
            if (tokens.Kind() == core::THtmlToken::StartTag) {
                // Only start tags print their attributes, so an end tag that carries attributes
                // prints as just its name.
                for (const auto &a : tokens.Attributes()) {
                    out += ' ' + piece(a.KeyBegin, a.KeyEnd);
                    if (a.HasValue) {
                        // Quote holds the quote character, or zero for a bare value. Putting it
                        // around the value range rebuilds class="x y" while ALIGN=center stays
                        // bare.
                        const std::string quote = a.Quote ? std::string(1, a.Quote) : "";
                        out += "=" + quote + piece(a.ValueBegin, a.ValueEnd) + quote;
                    }
                }
                if (tokens.SelfClosing())
                    out += '/';
            }
            out += '>';
            break;
        case core::THtmlToken::End:
            break;
        }
        if (!tokens.Closed())
            out += "\xE2\x80\xA6";
    }
    return out;
}

struct TokenCase {
    const char *name;
    std::string html;
    std::string expected;
};

// Runs every case in the range with one set of options and names the case in each failure.
void Check(const TokenCase *begin, const TokenCase *end, core::THtmlReadOptions options = {}) {
    for (const TokenCase *c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(Tokens(c->html, options), c->expected);
    }
}

// Uses the default options. In "a < b <3 c<", a '<' before a blank, a digit or the end opens
// nothing, and each such '<' starts a new text token: "a ", "< b ", "<3 c" and "<". In <?xml
// v="1"?> the closing '?' reads as a key with no value. In <p =x title="a>b">, the empty key ends
// the attributes, so the '>' inside the quotes ends the tag and b"> is text.
TEST(HtmlTokenizer, pageAsStored_table) {
    const TokenCase cases[] = {
        {"plain text", "abc", "t[abc]"},
        {"tags in any letter case, bare and quoted values", R"(<P ALIGN=center class="x y">a</P>)",
         R"(<P ALIGN=center class="x y"> t[a] </P>)"},
        {"a quoted '>' ends no tag", R"(<p title="a > b" class='x>y'>z)", R"(<p title="a > b" class='x>y'> t[z])"},
        {"white space around '='", "<img src = \"a.gif\"\nalt=x>", "<img src=\"a.gif\" alt=x>"},
        {"a '<' that opens no markup is text", "a < b <3 c<", "t[a ] t[< b ] t[<3 c] t[<]"},
        {"comments and declarations", "<!-- <b> -->x<!DOCTYPE html>y<!---->",
         "c[<!-- <b> -->] t[x] c[<!DOCTYPE html>] t[y] c[<!---->]"},
        {"a processing instruction reads as a start tag", "<?xml v=\"1\"?>", "<?xml v=\"1\" ?>"},
        {"self-closing tags", "<br/><p class=x/><i />", "<br/> <p class=x/> <i/>"},
        {"a bare value keeps a '/' that no '>' follows", "<a href=x/y>", "<a href=x/y>"},
        {"an empty key ends the attributes: the tag ends at the next '>'", R"(<p =x title="a>b">)", R"(<p> t[b">])"},
        {"in single quotes a backslash keeps the quote", R"(<p t='it\'s>'>x)", R"(<p t='it\'s>'> t[x])"},
        {"a closing tag runs to the next '>', quotes or not", R"(</p title=">">x)", R"(</p> t[">x])"},
        {"names end at white space, '>', \"/>\", '<' and '='", "<x-y><o:p><b<i>", "<x-y> <o:p> <b>"},
        {"entities", "&amp;&nbsp;&#1071;&#x44f;&#150;&thetasym;", "e[26] e[a0] e[42f] e[44f] e[2013] e[3d1]"},
        {"what names no entity is text", "&foo;&amp x&abcdefghij;", "t[&foo;] t[&amp x] t[&abcdefghij;]"},
        {"an entity may end at the text's end", "a&amp", "t[a] e[26]"},
        {"script, style and title hold no markup",
         "<title>a<b>c</title><SCRIPT>if(a<b)</script ><style>x</styles>y</style>",
         "<title> r[a<b>c] </title> <SCRIPT> r[if(a<b)] </script> <style> r[x</styles>y] </style>"},
        {"markup that is not closed runs to the end", "<p title='x>", "<p title='x>'>\xE2\x80\xA6"},
        {"a comment that is not closed", "a<!-- b", "t[a] c[<!-- b]\xE2\x80\xA6"},
        {"a closing tag that is not closed", "</p", "</p>\xE2\x80\xA6"},
        {"raw text that is not closed", "<script>x</scrip", "<script> r[x</scrip]\xE2\x80\xA6"},
    };
    Check(std::begin(cases), std::end(cases));
}

// With RawTextElements off, the inside of style and title is read like any other text, so "<b>"
// becomes a tag and "&amp;" an entity there.
TEST(HtmlTokenizer, rawTextElementsOff_readScriptStyleAndTitleAsMarkup) {
    const TokenCase cases[] = {
        {"style", "<style>a<b>c</style>", "<style> t[a] <b> t[c] </style>"},
        {"title", "<title>a&amp;b</title>", "<title> t[a] e[26] t[b] </title>"},
    };
    core::THtmlReadOptions options;
    options.RawTextElements = false;
    Check(std::begin(cases), std::end(cases), options);
}

// With EveryLessThanOpensMarkup on, no '<' becomes text. Blanks after it are skipped, so "a < b>c"
// yields the tag b; a digit may start a name; and a final '<' opens an empty tag that is not
// closed.
TEST(HtmlTokenizer, everyLessThanOpensMarkup_asTheViewersReaderTakesThePreparedPage) {
    const TokenCase cases[] = {
        {"white space after '<' is skipped", "a < b>c", "t[a ] <b> t[c]"},
        {"a '<' at the end opens an empty tag", "a<", "t[a] <>\xE2\x80\xA6"},
        {"before a digit", "<3>x", "<3> t[x]"},
    };
    core::THtmlReadOptions options;
    options.EveryLessThanOpensMarkup = true;
    Check(std::begin(cases), std::end(cases), options);
}

// With Entities off, every '&' stays inside the text token, while tags still split the text around
// them.
TEST(HtmlTokenizer, entitiesOff_leaveAmpersandsInTheText) {
    const TokenCase cases[] = {
        {"entities", "a&amp;b&#65;", "t[a&amp;b&#65;]"},
        {"markup is still read", "a&lt;<b>&gt;", "t[a&lt;] <b> t[&gt;]"},
    };
    core::THtmlReadOptions options;
    options.Entities = false;
    Check(std::begin(cases), std::end(cases), options);
}

// By default byte A0 counts as white space, so it ends the name p and title is read as a key. With
// Utf8 on, A0 is part of the name, which runs up to '='. The empty key then ends the attributes,
// the '>' inside the quotes ends the tag, and b">x is text.
TEST(HtmlTokenizer, utf8_takesOnlyAsciiWhiteSpace) {
    // Byte A0 is the Windows-1251 no-break space, and in UTF-8 a part of a letter (D0 A0 is "Р").
    const std::string html = "<p\xA0title=\"a>b\">x";
    EXPECT_EQ(Tokens(html), "<p title=\"a>b\"> t[x]");
    core::THtmlReadOptions utf8;
    utf8.Utf8 = true;
    EXPECT_EQ(Tokens(html, utf8), "<p\xA0title> t[b\">x]");
    EXPECT_EQ(Tokens("<p title=\xD0\xA0>x", utf8), "<p title=\xD0\xA0> t[x]");
}

// With Words on, Key and Value return decoded strings. Entities are decoded in keys and in
// double-quoted and bare values, while the single-quoted alt keeps "&amp;".
TEST(HtmlTokenizer, words_decodeEntitiesInDoubleQuotedAndBareValuesOnly) {
    const std::u16string html = u"<P title=\"a&amp;b\" alt='x&amp;y' id=c&lt;d &quot;k&quot;=\"v\">";
    core::THtmlReadOptions options;
    options.Words = true;
    core::THtmlTokenizer16 tokens(html, options);
    ASSERT_TRUE(tokens.Next());
    ASSERT_EQ(tokens.Kind(), core::THtmlToken::StartTag);
    EXPECT_EQ(tokens.Name(), u"P");
    ASSERT_EQ(tokens.Attributes().size(), 4u);
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"title", u"a&b"}, {u"alt", u"x&amp;y"}, {u"id", u"c<d"}, {u"\"k\"", u"v"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tokens.Key(i), expected[i].first);
        EXPECT_EQ(tokens.Value(i), expected[i].second);
    }
    // Without words only the ranges are kept: the raw value.
    core::THtmlTokenizer16 raw(html);
    ASSERT_TRUE(raw.Next());
    const core::THtmlAttribute &title = raw.Attributes()[0];
    EXPECT_EQ(html.substr(title.ValueBegin, title.ValueEnd - title.ValueBegin), u"a&amp;b");
    EXPECT_EQ(raw.Attribute("id"), &raw.Attributes()[2]);
    EXPECT_EQ(raw.Attribute("src"), nullptr);
}

// Each page is read twice, once as Windows-1251 bytes and once as UTF-16 made by mapping each byte
// to one unit, with raw-text elements on and off. Since one byte maps to one unit, both readers
// must report the same kinds and offsets. The tokens must also tile the text: each begins where
// the last ended, none is empty, and the last ends at the text's end.
TEST(HtmlTokenizer, tokensCoverTheWholeText_andTheDecodedPageReadsAsItsBytes) {
    std::vector<std::string> pages;
    for (const auto &p : viewertest::kTrickyPages)
        pages.push_back(W(p.Html));
    // Adds a page with a '>' inside a quoted value, a bare value, an entity inside a word and a
    // comment left open at the end.
    pages.push_back(W("<p title=\"a\xC2\xA0>\" class=x\xC2\xA0y>т&shy;екст</p><!-- x"));
    for (const bool raw : {true, false}) {
        core::THtmlReadOptions options;
        options.RawTextElements = raw;
        for (const std::string &html : pages) {
            SCOPED_TRACE(core::Cp1251ToUtf8(html));
            std::u16string decoded;
            for (const char c : html)
                decoded += static_cast<char16_t>(core::Cp1251ToUnicode(static_cast<unsigned char>(c)));
            core::THtmlTokenizer bytes(html, options);
            core::THtmlTokenizer16 units(decoded, options);
            size_t covered = 0;
            while (bytes.Next()) {
                ASSERT_TRUE(units.Next());
                EXPECT_EQ(bytes.Kind(), units.Kind());
                EXPECT_EQ(bytes.Begin(), covered) << "no gap, no overlap";
                EXPECT_EQ(bytes.Begin(), units.Begin());
                EXPECT_EQ(bytes.End(), units.End());
                EXPECT_GT(bytes.End(), bytes.Begin());
                covered = bytes.End();
            }
            // The UTF-16 reader must run out at the same point as the byte reader, with no extra
            // token.
            EXPECT_FALSE(units.Next());
            EXPECT_EQ(covered, html.size());
        }
    }
}

// HtmlEntityAt gives the value and the end offset, which is one past the ';' when there is one:
// "&laquo;x" ends at 7, before x, and "&nbsp" ends at 5, the text's end. A name has at most eight
// letters and is case-sensitive apart from four upper-case forms. "&#133;" gives U+2026, and eight
// digits are too long for a number.
TEST(HtmlEntityAt, theViewersRule_table) {
    struct Case {
        const char *name;
        std::string text;
        std::optional<uint32_t> value;
        size_t end;
    };
    const Case cases[] = {
        {"named", "&laquo;x", 0xAB, 7},
        {"case counts", "&Delta;", 0x394, 7},
        {"the upper-case forms of four", "&AMP;", '&', 5},
        {"eight letters", "&thetasym;", 977, 10},
        {"nine letters are too many", "&abcdefghi;", std::nullopt, 0},
        {"the text's end closes it", "&nbsp", 0xA0, 5},
        {"white space ends it", "&nbsp x;", std::nullopt, 0},
        {"the no-break space is white space", "&nbsp\xA0;", std::nullopt, 0},
        {"unknown name", "&foo;", std::nullopt, 0},
        {"no name", "&;", std::nullopt, 0},
        {"decimal", "&#1071;", 0x42F, 7},
        {"hexadecimal", "&#X44f;", 0x44F, 7},
        {"128..159 as Windows-1252", "&#133;", 0x2026, 6},
        {"a plus sign", "&#+65;", 65, 6},
        {"0x after x", "&#x0x41;", 0x41, 8},
        {"zero", "&#0;", 0, 4},
        {"digits only", "&#12a;", std::nullopt, 0},
        {"too long for a number", "&#12345678;", std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = core::HtmlEntityAt(c.text, 0);
        ASSERT_EQ(at.has_value(), c.value.has_value());
        if (at) {
            EXPECT_EQ(at->Value, *c.value);
            EXPECT_EQ(at->End, c.end);
        }
    }
}

// Values above U+FFFF are appended as a surrogate pair. HtmlEntityCodePoint passes 0x1F600 through
// unchanged, and HtmlEntityChar matches names case-sensitively, giving 0 for "Hearts".
TEST(HtmlEntities, utf16_valuesBeyondTheBmpBecomeSurrogatePairs) {
    std::u16string out;
    core::AppendUtf16(0x1F600, out);
    core::AppendUtf16(0x44F, out);
    EXPECT_EQ(out, u"\U0001F600\u044F");
    EXPECT_EQ(core::HtmlEntityCodePoint(0x1F600), 0x1F600u);
    EXPECT_EQ(core::HtmlEntityChar("hearts"), 9829u);
    EXPECT_EQ(core::HtmlEntityChar("Hearts"), 0u);
}

// HtmlMarkupAt reads the markup that starts at the given '<' regardless of what came before it, so
// at offset 7 of "<style><b>" it finds the tag b. End is one past the markup; if no '>' closes it,
// End is the text's end and Closed is false. Nothing is returned when the position holds no '<' or
// the '<' opens nothing.
TEST(HtmlMarkupAt, endAndClosed_table) {
    struct Case {
        const char *name;
        std::string text;
        size_t at;
        std::optional<size_t> end;
        bool closed;
    };
    const Case cases[] = {
        {"tag", "a<img alt=\"x>y\">b", 1, 16, true},
        {"comment", "<!-- > -->x", 0, 10, true},
        {"not closed", "<img src=x", 0, 10, false},
        {"a '<' that opens nothing", "a < b", 2, std::nullopt, false},
        {"not at a '<'", "ab", 1, std::nullopt, false},
        {"inside raw text the tag is still read from there", "<style><b>", 7, 10, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto markup = core::HtmlMarkupAt(c.text, c.at);
        ASSERT_EQ(markup.has_value(), c.end.has_value());
        if (markup) {
            EXPECT_EQ(markup->End, *c.end);
            EXPECT_EQ(markup->Closed, c.closed);
        }
    }
}

} // namespace
