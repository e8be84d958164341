/*
 * Matches a Windows-1251 query against a displayed UTF-16 text word by word, with each query word
 * matching any of its forms. The constructor splits the query into parts and records the signs
 * between them. Each part holds the folded word, its first folded byte and, if it is long enough,
 * its form keys. Find walks the compact text one word at a time and tries the first part there. It
 * then checks each following gap and word in turn and maps a full match back to display positions.
 * WordMatches reuses the m_bytes buffer for every text word it converts.
 */
#include "core/search/forms_find.h"

#include "core/search/word_split.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <memory>

namespace core {
namespace {

// Maps every UTF-16 unit to the Windows-1251 byte it comes from, but only when that byte is a word
// character: 33 or above, not a delimiter, with a basic-plane Unicode value. Every other unit maps
// to 0, which is how FormsWordByte reports a non-word character. The table is built once, on first
// use.
const std::array<unsigned char, 65536> &WordBytes() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<unsigned char, 65536>>();
        t->fill(0);
        for (int b = 33; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const char32_t c = Cp1251ToUnicode(byte);
            // A byte whose Unicode value is U+FFFD is left out, so a replacement character in the
            // text never belongs to a word.
            if (!IsWordDelimiter(byte) && c != 0xFFFD && c < 0x10000)
                (*t)[c] = byte;
        }
        return t;
    }();
    return *table;
}

// The blanks that Gap and SameGap fold into one: space, tab, both line ends, no-break space and
// U+2028.
bool IsBlank(char16_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x2028;
}

// The signs between two words with every run of blanks as one blank.
std::u16string Gap(std::u16string_view chars) {
    std::u16string out;
    bool blank = false;
    // Example: "  ,\t " becomes " , " because each of the two blank runs turns into one blank.
    for (const char16_t c : chars) {
        if (IsBlank(c)) {
            if (!blank)
                out += u' ';
            blank = true;
            continue;
        }
        out += c;
        blank = false;
    }
    return out;
}

// Compares the signs between two text words with a gap made by Gap, without building a string.
// Each run of blanks must meet one blank in the gap, every other sign must match exactly, and the
// whole gap must be used up. Example: "  -  " matches " - ", but "-" does not.
bool SameGap(std::u16string_view chars, const std::u16string &gap) {
    size_t k = 0;
    bool blank = false;
    for (const char16_t c : chars) {
        if (IsBlank(c)) {
            if (blank)
                continue;
            blank = true;
            if (k >= gap.size() || gap[k] != u' ')
                return false;
            ++k;
            continue;
        }
        blank = false;
        if (k >= gap.size() || gap[k] != c)
            return false;
        ++k;
    }
    return k == gap.size();
}

} // namespace

unsigned char FormsWordByte(char16_t c) {
    return WordBytes()[c];
}

// Splits the query at bytes below 33 and at word delimiters. Signs before the first word are
// dropped. Signs between two words are normalized by Gap and become that pair's gap, so m_gaps
// ends up with one entry fewer than m_words. Example: "ab  cd" gives the words "ab" and "cd" with
// the gap " ".
TFormsQuery::TFormsQuery(std::string_view query) {
    std::u16string gap;
    size_t i = 0;
    while (i < query.size()) {
        const auto byte = static_cast<unsigned char>(query[i]);
        if (byte < 33 || IsWordDelimiter(byte)) {
            if (!m_words.empty())
                gap += static_cast<char16_t>(Cp1251ToUnicode(byte));
            ++i;
            continue;
        }
        size_t end = i;
        while (end < query.size() && static_cast<unsigned char>(query[end]) >= 33 &&
               !IsWordDelimiter(static_cast<unsigned char>(query[end])))
            ++end;
        const std::string_view word = query.substr(i, end - i);
        if (!m_words.empty())
            m_gaps.push_back(Gap(gap));
        gap.clear();
        TPart part;
        part.Folded = FoldForms(word);
        part.First = static_cast<unsigned char>(part.Folded[0]);
        // Shorter words get no form keys, so WordMatches compares them by their folded spelling
        // alone.
        if (word.size() >= MinWordLength)
            part.Keys = m_forms.Keys(word);
        m_words.push_back(std::move(part));
        i = end;
    }
}

// Cheap checks come first: the first folded byte, then the length for a keyless part. Only after
// those pass is the text word converted to bytes. A keyless part must fold to the same string. A
// part with keys matches when any cached key of the text word is among its keys.
bool TFormsQuery::WordMatches(const TPart &part, std::u16string_view word) {
    if (FoldFormsByte(FormsWordByte(word[0])) != part.First)
        return false;
    if (part.Keys.empty() && word.size() != part.Folded.size())
        return false;
    m_bytes.resize(word.size());
    for (size_t i = 0; i < word.size(); ++i)
        m_bytes[i] = static_cast<char>(FormsWordByte(word[i]));
    if (part.Keys.empty())
        return FoldForms(m_bytes) == part.Folded;
    const TFormKeys &keys = m_forms.CachedKeys(m_bytes);
    return std::any_of(keys.begin(), keys.end(), [&](const std::string &k) {
        return std::find(part.Keys.begin(), part.Keys.end(), k) != part.Keys.end();
    });
}

TFindHit TFormsQuery::Find(const TFindText &text, size_t from) {
    if (m_words.empty())
        return {};
    const std::u16string_view t = text.Chars();
    const size_t n = t.size();
    const auto isWord = [&](size_t i) { return FormsWordByte(t[i]) != 0; };
    size_t i = text.Compact(from);
    // When `from` lies inside a word, the rest of that word is skipped, so a hit never starts in
    // the middle of a word.
    if (i > 0 && i < n && isWord(i - 1))
        while (i < n && isWord(i))
            ++i;
    for (;;) {
        while (i < n && !isWord(i))
            ++i;
        if (i >= n)
            return {};
        const size_t start = i;
        size_t end = start;
        while (end < n && isWord(end))
            ++end;
        if (WordMatches(m_words[0], t.substr(start, end - start))) {
            size_t pos = end;
            bool all = true;
            for (size_t k = 1; k < m_words.size() && all; ++k) {
                // Each later query word must be the very next text word, and the signs in between
                // must equal the stored gap. Reaching the end of the text fails the phrase.
                size_t next = pos;
                while (next < n && !isWord(next))
                    ++next;
                size_t after = next;
                while (after < n && isWord(after))
                    ++after;
                all = next < n && SameGap(t.substr(pos, next - pos), m_gaps[k - 1]) &&
                      WordMatches(m_words[k], t.substr(next, after - next));
                pos = after;
            }
            if (all) {
                // Display of the last character, plus one, ends the hit, so comment-mark pictures
                // inside the phrase count in its length.
                const size_t first = text.Display(start);
                return {static_cast<int64_t>(first), static_cast<int64_t>(text.Display(pos - 1) - first + 1)};
            }
        }
        // After a miss, the search resumes at the end of this word rather than at its second
        // character.
        i = end;
    }
}

int TFormsQuery::Count(const TFindText &text) {
    int count = 0;
    // Each search starts at the end of the previous hit, so counted hits never overlap. A negative
    // Start ends the loop.
    for (TFindHit hit = Find(text, 0); hit.Start >= 0; hit = Find(text, static_cast<size_t>(hit.Start + hit.Length))) {
        ++count;
    }
    return count;
}

} // namespace core
