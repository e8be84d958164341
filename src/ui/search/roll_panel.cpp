/*
 * A panel whose button switches it between just its 20-pixel caption bar and its full open height.
 * Rolling resizes the panel, and resizeEvent lays the caption right of the button and the body
 * below the bar.
 */
#include "ui/search/roll_panel.h"

#include <QResizeEvent>

namespace ui {
namespace {

constexpr int kBarHeight = 20;

} // namespace

TRollPanel::TRollPanel(const QString &caption, int openHeight, QWidget *parent)
    : TMSeSkinPanel(parent), m_openHeight(openHeight), m_button(new QToolButton(this)),
      m_caption(new QLabel(caption, this)), m_body(new QWidget(this)) {
    setFrameShape(QFrame::StyledPanel);
    m_button->setObjectName(QStringLiteral("RollButton"));
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    // Two pixels in from the corner and four smaller than the bar, the button is a 16 by 16 square
    // inside the 20-pixel bar.
    m_button->setGeometry(2, 2, kBarHeight - 4, kBarHeight - 4);
    m_caption->setObjectName(QStringLiteral("RollCaption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    // Only a click emits Rolled; SetRolledUp called from code changes the panel without a signal.
    connect(m_button, &QToolButton::clicked, this, [this] {
        SetRolledUp(!m_rolledUp);
        emit Rolled(m_rolledUp);
    });
    SetRolledUp(false);
}

int TRollPanel::BarHeight() const {
    return kBarHeight;
}

void TRollPanel::SetRolledUp(bool rolledUp) {
    m_rolledUp = rolledUp;
    m_button->setArrowType(rolledUp ? Qt::DownArrow : Qt::UpArrow);
    m_body->setVisible(!rolledUp);
    // Keeps the width; the resize runs resizeEvent, which gives the body whatever height is left
    // below the bar.
    resize(width(), rolledUp ? kBarHeight : m_openHeight);
}

void TRollPanel::resizeEvent(QResizeEvent *event) {
    TMSeSkinPanel::resizeEvent(event);
    m_caption->setGeometry(kBarHeight + 2, 0, width() - kBarHeight - 4, kBarHeight);
    // Rolled up at height 20, the body gets 0, never a negative height.
    m_body->setGeometry(0, kBarHeight, width(), std::max(0, height() - kBarHeight));
}

} // namespace ui
