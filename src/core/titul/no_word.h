#pragma once
// The one-page report of the title page: eleven labels placed by fixed rules on a page of
// Width x Height report pixels (1/96 inch) whose origin is the paper's corner.
//
// Slots: 0 organisation (top 70), 1 institution and 2 department below it, 3 work type just above
// the middle, 4 work title below it wrapped into centred lines no wider than the page less 230,
// 5 student, 6 faculty, 7 group, 8 supervisor in a 200 wide column that ends 100 from the right
// edge, 9 city and 10 year at the bottom. Every other label is centred; a centred label wider
// than the title's width wraps like the title instead of running off the paper.
#include "core/titul/font_metrics.h"
#include "core/titul/no_word_paragraph.h"

#include <cstddef>
#include <string>
#include <vector>

namespace core {

class TNoWord {
public:
    TNoWord(const TFontMetrics &metrics, int width, int height);

    struct TMargins {
        double Left = 0, Right = 0, Top = 0, Bottom = 0;
    };
    TMargins Margins;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Another paper or device: set both, then LayoutLabels again.
    void SetPage(int width, int height);
    void SetMetrics(const TFontMetrics &metrics) { m_metrics = &metrics; }
    const TFontMetrics &Metrics() const { return *m_metrics; }

    // Appends an empty label; its slot is its index.
    TNoWordParagraph &AddLabel();
    // The label at a slot; std::out_of_range for a slot not added.
    TNoWordParagraph &Label(std::size_t slot);
    const std::vector<TNoWordParagraph> &Labels() const { return m_labels; }

    // Places every label by the rules above.
    void LayoutLabels();

private:
    // Centred lines no wider than maxWidth; words wider than that break between letters.
    std::vector<std::string> Wrap(const TReportFont &font, const std::string &text, int maxWidth) const;
    // Word wrap with the given width; the height is the larger of the lines the text needs and
    // the given count.
    void WrapInto(TNoWordParagraph &label, int width, int lineCount, int h) const;

    const TFontMetrics *m_metrics;
    int m_width;
    int m_height;
    std::vector<TNoWordParagraph> m_labels;
};

} // namespace core
