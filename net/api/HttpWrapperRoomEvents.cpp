// HttpWrapper: what the room-ranking events share: their requests, the presence of their list
// element, the reminders' clock and the slots the list and the level hooks call.

#include "net/api/HttpWrapper.h"

#include "core/config/GameConfig.h"

namespace m3 {

// Holds helpers for the ranking events and connects those events to the wrapper's generic activity
// handling. Five small modules translate the common hooks (set up, list entry, level start, win,
// mission complete) into the wrapper's event-specific methods and keep no state of their own here.
// UseRoomEventModules registers them by activity type and fills the slots through which other code
// asks about an event. Until it has run, those slots are not filled from here, and
// TeamCollectionOpensOn depends on one of them.
bool HttpWrapper::ListHoldsInvalidEvent(std::int32_t eventId) const {
    for (const auto& info : ActivityList)
        if (info && info->event_id == eventId) return !info->IsValid();
    return false;
}

std::int64_t HttpWrapper::RoomCountdownLeft(const char* flag) const {
    return GetActivityTime(flag, 0, false);
}

std::int32_t HttpWrapper::LocalWeekday(std::int64_t serverSeconds) const {
    // The offset's count is added to seconds, so it has to be in seconds as well.
    const std::int64_t local = serverSeconds + platform().time().localOffset().count();
    // Rounds down rather than toward zero, so times before 1970 fall on the right day: -1 gives
    // (-1 - 86399) / 86400 = -1, where plain division would give day 0.
    const std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    // The result runs from 0 for Sunday to 6 for Saturday: day 0 gives 4. The added 7 repairs the
    // negative remainder: day -5 gives -1, then 6, a Saturday.
    return static_cast<std::int32_t>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

void HttpWrapper::ScheduleRoomReminder(std::int32_t id, const char* textKey, std::int64_t delaySeconds) {
    // A delay of zero or less means the moment has already come, so no reminder is set.
    if (notifications_ == nullptr || delaySeconds <= 0) return;
    const GameConfig* config = GameConfig::TryCurrent();
    // The scheduler gets a point in time, not a delay, hence the current time is added. Without a
    // loaded config the title is empty but the reminder is still set.
    notifications_->Schedule(id, config != nullptr ? config->AppName : std::string(),
                             ActivityHostOrNone().GetLocalizeValue(textKey), GetCurrentTime() + delaySeconds);
}

std::int64_t HttpWrapper::WeekDayDelay(std::int32_t weekDay, const char* clock) const {
    return CalWeekDayEndTimeSeconds(GetCurrentTime(), platform().time().localOffset().count(), weekDay,
                                    clock);
}

bool HttpWrapper::TeamCollectionOpensOn(std::int32_t weekDay) const {
    const auto& slot = activitySlots_.TeamCollectionOpenWeekday;
    // An unfilled slot and a slot that knows no day both end as nullopt, and the answer is then
    // false for every weekday.
    const std::optional<std::int32_t> day = slot ? slot() : std::nullopt;
    return day && *day == weekDay;
}

namespace {

// Passes on both the level start's counting flag and the amount added by a win, as the team
// collection module does.
class MedalModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetMedalActivity(fromServer); }
    std::shared_ptr<ActivityUserData> ListEntry() const override {
        return wrapper_.GetMedalActivityListReqData();
    }
    void OnLevelStart(bool counts, std::int32_t) override { wrapper_.CheckMedalAcitvityIntoBattle(counts); }
    void OnVictory(std::int32_t add) override { wrapper_.CheckMedalAcitvityWinBattle(add); }
};

// Only a win matters to this event: the amount is ignored and level starts are not overridden.
class SpeedRaceModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetSpeedRaceActivity(fromServer); }
    std::shared_ptr<ActivityUserData> ListEntry() const override {
        return wrapper_.GetSpeedRaceListReqData();
    }
    void OnVictory(std::int32_t) override { wrapper_.CheckSpeedRaceActivityWinBattle(); }
};

// Listens to mission completion instead of victory. The hook's arguments are ignored; the battle
// count comes from the client services, or is 0 when there are none.
class AnHourPKModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetAnHourPKActivity(fromServer); }
    std::shared_ptr<ActivityUserData> ListEntry() const override { return wrapper_.GetAnHourPKListReqData(); }
    void OnMissionComplete(std::int32_t, CollectionItemType) override {
        const ServerClientServices* services = wrapper_.ClientServices();
        wrapper_.CheckAnHourPKActivityWinBattle(services != nullptr ? services->GetAnHourPKBattleCount() : 0);
    }
};

// Follows both level start and victory but drops their arguments, so a start is reported whether
// or not it counts.
class EndlessModeModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetEndlessModeActivity(fromServer); }
    std::shared_ptr<ActivityUserData> ListEntry() const override {
        return wrapper_.GetEndlessModeActivityListReqData();
    }
    void OnLevelStart(bool, std::int32_t) override { wrapper_.CheckEndlessModeAcitvityIntoBattle(); }
    void OnVictory(std::int32_t) override { wrapper_.CheckEndlessModeActivityWinBattle(); }
};

class TeamCollectionModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetTeamCollectionActivity(fromServer); }
    std::shared_ptr<ActivityUserData> ListEntry() const override {
        return wrapper_.GetTeamCollectionActivityListReqData();
    }
    void OnLevelStart(bool counts, std::int32_t) override {
        wrapper_.CheckTeamCollectAcitvityIntoBattle(counts);
    }
    void OnVictory(std::int32_t add) override { wrapper_.CheckTeamCollectionActivityWinBattle(add); }
};

}  // namespace

// The modules and the slot lambdas refer back to this wrapper without owning it, so a copy of a
// slot must not be called after the wrapper is destroyed.
void HttpWrapper::UseRoomEventModules() {
    using E = EActivityType;
    RegisterActivityModule(E::Medal, std::make_unique<MedalModule>(*this));
    RegisterActivityModule(E::SpeedRace, std::make_unique<SpeedRaceModule>(*this));
    RegisterActivityModule(E::AnHourPK, std::make_unique<AnHourPKModule>(*this));
    RegisterActivityModule(E::EndlessMode, std::make_unique<EndlessModeModule>(*this));
    RegisterActivityModule(E::TeamCollection, std::make_unique<TeamCollectionModule>(*this));
    ActivitySlots& s = activitySlots_;
    // Each slot calls the wrapper when asked, so the answer reflects the event's state at that
    // moment, not at registration.
    s.IsCanUploadMedalActivityData = [this] { return IsCanUploadMedalActivityData(); };
    s.AnHourPKIsCanUpdateSocre = [this] { return AnHourPKIsCanUpdateSocre(); };
    s.IsEndlessModeActivityCanAddScore = [this] { return IsEndlessModeActivityCanAddScore(); };
    s.IsCanUploadTeamCollectionActivityData = [this] { return IsCanUploadTeamCollectionActivityData(); };
    s.TeamCollectionOpenWeekday = [this] { return TeamCollectionOpenWeekdayOfHeld(); };
}

}  // namespace m3
