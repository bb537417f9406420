#pragma once

// ServerTimeManager: a current time the player cannot move by setting the device clock. Until a
// time-server query succeeds it is the device's UTC clock; the first query goes out on the first
// frame, and after a failure the next one 5 s later, once a network is reported. After one
// success it is not queried again during the run. Main thread.
//
// The game's one is a scene object made on first use by Instance(), kept across scene changes,
// with a child "NtpDate" carrying the query; the frame loop drives both. It asks the game
// configuration's NtpServer; with none set (or no configuration loaded) it asks nothing and the
// device clock is used all run. One built with explicit services owns its query and is driven by
// its owner's Update calls.

#include "data/NTPDate.h"

#include "core/app/SingletonBehaviourWhenNeed.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace m3 {
namespace plat {
class WebClient;
}

class ServerTimeManager : public SingletonBehaviourWhenNeed<ServerTimeManager> {
public:
    static constexpr int32_t syncInterval = 5;
    static constexpr const char* kNtpDateName = "NtpDate";

    // The game's one; none when no game runs.
    static ServerTimeManager* Instance() { return instance(); }
    // The game's one's time once it has answered (made on first use); none before, or without a game.
    static std::optional<int64_t> AnsweredSeconds();
    // The game's one's CurrrentTimeStamp; the device's UTC seconds when no game runs.
    static int64_t NowSeconds();

    ServerTimeManager() = default;  // the scene form: awake makes the "NtpDate" child
    ServerTimeManager(const plat::ClockSource& clock, plat::Log& log, const plat::WebClient& network,
                      std::string server, uint16_t port = NTPDate::NTP_SERVER_PORT,
                      NTPDate::Exchange exchange = NTPDate::UdpExchange);

    plat::UtcTime CurrentTime() const;
    int64_t CurrrentTimeStamp() const;  // whole Unix seconds
    bool IsTimeAvailable() const { return isTimeAvailable_; }
    bool IsRequesting() const { return requesting_; }
    int32_t SyncFailedCount() const { return syncFailedCount_; }

    void ReqestServerTime();          // nothing while one is under way, or with no server set
    void Update(float frameSeconds);  // the explicit form's frame: the query's watch, then the countdown

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void Subscribe(NTPDate& ntpDate);
    void Tick(float frameSeconds);
    NTPDate* Ntp() const { return ownedNtp_ ? ownedNtp_.get() : childNtp_.get(); }
    void OnTimeRequestSuccess();
    void OnTimeRequestFailed();

    const plat::ClockSource* clock_ = nullptr;
    plat::Log* log_ = nullptr;
    const plat::WebClient* network_ = nullptr;
    std::unique_ptr<NTPDate> ownedNtp_;
    plat::Ref<NTPDate> childNtp_;
    bool isTimeAvailable_ = false;
    bool requesting_ = false;
    bool firstFrame_ = true;
    float syncTimeCutDown_ = 100'000'000.0f;
    int32_t syncFailedCount_ = 0;
};

}  // namespace m3
