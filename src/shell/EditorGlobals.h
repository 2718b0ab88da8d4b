#pragma once
// The editor-wide state shared by the main window, its commands and the dialogs.
// These are the only globals of the program.
#include "core/Font.h"
#include "core/QOREditorRTF.h"
#include "settings/IniFile.h" // SettingsFile is destroyed wherever this header is included

#include <QPixmap>

#include <cstdint>
#include <memory>
#include <string>

namespace qor {

inline std::unique_ptr<TQOREditorRTF> EditorRTF; // bound to MainForm->RTFEdit
inline bool FileModified = false;
inline bool FileNamed = false; // a name was chosen with Open or Save to
inline std::string CurrentFileName;
inline bool PlainTextMode = false;  // show plain text, run no colouring
inline std::uint8_t UpdateMode = 0; // 0 key-up, 1 change, 2 Enter key, 3 manual
inline std::uint8_t InsertMode = 0; // 0 at the caret, 1 before the last line
inline std::unique_ptr<TIniFile> SettingsFile;
inline std::unique_ptr<TFont> PlainTextFont;
inline std::unique_ptr<QPixmap> SplashPicture;
inline bool FirstRun = true;

} // namespace qor
