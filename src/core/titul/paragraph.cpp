/*
 * Copies a paragraph's text, and then its font, into the report label at its slot. Each AddTo
 * appends exactly one label, so AddTo calls must come in slot order for Slot to reach the
 * paragraph's own label.
 */
#include "core/titul/paragraph.h"

#include "core/titul/no_word.h"

namespace core {

TParagraph::TParagraph(int slot, int16_t fontSize, bool bold) : FontSize(fontSize), Bold(bold), Slot(slot) {}

void TParagraph::AddTo(TNoWord &report) const {
    report.AddLabel();
    report.Label(Slot).Text = Text;
}

void TParagraph::StyleIn(TNoWord &report) const {
    TNoWordParagraph &label = report.Label(Slot);
    label.FontSize = FontSize;
    label.Bold = Bold;
}

} // namespace core
