/*
 * Specialises TEntryMenu for the history of visited texts. Entries are always added with
 * identifier 0, and a click always opens. Whether the list is written, and which startup entry is
 * dropped, follow the SaveHistory and StartLastWin options.
 */
#include "ui/favorites/text_visited.h"

namespace ui {

TTextVisited::TTextVisited(QWidget *owner, core::TSettingsStore &settings, const core::TGeneralOptions &options,
                           core::TMessageSink &messages, TFavoriteHost host)
    : TEntryMenu(owner, core::TFavoriteKind::Visited, settings, messages, std::move(host)), m_options(options) {
    setObjectName(QStringLiteral("TextVisited"));
}

TTextVisited::~TTextVisited() {
    Save();
}

void TTextVisited::AddVisited(int section, const std::string &title, const std::string &fileName) {
    AddEntry(core::TFavoriteEntry{0, section, title, fileName});
}

void TTextVisited::PopupVisited(const TScreenRect &rect) {
    PopupAt(rect);
}

// The list decides from the two options which entry, if any, goes; the freed slot's action then
// leaves the menu.
void TTextVisited::DropStartupEntry() {
    HideSlot(m_list.DropStartupEntry(m_options.SaveHistory, m_options.StartLastWin));
}

void TTextVisited::Save() {
    m_list.Save(m_settings, m_options.SaveHistory);
}

void TTextVisited::VisitedClick(QAction *item) {
    // A click on an action that is not listed opens nothing.
    const int index = IndexOfItem(item);
    if (index >= 0)
        GoToEntry(index);
}

} // namespace ui
