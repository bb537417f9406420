#include "data/ServerTimeManager.h"

#include "platform/base/Log.h"
#include "platform/net/WebClient.h"

#include <string>
#include <utility>

namespace m3 {

ServerTimeManager::ServerTimeManager(const plat::ClockSource& clock, plat::Log& log,
                                     const plat::WebClient& network, std::string server, uint16_t port)
    : clock_(clock), log_(log), network_(network), ntpDate_(clock, log, std::move(server), port) {
    ntpDate_.OnTimeInitialized = [this] { OnTimeRequestSuccess(); };
    ntpDate_.OnTimeRequestError = [this] { OnTimeRequestFailed(); };
}

plat::UtcTime ServerTimeManager::CurrentTime() const {
    return isTimeAvailable_ ? ntpDate_.Date() : clock_.utcNow();
}

int64_t ServerTimeManager::CurrrentTimeStamp() const {
    return std::chrono::floor<std::chrono::seconds>(CurrentTime()).time_since_epoch().count();
}

void ServerTimeManager::ReqestServerTime() {
    if (requesting_) return;
    log_.info("ServerTime ReqestServerTime");
    requesting_ = true;
    ntpDate_.RefreshNetworkTimeAsync();
}

void ServerTimeManager::Update(float frameSeconds) {
    ntpDate_.Update();
    if (std::exchange(firstFrame_, false)) {
        ReqestServerTime();
        return;
    }
    if (isTimeAvailable_ || requesting_) return;
    if (syncTimeCutDown_ > 0.0f) {
        syncTimeCutDown_ -= frameSeconds;
    } else if (network_.reachability() != plat::NetworkReachability::NotReachable) {
        ReqestServerTime();
    }
}

void ServerTimeManager::OnTimeRequestSuccess() {
    isTimeAvailable_ = true;
    requesting_ = false;
    log_.info("ServerTime OnTimeRequestSuccess:" + std::to_string(CurrrentTimeStamp()));
}

void ServerTimeManager::OnTimeRequestFailed() {
    requesting_ = false;
    syncFailedCount_ += 1;
    syncTimeCutDown_ = static_cast<float>(syncInterval);
    log_.info("ServerTime OnTimeRequestFailed");
}

}  // namespace m3
