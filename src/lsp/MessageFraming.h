#pragma once
// The protocol's framing: each message is a header block ("Content-Length: N",
// optionally "Content-Type: ...", each line ended by CR LF, then an empty line)
// followed by exactly N bytes of JSON.
#include <cstddef>
#include <iosfwd>
#include <string>

namespace qor::lsp {

// Above this a message is not read into memory but skipped.
constexpr std::size_t DefaultMaxMessageBytes = 64u << 20;

enum class TFrameStatus {
    Message, // Body holds one message's bytes
    Skipped, // a frame that could not be used; Problem says why, reading goes on
    End,     // the input ended (between messages or inside one)
};

struct TFrame {
    TFrameStatus Status = TFrameStatus::End;
    std::string Body;
    std::string Problem;
};

// Reads frames one after the other. A header block without a usable
// Content-Length is skipped up to its empty line; a body longer than the limit is
// read past without being kept. Never reads more than the frame it reports.
class TMessageReader {
public:
    explicit TMessageReader(std::istream& in, std::size_t maxBytes = DefaultMaxMessageBytes)
        : in_(in), maxBytes_(maxBytes) {}

    TFrame Next();

private:
    std::istream& in_;
    std::size_t maxBytes_;
};

// Writes one message with its header and flushes.
void WriteMessage(std::ostream& out, const std::string& json);

} // namespace qor::lsp
