#pragma once
// The about window: the page beside the program (HtmlStart\About\index.htm) read from the disk,
// never from the archive, in a viewer that follows no link out of the program folder.
#include "core/archive/disk_source.h"

#include "ui/controls/share_types.h"

#include <QAction>

#include <filesystem>

class QLabel;

namespace platform {
class THtmlViewer;
}

namespace ui {

class TFormAbout : public TMSForm {
    Q_OBJECT
public:
    // programFolder: the folder the page lives under; the window centres itself over parent.
    explicit TFormAbout(const std::filesystem::path &programFolder, QWidget *parent = nullptr);

    // The page's path below the program folder.
    static const char *PagePath() { return "HtmlStart\\About\\index.htm"; }

    platform::THtmlViewer *Browser() const { return m_browser; }
    // Shown instead of the viewer when the page cannot be read.
    QLabel *MissingLabel() const { return m_missing; }
    QAction *Action1() const { return m_action1; }

private:
    void FormCreate();
    void Action1Execute();

    core::TDiskContentSource m_files;
    platform::THtmlViewer *m_browser = nullptr;
    QLabel *m_missing = nullptr;
    QAction *m_action1 = nullptr;
};

// Shows the about window modally over parent and destroys it when it closes.
void ShowAboutWindow(const std::filesystem::path &programFolder, QWidget *parent);

} // namespace ui
