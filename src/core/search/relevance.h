#pragma once
// The order "по совпадениям" of a search's hits: first the hits that hold all the query's words,
// then those holding fewer; within the same number, those whose title holds a query word first;
// otherwise the order the search gave them (the collection's). It uses only what the search knew
// already: how many words each hit holds, and its title.
#include <string>
#include <vector>

namespace core {

// How a query word compares with a title word: as the search compared it.
struct TWordRule {
    bool Forms = false;
    bool WholeWord = false;
    bool MatchCase = false;
};

// refs, titles and wordCounts are parallel; a missing count counts as 0. The three are reordered
// together, stably.
void OrderByRelevance(std::vector<std::string> &refs, std::vector<std::string> &titles, std::vector<int> &wordCounts,
                      const std::vector<std::string> &queryWords, const TWordRule &rule);

} // namespace core
