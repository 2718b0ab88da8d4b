#pragma once
// Keeps a copy of an unsaved story beside the settings file so that work survives
// a crash. While the story is modified, a timer (never the keystroke path) writes
// the text, headed by the story's path, to "QOREditor.<pid>.recovery" in the
// working directory; a save, New or a clean close removes it.
//
// Every running editor writes a copy of its own and holds a lock on it (flock on
// "<copy>.lock"). The system drops such a lock when its holder ends in any way, a
// crash included, so a copy whose lock can be taken was left by an editor that no
// longer runs: the next start offers it.
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qor {

class TCopyLock;

// A copy of unsaved work left by an editor that no longer runs. While this object
// lives its lock is held, so no other editor starting now offers the same copy.
class TLeftCopy {
public:
    TLeftCopy(std::string fileName, std::unique_ptr<TCopyLock> lock, std::string storyPath,
              std::string text);
    TLeftCopy(TLeftCopy&&) noexcept;
    TLeftCopy& operator=(TLeftCopy&&) noexcept;
    ~TLeftCopy();

    const std::string& FileName() const { return fileName_; }
    // The path of the story the work belongs to; empty for a story without a name.
    const std::string& StoryPath() const { return storyPath_; }
    const std::string& Text() const { return text_; }

    // Removes the copy and its lock file: the work was taken over or is not wanted.
    void Discard();

private:
    std::string fileName_;
    std::unique_ptr<TCopyLock> lock_;
    std::string storyPath_;
    std::string text_;
};

class TCrashRecovery : public QObject {
    Q_OBJECT
public:
    // `text` gives the story's bytes when a copy is due, `storyPath` the path the
    // story is named by (empty when it has none), `modified` whether a copy is due.
    TCrashRecovery(std::function<std::string()> text, std::function<std::string()> storyPath,
                   std::function<bool()> modified, int intervalMs = 30000,
                   QObject* parent = nullptr);
    // Ending without Discard (no clean close) leaves the copy for the next start.
    ~TCrashRecovery() override;

    // Writes the copy now if the story is modified; true when it was written. A
    // failed write is ignored: the next tick tries again, and nothing the user does
    // is held up by it.
    bool WriteIfModified();
    // The story was saved, renewed or closed cleanly: this editor's copy is no
    // longer needed. Copies of other editors stay.
    void Discard();
    // The file of this editor's copy; empty while it has none.
    const std::string& FileName() const { return fileName_; }

    // The copies in the working directory that no running editor holds, newest first.
    std::vector<TLeftCopy> LeftBehind() const;

private:
    // Picks a copy name no other editor uses and locks it.
    bool Claim();

    std::function<std::string()> text_;
    std::function<std::string()> storyPath_;
    std::function<bool()> modified_;
    QTimer timer_;
    std::string fileName_;
    std::unique_ptr<TCopyLock> lock_;
};

} // namespace qor
