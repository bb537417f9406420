/*
 * Keeps a bounded log of calls in a deque: record() adds at the back, the queries return copies or
 * counts, and clear() starts over, each under one mutex so that calls from several threads do not
 * collide.
 */
#include "platform/sdk/SdkRecorder.h"

#include <algorithm>

namespace m3::plat::sdk {

void SdkRecorder::record(std::string operation, std::vector<std::string> args) {
    std::lock_guard lock(mutex_);
    // With 4096 calls held, the next one first pushes out the oldest and raises dropped_ by one.
    if (calls_.size() >= kMaxCalls) {
        calls_.pop_front();
        ++dropped_;
    }
    calls_.push_back({std::move(operation), std::move(args)});
}

std::size_t SdkRecorder::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::vector<SdkCall> SdkRecorder::calls() const {
    std::lock_guard lock(mutex_);
    // The copy is complete before the lock is released.
    return {calls_.begin(), calls_.end()};
}

std::vector<SdkCall> SdkRecorder::callsTo(std::string_view operation) const {
    std::lock_guard lock(mutex_);
    std::vector<SdkCall> found;
    for (const SdkCall& call : calls_) {
        if (call.operation == operation) found.push_back(call);
    }
    return found;
}

std::size_t SdkRecorder::count(std::string_view operation) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [&](const SdkCall& c) { return c.operation == operation; }));
}

void SdkRecorder::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    // Reset together with the log, so held plus dropped calls equals the calls recorded since the
    // last clear.
    dropped_ = 0;
}

}  // namespace m3::plat::sdk
