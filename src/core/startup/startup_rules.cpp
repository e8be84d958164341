/*
 * Makes the start-up decisions without any window. It picks the collection code from data file
 * names and splits and searches the collection list. It filters font substitute lines out of an
 * ini file and rewrites it. It checks free resources once at launch and then on a ticking watch,
 * and it reads, writes, centres and clamps the main window's saved bounds. The list helpers work
 * in sequence: the text is split into lines, each line is cut into columns, and the columns are
 * matched by code. The only state kept between calls is the watch's sufficiency flag.
 */
#include "core/startup/startup_rules.h"

#include "core/archive/compr_stream.h"
#include "core/archive/fileinput.h"
#include "core/common/file_io.h"
#include "core/common/messages.h"
#include "core/settings/value_names.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>

namespace core {
namespace {

// The launch check needs at least 32 percent free in each kind, the running watch only 15.
constexpr int kLaunchMinimum = 32;
constexpr int kWatchMinimum = 15;
// Answer for every kind when no query is given; it is above both minimums, so each tick is
// sufficient.
constexpr int kNoLibraryAnswer = 101;

// Far beyond any real Win.ini.
constexpr uintmax_t kMaxWinIniSize = 16u << 20;

} // namespace

std::optional<std::string> CollectionCodeFromNames(const std::vector<std::string> &names) {
    // A pointer is kept rather than a copy, and the last qualifying name wins: for {"ab.dat",
    // "cd.dat", "ef.dat1"} the code is "CD".
    const std::string *last = nullptr;
    for (const std::string &name : names)
        if (!name.empty() && name.back() != '1')
            last = &name;
    if (!last)
        return std::nullopt;
    // substr clips instead of throwing, so a one-character name such as "a" gives "A".
    return Cp1251UpperCase(std::string_view(*last).substr(0, 2));
}

std::vector<std::string> ListDatFiles(const std::filesystem::path &folder) {
    // Off Windows ".dat" matches in any letter case, as it does on a Windows file system, and the
    // names are sorted by their upper-case form (then by bytes), close to an NTFS listing.
    std::vector<std::string> names;
    // Errors go through ec, so an unreadable folder, or a failure midway, ends the loop with the
    // names found so far instead of throwing.
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::string name = PathToCp1251(it->path().filename());
        // Only the last four bytes are lower-cased, so "X.DAT" and "x.Dat" match while "x.dat1"
        // does not; a name of just ".dat" also passes.
        if (name.size() >= 4 && Cp1251LowerCase(std::string_view(name).substr(name.size() - 4)) == ".dat")
            names.push_back(std::move(name));
    }
    // Comparing upper-case forms first puts "ab.dat" next to "AB.DAT"; the byte comparison then
    // gives such names a fixed order, so the name that ends up last does not vary.
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        const std::string ua = Cp1251UpperCase(a);
        const std::string ub = Cp1251UpperCase(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    // One pass: each CR, LF or CR LF closes the line that began at start, so "a\r\n\nb" gives "a",
    // "" and "b".
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        // CR followed by LF is one break, while LF followed by CR counts as two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = ++i;
    }
    // Text after the last break becomes a final line, so "a\nb" gives "a" and "b".
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

TCollectionLine SplitCollectionLine(std::string_view line) {
    // A column without a TAB behind it is empty and takes nothing from the line.
    const auto cut = [&line]() {
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return std::string();
        std::string column(line.substr(0, tab));
        line.remove_prefix(tab + 1);
        return column;
    };
    TCollectionLine result;
    result.RegistryName = cut();
    result.Folder = cut();
    result.Code = cut();
    result.Title = cut();
    return result;
}

std::optional<TCollectionLine> FindCollectionLine(const std::vector<std::string> &lines, std::string_view code) {
    std::optional<TCollectionLine> match;
    // Written as i + 2 < size, the bound leaves out the last two lines and cannot wrap around when
    // there are fewer than two.
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        TCollectionLine line = SplitCollectionLine(lines[i]);
        if (line.Code == code)
            match = std::move(line);
    }
    return match;
}

std::vector<std::string> ReadCollectionLines(const TContentSource &source) {
    TComprStream stream(source, "rr.txt");
    return SplitTextLines(stream.Bytes());
}

TFontFilter FilterFontSubstitutes(const std::vector<std::string> &lines) {
    TFontFilter result;
    for (const std::string &line : lines) {
        // Lower-casing first makes "ARIAL,204" count too, so "Arial,0=Arial,204" is dropped; the
        // search is by substring, so "arial,1" also matches "arial,161".
        const std::string lower = Cp1251LowerCase(line);
        const bool has204 = lower.find("arial,204") != std::string::npos;
        if (has204 && (lower.find("arial,1") != std::string::npos || lower.find("arial,0") != std::string::npos))
            result.Dropped = true;
        else
            result.Kept.push_back(line);
    }
    return result;
}

