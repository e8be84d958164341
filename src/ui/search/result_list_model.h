#pragma once
// The search window's result lines as an item model: the list view draws only the lines it
// shows, so a word found in thousands of texts fills the list at once.
#include "core/search/search_window_model.h"

#include <QAbstractListModel>

#include <functional>

namespace ui {

class TResultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TResultListModel(const core::TSearchWindowModel &search, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The lines changed in the search model.
    void Reset();
    // The tooltip of a text hit; the window fills it in.
    std::function<QString(int row)> ToolTip;

private:
    const core::TSearchWindowModel &m_search;
    int m_rows = 0;
};

} // namespace ui
