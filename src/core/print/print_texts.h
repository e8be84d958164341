#pragma once
// What printing and the preview count and say: page ranges, the go-to-page entry, the status and
// progress texts and the page header. Texts are Windows-1251.
#include <optional>
#include <string>
#include <string_view>

namespace core {

// 1-based, both ends included; empty when First > Last.
struct TPageRange {
    int First = 1;
    int Last = 0;
    bool Empty() const { return First > Last; }
    bool operator==(const TPageRange &) const = default;
};

// "All pages" of the print dialog prints up to this page, that is to the text's last page.
inline constexpr int kAllPagesLast = 9999;

// Printing a text at once: the dialog's range when one was chosen, else 1 to 9999.
TPageRange DirectPrintRange(bool rangeChosen, int from, int to);
// Printing from the preview: the dialog's range, or from the dialog's first page to the last page.
TPageRange PreviewPrintRange(bool rangeChosen, int from, int to, int pageCount);
// The pages of a text of pageCount pages that a range prints.
TPageRange ClampRange(TPageRange range, int pageCount);

// The go-to-page edit: true for what may still become a number (empty, a lone sign) or is one that
// fits an int; anything else is not a number.
bool IsPageNumberText(std::string_view text);
// Page index (from 0) that OK with the edit's text shows: the number clamped to 1..pageCount, less
// one. Nothing for an empty edit or a text that is no number.
std::optional<int> GoToPageIndex(std::string_view text, int pageCount);

// "Страница 1 из 3" for index 0 of 3 pages.
std::string PageStatusText(int index, int pageCount);
// " Масштаб просмотра: 125%": the zoom as a percentage without decimals, thousands apart.
std::string ViewZoomStatusText(double viewZoom);
// " Масштаб печати: 110%".
std::string PrintZoomStatusText(float printZoom);
// The status window during a run: "Форматирование ..." before the first page, then
// "Номер страницы N".
std::string ProgressText(int pageNumber);
// "Страница N", the header of a previewed page.
std::string PageHeaderText(int pageNumber);

// The header ends at x = Right and its top is at y = Top, in the page's logical units (document
// pixels from the printable area's top-left corner; width: the printable width in those units).
struct THeaderPlacement {
    double Right = 0;
    double Top = 0;
    bool operator==(const THeaderPlacement &) const = default;
};
THeaderPlacement PageHeaderPlacement(double printableWidth);

// Messages of printing.
std::string NoPrintersText(); // "Не найдено установленных принтеров!"
std::string DefaultPrinterDownText(); // "Принтер, установленный по умолчанию, сейчас недоступен!"
std::string PrinterUnavailableText(); // "Принтер не доступен!"
std::string NotANumberText();         // "Пожалуйста, вводите числа."
// A range none of whose pages the text has: "В тексте 2 стр., страниц 4–5 в нём нет."
std::string MissingPagesText(int pageCount, TPageRange range);

} // namespace core