bool RepairWinIni(const std::string &iniFile) {
    const std::filesystem::path file = NativePath(iniFile);
    const TFileBytes read = ReadFileBounded(file, kMaxWinIniSize);
    // A missing file and an unreadable one both become EFOpenError, the first with the standard
    // open-error message and the second with the reader's own text.
    if (read.State == TFileReadState::Missing)
        throw EFOpenError(messages::FileOpenError(iniFile));
    if (read.State == TFileReadState::Unreadable)
        throw EFOpenError(read.Problem);
    const TFontFilter filter = FilterFontSubstitutes(SplitTextLines(read.Bytes));
    std::string content;
    // Every kept line ends in CR LF whatever the file used before, so a last line without a break
    // gains one.
    for (const std::string &line : filter.Kept)
        content += line + "\r\n";
    // Write errors are rethrown as EFOpenError, so callers see one exception type for reading and
    // for writing.
    try {
        WriteFileAtomically(file, content, {.MakeFolder = false});
    } catch (const EFileError &e) {
        throw EFOpenError(e.what());
    }
    return filter.Dropped;
}

bool LaunchResourcesSufficient(const TResourceQuery &query) {
    if (!query)
        return true;
    try {
        // Kinds are asked in the order 0, 1, 2; the first throw skips the rest, and the check
        // counts as passed.
        const int system = query(kResourceSystem);
        const int gdi = query(kResourceGdi);
        const int user = query(kResourceUser);
        // All three must reach 32: for example 40, 31 and 90 fail on GDI alone.
        return system >= kLaunchMinimum && gdi >= kLaunchMinimum && user >= kLaunchMinimum;
    } catch (const std::exception &) {
        // A failing query counts as passed, as a missing resource library does.
        return true;
    }
}

TResourceWatch::TResourceWatch(TResourceQuery query) : m_query(std::move(query)) {
    // Filling in a query here lets Tick call m_query without checking it.
    if (!m_query)
        m_query = [](int) { return kNoLibraryAnswer; };
}

TResourceWatch::TTick TResourceWatch::Tick() {
    int system = 0;
    int user = 0;
    int gdi = 0;
    try {
        // When any kind throws, the kinds after it are not asked and the old flag is returned
        // unchanged.
        system = m_query(kResourceSystem);
        user = m_query(kResourceUser);
        gdi = m_query(kResourceGdi);
    } catch (const std::exception &) {
        return {m_sufficient, false};
    }
    if (system >= kWatchMinimum && user >= kWatchMinimum && gdi >= kWatchMinimum) {
        m_sufficient = true;
        return {true, false};
    }
    // m_sufficient starts false, so a warning comes only on a step from sufficient to low: ticks
    // of 50, 10, 10, 50, 10 give warnings false, true, false, false, true.
    const bool warn = m_sufficient;
    m_sufficient = false;
    return {false, warn};
}

std::pair<int32_t, int32_t> ClampWindowPosition(int32_t left, int32_t top, int32_t screenWidth, int32_t screenHeight) {
    // On a 1024 by 768 screen a left of 1015 becomes 0 while 1014 stays, and a top of 739 becomes
    // 0 while 738 stays.
    if (left < 0 || left > screenWidth - 10)
        left = 0;
    if (top < 0 || top > screenHeight - 30)
        top = 0;
    return {left, top};
}

TSavedPlacement ReadSavedPlacement(const TSettingsStore &store) {
    TSavedPlacement saved;
    saved.Left = store.ReadInteger(names::kMainLeft);
    saved.Top = store.ReadInteger(names::kMainTop);
    saved.Width = store.ReadInteger(names::kMainWidth);
    saved.Height = store.ReadInteger(names::kMainHeight);
    saved.State = store.ReadInteger(names::kMainState);
    return saved;
}

bool WritePlacement(TSettingsStore &store, const TBounds &normal, int32_t state) {
    // Each write is called before && ok, so every write runs even after an earlier one failed, and
    // the result is false if any failed.
    bool ok = store.WriteInteger(names::kMainState, state);
    ok = store.WriteInteger(names::kMainLeft, normal.Left) && ok;
    ok = store.WriteInteger(names::kMainTop, normal.Top) && ok;
    ok = store.WriteInteger(names::kMainWidth, normal.Width) && ok;
    ok = store.WriteInteger(names::kMainHeight, normal.Height) && ok;
    return ok;
}

TBounds CenteredBounds(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height) {
    // Halving each term on its own can differ from halving the difference: screen 1024 and width
    // 301 give 512 - 150 = 362, not 723 / 2 = 361. Nothing is clamped, so a window wider than the
    // screen gets a negative left.
    return {screenWidth / 2 - width / 2, screenHeight / 2 - height / 2, width, height};
}

std::optional<TBounds> RestoredBounds(const TSavedPlacement &saved, int32_t screenWidth, int32_t screenHeight) {
    // All five values must be present, the state included, although the state does not shape the
    // bounds.
    if (!saved.Left || !saved.Top || !saved.Width || !saved.Height || !saved.State)
        return std::nullopt;
    // A size from elsewhere is held to the screen: a huge window takes long to make and never fits.
    TBounds bounds{*saved.Left, *saved.Top, std::clamp(*saved.Width, 0, std::max(screenWidth, 0)),
                   std::clamp(*saved.Height, 0, std::max(screenHeight, 0))};
    // Sizes are clamped first, and the position check looks at the screen size only: on a 1024
    // screen a left of 1000 with width 800 stays 1000.
    const auto [left, top] = ClampWindowPosition(bounds.Left, bounds.Top, screenWidth, screenHeight);
    bounds.Left = left;
    bounds.Top = top;
    return bounds;
}

} // namespace core
