/*
 * Maps the wizard's fields to named settings values through one table of member pointers that
 * holds each of TTitulFields' seventeen string members. Reading, writing and deleting therefore
 * visit the same texts in the same order, with the master flag handled apart as a bool. Writing
 * compares each field with Defaults for the given year and removes the value when they match.
 * Reading back onto Defaults of the same year then restores the same fields.
 */
#include "core/titul/titul_fields.h"

#include <array>
#include <utility>

namespace core {
namespace {

using TTextMember = std::string TTitulFields::*;

// Every string field with its value name, in the order they are written.
constexpr std::array<std::pair<const char *, TTextMember>, 17> kTextValues = {{
    {"TitulMinistry", &TTitulFields::Ministry},
    {"TitulNameVUS", &TTitulFields::NameVUS},
    {"TitulDepart", &TTitulFields::Depart},
    {"TitulCity", &TTitulFields::City},
    {"TitulYear", &TTitulFields::Year},
    {"TitulWorkType", &TTitulFields::WorkType},
    {"TitulWorkName", &TTitulFields::WorkName},
    {"TitulMFN", &TTitulFields::MFN},
    {"TitulMLN", &TTitulFields::MLN},
    {"TitulMSN", &TTitulFields::MSN},
    {"TitulMDegree", &TTitulFields::MDegree},
    {"TitulFN", &TTitulFields::FN},
    {"TitulLN", &TTitulFields::LN},
    {"TitulSN", &TTitulFields::SN},
    {"TitulFac", &TTitulFields::Fac},
    {"TitulGroupCaption", &TTitulFields::GroupCaption},
    {"TitulGroup", &TTitulFields::Group},
}};
constexpr const char *kMasterValue = "TitulMaster";

} // namespace

TTitulFields TTitulFields::Defaults(int currentYear) {
    TTitulFields f;
    f.Ministry = std::string("Министерство образования Российской Федерации");
    f.Depart = std::string("Кафедра");
    f.Year = std::to_string(currentYear);
    f.WorkType = std::string("Реферат");
    f.Master = true;
    f.GroupCaption = std::string("Группа");
    return f;
}

const std::vector<std::string> &WorkTypeNames() {
    static const std::vector<std::string> names = {std::string("Доклад"), std::string("Реферат"), std::string("Диплом"),
                                                   std::string("Курсовая работа")};
    return names;
}

const std::vector<std::string> &GroupCaptionNames() {
    static const std::vector<std::string> names = {std::string("Группа"), std::string("Класс")};
    return names;
}

void ReadTitulFields(const TSettingsStore &store, TTitulFields &fields) {
    // Only values present in the store overwrite fields. A caller that wants the documented
    // defaults for missing values must pass in Defaults first.
    for (const auto &[name, member] : kTextValues)
        if (auto v = store.ReadText(name))
            fields.*member = std::move(*v);
    if (auto v = store.ReadBool(kMasterValue))
        fields.Master = *v;
}

bool WriteTitulFields(TSettingsStore &store, const TTitulFields &fields, int currentYear) {
    const TTitulFields defaults = TTitulFields::Defaults(currentYear);
    bool ok = true;
    for (const auto &[name, member] : kTextValues) {
        // The comparison is exact, with case and blanks included: "Кафедра " with a trailing blank
        // differs from the default and is stored.
        if (fields.*member == defaults.*member)
            store.DeleteValue(name);
        else
            ok = store.WriteText(name, fields.*member) && ok;
    }
    // The master flag follows the same rule: it is stored only when it differs from the default
    // true.
    if (fields.Master == defaults.Master)
        store.DeleteValue(kMasterValue);
    else
        ok = store.WriteBool(kMasterValue, fields.Master) && ok;
    return ok;
}

void DeleteTitulFields(TSettingsStore &store) {
    for (const auto &[name, member] : kTextValues)
        store.DeleteValue(name);
    store.DeleteValue(kMasterValue);
}

} // namespace core
