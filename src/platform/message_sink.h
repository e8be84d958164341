#pragma once
// Every message box of the program goes through here, so that tests and unattended runs can take
// the texts instead of a modal box.
#include <QString>

#include <functional>

class QWidget;

namespace platform {

enum class TMessageKind { Information, Warning, Error };

using TMessageHandler = std::function<void(TMessageKind, const QString &)>;

// Shows the text in a message box with one OK button, or hands it to the installed handler.
void ShowMessage(TMessageKind kind, const QString &text, QWidget *parent = nullptr);
// Installs a handler (an empty one restores the message boxes); returns the previous one.
TMessageHandler SetMessageHandler(TMessageHandler handler);

} // namespace platform
