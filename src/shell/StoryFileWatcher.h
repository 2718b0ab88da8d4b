#pragma once
// Notices another writer of the story's file, as Kate and VS Code do: the file's
// identity (size, modification time, device and inode) is noted when the story is
// loaded or saved, and compared with the file on disk whenever the file system
// reports a change, the window is activated, or the story is about to be saved.
//
// The folder is watched beside the file: a program that saves by renaming a new
// file over the old one (this editor among them) ends the watch on the old file.
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <string>

namespace qor {

// What stat tells about a file; two identities differ when another writer has been.
struct TFileIdentity {
    bool Exists = false;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    static TFileIdentity Of(const std::string& path);
    bool operator==(const TFileIdentity& other) const;
    bool operator!=(const TFileIdentity& other) const { return !(*this == other); }
};

enum class TDiskState { Unchanged, Changed, Deleted };

class TStoryFileWatcher : public QObject {
    Q_OBJECT
public:
    explicit TStoryFileWatcher(QObject* parent = nullptr);

    // Watches `path` and takes the file as it is now for the story's own.
    void Watch(const std::string& path);
    // The same with the identity the file had when it was read.
    void Watch(const std::string& path, const TFileIdentity& identity);
    // The story has no file (new, or shown unnamed).
    void Stop();
    bool IsWatching() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

    // How the file on disk compares with the one the story was loaded from or saved to.
    TDiskState Check() const;
    // The same, but a change already reported (Report) counts as unchanged until
    // the file changes again: the user is told once, while Save still knows.
    TDiskState CheckUnreported() const;
    void Report();

signals:
    // The file system reported changes of the file or its folder, and they have
    // settled (a writer's truncation and its write come as one); Check tells
    // whether the story's file changed.
    void fileSystemChanged();

private:
    void Rewatch();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    std::string path_;
    TFileIdentity known_;    // the file the story was loaded from or saved to
    TFileIdentity reported_; // the file as it was when a change was last reported
};

} // namespace qor
