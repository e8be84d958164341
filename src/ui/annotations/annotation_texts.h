/*
 * Each function returns one fixed Russian text. Those with parameters fill numbered placeholders
 * by QString::arg, in the order of the calls.
 */
#pragma once
// The texts of the comment windows, the progress window and the comments list.
#include <QString>

namespace ui::texts {

inline QString ProgressTitle() {
    return QStringLiteral("Вносятся изменения");
}
inline QString CommentTitle() {
    return QStringLiteral("Комментарий");
}
inline QString AcceptCommentHint() {
    return QStringLiteral("Сохранить комментарий");
}
inline QString DeclineCommentHint() {
    return QStringLiteral("Отказаться от изменений");
}
inline QString CommentCharsUnstorable(const QString &chars) {
    // The text holds a line break, so a message shows the characters on one line and the request
    // to replace them on the next.
    return QStringLiteral("Эти знаки нельзя сохранить в комментарии: %1\nЗамените или удалите их.").arg(chars);
}
inline QString CommentsTitle() {
    return QStringLiteral("Все комментарии");
}
// This returns the same words as the window title but is a separate function, so either text can
// change alone.
inline QString CommentsMenuItem() {
    return QStringLiteral("Все комментарии");
}
inline QString CommentsFilterHint() {
    return QStringLiteral("Отбор: часть названия, комментария или предложения");
}
inline QString CommentsColumnText() {
    return QStringLiteral("Работа");
}
inline QString CommentsColumnComment() {
    return QStringLiteral("Комментарий");
}
inline QString CommentsColumnSentence() {
    return QStringLiteral("Место в тексте");
}
inline QString CommentsNone() {
    return QStringLiteral("Комментариев пока нет. Нажмите кнопку «Вставить комментарий» и щёлкните в тексте.");
}
inline QString CommentsCount(int shown, int total) {
    // When every comment is shown, only the total is given, e.g. 12. Otherwise shown fills %1 and
    // total %2, as in 3 of 12.
    return shown == total ? QStringLiteral("Комментариев: %1").arg(total)
                          : QStringLiteral("Показано %1 из %2").arg(shown).arg(total);
}
inline QString CommentUnplaced() {
    return QStringLiteral("без места");
}
inline QString CommentUnplacedHint() {
    return QStringLiteral("Метка комментария потеряна: его можно открыть, поставить в тексте заново или удалить.");
}
inline QString CommentsOpen() {
    return QStringLiteral("Открыть");
}
inline QString CommentsOpenHint() {
    return QStringLiteral("Открыть работу у метки комментария (Enter)");
}
inline QString CommentsPlace() {
    return QStringLiteral("Поставить в тексте");
}
inline QString CommentsPlaceHint() {
    return QStringLiteral("Открыть работу: следующий щелчок в тексте поставит метку комментария без места");
}
inline QString CommentsDelete() {
    return QStringLiteral("Удалить");
}
inline QString CommentsDeleteHint() {
    return QStringLiteral("Удалить комментарий без места (Delete)");
}
inline QString CommentDeleteQuestion(const QString &title) {
    return QStringLiteral("Удалить комментарий без места к работе «%1»?").arg(title);
}
inline QString CommentTooLong(int maxChars) {
    // The comment memo passes core's comment length limit here when it cuts a paste or
    // input-method text.
    return QStringLiteral("Комментарий не может быть длиннее %1 знаков: вставлено только начало текста.").arg(maxChars);
}
inline QString CommentNotAdded() {
    return QStringLiteral("Комментарий не добавлен.");
}
inline QString CommentMarkNotPlaced() {
    return QStringLiteral("Метка комментария не поставлена.");
}
inline QString CommentNotDeleted() {
    return QStringLiteral("Комментарий не удалён.");
}
inline QString CommentPlaceTaken() {
    // One text split over two literals; they are joined before QStringLiteral turns them into a
    // string.
    return QStringLiteral("На этом месте уже стоит комментарий, добавленный в другом окне программы. Ваш "
                          "комментарий сохранён без места: его можно поставить заново в окне «Все комментарии».");
}
inline QString CommentShownCut(int maxChars) {
    // arg applies to the joined literal, so %1 in its first part is filled with maxChars.
    return QStringLiteral("Комментарий длиннее %1 знаков; показано его начало. Если изменить его, сохранится "
                          "только показанная часть.")
        .arg(maxChars);
}
inline QString CommentTextMissing(const QString &base) {
    // base is shown in guillemets as the name of the comment text sought in the collection's table
    // of contents.
    return QStringLiteral("Текст комментариев «%1» не найден в оглавлении коллекции.").arg(base);
}

} // namespace ui::texts
