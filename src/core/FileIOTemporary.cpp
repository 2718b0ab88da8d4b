// Temporary files of a save: named after the story so that the next save or open
// can find the ones a killed save left, and locked while a save writes them so that
// it never takes one that is still in use.
#include "FileIOTemporary.h"

#include "FileIO.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qor::fileio {

namespace {

constexpr std::size_t SuffixLength = 6;
constexpr std::string_view ShortPrefix = ".qor-";
constexpr char SuffixCharacters[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsSuffixCharacter(char c) {
    return IsDigit(c) || IsUpper(c) || (c >= 'a' && c <= 'z');
}

// The kind of a suffix character: digit, capital or small letter.
int KindOf(char c) {
    return IsDigit(c) ? 0 : IsUpper(c) ? 1 : 2;
}

// Whether six letters and digits change kind (digit, capital, small letter) at
// least three times, as most random ones do and the words an author gives a copy
// do not: "Backup", "BACKUP", "old123", "v2copy", "2Final".
bool LooksRandom(std::string_view suffix) {
    int changes = 0;
    for (std::size_t i = 1; i < suffix.size(); ++i)
        changes += KindOf(suffix[i]) != KindOf(suffix[i - 1]);
    return changes >= 3;
}

// Six random letters and digits that look random (LooksRandom), so that the clean-up
// knows them again and no word an author chose is taken for one.
std::string RandomSuffix() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> any(0, sizeof SuffixCharacters - 2);
    std::string suffix(SuffixLength, '0');
    do {
        for (char& c : suffix)
            c = SuffixCharacters[any(random)];
    } while (!LooksRandom(suffix));
    return suffix;
}

// The stem of the short form: ".qor-" and a hash of the story's name, so that each
// story finds its own temporary files again.
std::string ShortStem(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static const char hex[] = "0123456789abcdef";
    std::string stem(ShortPrefix);
    for (int shift = 60; shift >= 0; shift -= 4)
        stem += hex[(hash >> shift) & 0xF];
    return stem;
}

bool HasSuffix(std::string_view entry, std::string_view stem) {
    if (entry.size() != stem.size() + 1 + SuffixLength || entry.substr(0, stem.size()) != stem ||
        entry[stem.size()] != '.')
        return false;
    const std::string_view suffix = entry.substr(stem.size() + 1);
    for (const char c : suffix)
        if (!IsSuffixCharacter(c))
            return false;
    return true;
}

// A folder entry named as a save of `name` names its temporary file. An earlier
// version made the six characters with mkstemp; most of those look random, and a
// name the author chose ("story.qor.backup", "story.qor.Backup") does not.
bool IsTemporaryNameOf(std::string_view entry, const std::string& name,
                       const std::string& shortStem) {
    if (HasSuffix(entry, shortStem))
        return true;
    return HasSuffix(entry, name) && LooksRandom(entry.substr(name.size() + 1));
}

// The path up to and including its last "/"; empty for a bare name.
std::string FolderPrefix(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether `path` still names the file open as `fd`.
bool StillNamed(const std::string& path, int fd) {
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void RemoveIfStale(const std::string& path) {
    TFileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        return;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        return;
    if (::geteuid() != 0 && info.st_uid != ::geteuid())
        return;
    // A save that is writing the file holds this lock until it has renamed or
    // removed it.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (StillNamed(path, file.Get()))
        ::unlink(path.c_str());
}

} // namespace

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

TFileDescriptor::~TFileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool TFileDescriptor::Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ResolveLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

TTemporaryFile::~TTemporaryFile() {
    if (!keep_)
        ::unlink(path_.c_str());
}

void TTemporaryFile::Keep(std::string path) {
    path_ = std::move(path);
    keep_ = true;
}

std::optional<TTemporaryFile> CreateTemporaryFile(const std::string& storyPath, int& error) {
    const std::string prefix = FolderPrefix(storyPath);
    const std::string name = NameOf(storyPath);
    bool shortForm = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path =
            prefix + (shortForm ? ShortStem(name) : name) + "." + RandomSuffix();
        TFileDescriptor file(::open(
            path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
        if (!file.IsOpen()) {
            if (errno == EEXIST)
                continue;
            if (errno == ENAMETOOLONG && !shortForm) {
                shortForm = true; // the folder takes no name this long
                continue;
            }
            error = errno;
            return std::nullopt;
        }
        // Another editor's clean-up may have taken the new file in the moment before
        // the lock; then it is gone, or about to be, and another name is tried.
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || !StillNamed(path, file.Get()))
            continue;
        return TTemporaryFile(path, std::move(file));
    }
    error = EEXIST;
    return std::nullopt;
}

} // namespace qor::fileio

namespace qor {

void RemoveStaleTemporaryFiles(const std::string& storyPath) {
    const std::string story = fileio::ResolveLink(storyPath);
    const std::string name = fileio::NameOf(story);
    if (name.empty())
        return;
    struct TCloseFolder {
        void operator()(DIR* folder) const { ::closedir(folder); }
    };
    const std::unique_ptr<DIR, TCloseFolder> folder(::opendir(fileio::FolderOf(story).c_str()));
    if (!folder)
        return;
    const std::string prefix = fileio::FolderPrefix(story);
    const std::string shortStem = fileio::ShortStem(name);
    while (const dirent* entry = ::readdir(folder.get()))
        if (fileio::IsTemporaryNameOf(entry->d_name, name, shortStem))
            fileio::RemoveIfStale(prefix + entry->d_name);
}

} // namespace qor
