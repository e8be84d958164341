#pragma once
// The title page in Qt's print preview: the user looks at it there and prints it or saves it as
// PDF. The page is laid out again for whatever paper and printer the preview ends up with.
#include "core/titul/no_word.h"

class QPrinter;
class QWidget;

namespace ui {

// Runs the preview modally.
void ShowReportPreview(QPrinter &printer, core::TNoWord &report, QWidget *parent);

} // namespace ui
