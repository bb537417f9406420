#pragma once

// CallScheduler: delayed and repeating calls. Each call has an owner and a key; it runs in the task
// phase once its time has come on its clock (game time by default), and is dropped without running
// once the owner is destroyed. Deactivating the owner does not stop it; cancelInvoke and the
// owner's destruction do. A repeating call runs at most once per frame: its next time is the
// previous time plus the period, and never earlier than now (a long frame does not replay the
// missed runs).

#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/time/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class Log;

class CallScheduler {
public:
    CallScheduler(Time& time, Log& log);

    void invoke(Object& owner, std::string key, double delay, std::function<void()> call,
                TimeBase base = TimeBase::Scaled);
    // A period that is not above zero is refused with an error log.
    void invokeRepeating(Object& owner, std::string key, double first, double period,
                         std::function<void()> call, TimeBase base = TimeBase::Scaled);
    void cancelInvoke(const Object& owner, std::string_view key);  // every pending call under the key
    void cancelInvoke(const Object& owner);                        // every pending call of the owner
    bool isInvoking(const Object& owner, std::string_view key) const;
    bool isInvoking(const Object& owner) const;
    std::size_t pendingCount() const;

    // ---- Frame loop only ----
    void beginTaskPhase();  // before the phase's tasks run: calls they schedule wait a frame
    void runTaskPhase();    // runs the calls that are due, in scheduling order

private:
    struct Call {
        Ref<Object> owner;
        std::string key;
        std::function<void()> fn;
        TimeBase base = TimeBase::Scaled;
        double due = 0.0;
        double period = 0.0;  // 0: once
        bool cancelled = false;
    };

    bool isLive(const Call& call) const;

    Time& time_;
    Log& log_;
    std::vector<Call> calls_;
    std::size_t phaseStart_ = SIZE_MAX;  // how many calls there were when the task phase began
    bool running_ = false;
};

}  // namespace m3::plat
