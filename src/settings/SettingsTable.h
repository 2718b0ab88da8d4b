#pragma once
// The one table of the settings file "QOREditor.ini": its font sections, the keys
// of each, what a new file holds, and how a value is read. The editor's start-up
// and closing steps and the command-line modes share it.
#include "core/Font.h"
#include "settings/IniFile.h"

#include <array>
#include <string>

namespace qor {

// The nine font sections, in the order the writers use.
inline constexpr std::array<const char*, 9> FontSectionsInWriteOrder = {
    "Plain Font",   "Speech Font",  "Comment Font",        "Remark Font", "Title Font",
    "Keyword Font", "Control Font", "Control Header Font", "Marker Font"};

// The same sections in the order the reader uses, which differs.
inline constexpr std::array<const char*, 9> FontSectionsInLoadOrder = {
    "Plain Font",          "Speech Font",  "Comment Font", "Title Font", "Control Font",
    "Control Header Font", "Keyword Font", "Remark Font",  "Marker Font"};

// What a settings file holds when the editor creates it on its first start, keys
// in the order they are written.
const TIniDocument& FirstStartSettings();

// Reads settings. A key the file lacks reads as the caller's load default; with a
// stand-in (the first-start values, for a file that could not be created or does
// not exist), a key the file lacks reads as the stand-in's value instead. The file
// itself may be absent: then only the stand-in and the load defaults count.
class TSettingsReader {
public:
    TSettingsReader(const TIniFile* file, const TIniDocument* standIn)
        : file_(file), standIn_(standIn) {}

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& loadDefault) const;
    int ReadInteger(const std::string& section, const std::string& key, int loadDefault) const;
    bool ReadBool(const std::string& section, const std::string& key, bool loadDefault) const;

    // A font section joined into a descriptor ("Name/Size/Style/Color") and
    // decoded; EConvertError for a size or colour that is no number.
    TFont ReadFont(const std::string& section) const;

private:
    const std::string* StandIn(const std::string& section, const std::string& key) const;

    const TIniFile* file_;
    const TIniDocument* standIn_;
};

} // namespace qor
