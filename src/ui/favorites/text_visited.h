#pragma once
// The history: every text a text window shows for the first time under its title, newest first,
// offered in a popup menu that opens the chosen entry in the first text window.
#include "core/settings/general_options.h"

#include "ui/favorites/entry_menu.h"

namespace ui {

class TTextVisited : public TEntryMenu {
    Q_OBJECT
public:
    // Loads "TextVisited0" .. "TextVisited14". settings, options and messages must outlive the
    // controller; SaveHistory and StartLastWin are read when they are needed, so changes made by
    // the options dialog count.
    TTextVisited(QWidget *owner, core::TSettingsStore &settings, const core::TGeneralOptions &options,
                 core::TMessageSink &messages, TFavoriteHost host);
    // Writes or deletes the stored history (Save).
    ~TTextVisited() override;

    // fileName is the file name without folder; a text listed already is left where it is.
    void AddVisited(int section, const std::string &title, const std::string &fileName);
    // "showhistory".
    void PopupVisited(const TScreenRect &rect);
    // Once, at the end of start-up: without SaveHistory but with StartLastWin the entry under the
    // top one (the first text shown before the last one was reopened) goes.
    void DropStartupEntry();

    // With SaveHistory: the entries under "TextVisited0" on, the values after them up to 14
    // deleted. Without: all fifteen values deleted.
    void Save();

    void VisitedClick(QAction *item);

protected:
    void ItemClicked(QAction *item) override { VisitedClick(item); }

private:
    const core::TGeneralOptions &m_options;
};

} // namespace ui
