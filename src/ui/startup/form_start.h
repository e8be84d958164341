#pragma once
// The splash window shown while the collection opens.
#include <QWidget>

#include <filesystem>

class QLabel;

namespace ui {

class TfStart : public QWidget {
    Q_OBJECT
public:
    // Reads the picture of the program folder from the disk (the about folder is not in the archive);
    // a missing picture leaves a plain calm panel that shows the collection title once it is known.
    explicit TfStart(const std::filesystem::path &programFolder, QWidget *parent = nullptr);
    bool HasPicture() const { return m_hasPicture; }
    void SetTitle(const QString &title);
    QString Title() const;

private:
    QLabel *m_label = nullptr;
    bool m_hasPicture = false;
};

} // namespace ui
