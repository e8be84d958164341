/*
 * Turns a keyword index's bytes into a table from form key to the index lines whose keyword has
 * that key, and keeps the last two such tables. ParseLines first finds each line's keyword and
 * number span. TKeyer then computes the keys of a range of lines with its own TWordForms, so the
 * two threads that may share the work never share word-form state. Build merges both threads' keys
 * into one string, groups the lines per key by a counting pass and sorts each group by line
 * number. TStemTableCache hands a built table out again while the same owner, address and size are
 * asked for.
 */
#include "core/search/stem_table.h"

#include "core/search/word_forms.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <thread>

namespace core {
namespace {

// Keywords keyed between two looks at keepGoing or at the stop flag.
constexpr size_t kKeyStep = 4096;
// Below this many keywords a second thread costs more than it saves.
constexpr size_t kThreadFrom = 40000;
constexpr size_t kMaxTables = 2; // two collections' keyword indexes at most are searched in one run

// A keyword line as read: the keyword is bytes [KeyFrom, KeyFrom + KeyLength) of the index, or of
// the copies made of keywords that held LF bytes.
struct TParsedLine {
    TKeywordLine Line;
    size_t KeyFrom = 0;
    uint32_t KeyLength = 0;
    bool Copied = false;
};

// Splits the index into lines and records each line that holds a ':' and a non-empty keyword;
// count gets the number of every line seen, kept or not, so Line numbers count all of the index's
// lines. Example: "ab:12\r" gives KeyFrom 0, KeyLength 1 (the byte before ':' is dropped as the
// separator) and Line {0, 2, 5}, and the next line starts at byte 6.
void ParseLines(std::string_view bytes, std::vector<TParsedLine> &lines, std::string &copies, size_t &count) {
    const char *data = bytes.data();
    const size_t size = bytes.size();
    size_t pos = 0;
    size_t line = 0;
    for (; pos < size; ++line) {
        size_t start = pos;
        // LF bytes at a line's start are skipped, so they belong to no keyword.
        while (start < size && data[start] == '\n')
            ++start;
        size_t at = start;
        bool lf = false;
        // The keyword part ends at the first ':' or CR; an LF inside it only marks that the key
        // must be copied without it.
        while (at < size && data[at] != ':' && data[at] != '\r') {
            lf |= data[at] == '\n';
            ++at;
        }
        const bool colon = at < size && data[at] == ':';
        // With a ':' the line runs to the next CR after it; without one, the CR that stopped the
        // scan ends it; with neither, the line runs to the end of the bytes.
        const auto *cr = colon ? static_cast<const char *>(std::memchr(data + at, '\r', size - at))
                               : (at < size ? data + at : nullptr);
        const size_t end = cr ? static_cast<size_t>(cr - data) : size;
        pos = cr ? end + 1 : size;
        // A line with no ':' still counts in the line numbers but gives no entry.
        if (!colon)
            continue;
        TParsedLine parsed;
        parsed.Line = {line, at, end};
        if (!lf) {
            if (at == start)
                continue; // no keyword, which nothing matches
            parsed.KeyFrom = start;
            parsed.KeyLength = static_cast<uint32_t>(at - start - 1);
        } else {
            // Keywords with LF bytes are copied without them into copies, where KeyFrom then
            // points; the copy's last byte is the separator and is removed.
            parsed.Copied = true;
            parsed.KeyFrom = copies.size();
            for (size_t i = start; i < at; ++i)
                if (data[i] != '\n')
                    copies += data[i];
            // When nothing was copied, the pop_back below would otherwise take a byte of an
            // earlier key.
            if (copies.size() == parsed.KeyFrom)
                continue;
            copies.pop_back();
            parsed.KeyLength = static_cast<uint32_t>(copies.size() - parsed.KeyFrom);
        }
        lines.push_back(parsed);
    }
    count = line;
}

// A key of a line: bytes [From, From + Length) of its thread's arena.
struct TKeyRef {
    // Parsed indexes the parsed lines; From is an offset into one thread's arena until Build
    // shifts the second thread's refs.
    uint32_t Parsed;
    uint32_t Length;
    size_t From;
};

// The keys of lines [first, last), appended to one thread's arena and list.
class TKeyer {
public:
    // The parsed data is only read here, so both threads can hold TKeyers over the same vectors.
    TKeyer(std::string_view bytes, const std::string &copies, const std::vector<TParsedLine> &lines)
        : m_bytes(bytes), m_copies(copies), m_lines(lines) {}

