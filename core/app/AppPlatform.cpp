#include "core/app/AppPlatform.h"

namespace m3 {

namespace {
std::atomic<plat::Platform*>& current() {
    static std::atomic<plat::Platform*> platform{nullptr};
    return platform;
}
}  // namespace

plat::Platform* AppPlatform::Current() {
    return current().load(std::memory_order_acquire);
}

AppPlatform::Scope::Scope(plat::Platform& platform)
    : previous_(current().exchange(&platform, std::memory_order_acq_rel)) {}

AppPlatform::Scope::~Scope() {
    current().store(previous_, std::memory_order_release);
}

bool AppPlatform::InstallIfNone(plat::Platform& platform) {
    plat::Platform* none = nullptr;
    return current().compare_exchange_strong(none, &platform, std::memory_order_acq_rel);
}

void AppPlatform::Uninstall(plat::Platform& platform) {
    plat::Platform* expected = &platform;
    current().compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

}  // namespace m3
