#pragma once

// ADJustSDK: the attribution tracker. Starts the attribution SDK with the channel's app token,
// keeps the device ids and the install attribution for the server's request header, and turns
// chosen reports into events. Each event is named by a key; the deployment's token for that key
// is what the SDK gets, and only the key is ever logged. An event is marked for the international
// channels (sent on VRDA and Amazon) or for China, and sent only on its own channel family.
// Starts only once the player has consented.

#include "sdk/hub/SDKBase.h"

#include <map>
#include <vector>

namespace m3 {

class ADJustSDK : public SDKBase {
public:
    static constexpr std::string_view kClassName = "ADJustSDK";
    std::string_view ClassName() const override { return kClassName; }
    bool NeedsConsent() const override { return true; }

    // Threshold tables: key -> event key.
    const std::map<std::int32_t, std::string> CompleteLevelInfoList = [] {
        std::map<std::int32_t, std::string> m;
        for (int n : {1, 5, 10, 50, 100, 200, 300, 400, 500, 600, 700, 800, 900})
            m[n] = "level_complete_" + std::to_string(n);
        return m;
    }();
    const std::map<std::int32_t, std::string> ConsumeGoldInfoList = {
        {100, "gold_spent_100"}, {300, "gold_spent_300"}, {500, "gold_spent_500"}};
    const std::map<std::int32_t, std::string> ConsumePropInfoList = {
        {1, "booster_used_1"}, {5, "booster_used_5"}, {10, "booster_used_10"}};
    const std::map<std::int32_t, std::string> FirstDayOnlineTimeInfoList = {{600, "day1_online_600"},
                                                                            {1800, "day1_online_1800"}};
    const std::map<std::int32_t, std::string> PurchaseTimeList = {
        {5, "purchase_x5"}, {10, "purchase_x10"}, {20, "purchase_x20"}};

    void OnCreate() override;

    std::string ADID();
    std::string IDFA();
    std::string GPSADID();
    std::string Network() const { return attribution_ ? attribution_->network : std::string(); }
    std::string Adgroup() const { return attribution_ ? attribution_->adgroup : std::string(); }
    std::string Campaign() const { return attribution_ ? attribution_->campaign : std::string(); }

    // Sends the event of that key when its mark allows it on this channel and the tracker started.
    void DoRecord(const std::string& eventKey, EChannelType mark);
    void RecordRevenue(const std::string& eventKey, double price);

    void RecordAdsBtnClick(EAdsSundrys ads) override;
    void RecordAdsShowEnd(EAdsSundrys ads, bool success, const std::string& error) override;
    void RecordAdRevenuePaid(AdRevenuePaidData data) override;
    void RecordFuctionBtnClick(ERecordSundryType type, const RecordDatas& datas) override;
    void RecordLevelEnd(const LevelEndReport& report) override;
    void RecordLevelReborn(ERecordSundryType type, std::int32_t level_type, std::int32_t level_id,
                           std::int32_t reborn_time) override;
    void RecordConsumeGold(ERecordSundryType type, std::int32_t count, std::int32_t remain,
                           const std::string& itemId, std::int32_t itemCount) override;
    void RecordPropChanged(ERecordSundryType type) override;
    void RecordConsumeProp(ERecordSundryType type, const std::string& propId, std::int32_t remain,
                           std::int32_t count) override;
    void RecordPurchase(const std::string& productId, const std::string& productName, std::int32_t count,
                        bool isSuccess, double price, double price_cn, bool isTestOrder) override;
    void RecordLoginSuccess(bool isNewUser) override;
    void RecordBindSocialAccount(const std::string& socialType) override;
    void RecordShareWithSocialAccount() override;
    void RecordSundry(ERecordSundryType type, const RecordDatas& datas) override;

    // Every event key the deployment gives a token.
    static const std::vector<std::string_view>& EventKeys();
    // The product names that have an event of their own.
    static bool IsCatalogueProduct(const std::string& name);

private:
    void Thresholds(const std::map<std::int32_t, std::string>& table, std::int64_t now, std::int64_t before);

    std::string adid_, idfa_;
    std::shared_ptr<std::string> gpsAdid_ = std::make_shared<std::string>();
    bool gpsAsked_ = false;
    std::optional<plat::sdk::Attribution> attribution_;
};

}  // namespace m3
