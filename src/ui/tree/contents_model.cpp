/*
 * Serves a flat list of contents entries to Qt views as a one-column tree whose shape comes from
 * core's TContentsShape. Each index stores its entry's position in the list as its internal id, so
 * parent(), data() and flags() read it back with EntryOf, while index() and rowCount() ask the
 * shape for children, with -1 standing for the top level.
 */
#include "ui/tree/contents_model.h"

#include "platform/qt_text.h"

namespace ui {

TContentsModel::TContentsModel(QObject *parent) : QAbstractItemModel(parent) {}

void TContentsModel::SetEntries(core::TContentsEntries entries) {
    // The reset brackets both the list and the shape, so views drop indexes whose ids point into
    // the old list before the list is replaced.
    beginResetModel();
    m_entries = std::move(entries);
    m_shape = core::TContentsShape(m_entries);
    endResetModel();
}

QModelIndex TContentsModel::IndexOf(int entry) const {
    if (entry < 0 || static_cast<size_t>(entry) >= m_entries.size())
        return {};
    return createIndex(m_shape.Row(entry), 0, static_cast<quintptr>(entry));
}

int TContentsModel::EntryOf(const QModelIndex &index) {
    return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

int TContentsModel::ParentEntry(const QModelIndex &parent) const {
    // Only column 0 has children, as in a one-column tree.
    if (!parent.isValid())
        return -1;
    // -2 marks a parent that cannot have children (another column, or an index of another model),
    // so index() and rowCount() give none; -1 is the top level.
    return parent.column() == 0 && parent.model() == this ? EntryOf(parent) : -2;
}

QModelIndex TContentsModel::index(int row, int column, const QModelIndex &parent) const {
    if (column != 0)
        return {};
    const int p = ParentEntry(parent);
    const int child = p < -1 ? -1 : m_shape.Child(p, row);
    return child < 0 ? QModelIndex() : createIndex(row, 0, static_cast<quintptr>(child));
}

QModelIndex TContentsModel::parent(const QModelIndex &child) const {
    return IndexOf(m_shape.Parent(EntryOf(child)));
}

int TContentsModel::rowCount(const QModelIndex &parent) const {
    const int p = ParentEntry(parent);
    return p < -1 ? 0 : m_shape.ChildCount(p);
}

int TContentsModel::columnCount(const QModelIndex &) const {
    return 1;
}

bool TContentsModel::hasChildren(const QModelIndex &parent) const {
    return rowCount(parent) > 0;
}

QVariant TContentsModel::data(const QModelIndex &index, int role) const {
    const int entry = EntryOf(index);
    if (entry < 0 || static_cast<size_t>(entry) >= m_entries.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return platform::FromCp1251(m_entries[static_cast<size_t>(entry)].Caption);
    return {};
}

Qt::ItemFlags TContentsModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace ui
