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

using titul_test::T;
using titul_test::U;

// FormatName builds "Surname F.P." from capitalised initials, with ё becoming Ё. The returned
// string ends in '.', while Text keeps it without that last dot. Without a first name the
// patronymic is dropped. With neither a surname nor a first name the result is "Нет имени.". An
// empty surname with a first name leaves a leading blank.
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
        // The third argument is the degree, which stays empty in every row.
        man.SetNameParts(T(c.surname), T(c.first), std::string(), T(c.patronymic));
        EXPECT_EQ(T(man.FormatName()), c.result);
        EXPECT_EQ(T(man.Text), c.text);
    }
}

// The degree is the third argument to SetNameParts, between the first name and the patronymic, not
// the last.
TEST(TitulManName, SetNameParts_takesSurnameFirstNameDegreePatronymic) {
    core::TManName man(core::slSupervisor, 12);
    man.SetNameParts("S", "F", "D", "P");
    EXPECT_EQ(man.Surname, "S");
    EXPECT_EQ(man.FirstName, "F");
    EXPECT_EQ(man.Degree, "D");
    EXPECT_EQ(man.Patronymic, "P");
}

// SetYearText accepts leading blanks, one optional sign and decimal digits that fit an int.
// Anything else throws ETitulError. In that case Text stays at the last valid text, here the
// "2021" set at the start of each row, and Year becomes 0, as the rows with valid false expect.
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
            // On success Text keeps the input as typed, blanks and sign included, while Year holds
            // the parsed value: "  1999" gives 1999.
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

// Empty text is not an error. A fresh year stays 0 with empty Text. After a valid year the empty
// text is ignored, so Text and Year both stay at 2023.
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

// The fields are filled on top of Defaults(2024), so the work type "Реферат", Master true, the
// group caption and the year "2024" come from the defaults.
core::TTitulFields Filled() {
    core::TTitulFields f = core::TTitulFields::Defaults(2024);
    f.Ministry = T("Министерство образования и науки");
    f.NameVUS = T("Северный государственный университет");
    f.Depart = T("Кафедра истории");
    f.City = T("Архангельск");
    f.WorkName = T("Реформы Петра Первого");
    f.MFN = T("Смирнова");
    // The lower-case first name and patronymic check that the supervisor's initials come out as
    // capitals, "Смирнова А.В.".
    f.MLN = T("анна");
    f.MSN = T("викторовна");
    f.MDegree = T("доцент, к.и.н.");
    f.FN = T("Иванов");
    f.LN = T("Пётр");
    f.SN = T("Сергеевич");
    f.Fac = T("исторический");
    f.Group = T("ИС-21");
    return f;
}

// Fill turns the fields into eleven paragraphs. The ministry is upper-cased. The captions
// "Выполнил: ", "Факультет ", the group caption and "Научный руководитель: " go before the values,
// and the supervisor's degree comes before the name. Each paragraph is bold, its Slot equals its
// place in the order below, and the font sizes run 10, 14, 12, 12, 18, 12, 12, 12, 12, 14, 14.
TEST(TitulWorkDocument, Fill_givesEachSlotItsLine) {
    core::TWorkDocument doc;
    doc.Fill(Filled());
    EXPECT_EQ(T(doc.Organisation.Text), "МИНИСТЕРСТВО ОБРАЗОВАНИЯ И НАУКИ");
    EXPECT_EQ(T(doc.Institution.Text), "Северный государственный университет");
    EXPECT_EQ(T(doc.Department.Text), "Кафедра истории");
    EXPECT_EQ(T(doc.WorkType.Text), "Реферат");
    EXPECT_EQ(T(doc.WorkTitle.Text), "Реформы Петра Первого");
    EXPECT_EQ(T(doc.Student.Text), "Выполнил: Иванов П.С.");
    EXPECT_EQ(T(doc.Faculty.Text), "Факультет исторический");
    EXPECT_EQ(T(doc.Group.Text), "Группа ИС-21");
    EXPECT_EQ(T(doc.Supervisor.Text), "Научный руководитель: доцент, к.и.н. Смирнова А.В.");
    EXPECT_EQ(T(doc.City.Text), "Архангельск");
    EXPECT_EQ(doc.Year.Text, "2024");
    EXPECT_EQ(doc.Year.Year, 2024);

    // This order must follow the slot numbers, because slot is both the index here and the
    // expected Slot value.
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

// Upper-casing covers mixed case, Cyrillic letters including ё, and Latin letters. Commas and
// brackets are left as they are.
TEST(TitulWorkDocument, organisationIsUpperCasedWhateverTheCase) {
    core::TWorkDocument doc;
    core::TTitulFields f = Filled();
    f.Ministry = T("мИнИсТеРсТвО образования, Ёлкино (Ministry of Education)");
    doc.Fill(f);
    EXPECT_EQ(T(doc.Organisation.Text), "МИНИСТЕРСТВО ОБРАЗОВАНИЯ, ЁЛКИНО (MINISTRY OF EDUCATION)");
}

// The supervisor line is a single blank when Master is false or all four supervisor fields are
// empty. Otherwise it is "Научный руководитель: " + degree + " " + name. An empty degree therefore
// leaves two blanks, and a name with no surname or first name reads "Нет имени.". In the blank
// cases Surname is a blank as well.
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
        f.MFN = T(c.surname);
        f.MLN = T(c.first);
        f.MSN = T(c.patronymic);
        f.MDegree = T(c.degree);
        core::TWorkDocument doc;
        doc.Fill(f);
        EXPECT_EQ(T(doc.Supervisor.Text), c.text);
        if (std::string(c.text) == " ") {
            EXPECT_EQ(doc.Supervisor.Surname, " ");
        }
    }
}

