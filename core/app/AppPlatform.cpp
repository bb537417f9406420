/*
 * Holds one process-wide atomic pointer to the current platform: a Scope swaps it and later
 * restores it, while install and uninstall change it only if it still has the expected value.
 */
#include "core/app/AppPlatform.h"

namespace m3 {

namespace {
std::atomic<plat::Services*>& current() {
    static std::atomic<plat::Services*> platform{nullptr};
    return platform;
}
}  // namespace

plat::Services* AppPlatform::Current() {
    return current().load(std::memory_order_acquire);
}

// Scopes must end in reverse order of creation, since each one restores what it found without
// looking at what is current by then.
AppPlatform::Scope::Scope(plat::Services& platform)
    : previous_(current().exchange(&platform, std::memory_order_acq_rel)) {}

AppPlatform::Scope::~Scope() {
    current().store(previous_, std::memory_order_release);
}

bool AppPlatform::InstallIfNone(plat::Services& platform) {
    plat::Services* none = nullptr;
    return current().compare_exchange_strong(none, &platform, std::memory_order_acq_rel);
}

void AppPlatform::Uninstall(plat::Services& platform) {
    plat::Services* expected = &platform;
    current().compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

}  // namespace m3
