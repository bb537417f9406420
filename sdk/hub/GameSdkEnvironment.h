#pragma once

// GameSdkEnvironment: the SDK adapters' view of the running game: the platform's device setting,
// clock and native bridge, the game clock, the channel settings (with the deployment keys filled
// in), the game configuration, the player data, the stored settings and the game server's queue.
// Lists that have not landed yet (the payment products, the shop's product names, the booster
// store rows) answer none, so the events that need them are not sent. Main thread only.

#include "sdk/hub/SdkEnvironment.h"

namespace m3 {

class GameSdkEnvironment : public SdkEnvironment {
public:
    // True in every build given to players, whatever machine or device profile it runs on; only
    // a test sets the editor behaviour (rewards granted at once, support closed).
    bool IsMobileDevice() const override;
    static void SetOffDeviceForTests(bool offDevice);
    std::int64_t NowSeconds() const override;
    double MonotonicSeconds() const override;
    EChannelType ChannelType() const override;
    const Channel* CurrentChannel() const override;
    EServerType ServerType() const override;
    ELanguageType Language() const override;
    UserData* User() override;
    void MarkUserChanged() override;
    bool LastChallengeIsNew() const override;
    std::int32_t SignInDays() const override;
    std::int32_t GameEnterCount() const override;
    bool InLevel() const override;
    std::optional<std::string> ProductTitle(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> ShopProductName(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> BoosterStoreRowProp(std::int32_t) const override { return std::nullopt; }
    std::int32_t LevelVersion() const override;
    double StoredDouble(const std::string& key) const override;
    void StoreDouble(const std::string& key, double value) override;
    void SendRecord(std::shared_ptr<ProtoRecordBaseReq> record) override;
    plat::NativeBridge* Bridge() override;
    std::string AdjustEventToken(const std::string& key) const override;
};

}  // namespace m3
