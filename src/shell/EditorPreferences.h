#pragma once
// The editor's own settings beside those of QOREditor.ini's original sections,
// each group in a section of its own that older editors pass over:
//   [View]    LineNumbers=0|1, WordWrap=0|1, Zoom=percent
//   [Window]  Left, Top, Width, Height of the window's inside (its frame left
//             out), when not maximized; Maximized=0|1
//   [Recent]  File1 .. File8, the latest first
// Only values that changed during a run are written back, so that a run which
// changed nothing leaves the file as it was.
#include "panels/ViewOptions.h"
#include "shell/WindowPlacement.h"

#include <optional>
#include <string>
#include <vector>

namespace qor {

class TIniFile;

struct TEditorPreferences {
    TViewSettings View;
    TWindowPlacement Window;         // an invalid Normal area: none was kept
    std::vector<std::string> Recent; // paths as the program names files
};

TEditorPreferences ReadEditorPreferences(const TIniFile& ini);

// Writes the values of `now` that differ from `before`.
void WriteEditorPreferences(TIniFile& ini, const TEditorPreferences& now,
                            const TEditorPreferences& before);

// A path as the settings file holds it: Windows-1252 text, read back the same
// by the INI rules. None when the path holds a character Windows-1252 lacks or
// would not survive the trip (a line break, blanks or quotes at its ends).
std::optional<std::string> StoredPath(const std::string& path);
// The path a stored value names.
std::string PathFromStored(const std::string& stored);

} // namespace qor
