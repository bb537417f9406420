/*
 * Turns moments of the week and month into seconds from now and hands them to the notification
 * service as fire times. Losing focus drives HandleOnLoseFocus, which gets its offsets from the
 * Cal and Get helpers and passes them to Plan; PlanInDays does the same for the day-counted
 * reminders. Event offsets are measured on server time, reminder offsets on the device clock, and
 * Plan adds either kind to the device's present time. Configure must run first, since without a
 * clock and a service nothing is planned. Meanwhile update asks the service to deliver what has
 * come due.
 */
#include "device/NotificationManager.h"

#include "core/app/GameManager.h"
#include "core/app/SceneHandler.h"
#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/time/Time.h"

#include <charconv>

namespace m3 {
namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::seconds;

constexpr std::int64_t kDay = 86400;
enum Weekday { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// Sunday is 0 and Saturday 6, which the Weekday enum, the week arithmetic and the time table in
// HandleOnLoseFocus all rely on.
int weekdayOf(NotificationManager::LocalDate date) {
    return static_cast<int>(std::chrono::weekday(floor<days>(date)).c_encoding());
}
std::int64_t timeOfDay(NotificationManager::LocalDate date) {
    return (date - floor<days>(date)).count();
}

}  // namespace

void NotificationManager::Configure(const plat::ClockSource& clock, std::function<std::int64_t()> serverNow,
                                    std::unique_ptr<NotificationBase> service) {
    // Only the address of the clock is kept, so the clock must outlive its use here. The service
    // is owned.
    clock_ = &clock;
    serverNow_ = std::move(serverNow);
    notification_ = std::move(service);
    if (notification_) notification_->Init();
}

void NotificationManager::awake() {
    SingletonBehaviour::awake();
    if (GameManager* game = GameManager::instance()) {
        game->AddHandleOnLoseFocus(
            GameManager::LifeCircleCallback::bind(*this, &NotificationManager::HandleOnLoseFocus));
        // Remembered so that onDestroy removes the handler only if it was added here; with no
        // GameManager at this point it stays false.
        subscribed_ = true;
    }
}

void NotificationManager::update() {
    if (!notification_) return;
    const double now = platform().time().realtimeSinceStartup();
    if (now < nextDeliver_) return;
    // Counted from now and not from the previous due time, so a long pause leads to one Deliver
    // call, not a burst of them.
    nextDeliver_ = now + kDeliverPeriod;
    notification_->Deliver();
}

void NotificationManager::onDestroy() {
    if (GameManager* game = GameManager::instance(); game && subscribed_)
        game->RemoveHandleOnLoseFocus(
            GameManager::LifeCircleCallback::bind(*this, &NotificationManager::HandleOnLoseFocus));
}

std::optional<std::int32_t> NotificationManager::ParseTimeOfDay(std::string_view time) {
    int parts[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const char* begin = time.data() + at;
        const char* end = time.data() + time.size();
        const auto r = std::from_chars(begin, end, parts[i]);
        // Letters, an empty part and a number too large for int all end here.
        if (r.ec != std::errc() || r.ptr == begin) return std::nullopt;
        at = static_cast<std::size_t>(r.ptr - time.data());
        if (i < 2) {
            if (at >= time.size() || time[at] != ':') return std::nullopt;
            ++at;
        }
    }
    // The text must end right after the seconds, and the signs are checked because from_chars
    // accepts a minus. Leading zeros are not required: "9:5:0" gives 9 * 3600 + 5 * 60 = 32700,
    // while "24:00:00" is refused.
    if (at != time.size() || parts[0] < 0 || parts[0] > 23 || parts[1] < 0 || parts[1] > 59 || parts[2] < 0 ||
        parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

NotificationManager::LocalDate NotificationManager::TimeStampToDateTime(std::int64_t timestamp,
                                                                        bool isMilliseconds) const {
    const std::int64_t s = isMilliseconds ? timestamp / 1000 : timestamp;
    const plat::UtcTime utc{std::chrono::milliseconds(s * 1000)};
    // The offset is looked up for the instant being converted, not for the present, so a date
    // across a clock change gets its own offset. Without a clock the result is plain UTC.
    const seconds offset = clock_ ? clock_->localOffsetAt(utc) : seconds(0);
    return LocalDate(seconds(s) + offset);
}

NotificationManager::LocalDate NotificationManager::LocalNow() const {
    return TimeStampToDateTime(serverNow_ ? serverNow_() : 0, false);
}

// Seconds from now to the given weekday and time in the current week, which starts on Sunday at
// midnight. dayOfWeek is expected as 0 to 6. A time that does not read gives 0, which Plan drops.
std::int32_t NotificationManager::CalWeekDayEndTimeSeconds(int dayOfWeek, std::string_view time,
                                                           bool isNext) const {
    const std::optional<std::int32_t> t = ParseTimeOfDay(time);
    if (!t) return 0;
    const LocalDate now = LocalNow();
    const LocalDate weekStart = floor<days>(now) - days(weekdayOf(now));
    const LocalDate target = weekStart + days(dayOfWeek) + seconds(*t);
    std::int64_t diff = (target - now).count();
    // On Friday at 13:00, Friday "12:00:00" gives -3600; isNext turns that into 601200, next
    // week's Friday, and without it the result is 0. The difference is never below -604799, so one
    // added week is enough to make it positive, and it fits 32 bits.
    if (diff < 0) diff = isNext ? diff + 7 * kDay : 0;
    return static_cast<std::int32_t>(diff);
}

std::int64_t NotificationManager::GetIntervalDayTime(std::int64_t start, int daysLater,
                                                     std::string_view time) const {
    const std::int64_t t = ParseTimeOfDay(time).value_or(0);
    const std::int64_t now = serverNow_ ? serverNow_() : 0;
    // The time is added to start itself plus whole days. With start 1000000, 4 days, "12:00:00"
    // and now 1300000 this is 1000000 + 345600 + 43200 - 1300000 = 88800. A moment already passed
    // gives 0.
    const std::int64_t left = start + daysLater * kDay + t - now;
    return left > 0 ? left : 0;
}

NotificationManager::LocalDate NotificationManager::FirstDayOfNextMonth() const {
    const LocalDate now = LocalNow();
    const std::chrono::year_month_day ymd{floor<days>(now)};
    // The day is set to 1 before the month is added, because 31 January plus a month would be no
    // valid date. December rolls into the next year.
    const std::chrono::year_month_day first = (ymd.year() / ymd.month() / 1) + std::chrono::months(1);
    // Keeping the present time of day leaves a whole number of days between now and the result,
    // which CalMonthDayEndTimeSeconds builds on.
    return std::chrono::local_days(first) + seconds(timeOfDay(now));
}

NotificationManager::LocalDate NotificationManager::LastDayOfMonth() const {
    const LocalDate now = LocalNow();
    const std::chrono::year_month_day ymd{floor<days>(now)};
    const std::chrono::year_month_day_last last{ymd.year(), std::chrono::month_day_last{ymd.month()}};
    // Converting the "last" date to days resolves it to the 28th, 29th, 30th or 31st as the month
    // requires.
    return std::chrono::local_days(last) + seconds(timeOfDay(now));
}

// Expects a date with the same time of day as now, so that span is whole days; the rest of the sum
// moves from the present time of day to the wanted one. On 20 April at 15:00, 1 May "12:00:00"
// gives 43200 - 54000 + 950400 = 939600. On the last day itself, after noon, the result is
// negative and Plan drops it.
std::int32_t NotificationManager::CalMonthDayEndTimeSeconds(LocalDate date, std::string_view time) const {
    const std::int64_t t = ParseTimeOfDay(time).value_or(0);
    const LocalDate now = LocalNow();
    const std::int64_t span = std::abs((date - now).count());
    return static_cast<std::int32_t>(t - timeOfDay(now) + span);
}

void NotificationManager::Plan(ENotificationType type, std::string_view key, std::int64_t offsetSeconds) {
    // These early returns also leave any earlier plan of the same type as it was.
    if (!notification_ || !clock_) return;
    // A moment already passed is not planned: it would show at once.
    if (offsetSeconds <= 0) return;
    GameManager* game = GameManager::instance();
    // Without a game or its localisation the key itself becomes the text.
    const std::string text =
        game && game->Localize() ? game->Localize()->GetLocalizeValue(key, {}) : std::string(key);
    const GameConfig* config = GameConfig::TryCurrent();
    const std::int64_t deviceNow =
        std::chrono::duration_cast<seconds>(clock_->utcNow().time_since_epoch()).count();
    // The offset is added to the device clock, not the server's, because the service compares fire
    // times with the device clock.
    notification_->SetNotification(type, config ? config->AppName : std::string(), text,
                                   deviceNow + offsetSeconds);
}

void NotificationManager::PlanInDays(ENotificationType type, std::string_view key, int daysLater) {
    if (!clock_) return;
    // Calendar days on the device clock: the same local time that many days on.
    const plat::UtcTime utcNow = clock_->utcNow();
    const std::int64_t now = std::chrono::duration_cast<seconds>(utcNow.time_since_epoch()).count();
    const LocalDate local = LocalDate(seconds(now) + clock_->localOffsetAt(utcNow));
    const LocalDate later = local + days(daysLater);
    // First guess with the clock's plain offset; it serves only to find the instant whose own
    // offset the next step looks up. If clocks go forward an hour within three days, the wait
    // becomes 259200 - 3600 = 255600 and the local time stays the same.
    const std::int64_t guess = (later.time_since_epoch() - clock_->localOffset()).count();
    const std::int64_t fire = (later.time_since_epoch() -
                               clock_->localOffsetAt(plat::UtcTime{std::chrono::milliseconds(guess * 1000)}))
                                  .count();
    Plan(type, key, fire - now);
}

void NotificationManager::HandleOnLoseFocus() {
    LogUtil::Log("HandleOnLoseFocus--NotificationManager");
    GameManager* game = GameManager::instance();
    SceneHandler* scenes = game ? game->Scene() : nullptr;
    if (!scenes || static_cast<int>(scenes->CurrentSceneType) < static_cast<int>(ESceneType::LoginScene))
        return;

    std::uniform_int_distribution<int> draw(8, 10);
    const ENotificationType reminders[] = {ENotificationType::online_3, ENotificationType::online_4,
                                           ENotificationType::online_5, ENotificationType::online_6,
                                           ENotificationType::online_7};
    for (int i = 0; i < 5; ++i) {
        const int n = draw(random_);
        // Pads the number to three digits: 9 gives "push_009", 10 gives "push_010". Draws are
        // independent, so two reminders may share a text.
        PlanInDays(reminders[i], n <= 9 ? "push_00" + std::to_string(n) : "push_0" + std::to_string(n),
                   3 + i);
    }
    PlanInDays(ENotificationType::online_30, "push_011", 30);

    const int d = weekdayOf(LocalNow());
    Plan(ENotificationType::speedRaceActivity_Open, "push_020",
         CalWeekDayEndTimeSeconds(Friday, "12:00:00", true));

    {
        const bool nextMonday = d == Sunday || d == Thursday || d == Friday || d == Saturday;
        const std::int32_t monday = CalWeekDayEndTimeSeconds(Monday, "12:00:00", nextMonday);
        const std::int32_t wednesday = CalWeekDayEndTimeSeconds(Wednesday, "12:00:00", false);
        // An offset of 0 means the moment has passed this week. Friday 10:00 gives monday 266400
        // and wednesday 0, so Monday is planned; Tuesday 10:00 gives monday 0 and wednesday 93600,
        // so Wednesday is.
        if (monday >= 1 && wednesday <= 0 && d != Tuesday) {
            Plan(ENotificationType::medalActivity_Open, "push_016", monday);
        } else if ((d == Monday || d == Tuesday || d == Wednesday) && monday <= 0 && wednesday >= 1) {
            Plan(ENotificationType::medalActivity_Open, "push_016", wednesday);
        }
    }

    const std::optional<std::int64_t> teamStart =
        teamCollectionStart_ ? teamCollectionStart_() : std::nullopt;
    if (teamStart) {
        // Four days on from today's weekday, wrapped at the week's end: Wednesday 3 becomes 7 % 7
        // = 0, Sunday, which picks the first time in the table.
        TeamCollectActivityOpenDayOfWeek = (d + 4) % 7;
        static const char* const times[] = {"12:00:00", "15:00:00", "13:00:00", "14:00:00",
                                            "13:00:00", "15:00:00", "12:00:00"};
        Plan(ENotificationType::teamcollectionActivity_Open, "push_018",
             GetIntervalDayTime(*teamStart, 4, times[TeamCollectActivityOpenDayOfWeek]));
    }

    Plan(ENotificationType::collectRedChessActivity_Open, "push_024",
         CalWeekDayEndTimeSeconds(Monday, "13:00:00", true));
    Plan(ENotificationType::collectFishActivity_Open, "push_022",
         CalWeekDayEndTimeSeconds(Friday, "13:00:00", true));

    {
        const bool nextMonday = d == Sunday || d == Friday || d == Saturday;
        const std::int32_t g = CalWeekDayEndTimeSeconds(Monday, "14:00:00", nextMonday);
        const std::int32_t h = CalWeekDayEndTimeSeconds(Tuesday, "12:00:00", false);
        const std::int32_t l = CalWeekDayEndTimeSeconds(Wednesday, "13:00:00", false);
        const std::int32_t m = CalWeekDayEndTimeSeconds(Thursday, "12:00:00", false);
        // At most one of the four moments is planned, as all share one type. On Tuesday at 15:00 h
        // is 0 and l is 79200, so Wednesday 13:00 is taken; 0 left here means no plan.
        std::int32_t at = 0;
        if (d != Tuesday && d != Wednesday && g >= 1 && m <= 0) {
            at = g;
        } else if ((d == Monday || d == Tuesday) && g <= 0 && h >= 1) {
            at = h;
        } else if ((d == Tuesday || d == Wednesday) && h <= 0 && l >= 1) {
            at = l;
        } else if ((d == Wednesday || d == Thursday) && l <= 0 && m >= 1) {
            at = m;
        }
        if (at > 0) Plan(ENotificationType::anHourActivity_Open, "push_014", at);
    }

    Plan(ENotificationType::continueActivity_Open, "push_026",
         CalWeekDayEndTimeSeconds(Friday, "14:00:00", true));
    // teamStart is tested too, because the weekday field keeps its earlier value when there is no
    // event. The table's Saturday time is noon, so this notice then moves to 13:00.
    const bool teamOnSaturday = teamStart && TeamCollectActivityOpenDayOfWeek == Saturday;
    Plan(ENotificationType::continueActivity_EndBefore, "push_027",
         CalWeekDayEndTimeSeconds(Saturday, teamOnSaturday ? "13:00:00" : "12:00:00", true));

    Plan(ENotificationType::battlepassActivity_Open, "push_028",
         CalMonthDayEndTimeSeconds(FirstDayOfNextMonth(), "12:00:00"));
    Plan(ENotificationType::battlepassActivity_End, "push_029",
         CalMonthDayEndTimeSeconds(LastDayOfMonth(), "12:00:00"));
}

void NotificationManager::Logout() {
    LogUtil::Log("NotificationManager--LogOut!!!");
    if (notification_) notification_->CancelAllNotifications();
}

}  // namespace m3
