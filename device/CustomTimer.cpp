/*
 * Each countdown carries two stamps, boot-clock seconds and server seconds, and a tick takes off
 * what has passed since the stamp in use, then moves it on. HandleTimer brings the whole list to
 * date before HandleSingleTimeDataAction calls listeners and removes what has ended. The
 * constructor reads the last-close marks and the stored list before its first tick, because that
 * tick writes new marks. Listeners are not stored, so they must be attached again after a restart.
 */
#include "device/CustomTimer.h"

#include "device/TimeManager.h"

#include "core/log/LogUtil.h"

#include "platform/storage/Prefs.h"
#include "platform/time/ClockSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

namespace m3 {

namespace {
constexpr std::string_view kListenerFailed = "执行计时器回调出错,此回调将移除出回调列表.捕获错误，e = ";

std::string whatOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Stored values are outside input: differences and sums saturate instead of overflowing.
int64_t minus(int64_t a, int64_t b) {
    // Only a negative b can push the result past the top, so its sign picks the limit: INT64_MIN -
    // 1 stays INT64_MIN.
    int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? INT64_MAX : INT64_MIN;
}
int64_t plus(int64_t a, int64_t b) {
    int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

// Runs one listener; false when it is gone or threw (it is then dropped).
template <class D, class... A>
bool runListener(const D& listener, const std::string& prefix, A... args) {
    try {
        return listener.call(args...) == plat::CallResult::Done;
    } catch (...) {
        LogUtil::LogError(prefix + std::string(kListenerFailed) + whatOf(std::current_exception()));
        return false;
    }
}
}  // namespace

std::string TimerData::ToString() const {
    if (!LogUtil::CanShowLog()) return {};
    return "Flag = " + Flag + ",LeftTime = " + std::to_string(LeftTime) +
           ",ElapsedRealtime = " + std::to_string(ElapsedRealtime) +
           ",ServerTimestamp = " + std::to_string(ServerTimestamp);
}

void TimerData::InvokeTimeChanged(int64_t time) {
    if (!OnTimeChanged.isGone() && !runListener(OnTimeChanged, "", time)) OnTimeChanged = {};
    // The loop walks a copy, because a listener may add or remove keys while it runs and so
    // invalidate iterators into the live list. Removal goes by key, since positions may have
    // moved.
    for (const auto& [key, listener] : std::vector(OnTimeChangedDic)) {
        if (listener.isGone() || !runListener(listener, Flag + " ", time)) {
            std::erase_if(OnTimeChangedDic, [&](const auto& entry) { return entry.first == key; });
            // A listener that threw also loses its completion entry; one that is gone leaves that
            // entry for InvokeTimeOver to drop.
            if (!listener.isGone())
                std::erase_if(OnCompleteDic, [&](const auto& entry) { return entry.first == key; });
        }
    }
}

void TimerData::InvokeTimeOver() {
    if (!OnComplete.isGone() && !runListener(OnComplete, "")) OnComplete = {};
    for (const auto& [key, listener] : std::vector(OnCompleteDic))
        if (listener.isGone() || !runListener(listener, ""))
            std::erase_if(OnCompleteDic, [&](const auto& entry) { return entry.first == key; });
}

CustomTimer::CustomTimer(const plat::ClockSource& clock, plat::Prefs& prefs) : clock_(clock), prefs_(prefs) {
    lastCloseElapsed_ = TimeManager::ReadStored(prefs_, kLastCloseElapsedKey);
    lastCloseTime_ = TimeManager::ReadStored(prefs_, kLastCloseTimeKey);
    lastCloseLocal_ = TimeManager::ReadStored(prefs_, kLastCloseLocalTimeKey);
    load();
    // No listener or server clock is set yet, so this tick measures by boot or wall time, and a
    // stored countdown that ran out while the game was closed is removed without a completion
    // call.
    HandleTimer();
}

void CustomTimer::load() {
    const std::string text = prefs_.getString(kTimerDataCacheKey);
    if (text.empty()) return;
    std::vector<std::shared_ptr<TimerData>> loaded;
    // Entries gather in a local list that replaces timers_ only once all are read, so one
    // malformed entry gives up the whole list, not half of it. A missing number counts as 0.
    try {
        const nlohmann::json list = nlohmann::json::parse(text);
        for (const nlohmann::json& entry : list.get_ref<const nlohmann::json::array_t&>()) {
            // Whole numbers only: a fraction or a huge float is no countdown.
            auto whole = [&entry](const char* key) -> int64_t {
                auto it = entry.find(key);
                if (it == entry.end()) return 0;
                if (!it->is_number_integer())
                    throw std::runtime_error(std::string(key) + " is not a whole number");
                return it->get<int64_t>();
            };
            auto data = std::make_shared<TimerData>();
            data->Flag = entry.value("Flag", std::string());
            data->LeftTime = whole("LeftTime");
            data->ElapsedRealtime = whole("ElapsedRealtime");
            data->ServerTimestamp = whole("ServerTimestamp");
            loaded.push_back(std::move(data));
        }
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("TimerDataCache cannot be read: ") + e.what());
        return;
    }
    timers_ = std::move(loaded);
}

void CustomTimer::Save() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& data : timers_)
        list.push_back({{"LeftTime", data->LeftTime},
                        {"Flag", data->Flag},
                        {"ElapsedRealtime", data->ElapsedRealtime},
                        {"ServerTimestamp", data->ServerTimestamp}});
    try {
        prefs_.setString(kTimerDataCacheKey, list.dump());
    } catch (const std::exception& e) {  // a flag that is not UTF-8
        LogUtil::LogError(std::string("TimerDataCache cannot be written: ") + e.what());
    }
}

