#include "platform/message_sink.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {

TMessageHandler &Handler() {
    static TMessageHandler handler;
    return handler;
}

} // namespace

void ShowMessage(TMessageKind kind, const QString &text, QWidget *parent) {
    if (Handler()) {
        Handler()(kind, text);
        return;
    }
    // Unattended runs (scripts, CI) must not wait on a box nobody sees.
    if (qEnvironmentVariableIsSet("QUILLMARK_NO_DIALOGS"))
        return;
    const QString title = QApplication::applicationDisplayName();
    switch (kind) {
    case TMessageKind::Information:
        QMessageBox::information(parent, title, text);
        break;
    case TMessageKind::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case TMessageKind::Error:
        QMessageBox::critical(parent, title, text);
        break;
    }
}

TMessageHandler SetMessageHandler(TMessageHandler handler) {
    TMessageHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

} // namespace platform
