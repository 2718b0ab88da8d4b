/*
 * Tells whether a story's file was rewritten by comparing stat results taken at different times.
 * Events of the file and folder watches restart one timer, whose timeout emits fileSystemChanged;
 * the signal carries no verdict, so its receiver asks Check or CheckUnreported. Of the two
 * identities held, known_ moves only with Watch and Stop, reported_ with Report as well.
 */
#include "shell/StoryFileWatcher.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace qor {

TFileIdentity TFileIdentity::Of(const std::string& path) {
    struct stat info {};
    // Any failure of stat gives the default identity, so a folder that may not be searched looks
    // the same as a missing file.
    if (::stat(path.c_str(), &info) != 0)
        return {};
    TFileIdentity identity;
    identity.Exists = true;
    identity.Size = info.st_size;
    identity.ModifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    identity.Device = info.st_dev;
    identity.Inode = info.st_ino;
    return identity;
}

bool TFileIdentity::operator==(const TFileIdentity& other) const {
    if (Exists != other.Exists)
        return false;
    // Two absent files are equal whatever their other fields hold.
    return !Exists || (Size == other.Size && ModifiedNs == other.ModifiedNs &&
                       Device == other.Device && Inode == other.Inode);
}

namespace {
// How long the file system must stay quiet before the file is compared.
constexpr int SettleMs = 200;
} // namespace

TStoryFileWatcher::TStoryFileWatcher(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, &TStoryFileWatcher::fileSystemChanged);
    // Each event starts the wait afresh: events at 0 and 150 ms give one signal, at about 350 ms.
    auto changed = [this] {
        Rewatch();
        settle_.start();
    };
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
}

void TStoryFileWatcher::Watch(const std::string& path) {
    Watch(path, TFileIdentity::Of(path));
}

void TStoryFileWatcher::Watch(const std::string& path, const TFileIdentity& identity) {
    Stop();
    path_ = path;
    known_ = identity;
    reported_ = identity;
    const QString file = QFile::decodeName(path_.c_str());
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir())
        watcher_.addPath(folder);
    Rewatch();
}

void TStoryFileWatcher::Stop() {
    const QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    settle_.stop();
    path_.clear();
    known_ = {};
    reported_ = {};
}

void TStoryFileWatcher::Rewatch() {
    // A file replaced by a rename, or deleted and written again, is a new file to
    // the system: its watch is added again.
    if (path_.empty())
        return;
    const QString file = QFile::decodeName(path_.c_str());
    if (!watcher_.files().contains(file) && QFileInfo::exists(file))
        watcher_.addPath(file);
}

namespace {

TDiskState Compare(const std::string& path, const TFileIdentity& before) {
    if (path.empty())
        return TDiskState::Unchanged;
    const TFileIdentity now = TFileIdentity::Of(path);
    if (now == before)
        return TDiskState::Unchanged;
    // A file that appears where there was none counts as Changed.
    return now.Exists ? TDiskState::Changed : TDiskState::Deleted;
}

} // namespace

TDiskState TStoryFileWatcher::Check() const {
    return Compare(path_, known_);
}

TDiskState TStoryFileWatcher::CheckUnreported() const {
    // reported_ only decides whether to answer; the answer compares with known_. After a reported
    // rewrite this gives Unchanged while Check still gives Changed.
    return Compare(path_, reported_) == TDiskState::Unchanged ? TDiskState::Unchanged : Check();
}

void TStoryFileWatcher::Report() {
    if (!path_.empty())
        reported_ = TFileIdentity::Of(path_);
}

} // namespace qor
