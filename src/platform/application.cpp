/*
 * A Qt application whose event delivery catches every exception from a handler, passes it to
 * TGlobalExHandler and reports the event as unhandled.
 */
#include "platform/application.h"

namespace platform {

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        TGlobalExHandler::HandleException();
        return false;
    }
}

} // namespace platform
