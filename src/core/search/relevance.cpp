/*
 * Reorders a search's hits by relevance. Each title is split into words and checked against
 * matchers built from the query words, using word forms or whole-word and case rules as the search
 * did. The hits are then stably sorted: higher word count first, and within one count, titles
 * holding a query word before those that don't. Refs, titles and counts are rebuilt together in
 * the new order, so they stay parallel.
 */
#include "core/search/relevance.h"

#include "core/search/word_forms.h"
#include "core/search/word_matcher.h"
#include "core/search/word_split.h"

#include <algorithm>
#include <numeric>

namespace core {

void OrderByRelevance(std::vector<std::string> &refs, std::vector<std::string> &titles, std::vector<int> &wordCounts,
                      const std::vector<std::string> &queryWords, const TWordRule &rule) {
    // Only the first n entries, n being the shorter of refs and titles, are ordered. The resize
    // pads missing counts with 0, and any refs or titles past n are dropped when the vectors are
    // replaced below.
    const size_t n = std::min(refs.size(), titles.size());
    wordCounts.resize(n, 0);
    TWordForms forms;
    std::vector<TFormsMatcher> formsMatchers;
    std::vector<TWordMatcher> matchers;
    for (const std::string &word : queryWords) {
        if (rule.Forms)
            formsMatchers.emplace_back(word, forms);
        else
            matchers.emplace_back(word, rule.WholeWord, rule.MatchCase);
    }
    // titleHolds[i] becomes 1 when any word of title i matches any query word; the inner loop
    // stops at the first such word.
    std::vector<char> titleHolds(n, 0);
    for (size_t i = 0; i < n; ++i) {
        for (const std::string &w : SplitWords(titles[i], false)) {
            const bool hit = rule.Forms ? std::any_of(formsMatchers.begin(), formsMatchers.end(),
                                                      [&](TFormsMatcher &m) { return m.Matches(w); })
                                        : std::any_of(matchers.begin(), matchers.end(),
                                                      [&](const TWordMatcher &m) { return m.Matches(w); });
            if (hit) {
                titleHolds[i] = 1;
                break;
            }
        }
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // Ties keep the search's order. For example, counts 2,3,2 with titleHolds 0,0,1 give the order
    // 1,2,0.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (wordCounts[a] != wordCounts[b])
            return wordCounts[a] > wordCounts[b];
        return titleHolds[a] > titleHolds[b];
    });
    std::vector<std::string> r, t;
    std::vector<int> c;
    r.reserve(n);
    t.reserve(n);
    c.reserve(n);
    // The strings are moved out of the originals, which hold moved-from values only until they are
    // replaced below.
    for (const size_t i : order) {
        r.push_back(std::move(refs[i]));
        t.push_back(std::move(titles[i]));
        c.push_back(wordCounts[i]);
    }
    refs = std::move(r);
    titles = std::move(t);
    wordCounts = std::move(c);
}

} // namespace core
