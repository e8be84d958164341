#pragma once
// Edge alignment of child controls: top, bottom, left and right controls take the full free
// width or height at their edge in that order and in the order they were added, and a client
// control fills what is left. Controls without alignment are not managed; they keep the place
// they were given.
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
    };
    QList<Item> m_items;
};

} // namespace ui
