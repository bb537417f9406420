#pragma once

// GameSdkEnvironment: the SDK adapters' view of the running game: the platform's device setting,
// clock and native bridge, the game clock, the channel settings (with the deployment keys filled
// in), the game configuration, the player data, the stored settings and the game server's queue.
// Product titles and names come from the server client's shop list, the booster-store rows from
// the tables, the win streak from the server client's event and the stored count; whether a level
// is being played is asked of the shell (the battle sits beside this library). Main thread only.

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
    std::optional<std::int32_t> WinStreakCount() const override;
    bool InLevel() const override;
    // The shell's answer to "is a level being played"; none: never.
    static void SetInLevelQuery(std::function<bool()> query);
    std::optional<std::string> ProductTitle(const std::string& productId) const override;
    std::optional<std::string> ShopProductName(const std::string& productId) const override;
    std::optional<std::string> BoosterStoreRowProp(std::int32_t configId) const override;
    std::int32_t LevelVersion() const override;
    double StoredDouble(const std::string& key) const override;
    void StoreDouble(const std::string& key, double value) override;
    void SendRecord(std::shared_ptr<ProtoRecordBaseReq> record) override;
    plat::NativeBridge* Bridge() override;
    std::string AdjustEventToken(const std::string& key) const override;
};

}  // namespace m3
