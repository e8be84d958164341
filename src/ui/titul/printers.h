#pragma once
// Whether the title page wizard may open: it prints, so it wants an installed printer.
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

class TTitulWizard;

// The names of the installed printers.
QStringList InstalledPrinters();
bool AnyPrinterInstalled(const QStringList &printers = InstalledPrinters());

// "Не найдено установленных принтеров!"
QString NoPrinterText();

// The command "titulwizard": the wizard modally when a printer is installed; otherwise the
// message in a plain box. True when the wizard was shown.
bool RunTitulWizard(TTitulWizard &wizard, QWidget *parent, const QStringList &printers = InstalledPrinters());

} // namespace ui
