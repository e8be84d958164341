/*
 * Holds the helpers that the controllers share for layout-record buttons. LoadGlyph reads a
 * picture from the content source and masks out one colour. SetUpLayoutButton copies a record's
 * glyph, caption, hint, command and bounds onto a tool button. JoinSpeedButtonGroup gathers
 * checkable speed buttons into QButtonGroups, each tagged with a "group" property.
 */
#include "ui/controls/layout_buttons.h"

#include "core/archive/content_source.h"
#include "core/archive/fileinput.h"

#include "platform/qt_text.h"

#include "ui/controls/crisp_icon.h"

#include <QBitmap>
#include <QImage>

namespace ui {

QPixmap LoadGlyph(const core::TContentSource &files, const std::string &path) {
    if (path.empty())
        return {};
    core::TMemoryStream s;
    // Open and load errors give a null pixmap; any other exception passes on to the caller.
    try {
        s = files.Read(path);
    } catch (const core::EFOpenError &) {
        return {};
    } catch (const core::ELoadError &) {
        return {};
    }
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar *>(s.Data()), static_cast<int>(s.Size())))
        return {};
    QPixmap pix = QPixmap::fromImage(image);
    // The colour at the bottom-left pixel, (0, height − 1), becomes transparent wherever it
    // occurs.
    const QColor see = image.pixelColor(0, image.height() - 1);
    pix.setMask(pix.createMaskFromColor(see, Qt::MaskInColor));
    return pix;
}

void SetUpLayoutButton(const core::TContentSource &files, QToolButton *b, std::string &action, TControlBounds &bounds,
                       const core::RData &r, bool glyphWanted) {
    if (glyphWanted) {
        const QPixmap glyph = LoadGlyph(files, r.GlyphFile2);
        if (!glyph.isNull()) {
            b->setIcon(CrispIcon(glyph));
            // The icon size is the glyph's own pixel size, so CrispIcon draws it at that logical
            // size.
            b->setIconSize(glyph.size());
        }
    }
    b->setText(platform::FromCp1251(r.Caption));
    if (r.Caption.empty())
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setToolTip(platform::FromCp1251(r.Hint));
    action = r.Action;
    bounds = BoundsOf(r.Bounds);
}

void JoinSpeedButtonGroup(TMSeSkinSpeedButton *b, int group, QObject *owner, QList<QButtonGroup *> &groups) {
    b->Group = group;
    // The number is stored even for group 0 or below; such a button stays uncheckable and joins no
    // group.
    if (group <= 0)
        return;
    b->setCheckable(true);
    QButtonGroup *found = nullptr;
    // A group is made only when none with that number exists, so at most one group matches.
    for (QButtonGroup *g : groups)
        if (g->property("group").toInt() == group)
            found = g;
    if (!found) {
        found = new QButtonGroup(owner);
        found->setProperty("group", group);
        groups.append(found);
    }
    found->addButton(b);
}

} // namespace ui
