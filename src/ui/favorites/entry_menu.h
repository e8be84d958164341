#pragma once
// A popup menu over a list of favourites or visited texts. The menu's items come from a pool of 15
// made once: pool item i shows the list's slot i while that slot holds an entry and is out of the
// menu otherwise, so adding, recycling and deleting only move items in and out of the menu.
#include "core/common/message_sink.h"
#include "core/favorites/favorite_list.h"
#include "core/settings/settings_store.h"

#include "ui/controls/screen_rect.h"
#include "ui/controls/share_types.h"
#include "ui/favorites/favorite_host.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <array>

namespace ui {

class TEntryMenu : public QObject {
    Q_OBJECT
public:
    using TEntryPool = std::array<TMSeSkinItem *, core::kFavoritePoolSize>;

    QMenu *Menu() const { return m_menu; }
    const TEntryPool &EntryPool() const { return m_pool; }
    const core::TFavoriteList &List() const { return m_list; }
    // The menu item of a list index, or nullptr.
    TMSeSkinItem *ItemAt(int index) const;
    // List index of a menu item, or -1 when it is not in the menu.
    int IndexOfItem(const QAction *item) const;

protected:
    // The menu is a child of owner (the main window); the stored list is read here.
    TEntryMenu(QWidget *owner, core::TFavoriteKind kind, core::TSettingsStore &settings, core::TMessageSink &messages,
               TFavoriteHost host);
    ~TEntryMenu() override;

    // Puts an entry at the top; false when its text is listed already.
    bool AddEntry(const core::TFavoriteEntry &entry);
    void DeleteEntry(int index);
    // Takes a freed slot's item out of the menu.
    void HideSlot(int slot);
    // Pops the menu up at the rectangle's bottom-left corner; at the mouse when no control sent
    // the command.
    void PopupAt(const TScreenRect &rect);
    // Shows the entry's section and opens its text; an entry the collection no longer has opens
    // nothing and the reader is told.
    void GoToEntry(int index);
    virtual void ItemClicked(QAction *item) = 0;

    core::TSettingsStore &m_settings;
    core::TFavoriteList m_list;

private:
    void ShowSlot(int slot);

    core::TMessageSink &m_messages;
    TFavoriteHost m_host;
    QPointer<QMenu> m_menu;
    TEntryPool m_pool{};
};

// A caption as a menu item shows it: '&' stays a character and a tab no shortcut column.
QString MenuItemText(const std::string &caption);

} // namespace ui
