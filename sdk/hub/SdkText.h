#pragma once

// Small helpers the adapters share for their event ids and log lines.

#include "sdk/hub/RecordSundry.h"

#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// The purchase rule two trackers share: test orders, servers other than release and failed
// purchases are not counted, each with its own line; true when the purchase counts.
inline bool ReleasePurchaseCounts(std::string_view who, EServerType server, bool isSuccess,
                                  bool isTestOrder) {
    const char* why = isTestOrder                      ? ",测试账号的订单不统计!!!"
                      : server != EServerType::release ? ",非正式服不统计!!!"
                      : !isSuccess                     ? ",支付失败不统计!!!"
                                                       : nullptr;
    if (why != nullptr) LogUtil::Log(std::string(who) + "--RecordPurchase" + why);
    return why == nullptr;
}

}  // namespace m3::sdk_text
