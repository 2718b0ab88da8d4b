#pragma once
// A buffered input stream over a file descriptor (standard input). std::cin, kept
// in step with C's stdio, reads one byte per call: skipping a huge message that
// way takes minutes.
#include <array>
#include <istream>
#include <streambuf>

namespace qor::lsp {

class TDescriptorBuffer : public std::streambuf {
public:
    explicit TDescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

protected:
    int_type underflow() override;

private:
    int descriptor_;
    std::array<char, 1 << 16> buffer_{};
};

class TDescriptorInput : public std::istream {
public:
    explicit TDescriptorInput(int descriptor) : std::istream(&buffer_), buffer_(descriptor) {}

private:
    TDescriptorBuffer buffer_;
};

} // namespace qor::lsp
