/*
 * Builds a person's short name from the parts SetNameParts stores. The first UTF-8 character of
 * the first name and of the patronymic goes through the caller's capitalising function, and
 * FormatName keeps the result without the closing dot in Text.
 */
#include "core/titul/man_name.h"

#include "core/text/codepage.h"

namespace core {

void TManName::SetNameParts(const std::string &surname, const std::string &firstName, const std::string &degree,
                            const std::string &patronymic) {
    Surname = surname;
    FirstName = firstName;
    Degree = degree;
    Patronymic = patronymic;
}

namespace {

// The first character of a UTF-8 text.
std::string_view FirstLetter(std::string_view text) {
    return text.substr(0, Utf8CharSize(text, 0));
}

} // namespace

std::string TManName::FormatName(const std::function<std::string(std::string_view)> &upper) {
    std::string name = Surname;
    if (!FirstName.empty()) {
        name += ' ';
        // Example: surname "Ivanov", first name "pyotr", patronymic "sergeevich" give Text "Ivanov
        // P.S" and the result "Ivanov P.S.".
        name += upper(FirstLetter(FirstName));
        if (!Patronymic.empty()) {
            name += '.';
            name += upper(FirstLetter(Patronymic));
        }
    }
    if (name.empty())
        name = "Нет имени";
    Text = name;
    return name + ".";
}

} // namespace core
