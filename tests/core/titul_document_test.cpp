// The title page document: names, the year, and how the wizard's fields become the eleven lines.
#include "titul_test_util.h"

#include "core/titul/man_name.h"
#include "core/titul/titul_error.h"
#include "core/titul/work_document.h"
#include "core/titul/year.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using titul_test::U;
using titul_test::W;

TEST(TitulManName, FormatName_table) {
    struct Case {
        const char *name;
        const char *surname, *first, *patronymic;
        const char *result; // returned
        const char *text;   // what the paragraph keeps
    };
    const Case cases[] = {
        {"full name", "Иванов", "Пётр", "Сергеевич", "Иванов П.С.", "Иванов П.С"},
        {"lower-case initials are capitalised", "Иванов", "пётр", "сергеевич", "Иванов П.С.", "Иванов П.С"},
        {"Latin initials", "Smith", "john", "ronald", "Smith J.R.", "Smith J.R"},
        {"ё as an initial", "Ёлкин", "ёж", "ёжикович", "Ёлкин Ё.Ё.", "Ёлкин Ё.Ё"},
        {"no patronymic", "Иванов", "Пётр", "", "Иванов П.", "Иванов П"},
        {"no first name: the patronymic is ignored", "Иванов", "", "Сергеевич", "Иванов.", "Иванов"},
        {"surname only", "Иванов", "", "", "Иванов.", "Иванов"},
        {"all empty", "", "", "", "Нет имени.", "Нет имени"},
        {"only a patronymic counts as no name", "", "", "Сергеевич", "Нет имени.", "Нет имени"},
        {"first name without surname", "", "Пётр", "Сергеевич", " П.С.", " П.С"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::TManName man(core::slStudent, 12);
        man.SetNameParts(W(c.surname), W(c.first), std::string(), W(c.patronymic));
        EXPECT_EQ(U(man.FormatName()), c.result);
        EXPECT_EQ(U(man.Text), c.text);
    }
}

TEST(TitulManName, SetNameParts_takesSurnameFirstNameDegreePatronymic) {
    core::TManName man(core::slSupervisor, 12);
    man.SetNameParts("S", "F", "D", "P");
    EXPECT_EQ(man.Surname, "S");
    EXPECT_EQ(man.FirstName, "F");
    EXPECT_EQ(man.Degree, "D");
    EXPECT_EQ(man.Patronymic, "P");
}

TEST(TitulYear, SetYearText_table) {
    struct Case {
        const char *name;
        const char *text;
        bool valid;
        int year; // after the call, starting from 2021
    };
    const Case cases[] = {
        {"a year", "2024", true, 2024},     {"leading blanks", "  1999", true, 1999},
        {"a sign", "+2000", true, 2000},    {"negative", "-5", true, -5},
        {"letters", "20a4", false, 0},      {"trailing blank", "2024 ", false, 0},
        {"a word", "год", false, 0},        {"sign only", "-", false, 0},
        {"two signs", "+-5", false, 0},     {"too large", "99999999999", false, 0},
        {"a fraction", "2024.5", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::TYear year(core::slYear, 14);
        year.SetYearText("2021");
        if (c.valid) {
            EXPECT_NO_THROW(year.SetYearText(c.text));
            EXPECT_EQ(year.Text, c.text);
        } else {
            try {
                year.SetYearText(c.text);
                ADD_FAILURE() << "no error";
            } catch (const core::ETitulError &e) {
                EXPECT_EQ(U(e.what()), "Неверное значение для года");
            }
            EXPECT_EQ(year.Text, "2021") << "the last valid text is kept";
        }
        EXPECT_EQ(year.Year, c.year);
    }
}

TEST(TitulYear, emptyText_keepsTheLastValidYear) {
    core::TYear year(core::slYear, 14);
    EXPECT_EQ(year.Year, 0);
    year.SetYearText("");
    EXPECT_EQ(year.Year, 0);
    EXPECT_EQ(year.Text, "");
    year.SetYearText("2023");
    year.SetYearText("");
    EXPECT_EQ(year.Year, 2023);
    EXPECT_EQ(year.Text, "2023");
}

core::TTitulFields Filled() {
    core::TTitulFields f = core::TTitulFields::Defaults(2024);
    f.Ministry = W("Министерство образования и науки");
    f.NameVUS = W("Северный государственный университет");
    f.Depart = W("Кафедра истории");
    f.City = W("Архангельск");
    f.WorkName = W("Реформы Петра Первого");
    f.MFN = W("Смирнова");
    f.MLN = W("анна");
    f.MSN = W("викторовна");
    f.MDegree = W("доцент, к.и.н.");
    f.FN = W("Иванов");
    f.LN = W("Пётр");
    f.SN = W("Сергеевич");
    f.Fac = W("исторический");
    f.Group = W("ИС-21");
    return f;
}

TEST(TitulWorkDocument, Fill_givesEachSlotItsLine) {
    core::TWorkDocument doc;
    doc.Fill(Filled());
    EXPECT_EQ(U(doc.Organisation.Text), "МИНИСТЕРСТВО ОБРАЗОВАНИЯ И НАУКИ");
    EXPECT_EQ(U(doc.Institution.Text), "Северный государственный университет");
    EXPECT_EQ(U(doc.Department.Text), "Кафедра истории");
    EXPECT_EQ(U(doc.WorkType.Text), "Реферат");
    EXPECT_EQ(U(doc.WorkTitle.Text), "Реформы Петра Первого");
    EXPECT_EQ(U(doc.Student.Text), "Выполнил: Иванов П.С.");
    EXPECT_EQ(U(doc.Faculty.Text), "Факультет исторический");
    EXPECT_EQ(U(doc.Group.Text), "Группа ИС-21");
    EXPECT_EQ(U(doc.Supervisor.Text), "Научный руководитель: доцент, к.и.н. Смирнова А.В.");
    EXPECT_EQ(U(doc.City.Text), "Архангельск");
    EXPECT_EQ(doc.Year.Text, "2024");
    EXPECT_EQ(doc.Year.Year, 2024);

    const core::TParagraph *bySlot[] = {&doc.Organisation, &doc.Institution, &doc.Department, &doc.WorkType,
                                        &doc.WorkTitle,    &doc.Student,     &doc.Faculty,    &doc.Group,
                                        &doc.Supervisor,   &doc.City,        &doc.Year};
    const int sizes[] = {10, 14, 12, 12, 18, 12, 12, 12, 12, 14, 14};
    for (int slot = 0; slot < core::kTitulSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(bySlot[slot]->Slot, slot);
        EXPECT_EQ(bySlot[slot]->FontSize, sizes[slot]);
        EXPECT_TRUE(bySlot[slot]->Bold);
    }
}

TEST(TitulWorkDocument, organisationIsUpperCasedWhateverTheCase) {
    core::TWorkDocument doc;
    core::TTitulFields f = Filled();
    f.Ministry = W("мИнИсТеРсТвО образования, Ёлкино (Ministry of Education)");
    doc.Fill(f);
    EXPECT_EQ(U(doc.Organisation.Text), "МИНИСТЕРСТВО ОБРАЗОВАНИЯ, ЁЛКИНО (MINISTRY OF EDUCATION)");
}

TEST(TitulWorkDocument, supervisorLine_table) {
    struct Case {
        const char *name;
        bool master;
        const char *surname, *first, *patronymic, *degree;
        const char *text;
    };
    const Case cases[] = {
        {"box checked, all four empty: a single blank", true, "", "", "", "", " "},
        {"box cleared: a single blank", false, "Смирнова", "Анна", "Викторовна", "доцент", " "},
        {"degree only", true, "", "", "", "профессор", "Научный руководитель: профессор Нет имени."},
        {"no degree keeps both blanks", true, "Смирнова", "Анна", "", "", "Научный руководитель:  Смирнова А."},
        {"patronymic only counts as entered", true, "", "", "Викторовна", "", "Научный руководитель:  Нет имени."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::TTitulFields f = Filled();
        f.Master = c.master;
        f.MFN = W(c.surname);
        f.MLN = W(c.first);
        f.MSN = W(c.patronymic);
        f.MDegree = W(c.degree);
        core::TWorkDocument doc;
        doc.Fill(f);
        EXPECT_EQ(U(doc.Supervisor.Text), c.text);
        if (std::string(c.text) == " ") {
            EXPECT_EQ(doc.Supervisor.Surname, " ");
        }
    }
}

TEST(TitulWorkDocument, groupLineStartsWithTheChosenCaption) {
    core::TTitulFields f = Filled();
    f.GroupCaption = W("Класс");
    f.Group = W("11 \"Б\"");
    core::TWorkDocument doc;
    doc.Fill(f);
    EXPECT_EQ(U(doc.Group.Text), "Класс 11 \"Б\"");
}

TEST(TitulWorkDocument, emptyFacultyGivesAnEmptyLine_andStudentWithoutNameSaysSo) {
    core::TTitulFields f = Filled();
    f.Fac.clear();
    f.FN.clear();
    f.LN.clear();
    f.SN.clear();
    core::TWorkDocument doc;
    doc.Fill(f);
    EXPECT_EQ(doc.Faculty.Text, "");
    EXPECT_EQ(U(doc.Student.Text), "Выполнил: Нет имени.");
}

TEST(TitulWorkDocument, badYearThrowsAfterTheOtherLinesAreFilled_emptyYearKeepsTheLastOne) {
    core::TWorkDocument doc;
    doc.Fill(Filled());
    core::TTitulFields f = Filled();
    f.City = W("Вологда");
    f.Year = "";
    doc.Fill(f);
    EXPECT_EQ(doc.Year.Text, "2024");
    f.Year = "two";
    EXPECT_THROW(doc.Fill(f), core::ETitulError);
    EXPECT_EQ(U(doc.City.Text), "Вологда");
}

TEST(TitulWorkDocument, BuildTitlePage_handsOneLaidOutReportToThePreview) {
    core::TWorkDocument doc;
    doc.Fill(Filled());
    titul_test::TFakeMetrics metrics;
    int calls = 0;
    doc.BuildTitlePage(metrics, titul_test::kPageWidth, titul_test::kPageHeight, [&](core::TNoWord &report) {
        ++calls;
        ASSERT_EQ(report.Labels().size(), static_cast<size_t>(core::kTitulSlotCount));
        EXPECT_EQ(report.Margins.Left, 100);
        EXPECT_EQ(report.Margins.Right, 100);
        EXPECT_EQ(report.Margins.Top, 100);
        EXPECT_EQ(report.Margins.Bottom, 100);
        const auto &labels = report.Labels();
        EXPECT_EQ(U(labels[core::slStudent].Caption), "Выполнил: Иванов П.С.");
        EXPECT_EQ(labels[core::slWorkTitle].Font, (core::TReportFont{"Arial", 18, true, 0}));
        EXPECT_EQ(labels[core::slOrganisation].Top, 70);
    });
    EXPECT_EQ(calls, 1);
}

} // namespace
