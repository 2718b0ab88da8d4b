#include "lsp/MemoryReuse.h"

#include <cstdlib> // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qor::lsp {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks up to 32 MB (the most glibc allows here) come from the heap, and up to
    // 128 MB of freed heap stays with the process. A story of 80,000 lines needs
    // a few megabytes more than without this.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

} // namespace qor::lsp
