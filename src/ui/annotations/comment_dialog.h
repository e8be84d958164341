#pragma once
// Where the annotation editor asks the reader for the text of a comment: the comment window.
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TCommentDialog {
public:
    virtual ~TCommentDialog() = default;

    // Shows the lines (Windows-1251) modally; the lines typed on OK, nullopt on Cancel.
    virtual std::optional<std::vector<std::string>> Edit(const std::vector<std::string> &lines) = 0;
};

} // namespace ui
