// Page ranges, the go-to-page entry, the status texts and the page header.
#include "archive_test_util.h"

#include "core/print/print_texts.h"

#include <gtest/gtest.h>

namespace {

using core::TPageRange;
using testutil::W;

// Each case passes a range, built by DirectPrintRange, by PreviewPrintRange or written out,
// through ClampRange for a 7-page text. The first page is raised to at least 1 and the last is cut
// to the page count, so 5..40 becomes 5..7 and 0..2 becomes 1..2.
TEST(PrintRange, dialogAnswers_table) {
    struct Case {
        const char *name;
        TPageRange range;
        int pageCount;
        TPageRange printed;
    };
    // The "beyond the text" case gives {9, 7}: a first page past the count is kept, and the range
    // is then Empty (checked at the end), so nothing prints.
    const Case cases[] = {
        {"all pages at once: 1 to 9999, that is to the last page", core::DirectPrintRange(false, 3, 4), 7, {1, 7}},
        {"a chosen range", core::DirectPrintRange(true, 2, 3), 7, {2, 3}},
        {"a range past the end stops at the last page", core::DirectPrintRange(true, 5, 40), 7, {5, 7}},
        {"a range beyond the text prints nothing", core::DirectPrintRange(true, 9, 12), 7, {9, 7}},
        {"from the preview, all pages from the dialog's first", core::PreviewPrintRange(false, 3, 1, 7), 7, {3, 7}},
        {"from the preview, a range", core::PreviewPrintRange(true, 2, 2, 7), 7, {2, 2}},
        {"a first page below 1 starts at 1", TPageRange{0, 2}, 7, {1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ClampRange(c.range, c.pageCount), c.printed);
    }
    // With the range flag false the direct dialog ignores the typed pages and asks for 1..9999,
    // which the clamp cuts down to the page count.
    EXPECT_EQ(core::DirectPrintRange(false, 3, 4), (TPageRange{1, 9999}));
    EXPECT_TRUE((TPageRange{9, 7}).Empty());
}

// The table runs against 5 pages. A text that IsPageNumberText accepts but that holds no digits
// ("" or "-") gives nullopt, so the page stays. Digits give a zero-based index clamped into 0..4,
// so "17" gives 4 and "-4" gives 0.
TEST(GoToPage, numbersAreClampedToThePages_table) {
    struct Case {
        const char *name;
        const char *text;
        bool isNumber;
        std::optional<int> index; // of 5 pages
    };
    const Case cases[] = {
        {"a page", "3", true, 2},
        {"the first", "1", true, 0},
        {"the last", "5", true, 4},
        {"beyond the last: the last", "17", true, 4},
        {"0: the first", "0", true, 0},
        {"negative: the first", "-4", true, 0},
        {"plus sign", "+2", true, 1},
        {"empty: nothing changes", "", true, std::nullopt},
        {"a lone minus may still become a number", "-", true, std::nullopt},
        {"letters", "abc", false, std::nullopt},
        {"digits then letters", "2a", false, std::nullopt},
        {"blank", " 2", false, std::nullopt},
        {"beyond 32 bits", "99999999999", false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::IsPageNumberText(c.text), c.isNumber);
        EXPECT_EQ(core::GoToPageIndex(c.text, 5), c.index);
    }
    // With zero pages there is nothing to clamp into, so even a valid number gives nullopt.
    EXPECT_EQ(core::GoToPageIndex("3", 0), std::nullopt);
}

// Each expected text goes through W, so the comparison is on code-page bytes; PageStatusText takes
// a zero-based page and shows it one-based.
TEST(PrintTexts, statusProgressAndHeader) {
    EXPECT_EQ(core::PageStatusText(0, 1), W("Страница 1 из 1"));
    EXPECT_EQ(core::PageStatusText(4, 28), W("Страница 5 из 28"));
    EXPECT_EQ(core::ViewZoomStatusText(1.25), W(" Масштаб просмотра: 125%"));
    // A zoom of 20 shows as 2000%, with a separator before the last three digits.
    EXPECT_EQ(core::ViewZoomStatusText(20), W(" Масштаб просмотра: 2\xC2\xA0"
                                              "000%"));
    // The percentage is rounded to the nearest whole number: 0.51655 is 51.655%, shown as 52%.
    EXPECT_EQ(core::ViewZoomStatusText(0.51655), W(" Масштаб просмотра: 52%"));
    EXPECT_EQ(core::PrintZoomStatusText(1.0f), W(" Масштаб печати: 100%"));
    EXPECT_EQ(core::ProgressText(0), W("Форматирование ..."));
    EXPECT_EQ(core::ProgressText(12), W("Номер страницы 12"));
    EXPECT_EQ(core::PageHeaderText(3), W("Страница 3"));
    // The header's first member is the given value less 50 here (761.6 gives 711.6); the
    // comparison is exact, so any change to that arithmetic fails this line.
    EXPECT_EQ(core::PageHeaderPlacement(761.6), (core::THeaderPlacement{711.6, 40}));
}

TEST(PrintTexts, messages) {
    EXPECT_EQ(core::NoPrintersText(), W("Не найдено установленных принтеров!"));
    EXPECT_EQ(core::DefaultPrinterDownText(), W("Принтер, установленный по умолчанию, сейчас недоступен!"));
    EXPECT_EQ(core::PrinterUnavailableText(), W("Принтер не доступен!"));
    EXPECT_EQ(core::NotANumberText(), W("Пожалуйста, вводите числа."));
    // MissingPagesText takes the page count and the missing range; the dash between 4 and 5 is
    // checked as a single byte on the next line.
    EXPECT_EQ(core::MissingPagesText(2, {4, 5}), W("В тексте 2 стр., страниц 4–5 в нём нет."));
    // find returns npos when the byte is absent, so a dash written in any other encoding fails
    // here.
    EXPECT_NE(core::MissingPagesText(2, {4, 5}).find('\x96'), std::string::npos) << "the dash of Windows-1251";
}

} // namespace
