// The test executable's own operator new and delete, counting while an AllocationCounter lives.
#include "allocation_counter.hpp"

#include <cstdlib>
#include <new>

namespace {

// Replaces the global heap operators for the whole executable. The unaligned new forms all go
// through allocate, which raises one shared total while the flag is up, and the delete forms hand
// the block to free.
bool counting = false;
std::size_t allocations = 0;

}  // namespace

namespace test_support {

AllocationCounter::AllocationCounter() {
    // Flag and total are shared by all counters, so keep one alive at a time: a new one restarts
    // the total.
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

std::size_t AllocationCounter::count() const { return allocations; }

}  // namespace test_support

namespace {

void* allocate(std::size_t size) noexcept {
    if (counting) ++allocations;
    // malloc(0) may return null, which allocate_or_throw would take for a failure; asking for one
    // byte avoids that.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_or_throw(std::size_t size) {
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc{};
}

}  // namespace

// Every unaligned form is replaced, so the sanitizer sees one allocator throughout.
void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
// The size goes unused, since free needs only the pointer.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
