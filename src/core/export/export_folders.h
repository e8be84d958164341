#pragma once
// The folder memory of the export dialogs for one run of the reader: the first dialog starts in
// the user's documents folder, each later one in the folder of the last target chosen.
#include <filesystem>

namespace core {

class TExportFolders {
public:
    // The start folder of the next dialog. The first call of the run takes documentsFolder and
    // records it in PersonalFolderTaken; later calls give LastExportFolder (the documents folder
    // again while no target has been chosen yet).
    std::filesystem::path StartFolder(const std::filesystem::path &documentsFolder);
    // A target was chosen: its folder starts the next dialog.
    void Remember(const std::filesystem::path &chosenFile);

    const std::filesystem::path &LastExportFolder() const { return m_lastExportFolder; }
    const std::filesystem::path &PersonalFolderTaken() const { return m_personalFolderTaken; }

private:
    std::filesystem::path m_lastExportFolder;
    std::filesystem::path m_personalFolderTaken;
};

} // namespace core
