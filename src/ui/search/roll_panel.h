#pragma once
// A panel that rolls up to its caption bar and down again with the button at the bar's left.
#include "ui/controls/share_types.h"

#include <QLabel>
#include <QToolButton>

namespace ui {

class TRollPanel : public TMSeSkinPanel {
    Q_OBJECT
public:
    TRollPanel(const QString &caption, int openHeight, QWidget *parent = nullptr);

    // Where the contents go; hidden while the panel is rolled up.
    QWidget *Body() const { return m_body; }
    bool RolledUp() const { return m_rolledUp; }
    void SetRolledUp(bool rolledUp);
    int BarHeight() const;
    QToolButton *RollButton() const { return m_button; }

signals:
    void Rolled(bool rolledUp);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_openHeight;
    bool m_rolledUp = false;
    QToolButton *m_button;
    QLabel *m_caption;
    QWidget *m_body;
};

} // namespace ui
