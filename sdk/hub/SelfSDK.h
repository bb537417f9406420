/*
 * Declares an adapter whose overrides each turn one report into at most one record for the game's
 * own server. It has no fields of its own; what it needs beyond the arguments comes from the
 * environment it reaches through its base class. The two static functions supply the texts for
 * reasons and advert positions.
 */
#pragma once

// SelfSDK: sends a chosen part of the analytics reports to the game's own server as
// "background_log" records, queued and cached (fire and forget). No creation hook of its own;
// records flow only once the player has consented, like the other trackers'.

#include "sdk/hub/SDKBase.h"

namespace m3 {

class SelfSDK : public SDKBase {
public:
    static constexpr std::string_view kClassName = "SelfSDK";
    std::string_view ClassName() const override { return kClassName; }
    // The answer is constant: it does not vary with the server type or the device.
    bool NeedsConsent() const override { return true; }

    static std::string GetRecordStr(ERecordSundryType type, const std::string& itemId,
                                    std::int32_t itemCount);
    // Static, like GetRecordStr, because the text depends on the arguments alone and can be had
    // without an adapter.
    static std::string GetAdsPosStr(EAdsSundrys adPos);

    void RecordAdsShowEnd(EAdsSundrys ads, bool success, const std::string& error) override;
    void RecordSignIn(std::int32_t day) override;
    void RecordLevelStart(std::int32_t level_type, std::int32_t level_id, std::int32_t remain_energy,
                          std::int32_t remain_infinit_time) override;
    void RecordLevelEnd(const LevelEndReport& report) override;
    void RecordLevelReborn(ERecordSundryType type, std::int32_t level_type, std::int32_t level_id,
                           std::int32_t reborn_time) override;
    void RecordOneStarError(std::int32_t level_id, std::int32_t target, std::int32_t result) override;
    // In the gold, ticket and prop hooks, count and remain reach the record unchanged, with no
    // range check.
    void RecordGainGold(ERecordSundryType sourceType, std::int32_t count, std::int32_t remain) override;
    void RecordConsumeGold(ERecordSundryType type, std::int32_t count, std::int32_t remain,
                           const std::string& itemId, std::int32_t itemCount) override;
    void RecordGainPetTicket(const std::string& from, std::int32_t count, std::int32_t remain) override;
    void RecordConsumePetTicket(const std::string& use_type, std::int32_t count,
                                std::int32_t remain) override;
    void RecordGainProp(ERecordSundryType type, const std::string& propId, std::int32_t count,
                        std::int32_t remain) override;
    void RecordLevelUseProp(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                            std::int32_t count) override;
    // The product name, count and price_cn are not used, and price appears in the log line only.
    void RecordPurchase(const std::string& productId, const std::string& productName, std::int32_t count,
                        bool isSuccess, double price, double price_cn, bool isTestOrder) override;
};

}  // namespace m3
