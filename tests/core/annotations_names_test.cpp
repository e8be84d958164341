// Annotation file names: the plain base name where it is unique, an own name for texts that share
// one, safe file names always.
#include "annotations_test_util.h"

#include "core/annotations/annotation_names.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace annotest;

namespace {

bool IsHashedFrom(const std::string &name, const std::string &stem) {
    return name.size() == stem.size() + 9 && name.compare(0, stem.size(), stem) == 0 && name[stem.size()] == '~' &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()) + 1, name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

TEST(AnnotationNames, plainBase_isTheFileNameUpToItsFirstDot) {
    EXPECT_EQ(core::PlainAnnotationBase(W("Works\\История\\Реферат 1.htm")), W("Реферат 1"));
    EXPECT_EQ(core::PlainAnnotationBase("Works/a/b.c.htm=1200"), "b");
    EXPECT_EQ(core::PlainAnnotationBase("noext"), "noext");
    EXPECT_EQ(core::PlainAnnotationBase("dir.x\\file"), "file");
    EXPECT_EQ(core::PlainAnnotationBase(".htm"), "");
}

TEST(AnnotationNames, uniqueBaseKept_sharedBaseGetsItsOwnName) {
    const std::vector<std::string> paths = {
        W("Works\\История\\Реферат.htm"), W("Works\\Право\\Реферат.htm"), "Works\\Econ\\ref1.htm",
        "Works\\Econ\\REF1.HTM=300", // the same text again (case, scroll part): not a clash
        "Works\\Econ\\a.1.htm",           "Works\\Econ\\a.2.htm",  // one folder, one base name up to the dot
        "Works\\Law\\Ref2.htm",           "Works\\Econ\\ref2.htm", // the same name in another case
    };
    const core::TAnnotationNames names(paths);
    // One text under two spellings: the smallest spelling's base name, whatever the list order.
    EXPECT_EQ(names.BaseOf("Works\\Econ\\ref1.htm"), "REF1");
    EXPECT_EQ(names.BaseOf("works/econ/Ref1.htm"), "REF1");

    const std::string history = names.BaseOf(W("Works\\История\\Реферат.htm"));
    const std::string law = names.BaseOf(W("Works\\Право\\Реферат.htm"));
    EXPECT_TRUE(IsHashedFrom(history, W("Реферат"))) << history;
    EXPECT_TRUE(IsHashedFrom(law, W("Реферат"))) << law;
    EXPECT_NE(history, law);
    EXPECT_NE(names.BaseOf("Works\\Econ\\a.1.htm"), names.BaseOf("Works\\Econ\\a.2.htm"));
    EXPECT_TRUE(IsHashedFrom(names.BaseOf("Works\\Law\\Ref2.htm"), "Ref2"));
    EXPECT_TRUE(IsHashedFrom(names.BaseOf("Works\\Econ\\ref2.htm"), "ref2"));
    EXPECT_EQ(names.TextsOf(history), std::vector<std::string>{core::NormalizedTextPath(paths[0])});

    // Deterministic in any order, and the shared names stay when texts are added elsewhere.
    std::vector<std::string> more = paths;
    std::reverse(more.begin(), more.end());
    more.push_back(W("Works\\Другое\\Реферат.htm"));
    more.push_back("Works\\New\\fresh.htm");
    const core::TAnnotationNames grown(more);
    EXPECT_EQ(grown.BaseOf(W("Works\\История\\Реферат.htm")), history);
    EXPECT_EQ(grown.BaseOf(W("Works\\Право\\Реферат.htm")), law);
    EXPECT_EQ(grown.BaseOf("Works\\Econ\\ref1.htm"), "REF1");
    EXPECT_EQ(grown.BaseOf("Works\\New\\fresh.htm"), "fresh");

    // The one-call form, also for a text the list lacks.
    EXPECT_EQ(core::AnnotationBaseName(paths, "Works\\Econ\\ref1.htm"), "REF1");
    EXPECT_EQ(core::AnnotationBaseName(paths, "Other\\solo.htm"), "solo");
    EXPECT_TRUE(IsHashedFrom(core::AnnotationBaseName(paths, "Other\\ref1.htm"), "ref1"));
}

TEST(AnnotationNames, unsafeNames_becomeSafeOnes) {
    struct Case {
        const char *name;
        std::string path;
        std::string stem; // what the name starts with before "~hash"
    };
    const Case cases[] = {
        {"empty base", "Works\\.htm", ""},
        {"device name", "Works\\con.htm", "con"},
        {"device name in upper case", "Works\\LPT1.htm", "LPT1"},
        {"characters a file name cannot hold", "Works\\a:b*c?d\"e<f>g|h.htm", "a_b_c_d_e_f_g_h"},
        {"control character", "Works\\a\tb.htm", "a_b"},
        {"long name", "Works\\" + std::string(150, 'x') + ".htm", std::string(64, 'x')},
        {"parent folder", "Works\\..\\..", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(IsHashedFrom(core::AnnotationBaseName({c.path}, c.path), c.stem))
            << core::AnnotationBaseName({c.path}, c.path);
    }
    // Any path gives a name without separators or "..", short enough for any file system.
    std::mt19937 rng(7);
    const std::string alphabet = std::string("ab.\\/:*?\"<>|=\x01\xC0\xFF ") + W("ё");
    std::vector<std::string> paths;
    for (int i = 0; i < 500; ++i) {
        std::string p;
        const size_t n = rng() % 300;
        for (size_t k = 0; k < n; ++k)
            p += alphabet[rng() % alphabet.size()];
        paths.push_back(p);
    }
    const core::TAnnotationNames names(paths);
    for (const std::string &p : paths) {
        const std::string base = names.BaseOf(p);
        EXPECT_FALSE(base.empty());
        EXPECT_LE(base.size(), 120u);
        EXPECT_EQ(base.find_first_of("\\/:*?\"<>|"), std::string::npos) << base;
        EXPECT_EQ(base.find(".."), std::string::npos);
        EXPECT_TRUE(
            std::none_of(base.begin(), base.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    }
}

TEST(AnnotationNames, filesInTheWorkFolder) {
    const std::filesystem::path work = "/tmp/work";
    EXPECT_EQ(core::AnchorFilePath(work, W("Реферат")), work / std::filesystem::path(u8"Реферат.num"));
    EXPECT_EQ(core::CommentFilePath(work, "ref1"), work / "ref1.cmnt");
    EXPECT_EQ(core::AnchorFilePath(work, "a/b"), work / "a_b.num");
}
