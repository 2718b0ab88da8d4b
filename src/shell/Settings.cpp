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

struct TDefaultValue {
    const char* section;
    const char* key;
    const char* value;
};

const TDefaultValue DefaultValues[] = {
    {"Defaults", "Author", "New Author"},  {"Defaults", "InitVersion", "1,0"},
    {"Defaults", "QORVersion", "4,0"},     {"Defaults", "QORMode", "0"},
    {"Defaults", "Title", "New QOR-File"}, {"Editor", "BGColor", "000000"},
    {"Editor", "PlainText", "0"},          {"Editor", "UpdateMode", "0"},
    {"Editor", "InsertMode", "0"},
};

// What a new settings file holds, keys in the order they are written.
const TIniDocument& DefaultSettings() {
    static const TIniDocument defaults = [] {
        TIniDocument d;
        for (const auto& f : DefaultFonts) {
            d.SetValue(f.section, "Name", "Arial");
            d.SetValue(f.section, "Color", f.color);
            d.SetValue(f.section, "Style", f.style);
            d.SetValue(f.section, "Size", f.size);
        }
        for (const auto& v : DefaultValues)
            d.SetValue(v.section, v.key, v.value);
        return d;
    }();
    return defaults;
}

// Reads the settings file. When the file could not be created, the values it would
// have been created with stand in for the keys it lacks: the load defaults are meant
// for keys missing from a file the user keeps, not for a file that never was.
class TSettingsReader {
public:
    TSettingsReader(const TIniFile& file, const TIniDocument* standIn)
        : file_(file), standIn_(standIn) {}

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& loadDefault) const {
        if (const std::string* value = StandIn(section, key))
            return *value;
        return file_.ReadString(section, key, loadDefault);
    }
    int ReadInteger(const std::string& section, const std::string& key, int loadDefault) const {
        if (const std::string* value = StandIn(section, key))
            return IniTextToInt(*value, loadDefault);
        return file_.ReadInteger(section, key, loadDefault);
    }
    bool ReadBool(const std::string& section, const std::string& key, bool loadDefault) const {
        return ReadInteger(section, key, loadDefault ? 1 : 0) != 0;
    }

private:
    const std::string* StandIn(const std::string& section, const std::string& key) const {
        if (!standIn_ || file_.ValueExists(section, key))
            return nullptr;
        return standIn_->FindValue(section, key);
    }

    const TIniFile& file_;
    const TIniDocument* standIn_;
};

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
    for (const TIniSection& section : DefaultSettings().Sections)
        for (const TIniLine& line : section.Lines)
            ini.WriteString(section.Name, line.Key, line.Value);
    ini.UpdateFile();
}

void TMainForm::LoadSettings() {
    const TSettingsReader ini(*SettingsFile, settingsWritable_ ? nullptr : &DefaultSettings());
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
