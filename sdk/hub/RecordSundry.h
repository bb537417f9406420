#pragma once

// The two enumerations the analytics reports carry: advert placements and record reasons.
// Values 1 to 12 are rewarded placements, 13 to 21 interstitial ones.

#include "core/util/EnumName.h"

#include <cstdint>
#include <span>

namespace m3 {

enum class EAdsSundrys : std::int32_t {
#define M3_ADS_SUNDRY(name, value) name = value,
#include "sdk/hub/RecordSundry.def"
#undef M3_ADS_SUNDRY
};
std::span<const EnumName<EAdsSundrys>> EnumNames(EAdsSundrys);

enum class ERecordSundryType : std::int32_t {
#define M3_RECORD_SUNDRY(name, value) name = value,
#include "sdk/hub/RecordSundry.def"
#undef M3_RECORD_SUNDRY
};
std::span<const EnumName<ERecordSundryType>> EnumNames(ERecordSundryType);

inline bool IsRewardedPlacement(EAdsSundrys ads) {
    const auto v = static_cast<std::int32_t>(ads);
    return v >= 1 && v <= 12;
}
inline bool IsInterstitialPlacement(EAdsSundrys ads) {
    const auto v = static_cast<std::int32_t>(ads);
    return v >= 13 && v <= 21;
}
constexpr ERecordSundryType Reason(std::int32_t value) {
    return static_cast<ERecordSundryType>(value);
}
constexpr EAdsSundrys Placement(std::int32_t value) {
    return static_cast<EAdsSundrys>(value);
}

}  // namespace m3
