#include "cli/ExportLooks.h"

#include "core/FontDescriptor.h"
#include "core/NumberText.h"
#include "core/QOREditorRTF.h"
#include "settings/IniFile.h"
#include "settings/SettingsTable.h"

#include <memory>
#include <sys/stat.h>

namespace qor {

namespace {

bool FileExists(const std::string& fileName) {
    struct stat info {};
    return ::stat(fileName.c_str(), &info) == 0;
}

} // namespace

TStoryLooks ReadStoryLooks(const std::string& fileName) {
    // Without a settings file the story looks as it would after the editor's first
    // start, which creates the file.
    std::unique_ptr<TIniFile> ini;
    if (FileExists(fileName))
        ini = std::make_unique<TIniFile>(fileName);
    const TSettingsReader read(ini.get(), ini ? nullptr : &FirstStartSettings());
    // The editor's loading order, so that the first bad value is the one it stops at.
    TStoryLooks looks;
    looks.PlainFont = read.ReadFont("Plain Font");
    looks.KeywordFont = read.ReadFont("Keyword Font");
    looks.RemarkFont = read.ReadFont("Remark Font");
    looks.MarkerFont = read.ReadFont("Marker Font");
    looks.Background = HexToColor(read.ReadString("Editor", "BGColor", "ffffff"));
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
