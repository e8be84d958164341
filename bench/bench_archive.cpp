// Archive speed, compared side by side in one run:
//  - extracting every member of a collection-like archive through ExtractArchiveFile, against
//    zlib's uncompress of the same packed members from memory into a ready buffer (the floor);
//  - FindArchiveFile in a folder of 20,000 entries, a hit at the end and a miss.
// Compare medians: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/archive/memory_stream.h"
#include "core/text/codepage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {
namespace fs = std::filesystem;

// Words built from Russian syllables, drawn with a Zipf-like skew, in paragraphs with some markup:
// it deflates about as well as the collection's real papers.
class TTextMaker {
public:
    // Seeded with a fixed value, so every run builds the same 4,000-word vocabulary; each word
    // joins one to four syllables and is converted with Utf8ToCp1251.
    TTextMaker() : m_rng(1251) {
        const char *syllables[] = {"про", "ва", "ни", "ст", "ко", "ре", "то",  "ла",  "ми",  "ен", "об", "да",
                                   "ль",  "ра", "ве", "по", "ны", "че", "ска", "ти",  "за",  "ги", "ос", "ин",
                                   "ро",  "ма", "ще", "ют", "ду", "ка", "ние", "ств", "ого", "ия", "ым", "ал"};
        // Both bounds of uniform_int_distribution are inclusive, so pick reaches every one of the
        // 36 syllables.
        std::uniform_int_distribution<int> count(1, 4), pick(0, std::size(syllables) - 1);
        for (int i = 0; i < 4000; ++i) {
            std::string word;
            for (int k = count(m_rng); k > 0; --k)
                word += syllables[pick(m_rng)];
            m_words.push_back(core::Utf8ToCp1251(word));
        }
    }

    // Appends paragraphs of five sentences until the text reaches size bytes, then resize cuts it
    // to exactly size, so a member may end inside a tag or a word.
    std::string Html(size_t size) {
        std::string out = "<html><head><title>" + Sentence() +
                          "</title>"
                          "<link rel=\"stylesheet\" href=\"../style.css\"></head><body>\r\n";
        while (out.size() < size) {
            out += "<p class=\"text\">";
            for (int s = 0; s < 5; ++s)
                out += Sentence() + " ";
            out += "</p>\r\n";
        }
        out.resize(size);
        return out;
    }

private:
    std::string Sentence() {
        std::uniform_int_distribution<int> length(5, 16);
        std::string s;
        for (int n = length(m_rng); n > 0; --n) {
            // Zipf-like: small indices are much more frequent.
            const double u = std::uniform_real_distribution<double>(0, 1)(m_rng);
            // u lies in [0, 1), so i stays below the vocabulary size; cubing skews it low: u below
            // 0.5 gives u*u*u below 0.125, so half the draws fall among the first 500 of 4,000
            // words.
            const auto i = static_cast<size_t>(static_cast<double>(m_words.size()) * u * u * u);
            // The separator goes only between words, so a sentence never starts with a space.
            s += (s.empty() ? "" : " ") + m_words[i];
        }
        return s + ".";
    }

    std::mt19937 m_rng;
    std::vector<std::string> m_words;
};

// Enough about one member to read its packed bytes straight out of fileBytes, bypassing the
// archive.
struct TMember {
    int entry;
    // An absolute offset: the archive's DataStart plus the entry's own Offset.
    int64_t offset; // in the file
    int32_t packed;
    int32_t unpacked;
};

// Built on the first Get through a function-local static, so the archive files exist before any
// benchmark uses them and are deleted when the program exits.
class TFixture {
public:
    static TFixture &Get() {
        static TFixture fixture;
        return fixture;
    }

