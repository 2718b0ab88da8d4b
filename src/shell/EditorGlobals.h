#pragma once
// The editor-wide state shared by the main window, its commands and the dialogs.
// These are the only globals of the program; the open story's file state lives
// on the main window's session (StorySession.h).
#include "core/EditorModes.h"
#include "core/Font.h"
#include "core/QOREditorRTF.h"
#include "settings/IniFile.h" // SettingsFile is destroyed wherever this header is included

#include <QPixmap>

#include <cstdint>
#include <memory>
#include <string>

namespace qor {

inline std::unique_ptr<TQOREditorRTF> EditorRTF; // bound to MainForm->RTFEdit
inline bool PlainTextMode = false;               // show plain text, run no colouring
inline TUpdateMode UpdateMode = TUpdateMode::KeyUp;
inline TInsertMode InsertMode = TInsertMode::AtCaret;
inline std::unique_ptr<TIniFile> SettingsFile;
inline std::unique_ptr<TFont> PlainTextFont;
inline std::unique_ptr<QPixmap> SplashPicture;
inline bool FirstRun = true;

} // namespace qor
