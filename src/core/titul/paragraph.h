#pragma once
// One line item of the title page: its text, font and the slot of its label in the report.
#include <cstdint>
#include <string>

namespace core {

class TNoWord;

class TParagraph {
public:
    TParagraph(int slot, int16_t fontSize, bool bold = true);
    virtual ~TParagraph() = default;

    std::string Text; // UTF-8: the page is printed, never stored in the collection's code page
    int16_t FontSize; // points
    bool Bold;
    int Slot; // 0 to 10

    // Adds a label to the report and gives the label at Slot this text.
    void AddTo(TNoWord &report) const;
    // Gives the label at Slot this font size and bold flag.
    void StyleIn(TNoWord &report) const;
};

} // namespace core
