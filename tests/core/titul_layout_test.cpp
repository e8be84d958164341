// Where the title page report puts its labels. The fake metrics make every character as wide as
// its point size and a line 1.5 times that, so the numbers below follow from the texts' lengths.
#include "titul_test_util.h"

#include "core/titul/no_word.h"
#include "core/titul/work_document.h"

#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

using titul_test::kPageHeight;
using titul_test::kPageWidth;
using titul_test::T;
using titul_test::U;

core::TTitulFields Fields() {
    core::TTitulFields f = core::TTitulFields::Defaults(2024);
    f.Ministry = T("Министерство образования"); // 24 characters
    f.NameVUS = T("Северный университет");      // 20
    f.Depart = T("Кафедра истории");            // 15
    f.WorkName = T("Реформы Петра Первого");    // 21
    f.FN = T("Иванов");                         // "Выполнил: Иванов П.С." 21
    f.LN = T("Пётр");
    f.SN = T("Сергеевич");
    f.Fac = T("исторический"); // "Факультет исторический" 22
    f.Group = T("ИС-21");      // "Группа ИС-21" 12
    f.City = T("Архангельск"); // 11
    return f;
}

// Fills a document, lays out its report on the given page and keeps a copy of the labels; the
// report itself is a temporary dropped when the constructor ends.
struct Report {
    titul_test::TFakeMetrics metrics;
    core::TWorkDocument doc;
    std::vector<core::TNoWordParagraph> labels;

    explicit Report(const core::TTitulFields &f, int width = kPageWidth, int height = kPageHeight) {
        doc.Fill(f);
        // Builds a filled set on top of the defaults for 2024. Each trailing count is in
        // characters, so with the fake metrics a label's width is that count times its point size:
        // the 24-character ministry at 10 points gives the 240 in the expected table below.
        labels = doc.MakeReport(metrics, width, height).Labels();
    }
    // Indexing uses at(), so asking for a slot the report did not produce throws instead of
    // reading past the vector.
    const core::TNoWordParagraph &operator[](int slot) const { return labels.at(slot); }
};

// Joins wrapped lines with one space each, with no leading space, so comparing the result with the
// caption shows that wrapping broke only at blanks and dropped no word; no lines give an empty
// string.
std::string Joined(const std::vector<std::string> &lines) {
    std::string s;
    for (const std::string &l : lines)
        s += (s.empty() ? "" : " ") + l;
    return s;
}

TEST(TitulLayout, filledPage_placesEverySlotByItsRule) {
    const Report r(Fields());
    struct Expected {
        int left, top, width, height;
        core::TLabelAlign align;
    };
    using core::TLabelAlign;
    const Expected expected[] = {
        {(794 - 240) / 2, 70, 240, 15, TLabelAlign::Left},    // organisation, 10 pt
        {(794 - 280) / 2, 105, 280, 21, TLabelAlign::Left},   // institution: 70 + 15 + 20
        {(794 - 180) / 2, 146, 180, 18, TLabelAlign::Left},   // department: 105 + 21 + 20
        {(794 - 84) / 2, 483, 84, 18, TLabelAlign::Left},     // "Реферат": 1123 div 2 - 18 - 60
        {(794 - 378) / 2, 521, 378, 27, TLabelAlign::Center}, // title, one line: 483 + 18 + 20
        {494, 668, 200, 36, TLabelAlign::Left},               // student: 521 + 27 + 120, 247 wide: 2 lines
        {494, 724, 200, 36, TLabelAlign::Left},               // faculty: 668 + 36 + 20
        {494, 780, 200, 18, TLabelAlign::Left},               // group: 724 + 36 + 20
        {494, 818, 200, 36, TLabelAlign::Left},               // supervisor " ": (0 + 1) div 200 + 2 lines
        {(794 - 154) / 2, 1011, 154, 21, TLabelAlign::Left},  // city: 1123 - 70 - 2 x 21
        {(794 - 56) / 2, 1042, 56, 21, TLabelAlign::Left},    // year: 1011 + 21 + 10
    };
    // Asserted rather than expected, so a short label list stops the test before the loop indexes
    // past it.
    ASSERT_EQ(r.labels.size(), std::size(expected));
    for (int slot = 0; slot < core::kTitulSlotCount; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const core::TNoWordParagraph &l = r[slot];
        EXPECT_TRUE(l.Visible);
        EXPECT_EQ(l.Left, expected[slot].left);
        EXPECT_EQ(l.Top, expected[slot].top);
        EXPECT_EQ(l.Width, expected[slot].width);
        EXPECT_EQ(l.Height, expected[slot].height);
        EXPECT_EQ(l.Alignment, expected[slot].align);
        // Caption and Text are expected to carry the same string for every slot.
        EXPECT_EQ(l.Caption, l.Text);
        EXPECT_EQ(l.Font.Name, "Arial");
        EXPECT_TRUE(l.Font.Bold);
        EXPECT_EQ(l.Font.Color, 0u);
        // The line height follows the fake metrics: a 12-point label gets 12 * 3 / 2 = 18.
        EXPECT_EQ(l.LineHeight, l.Font.Size * 3 / 2);
    }
    EXPECT_EQ(T(r[core::slOrganisation].Caption), "МИНИСТЕРСТВО ОБРАЗОВАНИЯ");
    // At 12 points in a 200-wide column, "Выполнил: Иванов" is 16 characters, 192 wide, and still
    // fits; adding " П.С." makes 21 characters, 252 wide, so the initials go to a second line.
    EXPECT_EQ(r[core::slStudent].Lines, (std::vector<std::string>{T("Выполнил: Иванов"), T("П.С.")}));
    EXPECT_TRUE(r[core::slStudent].WordWrap);
    EXPECT_FALSE(r[core::slStudent].AutoSize);
    EXPECT_TRUE(r[core::slCity].AutoSize);
}

