#pragma once
// The pieces of FileIO.cpp that deal with file descriptors and the temporary files
// of a save: their names, their creation under a lock, and finding stale ones.
#include <optional>
#include <string>
#include <utility>

namespace qor::fileio {

// Owns a file descriptor; closing it by hand reports the error, the destructor
// only cleans up after a failure.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd = -1) : fd_(fd) {}
    TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept;
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor();

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // False with errno set when the close reports an error.
    bool Close();

private:
    int fd_;
};

// The folder part of a path ("." for a bare name) and the name part.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// The file a symbolic link finally names; any other path, or a link that leads
// nowhere, as it is.
std::string ResolveLink(const std::string& path);

// A temporary file beside a story, open for reading and writing and locked
// (flock, exclusive) for as long as it is open. Removed when it goes out of scope
// unless Keep() was called.
class TTemporaryFile {
public:
    TTemporaryFile(std::string path, TFileDescriptor file)
        : path_(std::move(path)), file_(std::move(file)) {}
    TTemporaryFile(TTemporaryFile&& other) noexcept
        : path_(std::move(other.path_)), file_(std::move(other.file_)), keep_(other.keep_) {
        other.keep_ = true;
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile();

    const std::string& Path() const { return path_; }
    int Descriptor() const { return file_.Get(); }
    // The file now lives on under `path` (renamed or kept on purpose).
    void Keep(std::string path);
    // Closes the descriptor, which also drops the lock.
    bool Close() { return file_.Close(); }

private:
    std::string path_;
    TFileDescriptor file_;
    bool keep_ = false;
};

// Creates the locked temporary file for a save of `storyPath` (no link) in the
// same folder: "NAME.XXXXXX", or ".qor-HASH.XXXXXX" when the folder takes no name
// that long. Mode 0600. Nothing, with the reason in `error`, when it cannot.
std::optional<TTemporaryFile> CreateTemporaryFile(const std::string& storyPath, int& error);

} // namespace qor::fileio