    fs::path dir;
    std::vector<TMember> members;
    std::string fileBytes;
    size_t unpackedTotal = 0;
    size_t largest = 0;
    core::TArchive texts;
    core::TArchive big;
    // The lookup paths in the find benchmarks begin with this prefix, and FindFile receives it as
    // its second argument.
    const std::string base = "/home/user/quillmark/"; // callers put the program folder before paths

private:
    TFixture() {
        // The random suffix keeps runs that happen at the same time out of each other's folders.
        dir = fs::temp_directory_path() / ("qm-bench-archive-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);

        TTextMaker maker;
        std::mt19937 rng(7);
        // Member sizes are uniform between 5 KiB and 60 KiB; the fixed seed repeats them on every
        // run.
        std::uniform_int_distribution<size_t> size(5 * 1024, 60 * 1024);
        core::TArchiveWriter writer;
        char path[64];
        for (int i = 0; i < 2000; ++i) {
            // Spreads the 2,000 members over 40 subfolders; for example i = 45 gives
            // Works\S05\0045.htm.
            std::snprintf(path, sizeof path, "Works\\S%02d\\%04d.htm", i % 40, i);
            writer.AddFile(path, maker.Html(size(rng)));
        }
        writer.Write(dir / "texts.dat");
        texts.OpenNative(dir / "texts.dat");

        std::ifstream in(dir / "texts.dat", std::ios::binary);
        // The whole archive is read into memory, so the zlib floor inflates members without any
        // disk reads.
        fileBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const auto &entries = texts.Entries();
        size_t packedTotal = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto &e = entries[i];
            // Only file entries become members; the entry index i is kept so Extract can address
            // the same entry later.
            if (e.Kind != core::kArchiveFile)
                continue;
            members.push_back({static_cast<int>(i), texts.DataStart() + e.Offset, e.PackedSize, e.UnpackedSize});
            unpackedTotal += static_cast<size_t>(e.UnpackedSize);
            packedTotal += static_cast<size_t>(e.PackedSize);
            // The largest unpacked size sets the one buffer that BM_UncompressFromMemory reuses
            // for every member.
            largest = std::max(largest, static_cast<size_t>(e.UnpackedSize));
        }
        std::fprintf(stderr, "archive: %zu members, %zu bytes unpacked, %zu packed (%.2f:1)\n", members.size(),
                     unpackedTotal, packedTotal, double(unpackedTotal) / double(packedTotal));

        core::TArchiveWriter bigWriter;
        // 20,000 empty files in one folder: the lookup cost depends on the number of entries, not
        // on their contents.
        for (int i = 0; i < 20000; ++i) {
            std::snprintf(path, sizeof path, "Big\\f%05d.htm", i);
            bigWriter.AddFile(path, "");
        }
        bigWriter.Write(dir / "big.dat");
        big.OpenNative(dir / "big.dat");
    }

    ~TFixture() {
        // The archives are closed before their folder is removed.
        texts.Close();
        big.Close();
        std::error_code ec;
        // The error_code overload makes a failed removal silent rather than throwing from a
        // destructor.
        fs::remove_all(dir, ec);
    }
};

void BM_ExtractArchiveFile(benchmark::State &state) {
    auto &f = TFixture::Get();
    for (auto _ : state) {
        for (const auto &m : f.members) {
            // Each member gets a fresh stream inside the timed loop, so allocating it counts
            // toward the time.
            core::TMemoryStream stream; // a stream per file, as every reader makes one
            f.texts.Extract(m.entry, stream);
            benchmark::DoNotOptimize(stream.Data());
        }
    }
    // Counts unpacked bytes, like BM_UncompressFromMemory, so the two throughputs compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.unpackedTotal));
}
BENCHMARK(BM_ExtractArchiveFile)->Unit(benchmark::kMillisecond);

void BM_UncompressFromMemory(benchmark::State &state) {
    auto &f = TFixture::Get();
    std::vector<unsigned char> buffer(f.largest);
    for (auto _ : state) {
        for (const auto &m : f.members) {
            const auto *src = reinterpret_cast<const Bytef *>(f.fileBytes.data() + m.offset);
            // A member whose packed size equals its unpacked size is copied unchanged rather than
            // inflated.
            if (m.packed == m.unpacked) {
                std::copy(src, src + m.packed, buffer.data());
            } else {
                // On input, size is the room the buffer must provide; uncompress writes the
                // inflated length back into it, and its return code is not checked.
                uLongf size = static_cast<uLongf>(m.unpacked);
                uncompress(buffer.data(), &size, src, static_cast<uLong>(m.packed));
            }
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.unpackedTotal));
}
BENCHMARK(BM_UncompressFromMemory)->Unit(benchmark::kMillisecond);

void BM_FindArchiveFile_HitAtEnd(benchmark::State &state) {
    auto &f = TFixture::Get();
    const std::string path = "/home/user/quillmark/Big\\f19999.htm";
    for (auto _ : state)
        benchmark::DoNotOptimize(f.big.FindFile(path, f.base));
    // Checked once, outside the timing, so a failed lookup marks the result as an error instead of
    // passing as a fast miss.
    if (f.big.FindFile(path, f.base) < 0)
        state.SkipWithError("not found");
}
BENCHMARK(BM_FindArchiveFile_HitAtEnd);

void BM_FindArchiveFile_Miss(benchmark::State &state) {
    auto &f = TFixture::Get();
    // f20000 is one past the last name written, so this lookup never finds an entry.
    const std::string path = "/home/user/quillmark/Big\\f20000.htm";
    for (auto _ : state)
        benchmark::DoNotOptimize(f.big.FindFile(path, f.base));
}
BENCHMARK(BM_FindArchiveFile_Miss);

} // namespace

BENCHMARK_MAIN();
