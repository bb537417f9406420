/*
 * Builds each enumeration's name table from the list that also declares its values, so the two
 * stay in step. The unnamed parameter only picks the overload.
 */
#include "sdk/hub/RecordSundry.h"

#include <array>

namespace m3 {

std::span<const EnumName<EAdsSundrys>> EnumNames(EAdsSundrys) {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array names = {
#define M3_ADS_SUNDRY(name, value) EnumName<EAdsSundrys>{EAdsSundrys::name, #name},
#include "sdk/hub/RecordSundry.def"
#undef M3_ADS_SUNDRY
    };
    return names;
}

std::span<const EnumName<ERecordSundryType>> EnumNames(ERecordSundryType) {
    static constexpr std::array names = {
#define M3_RECORD_SUNDRY(name, value) EnumName<ERecordSundryType>{ERecordSundryType::name, #name},
#include "sdk/hub/RecordSundry.def"
#undef M3_RECORD_SUNDRY
    };
    return names;
}

}  // namespace m3
