#include "ui/controls/style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace ui {

void ApplyCalmStyle(QApplication &app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette p;
    const QColor window(0xF3, 0xF1, 0xEC);
    const QColor base(0xFF, 0xFF, 0xFF);
    const QColor text(0x2E, 0x34, 0x3B);
    const QColor accent(0x4F, 0x74, 0x9A);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF6, 0xF2));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0xEC, 0xE9, 0xE2));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFD, 0xF4));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::Mid, QColor(0xC9, 0xC4, 0xB8));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9A, 0x9A, 0x9A));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9A, 0x9A, 0x9A));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9A, 0x9A, 0x9A));
    app.setPalette(p);

    QFont f = app.font();
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), f.family()});
    if (f.pointSize() < 10)
        f.setPointSize(10);
    app.setFont(f);

    app.setStyleSheet(
        QStringLiteral("ui--TMSeSkinButton, ui--TMSeSkinSpeedButton {"
                       "  border: 1px solid transparent; border-radius: 6px; padding: 0px; background: transparent; }"
                       "ui--TMSeSkinButton { font-size: 9pt; }"
                       "ui--TMSeSkinButton:hover, ui--TMSeSkinSpeedButton:hover {"
                       "  background: #E4EAF0; border-color: #C3CFDB; }"
                       "ui--TMSeSkinButton:pressed, ui--TMSeSkinSpeedButton:pressed, ui--TMSeSkinSpeedButton:checked {"
                       "  background: #D3DEE9; border-color: #9FB3C8; }"
                       "ui--TMSeSkinPanel#MainPanel { background: #ECE8DF; border-bottom: 1px solid #D6D0C3; }"
                       "QToolTip { border: 1px solid #C9C4B8; padding: 3px; }"));
}

} // namespace ui
