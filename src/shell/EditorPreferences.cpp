/*
 * Converts between the INI file and TEditorPreferences, and between file paths and the
 * Windows-1252 text the file holds. Reading falls back to a default for each missing value.
 * Writing compares the present preferences with those of an earlier moment, so the caller has to
 * keep what was read to pass it as `before`. StoredPath and PathFromStored are the two directions
 * of the path conversion; the recent list goes through them on its way out and in.
 */
#include "shell/EditorPreferences.h"

#include "settings/IniFile.h"
#include "shell/RecentFiles.h"
#include "widgets/Windows1252.h"

#include <QFile>

namespace qor {

namespace {

const std::string ViewSection = "View";
const std::string WindowSection = "Window";
const std::string RecentSection = "Recent";

// Keys count from 1 while the list counts from 0: index 0 is File1.
std::string RecentKey(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

} // namespace

std::optional<std::string> StoredPath(const std::string& path) {
    const QString name = QFile::decodeName(path.c_str());
    if (name.isEmpty() || !CharactersOutsideWindows1252(name).isEmpty())
        return std::nullopt;
    // A line break would split the entry in two, and trimmed() differing from the name shows
    // blanks at an end.
    if (name.contains(u'\r') || name.contains(u'\n') || name.trimmed() != name)
        return std::nullopt;
    // The INI reader drops one pair of matching quotes around a value.
    const QChar first = name.front();
    // A name such as 'a' in quotes would come back as a, while one with a quote only at its start
    // is kept. The size test lets a single quote character through, as it forms no pair.
    if (name.size() > 1 && (first == u'"' || first == u'\'') && name.back() == first)
        return std::nullopt;
    return EncodeWindows1252(name);
}

std::string PathFromStored(const std::string& stored) {
    return QFile::encodeName(DecodeWindows1252(stored)).toStdString();
}

TEditorPreferences ReadEditorPreferences(const TIniFile& ini) {
    TEditorPreferences read;
    read.View.LineNumbers = ini.ReadBool(ViewSection, "LineNumbers", false);
    read.View.WordWrap = ini.ReadBool(ViewSection, "WordWrap", false);
    read.View.Zoom = ini.ReadInteger(ViewSection, "Zoom", 100);

    // Width and height default to 0, which the test below rejects. Left and Top may rightly be 0
    // or negative, so for them only the presence of the key tells whether a place was stored.
    const int width = ini.ReadInteger(WindowSection, "Width", 0);
    const int height = ini.ReadInteger(WindowSection, "Height", 0);
    if (ini.ValueExists(WindowSection, "Left") && ini.ValueExists(WindowSection, "Top") &&
        width > 0 && height > 0)
        read.Window.Normal = QRect(ini.ReadInteger(WindowSection, "Left", 0),
                                   ini.ReadInteger(WindowSection, "Top", 0), width, height);
    read.Window.Maximized = ini.ReadBool(WindowSection, "Maximized", false);

    // Empty values are skipped and not taken as the end of the list, so a gap between keys loses
    // no later path.
    for (std::size_t i = 0; i < RecentFilesLimit; ++i) {
        const std::string stored = ini.ReadString(RecentSection, RecentKey(i), "");
        if (!stored.empty())
            read.Recent.push_back(PathFromStored(stored));
    }
    return read;
}

void WriteEditorPreferences(TIniFile& ini, const TEditorPreferences& now,
                            const TEditorPreferences& before) {
    if (now.View.LineNumbers != before.View.LineNumbers)
        ini.WriteBool(ViewSection, "LineNumbers", now.View.LineNumbers);
    if (now.View.WordWrap != before.View.WordWrap)
        ini.WriteBool(ViewSection, "WordWrap", now.View.WordWrap);
    if (now.View.Zoom != before.View.Zoom)
        ini.WriteInteger(ViewSection, "Zoom", now.View.Zoom);

    const QRect& area = now.Window.Normal;
    // The four numbers are written together even if one changed, so the file holds one whole
    // rectangle. An invalid area leaves the stored one alone.
    if (area.isValid() && area != before.Window.Normal) {
        ini.WriteInteger(WindowSection, "Left", area.left());
        ini.WriteInteger(WindowSection, "Top", area.top());
        ini.WriteInteger(WindowSection, "Width", area.width());
        ini.WriteInteger(WindowSection, "Height", area.height());
    }
    if (now.Window.Maximized != before.Window.Maximized)
        ini.WriteBool(WindowSection, "Maximized", now.Window.Maximized);

    // Any change rewrites the list from File1 on, since adding one path at the front moves the
    // others to new keys. Paths that cannot be stored are left out before the limit is counted, so
    // they take no place from later ones.
    if (now.Recent != before.Recent) {
        std::vector<std::string> stored;
        for (const std::string& path : now.Recent)
            if (const std::optional<std::string> value = StoredPath(path);
                value && stored.size() < RecentFilesLimit)
                stored.push_back(*value);
        // Keys past the list are emptied where the file has them.
        for (std::size_t i = 0; i < RecentFilesLimit; ++i)
            if (i < stored.size() || ini.ValueExists(RecentSection, RecentKey(i)))
                ini.WriteString(RecentSection, RecentKey(i), i < stored.size() ? stored[i] : "");
    }
    ini.UpdateFile();
}

} // namespace qor
