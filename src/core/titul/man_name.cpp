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

std::string TManName::FormatName() {
    std::string name = Surname;
    if (!FirstName.empty()) {
        name += ' ';
        name += static_cast<char>(Cp1251Upper(static_cast<unsigned char>(FirstName.front())));
        if (!Patronymic.empty()) {
            name += '.';
            name += static_cast<char>(Cp1251Upper(static_cast<unsigned char>(Patronymic.front())));
        }
    }
    if (name.empty())
        name = Utf8ToCp1251("Нет имени");
    Text = name;
    return name + ".";
}

} // namespace core
