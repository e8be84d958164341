#pragma once
// The main window's panel and its picture buttons, built from the layout records, and the small
// information menu.
#include "core/startup/globals.h"
#include "platform/qt_text.h"
#include "ui/controls/share_types.h"

#include <QList>
#include <QMenu>
#include <QObject>

namespace ui {

class TFormMain;

class TMainControl : public QObject {
    Q_OBJECT
public:
    explicit TMainControl(TFormMain *owner);

    TMSeSkinPanel *MainPanel() const { return m_panel; }
    const QList<TMSeSkinButton *> &Buttons() const { return m_buttons; }
    QMenu *InfoMenu() const { return m_menu; }

    // Opens the information menu with its top-left corner at pos (screen coordinates).
    void PopupInfo(const QPoint &pos);

private:
    void ButtonClick();
    void ItemClick();

    TFormMain *m_owner;
    TMSeSkinPanel *m_panel = nullptr;
    QList<TMSeSkinPanel *> m_panels;
    QList<TMSeSkinButton *> m_buttons;
    QMenu *m_menu = nullptr;
};

// A glyph picture of the archive: the bottom-left pixel's colour is see-through, as button glyphs
// have always been drawn. A null pixmap when the file is missing or unreadable.
QPixmap LoadGlyph(const std::string &path);

// What every layout button takes from its record: the second glyph, caption, hint, command and bounds.
template <class Button> void SetUpLayoutButton(Button *b, const core::RData &r) {
    const QPixmap glyph = LoadGlyph(core::Globals().ProgramFolder + r.GlyphFile2);
    if (!glyph.isNull()) {
        b->setIcon(QIcon(glyph));
        b->setIconSize(glyph.size());
    }
    b->setText(platform::FromCp1251(r.Caption));
    b->setToolTip(platform::FromCp1251(r.Hint));
    b->Action = r.Action;
    b->Bounds = BoundsOf(r.Bounds);
}

} // namespace ui
