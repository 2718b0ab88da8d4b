#include "cli/ExportLooks.h"

#include "core/FontDescriptor.h"
#include "core/NumberText.h"
#include "core/QOREditorRTF.h"
#include "shell/IniFile.h"

#include <functional>
#include <memory>
#include <sys/stat.h>

namespace qor {

namespace {

using TSettingReader = std::function<std::string(const std::string& section, const std::string& key,
                                                 const std::string& loadDefault)>;

struct TFirstStartValue {
    const char* section;
    const char* key;
    const char* value;
};

// What the editor writes into a new settings file on its first start, for the keys
// read here.
const TFirstStartValue FirstStartValues[] = {
    {"Plain Font", "Color", "00ff00"},   {"Plain Font", "Style", ""},
    {"Keyword Font", "Color", "ff0000"}, {"Keyword Font", "Style", "B"},
    {"Remark Font", "Color", "c0c0c0"},  {"Remark Font", "Style", "I"},
    {"Marker Font", "Color", "0000ff"},  {"Marker Font", "Style", ""},
    {"Editor", "BGColor", "000000"},
};

std::string FirstStartValue(const std::string& section, const std::string& key,
                            const std::string& loadDefault) {
    for (const TFirstStartValue& v : FirstStartValues)
        if (section == v.section && key == v.key)
            return v.value;
    // Every font is written as Arial 12; that is the load default too.
    return loadDefault;
}

// A font section joined into a descriptor and decoded, as the editor's settings
// loader does it.
TFont ReadFont(const TSettingReader& read, const char* section) {
    const std::string descriptor = read(section, "Name", "Arial") + "/" +
                                   read(section, "Size", "12") + "/" + read(section, "Style", "") +
                                   "/" + read(section, "Color", "ffffff");
    TFont font;
    DecodeFont(font, descriptor);
    return font;
}

bool FileExists(const std::string& fileName) {
    struct stat info {};
    return ::stat(fileName.c_str(), &info) == 0;
}

} // namespace

TStoryLooks ReadStoryLooks(const std::string& fileName) {
    TSettingReader read = FirstStartValue;
    std::unique_ptr<TIniFile> ini;
    if (FileExists(fileName)) {
        ini = std::make_unique<TIniFile>(fileName);
        read = [&ini](const std::string& section, const std::string& key,
                      const std::string& loadDefault) {
            return ini->ReadString(section, key, loadDefault);
        };
    }
    // The editor's loading order, so that the first bad value is the one it stops at.
    TStoryLooks looks;
    looks.PlainFont = ReadFont(read, "Plain Font");
    looks.KeywordFont = ReadFont(read, "Keyword Font");
    looks.RemarkFont = ReadFont(read, "Remark Font");
    looks.MarkerFont = ReadFont(read, "Marker Font");
    looks.Background = HexToColor(read("Editor", "BGColor", "ffffff"));
    return looks;
}

void ApplyStoryLooks(const TStoryLooks& looks, TQOREditorRTF& document, TRichEditControl& edit) {
    document.KeywordFont = looks.KeywordFont;
    document.RemarkSpan.Font = looks.RemarkFont;
    document.MarkerSpan.Font = looks.MarkerFont;
    edit.SetBaseFont(looks.PlainFont);
    edit.SetBackgroundColor(looks.Background);
}

} // namespace qor
