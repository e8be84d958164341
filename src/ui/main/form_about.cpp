/*
 * Builds the about dialog, a fixed-size window whose only content is an HTML viewer reading the
 * page through a disk content source rooted at the program folder. If the page does not load, the
 * viewer is hidden and a centred, selectable label naming the expected path takes its place.
 * Escape closes the window through a window-wide action. ShowAboutWindow builds the dialog on the
 * stack and runs it modally.
 */
#include "ui/main/form_about.h"

#include "core/archive/compr_stream.h"

#include "platform/html_viewer.h"
#include "platform/qt_text.h"

#include "ui/controls/ui_texts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace ui {

namespace {

// The client size is also used for centring: half of it, 200 by 160, is subtracted from the centre
// point.
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 320;

} // namespace

// m_files is declared before the other members, so it exists before FormCreate hands its address
// to the viewer.
TFormAbout::TFormAbout(const std::filesystem::path &programFolder, QWidget *parent)
    : TMSForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_files(programFolder) {
    setObjectName(QStringLiteral("FormAbout"));
    FormCreate();
}

void TFormAbout::FormCreate() {
    setWindowTitle(texts::AboutCaption());
    setFixedSize(kClientWidth, kClientHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new platform::THtmlViewer(&m_files, this);
    m_browser->setObjectName(QStringLiteral("Browser"));
    // Pages of the program come as they are written: white paper, the page's own colours.
    m_browser->SetDefFontName(font().family());
    m_browser->SetDefFontSize(10);
    layout->addWidget(m_browser);

    // On failure the viewer stays in the layout but hidden, and the label is added below it. The
    // label's path is built from Root() with platform separators, not from PagePath's backslash
    // form.
    if (!m_browser->LoadFile(PagePath())) {
        m_browser->hide();
        m_missing = new QLabel(
            texts::AboutPageMissing(platform::QtPath(m_files.Root() / "HtmlStart" / "About" / "index.htm")), this);
        m_missing->setObjectName(QStringLiteral("Missing"));
        m_missing->setAlignment(Qt::AlignCenter);
        m_missing->setWordWrap(true);
        m_missing->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_missing->setMargin(16);
        layout->addWidget(m_missing);
    }

    m_action1 = new QAction(this);
    m_action1->setObjectName(QStringLiteral("Action1"));
    m_action1->setShortcut(QKeySequence(Qt::Key_Escape));
    // WindowShortcut lets Escape close the dialog wherever the focus is inside it.
    m_action1->setShortcutContext(Qt::WindowShortcut);
    connect(m_action1, &QAction::triggered, this, [this] { Action1Execute(); });
    addAction(m_action1);

    // Over the main window when there is one, else in the middle of the screen.
    QRect over;
    // For example, a main window frame at (100,100) sized 800x600 has its centre at (500,400), so
    // this window moves to (300,240).
    if (parentWidget())
        over = parentWidget()->window()->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    if (over.isValid())
        move(over.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
}

void TFormAbout::Action1Execute() {
    close();
}

void ShowAboutWindow(const std::filesystem::path &programFolder, QWidget *parent) {
    // The dialog is a local object, so it is destroyed when ShowModal returns.
    TFormAbout about(programFolder, parent);
    about.ShowModal();
}

} // namespace ui
