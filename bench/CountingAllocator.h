#pragma once

#include <cstdint>

namespace m3 {

// CountingAllocator: the benchmark program's global operator new and delete
// (CountingAllocator.cpp) count every allocation, so a benchmark can report how many its work
// makes, for example per frame:
//     const std::int64_t before = CountingAllocator::allocations();
//     ... work ...
//     state.counters["allocs/frame"] = ... CountingAllocator::allocations() - before ...
class CountingAllocator {
public:
    // Allocations made so far by the calling thread. Each thread counts on its own, so
    // benchmarks on several threads do not contend for one counter.
    static std::int64_t allocations();
};

}  // namespace m3
