#pragma once

// AdsLevelRows: what every advert record with level rows carries: the rows and the paid total
// that spares a player the placement.

#include "net/api/ActivityDetailInfo.h"

#include <tuple>
#include <vector>

namespace m3 {

struct AdsLevelRows {
    std::vector<ActivityDetailInfo> data_split_by_level;
    float paid_free = 0.0F;   // a player who paid at least this sees none of these adverts
    float total_paid = 0.0F;  // the server's count; not read

    template <class C>
    static auto RowMembers() {
        return std::tuple{
            jsonMember<C, std::vector<ActivityDetailInfo>>("data_split_by_level", &C::data_split_by_level),
            jsonMember<C, float>("paid_free", &C::paid_free),
            jsonMember<C, float>("total_paid", &C::total_paid)};
    }
};

}  // namespace m3
