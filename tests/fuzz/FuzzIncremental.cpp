// libFuzzer entry: every input is an edit sequence for CheckIncrementalHighlight.
#include "IncrementalChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qor::fuzz::CheckIncrementalHighlight({reinterpret_cast<const char*>(data), size});
    return 0;
}
