/*
 * Plays the part of an advert network from scripts: each call is passed to record, and its answer
 * is queued as an event that fires some steps later. step() drives time, counting every queued
 * event down by one and firing those that reach zero. Adverts become ready through load or
 * makeReady, and show uses that readiness up before queuing display, revenue, reward and hide.
 * Listener callbacks run inside step() or a direct fire call, except revenue, which is delivered
 * on its own thread; hence the mutex around the listener.
 */
#include "platform/sdk/AdvertSdk.h"

#include <utility>

namespace m3::plat::sdk {

namespace {
const char* flag(bool v) {
    return v ? "true" : "false";
}
}  // namespace

// Destroying a std::thread that is still joinable ends the process, so the last revenue callback
// is waited for here.
AdvertSdk::~AdvertSdk() {
    join();
}

void AdvertSdk::join() {
    if (revenueThread_.joinable()) revenueThread_.join();
}

void AdvertSdk::setHasUserConsent(bool v) {
    consent_ = v;
    record("setHasUserConsent", {flag(v)});
}
void AdvertSdk::setIsAgeRestrictedUser(bool v) {
    ageRestricted_ = v;
    record("setIsAgeRestrictedUser", {flag(v)});
}
void AdvertSdk::setDoNotSell(bool v) {
    doNotSell_ = v;
    record("setDoNotSell", {flag(v)});
}

void AdvertSdk::initialize(std::function<void()> onInitialized) {
    record("initialize", {flag(consent_), flag(ageRestricted_), flag(doNotSell_)});
    after(1, [this, done = std::move(onInitialized)] {
        // Set before done runs, so a load made from inside done is already accepted.
        initialized_ = true;
        if (done) done();
    });
}

bool AdvertSdk::isInitialized() const {
    return initialized_;
}

void AdvertSdk::setListener(AdvertListener listener) {
    record("setListener");
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

// The lock is held only for the copy, so a callback runs unlocked and may itself call setListener.
AdvertListener AdvertSdk::listenerCopy() const {
    std::lock_guard lock(mutex_);
    return listener_;
}

bool AdvertSdk::isReady(AdKind kind, const std::string& unit) const {
    if (!initialized_) return false;
    const auto found = ready_.find({kind, unit});
    return found != ready_.end() && found->second;
}

void AdvertSdk::load(AdKind kind, const std::string& unit) {
    record("load", {KindName(kind), unit});
    if (!initialized_) return;
    const auto script = loadScripts_.find(kind);
    // A kind without a script fails with "No fill" after one step; an empty error means success.
    // The answer is fixed at this call, so a later scriptLoad does not alter it.
    const AdLoadScript answer = script != loadScripts_.end() ? script->second : AdLoadScript{1, "No fill"};
    after(answer.frames, [this, kind, unit, error = answer.error] {
        const AdvertListener l = listenerCopy();
        if (error.empty()) {
            ready_[{kind, unit}] = true;
            if (l.loaded) l.loaded(kind, unit);
        } else if (l.loadFailed) {
            l.loadFailed(kind, unit, error);
        }
    });
}

void AdvertSdk::show(AdKind kind, const std::string& unit) {
    record("show", {KindName(kind), unit});
    if (!isReady(kind, unit)) return;
    ready_[{kind, unit}] = false;  // an advert plays once
    const auto script = showScripts_.find(kind);
    const AdShowScript play = script != showScripts_.end() ? script->second : AdShowScript{};
    // The readiness is already spent here: an unanswered show gives no event, and the unit needs
    // loading again.
    if (!play.answer) return;
    after(1, [this, kind, unit, play] {
        const AdvertListener l = listenerCopy();
        if (!play.displayError.empty()) {
            if (l.displayFailed) l.displayFailed(kind, unit, play.displayError);
            return;
        }
        if (l.displayed) l.displayed(kind, unit);
        if (play.revenue) {
            AdInfo info = *play.revenue;
            info.adUnitId = unit;
            if (kind == AdKind::Interstitial && info.format == "REWARDED") info.format = "INTER";
            fireRevenue(kind, std::move(info));
        }
        // Both delays count from the display step, and a negative one queues nothing. With 2 and
        // 2, display comes in step 1 and both fire in step 3, the reward first because it was
        // queued first.
        if (kind == AdKind::Rewarded && play.reward && play.rewardFrames >= 0)
            after(play.rewardFrames, [this, unit] { fireReward(unit); });
        if (play.hideFrames >= 0) after(play.hideFrames, [this, kind, unit] { fireHidden(kind, unit); });
    });
}

void AdvertSdk::step() {
    // Events due now; those they queue wait for a later step.
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (--it->frames <= 0) {
            due.push_back(std::move(it->fire));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Fired after the loop because a callback may call after(), which adds to pending_.
    for (auto& fire : due) fire();
}

void AdvertSdk::after(int frames, std::function<void()> fire) {
    pending_.push_back({frames < 1 ? 1 : frames, std::move(fire)});
}

std::size_t AdvertSdk::pendingEvents() const {
    return pending_.size();
}

void AdvertSdk::scriptLoad(AdKind kind, AdLoadScript script) {
    loadScripts_[kind] = std::move(script);
}
void AdvertSdk::scriptShow(AdKind kind, AdShowScript script) {
    showScripts_[kind] = std::move(script);
}
void AdvertSdk::makeReady(AdKind kind, const std::string& unit) {
    ready_[{kind, unit}] = true;
}

void AdvertSdk::fireHidden(AdKind kind, const std::string& unit) {
    record("hidden", {KindName(kind), unit});
    const AdvertListener l = listenerCopy();
    if (l.hidden) l.hidden(kind, unit);
}
void AdvertSdk::fireReward(const std::string& unit) {
    record("rewarded", {unit});
    const AdvertListener l = listenerCopy();
    if (l.rewarded) l.rewarded(unit);
}
void AdvertSdk::fireClick(AdKind kind, const std::string& unit) {
    record("clicked", {KindName(kind), unit});
    const AdvertListener l = listenerCopy();
    if (l.clicked) l.clicked(kind, unit);
}

void AdvertSdk::fireRevenue(AdKind kind, AdInfo info) {
    record("revenue", {KindName(kind), info.adUnitId});
    // Assigning over a joinable std::thread would end the process; waiting also keeps revenue
    // callbacks one at a time, in order.
    join();
    revenueThread_ = std::thread([l = listenerCopy(), kind, info = std::move(info)] {
        if (l.revenuePaid) l.revenuePaid(kind, info);
    });
}

}  // namespace m3::plat::sdk
