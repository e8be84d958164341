#include "ui/tree/tree_font_apply.h"

#include "platform/qt_color.h"
#include "platform/qt_text.h"

#include <QStyledItemDelegate>
#include <QTreeView>

#include <typeinfo>

namespace ui {
namespace {

// The text of the entry under the mouse in the hot-track colour.
class THotTrackDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool HotTrack = false;
    QColor TrackColor;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (HotTrack && (option->state & QStyle::State_MouseOver) && !(option->state & QStyle::State_Selected))
            option->palette.setColor(QPalette::Text, TrackColor);
    }
};

} // namespace

void ApplyTreeFontTo(QTreeView *tree, const core::TTreeFontProperties &p) {
    if (!tree)
        return;
    QFont font = tree->font();
    font.setFamilies({platform::FromCp1251(p.FontName)});
    font.setStyleHint(QFont::SansSerif);
    if (p.FontSize > 0)
        font.setPointSize(p.FontSize);
    font.setBold(p.FontStyle & core::fsBold);
    font.setItalic(p.FontStyle & core::fsItalic);
    font.setUnderline(p.FontStyle & core::fsUnderline);
    font.setStrikeOut(p.FontStyle & core::fsStrikeOut);
    tree->setFont(font);

    // The focused entry keeps its colours when the tree loses the focus. The collection chose its
    // colours for white paper, which stays under a dark look of the windows too.
    QPalette palette = tree->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::WindowText, platform::FromWindowsColor(p.FontColor));
        palette.setColor(group, QPalette::Text, platform::FromWindowsColor(p.FontColor));
        palette.setColor(group, QPalette::Highlight, platform::FromWindowsColor(p.SelectColor));
        palette.setColor(group, QPalette::HighlightedText, platform::FromWindowsColor(p.SelectedColor));
    }
    tree->setPalette(palette);

    // A delegate of the tree's own (not the plain one) is left alone, and so is its hot tracking.
    QAbstractItemDelegate *delegate = tree->itemDelegate();
    auto *track = dynamic_cast<THotTrackDelegate *>(delegate);
    if (!track && (!delegate || typeid(*delegate) == typeid(QStyledItemDelegate))) {
        track = new THotTrackDelegate(tree);
        tree->setItemDelegate(track);
    }
    if (track) {
        track->HotTrack = p.HotTrack;
        track->TrackColor = platform::FromWindowsColor(p.HotTrackColor);
    }
    tree->setMouseTracking(true);
    tree->viewport()->setAttribute(Qt::WA_Hover, true);
    tree->viewport()->update();
}

} // namespace ui
