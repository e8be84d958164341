#pragma once
// Fixtures for the search tests: a program folder in a temporary directory holding a collection's
// index files, and sinks that record what the engine shows.
#include "archive_test_util.h"
#include "collection_test_util.h"

#include "core/archive/fileinput.h"
#include "core/common/message_sink.h"
#include "core/search/index_cache.h"
#include "core/search/make_find.h"
#include "core/search/word_split.h"
#include "core/text/codepage.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace searchtest {

using testutil::W;

// Lines joined with CR LF after each, as the index builder writes them.
inline std::string CrLfLines(const std::vector<std::string> &lines) {
    std::string out;
    for (const auto &line : lines)
        out += line + "\r\n";
    return out;
}

class TRecordingProgress : public core::TProgressSink {
public:
    void SetMaximum(int maximum) override { Events.push_back("max " + std::to_string(maximum)); }
    void SetPosition(int position) override { Events.push_back("pos " + std::to_string(position)); }
    void SetVisible(bool visible) override { Events.push_back(visible ? "show" : "hide"); }
    void SetCaption(const std::string &caption) override { Events.push_back("caption " + caption); }

    std::vector<std::string> Events;
};

class TRecordingMessages : public core::TMessageSink {
public:
    void Message(core::TMessageKind, const std::string &text) override { Warnings.push_back(text); }

    std::vector<std::string> Warnings;
};

using THits = std::vector<std::pair<std::string, std::string>>; // reference, title (Windows-1251)

// A collection in a temporary program folder with the collection folder "Works\" and code "QM"; no
// archive is open, so index files come from the disk.
class TSearchFolder : public testutil::TFolderCollection {
public:
    TSearchFolder() {
        CollectionFolder = "Works\\";
        CollectionCode = "QM";
    }

    void WriteKeywords(const std::string &bytes) const { Write("Works/QM_keywords.idx", bytes); }
    void WriteFiles(const std::string &bytes) const { Write("Works/QM_files.idx", bytes); }
    void Write(const std::string &relative, const std::string &bytes) const { Put(relative, bytes); }
};

struct TSearchRun {
    THits Hits;
    bool Result = false;
    bool NoGoodWords = false;
};

inline TSearchRun RunIndexSearch(core::TMakeFind &engine, const std::string &query, int mode = core::kAnyWord,
                                 bool wholeWord = false, bool matchCase = false, std::vector<std::string> pairs = {}) {
    if (pairs.empty())
        pairs = core::CollectionIndexPair(engine.Collection());
    TSearchRun run;
    std::vector<std::string> refs, titles;
    try {
        run.Result = engine.SearchIndex(pairs, query, refs, titles, mode, wholeWord, matchCase);
    } catch (const core::IsNoGoodWords &) {
        run.NoGoodWords = true;
    }
    for (size_t i = 0; i < refs.size() && i < titles.size(); ++i)
        run.Hits.emplace_back(refs[i], titles[i]);
    EXPECT_EQ(refs.size(), titles.size());
    return run;
}

inline TSearchRun RunIndexSearch(core::TCollection &collection, const std::string &query, int mode = core::kAnyWord,
                                 bool wholeWord = false, bool matchCase = false) {
    core::TMakeFind engine(collection);
    return RunIndexSearch(engine, query, mode, wholeWord, matchCase);
}

// The references alone.
inline std::vector<std::string> Refs(const THits &hits) {
    std::vector<std::string> refs;
    for (const auto &hit : hits)
        refs.push_back(hit.first);
    return refs;
}

} // namespace searchtest
