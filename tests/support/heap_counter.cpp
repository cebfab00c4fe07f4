// The counting behind heap_count(): replaces the C library's malloc family in normal builds, and
// installs AddressSanitizer's malloc and free hooks in sanitizer builds (its allocator comes first).
#include "heap_counter.hpp"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define RELIABILITY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer by a macro, Clang through __has_feature. The test is nested because
// a compiler without __has_feature could not parse it in the same condition.
#define RELIABILITY_UNDER_ASAN 1
#endif
#endif

namespace {

// Constant-initialised, so the counters are ready for allocations made before any static
// constructor has run.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::int64_t> live_blocks{0};
std::atomic<std::int64_t> live_bytes{0};

// A failed allocation returns null and is not counted. `allocations` only ever grows, while
// live_blocks also falls with each free.
void count_allocation(const volatile void* block)
{
    if (block == nullptr) return;
    allocations.fetch_add(1, std::memory_order_relaxed);
    live_blocks.fetch_add(1, std::memory_order_relaxed);
}

void count_free(const volatile void* block)
{
    if (block != nullptr) live_blocks.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace

#ifdef RELIABILITY_UNDER_ASAN

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

namespace {

// The size is dropped because live_heap_bytes() asks the sanitizer for its own total.
void malloc_hook(const volatile void* block, std::size_t) { count_allocation(block); }

// The hooks go in during static initialisation. Blocks allocated earlier are not counted, yet
// freeing them still lowers live_blocks, so compare two readings rather than trust one.
[[maybe_unused]] const bool hooks_installed = __sanitizer_install_malloc_and_free_hooks(malloc_hook, count_free) != 0;

}  // namespace

std::size_t testing_support::live_heap_bytes() { return __sanitizer_get_current_allocated_bytes(); }

#else

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);
extern "C" void __libc_free(void* block);

namespace {

// Uses the block's usable size, which may exceed the size asked for. Adding and subtracting the
// same measure is what brings the total back to where it was.
void count_bytes(void* block, int sign)
{
    if (block != nullptr) live_bytes.fetch_add(sign * static_cast<std::int64_t>(malloc_usable_size(block)));
}

void* counted(void* block)
{
    count_allocation(block);
    count_bytes(block, +1);
    return block;
}

}  // namespace

// The C library's own allocator under the names it exports for replacements like this one
// (above); bytes are counted as the allocator sizes the blocks.
extern "C" {

// Calls the __libc_ name because calling malloc here would enter this function again.
void* malloc(std::size_t size) { return counted(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) { return counted(__libc_calloc(count, size)); }

void* realloc(void* block, std::size_t size)
{
    if (block == nullptr) return malloc(size);
    // Read before the call, since the old block may be gone after it.
    const auto old_bytes = static_cast<std::int64_t>(malloc_usable_size(block));
    void* moved = __libc_realloc(block, size);
    if (moved == nullptr && size != 0) return nullptr;  // the old block stays as it was
    live_bytes.fetch_sub(old_bytes);
    if (moved == nullptr) {
        count_free(block);  // realloc(block, 0) frees the block
        return nullptr;
    }
    // A successful resize counts as one more allocation but leaves live_blocks alone, moved or
    // not. Growing from 24 to 40 usable bytes adds 16 to live_bytes.
    allocations.fetch_add(1, std::memory_order_relaxed);
    count_bytes(moved, +1);
    return moved;
}

void free(void* block)
{
    count_free(block);
    // Must precede the release, as the size can be asked only of a live block.
    count_bytes(block, -1);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) { return counted(__libc_memalign(alignment, size)); }

// Goes through memalign, which does the counting, so the block is counted once.
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    // The alignment must be a multiple of the pointer size and a power of two. With 8-byte
    // pointers 4 fails the first test; 24 passes it but fails the second, as 24 & 23 is 16.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = memalign(alignment, size);
    // Failure is told by the return value, and `*result` is left untouched.
    if (block == nullptr) return ENOMEM;
    *result = block;
    return 0;
}

void* valloc(std::size_t size) { return memalign(4096, size); }

// Rounds up to whole pages of 4096: 5000 bytes become 8192.
void* pvalloc(std::size_t size) { return memalign(4096, (size + 4095) / 4096 * 4096); }

}  // extern "C"

std::size_t testing_support::live_heap_bytes() { return static_cast<std::size_t>(live_bytes.load()); }

#endif

// The two counters are loaded one after the other, so while other threads allocate they may not
// belong to the same instant.
testing_support::HeapCount testing_support::heap_count()
{
    return {allocations.load(std::memory_order_relaxed), live_blocks.load(std::memory_order_relaxed)};
}
