#pragma once
// The texts that the windows show the user in messages and titles, in one place.
#include <QString>
#include <QStringList>

namespace ui::texts {

inline QString HelpTitlePrefix() {
    return QStringLiteral("Справка: ");
}
// Help windows of the program are closed at exit by these title prefixes, in this order.
inline QStringList HelpWindowPrefixes() {
    return {QStringLiteral("Помощь: "), QStringLiteral("Справка: "), QStringLiteral("Help Topics: ")};
}
inline QString HelpNotFound(const QString &path) {
    return QStringLiteral("Справка не найдена: ") + path;
}
inline QString AboutCaption() {
    return QStringLiteral("О программе");
}
inline QString AboutPageMissing(const QString &path) {
    return QStringLiteral("Страница о программе не найдена:\n") + path;
}
inline QString ContentsListMissing(const QString &paths) {
    return QStringLiteral("Не найден файл оглавления:\n") + paths;
}
inline QString CommentAltMarker() {
    return QStringLiteral("Комментарий$");
}
inline QString TextColorTitle() {
    return QStringLiteral("Цвет текста");
}
inline QString BackgroundColorTitle() {
    return QStringLiteral("Цвет фона");
}
inline QString HelpMenuItem() {
    return QStringLiteral("Помощь");
}
inline QString AboutMenuItem() {
    return QStringLiteral("О программе");
}
inline QString OptionsTitle() {
    return QStringLiteral("Настройки");
}
inline QString NoArchiveInFolder(const QString &folder) {
    return QStringLiteral("В папке нет архива коллекции (*_bin.dat): ") + folder;
}

} // namespace ui::texts
