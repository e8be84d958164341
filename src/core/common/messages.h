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

} // namespace core::messages
