#pragma once

// HeapCount: the allocations made so far by the thread that first asked available() (the test's
// own thread), counted through AddressSanitizer's allocator hooks; available() is false without
// AddressSanitizer (a test then skips). Other threads do not count: a worker's allocation (a file
// or template finishing late on a loaded machine) is not the work the test measures. The one
// hook of the test programs: the sanitizer takes only a few.

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <pthread.h>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace m3::plat::test {

class HeapCount {
public:
    static bool available() {
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed = [] {
            countedThread() = pthread_self();
            return __sanitizer_install_malloc_and_free_hooks(counted, ignored) != 0;
        }();
        return installed;
#else
        return false;
#endif
    }
    static std::int64_t now() {
        return count().load(std::memory_order_relaxed);
    }

private:
    static std::atomic<std::int64_t>& count() {
        static std::atomic<std::int64_t> value{0};
        return value;
    }
#if defined(__SANITIZE_ADDRESS__)
    static pthread_t& countedThread() {
        static pthread_t thread{};
        return thread;
    }
    static void counted(const volatile void*, std::size_t) {
        if (pthread_equal(pthread_self(), countedThread())) count().fetch_add(1, std::memory_order_relaxed);
    }
    static void ignored(const volatile void*) {}
#endif
};

}  // namespace m3::plat::test
