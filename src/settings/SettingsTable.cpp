#include "settings/SettingsTable.h"

#include "core/FontDescriptor.h"

namespace qor {

namespace {

struct TFirstStartFont {
    const char* section;
    const char* color;
    const char* style;
    const char* size;
};

// SetValue adds unknown sections at the end, so the row order becomes the section order; it
// matches FontSectionsInWriteOrder.
const TFirstStartFont FirstStartFonts[] = {
    {"Plain Font", "00ff00", "", "12"},    {"Speech Font", "00ffff", "", "12"},
    {"Comment Font", "ff0000", "I", "12"}, {"Remark Font", "c0c0c0", "I", "12"},
    {"Title Font", "ffff00", "B", "20"},   {"Keyword Font", "ff0000", "B", "12"},
    {"Control Font", "0000ff", "B", "12"}, {"Control Header Font", "0000ff", "", "12"},
    {"Marker Font", "0000ff", "", "12"},
};

struct TFirstStartValue {
    const char* section;
    const char* key;
    const char* value;
};

const TFirstStartValue FirstStartValues[] = {
    {"Defaults", "Author", "New Author"},  {"Defaults", "InitVersion", "1,0"},
    {"Defaults", "QORVersion", "4,0"},     {"Defaults", "QORMode", "0"},
    {"Defaults", "Title", "New QOR-File"}, {"Editor", "BGColor", "000000"},
    {"Editor", "PlainText", "0"},          {"Editor", "UpdateMode", "0"},
    {"Editor", "InsertMode", "0"},
};

} // namespace

const TIniDocument& FirstStartSettings() {
    // Built on the first call and shared by later ones, so the reference stays valid until the
    // program exits.
    static const TIniDocument settings = [] {
        TIniDocument d;
        for (const auto& f : FirstStartFonts) {
            d.SetValue(f.section, "Name", "Arial");
            d.SetValue(f.section, "Color", f.color);
            d.SetValue(f.section, "Style", f.style);
            d.SetValue(f.section, "Size", f.size);
        }
        for (const auto& v : FirstStartValues)
            d.SetValue(v.section, v.key, v.value);
        return d;
    }();
    return settings;
}

const std::string* TSettingsReader::StandIn(const std::string& section,
                                            const std::string& key) const {
    // A key in the file wins even when its value is empty or no number. Null sends the caller on
    // to the file or its default.
    if (!standIn_ || (file_ && file_->ValueExists(section, key)))
        return nullptr;
    return standIn_->FindValue(section, key);
}

std::string TSettingsReader::ReadString(const std::string& section, const std::string& key,
                                        const std::string& loadDefault) const {
    if (const std::string* value = StandIn(section, key))
        return *value;
    return file_ ? file_->ReadString(section, key, loadDefault) : loadDefault;
}

int TSettingsReader::ReadInteger(const std::string& section, const std::string& key,
                                 int loadDefault) const {
    if (const std::string* value = StandIn(section, key))
        return IniTextToInt(*value, loadDefault);
    return file_ ? file_->ReadInteger(section, key, loadDefault) : loadDefault;
}

bool TSettingsReader::ReadBool(const std::string& section, const std::string& key,
                               bool loadDefault) const {
    return ReadInteger(section, key, loadDefault ? 1 : 0) != 0;
}

TFont TSettingsReader::ReadFont(const std::string& section) const {
    // With the first-start values, "Plain Font" gives "Arial/12//00ff00"; the empty style keeps
    // its place between the slashes.
    const std::string descriptor =
        ReadString(section, "Name", "Arial") + "/" + ReadString(section, "Size", "12") + "/" +
        ReadString(section, "Style", "") + "/" + ReadString(section, "Color", "ffffff");
    TFont font;
    DecodeFont(font, descriptor);
    return font;
}

} // namespace qor
