#include "FileIO.h"

#include "Errors.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace qor {

namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
    throw EFileError(std::string(what) + " \"" + path + "\". " + Reason(error));
}

// Owns a file descriptor; closing it by hand reports the error, the destructor
// only cleans up after a failure.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // False with errno set when the close reports an error.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Removes the temporary file unless the rename has taken it over.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    void Release() { path_.clear(); }

private:
    std::string path_;
};

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

mode_t CurrentUmask() {
    // The only portable way to read the mask is to set it and put it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link finally names; any other path, or a link that
// leads nowhere, as it is.
std::string ResolveLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

} // namespace

std::string ReadFileBytes(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        ThrowFileError("Cannot open file", path, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        ThrowFileError("Cannot open file", path, errno);
    if (S_ISDIR(info.st_mode))
        ThrowFileError("Cannot open file", path, EISDIR);

    std::string bytes;
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(std::size_t(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError("Cannot read file", path, errno);
        }
        if (n == 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    return bytes;
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    // The old file is replaced only by the rename, after the new text is
    // completely on disk: any earlier failure leaves it untouched.
    // A symbolic link stays a link: the file it points to is the one replaced.
    const std::string realPath = ResolveLink(path);
    struct stat target {};
    const bool targetExists = ::stat(realPath.c_str(), &target) == 0;
    if (targetExists && S_ISDIR(target.st_mode))
        ThrowFileError("Cannot create file", path, EISDIR);
    if (targetExists) {
        // The rename needs only the folder to be writable; a story the user may not
        // write (read-only, or no access at all) must not be replaced behind their back.
        FileDescriptor probe(::open(realPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (!probe.IsOpen())
            ThrowFileError("Cannot create file", path, errno);
    }

    std::string name = realPath + ".XXXXXX";
    FileDescriptor file(::mkstemp(name.data()));
    if (!file.IsOpen())
        ThrowFileError("Cannot create file", path, errno);
    TemporaryFile temporary(name);

    // mkstemp creates the file private (0600); give it the mode a plain create
    // would have, or the old file's mode and, where allowed, its owner.
    if (targetExists)
        (void)::fchown(file.Get(), target.st_uid, target.st_gid);
    const mode_t mode = targetExists ? (target.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(file.Get(), mode) != 0)
        ThrowFileError("Cannot create file", path, errno);
    if (!WriteAll(file.Get(), bytes))
        ThrowFileError("Cannot write file", path, errno);
    if (::fsync(file.Get()) != 0)
        ThrowFileError("Cannot write file", path, errno);
    if (!file.Close())
        ThrowFileError("Cannot write file", path, errno);
    if (::rename(temporary.Path().c_str(), realPath.c_str()) != 0)
        ThrowFileError("Cannot create file", path, errno);
    temporary.Release();

    // Make the rename itself durable; the new file is already in place, so a
    // failure here is not reported.
    FileDescriptor folder(::open(FolderOf(realPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
}

} // namespace qor
