#pragma once

namespace qor {

// Maps the Windows font names the story files and forms use ("MS Sans Serif",
// "Arial", "Courier New", "Times New Roman") to fonts Linux has, so text metrics
// stay close to what authors expect.
void InstallFontSubstitutes();

} // namespace qor
