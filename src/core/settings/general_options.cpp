/*
 * Reads and writes TGeneralOptions through a TSettingsStore, one named value at a time. Reading
 * clears the window pairs first, then overwrites a field only where the store holds a value of the
 * right type. The start flags and the remaining values are written by separate calls at different
 * moments.
 */
#include "core/settings/general_options.h"

#include <algorithm>
#include <string>

namespace core {
namespace {

// Indices 0 to 7 give SaveDasktop1 to SaveDasktop8: index 2 gives SaveDasktop3.
std::string DasktopName(size_t i) {
    return "SaveDasktop" + std::to_string(i + 1);
}

// Colours are stored as int; converting back to uint32_t returns the same bits that
// WriteOptionsAtExit cast to int.
void ReadColor(const TSettingsStore &store, const char *name, uint32_t &value) {
    if (const auto v = store.ReadInteger(name))
        value = static_cast<uint32_t>(*v);
}

} // namespace

void ReadGeneralOptions(const TSettingsStore &store, TGeneralOptions &o) {
    // Cleared first, so pairs left from an earlier read do not survive when StartLastWin is off or
    // a pair is missing.
    o.ResetSavedWindows();
    if (const auto v = store.ReadBool("StartLastWin"))
        o.StartLastWin = *v;
    if (const auto v = store.ReadBool("SaveHistory"))
        o.SaveHistory = *v;
    // Tested after the read above, so the stored StartLastWin decides, not the value the caller
    // passed in.
    if (o.StartLastWin)
        for (size_t i = 0; i < o.SaveDasktop.size(); ++i)
            if (const auto v = store.ReadInteger(DasktopName(i)))
                o.SaveDasktop[i] = *v;
    ReadColor(store, "FindTextSelection", o.FindTextSelection);
    ReadColor(store, "FindBackSelection", o.FindBackSelection);
    ReadColor(store, "DefFontColor", o.DefFontColor);
    ReadColor(store, "DefBackGround", o.DefBackGround);
    // A size from elsewhere is held to what the text windows take; a huge one draws empty boxes.
    if (const auto v = store.ReadInteger("DefFontSize"))
        o.DefFontSize = std::clamp(*v, kMinFontSize, kMaxFontSize);
}

void WriteStartOptions(TSettingsStore &store, const TGeneralOptions &o) {
    store.WriteBool("StartLastWin", o.StartLastWin);
    store.WriteBool("SaveHistory", o.SaveHistory);
}

void WriteOptionsAtExit(TSettingsStore &store, const TGeneralOptions &o) {
    // The pairs are written at every exit, even with StartLastWin off; ReadGeneralOptions then
    // skips them.
    for (size_t i = 0; i < o.SaveDasktop.size(); ++i)
        store.WriteInteger(DasktopName(i), o.SaveDasktop[i]);
    store.WriteInteger("FindTextSelection", static_cast<int>(o.FindTextSelection));
    store.WriteInteger("FindBackSelection", static_cast<int>(o.FindBackSelection));
    store.WriteInteger("DefFontColor", static_cast<int>(o.DefFontColor));
    store.WriteInteger("DefBackGround", static_cast<int>(o.DefBackGround));
    store.WriteInteger("DefFontSize", o.DefFontSize);
}

} // namespace core