// A blank faculty hides its label and gives up its room together with the 20-pixel gap behind it,
// so the later slots move up.
TEST(TitulLayout, emptyFaculty_takesNoRoomAndTheGroupMovesUp) {
    core::TTitulFields f = Fields();
    f.Fac.clear();
    const Report r(f);
    const Report full(Fields());
    EXPECT_FALSE(r[core::slFaculty].Visible);
    EXPECT_TRUE(r[core::slFaculty].Lines.empty());
    const core::TNoWordParagraph &student = r[core::slStudent];
    EXPECT_EQ(r[core::slGroup].Top, student.Top + student.Height + 20);
    EXPECT_EQ(r[core::slGroup].Top, full[core::slFaculty].Top);
    // The supervisor rises by the faculty's height plus its gap: 36 + 20 = 56 pixels on the full
    // page.
    EXPECT_EQ(r[core::slSupervisor].Top, full[core::slSupervisor].Top - full[core::slFaculty].Height - 20);
}

// Ticking the supervisor box with no names entered must still leave a label of blanks only, and no
// label may carry the supervisor heading.
TEST(TitulLayout, checkedSupervisorBoxWithNothingEntered_printsNoSupervisorLine) {
    core::TTitulFields f = Fields();
    f.Master = true;
    const Report r(f);
    const core::TNoWordParagraph &s = r[core::slSupervisor];
    EXPECT_EQ(s.Caption, " ");
    std::string printed;
    for (const std::string &line : s.Lines)
        printed += line;
    // Every line of the supervisor label may hold nothing but spaces; an empty line list also
    // passes.
    EXPECT_EQ(printed.find_first_not_of(' '), std::string::npos);
    for (const core::TNoWordParagraph &l : r.labels)
        EXPECT_EQ(T(l.Caption).find("Научный руководитель"), std::string::npos);
}

// The supervisor column is one line taller than its text: here the expression gives 500 div 200 +
// 2 = 4 lines of 18 pixels, 72 in all.
TEST(TitulLayout, supervisorColumnHeight_hasOneLineMoreThanItsText) {
    core::TTitulFields f = Fields();
    f.MFN = T("Смирнова");
    f.MLN = T("Анна");
    f.MSN = T("Викторовна");
    f.MDegree = T("доцент");
    const Report r(f);
    const core::TNoWordParagraph &s = r[core::slSupervisor];
    // "Научный руководитель: доцент Смирнова А.В." is 42 characters: 504 wide, n = 499.
    EXPECT_EQ(s.Height, (500 / 200 + 2) * 18);
    // The wrapped lines, joined with spaces, must give back the whole caption.
    EXPECT_EQ(Joined(s.Lines), s.Caption);
    for (const std::string &line : s.Lines)
        EXPECT_LE(titul_test::Chars(line) * 12, 200);
}

