#pragma once

// ServerTimeManager: a current time the player cannot move by setting the device clock. Until a
// time-server query succeeds it is the device's UTC clock; the first query goes out on the first
// frame, and after a failure the next one 5 s later, once a network is reported. After one
// success it is not queried again during the run. Its owner calls Update each frame. Main thread.

#include "data/NTPDate.h"

#include <cstdint>

namespace m3 {
namespace plat {
class WebClient;
}

class ServerTimeManager {
public:
    static constexpr int32_t syncInterval = 5;

    ServerTimeManager(const plat::ClockSource& clock, plat::Log& log, const plat::WebClient& network,
                      std::string server = NTPDate::kDefaultServer, uint16_t port = NTPDate::NTP_SERVER_PORT);

    plat::UtcTime CurrentTime() const;
    int64_t CurrrentTimeStamp() const;  // whole Unix seconds
    bool IsTimeAvailable() const { return isTimeAvailable_; }
    bool IsRequesting() const { return requesting_; }
    int32_t SyncFailedCount() const { return syncFailedCount_; }

    void ReqestServerTime();
    void Update(float frameSeconds);

private:
    void OnTimeRequestSuccess();
    void OnTimeRequestFailed();

    const plat::ClockSource& clock_;
    plat::Log& log_;
    const plat::WebClient& network_;
    NTPDate ntpDate_;
    bool isTimeAvailable_ = false;
    bool requesting_ = false;
    bool firstFrame_ = true;
    float syncTimeCutDown_ = 100'000'000.0f;
    int32_t syncFailedCount_ = 0;
};

}  // namespace m3
