#pragma once
// Where LibreOffice and a Python that can drive it are installed.
#include <QString>
#include <QStringList>

namespace platform {

// The LibreOffice launcher: "soffice" or "libreoffice" in one of pathFolders, else "soffice" in
// one of installFolders, in order. Empty when there is none.
QString FindOffice(const QStringList &pathFolders, const QStringList &installFolders);
// The same over PATH and /usr/lib/libreoffice/program, /usr/local/lib/libreoffice/program,
// /opt/libreoffice*/program (newest version first).
QString FindOffice();

// The program to start for the office: soffice.bin beside the launcher (links resolved), so that the
// process started is the office itself and can be tied to ours; the launcher when there is none.
QString OfficeProgram(const QString &launcher);

// Pythons that may hold LibreOffice's uno module, best first: the one LibreOffice brings, the
// system's (Debian's python3-uno), the one on PATH. Only existing ones.
QStringList UnoPythons(const QString &officeProgram);

} // namespace platform
