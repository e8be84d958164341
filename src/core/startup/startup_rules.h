#pragma once
// Decisions of the start-up, free of any window: which collection the program serves, the
// collection list, the font substitution repair, the resource checks and the main window's place.
//
// Collection list "rr.txt" (Windows-1251, lines end with CR LF, CR or LF), one collection a line:
//   registry name TAB folder TAB code TAB title TAB anything
// A column is the text up to the next TAB; without a TAB the column is empty and the rest of the
// line is left for the next one. The last two lines of the file are not collection lines.
#include "core/startup/globals.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Warning texts, Windows-1251.
// Plain warning box at launch; the program then ends.
inline constexpr std::string_view kLowResourcesAtLaunch =
    "\xD3 \xF1\xE8\xF1\xF2\xE5\xEC\xFB \xEC\xE0\xEB\xEE \xF0\xE5\xF1\xF3\xF0\xF1\xEE\xE2! "
    "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 \xED\xE5 \xE1\xF3\xE4\xE5\xF2 "
    "\xE7\xE0\xEF\xF3\xF9\xE5\xED\xE0.\n\r\xC7\xE0\xEA\xF0\xEE\xE9\xF2\xE5 "
    "\xED\xE5\xED\xF3\xE6\xED\xFB\xE5 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB \xE8 "
    "\xEF\xEE\xE2\xF2\xEE\xF0\xE8\xF2\xE5 \xEF\xEE\xEF\xFB\xF2\xEA\xF3 \xF1\xED\xEE\xE2\xE0.";
// The watch's warning while the program runs.
inline constexpr std::string_view kLowResourcesWarning =
    "\xCE\xF1\xF2\xE0\xEB\xEE\xF1\xFC \xEC\xE0\xEB\xEE "
    "\xF0\xE5\xF1\xF3\xF0\xF1\xEE\xE2!\n\r\xC2\xEE\xE7\xEC\xEE\xE6\xED\xEE "
    "\xE7\xE0\xEF\xF3\xF9\xE5\xED\xEE \xEC\xED\xEE\xE3\xEE \xE4\xF0\xF3\xE3\xE8\xF5 "
    "\xEF\xF0\xE8\xEB\xEE\xE6\xE5\xED\xE8\xE9\n\r\xCD\xE0\xE4\xEE \xEB\xE8\xE1\xEE "
    "\xE7\xE0\xEA\xF0\xFB\xF2\xFC \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xF3, \xEB\xE8\xE1\xEE "
    "\xE7\xE0\xEA\xF0\xFB\xF2\xFC \xE4\xF0\xF3\xE3\xE8\xE5 "
    "\xEF\xF0\xE8\xEB\xEE\xE6\xE5\xED\xE8\xFF.\n\r\xC5\xF1\xEB\xE8 \xFD\xF2\xEE\xE3\xEE "
    "\xED\xE5 \xF1\xE4\xE5\xEB\xE0\xF2\xFC, \xF2\xEE \xE2\xEE\xE7\xEC\xEE\xE6\xED\xFB "
    "\xEE\xF8\xE8\xE1\xEA\xE8 \xE2 \xF0\xE0\xE1\xEE\xF2\xE5 \xF1\xE8\xF1\xF2\xE5\xEC\xFB.";
// Information box after a font substitution line was dropped.
inline constexpr std::string_view kRebootForFonts =
    "\xC4\xEB\xFF \xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xEE\xE3\xEE "
    "\xEE\xF2\xEE\xE1\xF0\xE0\xE6\xE5\xED\xE8\xFF "
    "\xE8\xED\xEE\xF1\xF2\xF0\xE0\xED\xED\xFB\xF5 \xF2\xE5\xEA\xF1\xF2\xEE\xE2, \xC2\xE0\xEC "
    "\xED\xE5\xEE\xE1\xF5\xEE\xE4\xE8\xEC\xEE "
    "\xEF\xE5\xF0\xE5\xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC "
    "\xEA\xEE\xEC\xEF\xFC\xFE\xF2\xE5\xF0.";

// --- Collection code ---

// The code from "*.dat" names in listing order: names ending in '1' are skipped (on Windows "*.dat"
// also finds "x.dat1" through its short name), the last remaining name counts, and the code is its
// first two characters in upper case. nullopt when no name remains.
std::optional<std::string> CollectionCodeFromNames(const std::vector<std::string> &names);

// Names of the entries of a folder (a program path) that end in ".dat", sorted; empty when the
// folder cannot be read.
std::vector<std::string> ListDatFiles(const std::string &folder);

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

// Fills the collection settings from a matching line, then appends RegistryName + "\" to the
// settings key (with an empty name when nothing matched).
void ApplyCollectionLine(const std::optional<TCollectionLine> &match, TGlobals &globals);

// Reads ProgramFolder + "rr.txt" (archive root first, then the disk) for Globals().CollectionCode
// and applies it to Globals(). True when a line matched. Throws what TComprStream throws when the
// file is missing or damaged.
bool ReadCollectionList();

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

// Centred on the screen with the given size, each half rounded toward zero on its own.
TBounds CenteredBounds(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height);

// The saved bounds with a left or top that is negative, or beyond the screen width - 10 or height - 30,
// put at 0. nullopt when any saved value, the state included, is missing: the window is centred then.
std::optional<TBounds> RestoredBounds(const TSavedPlacement &saved, int32_t screenWidth, int32_t screenHeight);

} // namespace core