    void Run(size_t first, size_t last, std::string &arena, std::vector<TKeyRef> &refs) {
        for (size_t i = first; i < last; ++i) {
            const TParsedLine &p = m_lines[i];
            const std::string_view word =
                (p.Copied ? std::string_view(m_copies) : m_bytes).substr(p.KeyFrom, p.KeyLength);
            // KeysInto replaces m_keys with this word's keys; each key gets a ref and its bytes go
            // onto the arena, so one line may appear under several keys.
            m_forms.KeysInto(word, m_keys);
            for (const std::string &key : m_keys) {
                refs.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(key.size()), arena.size()});
                arena += key;
            }
        }
    }

private:
    std::string_view m_bytes;
    const std::string &m_copies;
    const std::vector<TParsedLine> &m_lines;
    TWordForms m_forms;
    TFormKeys m_keys;
};

} // namespace

bool TStemTable::Build(std::string_view bytes, const std::function<bool()> &keepGoing) {
    // Emptied first, so a build stopped by keepGoing or by an exception leaves an empty table.
    m_groups.clear();
    m_lines.clear();
    m_keys.clear();
    m_lineCount = 0;

    std::vector<TParsedLine> parsed;
    std::string copies;
    size_t lineCount = 0;
    ParseLines(bytes, parsed, copies, lineCount);
    if (keepGoing && !keepGoing())
        return false;

    // Keys, a chunk of lines at a time, taken in turn by this thread (which looks at keepGoing
    // between its chunks) and, for a large index, a second one.
    const size_t n = parsed.size();
    // Chunks of kKeyStep lines, rounded up: 10000 lines make 3 chunks, the last holding 1808
    // lines.
    const size_t chunks = (n + kKeyStep - 1) / kKeyStep;
    std::string arenas[2];
    std::vector<TKeyRef> refs[2];
    // The shared counter hands each chunk to exactly one thread; stop makes both threads take no
    // more chunks.
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    // Returns false only when keepGoing answered false on the calling thread; running out of
    // chunks or seeing stop returns true.
    const auto work = [&](size_t thread) {
        TKeyer keyer(bytes, copies, parsed);
        for (;;) {
            if (stop.load(std::memory_order_relaxed))
                return true;
            const size_t chunk = next.fetch_add(1);
            if (chunk >= chunks)
                return true;
            keyer.Run(chunk * kKeyStep, std::min(n, (chunk + 1) * kKeyStep), arenas[thread], refs[thread]);
            // Only the calling thread asks keepGoing, so the callback is never called from the
            // worker.
            if (thread == 0 && keepGoing && !keepGoing())
                return false;
        }
    };
    std::exception_ptr failure;
    std::thread worker;
    // The worker starts only for at least kThreadFrom parsed lines and when more than one hardware
    // thread is reported.
    if (n >= kThreadFrom && std::thread::hardware_concurrency() > 1) {
        worker = std::thread([&] {
            try {
                work(1);
            } catch (...) {
                // The worker's exception is kept for the calling thread, and stop makes thread 0
                // take no further chunks.
                failure = std::current_exception();
                stop = true;
            }
        });
    }
    bool finished = false;
    // If the calling thread throws, the worker is joined first, because destroying a joinable
    // std::thread ends the program.
    try {
        finished = work(0);
    } catch (...) {
        stop = true;
        if (worker.joinable())
            worker.join();
        throw;
    }
    // Also stops a worker that is still taking chunks after thread 0 ended on a false keepGoing.
    stop = true;
    if (worker.joinable())
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
    // keepGoing is asked once more here, since the worker may have keyed the last chunks after the
    // calling thread's last question.
    if (!finished || (keepGoing && !keepGoing()))
        return false;

    // One string for both arenas, so that the keys can be views into it.
    const size_t otherBase = arenas[0].size();
    // The group map's keys are views into m_keys, so m_keys is complete before the first view is
    // made and must not change after.
    m_keys = std::move(arenas[0]);
    m_keys += arenas[1];
    // The worker's offsets are shifted past the calling thread's arena.
    for (TKeyRef &r : refs[1])
        r.From += otherBase;

    // Lines grouped by key, each group in line order.
    std::vector<uint32_t> groupOf;
    // groupOf maps each ref, in the order both lists are walked, to its group number; counts holds
    // each group's size.
    std::vector<uint32_t> counts;
    groupOf.reserve(refs[0].size() + refs[1].size());
    m_groups.reserve(n);
    for (const auto &list : refs) {
        for (const TKeyRef &r : list) {
            const std::string_view key(m_keys.data() + r.From, r.Length);
            // A new key gets the next group number; the second field is a placeholder, replaced
            // below by the group's first and count.
            const auto [it, added] = m_groups.try_emplace(key, static_cast<uint32_t>(counts.size()), 0);
            if (added)
                counts.push_back(0);
            groupOf.push_back(it->second.first);
            ++counts[groupOf.back()];
        }
    }
    // Prefix sums give each group its start in m_lines: counts {2, 3, 1} give firsts {0, 2, 5} and
    // a total of 6.
    std::vector<uint32_t> firsts(counts.size());
    uint32_t total = 0;
    for (size_t g = 0; g < counts.size(); ++g) {
        firsts[g] = total;
        total += counts[g];
    }
    m_lines.resize(total);
    std::vector<uint32_t> fill = firsts;
    size_t k = 0;
    // A second walk in the same order as the first, so k matches groupOf; fill advances each
    // group's write position.
    for (const auto &list : refs)
        for (const TKeyRef &r : list)
            m_lines[fill[groupOf[k++]]++] = parsed[r.Parsed].Line;
    for (auto &entry : m_groups) {
        const uint32_t g = entry.second.first;
        entry.second = {firsts[g], counts[g]};
        const auto begin = m_lines.begin() + firsts[g];
        // Chunks were shared between the threads and the worker's refs come after the caller's, so
        // each group is sorted here into line order.
        std::sort(begin, begin + counts[g],
                  [](const TKeywordLine &a, const TKeywordLine &b) { return a.Line < b.Line; });
    }
    // Set only when the build completed.
    m_lineCount = lineCount;
    return true;
}

