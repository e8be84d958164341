#pragma once
// One label of the title page report: what its paragraph gave it and where the layout put it.
#include "core/titul/font_metrics.h"

#include <string>
#include <vector>

namespace core {

enum class TLabelAlign { Left, Center };

struct TNoWordParagraph {
    // From the paragraph.
    std::string Text; // UTF-8
    int FontSize = 10;
    bool Bold = false;

    // Set by LayoutLabels, in report pixels.
    std::string Caption;
    TReportFont Font;
    bool AutoSize = true;
    bool WordWrap = false;
    TLabelAlign Alignment = TLabelAlign::Left;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true; // false for a label that the layout skipped
    // The caption broken into the lines that are printed, each LineHeight high, from Top down.
    std::vector<std::string> Lines;
    int LineHeight = 0;
};

} // namespace core
