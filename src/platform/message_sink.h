#pragma once
// Every message box of the program goes through here, so that tests and unattended runs can take
// the texts instead of a modal box.
#include "core/common/message_sink.h"

#include <QString>

#include <functional>

class QWidget;

namespace platform {

using core::TMessageKind;

using TMessageHandler = std::function<void(TMessageKind, const QString &)>;

// Shows the text in a message box with one OK button, or hands it to the installed handler.
void ShowMessage(TMessageKind kind, const QString &text, QWidget *parent = nullptr);
// Installs a handler (an empty one restores the message boxes); returns the previous one. Tests
// take the texts here instead of a modal box.
TMessageHandler SetMessageHandler(TMessageHandler handler);

// Core's messages (Windows-1251) shown through ShowMessage.
class TQtMessageSink : public core::TMessageSink {
public:
    explicit TQtMessageSink(QWidget *parent = nullptr) : m_parent(parent) {}
    void Message(core::TMessageKind kind, const std::string &text) override;

private:
    QWidget *m_parent;
};

} // namespace platform
