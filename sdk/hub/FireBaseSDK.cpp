/*
 * Turns game reports into analytics events. OnCreate starts the SDK asynchronously and sets an
 * atomic flag once the dependencies are available; events reported before that are dropped, not
 * queued. Simple events go through DoRecord, which also logs them, while revenue events check the
 * flag once and then call the SDK directly. Milestone events are worked out from the counters and
 * creation time in UserData, and advert revenue is also summed in stored totals that outlast a
 * single report.
 */
#include "sdk/hub/FireBaseSDK.h"

#include "sdk/hub/SdkText.h"

#include "data/UserData.h"

#include "core/log/LogUtil.h"

namespace m3 {

using sdk_text::Flag;
using sdk_text::N;
using sdk_text::V;

namespace {
using plat::sdk::AnalyticsParams;
}  // namespace

// Returns before the outcome is known. The SDK pointer is fetched here so that the continuation
// need not go through Env(); this is captured too, so the tracker must outlive the check.
void FireBaseSDK::OnCreate() {
    LogUtil::Log("FireBaseSDK-init-start!!");
    plat::sdk::AnalyticsSdk* sdk = &Env().Vendors().analytics;
    // The continuation runs on the vendor's worker: it touches only the SDK and the atomic flag.
    sdk->checkAndFixDependencies([this, sdk](std::string status) {
        LogUtil::Log("FireBaseSDK-init-task.Result = " + status);
        if (status != "available") {
            LogUtil::LogError("Could not resolve all Firebase dependencies: " + status);
            return;
        }
        // Subscribing comes before requestToken so that a handler is in place when the token
        // arrives. The token's text is left out of the log.
        sdk->subscribeMessaging(
            [](const std::string&) { LogUtil::Log("FireBaseSDK--Received Registration Token"); },
            [](const std::string& from) {
                LogUtil::Log("Received a new message from: " + LogUtil::ShortText(from, 200));
            });
        sdk->requestToken();
        // Set last, so a true flag means the subscription and token request have already been
        // made.
        initialized_.store(true);
    });
}

// The flag is read once, so the logged state and the decision to send agree. An event that is not
// sent still leaves its log line.
void FireBaseSDK::DoRecord(const std::string& eventName) {
    const bool ready = IsInitialized();
    LogUtil::Log(std::string("RecordFireBase--DoRecord! IsInitialized=") + Flag(ready) +
                 " eventId=" + eventName);
    if (ready) Env().Vendors().analytics.logEvent(eventName);
}

void FireBaseSDK::DoRecord(const std::string& eventName, const std::string& parameterName,
                           std::int64_t parameterValue) {
    const bool ready = IsInitialized();
    LogUtil::Log(std::string("RecordFireBase--DoRecord! IsInitialized=") + Flag(ready) + " eventId=" +
                 eventName + " parameterName=" + parameterName + " parameterValue=" + N(parameterValue));
    if (ready)
        Env().Vendors().analytics.logEvent(eventName,
                                           {{parameterName, static_cast<long long>(parameterValue)}});
}

// Sends an event for each threshold crossed between the two readings, named prefix plus threshold.
// With {100, 300, 500}, going from 90 to 320 sends the 100 and 300 events; going from 320 to 400
// sends none. If before already equals now, nothing is sent.
void FireBaseSDK::Thresholds(const char* prefix, std::initializer_list<std::int32_t> thresholds,
                             std::int64_t now, std::int64_t before) {
    for (std::int32_t t : thresholds) {
        if (now >= t && before < t) DoRecord(prefix + N(t));
    }
}

void FireBaseSDK::RecordLoginSuccess(bool) {
    if (IsInitialized()) Env().Vendors().analytics.logEvent("login");
}

void FireBaseSDK::RecordFuctionBtnClick(ERecordSundryType type, const RecordDatas&) {
    if (V(type) == 96) DoRecord("rategame");
    if (V(type) == 107) DoRecord("purchaseclick");
}

void FireBaseSDK::RecordAdsBtnClick(EAdsSundrys) {
    DoRecord("videoclick");
}

void FireBaseSDK::RecordAdsShowEnd(EAdsSundrys ads, bool success, const std::string&) {
    if (!success) return;
    if (IsRewardedPlacement(ads)) {
        DoRecord("reward");
        const UserData* user = Env().User();
        if (user == nullptr) return;
        const std::int64_t now = Env().NowSeconds();
        const std::int32_t count = user->RewardAdsShowTime;
        // Integer division compares day numbers, not elapsed time: an account created ten seconds
        // before a day boundary is outside its first day twenty seconds later. The counts are
        // matched exactly, so a report at 6 does not make up for one missed at 5.
        if (now / sdk_text::kDaySeconds == user->UserCreateTime / sdk_text::kDaySeconds) {
            if (count == 5) DoRecord("onedvideo5");
            if (count == 10) DoRecord("onedvideo10");
        }
        const std::int64_t age = now - user->UserCreateTime;
        // This window is elapsed time since creation. In whole seconds, less than a day plus one
        // means up to and including a full day. A first advert within 7200 seconds passes both
        // this test and the next.
        if (age < sdk_text::kDaySeconds + 1 && count == 1) DoRecord("h24rv1");
        if (age <= 7200 && count == 1) DoRecord("h2rv1");
    } else if (IsInterstitialPlacement(ads)) {
        DoRecord("inter");
    }
}

// Returning early also leaves the stored totals untouched, so revenue reported before the SDK is
// ready is not added to them.
void FireBaseSDK::RecordAdRevenuePaid(AdRevenuePaidData data) {
    if (!IsInitialized()) {
        LogUtil::LogWarning("RecordFireBase-RecordAdRevenuePaid dropped,the tracker is not started");
        return;
    }
    auto& sdk = Env().Vendors().analytics;
    LogUtil::Log("RecordFireBase-RecordAdRevenuePaid!!!");
    const AnalyticsParams impression = {{"ad_platform", data.AdPlatform},
                                        {"ad_source", data.NetworkName},
                                        {"ad_unit_name", data.AdUnitIdentifier},
                                        {"ad_format", data.AdFormat},
                                        {"value", data.Revenue},
                                        {"currency", data.Currency}};
    sdk.logEvent("ad_impression", impression);
    sdk.logEvent("Ad_Impression_Revenue", impression);
    sdk.logEvent("iaarevenue", {{"currency", data.Currency}, {"value", data.Revenue}});
    // Judges this impression alone, and the thresholds are independent: 0.015 sends the first
    // event, 0.02 sends both.
    for (const auto& [key, threshold] :
         {std::pair{"Single_Ads_Revenue_001", 0.01}, {"Single_Ads_Revenue_002", 0.02}}) {
        LogUtil::Log(std::string("===>>> adKey=") + key + ", adRevenue=" + GString::ToText(threshold) +
                     ", Revenue=" + GString::ToText(data.Revenue));
        if (threshold <= data.Revenue)
            sdk.logEvent(key, {{"value", data.Revenue}, {"currency", data.Currency}});
    }
    // Each key keeps its own running total in storage. When the total reaches the threshold, the
    // whole sum is sent and the count restarts from zero, with no remainder carried over: 0.008
    // stored plus 0.004 sends 0.012 under the 0.01 key, then stores 0.
    for (const auto& [key, threshold] :
         {std::pair{"Total_Ads_Revenue_001", 0.01}, {"Total_Ads_Revenue_002", 0.02}}) {
        const double stored = Env().StoredDouble(key);
        double total = stored + data.Revenue;
        LogUtil::Log(std::string("===>>> adKey=") + key + ", adRevenue=" + GString::ToText(threshold) +
                     ", Revenue=" + GString::ToText(data.Revenue) + ", localAdRevenue=" +
                     GString::ToText(stored) + ", totalAdRevenue=" + GString::ToText(total));
        if (threshold <= total) {
            sdk.logEvent(key, {{"value", total}, {"currency", data.Currency}});
            // Tied to one of the two keys so that the same advert income does not enter this event
            // through both totals. RecordPurchase adds prices to the same event. The string_view
            // makes this a text comparison rather than a pointer comparison.
            if (Env().ChannelType() == EChannelType::VRDA && std::string_view(key) == "Total_Ads_Revenue_001")
                sdk.logEvent("IAAIAP_Revenue", {{"value", total}, {"currency", data.Currency}});
            total = 0;
        }
        // Runs on both paths, saving either the grown total or the zero after a send.
        Env().StoreDouble(key, total);
    }
}

void FireBaseSDK::RecordLevelEnd(const LevelEndReport& r) {
    if (V(r.endType) != 88 || !Env().LastChallengeIsNew()) return;
    const std::int32_t level = r.level_id;
    DoRecord("levelup");
    for (std::int32_t id : CompleteLevelIdList) {
        if (id == level) DoRecord("completelevel" + N(level));
    }
    // The events above need no user data; those below depend on the creation time, so they are
    // skipped without a user.
    const UserData* user = Env().User();
    if (user == nullptr) return;
    const std::int64_t now = Env().NowSeconds();
    const std::int64_t age = now - user->UserCreateTime;
    const bool early = level == 5 || level == 10 || level == 20;
    // Day number here, elapsed time in the next two tests. Level 5 finished an hour after
    // creation, on the same day, sends the oned, h24 and h2 events together.
    if (early && now / sdk_text::kDaySeconds == user->UserCreateTime / sdk_text::kDaySeconds)
        DoRecord("onedlevel" + N(level));
    if (early && age <= sdk_text::kDaySeconds) DoRecord("h24level" + N(level));
    if (level == 5 && age <= 7200) DoRecord("h2level5");
}

void FireBaseSDK::RecordLevelReborn(ERecordSundryType type, std::int32_t, std::int32_t, std::int32_t) {
    // This type sends two events, since the plain "reborn" below goes out for all types.
    if (V(type) == 81) DoRecord("reborncoins", "time", 1);
    DoRecord("reborn");
}

// The arguments are ignored: the milestones come from the user's running total against the
// previously recorded one, so both must be up to date before this call.
void FireBaseSDK::RecordConsumeGold(ERecordSundryType, std::int32_t, std::int32_t, const std::string&,
                                    std::int32_t) {
    DoRecord("usecoin");
    if (const UserData* user = Env().User())
        Thresholds("usecoin", {100, 300, 500}, user->ConsumeGold, user->RecordConsumeGold);
}

void FireBaseSDK::RecordPropChanged(ERecordSundryType type) {
    if (V(type) == 63 || V(type) == 64) DoRecord("useitem");
}

// Sends the numbered "useitem" milestones, while the plain "useitem" comes from RecordPropChanged.
void FireBaseSDK::RecordConsumeProp(ERecordSundryType type, const std::string&, std::int32_t, std::int32_t) {
    if (V(type) == 64) DoRecord("LevelBuff_use");
    if (V(type) != 63 && V(type) != 64) return;
    if (const UserData* user = Env().User())
        Thresholds("useitem", {1, 5, 10}, user->ConsumePropTime, user->RecordConsumePropTime);
}

void FireBaseSDK::RecordBindSocialAccount(const std::string& socialType) {
    if (socialType == "facebook") DoRecord("connectfb");
}

void FireBaseSDK::RecordSundry(ERecordSundryType type, const RecordDatas& datas) {
    if (V(type) == 142) DoRecord("openshop");
    if (V(type) != 143) return;
    // Entry 0 is the new online time and entry 1 the earlier one; if either is missing, nothing is
    // sent. Thresholds are compared in seconds but named in minutes: 500 to 700 crosses 600 and
    // sends "oned10min".
    auto now = DataInt(datas, 0);
    auto before = DataInt(datas, 1);
    if (!now || !before) return;
    for (std::int32_t t : {600, 1800}) {
        if (*now >= t && *before < t) DoRecord("oned" + N(t / 60) + "min");
    }
}

// Matches the product name exactly; an empty result means the product has no event of its own,
// which RecordPurchase tests before sending.
std::string FireBaseSDK::ProductEventName(const std::string& name) {
    static const std::map<std::string, std::string, std::less<>> kEvents = {
        {"endless_1", "iapendless0299"},     {"endless_2", "iapendless0499"},
        {"endless_3", "iapendless0799"},     {"endless_4", "iapendless1499"},
        {"endless_5", "iapendless2999"},     {"endless_6", "iapendless5499"},
        {"endless_7", "iapendless9999"},     {"shop_jinbi_1", "iapcoin0199"},
        {"shop_jinbi_2", "iapcoin0799"},     {"shop_jinbi_3", "iapcoin1499"},
        {"shop_jinbi_4", "iapcoin2999"},     {"shop_jinbi_5", "iapcoin5499"},
        {"shop_jinbi_6", "iapcoin9999"},     {"bundle_pack_2", "iappack0599"},
        {"bundle_pack_3", "iappack0999"},    {"bundle_pack_4", "iappack1999"},
        {"bundle_pack_5", "iappack3999"},    {"bundle_pack_6", "iappack9999"},
        {"bundle_pack_7", "iappack7999"},    {"pass", "iappass0999"},
        {"special_offer", "iapspecial0199"}, {"activity_3", "iapnew0099"},
        {"activity_4_1", "iapreborn0099"}};
    auto it = kEvents.find(name);
    return it == kEvents.end() ? std::string() : it->second;
}

void FireBaseSDK::RecordPurchase(const std::string& productId, const std::string&, std::int32_t,
                                 bool isSuccess, double price, double, bool isTestOrder) {
    const std::optional<std::string> name = Env().ShopProductName(productId);
    const std::string recordKey = name ? ProductEventName(*name) : std::string();
    const EServerType server = Env().ServerType();
    // Logged ahead of the checks, so purchases that are then turned away still leave a trace.
    LogUtil::Log("FireBaseSDK--RecordPurchase,productId = " + productId + ",isSuccess = " + Flag(isSuccess) +
                 ",price = " + GString::ToText(price) + ",isTestOrder = " + Flag(isTestOrder) +
                 ",serverType = " + std::string(NameOf(server)) + " recordKey = " + recordKey);
    if (!sdk_text::ReleasePurchaseCounts("FireBaseSDK", server, isSuccess, isTestOrder)) return;
    if (!IsInitialized()) {
        // Revenue to an SDK that never started goes nowhere.
        LogUtil::LogWarning("FireBaseSDK--RecordPurchase dropped,the tracker is not started");
        return;
    }
    auto& sdk = Env().Vendors().analytics;
    sdk.logEvent("purchase", {{"transaction_id", productId},
                              {"affiliation", std::string("Google Store")},
                              {"currency", std::string("USD")},
                              {"value", GString::ToText(price)}});
    // The same price goes out at one, two and five times its value: 4.99 gives 4.99, 9.98 and
    // 24.95. These values are numbers, whereas "purchase" above carries the price as text.
    sdk.logEvent("iaprevenue", {{"currency", std::string("USD")}, {"value", price}});
    sdk.logEvent("iaprevenue2x", {{"currency", std::string("USD")}, {"value", price * 2}});
    sdk.logEvent("iaprevenue5x", {{"currency", std::string("USD")}, {"value", price * 5}});
    if (Env().ChannelType() == EChannelType::VRDA)
        sdk.logEvent("IAAIAP_Revenue", {{"currency", std::string("USD")}, {"value", price}});
    if (!recordKey.empty()) DoRecord(recordKey);
    // Repeats the event as many times as its key says for this one purchase, so a key of 5 means
    // five sends and five log lines.
    for (const auto& [times, event] : PurchaseTimeList) {
        for (std::int32_t i = 0; i < times; ++i) DoRecord(event);
    }
}

}  // namespace m3
