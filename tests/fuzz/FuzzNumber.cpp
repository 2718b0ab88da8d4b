// libFuzzer entry: every input goes through CheckNumbers.
#include "FuzzChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qor::fuzz::CheckNumbers({reinterpret_cast<const char*>(data), size});
    return 0;
}
