/*
 * Builds the page ranges and Windows-1251 texts of printing and the preview: the ranges the print
 * dialog gives, the checking and clamping of the go-to-page entry, the status, progress and header
 * lines and the printing messages. Texts are assembled from UTF-8 literals passed through
 * Utf8ToCp1251. Numbers come from std::to_string, except zoom percentages, which GroupedNumber
 * writes. No function keeps state.
 */
#include "core/print/print_texts.h"

#include "core/text/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace core {
namespace {

// A whole number written with a no-break space between thousands (0xA0 in Windows-1251), as the
// Russian locale writes it.
std::string GroupedNumber(double value) {
    // Rounds to the nearest whole number, halves away from zero: 1234.5 becomes 1235 and is
    // written "1 235" with 0xA0 between.
    const long long n = std::llround(value);
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    const size_t len = digits.size();
    for (size_t i = 0; i < len; ++i) {
        out += digits[i];
        // rest counts the digits still to come; a separator follows whenever a multiple of three
        // remain, so "12345" gets one after "12".
        const size_t rest = len - i - 1;
        if (rest > 0 && rest % 3 == 0)
            out += '\xA0';
    }
    return n < 0 ? "-" + out : out;
}

} // namespace

// ClampRange later cuts 9999 down to the text's page count.
TPageRange DirectPrintRange(bool rangeChosen, int from, int to) {
    if (rangeChosen)
        return {from, to};
    return {1, kAllPagesLast};
}

// Without a chosen range the dialog's first page is kept and the range runs to pageCount.
TPageRange PreviewPrintRange(bool rangeChosen, int from, int to, int pageCount) {
    if (rangeChosen)
        return {from, to};
    return {from, pageCount};
}

// The result may be empty: pages 4 to 5 of a 2-page text give {4, 2}, the case MissingPagesText
// words.
TPageRange ClampRange(TPageRange range, int pageCount) {
    return {std::max(range.First, 1), std::min(range.Last, pageCount)};
}

bool IsPageNumberText(std::string_view text) {
    // Empty text or a lone sign is accepted so that typing can begin with it.
    if (text.empty() || text == "-" || text == "+")
        return true;
    std::string_view digits = text;
    if (digits.front() == '-' || digits.front() == '+')
        digits.remove_prefix(1);
    // Only ASCII digits after at most one sign: "1a" and "--1" fail.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int value = 0;
    // from_chars takes no leading '+', so it is dropped; a '-' stays and parses as negative. A
    // number beyond int, such as "99999999999", fails here.
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    return ec == std::errc() && end == number.data() + number.size();
}

std::optional<int> GoToPageIndex(std::string_view text, int pageCount) {
    if (pageCount < 1 || text.empty() || text == "-" || text == "+" || !IsPageNumberText(text))
        return std::nullopt;
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    int n = 0;
    std::from_chars(number.data(), number.data() + number.size(), n);
    // With 5 pages, "0" or "-3" gives index 0 and "12" gives index 4.
    return std::clamp(n, 1, pageCount) - 1;
}

std::string PageStatusText(int index, int pageCount) {
    // The index is 0-based, so it is shown plus one.
    return Utf8ToCp1251("Страница ") + std::to_string(index + 1) + Utf8ToCp1251(" из ") + std::to_string(pageCount);
}

// A zoom of 1.25 gives "125".
std::string ViewZoomStatusText(double viewZoom) {
    return Utf8ToCp1251(" Масштаб просмотра: ") + GroupedNumber(viewZoom * 100) + "%";
}

std::string PrintZoomStatusText(float printZoom) {
    // The float is widened before multiplying; 1.1f gives 110.0000024, which rounds to 110.
    return Utf8ToCp1251(" Масштаб печати: ") + GroupedNumber(double(printZoom) * 100) + "%";
}

std::string ProgressText(int pageNumber) {
    // Page number 0 stands for the time before the first page is done.
    if (pageNumber == 0)
        return Utf8ToCp1251("Форматирование ...");
    return Utf8ToCp1251("Номер страницы ") + std::to_string(pageNumber);
}

std::string PageHeaderText(int pageNumber) {
    return Utf8ToCp1251("Страница ") + std::to_string(pageNumber);
}

THeaderPlacement PageHeaderPlacement(double printableWidth) {
    // The header ends 50 units left of the printable area's right edge and starts 40 units down:
    // width 700 gives Right 650.
    return {printableWidth - 50, 40};
}

std::string NoPrintersText() {
    return Utf8ToCp1251("Не найдено установленных принтеров!");
}

std::string DefaultPrinterDownText() {
    return Utf8ToCp1251("Принтер, установленный по умолчанию, сейчас недоступен!");
}

std::string PrinterUnavailableText() {
    return Utf8ToCp1251("Принтер не доступен!");
}

std::string NotANumberText() {
    return Utf8ToCp1251("Пожалуйста, вводите числа.");
}

std::string MissingPagesText(int pageCount, TPageRange range) {
    // The dash between the page numbers is converted to Windows-1251 with the rest.
    return Utf8ToCp1251("В тексте ") + std::to_string(pageCount) + Utf8ToCp1251(" стр., страниц ") +
           std::to_string(range.First) + Utf8ToCp1251("–") + std::to_string(range.Last) + Utf8ToCp1251(" в нём нет.");
}

} // namespace core