// The title box is the page width less 230 and is centred by a left edge of 230 / 2 = 115; at 18
// points each line is 27 high and each character 18 wide, so at most 31 characters fit its 564
// pixels.
TEST(TitulLayout, longTitle_wrapsIntoCentredLinesWithinThePageLess230) {
    struct Case {
        const char *name;
        std::string title;
        size_t lines;
    };
    // Nine letters are 162 wide: three words and two blanks make 29 characters, 522 wide, while a
    // fourth word would make 39, 702 wide, so the ten words fall into lines of 3, 3, 3 and 1.
    const std::string word9 = T("Абвгдежзи");
    std::string tenWords;
    for (int i = 0; i < 10; ++i)
        tenWords += (i ? " " : "") + word9;
    // Sixteen letters are 288 wide, and two words with a blank make 33 characters, 594 wide, more
    // than 564, so each word gets a line of its own.
    const std::string word16 = T("Абвгдежзийклмноп");
    const std::string fourLong = word16 + " " + word16 + " " + word16 + " " + word16;
    const Case cases[] = {
        // 99 characters, 1782 wide: (1781 div 564) + 1 = 4 lines of at most 3 words.
        {"ten words", tenWords, 4},
        // 67 characters, 1206 wide: the rule says 3 lines, but only one word fits a line, so it
        // takes 4 rather than losing the last word.
        {"words that break unevenly", fourLong, 4},
        // One word of 40 characters, 720 wide: broken between letters.
        {"one very long word", std::string(40, 'W'), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::TTitulFields f = Fields();
        f.WorkName = c.title;
        const Report r(f);
        const core::TNoWordParagraph &t = r[core::slWorkTitle];
        EXPECT_EQ(t.Width, 794 - 230);
        EXPECT_EQ(t.Left, 115);
        EXPECT_EQ(t.Alignment, core::TLabelAlign::Center);
        EXPECT_TRUE(t.WordWrap);
        EXPECT_EQ(t.Lines.size(), c.lines);
        EXPECT_EQ(t.Height, static_cast<int>(c.lines) * 27);
        for (const std::string &line : t.Lines)
            EXPECT_LE(titul_test::Chars(line) * 18, 564);
        // A title with blanks must come back when its lines are joined with spaces; a single word
        // broken between letters must come back when its lines are simply run together.
        if (c.title.find(' ') != std::string::npos)
            EXPECT_EQ(Joined(t.Lines), c.title);
        else
            EXPECT_EQ(std::accumulate(t.Lines.begin(), t.Lines.end(), std::string()), c.title);
        // The student column follows the whole title.
        EXPECT_EQ(r[core::slStudent].Top, t.Top + t.Height + 120);
    }
}

// An empty title is 0 wide but keeps one line's height, so the student column stays 27 + 120 below
// its top.
TEST(TitulLayout, emptyTitle_takesOneLine) {
    core::TTitulFields f = Fields();
    f.WorkName.clear();
    const Report r(f);
    const core::TNoWordParagraph &t = r[core::slWorkTitle];
    EXPECT_EQ(t.Width, 0);
    EXPECT_EQ(t.Height, 27);
    EXPECT_EQ(r[core::slStudent].Top, t.Top + 27 + 120);
}

// A centred label that would overrun the paper takes the title box instead: 564 wide at 115,
// wrapped into two lines of 21 pixels, and the department follows 42 + 20 below its top.
TEST(TitulLayout, centredLineWiderThanTheTitleWidth_wrapsInsteadOfLeavingThePaper) {
    core::TTitulFields f = Fields();
    // 60 characters at 14 points: 840 wide, more than the paper.
    f.NameVUS = T("Государственный университет имени академика Ивана Петровича");
    const Report r(f);
    const core::TNoWordParagraph &l = r[core::slInstitution];
    EXPECT_EQ(l.Width, 564);
    EXPECT_EQ(l.Left, 115);
    EXPECT_EQ(l.Alignment, core::TLabelAlign::Center);
    EXPECT_EQ(l.Lines.size(), 2u);
    EXPECT_EQ(l.Height, 2 * 21);
    EXPECT_EQ(Joined(l.Lines), l.Caption);
    EXPECT_EQ(r[core::slDepartment].Top, l.Top + 42 + 20);
}

// A chosen caption such as "Класс" replaces the word in front of the group number on both the
// caption and the printed line.
TEST(TitulLayout, classChosen_groupLineStartsWithIt) {
    core::TTitulFields f = Fields();
    f.GroupCaption = T("Класс");
    f.Group = T("10А");
    const Report r(f);
    EXPECT_EQ(T(r[core::slGroup].Caption), "Класс 10А");
    EXPECT_EQ(T(r[core::slGroup].Lines.at(0)), "Класс 10А");
}

// Lays the same filled report out again on another page size with other margins and checks which
// positions follow the new geometry.
TEST(TitulLayout, anotherPageAndMargins_moveTheColumnAndTheTitleWidth) {
    titul_test::TFakeMetrics metrics;
    core::TWorkDocument doc;
    core::TTitulFields f = Fields();
    // Sixty characters at 18 points are 1080 wide, more than any title box here, so the title
    // takes the full available width.
    f.WorkName = std::string(60, 'x'); // 1080 wide
    doc.Fill(f);
    core::TNoWord report = doc.MakeReport(metrics, kPageWidth, kPageHeight);
    report.SetPage(816, 1056); // Letter
    report.Margins.Left = 80.4;
    report.Margins.Right = 120.4;
    // Called after both the page and the margins change, so the labels read below come from the
    // new geometry rather than the one MakeReport used.
    report.LayoutLabels();
    const auto &labels = report.Labels();
    // The title box is the page width less both margins and 30: 80.4 + 120.4 + 30 = 230.8, rounded
    // to 231, leaving 585.
    EXPECT_EQ(labels[core::slWorkTitle].Width, 816 - 231); // 80.4 + 120.4 + 30 rounds to 231
    EXPECT_EQ(labels[core::slStudent].Left, 816 - 320);
    EXPECT_EQ(labels[core::slCity].Top, 1056 - 70 - 42);
    EXPECT_EQ(labels[core::slWorkType].Top, 528 - 18 - 60);
}

// A report built straight from its constructor has only the labels added to it, so with one label
// added, slot 0 is reachable and slot 1 throws out_of_range.
TEST(TitulLayout, labelOfASlotNotAdded_isAnError) {
    titul_test::TFakeMetrics metrics;
    core::TNoWord report(metrics, kPageWidth, kPageHeight);
    report.AddLabel();
    EXPECT_NO_THROW(report.Label(0));
    EXPECT_THROW(report.Label(1), std::out_of_range);
}

} // namespace
