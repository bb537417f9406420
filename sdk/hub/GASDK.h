/*
 * Overrides a subset of the SDKBase report hooks and leaves the others to the base class. OnCreate
 * sets the inherited _isInitialized flag, and the hooks then end in a DoRecordWithEventId overload
 * or, for level start and end, also in a progression event.
 */
#pragma once

// GASDK: turns a chosen part of the analytics reports into game-analytics design events (short
// ids, some with a number) and progression events for level start, win and loss. Events made
// before initialisation are logged and dropped. Starts only once the player has consented.

#include "sdk/hub/SDKBase.h"

#include <map>

namespace m3 {

// Keeps no record of earlier reports: besides a constant table it relies only on the inherited
// flag, so each hook depends on its arguments and on what Env() answers at that moment.
class GASDK : public SDKBase {
public:
    static constexpr std::string_view kClassName = "GASDK";
    std::string_view ClassName() const override { return kClassName; }
    // RecordManager::SetConsent has the hub start the consented SDKs before it replays the reports
    // held back until then.
    bool NeedsConsent() const override { return true; }

    // Highest passed level -> rating-prompt number.
    const std::map<std::int32_t, std::int32_t> RateLevelInfoList = {{10, 1},  {50, 2},  {100, 3}, {150, 4},
                                                                    {200, 5}, {250, 6}, {300, 7}};

    void OnCreate() override;
    void RecordAdsBtnClick(EAdsSundrys ads) override;
    void RecordAdsShowEnd(EAdsSundrys ads, bool success, const std::string& error) override;
    // Both numbers go into the id: level 3, step 2 gives level_3_guide2.
    void RecordNewbieGuide(std::int32_t levelId, std::int32_t stepId) override;
    void RecordFuctionBtnClick(ERecordSundryType type, const RecordDatas& datas) override;
    void RecordMissionEnd(const std::string& missionType, std::int32_t missionId,
                          const std::string& missonName, std::int32_t missionLev) override;
    void RecordMissionReward(const std::string& missionType, std::int32_t missionId,
                             const std::string& missonName, std::int32_t missionLev) override;
    void RecordGroup(const std::string& groupType, const std::string& groupId,
                     const std::string& groupName) override;
    void RecordLevelStart(std::int32_t level_type, std::int32_t level_id, std::int32_t remain_energy,
                          std::int32_t remain_infinit_time) override;
    void RecordLevelEnd(const LevelEndReport& report) override;
    void RecordGainGold(ERecordSundryType sourceType, std::int32_t count, std::int32_t remain) override;
    void RecordConsumeGold(ERecordSundryType type, std::int32_t count, std::int32_t remain,
                           const std::string& itemId, std::int32_t itemCount) override;
    void RecordPropChanged(ERecordSundryType type) override;
    // Sends count as the value, once under the source's name if it has one and once under
    // get_prop_from_any_; remain is not used.
    void RecordGainProp(ERecordSundryType type, const std::string& propId, std::int32_t count,
                        std::int32_t remain) override;
    void RecordLevelUseProp(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                            std::int32_t count) override;
    void RecordConsumeProp(ERecordSundryType type, const std::string& propId, std::int32_t remain,
                           std::int32_t count) override;
    // configId does the work here: it selects the store row whose prop names the event, and also
    // yields the tier. Currency, item and cost are not sent.
    void RecordShopTrade(ERecordSundryType shopType, ERecordSundryType currencyType,
                         const std::string& itemType, const std::string& itemName, std::int32_t itemCount,
                         std::int32_t cost, std::int32_t configId) override;
    void RecordPurchaseStart(const std::string& productId, const std::string& productName, std::int32_t count,
                             double price) override;
    void RecordPurchase(const std::string& productId, const std::string& productName, std::int32_t count,
                        bool isSuccess, double price, double price_cn, bool isTestOrder) override;
    void RecordEnergyChanged(ERecordSundryType type, std::int32_t own, std::int32_t changeCount) override;
    void RecordBindSocialAccount(const std::string& socialType) override;
    void RecordSundry(ERecordSundryType type, const RecordDatas& datas) override;

    void DoRecordWithEventId(const std::string& eventId);
    // Use this one when the number should be a value to sum; a number that tells events apart
    // belongs in eventId.
    void DoRecordWithEventId(const std::string& eventId, std::int32_t count);

private:
    // suffix is appended to a string, so it must not be null; RecordFuctionBtnClick passes _close
    // or _goto.
    void RatingEvent(const char* suffix);
};

}  // namespace m3
