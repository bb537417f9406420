#include "sdk/hub/ADJustSDK.h"

#include "sdk/hub/SdkText.h"

#include "data/UserData.h"

#include "core/app/MessageDispatcher.h"
#include "core/config/ChannelSettings.h"
#include "core/log/LogUtil.h"

#include <array>

namespace m3 {

using sdk_text::Flag;
using sdk_text::N;
using sdk_text::V;

namespace {
constexpr EChannelType kIntl = EChannelType::AllSDK;
constexpr EChannelType kCn = EChannelType::China;
}  // namespace

void ADJustSDK::OnCreate() {
    auto& sdk = Env().Vendors().attribution;
    LogUtil::Log("ADJustSDK-init-start!!");
    LogUtil::Log("Adjust Version = " + sdk.version());
    const Channel* channel = Env().CurrentChannel();
    if (channel == nullptr) {
        LogUtil::LogError("ADJustSDK--Init error,channel is null!");
        return;
    }
    if (channel->Adjust.AppToken.empty()) {
        LogUtil::LogError("ADJustSDK--Init error,appToken is empty!");
        return;
    }
    const bool release = Env().ServerType() == EServerType::release;
    plat::sdk::AttributionConfig config;
    config.appToken = channel->Adjust.AppToken;
    config.production = release;
    config.suppressLog = release;
    config.onAttributionChanged = [this](const plat::sdk::Attribution& attribution) {
        LogUtil::Log("ADJustSDK-AttributionChangedDelegate,Attribution changed");
        attribution_ = attribution;
    };
    sdk.start(std::move(config));
    if (Env().IsIOS()) {
        sdk.requestTrackingAuthorization();
        LogUtil::Log("ADJustSDK-requestTrackingAuthorizationWithCompletionHandler");
    }
    LogUtil::Log("ADJustSDK-init-complete");
    _isInitialized = true;
    DoRecord("app_start", kIntl);
    DoRecord("app_start_cn_a", kCn);
    DoRecord("app_start_cn_b", kCn);
}

std::string ADJustSDK::ADID() {
    if (adid_.empty() && _isInitialized) {
        adid_ = Env().Vendors().attribution.adid();
        if (!adid_.empty()) MessageDispatcher::SendMessage("ADJUST_ADID_SET");
    }
    return adid_;
}

std::string ADJustSDK::IDFA() {
    if (idfa_.empty() && _isInitialized && Env().IsIOS()) idfa_ = Env().Vendors().attribution.idfa();
    return idfa_;
}

std::string ADJustSDK::GPSADID() {
    if (gpsAdid_->empty() && _isInitialized && !Env().IsIOS() && !gpsAsked_) {
        gpsAsked_ = true;  // one question in flight; the answer fills the cache
        std::weak_ptr<std::string> cache = gpsAdid_;
        Env().Vendors().attribution.googleAdId([this, cache](std::string id) {
            if (auto held = cache.lock()) {
                *held = std::move(id);
                gpsAsked_ = held->empty() ? false : gpsAsked_;
            }
        });
    }
    return *gpsAdid_;
}

void ADJustSDK::DoRecord(const std::string& eventKey, EChannelType mark) {
    const EChannelType channel = Env().ChannelType();
    if (mark == kCn) {
        if (channel != EChannelType::China) return;
    } else if (mark == kIntl) {
        if (channel != EChannelType::VRDA && channel != EChannelType::Amazon) return;
    } else {
        return;
    }
    LogUtil::Log(std::string("ADJustSDK -- doRecord! IsInitialized=") + Flag(_isInitialized) +
                 " eventId=" + eventKey);
    if (!_isInitialized) return;
    const std::string token = Env().AdjustEventToken(eventKey);
    if (token.empty()) {
        LogUtil::LogWarning("ADJustSDK--doRecord,no token for the event " + eventKey);
        return;
    }
    Env().Vendors().attribution.trackEvent(token);
}

void ADJustSDK::RecordRevenue(const std::string& eventKey, double price) {
    if (Env().ChannelType() == EChannelType::China) return;
    LogUtil::Log("ADJustSDK-RecordRevenue! eventId = " + eventKey + ", price = " + GString::ToText(price));
    if (!_isInitialized) {
        // The SDK never started: the revenue would go nowhere.
        LogUtil::LogWarning("ADJustSDK-RecordRevenue dropped,the tracker is not started");
        return;
    }
    const std::string token = Env().AdjustEventToken(eventKey);
    if (token.empty()) {
        LogUtil::LogWarning("ADJustSDK--RecordRevenue,no token for the event " + eventKey);
        return;
    }
    Env().Vendors().attribution.trackRevenue(token, price, "USD");
}

void ADJustSDK::Thresholds(const std::map<std::int32_t, std::string>& table, std::int64_t now,
                           std::int64_t before) {
    for (const auto& [threshold, key] : table) {
        if (now >= threshold && before < threshold) DoRecord(key, kIntl);
    }
}

void ADJustSDK::RecordAdsBtnClick(EAdsSundrys) {
    DoRecord("ad_button_click", kIntl);
}

void ADJustSDK::RecordAdsShowEnd(EAdsSundrys ads, bool success, const std::string&) {
    if (!success) return;
    if (IsRewardedPlacement(ads)) {
        DoRecord("rewarded_end_cn_a", kCn);
        DoRecord("rewarded_end_cn_b", kCn);
        DoRecord("rewarded_end", kIntl);
        const UserData* user = Env().User();
        if (user == nullptr) return;
        const std::int64_t now = Env().NowSeconds();
        const std::int32_t count = user->RewardAdsShowTime;
        if (now / sdk_text::kDaySeconds == user->UserCreateTime / sdk_text::kDaySeconds) {
            if (count == 5) DoRecord("rewarded_day1_5", kIntl);
            if (count == 10) DoRecord("rewarded_day1_10", kIntl);
        }
        const std::int64_t age = now - user->UserCreateTime;
        if (age < sdk_text::kDaySeconds + 1 && count == 1) DoRecord("rewarded_first_24h", kIntl);
        if (age <= 7200 && count == 1) DoRecord("rewarded_first_2h", kIntl);
    } else if (IsInterstitialPlacement(ads)) {
        DoRecord("interstitial_end_cn_a", kCn);
        DoRecord("interstitial_end_cn_b", kCn);
        DoRecord("interstitial_end", kIntl);
    }
}

void ADJustSDK::RecordAdRevenuePaid(AdRevenuePaidData data) {
    LogUtil::Log("ADJustSDK-RecordAdRevenuePaid!!!");
    if (!_isInitialized) {
        LogUtil::LogWarning("ADJustSDK-RecordAdRevenuePaid dropped,the tracker is not started");
        return;
    }
    Env().Vendors().attribution.trackAdRevenue("applovin_max_sdk", data.Revenue, data.Currency,
                                               data.NetworkName, data.AdUnitIdentifier, data.Placement);
}

void ADJustSDK::RecordFuctionBtnClick(ERecordSundryType type, const RecordDatas&) {
    if (V(type) == 96) DoRecord("rate_comment_click", kIntl);
    if (V(type) == 107) DoRecord("purchase_button_click", kIntl);
}

void ADJustSDK::RecordLevelEnd(const LevelEndReport& r) {
    if (V(r.endType) != 88 || !Env().LastChallengeIsNew()) return;
    const std::int32_t level = r.level_id;
    DoRecord("level_win", kIntl);
    if (auto it = CompleteLevelInfoList.find(level); it != CompleteLevelInfoList.end())
        DoRecord(it->second, kIntl);
    if (level == 1 || level == 5 || level == 10 || level == 30 || level == 100) {
        DoRecord("level_" + N(level) + "_cn_a", kCn);
        DoRecord("level_" + N(level) + "_cn_b", kCn);
    }
    const UserData* user = Env().User();
    if (user == nullptr) return;
    const std::int64_t now = Env().NowSeconds();
    const std::int64_t age = now - user->UserCreateTime;
    const bool early = level == 20 || level == 10 || level == 5;
    if (early && now / sdk_text::kDaySeconds == user->UserCreateTime / sdk_text::kDaySeconds)
        DoRecord("day1_level_" + N(level), kIntl);
    if (early && age <= sdk_text::kDaySeconds) DoRecord("first24h_level_" + N(level), kIntl);
    if (age <= 7200) {
        if (level == 10) DoRecord("first2h_level_10_cn", kCn);
        if (level == 5) {
            DoRecord("first2h_level_5", kIntl);
            DoRecord("first2h_level_5_cn", kCn);
        }
    }
}

void ADJustSDK::RecordLevelReborn(ERecordSundryType type, std::int32_t, std::int32_t, std::int32_t) {
    if (V(type) == 81) DoRecord("revive_gold", kIntl);
    DoRecord("revive", kIntl);
}

void ADJustSDK::RecordConsumeGold(ERecordSundryType, std::int32_t, std::int32_t, const std::string&,
                                  std::int32_t) {
    DoRecord("gold_spent", kIntl);
    if (const UserData* user = Env().User())
        Thresholds(ConsumeGoldInfoList, user->ConsumeGold, user->RecordConsumeGold);
}

void ADJustSDK::RecordPropChanged(ERecordSundryType type) {
    if (V(type) == 63 || V(type) == 64) DoRecord("booster_change", kIntl);
}

void ADJustSDK::RecordConsumeProp(ERecordSundryType type, const std::string&, std::int32_t, std::int32_t) {
    if (V(type) != 63 && V(type) != 64) return;
    if (const UserData* user = Env().User())
        Thresholds(ConsumePropInfoList, user->ConsumePropTime, user->RecordConsumePropTime);
}

const std::vector<std::string_view>& ADJustSDK::EventKeys() {
    static const std::vector<std::string_view> keys = {"app_start",
                                                       "app_start_cn_a",
                                                       "app_start_cn_b",
                                                       "new_user_cn",
                                                       "rate_comment_click",
                                                       "purchase_button_click",
                                                       "ad_button_click",
                                                       "rewarded_end",
                                                       "rewarded_end_cn_a",
                                                       "rewarded_end_cn_b",
                                                       "rewarded_day1_5",
                                                       "rewarded_day1_10",
                                                       "rewarded_first_24h",
                                                       "rewarded_first_2h",
                                                       "interstitial_end",
                                                       "interstitial_end_cn_a",
                                                       "interstitial_end_cn_b",
                                                       "level_win",
                                                       "level_complete_1",
                                                       "level_complete_5",
                                                       "level_complete_10",
                                                       "level_complete_50",
                                                       "level_complete_100",
                                                       "level_complete_200",
                                                       "level_complete_300",
                                                       "level_complete_400",
                                                       "level_complete_500",
                                                       "level_complete_600",
                                                       "level_complete_700",
                                                       "level_complete_800",
                                                       "level_complete_900",
                                                       "level_1_cn_a",
                                                       "level_1_cn_b",
                                                       "level_5_cn_a",
                                                       "level_5_cn_b",
                                                       "level_10_cn_a",
                                                       "level_10_cn_b",
                                                       "level_30_cn_a",
                                                       "level_30_cn_b",
                                                       "level_100_cn_a",
                                                       "level_100_cn_b",
                                                       "day1_level_5",
                                                       "first24h_level_5",
                                                       "day1_level_10",
                                                       "first24h_level_10",
                                                       "day1_level_20",
                                                       "first24h_level_20",
                                                       "first2h_level_5",
                                                       "first2h_level_5_cn",
                                                       "first2h_level_10_cn",
                                                       "revive_gold",
                                                       "revive",
                                                       "gold_spent",
                                                       "gold_spent_100",
                                                       "gold_spent_300",
                                                       "gold_spent_500",
                                                       "booster_change",
                                                       "booster_used_1",
                                                       "booster_used_5",
                                                       "booster_used_10",
                                                       "social_bind",
                                                       "social_share",
                                                       "shop_open",
                                                       "day1_online_600",
                                                       "day1_online_1800",
                                                       "realname_done_cn",
                                                       "next_day_login_cn",
                                                       "purchase_x5",
                                                       "purchase_x10",
                                                       "purchase_x20",
                                                       "purchase_revenue",
                                                       "first_purchase_cn",
                                                       "product_endless_1",
                                                       "product_endless_2",
                                                       "product_endless_3",
                                                       "product_endless_4",
                                                       "product_endless_5",
                                                       "product_endless_6",
                                                       "product_endless_7",
                                                       "product_activity_4_1",
                                                       "product_bundle_pack_2",
                                                       "product_bundle_pack_3",
                                                       "product_bundle_pack_4",
                                                       "product_bundle_pack_5",
                                                       "product_bundle_pack_6",
                                                       "product_bundle_pack_7",
                                                       "product_shop_jinbi_1",
                                                       "product_shop_jinbi_2",
                                                       "product_shop_jinbi_3",
                                                       "product_shop_jinbi_4",
                                                       "product_shop_jinbi_5",
                                                       "product_shop_jinbi_6",
                                                       "product_pass",
                                                       "product_special_offer",
                                                       "product_activity_3"};
    return keys;
}

bool ADJustSDK::IsCatalogueProduct(const std::string& name) {
    static const std::array<std::string_view, 23> kNames = {
        "endless_1",     "endless_2",     "endless_3",     "endless_4",     "endless_5",     "endless_6",
        "endless_7",     "activity_4_1",  "bundle_pack_2", "bundle_pack_3", "bundle_pack_4", "bundle_pack_5",
        "bundle_pack_6", "bundle_pack_7", "shop_jinbi_1",  "shop_jinbi_2",  "shop_jinbi_3",  "shop_jinbi_4",
        "shop_jinbi_5",  "shop_jinbi_6",  "pass",          "special_offer", "activity_3"};
    for (std::string_view n : kNames) {
        if (n == name) return true;
    }
    return false;
}

void ADJustSDK::RecordPurchase(const std::string& productId, const std::string&, std::int32_t, bool isSuccess,
                               double price, double, bool isTestOrder) {
    const EServerType server = Env().ServerType();
    LogUtil::Log("ADJustSDK--RecordPurchase,productId = " + productId + ",isSuccess = " + Flag(isSuccess) +
                 ",price = " + GString::ToText(price) + ",isTestOrder = " + Flag(isTestOrder) +
                 ",serverType = " + std::string(NameOf(server)));
    if (isTestOrder && server == EServerType::release) {
        LogUtil::Log("ADJustSDK--RecordPurchase,正式服的测试订单不统计!!!");
        return;
    }
    if (!isSuccess) {
        LogUtil::Log("ADJustSDK--RecordPurchase,支付失败不统计!!!");
        return;
    }
    for (const auto& [times, key] : PurchaseTimeList) {
        for (std::int32_t i = 0; i < times; ++i)
            DoRecord(key, kIntl);  // the repeats stay as the dashboard expects
    }
    RecordRevenue("purchase_revenue", price);
    if (const UserData* user = Env().User(); user != nullptr && !user->HasCharged)
        DoRecord("first_purchase_cn", kCn);
    if (auto name = Env().ShopProductName(productId); name && IsCatalogueProduct(*name))
        DoRecord("product_" + *name, kIntl);
}

void ADJustSDK::RecordLoginSuccess(bool isNewUser) {
    if (isNewUser) DoRecord("new_user_cn", kCn);
}

void ADJustSDK::RecordBindSocialAccount(const std::string&) {
    DoRecord("social_bind", kIntl);
}
void ADJustSDK::RecordShareWithSocialAccount() {
    DoRecord("social_share", kIntl);
}

void ADJustSDK::RecordSundry(ERecordSundryType type, const RecordDatas& datas) {
    switch (V(type)) {
        case 142: DoRecord("shop_open", kIntl); break;
        case 143:
            if (auto now = DataInt(datas, 0), before = DataInt(datas, 1); now && before)
                Thresholds(FirstDayOnlineTimeInfoList, *now, *before);
            break;
        case 144: DoRecord("realname_done_cn", kCn); break;
        case 145:
            if (const UserData* user = Env().User();
                user != nullptr && Env().GameEnterCount() >= 2 &&
                Env().NowSeconds() - user->UserCreateTime > sdk_text::kDaySeconds)
                DoRecord("next_day_login_cn", kCn);
            break;
        default: break;
    }
}

}  // namespace m3
