#pragma once
// Edge alignment of child controls: top, bottom, left and right controls take the full free
// width or height at their edge in that order and in the order they were added, and a client
// control fills what is left. Controls without alignment are not managed; they keep the place
// they were given. An aligned control keeps the size it was given (its height at the top or bottom,
// its width at the left or right) when the window shrinks and grows again; a size set on it from
// outside, such as a splitter's move, becomes its new size.
#include <QLayout>
#include <QList>

namespace ui {

class TAlignLayout : public QLayout {
    Q_OBJECT
public:
    explicit TAlignLayout(QWidget *parent = nullptr);
    ~TAlignLayout() override;

    // align: the alignment codes of the layout records (1 top, 2 bottom, 3 left, 4 right, 5 client).
    void AddAligned(QWidget *widget, int align);
    // The same, placed before another managed widget (earlier in the order of its edge).
    void InsertAligned(QWidget *widget, int align, const QWidget *before);
    int AlignOf(const QWidget *widget) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Item {
        QLayoutItem *LayoutItem;
        int Align;
        QSize Wanted; // the size the control asks for
        QSize Given;  // the size the layout gave it last
    };
    QList<Item> m_items;
};

} // namespace ui
