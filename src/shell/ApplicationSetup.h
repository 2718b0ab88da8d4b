#pragma once
// The program-wide settings made once the QApplication exists.
class QApplication;

namespace qor {

// Names the program and installs the font fallbacks. No display name is set:
// Qt would append it to every window title ("Insert §IMAGE Statement — QOR
// Editor"), and each window's caption already says what it is.
void SetUpApplication(QApplication& app);

} // namespace qor
