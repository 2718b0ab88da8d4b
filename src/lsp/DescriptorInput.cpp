/*
 * Refills the stream's buffer with one read of up to 64 KiB, handing on what has arrived without
 * waiting for more; end of input and a failed read both end the stream.
 */
#include "lsp/DescriptorInput.h"

#include <cerrno>
#include <unistd.h>

namespace qor::lsp {

TDescriptorBuffer::int_type TDescriptorBuffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    ssize_t count = 0;
    do
        count = ::read(descriptor_, buffer_.data(), buffer_.size());
    while (count < 0 && errno == EINTR);
    if (count <= 0)
        return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return traits_type::to_int_type(*gptr());
}

} // namespace qor::lsp
