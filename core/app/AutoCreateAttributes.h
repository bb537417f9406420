#pragma once

// Creation markers. A manager or overlay class carries one in its registration
// (types.add<T>(name, {AutoCreateOnGameStartAttribute(1)})) and the start-up pipeline makes it at
// that marker's step, on its own scene object, never by hand:
//   AutoCreateOnGameStartAttribute         managers made at game start, ascending Priority
//   AutoCreateAfterResourcesInitAttribute  managers made once resources and tables are up,
//                                          ascending Priority, one unit of load progress each
//   AutoCreateSingletonWindowAttribute     permanent overlays, in registration order (Priority
//                                          unused); IsIgnoreInRelease leaves one out on the release
//                                          server
// Equal priorities keep registration order.

#include "platform/registry/TypeRegistry.h"

#include <string>
#include <string_view>

namespace m3 {

struct PriorityAttribute {
    int Priority = 0;
};

struct AutoCreateOnGameStartAttribute : PriorityAttribute {
    static constexpr std::string_view Name = "AutoCreateOnGameStartAttribute";
    explicit AutoCreateOnGameStartAttribute(int priority = 0) { Priority = priority; }
    operator plat::TypeMarker() const { return {std::string(Name), Priority, false}; }
};

struct AutoCreateAfterResourcesInitAttribute : PriorityAttribute {
    static constexpr std::string_view Name = "AutoCreateAfterResourcesInitAttribute";
    explicit AutoCreateAfterResourcesInitAttribute(int priority = 0) { Priority = priority; }
    operator plat::TypeMarker() const { return {std::string(Name), Priority, false}; }
};

struct AutoCreateSingletonWindowAttribute : PriorityAttribute {
    static constexpr std::string_view Name = "AutoCreateSingletonWindowAttribute";
    bool IsIgnoreInRelease = false;

    AutoCreateSingletonWindowAttribute() = default;
    explicit AutoCreateSingletonWindowAttribute(bool isIgnoreInRelease)
        : IsIgnoreInRelease(isIgnoreInRelease) {}
    AutoCreateSingletonWindowAttribute(int priority, bool isIgnoreInRelease)
        : IsIgnoreInRelease(isIgnoreInRelease) {
        Priority = priority;
    }
    operator plat::TypeMarker() const { return {std::string(Name), Priority, IsIgnoreInRelease}; }
};

}  // namespace m3
