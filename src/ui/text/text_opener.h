#pragma once
// Opens a text in the first text window: the road of a contents entry, a search hit, a favourite or
// a comment. The main window answers, so that every text path opened passes one place.
#include <string>

namespace ui {

class TTextOpener {
public:
    virtual ~TTextOpener() = default;

    // path: relative to the program folder, "=" scroll position allowed. The caption is not used.
    virtual void OpenText(const std::string &path, const std::string &caption) = 0;
};

} // namespace ui
