#pragma once
// Collection settings written once at start-up and read everywhere after. Strings are Windows-1251.
#include <string>

namespace core {

struct TMainOpt {
    std::string RegistryName;
    std::string CollectionCode;
    std::string CollectionFolder;
    std::string CollectionTitle;
};

struct TGlobals {
    std::string ProgramFolder; // with a trailing separator
    std::string CollectionCode;
    std::string ArchiveFileName;
    TMainOpt MainOpt;
    std::string CollectionFolder; // column 2 of the collection list + "\"
    std::string CollectionTitle;
    std::string CommentPicturePath;
    std::string SettingsKey = "SOFTWARE\\Orvantis\\Quillmark\\";
    std::string WorkFolder = "C:\\Program Files\\Velmora\\";
    std::string TempFolder;
};

TGlobals &Globals();

} // namespace core
