#pragma once

// FireBaseSDK: the app-analytics tracker. Starts after the vendor's dependency check (answered on
// a worker thread), subscribes to messaging, and turns chosen reports into readable events with
// revenue events for adverts and purchases. The messaging token is never logged. Starts only once
// the player has consented.

#include "sdk/hub/SDKBase.h"

#include <atomic>
#include <map>
#include <vector>

namespace m3 {

class FireBaseSDK : public SDKBase {
public:
    static constexpr std::string_view kClassName = "FireBaseSDK";
    std::string_view ClassName() const override { return kClassName; }
    bool NeedsConsent() const override { return true; }
    bool IsInitialized() const override { return initialized_.load(); }

    const std::map<std::int32_t, std::string> PurchaseTimeList = {
        {5, "iap5x"}, {10, "iap10x"}, {20, "iap20x"}};
    const std::vector<std::int32_t> CompleteLevelIdList = {1,   5,   10,  50,  100, 200, 300,
                                                           400, 500, 600, 700, 800, 900};

    void OnCreate() override;

    void DoRecord(const std::string& eventName);
    void DoRecord(const std::string& eventName, const std::string& parameterName,
                  std::int64_t parameterValue);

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
    void RecordSundry(ERecordSundryType type, const RecordDatas& datas) override;

    // A shop product name's purchase event; empty for a name not in the table.
    static std::string ProductEventName(const std::string& name);

private:
    void Thresholds(const char* prefix, std::initializer_list<std::int32_t> thresholds, std::int64_t now,
                    std::int64_t before);

    std::atomic<bool> initialized_{false};
};

}  // namespace m3
