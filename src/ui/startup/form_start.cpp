/*
 * Builds a fixed 392 by 306 frameless splash holding one label. It shows the about picture from
 * the program folder when that loads, and otherwise a styled text panel. SetTitle and Title act
 * only in that text case.
 */
#include "ui/startup/form_start.h"

#include "core/archive/compr_stream.h"

#include "platform/qt_text.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace ui {

TfStart::TfStart(const std::filesystem::path &programFolder, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("fStart"));
    setFixedSize(392, 306);
    auto *label = new QLabel(this);
    m_label = label;
    label->setObjectName(QStringLiteral("StartPicture"));
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);

    const auto path = core::ResolveDiskPath(programFolder, "htmlstart\\About\\about.jpg");
    QPixmap pix;
    // Both a path that does not resolve and a picture that fails to load fall through to the text
    // panel.
    if (path && pix.load(platform::QtPath(*path))) {
        // KeepAspectRatio fits the picture inside 392 by 306 without stretching; the label's
        // alignment centres it.
        label->setPixmap(pix.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_hasPicture = true;
    } else {
        label->setWordWrap(true);
        setStyleSheet(QStringLiteral("background:#f4f1ea;color:#3b4a5a;font-size:16pt;"));
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // On a 1920 by 1080 screen: left 960 - 196 = 764, top 540 - 153 = 387. With no primary
        // screen the window is not moved.
        move(s.width() / 2 - width() / 2, s.height() / 2 - height() / 2);
    }
}

void TfStart::SetTitle(const QString &title) {
    if (!m_hasPicture)
        m_label->setText(title);
}

QString TfStart::Title() const {
    // With a picture the label holds no text, so an empty string is returned.
    return m_hasPicture ? QString() : m_label->text();
}

} // namespace ui
