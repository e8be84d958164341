#pragma once
// The favourites: texts the reader keeps by command, with their scroll positions, offered in a
// popup menu that either opens or deletes the chosen entry.
#include "ui/favorites/entry_menu.h"

namespace ui {

class TFavoriteControl : public TEntryMenu {
    Q_OBJECT
public:
    // Loads "Favorite0" .. "Favorite14". settings and messages must outlive the controller.
    TFavoriteControl(QWidget *owner, core::TSettingsStore &settings, core::TMessageSink &messages, TFavoriteHost host);
    // Writes the list (Save).
    ~TFavoriteControl() override;

    // fileName is the file name without folder, "=" and the scroll position; a text listed
    // already is left as it is.
    void AddFavorite(int idnf, int section, const std::string &fileName, const std::string &title);
    // "showfavorite": a click opens the entry.
    void PopupFavorites(const TScreenRect &rect);
    // "deletefromfavorite": a click deletes the entry.
    void PopupDeleteFavorites(const TScreenRect &rect);
    bool GoMode() const { return m_goMode; }

    // Writes the entries under "Favorite0" on and deletes the values after them up to 14.
    void Save();

    // A chosen entry: deleted without GoMode, opened with it (only entries with identifier 0).
    void FavoriteClick(QAction *item);

protected:
    void ItemClicked(QAction *item) override { FavoriteClick(item); }

private:
    bool m_goMode = false;
};

} // namespace ui
