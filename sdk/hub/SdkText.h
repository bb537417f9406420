#pragma once

// Small helpers the adapters share for their event ids and log lines.

#include "sdk/hub/RecordSundry.h"

#include <cstdint>
#include <string>

namespace m3::sdk_text {

constexpr std::int64_t kDaySeconds = 86400;
inline std::int32_t V(ERecordSundryType t) {
    return static_cast<std::int32_t>(t);
}
inline std::string N(std::int64_t v) {
    return std::to_string(v);
}
inline const char* Flag(bool b) {
    return b ? "True" : "False";
}

}  // namespace m3::sdk_text
