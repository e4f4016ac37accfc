#pragma once
// What the whole-run benchmarks measure a frame by: heap allocations, counted by replacing the
// global operator new (include this header in ONE file of a benchmark program: it defines the
// replacements), and the process's CPU time in milliseconds.

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>

namespace bench {
inline std::atomic<long long> gAllocations{0};
/// Called with each allocation's size when set (a benchmark's allocation trace).
inline void (*gAllocationHook)(std::size_t) = nullptr;

/// CPU time of the process so far, in milliseconds.
inline double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
}  // namespace bench

// The replacements pair malloc with free; GCC cannot see that through the counting wrapper.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::gAllocationHook) bench::gAllocationHook(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
