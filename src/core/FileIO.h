#pragma once
// Whole-file reading and writing for story files. Both raise EFileError with a
// message that names the file and the reason.
#include <string>

namespace qor {

// The file's bytes, unchanged. A missing file, a directory or an unreadable file fails.
std::string ReadFileBytes(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames
// it over `path`. On any failure the temporary file is removed and an existing
// file at `path` is left byte for byte as it was. The new file keeps the old
// file's permission bits (a new one gets 0666 less the umask); a symbolic link at
// `path` stays a link and the file it names is replaced.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

} // namespace qor
