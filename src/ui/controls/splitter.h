#pragma once
// A vertical bar between the tree and the text: dragging it sets the width of the control on its
// left; dragged below its minimum it snaps that control closed.
#include <QWidget>

#include <functional>

namespace ui {

class TSplitter : public QWidget {
    Q_OBJECT
public:
    explicit TSplitter(QWidget *parent = nullptr);

    int MinSize = 30;
    bool AutoSnap = true;
    // The control whose width the splitter sets (the visible tree).
    std::function<QWidget *()> Target;

    void SetColor(const QColor &color);
    // Gives the target a new width, with the minimum and snapping rules; relays the parent out.
    void MoveTo(int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    int m_pressX = 0;
    int m_startWidth = 0;
    bool m_dragging = false;
};

} // namespace ui
