#include "FileIO.h"

#include "Errors.h"
#include "FileIOTemporary.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qor {

namespace {

using fileio::TFileDescriptor;
using fileio::TTemporaryFile;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

[[noreturn]] void ThrowFileError(const char* what, const std::string& path,
                                 const std::string& reason) {
    throw EFileError(std::string(what) + " \"" + path + "\". " + reason);
}

[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
    ThrowFileError(what, path, Reason(error));
}

// What a file that is no regular file is, for the user.
const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

// Stories are regular files. Reading a named pipe would wait for a writer for ever,
// a device such as /dev/zero never ends, and writing one would replace it; so
// anything else is refused from its type alone, before it is opened.
void RefuseUnlessRegular(const char* what, const std::string& path, mode_t mode) {
    if (S_ISDIR(mode))
        ThrowFileError(what, path, EISDIR);
    if (!S_ISREG(mode))
        ThrowFileError(what, path, std::string("It is ") + KindOf(mode) + ", not a regular file");
}

[[noreturn]] void ThrowTooLarge(const std::string& path) {
    ThrowFileError("Cannot open file", path,
                   "It is larger than " + std::to_string(MaxFileBytes / (1024 * 1024)) +
                       " MB, too large for a story");
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Descriptors opened with O_NONBLOCK (so that nothing could make the open wait)
// work as usual from here on.
void MakeBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

bool WriteAll(int fd, const std::string& bytes, off_t offset = -1) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = offset < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                     : ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                                offset + static_cast<off_t>(done));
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

void SyncFolderOf(const std::string& path) {
    TFileDescriptor folder(
        ::open(fileio::FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
}

// Gives the temporary file the old file's owner, group and mode. False when the
// user may not (another owner, a group the user is not in, a setgid bit the
// system drops): then only a write in place keeps them.
bool TakeOverIdentity(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the change of owner: fchown clears the setuid and setgid bits.
    const mode_t mode = old.st_mode & 07777;
    if (::fchmod(fd, mode) != 0 || ::fstat(fd, &now) != 0)
        return false;
    return (now.st_mode & 07777) == mode && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

bool WriteInPlace(int fd, const std::string& bytes, mode_t mode) {
    MakeBlocking(fd);
    if (!WriteAll(fd, bytes, 0) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return false;
    // The write cleared the setuid and setgid bits unless root made it; the owner
    // may set them again, anyone else has to do without.
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) != mode)
        (void)::fchmod(fd, mode);
    return ::fsync(fd) == 0;
}

// The complete copy for a write in place, under a name no clean-up of temporary
// files takes ("NAME.unsaved", when that is free); its path. It stays when the
// write fails.
std::string KeepCopy(TTemporaryFile& copy, const std::string& realPath) {
    const std::string kept = realPath + ".unsaved";
    if (::link(copy.Path().c_str(), kept.c_str()) == 0) {
        ::unlink(copy.Path().c_str());
        copy.Keep(kept);
    } else {
        copy.Keep(copy.Path());
    }
    SyncFolderOf(realPath);
    return copy.Path();
}

} // namespace

std::string ReadFileBytes(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        ThrowFileError("Cannot open file", path, errno);
    RefuseUnlessRegular("Cannot open file", path, info.st_mode);
    if (std::uint64_t(info.st_size) > MaxFileBytes)
        ThrowTooLarge(path);

    // The type is checked again on what was opened, in case the path changed.
    TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        ThrowFileError("Cannot open file", path, errno);
    if (::fstat(file.Get(), &info) != 0)
        ThrowFileError("Cannot open file", path, errno);
    RefuseUnlessRegular("Cannot open file", path, info.st_mode);
    MakeBlocking(file.Get());

    std::string bytes;
    if (info.st_size > 0)
        bytes.reserve(std::size_t(std::min<std::uint64_t>(info.st_size, MaxFileBytes)));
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
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + std::size_t(n) > MaxFileBytes)
            ThrowTooLarge(path);
        bytes.append(buffer, std::size_t(n));
    }
    return bytes;
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    // The old file is replaced only by the rename, after the new text is
    // completely on disk: any earlier failure leaves it untouched. A file written
    // in place is touched only once a complete copy of the new text is on disk.
    // A symbolic link stays a link: the file it points to is the one replaced.
    const std::string realPath = fileio::ResolveLink(path);
    struct stat target {};
    const bool targetExists = ::stat(realPath.c_str(), &target) == 0;
    TFileDescriptor original;
    if (targetExists) {
        RefuseUnlessRegular("Cannot create file", path, target.st_mode);
        // The rename needs only the folder to be writable; a story the user may not
        // write (read-only, or no access at all) must not be replaced behind their
        // back. O_NONBLOCK: should the path have become a named pipe meanwhile, the
        // open fails at once instead of waiting for a reader.
        original =
            TFileDescriptor(::open(realPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!original.IsOpen())
            ThrowFileError("Cannot create file", path, errno);
        struct stat opened {};
        if (::fstat(original.Get(), &opened) != 0)
            ThrowFileError("Cannot create file", path, errno);
        RefuseUnlessRegular("Cannot create file", path, opened.st_mode);
        if (!SameInode(opened, target))
            ThrowFileError("Cannot create file", path, "It changed while it was being saved");
    }

    RemoveStaleTemporaryFiles(realPath);
    int error = 0;
    std::optional<TTemporaryFile> temporary = fileio::CreateTemporaryFile(realPath, error);
    if (!temporary)
        ThrowFileError("Cannot create file", path, error);
    const int fd = temporary->Descriptor();

    if (!WriteAll(fd, bytes))
        ThrowFileError("Cannot write file", path, errno);
    // Owner and mode come after the text, since a write by anyone but root clears
    // the setuid and setgid bits.
    // A file with other names keeps them only if its own inode gets the new text;
    // so does a file whose owner, group or mode the new file could not have.
    const bool inPlace = targetExists && (target.st_nlink > 1 || !TakeOverIdentity(fd, target));
    // New files start private (0600); a new story gets the mode a plain create
    // would give it, a copy for a write in place its story's access bits.
    if (!targetExists || inPlace) {
        const mode_t mode = inPlace ? (target.st_mode & 0777) : (0666 & ~CurrentUmask());
        if (::fchmod(fd, mode) != 0)
            ThrowFileError("Cannot create file", path, errno);
    }
    if (::fsync(fd) != 0)
        ThrowFileError("Cannot write file", path, errno);

    if (!inPlace) {
        // Renamed while still locked, so that no clean-up takes it in between.
        if (::rename(temporary->Path().c_str(), realPath.c_str()) != 0)
            ThrowFileError("Cannot create file", path, errno);
        temporary->Keep(realPath);
        temporary->Close();
        // Make the rename itself durable; the new file is already in place, so a
        // failure here is not reported.
        SyncFolderOf(realPath);
        return;
    }

    // The complete copy is on disk, under a name no clean-up takes, before the story
    // is touched: should the editor be killed during the write, the copy survives.
    const std::string copy = KeepCopy(*temporary, realPath);
    if (!WriteInPlace(original.Get(), bytes, target.st_mode & 07777) || !original.Close()) {
        const int writeError = errno;
        ThrowFileError("Cannot write file", path,
                       Reason(writeError) + ". The new text is complete in \"" + copy + "\"");
    }
    ::unlink(copy.c_str());
}

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && SameInode(a, b);
}

} // namespace qor
