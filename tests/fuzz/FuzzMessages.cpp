// libFuzzer entry: every input goes through CheckMessageFrames.
#include "FuzzChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qor::fuzz::CheckMessageFrames({reinterpret_cast<const char*>(data), size});
    return 0;
}
