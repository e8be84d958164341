/*
 * Keeps a QMenu in step with a core::TFavoriteList through a fixed pool of actions, one per list
 * slot. The constructor makes every pool action, loads the stored list, and adds the actions of
 * the listed slots in list order. AddEntry moves a slot's action to the top, HideSlot takes it
 * out, and ShowSlot refreshes its text and tooltip. A click goes to the subclass's ItemClicked.
 * GoToEntry uses the host callbacks to select the section and open the text once core::DecideGoTo
 * allows it.
 */
#include "ui/favorites/entry_menu.h"

#include "core/favorites/go_decision.h"

#include "platform/qt_text.h"

#include <QAbstractButton>
#include <QCursor>

namespace ui {

// '&' is doubled so Qt shows it instead of making a mnemonic, and a tab becomes a space because
// QMenu treats text after a tab as the shortcut column. For example, "A&B\tC" becomes "A&&B C".
QString MenuItemText(const std::string &caption) {
    QString text = platform::FromCp1251(caption);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

TEntryMenu::TEntryMenu(QWidget *owner, core::TFavoriteKind kind, core::TSettingsStore &settings,
                       core::TMessageSink &messages, TFavoriteHost host)
    : QObject(owner), m_settings(settings), m_list(kind), m_messages(messages), m_host(std::move(host)) {
    const bool favorites = kind == core::TFavoriteKind::Favorite;
    m_menu = new QMenu(owner);
    m_menu->setObjectName(favorites ? QStringLiteral("FavoriteMenu") : QStringLiteral("VisitedMenu"));
    m_menu->setToolTipsVisible(true);
    for (int slot = 0; slot < core::kFavoritePoolSize; ++slot) {
        // The actions are children of this object rather than of the menu, so removing one from
        // the menu does not destroy it.
        auto *item = new TMSeSkinItem(QString(), this);
        item->setObjectName((favorites ? QStringLiteral("FavoriteItem%1") : QStringLiteral("VisitedItem%1")).arg(slot));
        item->Tag = slot;
        connect(item, &QAction::triggered, this, [this, item] { ItemClicked(item); });
        m_pool[static_cast<size_t>(slot)] = item;
    }
    m_list.Load(m_settings);
    for (int i = 0; i < m_list.Count(); ++i) {
        ShowSlot(m_list.SlotAt(i));
        m_menu->addAction(m_pool[static_cast<size_t>(m_list.SlotAt(i))]);
    }
}

// m_menu is a QPointer, so if the owner has already destroyed the menu this deletes a null
// pointer, which does nothing.
TEntryMenu::~TEntryMenu() {
    // The menu belongs to the owner window but should not outlive the items it shows.
    delete m_menu.data();
}

TMSeSkinItem *TEntryMenu::ItemAt(int index) const {
    if (index < 0 || index >= m_list.Count())
        return nullptr;
    return m_pool[static_cast<size_t>(m_list.SlotAt(index))];
}

// Linear scan of the pool. The matching slot is turned into a list index by IndexOfSlot, and an
// action not in the pool gives -1.
int TEntryMenu::IndexOfItem(const QAction *item) const {
    for (int slot = 0; slot < core::kFavoritePoolSize; ++slot)
        if (m_pool[static_cast<size_t>(slot)] == item)
            return m_list.IndexOfSlot(slot);
    return -1;
}

void TEntryMenu::ShowSlot(int slot) {
    const core::TFavoriteEntry &entry = m_list.Slot(slot);
    TMSeSkinItem *item = m_pool[static_cast<size_t>(slot)];
    item->setText(MenuItemText(entry.Title));
    // Without a SectionCount callback there are zero sections, so every entry gets the "section
    // missing" tooltip.
    const int sections = m_host.SectionCount ? m_host.SectionCount() : 0;
    if (entry.Section >= 0 && entry.Section < sections)
        item->setToolTip(m_host.SectionName ? m_host.SectionName(entry.Section) : QString());
    else
        item->setToolTip(QStringLiteral("Раздел отсутствует в коллекции"));
}

// Add returns the slot it filled; a negative slot means the text was listed already and nothing
// changes.
bool TEntryMenu::AddEntry(const core::TFavoriteEntry &entry) {
    const int slot = m_list.Add(entry);
    if (slot < 0)
        return false;
    TMSeSkinItem *item = m_pool[static_cast<size_t>(slot)];
    m_menu->removeAction(item); // a recycled bottom entry
    ShowSlot(slot);
    const QList<QAction *> shown = m_menu->actions();
    // Inserting before the first action puts the item on top; in an empty menu it is simply
    // appended.
    m_menu->insertAction(shown.isEmpty() ? nullptr : shown.first(), item);
    return true;
}

void TEntryMenu::DeleteEntry(int index) {
    // Delete returns the freed slot; HideSlot ignores any value outside the pool's range.
    HideSlot(m_list.Delete(index));
}

void TEntryMenu::HideSlot(int slot) {
    if (slot >= 0 && slot < core::kFavoritePoolSize)
        m_menu->removeAction(m_pool[static_cast<size_t>(slot)]);
}

void TEntryMenu::PopupAt(const TScreenRect &rect) {
    // The sections may have been named only after the entries were made.
    for (int i = 0; i < m_list.Count(); ++i)
        ShowSlot(m_list.SlotAt(i));
    // A default-constructed rectangle means no control sent the command.
    const QPoint at = rect == TScreenRect{} ? QCursor::pos() : QPoint(rect.Left, rect.Bottom);
    m_menu->popup(at);
}

void TEntryMenu::GoToEntry(int index) {
    if (index < 0 || index >= m_list.Count())
        return;
    const core::TFavoriteEntry entry = m_list.At(index);
    // The tree window is ensured before the check, so it is shown even when the entry is then
    // refused.
    if (m_host.EnsureTreeWindow)
        m_host.EnsureTreeWindow();
    const int sections = m_host.SectionCount ? m_host.SectionCount() : 0;
    const core::TGoDecision go = core::DecideGoTo(entry, sections, m_host.CollectionFolder, m_host.TextExists);
    if (!go.MayOpen) {
        m_messages.Warning(go.Message);
        return;
    }
    if (m_host.FindByCommand)
        if (QAbstractButton *button = m_host.FindByCommand("showtree" + std::to_string(entry.Section + 1)))
            button->setChecked(true);
    if (m_host.SetSection)
        m_host.SetSection(entry.Section);
    if (m_host.OpenText)
        m_host.OpenText(go.TextPath);
}

} // namespace ui
