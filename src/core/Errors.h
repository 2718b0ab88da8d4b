#pragma once
// The error kinds the story document core raises. Commands let them travel up to
// the shell's one error display; nothing in the core catches broadly.
#include <stdexcept>
#include <string>

namespace qor {

// A story file whose header cannot be read; carries one of the fixed messages
// ("Invalid File Type!", "Version unreadable!", ...).
class EQORFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text that should have been a number or a hexadecimal colour. The message names
// the text, e.g. "'abc' is not a valid integer value".
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tokenizer's access-violation category error ("Invalid Token!").
class EAccessViolation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened, read, created or written. The message names the
// file and the reason.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qor
