// The 20,000-text synthetic collection the search benchmarks share: made once under the temporary
// folder with make_synthetic.py and quill, or taken from QM_SYNTHETIC_DIR. Targets that include this
// define QM_QUILL and QM_SOURCE_DIR.
#pragma once

#include "core/search/find_class.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Passed to each spawned child so that it inherits this process's environment.
extern char **environ;

namespace qm_bench {
namespace fs = std::filesystem;

// Monotonic wall-clock seconds from an arbitrary epoch, so only differences between two calls mean
// anything.
inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Spawns args[0], looked up on PATH, waits for it and returns its exit code; -1 if the spawn fails
// or the child did not exit normally, for example when killed by a signal. args must not be empty.
inline int Run(const std::vector<std::string> &args) {
    std::vector<char *> argv;
    // The pointers borrow the strings' buffers, so args must outlive the spawn.
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    // posix_spawnp needs a null-terminated argument vector.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program folder of the synthetic collection, made when missing.
inline fs::path SyntheticProgram() {
    if (const char *dir = std::getenv("QM_SYNTHETIC_DIR"))
        return dir;
    const fs::path base = fs::temp_directory_path() / "qm-bench-synthetic-20000";
    const fs::path program = base / "prog";
    // The finished archive is only renamed into place at the end, so a run that stopped halfway
    // leaves just the .part file and is wiped and redone below.
    if (fs::exists(program / "XX_bin.dat"))
        return program;
    std::fprintf(stderr, "making the synthetic collection in %s (a few minutes)\n", base.c_str());
    fs::remove_all(base);
    fs::create_directories(base / "index");
    fs::create_directories(program);
    const std::string quill = QM_QUILL;
    // The && chain stops at the first failing step: generate sources, recode them into stage, pack
    // an index archive, build the index, then pack the program archive.
    const bool ok = Run({"python3", QM_SOURCE_DIR "/collection/tools/make_synthetic.py", (base / "src").string(),
                         "--texts", "20000"}) == 0 &&
                    Run({quill, "recode", (base / "src").string(), (base / "stage").string()}) == 0 &&
                    Run({quill, "pack", (base / "stage").string(), (base / "index" / "XX_bin.dat").string()}) == 0 &&
                    Run({quill, "index", "--out", (base / "stage").string(), (base / "index").string()}) == 0 &&
                    Run({quill, "pack", (base / "stage").string(), (program / "XX_bin.dat.part").string()}) == 0;
    if (!ok) {
        std::fprintf(stderr, "cannot make the synthetic collection\n");
        std::exit(1);
    }
    // Renamed last so the final name appears only once every step has succeeded.
    fs::rename(program / "XX_bin.dat.part", program / "XX_bin.dat");
    fs::remove_all(base / "src");
    fs::remove_all(base / "index");
    return program;
}

// A find host with no interface: events and state changes are ignored, the search always reports
// running with stop enabled, and there are no progress or message sinks.
class TQuietHost : public core::TFindHost {
public:
    void ProcessEvents() override {}
    bool SearchRunning() const override { return true; }
    void SetSearchRunning(bool) override {}
    bool StopEnabled() const override { return true; }
    core::TProgressSink *Progress() override { return nullptr; }
    core::TMessageSink *Messages() override { return nullptr; }
};

} // namespace qm_bench
