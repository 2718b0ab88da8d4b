#pragma once
// File > Recent: the stories last opened or saved, the latest first, each once.
// Paths are kept as the program names files (local 8-bit bytes, absolute); the
// settings file stores them as Windows-1252 text (EditorPreferences.h).
#include <QObject>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace qor {

inline constexpr std::size_t RecentFilesLimit = 8;

class TRecentFiles : public QObject {
    Q_OBJECT
public:
    using TOpen = std::function<void(const std::string& path)>;

    // Adds the "&Recent" submenu at the end of `fileMenu`, after a separator;
    // choosing an entry calls `open` with its path.
    TRecentFiles(QMenu* fileMenu, TOpen open);

    QMenu* Menu() const { return menu_; }

    const std::vector<std::string>& Paths() const { return paths_; }
    // Replaces the list (read from the settings): duplicates and entries past the
    // limit are dropped.
    void SetPaths(const std::vector<std::string>& paths);

    // Puts a story at the top, removing an older entry of the same file.
    void Add(const std::string& path);
    void Remove(const std::string& path);

private:
    // Shows the list in the submenu; stories no longer on disk are greyed.
    void Rebuild();

    QMenu* menu_;
    std::vector<QAction*> entries_; // one for each place in the list
    QAction* none_;                 // shown while the list is empty
    TOpen open_;
    std::vector<std::string> paths_;
};

// The absolute form of a path, by which the list tells files apart.
std::string AbsoluteStoryPath(const std::string& path);

} // namespace qor
