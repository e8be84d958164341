/*
 * Remembers two folders across the export dialogs of one run: the one taken on the first
 * StartFolder call, and the folder of the last target chosen.
 */
#include "core/export/export_folders.h"

namespace core {

std::filesystem::path TExportFolders::StartFolder(const std::filesystem::path &documentsFolder) {
    if (m_personalFolderTaken.empty()) {
        m_personalFolderTaken = documentsFolder;
        return documentsFolder;
    }
    // m_lastExportFolder stays empty until Remember runs.
    return m_lastExportFolder.empty() ? m_personalFolderTaken : m_lastExportFolder;
}

void TExportFolders::Remember(const std::filesystem::path &chosenFile) {
    m_lastExportFolder = chosenFile.parent_path();
}

} // namespace core
