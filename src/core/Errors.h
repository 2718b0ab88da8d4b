#pragma once
// The error kinds the story document core raises. Commands let them travel up to
// the shell's one error display; nothing in the core catches broadly.
#include <stdexcept>
#include <string>

namespace qor {

// The errors about story and settings text. Their messages quote that text, so
// they are Windows-1252 bytes like the files themselves; a display decodes them so.
class EStoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A story file whose header cannot be read; carries one of the fixed messages
// ("Invalid File Type!", "Version unreadable!", ...).
class EQORFileError : public EStoryError {
public:
    using EStoryError::EStoryError;
};

// Text that should have been a number or a hexadecimal colour. The message names
// the text, e.g. "'abc' is not a valid integer value".
class EConvertError : public EStoryError {
public:
    using EStoryError::EStoryError;
};

// The tokenizer's access-violation category error ("Invalid Token!").
class EAccessViolation : public EStoryError {
public:
    using EStoryError::EStoryError;
};

// A file that cannot be opened, read, created or written. The message names the
// file, in the file system's encoding, and the reason.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qor
