/*
 * Gathers the user-facing texts of the windows as inline functions that return QString, so the
 * wording lives in one header. The ones that take a parameter append the given path, folder, count
 * or sentence to a fixed prefix. Everything else is a constant.
 */
#pragma once
// The texts that the windows show the user in messages and titles, in one place.
#include <QString>
#include <QStringList>

namespace ui::texts {

// HelpWindowPrefixes repeats this prefix as its second entry. If one changes without the other,
// help windows with the new title stop being closed at exit.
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
    // The line break puts the path on a line of its own under the message.
    return QStringLiteral("Страница о программе не найдена:\n") + path;
}
inline QString ContentsListMissing(const QString &paths) {
    // paths arrives as one text, so a caller naming several files joins them itself.
    return QStringLiteral("Не найден файл оглавления:\n") + paths;
}
inline QString CommentAltMarker() {
    // The trailing '$' is part of the text.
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
    // The folder is appended exactly as given, after the archive pattern in the text.
    return QStringLiteral("В папке нет архива коллекции (*_bin.dat): ") + folder;
}

// The search window.
inline QString SearchTitle() {
    return QStringLiteral("Поиск");
}
inline QString SearchQueryLabel() {
    return QStringLiteral("Введите текст для поиска");
}
inline QString SearchButton() {
    return QStringLiteral("Искать");
}
inline QString StopButton() {
    return QStringLiteral("Стоп");
}
inline QString SearchScopeGroup() {
    // The leading and trailing spaces belong to the title.
    return QStringLiteral("  Область поиска  ");
}
inline QString SearchScopeContents() {
    return QStringLiteral("По оглавлению документов");
}
inline QString SearchScopeAllTexts() {
    return QStringLiteral("По всем текстам");
}
inline QString SearchScopeActiveText() {
    return QStringLiteral("В активном документе");
}
inline QString SearchMorePanel() {
    return QStringLiteral("Дополнительно");
}
inline QString SearchMatchCase() {
    return QStringLiteral("С учетом регистра");
}
inline QString SearchWholeWord() {
    return QStringLiteral("Целое слово");
}
inline QString SearchCyclic() {
    return QStringLiteral("Циклический поиск");
}
inline QString SearchAnyWord() {
    return QStringLiteral("Хотя бы одно слово (OR)");
}
inline QString SearchAllWords() {
    return QStringLiteral("Все слова (AND)");
}
inline QString SearchPhrase() {
    return QStringLiteral("Поиск фразы целиком");
}
inline QString SearchWordForms() {
    return QStringLiteral("Все формы слова");
}
inline QString SearchOrderPlain() {
    return QStringLiteral("по порядку");
}
inline QString SearchOrderRanked() {
    return QStringLiteral("по совпадениям");
}
// What a screen reader says of the order buttons, which are short.
inline QString SearchOrderPlainName() {
    return QStringLiteral("Найденное по порядку");
}
inline QString SearchOrderRankedName() {
    return QStringLiteral("Найденное по совпадениям");
}
// The hint of a text hit in the result list.
inline QString HintCounting() {
    // Ends in a single ellipsis character, not three dots.
    return QStringLiteral("Идёт подсчёт совпадений…");
}
inline QString HintNotRead() {
    return QStringLiteral("Текст не удаётся прочитать");
}
inline QString HintOccurrences(int count) {
    // QString::number writes plain decimal with no grouping, so 1234 shows as "1234".
    return QStringLiteral("Совпадений в тексте: ") + QString::number(count);
}
inline QString HintOccurrencesAllForms(int count) {
    return QStringLiteral("Совпадений в тексте во всех формах: ") + QString::number(count);
}
inline QString HintSentence(const QString &sentence) {
    // Wraps the sentence in guillemets; an empty sentence yields just the two marks.
    return QStringLiteral("«") + sentence + QStringLiteral("»");
}

} // namespace ui::texts
