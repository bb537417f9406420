// HttpWrapper: what the room-ranking events share: their requests, the presence of their list
// element, the reminders' clock and the slots the list and the level hooks call.

#include "net/api/HttpWrapper.h"

#include "core/config/GameConfig.h"

namespace m3 {

bool HttpWrapper::ListHoldsInvalidEvent(std::int32_t eventId) const {
    for (const auto& info : ActivityList)
        if (info && info->event_id == eventId) return !info->IsValid();
    return false;
}

std::int64_t HttpWrapper::RoomCountdownLeft(const char* flag) const {
    return GetActivityTime(flag, 0, false);
}

std::int32_t HttpWrapper::LocalWeekday(std::int64_t serverSeconds) const {
    const std::int64_t local = serverSeconds + platform().time().localOffset().count();
    const std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return static_cast<std::int32_t>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

void HttpWrapper::ScheduleRoomReminder(std::int32_t id, const char* textKey, std::int64_t delaySeconds) {
    if (notifications_ == nullptr || delaySeconds <= 0) return;
    const GameConfig* config = GameConfig::TryCurrent();
    notifications_->Schedule(id, config != nullptr ? config->AppName : std::string(),
                             ActivityHostOrNone().GetLocalizeValue(textKey), GetCurrentTime() + delaySeconds);
}

std::int64_t HttpWrapper::WeekDayDelay(std::int32_t weekDay, const char* clock) const {
    return CalWeekDayEndTimeSeconds(GetCurrentTime(), platform().time().localOffset().count(), weekDay,
                                    clock);
}

bool HttpWrapper::TeamCollectionOpensOn(std::int32_t weekDay) const {
    const auto& slot = activitySlots_.TeamCollectionOpenWeekday;
    const std::optional<std::int32_t> day = slot ? slot() : std::nullopt;
    return day && *day == weekDay;
}

void HttpWrapper::UseRoomEventSlots() {
    ActivitySlots& s = activitySlots_;
    s.SetMedalActivity = [this](bool fromServer) { SetMedalActivity(fromServer); };
    s.GetMedalActivityListReqData = [this] { return GetMedalActivityListReqData(); };
    s.CheckMedalAcitvityIntoBattle = [this](bool counts) { CheckMedalAcitvityIntoBattle(counts); };
    s.CheckMedalAcitvityWinBattle = [this](std::int32_t gain) { CheckMedalAcitvityWinBattle(gain); };
    s.IsCanUploadMedalActivityData = [this] { return IsCanUploadMedalActivityData(); };
    s.SetSpeedRaceActivity = [this](bool fromServer) { SetSpeedRaceActivity(fromServer); };
    s.GetSpeedRaceListReqData = [this] { return GetSpeedRaceListReqData(); };
    s.CheckSpeedRaceActivityWinBattle = [this] { CheckSpeedRaceActivityWinBattle(); };
    s.SetAnHourPKActivity = [this](bool fromServer) { SetAnHourPKActivity(fromServer); };
    s.GetAnHourPKListReqData = [this] { return GetAnHourPKListReqData(); };
    s.CheckAnHourPKActivityWinBattle = [this] {
        CheckAnHourPKActivityWinBattle(services_ != nullptr ? services_->GetAnHourPKBattleCount() : 0);
    };
    s.AnHourPKIsCanUpdateSocre = [this] { return AnHourPKIsCanUpdateSocre(); };
    s.SetEndlessModeActivity = [this](bool fromServer) { SetEndlessModeActivity(fromServer); };
    s.GetEndlessModeActivityListReqData = [this] { return GetEndlessModeActivityListReqData(); };
    s.CheckEndlessModeAcitvityIntoBattle = [this] { CheckEndlessModeAcitvityIntoBattle(); };
    s.CheckEndlessModeActivityWinBattle = [this] { CheckEndlessModeActivityWinBattle(); };
    s.IsEndlessModeActivityCanAddScore = [this] { return IsEndlessModeActivityCanAddScore(); };
    s.SetTeamCollectionActivity = [this](bool fromServer) { SetTeamCollectionActivity(fromServer); };
    s.GetTeamCollectionActivityListReqData = [this] { return GetTeamCollectionActivityListReqData(); };
    s.CheckTeamCollectAcitvityIntoBattle = [this](bool counts) {
        CheckTeamCollectAcitvityIntoBattle(counts);
    };
    s.CheckTeamCollectionActivityWinBattle = [this](std::int32_t gain) {
        CheckTeamCollectionActivityWinBattle(gain);
    };
    s.IsCanUploadTeamCollectionActivityData = [this] { return IsCanUploadTeamCollectionActivityData(); };
    s.TeamCollectionOpenWeekday = [this] { return TeamCollectionOpenWeekdayOfHeld(); };
}

}  // namespace m3
