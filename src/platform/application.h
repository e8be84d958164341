#pragma once
// The application object. Exceptions that escape an event handler end here and are dropped
// without a message, so one failing command never takes the reader down.
#include <QApplication>

namespace platform {

class TGlobalExHandler {
public:
    // Does nothing: the reader goes on as if the failed handler had returned.
    static void HandleException() {}
};

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace platform
