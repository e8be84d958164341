#pragma once
// A section's contents as an item model over core's entries: the tree view asks for the rows it
// shows, so a list of many thousands of entries opens without an object per entry. An index
// carries its entry's position in the list.
#include "core/contents/contents_list.h"
#include "core/contents/contents_nav.h"

#include <QAbstractItemModel>

namespace ui {

class TContentsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TContentsModel(QObject *parent = nullptr);

    // Takes a section's entries in place of the ones held (the views forget their state).
    void SetEntries(core::TContentsEntries entries);
    const core::TContentsEntries &Entries() const { return m_entries; }

    // The index of an entry; invalid out of range.
    QModelIndex IndexOf(int entry) const;
    // The entry of an index of this model; -1 for an invalid one.
    static int EntryOf(const QModelIndex &index);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int ParentEntry(const QModelIndex &parent) const;

    core::TContentsEntries m_entries;
    core::TContentsShape m_shape;
};

} // namespace ui
