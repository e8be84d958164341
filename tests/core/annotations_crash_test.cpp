// The comment and anchor files survive a process killed while it saves them, and a write that
// runs out of room leaves the old file. POSIX only: fork, SIGKILL, RLIMIT_FSIZE.
#ifndef _WIN32
#include "annotations_test_util.h"

#include "core/annotations/anchor_file.h"
#include "core/annotations/annotation_error.h"
#include "core/annotations/comment_file.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace annotest;
using core::TCommentAnchor;

namespace {

// Positions step by 50 from salt and numbers run from 1 to count, so set A (4000 anchors, salt 0)
// and set B (3000, salt 7) differ in length and in every position, and a read that mixed them
// could match neither.
std::vector<TCommentAnchor> Anchors(int count, int32_t salt) {
    std::vector<TCommentAnchor> out;
    for (int i = 0; i < count; ++i)
        out.push_back({i * 50 + salt, i + 1, 38});
    return out;
}

// Starts from a new file, which already holds block 0, so Numbers() later counts count + 1
// entries; each block's typed "%%%%%" line is a separator as text, so every save also escapes a
// line.
core::TCommentFile Comments(int count, const std::string &word) {
    core::TCommentFile f = core::TCommentFile::New();
    f.SetLastNumber(count);
    for (int i = 1; i <= count; ++i)
        f.SetBlock(i, {word + std::to_string(i), std::string(60, 'x'), "%%%%%"});
    return f;
}

} // namespace

TEST(AnnotationCrash, killedWhileSaving_filesAreAlwaysTheOldOrTheNewWhole) {
    TTempDir dir;
    const fs::path num = dir.Path() / "text.num";
    const fs::path cmnt = dir.Path() / "text.cmnt";
    const std::vector<TCommentAnchor> anchorsA = Anchors(4000, 0), anchorsB = Anchors(3000, 7);
    const core::TCommentFile commentsA = Comments(2000, W("старый")), commentsB = Comments(2500, W("новый"));
    // The comment file is checked byte for byte against these two forms, which are made once
    // before the loop.
    const std::string bytesA = commentsA.Serialize(), bytesB = commentsB.Serialize();
    core::WriteAnchorFile(num, anchorsA);
    core::WriteCommentFile(cmnt, commentsA);

    std::mt19937 rng(12345);
    int killedMidWrite = 0;
    const int rounds = 150;
    for (int round = 0; round < rounds; ++round) {
        // Each round forks a writer that saves the two files over and over until the parent kills
        // it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                // i = 0 writes set B first, so even an early kill lands in a save that replaces
                // the A files written above.
                for (unsigned i = 0;; ++i) {
                    core::WriteAnchorFile(num, i % 2 ? anchorsA : anchorsB);
                    core::WriteCommentFile(cmnt, i % 2 ? commentsA : commentsB);
                }
            } catch (...) {
            }
            // Reached only when a save threw; a normal exit here is what the WIFSIGNALED check
            // below reports as a failed write.
            _exit(3);
        }
        // Sleeps between 200 and 6199 microseconds; the fixed seed gives the same kill times on
        // every run.
        usleep(static_cast<useconds_t>(200 + rng() % 6000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: a write failed";
        SCOPED_TRACE(::testing::Message() << "round " << round);

        // Counted at most once per round, even when both ".new" files are left.
        if (fs::exists(dir.Path() / "text.num.new") || fs::exists(dir.Path() / "text.cmnt.new"))
            ++killedMidWrite;
        const core::TAnchorFile read = core::ReadAnchorFile(num);
        ASSERT_EQ(read.State, core::TAnnotationFileState::Whole);
        // A torn file would read as Damaged or hold a mix of the two sets, and either fails here.
        ASSERT_TRUE(read.Anchors == anchorsA || read.Anchors == anchorsB);
        const std::string comments = ReadBytes(cmnt);
        ASSERT_TRUE(comments == bytesA || comments == bytesB) << comments.size();
        // 2001 and 2501 are the 2000 and 2500 comment blocks plus block 0.
        ASSERT_EQ(core::TCommentFile::Parse(comments).Numbers().size(), comments == bytesA ? 2001u : 2501u);
    }
    // The kills did land inside writes (a ".new" file was left behind), so the check above meant
    // something; the next save replaces such a file.
    EXPECT_GT(killedMidWrite, 0);
    std::cout << killedMidWrite << " of " << rounds << " kills landed inside a write\n";
    // The next save after the loop, which must not leave the ".new" file of a killed save behind.
    core::WriteAnchorFile(num, anchorsA);
    EXPECT_FALSE(fs::exists(dir.Path() / "text.num.new"));
}

TEST(AnnotationCrash, noRoomForTheNewFile_leavesTheOldOneAndReports) {
    TTempDir dir;
    const fs::path cmnt = dir.Path() / "text.cmnt";
    const fs::path num = dir.Path() / "text.num";
    // The old files are far below the 4096-byte limit set in the child.
    core::StoreComment(cmnt, 1, {"old"});
    core::WriteAnchorFile(num, {{1, 1, 38}});
    const std::string oldComments = ReadBytes(cmnt);
    const std::string oldAnchors = ReadBytes(num);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file size limit makes every write past 4 KB fail as a full disk would.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is set only in the forked child, so the parent's reads and checks below are
        // not limited.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        int failures = 0;
        try {
            core::StoreComment(cmnt, 1, {std::string(100000, 'y')});
        } catch (const core::EAnnotationFile &e) {
            // Counts only when the message also says that the old contents of the file were kept.
            failures += std::string(e.what()).find(W("Прежнее содержимое файла сохранено")) != std::string::npos;
        }
        try {
            // 1000 anchors of 12 bytes are 12000 bytes, well past 4096.
            core::WriteAnchorFile(num, Anchors(1000, 0));
        } catch (const core::EAnnotationFile &) {
            ++failures;
        }
        // Exit status 0 only when both saves threw; any other result is reported by the parent.
        _exit(failures == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by SIGXFSZ would not count as exited and fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a failed write was not reported";
    EXPECT_EQ(ReadBytes(cmnt), oldComments);
    EXPECT_EQ(ReadBytes(num), oldAnchors);
    EXPECT_FALSE(fs::exists(dir.Path() / "text.cmnt.new"));
    EXPECT_FALSE(fs::exists(dir.Path() / "text.num.new"));
}
#endif
