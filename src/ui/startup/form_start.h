#pragma once
// The splash window shown while the collection opens.
#include <QWidget>

namespace ui {

class TfStart : public QWidget {
    Q_OBJECT
public:
    // Reads the picture from the disk (the about folder is not in the archive); a missing picture
    // leaves a plain calm panel with the collection title.
    explicit TfStart(const QString &title, QWidget *parent = nullptr);
    bool HasPicture() const { return m_hasPicture; }

private:
    bool m_hasPicture = false;
};

} // namespace ui
