#pragma once
// The fields of the title page wizard, their defaults and their place in the settings store.
// A student fills them once per paper over several days, so they are kept between runs as
// values of the collection's settings. They are the user's texts, not the collection's: UTF-8, any
// character, stored as text (TSettingsStore::WriteText):
//   TitulMinistry, TitulNameVUS, TitulDepart, TitulCity   string  organisation, institution,
//                                                                 department, city
//   TitulYear          string  the year field
//   TitulWorkType, TitulWorkName                             string  type and title of the work
//   TitulMFN, TitulMLN, TitulMSN, TitulMDegree               string  supervisor's surname, first
//                                                                    name, patronymic, degree
//   TitulMaster        bool    "Вводить данные о руководителе"
//   TitulFN, TitulLN, TitulSN                                string  student's surname, first
//                                                                    name, patronymic
//   TitulFac           string  faculty
//   TitulGroupCaption  string  "Группа" or "Класс" (or what the user typed there)
//   TitulGroup         string  the group
// A field at its default is not stored (its value is removed): so the year follows the calendar
// unless the user typed another one, and "Очистить" leaves nothing behind. A value that is
// missing or of another type keeps the default.
#include "core/settings/settings_store.h"

#include <string>
#include <vector>

namespace core {

struct TTitulFields {
    std::string Ministry, NameVUS, Depart, City, Year;
    std::string WorkType, WorkName;
    std::string MFN, MLN, MSN, MDegree;
    bool Master = true;
    std::string FN, LN, SN;
    std::string Fac;
    std::string GroupCaption, Group;

    bool operator==(const TTitulFields &) const = default;

    // What "Очистить" puts into the wizard.
    static TTitulFields Defaults(int currentYear);
};

// The list entries of the work type and of the group caption, in list order.
const std::vector<std::string> &WorkTypeNames();
const std::vector<std::string> &GroupCaptionNames();

void ReadTitulFields(const TSettingsStore &store, TTitulFields &fields);
// Each value is written (or removed) on its own; false when any write failed.
bool WriteTitulFields(TSettingsStore &store, const TTitulFields &fields, int currentYear);
// Removes every stored value, so that the next run starts from the defaults.
void DeleteTitulFields(TSettingsStore &store);

} // namespace core
