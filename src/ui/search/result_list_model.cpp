/*
 * Serves the search model's result lines to a list view. The row count is a snapshot taken in
 * Reset, so new lines appear only after the window calls it. Tooltips go through the window's hook
 * when one is set.
 */
#include "ui/search/result_list_model.h"

#include "platform/qt_text.h"

#include <QFont>

namespace ui {

TResultListModel::TResultListModel(const core::TSearchWindowModel &search, QObject *parent)
    : QAbstractListModel(parent), m_search(search) {}

int TResultListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant TResultListModel::data(const QModelIndex &index, int role) const {
    const auto &lines = m_search.Lines();
    // Checks the row against both the snapshot and the live vector, so a row past either returns
    // an empty value when the lines changed before Reset ran.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows ||
        static_cast<size_t>(index.row()) >= lines.size())
        return {};
    const core::TResultLine &line = lines[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return platform::FromCp1251(line.Text);
    case Qt::ToolTipRole:
        return ToolTip ? ToolTip(index.row()) : platform::FromCp1251(line.Text);
    default:
        return {};
    }
}

void TResultListModel::Reset() {
    beginResetModel();
    m_rows = static_cast<int>(m_search.Lines().size());
    endResetModel();
}

} // namespace ui
