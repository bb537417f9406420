#pragma once

// SdkEnvironment: everything the SDK adapters read from or hand to the rest of the game, in one
// place: the device setting, the clocks, the channel, server type and language, the player data,
// the shop and product lists, the stored settings, the own server's records and the vendor SDKs
// (the stand-ins of platform/sdk). The game installs GameSdkEnvironment; tests subclass this with
// plain fields. Main thread, except where a vendor answers on its own thread.
//
// Timers: After() queues a call; RunDueTimers() (the hub's frame step) runs those whose time on
// MonotonicSeconds() has come, in due order.

#include "core/config/AppEnums.h"
#include "core/config/GameConfig.h"

#include "platform/sdk/AdvertSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/SocialLoginSdk.h"
#include "platform/sdk/StoreHandlerSdk.h"
#include "platform/sdk/SupportSdk.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

class Channel;
class ProtoRecordBaseReq;
class UserData;

namespace plat {
class NativeBridge;
}

struct SdkVendors {
    plat::sdk::AttributionSdk attribution;
    plat::sdk::AnalyticsSdk analytics;
    plat::sdk::GameAnalyticsSdk gameAnalytics;
    plat::sdk::SupportSdk support;
    plat::sdk::FacebookSdk facebook;
    plat::sdk::AppleAuthSdk apple;
    plat::sdk::StoreHandlerSdk store;
    plat::sdk::AdvertSdk adverts;
};

class SdkEnvironment {
public:
    SdkEnvironment() = default;
    SdkEnvironment(const SdkEnvironment&) = delete;
    SdkEnvironment& operator=(const SdkEnvironment&) = delete;
    virtual ~SdkEnvironment() = default;

    // True on every build given to players; only a test build sets it false.
    virtual bool IsMobileDevice() const = 0;
    virtual bool IsIOS() const { return false; }
    virtual std::int64_t NowSeconds() const = 0;  // the game clock, UTC seconds
    virtual double MonotonicSeconds() const = 0;  // the platform clock, for timers
    virtual EChannelType ChannelType() const = 0;
    virtual const Channel* CurrentChannel() const = 0;  // the channel record with its keys; none when missing
    virtual EServerType ServerType() const = 0;
    virtual ELanguageType Language() const = 0;

    // ---- Player data ----
    virtual UserData* User() = 0;  // none until the player data is loaded
    virtual void MarkUserChanged() {}
    virtual bool LastChallengeIsNew() const = 0;
    virtual std::int32_t SignInDays() const { return 0; }      // consecutive sign-in days stored
    virtual std::int32_t GameEnterCount() const { return 0; }  // times the game was entered
    virtual std::optional<std::int32_t> WinStreakCount() const {
        return std::nullopt;
    }  // the event is active
    virtual bool InLevel() const { return false; }

    // ---- Shop and tables ----
    virtual std::optional<std::string> ProductTitle(const std::string& productId) const = 0;  // payment list
    virtual std::optional<std::string> ShopProductName(
        const std::string& productId) const = 0;  // server shop
    virtual std::optional<std::string> BoosterStoreRowProp(std::int32_t configId) const = 0;
    virtual std::int32_t LevelVersion() const { return 0; }

    // ---- Stored settings, own server ----
    virtual double StoredDouble(const std::string& key) const = 0;
    virtual void StoreDouble(const std::string& key, double value) = 0;
    virtual void SendRecord(std::shared_ptr<ProtoRecordBaseReq> record) = 0;  // queued and cached

    // ---- Platform ----
    virtual plat::NativeBridge* Bridge() = 0;
    // The attribution tracker's deployment token of an event key; empty when the deployment has none.
    virtual std::string AdjustEventToken(const std::string& key) const = 0;
    SdkVendors& Vendors() { return vendors_; }

    // ---- Timers ----
    void After(double seconds, std::function<void()> action);
    void RunDueTimers();
    std::size_t PendingTimers() const { return timers_.size(); }

private:
    struct Timer {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };
    std::vector<Timer> timers_;
    std::uint64_t nextOrder_ = 0;
    SdkVendors vendors_;
};

}  // namespace m3