int64_t CustomTimer::localNow() const {
    const auto millis = clock_.utcNow().time_since_epoch().count();
    // Rounds to the nearest second, halves away from zero: 1499 gives 1, 1500 gives 2 and -1500
    // gives -2.
    return (millis + (millis >= 0 ? 500 : -500)) / 1000;
}

int64_t CustomTimer::GetElapsedRealtime() const {
    const int64_t elapsed = clock_.bootMillis() / 1000;
    if (elapsed < 1) LogUtil::LogError("GetElapsedRealtime error,ElapsedRealtime should not be zero!");
    return elapsed;
}

void CustomTimer::Update(float frameSeconds) {
    saveAccumulator_ += frameSeconds;
    if (saveAccumulator_ >= SAVE_RATE) {
        saveAccumulator_ = 0.0f;
        Save();
    }
    // Resetting to zero drops the overshoot, which does not slow the countdowns because
    // HandleTimer measures by the clocks. With frames of 0.4 s the tick comes at 1.2 s.
    tickAccumulator_ += frameSeconds;
    if (tickAccumulator_ < UPDATE_RATE) return;
    tickAccumulator_ = 0.0f;
    HandleTimer();
}

void CustomTimer::HandleTimer() {
    currentElapsed_ = GetElapsedRealtime();
    const bool firstTick = std::exchange(firstTick_, false);
    for (const auto& data : timers_) {
        if (serverTime_) {
            const int64_t serverNow = serverTime_();
            // A server clock that steps back takes nothing off, and the stamp follows it: 1000 to
            // 990 costs 0, then 995 costs 5.
            data->LeftTime =
                minus(data->LeftTime, std::max<int64_t>(0, minus(serverNow, data->ServerTimestamp)));
            data->ServerTimestamp = serverNow;
        } else {
            const int64_t byBoot = minus(currentElapsed_, data->ElapsedRealtime);
            if (byBoot >= 0) {
                data->LeftTime = minus(data->LeftTime, byBoot);
            } else if (firstTick && lastCloseLocal_ > 0) {
                // The device was restarted while the game was closed: the boot clock began again,
                // so the closed period comes off by wall time.
                const int64_t beforeClose =
                    std::max<int64_t>(0, minus(lastCloseElapsed_, data->ElapsedRealtime));
                // The stored list can be older than the last-close marks, so beforeClose adds what
                // ran between them. Example: 600 left at boot second 1000, last marks at boot
                // second 1003 and wall second 50000, reopened at wall second 50120 and boot second
                // 40. 40 - 1000 is negative, so 120 + 3 comes off and 477 is left.
                data->LeftTime =
                    minus(data->LeftTime,
                          plus(std::max<int64_t>(0, minus(localNow(), lastCloseLocal_)), beforeClose));
            }
        }
        // Moves on in server mode too, so a later return to the boot clock takes off only the time
        // since the last tick.
        data->ElapsedRealtime = currentElapsed_;
    }
    // From the last to the first; a listener may change the list, so each step looks again.
    for (std::size_t i = timers_.size(); i-- > 0;) {
        // If the listener at index 3 of four removes three entries, indexes 2 and 1 are past the
        // end and skipped, and index 0 is handled.
        if (i >= timers_.size()) continue;
        HandleSingleTimeDataAction(timers_[i]);
    }
    const int64_t local = localNow();
    TimeManager::WriteStored(prefs_, kLastCloseElapsedKey, currentElapsed_);
    TimeManager::WriteStored(prefs_, kLastCloseTimeKey, serverTime_ ? serverTime_() : local);
    TimeManager::WriteStored(prefs_, kLastCloseLocalTimeKey, local);
}

void CustomTimer::HandleSingleTimeDataAction(const std::shared_ptr<TimerData>& held) {
    const std::shared_ptr<TimerData> data = held;  // kept alive while its listeners run
    data->InvokeTimeChanged(data->LeftTime);
    // Checked after the listeners, so one of them can still extend the countdown with AddTime. The
    // erase comes before InvokeTimeOver, so a completion listener can start the same flag anew.
    if (!data->IsTimerOver()) return;
    LogUtil::Log("计时器" + data->Flag + "结束，并移除计时器!");
    std::erase(timers_, data);
    data->InvokeTimeOver();
}

std::shared_ptr<TimerData> CustomTimer::find(const std::string& flag) const {
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [&](const auto& data) { return data->Flag == flag; });
    return it == timers_.end() ? nullptr : *it;
}

