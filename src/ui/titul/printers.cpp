/*
 * Opens the title page wizard only when Qt reports at least one printer name. When there are none,
 * it shows an information message and returns false without showing the wizard.
 */
#include "ui/titul/printers.h"

#include "platform/message_sink.h"

#include "ui/titul/titul_wizard.h"

#include <QPrinterInfo>

namespace ui {

QStringList InstalledPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

bool AnyPrinterInstalled(const QStringList &printers) {
    return !printers.isEmpty();
}

QString NoPrinterText() {
    return QStringLiteral("Не найдено установленных принтеров!");
}

// The printer list is used as given, so a caller can pass an empty list to take the message path.
// The wizard's modal result is ignored, so true only means it was shown.
bool RunTitulWizard(TTitulWizard &wizard, QWidget *parent, const QStringList &printers) {
    if (!AnyPrinterInstalled(printers)) {
        platform::ShowMessage(platform::TMessageKind::Information, NoPrinterText(), parent);
        return false;
    }
    wizard.ShowModal();
    return true;
}

} // namespace ui
