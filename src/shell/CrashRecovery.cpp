#include "shell/CrashRecovery.h"

#include "core/Errors.h"
#include "core/FileIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qor {

// The lock file of one copy, open and locked for the lifetime of this object.
class TCopyLock {
public:
    // Opens the file (creating it; with `mustBeNew` only if it does not exist yet)
    // and locks it without waiting. Null on failure, with the reason in `error`:
    // EWOULDBLOCK when another holder has it.
    static std::unique_ptr<TCopyLock> Take(const std::string& path, bool mustBeNew, int& error) {
        int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (mustBeNew ? O_EXCL : 0), 0666);
        if (fd < 0 && !mustBeNew)
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); // a folder we may only read
        if (fd < 0) {
            error = errno;
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
            ::close(fd);
            return nullptr;
        }
        return std::unique_ptr<TCopyLock>(new TCopyLock(path, fd));
    }
    ~TCopyLock() { ::close(fd_); }
    TCopyLock(const TCopyLock&) = delete;
    TCopyLock& operator=(const TCopyLock&) = delete;

    // Deletes the lock file; the lock itself lasts until this object goes.
    void Remove() const { ::unlink(path_.c_str()); }

private:
    TCopyLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_;
};

namespace {

const char* const CopyNamePattern = "QOREditor.*.recovery";
const std::string StoryLinePrefix = "Story=";

std::string LockFileName(const std::string& copy) {
    return copy + ".lock";
}

// "QOREditor.<pid>.recovery", then "QOREditor.<pid>-2.recovery" and so on.
std::string CopyFileName(int attempt) {
    std::string tag = std::to_string(QCoreApplication::applicationPid());
    if (attempt > 1)
        tag += "-" + std::to_string(attempt);
    return "QOREditor." + tag + ".recovery";
}

// A copy is one line "Story=<path>" (empty for a story without a name), then the
// story's bytes as they are.
std::string CopyBytes(std::string storyPath, const std::string& text) {
    if (storyPath.find_first_of("\r\n") != std::string::npos)
        storyPath.clear(); // a path the line cannot hold: the story is restored unnamed
    return StoryLinePrefix + storyPath + "\n" + text;
}

void SplitCopy(const std::string& bytes, std::string& storyPath, std::string& text) {
    const std::size_t lineEnd = bytes.find('\n');
    if (bytes.compare(0, StoryLinePrefix.size(), StoryLinePrefix) != 0 ||
        lineEnd == std::string::npos) {
        storyPath.clear(); // not in the form above: all of it is the work
        text = bytes;
        return;
    }
    storyPath = bytes.substr(StoryLinePrefix.size(), lineEnd - StoryLinePrefix.size());
    text = bytes.substr(lineEnd + 1);
}

} // namespace

TLeftCopy::TLeftCopy(std::string fileName, std::unique_ptr<TCopyLock> lock, std::string storyPath,
                     std::string text)
    : fileName_(std::move(fileName)), lock_(std::move(lock)), storyPath_(std::move(storyPath)),
      text_(std::move(text)) {}
TLeftCopy::TLeftCopy(TLeftCopy&&) noexcept = default;
TLeftCopy& TLeftCopy::operator=(TLeftCopy&&) noexcept = default;
TLeftCopy::~TLeftCopy() = default;

void TLeftCopy::Discard() {
    // The copy goes first: a lock file without a copy is harmless, a copy without
    // its lock file would look left behind.
    QFile::remove(QFile::decodeName(fileName_.c_str()));
    if (lock_)
        lock_->Remove();
    lock_.reset();
}

TCrashRecovery::TCrashRecovery(std::function<std::string()> text,
                               std::function<std::string()> storyPath,
                               std::function<bool()> modified, int intervalMs, QObject* parent)
    : QObject(parent), text_(std::move(text)), storyPath_(std::move(storyPath)),
      modified_(std::move(modified)) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TCrashRecovery::WriteIfModified);
    timer_.start();
}

TCrashRecovery::~TCrashRecovery() = default;

bool TCrashRecovery::Claim() {
    // A name whose copy or lock file exists belongs to a running editor or waits to
    // be offered: the next one is tried.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string name = CopyFileName(attempt);
        if (QFileInfo::exists(QFile::decodeName(name.c_str())))
            continue;
        int error = 0;
        lock_ = TCopyLock::Take(LockFileName(name), true, error);
        if (lock_) {
            fileName_ = name;
            return true;
        }
        if (error != EEXIST && error != EWOULDBLOCK)
            return false; // a folder we cannot write to
    }
    return false;
}

bool TCrashRecovery::WriteIfModified() {
    if (!modified_())
        return false;
    if (!lock_ && !Claim())
        return false;
    try {
        WriteFileAtomically(fileName_, CopyBytes(storyPath_(), text_()));
        return true;
    } catch (const EFileError&) {
        return false; // a full disk, say: there is simply no new copy
    }
}

void TCrashRecovery::Discard() {
    if (!lock_)
        return;
    QFile::remove(QFile::decodeName(fileName_.c_str()));
    lock_->Remove();
    lock_.reset();
    fileName_.clear();
}

std::vector<TLeftCopy> TCrashRecovery::LeftBehind() const {
    std::vector<TLeftCopy> copies;
    const QFileInfoList found =
        QDir().entryInfoList({QString::fromLatin1(CopyNamePattern)}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : found) {
        const std::string name = QFile::encodeName(file.fileName()).toStdString();
        if (name == fileName_)
            continue;
        int error = 0;
        std::unique_ptr<TCopyLock> lock = TCopyLock::Take(LockFileName(name), false, error);
        if (!lock && error != ENOENT)
            continue; // its editor still runs, or another one is offering it right now
        std::string bytes;
        try {
            bytes = ReadFileBytes(name);
        } catch (const EFileError&) {
            // Gone meanwhile (its editor removed it) or unreadable: nothing to offer.
            if (lock && !QFileInfo::exists(file.fileName()))
                lock->Remove();
            continue;
        }
        std::string storyPath, text;
        SplitCopy(bytes, storyPath, text);
        copies.emplace_back(name, std::move(lock), std::move(storyPath), std::move(text));
    }
    return copies;
}

} // namespace qor