void CustomTimer::SetTimerListener(const std::string& flag, int64_t seconds, TimerData::Complete onComplete,
                                   TimerData::TimeChanged onTimeChanged) {
    if (flag.empty()) {
        LogUtil::LogError("SetTimerListener error,flag can not be null!!!");
        return;
    }
    std::shared_ptr<TimerData> data = find(flag);
    // A known flag keeps its stamps and gets a new time. A new one needs the server stamp: with 0
    // there, the next server tick would take off the whole Unix time.
    if (!data) {
        data = std::make_shared<TimerData>();
        data->Flag = flag;
        data->ElapsedRealtime = currentElapsed_;
        if (serverTime_) data->ServerTimestamp = serverTime_();
        timers_.push_back(data);
    }
    data->LeftTime = seconds;
    LogUtil::Log("SetTimerListener,data = " + data->ToString());
    if (!onTimeChanged.isGone()) data->OnTimeChanged = std::move(onTimeChanged);
    if (!onComplete.isGone()) data->OnComplete = std::move(onComplete);
    // A time below 1 ends the countdown within this call: with seconds = 0 it has left the list
    // before the caller gets control back.
    HandleSingleTimeDataAction(data);
}

void CustomTimer::AddListenerToExistTimer(const std::string& flag, const std::string& key,
                                          TimerData::TimeChanged onTimeChanged,
                                          TimerData::Complete onComplete) {
    LogUtil::Log("AddListenerToExistTimer,flag = " + flag + ",posFlag = " + key);
    std::shared_ptr<TimerData> data = find(flag);
    if (!data) {
        LogUtil::LogWarning("AddListenerToExistTimer失败,暂无" + flag + "计时器");
        return;
    }
    // A known key is replaced in place and keeps its turn in the calling order; a new key goes
    // last.
    auto put = [&](auto& dic, auto listener) {
        auto it = std::find_if(dic.begin(), dic.end(), [&](const auto& entry) { return entry.first == key; });
        if (it != dic.end())
            it->second = std::move(listener);
        else
            dic.emplace_back(key, std::move(listener));
    };
    put(data->OnTimeChangedDic, std::move(onTimeChanged));
    put(data->OnCompleteDic, std::move(onComplete));
    HandleSingleTimeDataAction(data);
}

void CustomTimer::RemoveTimerListerner(const std::string& flag, const std::string& key) {
    std::shared_ptr<TimerData> data = find(flag);
    if (!data) {
        LogUtil::Log("RemoveTimerListerner失败,列表里暂无" + flag);
        return;
    }
    // Listeners set through SetTimerListener have no key and stay, and the countdown runs on.
    std::erase_if(data->OnTimeChangedDic, [&](const auto& entry) { return entry.first == key; });
    std::erase_if(data->OnCompleteDic, [&](const auto& entry) { return entry.first == key; });
}

void CustomTimer::RemoveTimer(const std::string& flag, bool invokeComplete) {
    std::shared_ptr<TimerData> data = find(flag);
    if (!data) return;
    LogUtil::Log("移除Timer,data = " + data->ToString());
    // Erased before the listeners run, so they can set the same flag again; data keeps the object
    // alive meanwhile.
    std::erase(timers_, data);
    if (!invokeComplete) return;
    data->LeftTime = 0;
    data->InvokeTimeChanged(0);
    data->InvokeTimeOver();
}

int64_t CustomTimer::GetLeftTime(const std::string& flag) const {
    std::shared_ptr<TimerData> data = find(flag);
    return data ? data->LeftTime : 0;
}

void CustomTimer::SetLeftTime(const std::string& flag, int64_t seconds) {
    std::shared_ptr<TimerData> data = find(flag);
    if (!data) {
        LogUtil::LogError("设置剩余时间失败," + flag + "没有计时器，需要新设置一个计时器!");
        return;
    }
    // No listener is called here; a value below 1 is ended by the next tick.
    data->LeftTime = seconds;
    LogUtil::Log("SetTime,flag = " + flag + ",time = " + std::to_string(seconds));
}

void CustomTimer::AddTime(const std::string& flag, int64_t seconds) {
    std::shared_ptr<TimerData> data = find(flag);
    if (!data) {
        LogUtil::LogError("添加剩余时间失败," + flag + "没有计时器，需要新设置一个计时器!");
        return;
    }
    data->LeftTime = plus(data->LeftTime, seconds);
    LogUtil::Log("AddTime,flag = " + flag + ",time = " + std::to_string(seconds) +
                 ",LeftTime = " + std::to_string(data->LeftTime));
}

void CustomTimer::SetServerTimestamp(GetServerTimestampHandler source) {
    serverTime_ = std::move(source);
    if (!serverTime_) return;
    const int64_t now = serverTime_();
    // Running countdowns start from the new clock's present. Left at a stamp of 0, one with 60 s
    // would be over at the next tick.
    for (const auto& data : timers_)
        if (data->LeftTime > 0) data->ServerTimestamp = now;
}

}  // namespace m3
