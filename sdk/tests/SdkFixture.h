/*
 * FakeEnvironment answers the adapters' queries from public fields that a test sets directly, and
 * keeps what they store or send for later comparison. SetChannel swaps in a channel record with
 * known key texts, Advance moves the monotonic time and runs due timers, and RecordBodies reduces
 * the sent records to the part worth comparing. LogCapture takes over the global log writer while
 * it lives, so it must be created before the code whose lines matter.
 */
#pragma once

// A test environment for the SDK adapters: plain fields for every query, the vendor stand-ins,
// a native bridge on a virtual clock, the own server's records as their JSON bodies, and the log
// lines captured.

#include "sdk/hub/SDKManager.h"
#include "sdk/hub/SdkEnvironment.h"
#include "sdk/hub/SdkKeys.h"

#include "data/UserData.h"
#include "net/api/ProtoRecordBaseReq.h"

#include "core/config/ChannelSettings.h"
#include "core/log/LogUtil.h"

#include "platform/device/NativeBridge.h"
#include "platform/time/VirtualClock.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace m3::sdk_test {

// Distinct sample keys of 8 or more characters, to look for in logs and records.
inline const std::vector<std::string>& SampleSecrets() {
    static const std::vector<std::string> secrets = {"adjAppTok9x", "aiKeyQ7w2e1", "aiDomainZ5.example",
                                                     "aiAppIdP3k8", "evTokAppSt1", "evTokPurc5x"};
    return secrets;
}

class FakeEnvironment : public SdkEnvironment {
public:
    // Choosing a channel here means CurrentChannel gives a record from the start, without any
    // set-up by the test.
    FakeEnvironment() : bridge(clock) { SetChannel(EChannelType::VRDA); }

    // Replaces the whole record, so earlier edits to it are lost and pointers taken from
    // CurrentChannel no longer hold.
    void SetChannel(EChannelType type) {
        channelType = type;
        switch (type) {
            case EChannelType::VRDA: channel = std::make_unique<Channel_VRDA>(); break;
            case EChannelType::Amazon: channel = std::make_unique<Channel_Amazon>(); break;
            case EChannelType::China: channel = std::make_unique<Channel_China>(); break;
            case EChannelType::WeChatMiniGame: channel = std::make_unique<Channel_WeChatMiniGame>(); break;
            // Other channel types share the AllSDK record, while ChannelType still answers with
            // the type that was asked for.
            default: channel = std::make_unique<Channel_AllSDK>(); break;
        }
        // Written after the switch so that each channel type carries the same texts. They equal
        // the first four sample values above and must change together with them.
        channel->Adjust.AppToken = "adjAppTok9x";
        channel->AIHelp.AppKey = "aiKeyQ7w2e1";
        channel->AIHelp.Domain = "aiDomainZ5.example";
        channel->AIHelp.AndroidAppId = "aiAppIdP3k8";
    }

