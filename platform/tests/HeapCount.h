#pragma once

// HeapCount: the allocations made so far in this process, counted through AddressSanitizer's
// allocator hooks; available() is false without AddressSanitizer (a test then skips).

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace m3::plat::test {

class HeapCount {
public:
    static bool available() {
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(counted, ignored) != 0;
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
    static void counted(const volatile void*, std::size_t) {
        count().fetch_add(1, std::memory_order_relaxed);
    }
    static void ignored(const volatile void*) {}
#endif
};

}  // namespace m3::plat::test
