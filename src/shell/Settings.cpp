// The settings file: written with defaults when missing, read at start-up,
// written back when the program closes after a question about a modified story.
#include "core/Errors.h"
#include "core/FontDescriptor.h"
#include "core/NumberText.h"
#include "settings/IniFile.h"
#include "settings/SettingsFileName.h"
#include "settings/SettingsTable.h"
#include "shell/EditorGlobals.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"

#include <QAction>

#include <cmath>

namespace qor {

namespace {

// Where each font section's font lives in the document.
TFont& FontOfSection(TQOREditorRTF& document, const std::string& section) {
    if (section == "Plain Font")
        return document.PlainFont;
    if (section == "Speech Font")
        return document.SpeechFont;
    if (section == "Comment Font")
        return document.CommentFont;
    if (section == "Remark Font")
        return document.RemarkSpan.Font;
    if (section == "Title Font")
        return document.TitleFont;
    if (section == "Keyword Font")
        return document.KeywordFont;
    if (section == "Control Font")
        return document.ControlFont;
    if (section == "Control Header Font")
        return document.ControlHeadFont;
    if (section == "Marker Font")
        return document.MarkerSpan.Font;
    throw std::logic_error("unknown font section " + section);
}

// A version as the settings file keeps it: two decimals at most, comma, no ",0".
std::string VersionSetting(float value) {
    return FloatToCommaStr(RoundToDigits(2, value));
}

// A version read from the file. One beyond single precision is no version: kept, it
// would be written back as "INF" and stop the next start.
float ReadVersion(const TSettingsReader& ini, const std::string& key, const std::string& fallback) {
    const std::string text = ini.ReadString("Defaults", key, fallback);
    const auto value = static_cast<float>(StrToFloatComma(text));
    if (std::isinf(value))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return value;
}

// A value that does not convert, named by the file, section and key it stands at.
[[noreturn]] void ThrowSettingError(const std::string& section, const std::string& key,
                                    const std::exception& error) {
    throw EConvertError("The setting " + key + " in section [" + section + "] of " +
                        SettingsFileName + " cannot be read: " + error.what());
}

template <typename TRead>
auto ReadSetting(const std::string& section, const std::string& key, TRead read) {
    try {
        return read();
    } catch (const EStoryError& error) {
        ThrowSettingError(section, key, error);
    }
}

// A font section is read as one descriptor; a failure is put down to the key whose
// value made it: a name holding "/" shifts the fields, else the size or the colour.
TFont ReadFontSetting(const TSettingsReader& ini, const std::string& section) {
    try {
        return ini.ReadFont(section);
    } catch (const EStoryError& error) {
        std::string key = "Color";
        if (ini.ReadString(section, "Name", "Arial").find('/') != std::string::npos) {
            key = "Name";
        } else {
            try {
                StrToInt(ini.ReadString(section, "Size", "12"));
            } catch (const EStoryError&) {
                key = "Size";
            }
        }
        ThrowSettingError(section, key, error);
    }
}

} // namespace

std::string TMainForm::EncodeFontStyle(const TFont& font) {
    return qor::EncodeFontStyle(font);
}

void TMainForm::WriteDefaultSettings() {
    TIniFile ini(SettingsFileName);
    for (const TIniSection& section : FirstStartSettings().Sections)
        for (const TIniLine& line : section.Lines)
            ini.WriteString(section.Name, line.Key, line.Value);
    ini.UpdateFile();
}

void TMainForm::LoadSettings() {
    // A file that could not be created reads as the one it would have been.
    const TSettingsReader ini(SettingsFile.get(),
                              settingsWritable_ ? nullptr : &FirstStartSettings());
    TQOREditorRTF& doc = *EditorRTF;
    for (const char* section : FontSectionsInLoadOrder)
        FontOfSection(doc, section) = ReadFontSetting(ini, section);

    std::string author = ini.ReadString("Defaults", "Author", "New Author");
    if (author.size() > MaxAuthorLength)
        author.resize(MaxAuthorLength);
    const float fileVersion = ReadSetting("Defaults", "InitVersion",
                                          [&] { return ReadVersion(ini, "InitVersion", "1,0"); });
    const auto fileMode = static_cast<std::uint8_t>(ini.ReadInteger("Defaults", "QORMode", 0));
    doc.Author = author;
    doc.FileVersion = fileVersion;
    doc.FileMode = fileMode;

    doc.Title = ini.ReadString("Defaults", "Title", "New QOR-File");
    doc.Version = ReadSetting("Defaults", "QORVersion",
                              [&] { return ReadVersion(ini, "QORVersion", "4,0"); });

    PlainTextMode = ini.ReadBool("Editor", "PlainText", false);
    RTFEdit->SetPlainText(PlainTextMode);
    UpdateMode = UpdateModeFromNumber(ini.ReadInteger("Editor", "UpdateMode", 0));
    UpdateView1->setEnabled(UpdateMode == TUpdateMode::Manual);
    InsertMode = InsertModeFromNumber(ini.ReadInteger("Editor", "InsertMode", 0));
    RTFEdit->SetBackgroundColor(ReadSetting("Editor", "BGColor", [&] {
        return HexToColor(ini.ReadString("Editor", "BGColor", "ffffff"));
    }));
}

void TMainForm::SaveEditorOptions() {
    // Written when Configure Editor applies them, so that they outlast a close
    // that writes no settings (nothing unsaved at the time).
    if (!settingsWritable_ || !SettingsFile)
        return;
    TIniFile& ini = *SettingsFile;
    ini.WriteString("Editor", "BGColor", ColorToHex(RTFEdit->BackgroundColor(), true));
    ini.WriteBool("Editor", "PlainText", PlainTextMode);
    ini.WriteInteger("Editor", "UpdateMode", ModeNumber(UpdateMode));
    ini.WriteInteger("Editor", "InsertMode", ModeNumber(InsertMode));
    ini.UpdateFile();
}

void TMainForm::SaveSettings() {
    if (!settingsWritable_ || !SettingsFile)
        return;
    TIniFile& ini = *SettingsFile;
    TQOREditorRTF& doc = *EditorRTF;
    for (const char* section : FontSectionsInWriteOrder) {
        const TFont& font = FontOfSection(doc, section);
        ini.WriteString(section, "Name", font.Name);
        ini.WriteString(section, "Color", ColorToHex(font.Color, true));
        ini.WriteString(section, "Style", EncodeFontStyle(font));
        ini.WriteInteger(section, "Size", font.Size);
    }
    ini.WriteString("Defaults", "Author", doc.Author);
    ini.WriteString("Defaults", "InitVersion", VersionSetting(doc.FileVersion));
    ini.WriteString("Defaults", "QORVersion", VersionSetting(doc.Version));
    ini.WriteInteger("Defaults", "QORMode", doc.FileMode);
    ini.WriteString("Defaults", "Title", doc.Title);
    ini.WriteString("Editor", "BGColor", ColorToHex(RTFEdit->BackgroundColor(), true));
    ini.WriteBool("Editor", "PlainText", PlainTextMode);
    ini.WriteInteger("Editor", "UpdateMode", ModeNumber(UpdateMode));
    ini.WriteInteger("Editor", "InsertMode", ModeNumber(InsertMode));
    ini.UpdateFile();
}

} // namespace qor
