/*
 * Turns the wizard's fields into the eleven paragraphs' texts, and then into a laid-out report.
 * Fill runs first. MakeReport then adds one label per paragraph in slot order, sets the margins
 * and fonts, and only then lays the labels out. BuildTitlePage hands the finished report to a
 * preview callback. Failures while creating or filling the report surface as ETitulError with a
 * Windows-1251 message.
 */
#include "core/titul/work_document.h"

#include "core/text/codepage.h"
#include "core/titul/titul_error.h"

#include <array>
#include <optional>

namespace core {

TWorkDocument::TWorkDocument() = default;

void TWorkDocument::Fill(const TTitulFields &f) {
    Organisation.Text = Upper(f.Ministry);
    Institution.Text = f.NameVUS;
    Department.Text = f.Depart;
    WorkType.Text = f.WorkType;
    WorkTitle.Text = f.WorkName;

    Student.SetNameParts(f.FN, f.LN, std::string(), f.SN);
    // The student has no degree. With all name parts empty the line reads "Выполнил: Нет имени.".
    Student.Text = "Выполнил: " + Student.FormatName(Upper);

    Faculty.Text = f.Fac.empty() ? std::string() : "Факультет " + f.Fac;
    Group.Text = f.GroupCaption + " " + f.Group;

    // The supervisor line appears only with the flag set and at least one name part or degree
    // filled; otherwise the paragraph holds a single blank.
    if (f.Master && !(f.MFN.empty() && f.MSN.empty() && f.MLN.empty() && f.MDegree.empty())) {
        Supervisor.SetNameParts(f.MFN, f.MLN, f.MDegree, f.MSN);
        Supervisor.Text = "Научный руководитель: " + Supervisor.Degree + " " + Supervisor.FormatName(Upper);
    } else {
        Supervisor.Surname = " ";
        Supervisor.Text = " ";
    }

    City.Text = f.City;
    Year.SetYearText(f.Year);
}

TNoWord TWorkDocument::MakeReport(const TFontMetrics &metrics, int width, int height) const {
    std::optional<TNoWord> report;
    try {
        report.emplace(metrics, width, height);
    } catch (const std::exception &) {
        throw ETitulError(Utf8ToCp1251("Проблемы с Word'ом!"));
    }

    // Must follow slot numbers, because each AddTo appends a label that its paragraph's Slot then
    // indexes.
    const std::array<const TParagraph *, kTitulSlotCount> textOrder = {
        &Organisation, &Institution, &Department, &WorkType, &WorkTitle, &Student,
        &Faculty,      &Group,       &Supervisor, &City,     &Year};
    // StyleIn finds labels by Slot, so this differing order changes only the order of the calls.
    const std::array<const TParagraph *, kTitulSlotCount> styleOrder = {
        &Organisation, &Institution, &Department, &WorkType, &WorkTitle, &Faculty,
        &Group,        &Student,     &Supervisor, &City,     &Year};
    try {
        for (const TParagraph *p : textOrder)
            p->AddTo(*report);
        // Margins of 100 on each side make the title width the page width less 230 and end the
        // right column 100 from the edge.
        report->Margins = {100, 100, 100, 100};
        for (const TParagraph *p : styleOrder)
            p->StyleIn(*report);
    } catch (const std::exception &) {
        throw ETitulError(Utf8ToCp1251("Проблемы"));
    }
    report->LayoutLabels();
    return std::move(*report);
}

void TWorkDocument::BuildTitlePage(const TFontMetrics &metrics, int width, int height,
                                   const std::function<void(TNoWord &)> &showPreview) const {
    TNoWord report = MakeReport(metrics, width, height);
    if (showPreview)
        showPreview(report);
}

} // namespace core
