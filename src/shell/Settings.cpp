// The settings file: written with defaults when missing, read at start-up,
// written back when the program closes after a question about a modified story.
#include "core/Errors.h"
#include "core/FontDescriptor.h"
#include "core/NumberText.h"
#include "shell/EditorGlobals.h"
#include "shell/IniFile.h"
#include "shell/MainForm.h"
#include "shell/QtRichEdit.h"
#include "shell/SettingsFileName.h"

#include <QAction>

#include <cmath>

namespace qor {

namespace {

struct TFontSection {
    const char* name;
    TFont& (*font)(TQOREditorRTF&);
};

// Sections in the order the writers use.
const TFontSection WriteOrder[] = {
    {"Plain Font", [](TQOREditorRTF& d) -> TFont& { return d.PlainFont; }},
    {"Speech Font", [](TQOREditorRTF& d) -> TFont& { return d.SpeechFont; }},
    {"Comment Font", [](TQOREditorRTF& d) -> TFont& { return d.CommentFont; }},
    {"Remark Font", [](TQOREditorRTF& d) -> TFont& { return d.RemarkSpan.Font; }},
    {"Title Font", [](TQOREditorRTF& d) -> TFont& { return d.TitleFont; }},
    {"Keyword Font", [](TQOREditorRTF& d) -> TFont& { return d.KeywordFont; }},
    {"Control Font", [](TQOREditorRTF& d) -> TFont& { return d.ControlFont; }},
    {"Control Header Font", [](TQOREditorRTF& d) -> TFont& { return d.ControlHeadFont; }},
    {"Marker Font", [](TQOREditorRTF& d) -> TFont& { return d.MarkerSpan.Font; }},
};

// The reader's order differs from the writers'.
const char* const LoadOrder[] = {"Plain Font",   "Speech Font",  "Comment Font",
                                 "Title Font",   "Control Font", "Control Header Font",
                                 "Keyword Font", "Remark Font",  "Marker Font"};

TFont& FontOfSection(TQOREditorRTF& document, const std::string& section) {
    for (const auto& s : WriteOrder)
        if (section == s.name)
            return s.font(document);
    throw std::logic_error("unknown font section " + section);
}

struct TDefaultFont {
    const char* section;
    const char* color;
    const char* style;
    const char* size;
};

const TDefaultFont DefaultFonts[] = {
    {"Plain Font", "00ff00", "", "12"},    {"Speech Font", "00ffff", "", "12"},
    {"Comment Font", "ff0000", "I", "12"}, {"Remark Font", "c0c0c0", "I", "12"},
    {"Title Font", "ffff00", "B", "20"},   {"Keyword Font", "ff0000", "B", "12"},
    {"Control Font", "0000ff", "B", "12"}, {"Control Header Font", "0000ff", "", "12"},
    {"Marker Font", "0000ff", "", "12"},
};

// A version as the settings file keeps it: two decimals at most, comma, no ",0".
std::string VersionSetting(float value) {
    return FloatToCommaStr(RoundToDigits(2, value));
}

// A version read from the file. One beyond single precision is no version: kept, it
// would be written back as "INF" and stop the next start.
float ReadVersion(const TIniFile& ini, const std::string& key, const std::string& fallback) {
    const std::string text = ini.ReadString("Defaults", key, fallback);
    const auto value = static_cast<float>(StrToFloatComma(text));
    if (std::isinf(value))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return value;
}

} // namespace

std::string TMainForm::EncodeFontStyle(const TFont& font) {
    std::string style;
    if (font.Has(fsBold))
        style += 'B';
    if (font.Has(fsItalic))
        style += 'I';
    if (font.Has(fsUnderline))
        style += 'U';
    return style;
}

void TMainForm::WriteDefaultSettings() {
    TIniFile ini(SettingsFileName);
    for (const auto& f : DefaultFonts) {
        ini.WriteString(f.section, "Name", "Arial");
        ini.WriteString(f.section, "Color", f.color);
        ini.WriteString(f.section, "Style", f.style);
        ini.WriteString(f.section, "Size", f.size);
    }
    ini.WriteString("Defaults", "Author", "New Author");
    ini.WriteString("Defaults", "InitVersion", "1,0");
    ini.WriteString("Defaults", "QORVersion", "4,0");
    ini.WriteString("Defaults", "QORMode", "0");
    ini.WriteString("Defaults", "Title", "New QOR-File");
    ini.WriteString("Editor", "BGColor", "000000");
    ini.WriteString("Editor", "PlainText", "0");
    ini.WriteString("Editor", "UpdateMode", "0");
    ini.WriteString("Editor", "InsertMode", "0");
    ini.UpdateFile();
}

void TMainForm::LoadSettings() {
    TIniFile& ini = *SettingsFile;
    TQOREditorRTF& doc = *EditorRTF;
    for (const char* section : LoadOrder) {
        const std::string descriptor = ini.ReadString(section, "Name", "Arial") + "/" +
                                       ini.ReadString(section, "Size", "12") + "/" +
                                       ini.ReadString(section, "Style", "") + "/" +
                                       ini.ReadString(section, "Color", "ffffff");
        DecodeFont(FontOfSection(doc, section), descriptor);
    }

    std::string author = ini.ReadString("Defaults", "Author", "New Author");
    if (author.size() > MaxAuthorLength)
        author.resize(MaxAuthorLength);
    const float fileVersion = ReadVersion(ini, "InitVersion", "1,0");
    const auto fileMode = static_cast<std::uint8_t>(ini.ReadInteger("Defaults", "QORMode", 0));
    doc.Author = author;
    doc.FileVersion = fileVersion;
    doc.FileMode = fileMode;

    doc.Title = ini.ReadString("Defaults", "Title", "New QOR-File");
    doc.Version = ReadVersion(ini, "QORVersion", "4,0");

    PlainTextMode = ini.ReadBool("Editor", "PlainText", false);
    RTFEdit->SetPlainText(PlainTextMode);
    UpdateMode = static_cast<std::uint8_t>(ini.ReadInteger("Editor", "UpdateMode", 0));
    UpdateView1->setEnabled(UpdateMode == 3);
    InsertMode = static_cast<std::uint8_t>(ini.ReadInteger("Editor", "InsertMode", 0));
    RTFEdit->SetBackgroundColor(HexToColor(ini.ReadString("Editor", "BGColor", "ffffff")));
}

void TMainForm::SaveSettings() {
    if (!settingsWritable_ || !SettingsFile)
        return;
    TIniFile& ini = *SettingsFile;
    TQOREditorRTF& doc = *EditorRTF;
    for (const auto& s : WriteOrder) {
        const TFont& font = s.font(doc);
        ini.WriteString(s.name, "Name", font.Name);
        ini.WriteString(s.name, "Color", ColorToHex(font.Color, true));
        ini.WriteString(s.name, "Style", EncodeFontStyle(font));
        ini.WriteInteger(s.name, "Size", font.Size);
    }
    ini.WriteString("Defaults", "Author", doc.Author);
    ini.WriteString("Defaults", "InitVersion", VersionSetting(doc.FileVersion));
    ini.WriteString("Defaults", "QORVersion", VersionSetting(doc.Version));
    ini.WriteInteger("Defaults", "QORMode", doc.FileMode);
    ini.WriteString("Defaults", "Title", doc.Title);
    ini.WriteString("Editor", "BGColor", ColorToHex(RTFEdit->BackgroundColor(), true));
    ini.WriteBool("Editor", "PlainText", PlainTextMode);
    ini.WriteInteger("Editor", "UpdateMode", UpdateMode);
    ini.WriteInteger("Editor", "InsertMode", InsertMode);
    ini.UpdateFile();
}

} // namespace qor
