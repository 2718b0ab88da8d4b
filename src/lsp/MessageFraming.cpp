#include "lsp/MessageFraming.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <istream>
#include <optional>
#include <ostream>

namespace qor::lsp {

namespace {

// One header line without its CR LF (a bare LF is taken too); nothing at the end
// of the input. Header lines are short: a longer one is cut, not kept whole.
std::optional<std::string> ReadHeaderLine(std::istream& in) {
    constexpr std::size_t MaxHeaderLine = 1024;
    std::string line;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        if (line.size() < MaxHeaderLine)
            line.push_back(static_cast<char>(c));
    }
    return std::nullopt;
}

// The value of a Content-Length line: decimal digits only, with blanks around.
std::optional<std::size_t> ReadLength(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    if (value.empty() || value.size() > 18)
        return std::nullopt;
    std::size_t length = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    return length;
}

} // namespace

TFrame TMessageReader::Next() {
    std::optional<std::size_t> length;
    bool lengthBroken = false;
    bool sawHeader = false;
    for (;;) {
        const std::optional<std::string> line = ReadHeaderLine(in_);
        if (!line)
            return {TFrameStatus::End, {}, sawHeader ? "input ended inside a header" : ""};
        if (line->empty()) {
            if (!sawHeader)
                continue; // stray blank lines between messages
            break;
        }
        sawHeader = true;
        // The field is looked for anywhere in the line: text before it is the rest
        // of a message cut short by a wrong length, run into the next header, and
        // taking the field finds the next message.
        std::string lower = *line;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        constexpr std::string_view LengthField = "content-length:";
        const std::size_t field = lower.rfind(LengthField);
        if (field == std::string::npos)
            continue; // another field; the length decides
        length = ReadLength(std::string_view(*line).substr(field + LengthField.size()));
        lengthBroken = !length;
    }
    if (!length)
        return {TFrameStatus::Skipped,
                {},
                lengthBroken ? "unreadable Content-Length" : "header without Content-Length"};

    if (*length > maxBytes_) {
        // Read in pieces, not with ignore(), which looks at the byte after the
        // last one and so waits for the next message.
        std::array<char, 1 << 16> scratch;
        for (std::size_t left = *length; left > 0;) {
            const std::size_t piece = std::min(left, scratch.size());
            in_.read(scratch.data(), static_cast<std::streamsize>(piece));
            if (static_cast<std::size_t>(in_.gcount()) < piece)
                return {TFrameStatus::End, {}, "input ended inside a message"};
            left -= piece;
        }
        return {TFrameStatus::Skipped,
                {},
                "message of " + std::to_string(*length) + " bytes is over the limit of " +
                    std::to_string(maxBytes_)};
    }
    TFrame frame;
    frame.Body.resize(*length);
    in_.read(frame.Body.data(), static_cast<std::streamsize>(*length));
    if (static_cast<std::size_t>(in_.gcount()) < *length)
        return {TFrameStatus::End, {}, "input ended inside a message"};
    frame.Status = TFrameStatus::Message;
    return frame;
}

void WriteMessage(std::ostream& out, const std::string& json) {
    out << "Content-Length: " << json.size() << "\r\n\r\n" << json;
    out.flush();
}

} // namespace qor::lsp
