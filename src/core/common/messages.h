#pragma once
// Every text that core hands to the user, in one place. The sources are UTF-8; each text is turned
// into Windows-1251 once, on first use.
#include <string>

namespace core::messages {

const std::string &LowResourcesAtLaunch();
const std::string &LowResourcesWarning();
const std::string &RebootForFonts();
// "Не удаётся открыть файл "path""
std::string FileOpenError(const std::string &path);
// The same for a name that is there but is no regular file (a folder, a pipe, a device).
std::string NotAFile(const std::string &path);
// "Файл испорчен: " + path
std::string DamagedFile(const std::string &path);
std::string UnknownSearchError();
std::string IndexNotFound(const std::string &path);
const std::string &SearchingAllSections();
std::string ShortWords(int minWordLength);
// The search window.
std::string MixedScripts();
std::string OneWordNotPhrase(const std::string &word);
std::string SearchFinished();
std::string SearchFinishedNotFound();
std::string HeadingAllTexts();
std::string HeadingContents();
std::string NotInTexts();
std::string PhraseNotInTexts();
std::string NotInContents();
std::string NotInSection();
// "В папке нет архива коллекции (*_bin.dat): " + folder
std::string NoArchiveInFolder(const std::string &folder);

// "Не удалось прочитать папку "path""
std::string FolderNotRead(const std::string &path);

// Building a content archive (archive_writer.h): the path as given.
std::string BadArchivePath(const std::string &path);
std::string ArchiveNameTooLong(const std::string &path);
std::string ArchiveFileAndFolder(const std::string &path, const std::string &other);
std::string ArchivePathTwice(const std::string &path);
std::string NotAFolder(const std::string &path);
std::string NameWithoutCp1251Form(const std::string &name);
std::string NeitherFileNorFolder(const std::string &name);
std::string ArchiveTooLarge(const std::string &path);

// Files written and read whole (file_io.h).
// "Не удалось сохранить файл "path": " + why the system's error number says; with olderKept, that
// the file that was there before is kept.
std::string FileNotSaved(const std::string &path, int error, bool olderKept);
enum class TReadProblem { NotAFile, NoAccess, TooLarge, ReadFailed };
// "Не удалось прочитать файл "path": " + the problem
std::string FileNotRead(const std::string &path, TReadProblem problem);

} // namespace core::messages