// The group line is the chosen caption, a blank, then the group exactly as typed, quotes included.
TEST(TitulWorkDocument, groupLineStartsWithTheChosenCaption) {
    core::TTitulFields f = Filled();
    f.GroupCaption = T("Класс");
    f.Group = T("11 \"Б\"");
    core::TWorkDocument doc;
    doc.Fill(f);
    EXPECT_EQ(T(doc.Group.Text), "Класс 11 \"Б\"");
}

// An empty faculty empties the whole line, caption included. The student line keeps its caption
// and says "Нет имени.".
TEST(TitulWorkDocument, emptyFacultyGivesAnEmptyLine_andStudentWithoutNameSaysSo) {
    core::TTitulFields f = Filled();
    f.Fac.clear();
    f.FN.clear();
    f.LN.clear();
    f.SN.clear();
    core::TWorkDocument doc;
    doc.Fill(f);
    EXPECT_EQ(doc.Faculty.Text, "");
    EXPECT_EQ(T(doc.Student.Text), "Выполнил: Нет имени.");
}

// The year is set after the other lines. An empty year keeps the earlier "2024". A bad year throws
// only after lines such as the new city are already set.
TEST(TitulWorkDocument, badYearThrowsAfterTheOtherLinesAreFilled_emptyYearKeepsTheLastOne) {
    core::TWorkDocument doc;
    doc.Fill(Filled());
    core::TTitulFields f = Filled();
    f.City = T("Вологда");
    f.Year = "";
    doc.Fill(f);
    EXPECT_EQ(doc.Year.Text, "2024");
    f.Year = "two";
    EXPECT_THROW(doc.Fill(f), core::ETitulError);
    EXPECT_EQ(T(doc.City.Text), "Вологда");
}

// BuildTitlePage lays out the report and passes it to the callback exactly once. Each label's
// caption is its paragraph's text, and each slot's label sits at the index equal to the slot. With
// these fake metrics and page size the margins are 100 on every side and the organisation label's
// Top is 70.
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
        EXPECT_EQ(T(labels[core::slStudent].Caption), "Выполнил: Иванов П.С.");
        EXPECT_EQ(labels[core::slWorkTitle].Font, (core::TReportFont{"Arial", 18, true, 0}));
        EXPECT_EQ(labels[core::slOrganisation].Top, 70);
    });
    EXPECT_EQ(calls, 1);
}

} // namespace

// Upper-casing changes only the letters core has capitals for, so "école" becomes "éCOLE". Other
// letters reach the report as typed. A 60-letter word too wide for one line must be spread over
// several lines, with every break between whole UTF-8 sequences.
TEST(WorkDocument, lettersOutsideWindows1251_reachTheReportAsTyped_andLongWordsBreakBetweenLetters) {
    core::TTitulFields f = core::TTitulFields::Defaults(2024);
    f.Ministry = T("Министерство, école");
    f.FN = T("Müller");
    f.LN = T("Éva");
    f.SN = T("Әлия");
    f.City = T("Өскемен");
    std::string word;
    for (int i = 0; i < 60; ++i)
        word += T("Ә");
    f.WorkName = word;
    core::TWorkDocument doc;
    doc.Fill(f);
    EXPECT_EQ(doc.Organisation.Text, T("МИНИСТЕРСТВО, éCOLE")) << "core's own capitals: the letters it knows";
    EXPECT_EQ(doc.Student.Text, T("Выполнил: Müller É.Ә."));

    const titul_test::TFakeMetrics metrics;
    // MakeReport returns the laid-out report directly, without the callback BuildTitlePage uses.
    const core::TNoWord report = doc.MakeReport(metrics, titul_test::kPageWidth, titul_test::kPageHeight);
    const auto &labels = report.Labels();
    EXPECT_EQ(labels[core::slCity].Caption, T("Өскемен"));
    EXPECT_EQ(labels[core::slStudent].Caption, T("Выполнил: Müller É.Ә."));
    const auto &title = labels[core::slWorkTitle].Lines;
    ASSERT_GT(title.size(), 1u);
    std::string joined;
    for (const std::string &line : title) {
        // This walks each line one letter at a time using Utf8CharSize. A one-byte step on a byte
        // of 0x80 or above means the line was cut inside a multibyte letter. The joined lines must
        // equal the word, so nothing is lost or added at a break.
        for (std::size_t i = 0; i < line.size(); i += core::Utf8CharSize(line, i))
            ASSERT_FALSE(core::Utf8CharSize(line, i) == 1 && static_cast<unsigned char>(line[i]) >= 0x80)
                << "a line cut inside a letter";
        joined += line;
    }
    EXPECT_EQ(joined, word);
}
