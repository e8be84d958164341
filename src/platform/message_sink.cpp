/*
 * Shows user messages in one of three ways, tried in order: an installed handler, stderr when the
 * QUILLMARK_NO_DIALOGS environment variable is set, or a modal message box titled with the
 * application display name. TQtMessageSink converts core's Windows-1251 text and passes its parent
 * widget. SetMessageHandler swaps the process-wide handler and returns the previous one.
 */
#include "platform/message_sink.h"

#include "platform/qt_text.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace platform {
namespace {

TMessageHandler &Handler() {
    // A function-local static, built on first use. It stays empty until a handler is set, and an
    // empty handler falls through to the other paths.
    static TMessageHandler handler;
    return handler;
}

} // namespace

void ShowMessage(TMessageKind kind, const QString &text, QWidget *parent) {
    if (Handler()) {
        Handler()(kind, text);
        return;
    }
    // Unattended runs (scripts, CI) must not wait on a box nobody sees; the text goes to stderr.
    if (qEnvironmentVariableIsSet("QUILLMARK_NO_DIALOGS")) {
        const char *label = kind == TMessageKind::Error ? "error" : kind == TMessageKind::Warning ? "warning" : "info";
        std::fprintf(stderr, "quillmark: %s: %s\n", label, text.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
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

void TQtMessageSink::Message(core::TMessageKind kind, const std::string &text) {
    ShowMessage(kind, FromCp1251(text), m_parent);
}

TMessageHandler SetMessageHandler(TMessageHandler handler) {
    // The old handler is handed back so a caller can restore it. Setting an empty handler brings
    // back the default paths.
    TMessageHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

} // namespace platform
