/*
 * Chooses between the device clock and the queried time by one flag, isTimeAvailable_. Tick
 * decides when to ask, ReqestServerTime starts the query, and the two callbacks wired by Subscribe
 * record the result and clear requesting_. The scene form gets its clock, log and network in
 * awake, the explicit form in its constructor; from then on both run the same Tick.
 */
#include "data/ServerTimeManager.h"

#include "core/config/GameConfig.h"

#include "platform/base/Log.h"
#include "platform/net/WebClient.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"

#include <string>
#include <utility>

namespace m3 {

namespace {
// Rounds down rather than toward zero, so half a second before 1970 gives -1, not 0.
int64_t unixSeconds(plat::UtcTime time) {
    return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
}

}  // namespace

ServerTimeManager::ServerTimeManager(const plat::ClockSource& clock, plat::Log& log,
                                     const plat::WebClient& network, std::string server, uint16_t port,
                                     NTPDate::Exchange exchange)
    : clock_(&clock),
      log_(&log),
      network_(&network),
      ownedNtp_(std::make_unique<NTPDate>(clock, log, std::move(server), port, std::move(exchange))) {
    Subscribe(*ownedNtp_);
}

std::optional<int64_t> ServerTimeManager::AnsweredSeconds() {
    const ServerTimeManager* manager = Instance();
    if (!manager || !manager->isTimeAvailable_) return std::nullopt;
    return manager->CurrrentTimeStamp();
}

int64_t ServerTimeManager::NowSeconds() {
    // The clock is null until awake or the explicit constructor has set it, and CurrentTime reads
    // through it while no answer has come.
    if (const ServerTimeManager* manager = Instance(); manager && manager->clock_)
        return manager->CurrrentTimeStamp();
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
        .time_since_epoch()
        .count();
}

void ServerTimeManager::awake() {
    // The explicit form already holds its query, and a live child means the setup has been done; a
    // second query would compete for the same callbacks.
    if (ownedNtp_ || childNtp_.alive()) return;
    plat::Services& services = platform();
    clock_ = &services.time().clock();
    log_ = &services.log();
    network_ = &services.net();
    plat::Node& child = node().createChild(kNtpDateName);
    const GameConfig* config = GameConfig::TryCurrent();
    std::string server = config ? config->NtpServer : std::string();
    // The child is made even without a server; ReqestServerTime then returns before it sets
    // requesting_.
    if (server.empty()) log_->info("ServerTime: no time server is set; the device clock is used");
    NTPDate& ntpDate = child.addComponent<NTPDate>(*clock_, *log_, std::move(server));
    childNtp_ = plat::Ref<NTPDate>(ntpDate);
    Subscribe(ntpDate);
}

void ServerTimeManager::onDestroy() {
    // The child may outlive this component by a moment; its events must not reach it then.
    if (NTPDate* child = childNtp_.get()) {
        child->OnTimeInitialized = {};
        child->OnTimeRequestError = {};
    }
}

void ServerTimeManager::Subscribe(NTPDate& ntpDate) {
    // Both callbacks hold a bare this, so they must be cleared if the query can outlive the
    // manager.
    ntpDate.OnTimeInitialized = [this] { OnTimeRequestSuccess(); };
    ntpDate.OnTimeRequestError = [this] { OnTimeRequestFailed(); };
}

plat::UtcTime ServerTimeManager::CurrentTime() const {
    const NTPDate* ntpDate = Ntp();
    return isTimeAvailable_ && ntpDate ? ntpDate->Date() : clock_->utcNow();
}

int64_t ServerTimeManager::CurrrentTimeStamp() const {
    return unixSeconds(CurrentTime());
}

void ServerTimeManager::ReqestServerTime() {
    NTPDate* ntpDate = Ntp();
    if (requesting_ || !ntpDate || !ntpDate->HasServer()) return;
    log_->info("ServerTime ReqestServerTime");
    // Set before the query starts, so a callback raised during the call would still leave the flag
    // cleared.
    requesting_ = true;
    ntpDate->RefreshNetworkTimeAsync();
}

void ServerTimeManager::Update(float frameSeconds) {
    // The watch runs first, so Tick already sees a result reported in this frame.
    if (ownedNtp_) ownedNtp_->Update();
    Tick(frameSeconds);
}

void ServerTimeManager::update() {
    Tick(static_cast<float>(platform().time().deltaTime()));
}

void ServerTimeManager::Tick(float frameSeconds) {
    // Reads and clears the flag in one step. The first request skips both the countdown and the
    // network check.
    if (std::exchange(firstFrame_, false)) {
        ReqestServerTime();
        return;
    }
    if (isTimeAvailable_ || requesting_) return;
    // At its starting value of 100'000'000 a float moves in steps of 8, so subtracting a frame's
    // 0.02 leaves it unchanged; in effect the countdown begins when a failure sets it to 5. Once
    // it is at or below zero it stays there, and the network is checked each frame until a request
    // goes out.
    if (syncTimeCutDown_ > 0.0f) {
        syncTimeCutDown_ -= frameSeconds;
    } else if (network_->reachability() != plat::NetworkReachability::NotReachable) {
        ReqestServerTime();
    }
}

void ServerTimeManager::OnTimeRequestSuccess() {
    // Must come before the log lines, since CurrentTime returns the queried date only with this
    // flag set.
    isTimeAvailable_ = true;
    requesting_ = false;
    log_->info("ServerTime OnTimeRequestSuccess:" + NTPDate::DateText(CurrentTime()));
    log_->info("ServerTime OnTimeRequestSuccess:" + std::to_string(CurrrentTimeStamp()));
}

void ServerTimeManager::OnTimeRequestFailed() {
    requesting_ = false;
    syncFailedCount_ += 1;
    syncTimeCutDown_ = static_cast<float>(syncInterval);
    log_->info("ServerTime OnTimeRequestFailed");
}

}  // namespace m3
