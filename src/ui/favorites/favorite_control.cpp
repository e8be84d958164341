/*
 * Specialises TEntryMenu for favourites, where one popup serves both opening and deleting.
 * m_goMode is set by whichever popup command ran last and decides what the next click does. The
 * list is written on destruction through Save, which always passes true to the list's save.
 */
#include "ui/favorites/favorite_control.h"

namespace ui {

TFavoriteControl::TFavoriteControl(QWidget *owner, core::TSettingsStore &settings, core::TMessageSink &messages,
                                   TFavoriteHost host)
    : TEntryMenu(owner, core::TFavoriteKind::Favorite, settings, messages, std::move(host)) {
    setObjectName(QStringLiteral("FavoriteControl"));
}

TFavoriteControl::~TFavoriteControl() {
    Save();
}

void TFavoriteControl::AddFavorite(int idnf, int section, const std::string &fileName, const std::string &title) {
    AddEntry(core::TFavoriteEntry{idnf, section, title, fileName});
}

void TFavoriteControl::PopupFavorites(const TScreenRect &rect) {
    m_goMode = true;
    PopupAt(rect);
}

void TFavoriteControl::PopupDeleteFavorites(const TScreenRect &rect) {
    m_goMode = false;
    PopupAt(rect);
}

void TFavoriteControl::Save() {
    m_list.Save(m_settings, true);
}

// An action that is not listed gives index -1 and is ignored.
void TFavoriteControl::FavoriteClick(QAction *item) {
    const int index = IndexOfItem(item);
    if (index < 0)
        return;
    if (!m_goMode) {
        DeleteEntry(index);
        return;
    }
    // In go mode only entries with Idnf 0 open; any other entry is ignored without a message.
    if (m_list.At(index).Idnf != 0)
        return;
    GoToEntry(index);
}

} // namespace ui
