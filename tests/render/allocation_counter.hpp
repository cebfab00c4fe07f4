// Counts the heap allocations made while a counter is alive, to show draw calls make none.
#pragma once

#include <cstddef>

namespace test_support {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // operator new calls since construction.
    std::size_t count() const;
};

}  // namespace test_support
