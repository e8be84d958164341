#pragma once
// Names of the stored values that more than one place reads or writes.
namespace core::names {

// The main window's place and state, written at exit and read at start with StartLastWin.
inline constexpr char kMainLeft[] = "MainLeft";
inline constexpr char kMainTop[] = "MainTop";
inline constexpr char kMainWidth[] = "MainWidth";
inline constexpr char kMainHeight[] = "MainHeight";
inline constexpr char kMainState[] = "MainState";
// The file name (without folder) of the text shown last; not part of the history "TextVisited<i>".
inline constexpr char kLastText[] = "TextVisited";

} // namespace core::names
