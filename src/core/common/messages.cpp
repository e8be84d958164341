/*
 * Builds the texts that core shows to the user. Each UTF-8 literal passes through W into
 * Windows-1251. Fixed texts are converted once and kept in function-local statics, which is why
 * those functions return references. Texts with parameters are put together on every call. Paths,
 * words and names are appended exactly as given, so callers pass them already in Windows-1251.
 * Quotes, colons and digits are ASCII and have the same bytes in both code pages, so they are
 * appended without W.
 */
#include "core/common/messages.h"

#include "core/text/codepage.h"

#include <cerrno>

namespace core::messages {
namespace {

// Every call converts anew; only the static texts below keep a converted copy.
std::string W(const char *utf8) {
    return Utf8ToCp1251(utf8);
}

} // namespace

const std::string &LowResourcesAtLaunch() {
    // The language guarantees that a function-local static is initialized once, on the first call,
    // even when several threads call at the same time.
    static const std::string text = W("У системы мало ресурсов! Программа не будет запущена.\n\r"
                                      "Закройте ненужные программы и повторите попытку снова.");
    return text;
}

const std::string &LowResourcesWarning() {
    static const std::string text = W("Осталось мало ресурсов!\n\r"
                                      "Возможно запущено много других приложений\n\r"
                                      "Надо либо закрыть программу, либо закрыть другие приложения.\n\r"
                                      "Если этого не сделать, то возможны ошибки в работе системы.");
    return text;
}

const std::string &RebootForFonts() {
    static const std::string text =
        W("Для правильного отображения иностранных текстов, Вам необходимо перезагрузить компьютер.");
    return text;
}

std::string FileOpenError(const std::string &path) {
    // The path is not converted; it is expected in Windows-1251 already.
    return W("Не удаётся открыть файл \"") + path + "\"";
}

std::string NotAFile(const std::string &path) {
    return W("Не удаётся открыть файл \"") + path + W("\": это не обычный файл (папка, канал или устройство).");
}

std::string DamagedFile(const std::string &path) {
    return W("Файл испорчен: ") + path;
}

std::string UnknownSearchError() {
    return W("Неизвестная ошибка в модуле поиска");
}

std::string IndexNotFound(const std::string &path) {
    return W("Индексный файл не найден (") + path + ")";
}

const std::string &SearchingAllSections() {
    static const std::string text = W("Идет поиск по всем разделам...");
    return text;
}

std::string ShortWords(int minWordLength) {
    // The number is written as ASCII digits between two converted parts; for example,
    // minWordLength 3 gives "...не менее " + "3" + "-х букв".
    return W("Слишком короткие слова.\n\rПри поиске хотя бы одно слово должно содержать\n\rне менее ") +
           std::to_string(minWordLength) + W("-х букв");
}

std::string MixedScripts() {
    // Both adjacent literals join into one string before W, so they are converted in one call.
    return W("Фразы содержащие символы с надстрочными знаками\n\rне могут участвовать в поиске.\n\r"
             "Также поиск не идет по словам содержащим как кириллицу, так и латинские буквы.");
}

std::string OneWordNotPhrase(const std::string &word) {
    return W("Одно слово - не фраза.\n\rПоиск будет произведен по одному слову - ") + "\"" + word + "\"";
}

std::string SearchFinished() {
    return W("Поиск завершен");
}

std::string SearchFinishedNotFound() {
    return W("Поиск завершен - фраза не найдена");
}

std::string HeadingAllTexts() {
    return W("***ПО ВСЕМ ТЕКСТАМ***");
}

std::string HeadingContents() {
    return W("***ПО ОГЛАВЛЕНИЮ***");
}

std::string NotInTexts() {
    return W("В текстах искомая строка отсутствует");
}

std::string PhraseNotInTexts() {
    return W("В текстах такой фразы нет");
}

std::string NotInContents() {
    return W("В оглавлении искомая строка отсутствует");
}

std::string NotInSection() {
    return W("В разделе искомая строка отсутствует");
}

std::string NoArchiveInFolder(const std::string &folder) {
    return W("В папке нет архива коллекции (*_bin.dat): ") + folder;
}

std::string FolderNotRead(const std::string &path) {
    return W("Не удалось прочитать папку \"") + path + "\"";
}

std::string BadArchivePath(const std::string &path) {
    return W("Недопустимый путь в архиве: \"") + path + "\"";
}

std::string ArchiveNameTooLong(const std::string &path) {
    return W("Имя длиннее 64 байт в пути \"") + path + "\"";
}

std::string ArchiveFileAndFolder(const std::string &path, const std::string &other) {
    return "\"" + path + W("\" совпадает с \"") + other + W("\": файл и папка под одним именем");
}

std::string ArchivePathTwice(const std::string &path) {
    return "\"" + path + W("\" добавлен дважды (имена сравниваются без учёта регистра)");
}

std::string NotAFolder(const std::string &path) {
    return W("Это не папка: \"") + path + "\"";
}

std::string NameWithoutCp1251Form(const std::string &name) {
    return W("Имя файла не записать в кодировке Windows-1251: \"") + name + "\"";
}

std::string NeitherFileNorFolder(const std::string &name) {
    return W("Это не файл и не папка: \"") + name + "\"";
}

std::string ArchiveTooLarge(const std::string &path) {
    return W("Данные архива превысили 2 ГБ на файле \"") + path + "\"";
}

// Maps the system error number to a short reason, then appends a closing sentence that depends on
// olderKept.
std::string FileNotSaved(const std::string &path, int error, bool olderKept) {
    std::string why;
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        why = W("на диске нет места");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        why = W("нет права записи в папку");
        break;
    case EFBIG:
        why = W("файл превысил допустимый размер");
        break;
    case ENOENT:
    case ENOTDIR:
        why = W("папка недоступна");
        break;
    default:
        // An unlisted number is shown as it is; for example, error 5 gives "(код 5)".
        why = W("ошибка записи (код ") + std::to_string(error) + ")";
        break;
    }
    return W("Не удалось сохранить файл \"") + path + "\": " + why +
           (olderKept ? W(". Прежнее содержимое файла сохранено.") : std::string("."));
}

std::string FileNotRead(const std::string &path, TReadProblem problem) {
    // The reason starts empty, so a value outside the four cases gives an empty reason between ":
    // " and ".".
    const char *why = "";
    switch (problem) {
    case TReadProblem::NotAFile:
        why = "это не файл или он недоступен";
        break;
    case TReadProblem::NoAccess:
        why = "нет доступа";
        break;
    case TReadProblem::TooLarge:
        why = "он слишком велик";
        break;
    case TReadProblem::ReadFailed:
        why = "ошибка чтения";
        break;
    }
    // Unlike FileNotSaved, the branches hold UTF-8 literals, and only the chosen one is converted
    // here.
    return W("Не удалось прочитать файл \"") + path + "\": " + W(why) + ".";
}

} // namespace core::messages
