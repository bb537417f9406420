// The resolver behind the generated call stubs: the first call of a listed function opens its
// library and finds the function, and the stub's slot then jumps straight to it. A start that
// draws nothing and sends nothing never pays for loading the window, sound and web libraries.

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

struct M3LazyFunction {
    int library;
    const char* name;
};

// Generated from LazySymbols.txt with the stubs.
extern "C" const char* const m3_lazy_libraries[];
extern "C" const M3LazyFunction m3_lazy_functions[];
extern "C" const std::size_t m3_lazy_library_count;
extern "C" const std::size_t m3_lazy_function_count;

namespace {

// Far more than the list will ever hold: the handles need no heap.
constexpr std::size_t kMaxLibraries = 16;

[[noreturn]] void missing(const char* what, const char* why) {
    std::fprintf(stderr, "cannot load %s: %s\n", what, why != nullptr ? why : "not found");
    std::abort();
}

}  // namespace

// One slot per stub; the stubs jump through them. Each starts at its own resolve thunk.
extern "C" std::atomic<void*> m3_lazy_slots[];

extern "C" void* m3_lazy_resolve(long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m3_lazy_function_count) std::abort();
    static std::mutex mutex;
    static void* handles[kMaxLibraries] = {};
    const std::lock_guard<std::mutex> lock(mutex);
    const M3LazyFunction& f = m3_lazy_functions[index];
    if (f.library < 0 || static_cast<std::size_t>(f.library) >= kMaxLibraries) std::abort();
    void*& handle = handles[f.library];
    if (handle == nullptr) {
        // Global, so a library opened later (the image codecs) finds the ones it needs.
        handle = dlopen(m3_lazy_libraries[f.library], RTLD_NOW | RTLD_GLOBAL);
        if (handle == nullptr) missing(m3_lazy_libraries[f.library], dlerror());
    }
    void* address = dlsym(handle, f.name);
    if (address == nullptr) missing(f.name, dlerror());
    m3_lazy_slots[index].store(address, std::memory_order_release);
    return address;
}
