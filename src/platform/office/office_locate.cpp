/*
 * Finds the LibreOffice launcher, first on the search path and then in fixed install folders. It
 * turns the launcher into the office program beside it and lists the Python interpreters that may
 * drive the office; the converter uses all three.
 */
#include "platform/office/office_locate.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

bool IsProgram(const QString &file) {
    const QFileInfo info(file);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString FindOffice(const QStringList &pathFolders, const QStringList &installFolders) {
    // soffice is preferred over libreoffice; the install folders are searched for soffice only.
    for (const QString &name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        QString found = QStandardPaths::findExecutable(name, pathFolders);
        if (!found.isEmpty())
            return found;
    }
    for (const QString &folder : installFolders) {
        QString file = QDir(folder).filePath(QStringLiteral("soffice"));
        if (IsProgram(file))
            return file;
    }
    return {};
}

QString FindOffice() {
    QStringList install = {QStringLiteral("/usr/lib/libreoffice/program"),
                           QStringLiteral("/usr/local/lib/libreoffice/program")};
    const QDir opt(QStringLiteral("/opt"));
    // Matching folders under /opt come in descending name order.
    for (const QString &name : opt.entryList({QStringLiteral("libreoffice*")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                             QDir::Name | QDir::Reversed))
        install << opt.filePath(name + QStringLiteral("/program"));
    // An empty list means the system's PATH.
    return FindOffice({}, install);
}

QString OfficeProgram(const QString &launcher) {
    // An empty canonical path, as for a missing launcher, keeps the launcher as given.
    const QString real = QFileInfo(launcher).canonicalFilePath();
    if (real.isEmpty())
        return launcher;
    const QString bin = QFileInfo(real).dir().filePath(QStringLiteral("soffice.bin"));
    return IsProgram(bin) ? bin : launcher;
}

QStringList UnoPythons(const QString &officeProgram) {
    QStringList out;
    const QString bundled = QFileInfo(officeProgram).dir().filePath(QStringLiteral("python"));
    const QString system = QStringLiteral("/usr/bin/python3");
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Duplicates are compared as strings, so a python3 on PATH found as /usr/bin/python3 is listed
    // only once.
    for (const QString &candidate : {bundled, system, onPath})
        if (!candidate.isEmpty() && IsProgram(candidate) && !out.contains(candidate))
            out << candidate;
    return out;
}

} // namespace platform
