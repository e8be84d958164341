#pragma once
// For start-up measurements: with QUILLMARK_STARTUP_PROBE set, the reader writes to stderr when its
// main window is first exposed and first painted ("quillmark: mapped <ms>", "... painted <ms>",
// wall-clock milliseconds since the epoch), and with the value "exit" it ends after the paint.
class QWidget;

namespace ui {

// name: what the lines call the window (the main window by default).
void InstallStartupProbe(QWidget *window, const char *name = "");
// A step of the start-up reached now ("quillmark: <step> <ms>"), when the probe is on.
void ProbeMark(const char *step);

} // namespace ui
