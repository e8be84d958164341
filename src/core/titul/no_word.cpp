/*
 * Lays out the title page report. Labels are appended in slot order, and LayoutLabels walks them
 * once. It resets each label to one auto-sized line measured by the font metrics, then places it
 * by its slot's rule, either centred across the page or in a fixed-width column at the right. Most
 * rules place a label relative to the bottom of the label placed before it, so the order of the
 * slots shapes the page. Captions, sizes and bold flags must be set before LayoutLabels runs. Wrap
 * breaks a caption into lines by measured width.
 */
#include "core/titul/no_word.h"

#include "core/text/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace core {
namespace {

// The column for student, faculty, group and supervisor starts this far left of Margins.Right, so
// its right edge lies Margins.Right from the page's right edge.
constexpr int kColumnWidth = 200;

} // namespace

TNoWord::TNoWord(const TFontMetrics &metrics, int width, int height)
    : m_metrics(&metrics), m_width(width), m_height(height) {}

void TNoWord::SetPage(int width, int height) {
    m_width = width;
    m_height = height;
}

TNoWordParagraph &TNoWord::AddLabel() {
    return m_labels.emplace_back();
}

TNoWordParagraph &TNoWord::Label(std::size_t slot) {
    return m_labels.at(slot);
}

std::vector<std::string> TNoWord::Wrap(const TReportFont &font, const std::string &text, int maxWidth) const {
    auto fits = [&](const std::string &s) { return m_metrics->TextWidth(font, s) <= maxWidth; };
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        // Every blank is skipped, so runs of blanks collapse and words on a line are joined by
        // exactly one blank.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(i, end - i);
        i = end;
        std::string candidate = line;
        if (!candidate.empty())
            candidate += ' ';
        candidate += word;
        if (fits(candidate)) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty())
            lines.push_back(std::move(line));
        line.clear();
        // A word wider than the line is broken between letters (never inside a UTF-8 character)
        // rather than cut off.
        while (!fits(word)) {
            std::size_t take = Utf8CharSize(word, 0);
            // The piece grows one UTF-8 character at a time while it still fits. Its first
            // character is always taken, so each pass shortens the word even when a single letter
            // is wider than the line.
            while (take < word.size() && fits(word.substr(0, take + Utf8CharSize(word, take))))
                take += Utf8CharSize(word, take);
            lines.push_back(word.substr(0, take));
            word.erase(0, take);
        }
        line = std::move(word);
    }
    // A caption that is empty or all blanks still yields one empty line, so Wrap always returns at
    // least one line.
    if (!line.empty() || lines.empty())
        lines.push_back(std::move(line));
    return lines;
}

void TNoWord::WrapInto(TNoWordParagraph &label, int width, int lineCount, int h) const {
    label.AutoSize = false;
    label.WordWrap = true;
    label.Width = width;
    label.Lines = Wrap(label.Font, label.Caption, std::max(width, 1));
    // The rule's count may fall short when words do not break evenly; the label then grows, so
    // that no line is cut off.
    label.Height = std::max<int>(lineCount, static_cast<int>(label.Lines.size())) * h;
}

void TNoWord::LayoutLabels() {
    const int W = m_width;
    const int H = m_height;
    // Example: with margins of 100 on each side and W 794, the title width is 794 - 230 = 564.
    const int titleWidth = std::max(1, W - static_cast<int>(std::lround(Margins.Left + Margins.Right + 30)));
    const int columnLeft = W - static_cast<int>(std::lround(Margins.Right + kColumnWidth));

    uint16_t a = 0; // bottom of the label placed last
    for (std::size_t slot = 0; slot < m_labels.size(); ++slot) {
        TNoWordParagraph &l = m_labels[slot];
        l.Caption = l.Text;
        l.Font = TReportFont{"Arial", l.FontSize, l.Bold, 0};
        l.AutoSize = true;
        l.WordWrap = false;
        l.Alignment = TLabelAlign::Left;
        l.Visible = true;
        const int h = m_metrics->TextHeight(l.Font);
        const int oneLine = m_metrics->TextWidth(l.Font, l.Caption);
        l.Width = oneLine;
        l.Height = h;
        l.LineHeight = h;
        l.Lines = {l.Caption};

        auto centred = [&](int top) {
            if (oneLine > titleWidth) {
                // Line count by ceiling division: a caption 1200 wide against 564 needs 1199 / 564
                // + 1 = 3 lines.
                WrapInto(l, titleWidth, (oneLine - 1) / titleWidth + 1, h);
                l.Alignment = TLabelAlign::Center;
            }
            l.Top = top;
            l.Left = (W - l.Width) / 2;
        };
        auto column = [&](int top, bool supervisor) {
            const int n = std::max(oneLine - 5, 0);
            // Example: a one-line width of 405 gives n 400, so a student or group reserves 399 /
            // 200 + 1 = 2 lines, and the supervisor reserves 401 / 200 + 2 = 4.
            WrapInto(l, kColumnWidth, supervisor ? (n + 1) / kColumnWidth + 2 : (n - 1) / kColumnWidth + 1, h);
            l.Alignment = TLabelAlign::Left;
            l.Left = columnLeft;
            l.Top = top;
        };

        switch (slot) {
        case 0:
            centred(70);
            break;
        case 3:
            centred(H / 2 - h - 60);
            break;
        case 4: {
            const int n = oneLine;
            if (n > 0) {
                // The wrap width is the title's own one-line width capped at titleWidth. A title
                // 300 wide thus stays one line (299 / 300 + 1) and is centred on its exact width.
                WrapInto(l, std::min(n, titleWidth), (n - 1) / std::min(n, titleWidth) + 1, h);
            } else {
                // An empty title: one empty line instead of a division by a zero width.
                l.AutoSize = false;
                l.WordWrap = true;
            }
            l.Alignment = TLabelAlign::Center;
            // Here a is the bottom of the work type in slot 3.
            l.Top = a + 20;
            l.Left = (W - l.Width) / 2;
            break;
        }
        case 5:
            // The extra 100 opens a gap of 120 between the title and the student's column.
            column(a + 100 + 20, false);
            break;
        case 6:
            if (l.Caption.empty()) {
                // No faculty: the label takes no room and the group moves up.
                l.Visible = false;
                l.Lines.clear();
                l.Width = l.Height = 0;
                // The continue skips the update of a below, so the group is placed 20 under the
                // student.
                continue;
            }
            column(a + 20, false);
            break;
        case 7:
            column(a + 20, false);
            break;
        case 8:
            column(a + 20, true);
            break;
        case 9:
            // Unlike the other rules, this one does not depend on a: the city sits 70 plus two
            // line heights above the page's bottom, and the year follows 10 below it.
            centred(H - 70 - 2 * h);
            break;
        case 10:
            centred(a + 10);
            break;
        default: // 1, 2 and any label past the eleventh
            centred(a + 20);
            break;
        }
        // This label's bottom becomes the reference for the next slot's rule.
        a = static_cast<uint16_t>(l.Top + l.Height);
    }
}

} // namespace core
