#pragma once
// Decisions of the start-up, free of any window: which collection the program serves, the
// collection list, the font substitution repair, the resource checks and the main window's place.
//
// Collection list "rr.txt" (Windows-1251, lines end with CR LF, CR or LF), one collection a line:
//   registry name TAB folder TAB code TAB title TAB anything
// A column is the text up to the next TAB; without a TAB the column is empty and the rest of the
// line is left for the next one. The last two lines of the file are not collection lines.
#include "core/archive/content_source.h"
#include "core/settings/settings_store.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// --- Collection code ---

// The code from "*.dat" names in listing order: names ending in '1' are skipped (on Windows "*.dat"
// also finds "x.dat1" through its short name), the last remaining name counts, and the code is its
// first two characters in upper case. nullopt when no name remains.
std::optional<std::string> CollectionCodeFromNames(const std::vector<std::string> &names);

// Names (Windows-1251) of the entries of a folder that end in ".dat", sorted; empty when the folder
// cannot be read.
std::vector<std::string> ListDatFiles(const std::filesystem::path &folder);

// --- Collection list ---

struct TCollectionLine {
    std::string RegistryName;
    std::string Folder;
    std::string Code;
    std::string Title;

    bool operator==(const TCollectionLine &) const = default;
};

// Lines ending with CR LF, CR or LF; a line end at the very end adds no empty line.
std::vector<std::string> SplitTextLines(std::string_view text);

TCollectionLine SplitCollectionLine(std::string_view line);

// The last collection line whose code equals `code` exactly; the last two lines never count.
std::optional<TCollectionLine> FindCollectionLine(const std::vector<std::string> &lines, std::string_view code);

// The lines of "rr.txt" (archive root first, then the disk). Throws what TComprStream throws when
// the file is missing or damaged.
std::vector<std::string> ReadCollectionLines(const TContentSource &source);

// --- Font substitution repair ---

struct TFontFilter {
    std::vector<std::string> Kept;
    bool Dropped = false;
};

// Drops every line whose lower-case form holds "arial,204" together with "arial,1" or "arial,0".
TFontFilter FilterFontSubstitutes(const std::vector<std::string> &lines);

// Rewrites the file (a program path) with the kept lines, each followed by CR LF, also when nothing
// was dropped; the lines go to a new file that is then renamed over the old one. True when a line
// was dropped. Throws EFOpenError when the file cannot be read or written; it is then left as it was.
bool RepairWinIni(const std::string &iniFile);

// --- Free system resources ---

// Free share in percent of a resource kind (0 system, 1 GDI, 2 USER).
using TResourceQuery = std::function<int(int kind)>;

inline constexpr int kResourceSystem = 0;
inline constexpr int kResourceGdi = 1;
inline constexpr int kResourceUser = 2;

// The check at launch: kinds 0, 1, 2, each at least 32. No query (no resource library) passes, and
// so does a query that throws.
bool LaunchResourcesSufficient(const TResourceQuery &query);

// The resource watch: the caller ticks it every second. A warning is due once each time the
// resources fall from sufficient to low, never when they are low at the first tick; the caller
// stops its timer while the warning is shown.
class TResourceWatch {
public:
    struct TTick {
        bool Sufficient = true;
        bool ShowWarning = false;
    };

    // No query (no resource library) answers 101 for every kind.
    explicit TResourceWatch(TResourceQuery query = nullptr);

    // Kinds 0, 2, 1, each at least 15. A query that throws ends the tick without a warning and
    // leaves the state as it was.
    TTick Tick();
    bool SufficientAtLastCheck() const { return m_sufficient; }

private:
    TResourceQuery m_query;
    bool m_sufficient = false;
};

// --- Main window placement ---

struct TBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    bool operator==(const TBounds &) const = default;
};

// Saved values MainLeft, MainTop, MainWidth, MainHeight, MainState; nullopt = not stored or unreadable.
struct TSavedPlacement {
    std::optional<int32_t> Left;
    std::optional<int32_t> Top;
    std::optional<int32_t> Width;
    std::optional<int32_t> Height;
    std::optional<int32_t> State;
};

// A window's left and top as start-up and the main window keep them: a left or top that is
// negative, or beyond the screen width - 10 or height - 30, becomes 0.
std::pair<int32_t, int32_t> ClampWindowPosition(int32_t left, int32_t top, int32_t screenWidth, int32_t screenHeight);

// The saved place from the store: each value on its own, nullopt when missing or unreadable.
TSavedPlacement ReadSavedPlacement(const TSettingsStore &store);
// Writes the state and then the normal (not maximised) place; false when any write failed.
bool WritePlacement(TSettingsStore &store, const TBounds &normal, int32_t state);

// Centred on the screen with the given size, each half rounded toward zero on its own.
TBounds CenteredBounds(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height);

// The saved bounds with a left or top that is negative, or beyond the screen width - 10 or height - 30,
// put at 0, and a width or height held between 0 and the screen's. nullopt when any saved value, the state included, is
// missing: the window is centred then.
std::optional<TBounds> RestoredBounds(const TSavedPlacement &saved, int32_t screenWidth, int32_t screenHeight);

} // namespace core
