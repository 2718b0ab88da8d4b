#pragma once
// The Hunspell dictionaries on this system: a NAME.aff with its NAME.dic beside it,
// in /usr/share/hunspell where Debian's hunspell-* packages put them.
#include <optional>
#include <string>
#include <vector>

namespace qor {

struct TDictionaryFiles {
    std::string Name; // "en_US"
    std::string Aff;
    std::string Dic;
};

// Where dictionaries are looked for, in order.
const std::vector<std::string>& SystemDictionaryFolders();

// The dictionaries of the folders, sorted by name; of two with one name the
// earlier folder's counts.
std::vector<TDictionaryFiles> FindDictionaries(const std::vector<std::string>& folders);

// A dictionary by its name in the folders, or by a path to it (with '/' in it:
// the .aff, the .dic, or either without its extension).
std::optional<TDictionaryFiles> FindDictionary(const std::string& nameOrPath,
                                               const std::vector<std::string>& folders);

// The dictionary the program uses when none is chosen.
inline const std::string DefaultDictionaryName = "en_US";

} // namespace qor
