/*
 * Checks how JSON-RPC bodies are cut out of a byte stream by their Content-Length header and
 * written back to one. A table of inputs runs through a reader with a small size limit, comparing
 * the sequence of frame statuses and the bodies of the good ones. A stream buffer that notices
 * being asked for more then shows that the reader stops exactly at the end of its frame.
 */
#include "lsp/MessageFraming.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qor::lsp {
namespace {

struct TFramingCase {
    const char* Name;
    std::string Input;
    std::vector<TFrameStatus> Statuses; // the frames read, until the end
    std::vector<std::string> Bodies;    // of the Message frames
};

std::string Framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(MessageFraming, ReadsFramesAndSkipsBrokenOnes) {
    using S = TFrameStatus;
    // In the case of the short length, three bytes yield {"a and leave ":1} in front of the next
    // header, which the reader still has to find. The body over the limit is consumed as well, or
    // its text would be taken for a header.
    const TFramingCase cases[] = {
        {"two messages",
         Framed("{}") + Framed("[1]"),
         {S::Message, S::Message, S::End},
         {"{}", "[1]"}},
        {"content type and any case",
         "content-length: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{}",
         {S::Message, S::End},
         {"{}"}},
        {"bare line feeds", "Content-Length: 2\n\n{}", {S::Message, S::End}, {"{}"}},
        {"no length, then a good one",
         "Content-Type: x\r\n\r\n" + Framed("{}"),
         {S::Skipped, S::Message, S::End},
         {"{}"}},
        {"length not a number",
         "Content-Length: -4\r\n\r\n" + Framed("{}"),
         {S::Skipped, S::Message, S::End},
         {"{}"}},
        {"too short a length finds the next message",
         "Content-Length: 3\r\n\r\n{\"a\":1}" + Framed("{}"),
         {S::Message, S::Message, S::End},
         {"{\"a", "{}"}},
        {"over the limit is skipped whole",
         Framed(std::string(100, 'x')) + Framed("{}"),
         {S::Skipped, S::Message, S::End},
         {"{}"}},
        {"cut short", "Content-Length: 10\r\n\r\n{}", {S::End}, {}},
        {"empty input", "", {S::End}, {}},
        {"cut inside the header", "Content-Len", {S::End}, {}},
    };
    for (const TFramingCase& c : cases) {
        std::istringstream in(c.Input);
        // With a limit of 64 bytes the body of 100 is too long and all the others fit.
        TMessageReader reader(in, 64);
        std::vector<TFrameStatus> statuses;
        std::vector<std::string> bodies;
        // The bound keeps a reader that never reports the end from hanging the test; the statuses
        // then differ instead.
        for (int i = 0; i < 10; ++i) {
            const TFrame frame = reader.Next();
            statuses.push_back(frame.Status);
            if (frame.Status == TFrameStatus::Message)
                bodies.push_back(frame.Body);
            if (frame.Status == TFrameStatus::Skipped) {
                EXPECT_FALSE(frame.Problem.empty()) << c.Name;
            }
            if (frame.Status == TFrameStatus::End)
                break;
        }
        EXPECT_EQ(statuses, c.Statuses) << c.Name;
        EXPECT_EQ(bodies, c.Bodies) << c.Name;
    }
}

// Input that tells when it is asked for a byte it does not have yet: a reader
// that looks past its frame waits there for the next message, on a pipe.
class TPipeLikeBuffer : public std::streambuf {
public:
    explicit TPipeLikeBuffer(std::string data) : data_(std::move(data)) {
        // The readable area points into the object's own string, which therefore must not change
        // afterwards.
        setg(data_.data(), data_.data(), data_.data() + data_.size());
    }
    bool AskedForMore = false;

protected:
    // The stream library calls this only when the readable area is used up, so even peeking one
    // byte past the data sets the flag.
    int_type underflow() override {
        AskedForMore = true;
        return traits_type::eof();
    }

private:
    std::string data_;
};

TEST(MessageFraming, NeverWaitsForBytesAfterItsFrame) {
    // The second body exceeds the limit of 64: skipping a frame must stop at its last byte just
    // like reading one.
    for (const std::string& input : {Framed("{}"), Framed(std::string(100, ' '))}) {
        TPipeLikeBuffer buffer(input);
        std::istream in(&buffer);
        TMessageReader reader(in, 64);
        EXPECT_NE(reader.Next().Status, TFrameStatus::End);
        EXPECT_FALSE(buffer.AskedForMore) << input.size() << " bytes";
    }
}

TEST(MessageFraming, WritesWhatItReads) {
    std::ostringstream out;
    // The ö takes two bytes, so the body has ten bytes but nine characters. A length counted in
    // characters would lose the closing brace.
    WriteMessage(out, "{\"x\":\"\xC3\xB6\"}");
    std::istringstream in(out.str());
    TMessageReader reader(in);
    EXPECT_EQ(reader.Next().Body, "{\"x\":\"\xC3\xB6\"}");
}

} // namespace
} // namespace qor::lsp
