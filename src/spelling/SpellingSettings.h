#pragma once
// The spelling's section of the settings file: [Spelling] Dictionary=en_US, or
// Dictionary=Off. Sections the settings file had before stay as they were.
#include <string>

namespace qor {

inline const std::string SpellingSection = "Spelling";
inline const std::string DictionaryKey = "Dictionary";
inline const std::string SpellingOff = "Off";

} // namespace qor
