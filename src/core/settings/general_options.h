#pragma once
// The reader's general settings. Read once when the main window is made, written back as the
// options dialog and the end of the run decide.
#include "core/settings/settings_store.h"

#include <array>
#include <cstdint>

namespace core {

// The font sizes the text windows take.
inline constexpr int kMinFontSize = 8;
inline constexpr int kMaxFontSize = 48;

struct TGeneralOptions {
    bool StartLastWin = false;
    bool SaveHistory = true;
    // Four saved window pairs: SaveDasktop1/2, 3/4, 5/6, 7/8.
    std::array<int, 8> SaveDasktop = {-1, 0, -1, 0, -1, 0, -1, 0};
    uint32_t FindTextSelection = 0xFFFFFF;
    uint32_t FindBackSelection = 0;
    uint32_t DefFontColor = 0;
    uint32_t DefBackGround = 0xFFFFFF;
    int DefFontSize = 12;

    void ResetSavedWindows() { SaveDasktop = {-1, 0, -1, 0, -1, 0, -1, 0}; }
    void RestoreTextDefaults() {
        DefBackGround = 0xFFFFFF;
        DefFontColor = 0;
        DefFontSize = 12;
    }
};

// Each value on its own; a missing or unreadable one keeps its default. The saved window pairs
// are read only when StartLastWin is on.
void ReadGeneralOptions(const TSettingsStore &store, TGeneralOptions &options);
// StartLastWin and SaveHistory: written by the dialog's OK only.
void WriteStartOptions(TSettingsStore &store, const TGeneralOptions &options);
// Everything else, at every end of the run.
void WriteOptionsAtExit(TSettingsStore &store, const TGeneralOptions &options);

} // namespace core
