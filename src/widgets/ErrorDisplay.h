#pragma once
// The one place where errors that a command did not catch are shown: a message box
// captioned "QOR Editor" with an error icon and OK. The program goes on.
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace qor {

// The message as shown: a full stop is appended when the last character sorts
// after "."; a message of more than 400 characters shows its first 200 and its
// last 100 only.
QString DefaultErrorText(const QString& message);

// An error's message as text: a story error's decoded as Windows-1252 (it quotes
// story or settings text), any other's in the file system's encoding.
QString ErrorMessage(const std::exception& error);

void ShowDefaultError(const std::exception& error);

// Runs a command; an exception it raises ends the command and goes to the error
// display. Every menu command and button handler of the program runs through this.
void RunCommand(const std::function<void()>& command);

} // namespace qor
