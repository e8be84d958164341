#pragma once
// Fixtures for the search tests: a program folder in a temporary directory holding a collection's
// index files, and sinks that record what the engine shows.
#include "archive_test_util.h"

#include "core/archive/fileinput.h"
#include "core/search/index_cache.h"
#include "core/search/make_find.h"
#include "core/search/search_sinks.h"
#include "core/search/string_utils.h"
#include "core/startup/globals.h"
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
    void Warning(const std::string &text) override { Warnings.push_back(text); }

    std::vector<std::string> Warnings;
};

using THits = std::vector<std::pair<std::string, std::string>>; // reference, title (Windows-1251)

// Globals point at a temporary program folder with the collection folder "Works\" and code "QM";
// no archive is open, so index files come from the disk.
class TSearchFolder {
public:
    TSearchFolder() : m_saved(core::Globals()) {
        core::CurrentArchive().Close();
        core::TIndexCache::Instance().Clear();
        auto &g = core::Globals();
        g.ProgramFolder = m_dir.Folder();
        g.CollectionFolder = "Works\\";
        g.CollectionCode = "QM";
    }
    ~TSearchFolder() {
        core::CurrentArchive().Close();
        core::TIndexCache::Instance().Clear();
        core::Globals() = m_saved;
    }
    TSearchFolder(const TSearchFolder &) = delete;
    TSearchFolder &operator=(const TSearchFolder &) = delete;

    const std::filesystem::path &Path() const { return m_dir.Path(); }
    std::string Folder() const { return m_dir.Folder(); }

    void WriteKeywords(const std::string &bytes) const { Write("Works/QM_keywords.idx", bytes); }
    void WriteFiles(const std::string &bytes) const { Write("Works/QM_files.idx", bytes); }
    void Write(const std::string &relative, const std::string &bytes) const {
        testutil::WriteBytes(m_dir.Path() / relative, bytes);
    }

private:
    testutil::TTempDir m_dir;
    core::TGlobals m_saved;
};

struct TSearchRun {
    THits Hits;
    bool Result = false;
    bool NoGoodWords = false;
};

inline TSearchRun RunIndexSearch(core::TMakeFind &engine, const std::string &query, int mode = core::kAnyWord,
                                 bool wholeWord = false, bool matchCase = false,
                                 const std::vector<std::string> &pairs = core::CollectionIndexPair()) {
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

inline TSearchRun RunIndexSearch(const std::string &query, int mode = core::kAnyWord, bool wholeWord = false,
                                 bool matchCase = false) {
    core::TMakeFind engine;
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
