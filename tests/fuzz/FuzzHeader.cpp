// libFuzzer entry: every input goes through CheckHeader.
#include "FuzzChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qor::fuzz::CheckHeader({reinterpret_cast<const char*>(data), size});
    return 0;
}
