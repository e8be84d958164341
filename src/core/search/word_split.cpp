/*
 * Splits text into words or into pieces between a separator, and tests query words against
 * candidate lists. SplitWords cuts at each delimiter byte found through a lookup table, trims
 * control bytes from each piece and drops pieces shorter than MinWordLength. SplitByViews finds
 * the separator with memchr on its first byte and a compare of the rest; SplitBy copies those
 * views into strings. MatchWordLists builds one TWordMatcher per query word and stops as soon as
 * the mode's answer is known.
 */
#include "core/search/word_split.h"

#include "core/common/messages.h"
#include "core/search/word_matcher.h"

#include <array>
#include <cstring>

namespace core {
namespace {

constexpr unsigned char kDelimiters[] = {
    0x09, 0x0A, 0x0D, 0x20, 0x21, 0x22, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x3A, 0x3B,
    0x3C, 0x3D, 0x3E, 0x3F, 0x5B, 0x5C, 0x5D, 0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E, 0x84, 0x85, 0x87, 0x92,
    0x93, 0x94, 0x95, 0x96, 0x97, 0xA0, 0xA4, 0xA6, 0xA7, 0xAB, 0xAD, 0xB0, 0xB1, 0xB7, 0xBB,
};

// Built at compile time, so each delimiter test is a single table lookup.
constexpr std::array<bool, 256> kIsDelimiter = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : kDelimiters)
        table[c] = true;
    return table;
}();

// Bytes below 33 are the control bytes and the blank; a piece made only of them comes back empty.
std::string_view TrimControls(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) < 33)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) < 33)
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string ShortWordsWarning() {
    return messages::ShortWords(static_cast<int>(MinWordLength));
}

bool IsWordDelimiter(unsigned char c) {
    return kIsDelimiter[c];
}

std::vector<std::string> SplitWords(std::string_view text, bool strict) {
    // With no NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> words;
    size_t start = 0;
    // Two delimiters in a row give an empty piece, which the length test drops.
    const auto flush = [&](size_t end) {
        const std::string_view word = TrimControls(text.substr(start, end - start));
        if (word.size() >= MinWordLength)
            words.emplace_back(word);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (kIsDelimiter[static_cast<unsigned char>(text[i])]) {
            flush(i);
            start = i + 1;
        }
    }
    // The text after the last delimiter is a piece too: for "abc,de" the loop keeps abc, and this
    // call sees de, which is 2 bytes and is dropped.
    flush(text.size());
    if (strict && words.empty())
        throw IsNoGoodWords();
    return words;
}

void SplitByViews(std::string_view separator, std::string_view text, std::vector<std::string_view> &pieces) {
    pieces.clear();
    if (separator.empty()) {
        if (!text.empty())
            pieces.push_back(text);
        return;
    }
    const size_t n = text.size();
    const size_t m = separator.size();
    size_t start = 0;
    bool seen = false;
    size_t i = 0;
    while (i + m <= n) {
        // The separator's first byte is found with memchr; the rest is compared in place.
        const void *hit = std::memchr(text.data() + i, separator[0], n - m + 1 - i);
        if (!hit)
            break;
        i = static_cast<size_t>(static_cast<const char *>(hit) - text.data());
        // A first byte without the rest moves on by one byte only, so a real occurrence starting
        // at the next byte is still found.
        if (std::memcmp(text.data() + i + 1, separator.data() + 1, m - 1) != 0) {
            ++i;
            continue;
        }
        const std::string_view piece = TrimControls(text.substr(start, i - start));
        if (!piece.empty())
            pieces.push_back(piece);
        seen = true;
        // The whole separator is skipped: "a:::b" split by "::" gives a and ":b".
        i += m;
        start = i;
    }
    const std::string_view rest = text.substr(start);
    // With two or more pieces before it, an empty rest is dropped: "a#b#" split by "#" gives a and
    // b.
    if ((seen && pieces.size() == 1) || !rest.empty())
        pieces.push_back(rest);
}

std::vector<std::string> SplitBy(std::string_view separator, std::string_view text) {
    std::vector<std::string_view> views;
    SplitByViews(separator, text, views);
    return {views.begin(), views.end()};
}

// A matcher is built on every call, so the word is folded again each time.
bool MatchWord(std::string_view queryWord, std::string_view candidate, bool wholeWord, bool matchCase) {
    return TWordMatcher(queryWord, wholeWord, matchCase).Matches(candidate);
}

bool MatchWordLists(const std::vector<std::string> &candidates, const std::vector<std::string> &queryWords, int mode,
                    bool wholeWord, bool matchCase) {
    if (candidates.empty())
        return false;
    const bool all = mode == kAllWords;
    for (const auto &word : queryWords) {
        // Each query word is folded once, then tried against every candidate.
        const TWordMatcher matcher(word, wholeWord, matchCase);
        bool found = false;
        for (const auto &candidate : candidates) {
            if (matcher.Matches(candidate)) {
                found = true;
                break;
            }
        }
        // Any mode other than kAllWords behaves as kAnyWord: it returns at the first word found,
        // while kAllWords returns at the first word missing.
        if (found && !all)
            return true;
        if (!found && all)
            return false;
    }
    // Reached without an early return: under kAllWords every word was found (false if there were
    // none), under kAnyWord none was.
    return all && !queryWords.empty();
}

} // namespace core
