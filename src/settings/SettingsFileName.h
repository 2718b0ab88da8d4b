#pragma once
#include <string>

namespace qor {

// The settings file, in the working directory.
inline const std::string SettingsFileName = "QOREditor.ini";

} // namespace qor
