#pragma once
// A person on the title page: the student or the supervisor.
#include "core/text/codepage.h"
#include "core/titul/paragraph.h"

#include <functional>
#include <string>
#include <string_view>

namespace core {

class TManName : public TParagraph {
public:
    using TParagraph::TParagraph;

    std::string Surname, FirstName, Patronymic, Degree; // UTF-8

    void SetNameParts(const std::string &surname, const std::string &firstName, const std::string &degree,
                      const std::string &patronymic);

    // "Surname F.P": the surname, a blank and the capital first letter of the first name, then
    // "." and that of the patronymic (ignored without a first name); "Нет имени" when all is
    // empty. Text becomes that; the result is it followed by ".". upper gives the capital of a
    // letter (UTF-8).
    std::string FormatName(const std::function<std::string(std::string_view)> &upper = Utf8UpperCase);
};

} // namespace core
