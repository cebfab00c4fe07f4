// Counts every heap block the test process allocates and frees, from malloc and operator new alike
// (FreeType and the C library included): the process's own malloc in normal builds, the sanitizer's
// allocator hooks in AddressSanitizer builds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testing_support {

struct HeapCount {
    std::uint64_t allocations = 0;  // blocks handed out since the process started (realloc counts)
    std::int64_t live_blocks = 0;   // blocks handed out and not yet freed
};

// Reading it allocates nothing.
HeapCount heap_count();

// Bytes in blocks not yet freed, as the allocator itself reports them.
std::size_t live_heap_bytes();

}  // namespace testing_support
