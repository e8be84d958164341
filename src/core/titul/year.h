#pragma once
// The year line of the title page: the last valid year text the wizard gave it.
#include "core/titul/paragraph.h"

#include <optional>
#include <string>

namespace core {

class TYear : public TParagraph {
public:
    using TParagraph::TParagraph;

    int Year = 0; // 0 until a valid year has been stored

    // Empty text changes nothing. A whole number becomes the year and the text; anything else
    // sets the year to 0, keeps the text and throws ETitulError "Неверное значение для года".
    void SetYearText(const std::string &text);
};

// The number a year text stands for: optional leading blanks, an optional sign and decimal
// digits within the range of int; nullopt otherwise.
std::optional<int> ParseYear(const std::string &text);

} // namespace core