    bool IsMobileDevice() const override { return mobile; }
    std::int64_t NowSeconds() const override { return now; }
    double MonotonicSeconds() const override { return monotonic; }
    EChannelType ChannelType() const override { return channelType; }
    const Channel* CurrentChannel() const override { return channel.get(); }
    EServerType ServerType() const override { return server; }
    ELanguageType Language() const override { return language; }
    // Null when hasUser is off, which lets a test run the adapters with no user present.
    UserData* User() override { return hasUser ? &user : nullptr; }
    void MarkUserChanged() override { ++userChanges; }
    bool LastChallengeIsNew() const override { return lastIsNew; }
    std::int32_t SignInDays() const override { return signInDays; }
    std::int32_t GameEnterCount() const override { return enterCount; }
    std::optional<std::int32_t> WinStreakCount() const override { return winStreak; }
    bool InLevel() const override { return inLevel; }
    std::optional<std::string> ProductTitle(const std::string& id) const override { return find(titles, id); }
    std::optional<std::string> ShopProductName(const std::string& id) const override {
        return find(shopNames, id);
    }
    std::optional<std::string> BoosterStoreRowProp(std::int32_t configId) const override {
        auto it = boosterRows.find(configId);
        return it == boosterRows.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::int32_t LevelVersion() const override { return levelVersion; }
    // A key that was never stored reads as 0.0, the same as a stored zero.
    double StoredDouble(const std::string& key) const override {
        auto it = stored.find(key);
        return it == stored.end() ? 0.0 : it->second;
    }
    void StoreDouble(const std::string& key, double value) override { stored[key] = value; }
    // Keeps the records in sending order, which RecordBodies preserves.
    void SendRecord(std::shared_ptr<ProtoRecordBaseReq> record) override { records.push_back(record); }
    plat::NativeBridge* Bridge() override { return &bridge; }
    std::string AdjustEventToken(const std::string& key) const override {
        // A loaded key set takes over completely, so the two fixed tokens and the "tok_" form
        // apply only without one. For example, a key "abc" then gives "tok_abc".
        if (keys != nullptr) return keys->EventToken(key);
        if (key == "app_start") return "evTokAppSt1";
        if (key == "purchase_x5") return "evTokPurc5x";
        return "tok_" + key;  // a readable token per key keeps the tables short
    }

    // The own server's records: only their own members, the common header left out.
    std::vector<nlohmann::json> RecordBodies() const {
        std::vector<nlohmann::json> bodies;
        // A blank sign-in record supplies the names of the common header members, which saves
        // keeping a separate list of them here.
        const nlohmann::json header = Proto_RecordSignInReq().ToJson();
        for (const auto& r : records) {
            nlohmann::json body = r->ToJson();
            for (const auto& [key, value] : header.items()) {
                // These two names are in the sign-in record but belong to the body. Erasing them
                // would strip the day from a sign-in and the kind from the records.
                if (key != "day" && key != "id") body.erase(key);
            }
            bodies.push_back(body);
        }
        return bodies;
    }

    // The full step is added before timers run. After Advance(10) from 0, a callback that was due
    // at 0.5 therefore reads 10 as the time. The wall time in `now` and the bridge's virtual clock
    // do not move.
    void Advance(double seconds) {
        monotonic += seconds;
        RunDueTimers();
    }

    bool mobile = true;
    // Fixed rather than read from the machine, so results that depend on the time repeat from run
    // to run.
    std::int64_t now = 1'700'000'000;
    double monotonic = 0;
    EChannelType channelType = EChannelType::VRDA;
    std::unique_ptr<Channel> channel;
    EServerType server = EServerType::release;
    ELanguageType language = ELanguageType::English;
    bool hasUser = true;
    UserData user;
    int userChanges = 0;
    bool lastIsNew = true;
    std::int32_t signInDays = 0;
    std::int32_t enterCount = 0;
    std::optional<std::int32_t> winStreak;
    bool inLevel = false;
    std::map<std::string, std::string> titles, shopNames;
    std::map<std::int32_t, std::string> boosterRows;
    std::int32_t levelVersion = 3;
    std::map<std::string, double> stored;
    std::vector<std::shared_ptr<ProtoRecordBaseReq>> records;
    // Not owned, so the key set must outlive its use by this environment.
    const SdkKeys* keys = nullptr;  // when set, the event tokens come from it
    // Must stay declared before the bridge, which is constructed with it. Members are built in
    // this order and destroyed in reverse.
    plat::VirtualClock clock;
    plat::NativeBridge bridge;

private:
    // Tells a missing entry from one that holds an empty text.
    static std::optional<std::string> find(const std::map<std::string, std::string>& m,
                                           const std::string& k) {
        auto it = m.find(k);
        return it == m.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// Captures every log line for the test's life.
class LogCapture {
public:
    // The writer keeps a pointer to this object, so the capture has to stay where it was built.
    // Its mutex already prevents copying and moving.
    LogCapture() {
        LogUtil::SetLogLevelQuiet(E_LogLevel::Info);
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(text);
        });
    }
    // The reset must happen before the object goes, since the installed writer refers to it.
    ~LogCapture() { LogUtil::Reset(); }
    // Returns a copy made under the lock, so the caller can loop over it while other threads go on
    // logging.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Looks inside single lines, so a text split over two lines is not found. The lock is taken by
    // Lines; holding it here as well would deadlock, as the mutex is not recursive.
    bool Contains(std::string_view part) const {
        for (const std::string& line : Lines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The ids of the recorded calls of one operation (first argument of each).
inline std::vector<std::string> FirstArgs(const plat::sdk::SdkRecorder& sdk, std::string_view operation) {
    std::vector<std::string> out;
    // A call without arguments adds an empty text, which keeps one entry per call and the
    // positions aligned.
    for (const auto& call : sdk.callsTo(operation)) out.push_back(call.args.empty() ? "" : call.args.front());
    return out;
}

}  // namespace m3::sdk_test
