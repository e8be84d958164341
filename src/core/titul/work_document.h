#pragma once
// The title page as a document: eleven paragraphs filled from the wizard's fields, turned into a
// one-page report whose labels are laid out by TNoWord.
#include "core/titul/font_metrics.h"
#include "core/titul/man_name.h"
#include "core/titul/no_word.h"
#include "core/titul/paragraph.h"
#include "core/titul/titul_fields.h"
#include "core/titul/year.h"

#include <functional>
#include <string>
#include <string_view>

namespace core {

enum TTitulSlot {
    slOrganisation,
    slInstitution,
    slDepartment,
    slWorkType,
    slWorkTitle,
    slStudent,
    slFaculty,
    slGroup,
    slSupervisor,
    slCity,
    slYear,
    kTitulSlotCount
};

class TWorkDocument {
public:
    TWorkDocument();

    TParagraph Organisation{slOrganisation, 10};
    TParagraph Institution{slInstitution, 14};
    TParagraph Department{slDepartment, 12};
    TParagraph WorkType{slWorkType, 12};
    TParagraph WorkTitle{slWorkTitle, 18};
    TManName Student{slStudent, 12};
    TParagraph Faculty{slFaculty, 12};
    TParagraph Group{slGroup, 12};
    TManName Supervisor{slSupervisor, 12};
    TParagraph City{slCity, 14};
    TYear Year{slYear, 14};

    // Capitals of a UTF-8 text: the organisation's line and the initials. The platform gives its
    // own letter case; core's covers the letters Windows-1251 has.
    std::function<std::string(std::string_view)> Upper = Utf8UpperCase;

    // Fills the paragraphs from the fields (UTF-8). The year goes last: a year that is no number
    // throws ETitulError and the other paragraphs are already filled.
    void Fill(const TTitulFields &fields);

    // The report of the paragraphs on a page of width x height report pixels, laid out.
    TNoWord MakeReport(const TFontMetrics &metrics, int width, int height) const;
    // Makes the report and hands it to the preview; the report lives only for that call.
    // ETitulError "Проблемы с Word'ом!" when the report cannot be made, "Проблемы" when a label
    // cannot be filled.
    void BuildTitlePage(const TFontMetrics &metrics, int width, int height,
                        const std::function<void(TNoWord &)> &showPreview) const;
};

} // namespace core
