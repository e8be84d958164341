/*
 * Implements the progress window as a core progress sink: the owner sets the maximum, moves the
 * position, shows and hides the window and may set a caption. A caption flag links SetCaption and
 * SetVisible. A caption set while the window is hidden or shown survives the next show, and hiding
 * clears the flag so that the following show restores the default title. The position is clamped
 * into the bar's range before each repaint.
 */
#include "ui/annotations/progr.h"

#include "platform/qt_text.h"

#include "ui/annotations/annotation_texts.h"
#include "ui/controls/attached_windows.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 60;
constexpr int kBarMargin = 10;
constexpr int kBarHeight = 17;

} // namespace

TProgr::TProgr(QWidget *parent, TAttachedWindows *attached)
    : TMSForm(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Progr"));
    // The focus stays where it is, so that Esc still reaches the text being marked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(texts::ProgressTitle());
    setFixedSize(kWidth, kHeight);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setTextVisible(false);
    // The bar is centred vertically: with a height of 60 and a bar of 17 it starts at y 21, and it
    // spans 380 pixels between two 10-pixel margins.
    m_bar->setGeometry(kBarMargin, (kHeight - kBarHeight) / 2, kWidth - 2 * kBarMargin, kBarHeight);
    hide();
    if (attached)
        attached->AttachWindow(this);
}

TProgr::~TProgr() = default;

void TProgr::SetMaximum(int maximum) {
    // A negative maximum becomes 0, so the range never turns upside down.
    m_bar->setMaximum(std::max(0, maximum));
}

void TProgr::SetPosition(int position) {
    m_bar->setValue(std::clamp(position, m_bar->minimum(), m_bar->maximum()));
    // repaint draws at once instead of waiting for the event loop to run again, which a long
    // change in progress may not let it do.
    if (isVisible())
        m_bar->repaint();
}

void TProgr::SetVisible(bool visible) {
    if (!visible) {
        hide();
        // Forgetting the caption here makes the next show start from the default title.
        m_captionSet = false;
        return;
    }
    if (!m_captionSet)
        setWindowTitle(texts::ProgressTitle());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // Centred on the primary screen's free area: on a 1920-pixel-wide area the window's left
        // edge sits 760 pixels in. With no screen the window stays where it was.
        move(s.left() + (s.width() - kWidth) / 2, s.top() + (s.height() - kHeight) / 2);
    }
    show();
    raise();
    m_bar->repaint();
}

void TProgr::SetCaption(const std::string &caption) {
    setWindowTitle(platform::FromCp1251(caption));
    m_captionSet = true;
}

} // namespace ui
