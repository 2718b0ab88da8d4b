#pragma once
// Whole-file reading and writing for story files. Both raise EFileError with a
// message that names the file and the reason.
#include <cstdint>
#include <string>

namespace qor {

// The largest file ReadFileBytes reads: 256 MB. A story is a few hundred kilobytes;
// anything near this size is no story and would only freeze the editor.
constexpr std::uint64_t MaxFileBytes = std::uint64_t{256} * 1024 * 1024;

// The file's bytes, unchanged. A missing file, a directory or an unreadable file
// fails, and so does anything that is not a regular file (a named pipe, a device,
// a socket), which is refused before it is opened, and a file of more than
// MaxFileBytes.
std::string ReadFileBytes(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames
// it over `path`. On any failure the temporary file is removed and an existing
// file at `path` is left byte for byte as it was. The new file keeps the old
// file's permission bits, setuid and setgid included, and its owner and group (a
// new one gets 0666 less the umask); a symbolic link at `path` stays a link and the
// file it names is replaced.
// A file with more than one name (hard links), or whose owner, group or mode the
// user may not give the new file, is instead written in place once a complete
// copy of the new text is on disk beside it; if that write fails the copy stays
// and the error names it.
// An existing `path` that is not a regular file (or a link to one) is refused
// before anything opens it. The temporary file is "NAME.XXXXXX", or
// ".qor-HASH.XXXXXX" when the name is too long for that, and is locked while the
// save writes it; stale ones are removed first (RemoveStaleTemporaryFiles).
void WriteFileAtomically(const std::string& path, const std::string& bytes);

// Removes the temporary files that earlier saves of the story at `storyPath` left
// behind when they were killed: files beside it named as WriteFileAtomically names
// them ("NAME.XXXXXX" whose six letters and digits change between digit, capital
// and small letter at least three times, so that a copy the author named
// "NAME.backup", "NAME.Backup" or "NAME.old123" is never taken, or ".qor-HASH.XXXXXX"), that no
// running save holds locked. Files of other users (for all but root) and files with more than one
// name are left alone. Never fails: what cannot be removed stays.
void RemoveStaleTemporaryFiles(const std::string& storyPath);

// Whether both paths name one existing file (same device and inode, after
// symbolic links).
bool IsSameFile(const std::string& first, const std::string& second);

} // namespace qor