// THash and std::equal_to<> let a string_view be looked up without building a std::string.
std::span<const TKeywordLine> TStemTable::Lines(std::string_view key) const {
    const auto it = m_groups.find(key);
    if (it == m_groups.end())
        return {};
    return std::span<const TKeywordLine>(m_lines).subspan(it->second.first, it->second.second);
}

// A table is reused only when owner, data address and size all match; a hit is rotated to the back
// as the most recent.
std::shared_ptr<const TStemTable> TStemTableCache::For(std::shared_ptr<const void> owner, std::string_view bytes,
                                                       const std::function<bool()> &keepGoing) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        TEntry &e = m_entries[i];
        if (e.Owner == owner && e.Data == bytes.data() && e.Size == bytes.size()) {
            std::rotate(m_entries.begin() + static_cast<std::ptrdiff_t>(i),
                        m_entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_entries.end());
            return m_entries.back().Table;
        }
    }
    auto table = std::make_shared<TStemTable>();
    // A stopped build is not cached and gives null.
    if (!table->Build(bytes, keepGoing))
        return nullptr;
    // With kMaxTables entries the front one, used longest ago, is dropped: with [A, B], a use of A
    // makes [B, A], and a new C then makes [A, C].
    if (m_entries.size() >= kMaxTables)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({std::move(owner), bytes.data(), bytes.size(), table});
    return table;
}

} // namespace core
