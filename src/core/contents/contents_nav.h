#pragma once
// Navigation over a section's entries in tree order (parents before children), as the chapter
// steps and the caption search walk them.
#include "core/contents/contents_list.h"

#include <functional>
#include <optional>
#include <string_view>

namespace core {

// True when every ancestor of the entry is expanded.
bool EntryVisible(const TContentsEntries &entries, int index, const std::function<bool(int)> &expanded);

// The next (step +1) or previous (step -1) visible entry after `from`; nullopt at the end.
std::optional<int> StepVisibleEntry(const TContentsEntries &entries, int from, int step,
                                    const std::function<bool(int)> &expanded);

// The first entry with that caption, searching from `start` to the end and then from the start.
std::optional<int> FindCaptionFrom(const TContentsEntries &entries, int start, std::string_view caption);

} // namespace core
