/*
 * Checks which notifications get planned when the game loses focus, and how the desktop service
 * keeps, delivers and cancels them. The fixture hands the service to the manager and keeps a
 * pointer to it, so a test sets the time, lets the manager plan and then reads the plans back from
 * the service. Device time comes from the kit's virtual clock and server time from a fixture
 * field; both must be set before planning, since the expected values are distances from now. A few
 * tests skip the manager and use the service directly.
 */
#include "device/NotificationDesktop.h"
#include "device/NotificationManager.h"

#include "core/app/LocalizeHandler.h"
#include "core/app/SceneHandler.h"
#include "core/tests/AppTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace notification_test {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Shows each key as its text, so a plan names its key.
class KeyAsText : public LocalizeHandler {
public:
    std::string GetLocalizeValue(std::string_view key, const LocalizeParams&) override {
        return std::string(key);
    }
};

class NotificationTest : public ::testing::Test {
protected:
    NotificationTest() {
        // Registered ahead of startGame, so the type is already known while the game comes up; the
        // texts of the plans are then bare keys such as "push_011".
        kit.platform().types().add<KeyAsText, LocalizeHandler>("KeyAsText");
        game = &kit.startGame();
        manager = &kit.scene().createRoot("NotificationManager").addComponent<NotificationManager>();
        auto service = std::make_unique<NotificationDesktop>([this] { return deviceNow(); });
        // Taken before the move below, which leaves the local pointer empty. The manager owns the
        // service from then on, so this pointer must not be used after the manager lets it go.
        desktop = service.get();
        manager->Configure(
            kit.runner.clock(), [this] { return server; }, std::move(service));
        // Planning depends on the scene: in StartScene nothing is planned, so the fixture leaves
        // it before any test runs.
        game->Scene()->CurrentSceneType = ESceneType::CityScene;
    }
    std::int64_t deviceNow() {
        return std::chrono::duration_cast<seconds>(kit.runner.clock().utcNow().time_since_epoch()).count();
    }
    // Sets server and device time to the same second, so offsets measured on one clock also hold
    // on the other.
    void at(std::int64_t unix) {
        server = unix;
        kit.runner.clock().setUtc(plat::UtcTime{milliseconds(unix * 1000)});
    }
    // The offset from now of each plan, by kind.
    std::map<ENotificationType, std::int64_t> offsets() {
        // Keyed by kind, so a second plan of the same kind would overwrite the first here. A
        // negative offset would mean a fire time already passed.
        std::map<ENotificationType, std::int64_t> out;
        for (const auto& [id, plan] : desktop->Plans()) out[plan.type] = plan.fireTime - deviceNow();
        return out;
    }

    test::AppTestKit kit;
    GameManager* game = nullptr;
    NotificationManager* manager = nullptr;
    NotificationDesktop* desktop = nullptr;
    std::int64_t server = 0;
};

constexpr std::int64_t kSaturday10 = 1798279200;     // 26 December 2026, 10:00 UTC
constexpr std::int64_t kWednesday1230 = 1798029000;  // 23 December 2026, 12:30
constexpr std::int64_t kLastDay15 = 1798729200;      // 31 December 2026, 15:00
constexpr std::int64_t kHour = 3600, kDay = 86400;

TEST_F(NotificationTest, ASaturdayMorningPlansTheWeeksEventsAndTheReturnReminders) {
    at(kSaturday10);
    // Goes through the game's own focus event, which shows that the manager is hooked up to it;
    // later tests call HandleOnLoseFocus directly.
    game->OnApplicationFocus(true);
    game->OnApplicationFocus(false);
    const auto o = offsets();
    // Now is Saturday 10:00, so an offset ending in 2 hours lands on noon: 6 days 2 hours is
    // Friday 1 January at 12:00, and 2 days 2 hours is Monday at 12:00. The plans at 3 and 4 hours
    // past the second day fall on Monday at 13:00 and 14:00.
    EXPECT_EQ(o.at(ENotificationType::speedRaceActivity_Open), 6 * kDay + 2 * kHour);
    EXPECT_EQ(o.at(ENotificationType::medalActivity_Open), 2 * kDay + 2 * kHour);
    EXPECT_EQ(o.at(ENotificationType::anHourActivity_Open), 2 * kDay + 4 * kHour);
    EXPECT_EQ(o.at(ENotificationType::continueActivity_EndBefore), 2 * kHour);
    EXPECT_EQ(o.at(ENotificationType::collectRedChessActivity_Open), 2 * kDay + 3 * kHour);
    EXPECT_EQ(o.at(ENotificationType::battlepassActivity_Open), 6 * kDay + 2 * kHour);  // 1 January, 12:00
    EXPECT_EQ(o.at(ENotificationType::battlepassActivity_End), 5 * kDay + 2 * kHour);   // the 31st, 12:00
    const std::pair<ENotificationType, int> reminders[] = {
        {ENotificationType::online_3, 3}, {ENotificationType::online_4, 4},
        {ENotificationType::online_5, 5}, {ENotificationType::online_6, 6},
        {ENotificationType::online_7, 7}, {ENotificationType::online_30, 30}};
    for (auto [type, days] : reminders) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(o.at(type), days * kDay);
        // Plans are filed under the number of their kind, so a kind has one plan at most.
        const NotificationDesktop::Planned& plan = desktop->Plans().at(static_cast<std::int32_t>(type));
        EXPECT_EQ(plan.title, "Match3");
        if (type == ENotificationType::online_30) {
            EXPECT_EQ(plan.text, "push_011");
        } else {
            // The shorter absences share three texts and the test doesn't fix which one is picked,
            // so any of them passes.
            EXPECT_TRUE(plan.text == "push_008" || plan.text == "push_009" || plan.text == "push_010")
                << plan.text;
        }
    }
    EXPECT_FALSE(o.contains(ENotificationType::teamcollectionActivity_Open));  // no such event held
}

TEST_F(NotificationTest, PassedMomentsAreNotPlannedAndTheStartSceneNothing) {
    struct Case {
        const char* name;
        std::int64_t when;
        ENotificationType type;
        std::optional<std::int64_t> offset;  // none: not planned
    };
    // The offsets run from the case's own moment: 12:30 to 13:00 is 1800 seconds, and 15:00 on the
    // 31st to noon on the 1st is 9 + 12 = 21 hours.
    const Case cases[] = {
        {"Wednesday 12:30: the medal noons have passed",
         kWednesday1230,
         ENotificationType::medalActivity_Open,
         {}},
        {"Wednesday 12:30: the one-hour duel at 13:00", kWednesday1230,
         ENotificationType::anHourActivity_Open, 1800},
        {"the last day at 15:00: the pass end has passed",
         kLastDay15,
         ENotificationType::battlepassActivity_End,
         {}},
        {"the last day at 15:00: the next pass opens tomorrow", kLastDay15,
         ENotificationType::battlepassActivity_Open, 21 * kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Plans outlive a round, so without this a plan from the case before could pass for one of
        // this case.
        desktop->CancelAllNotifications();
        at(c.when);
        manager->HandleOnLoseFocus();
        const auto o = offsets();
        if (c.offset) {
            ASSERT_TRUE(o.contains(c.type));
            EXPECT_EQ(o.at(c.type), *c.offset);
        } else {
            EXPECT_FALSE(o.contains(c.type));
        }
    }
    // Emptied first, because planning in the start scene adds nothing and the last case's plans
    // would still be there.
    desktop->CancelAllNotifications();
    game->Scene()->CurrentSceneType = ESceneType::StartScene;
    manager->HandleOnLoseFocus();
    EXPECT_TRUE(desktop->Plans().empty());
}

TEST_F(NotificationTest, ATeamCollectionEventPlansItsOpeningFourDaysOn) {
    at(kSaturday10);
    // The event's start is asked for through this function, so it must be set before focus is
    // lost. The event began an hour ago, at 09:00.
    manager->SetTeamCollectionStart([] { return std::optional<std::int64_t>(kSaturday10 - kHour); });
    manager->HandleOnLoseFocus();
    EXPECT_EQ(manager->TeamCollectActivityOpenDayOfWeek, 3);  // Wednesday, at 14:00
    // Counted from the event's start, not from now: minus 1 hour, plus 4 days, plus 14 hours,
    // which makes 4 days 13 hours.
    EXPECT_EQ(offsets().at(ENotificationType::teamcollectionActivity_Open), 4 * kDay - kHour + 14 * kHour);
}

TEST_F(NotificationTest, PlansAreReplacedCancelledAndDeliveredByIdOnTheGameClock) {
    at(kSaturday10);
    ASSERT_TRUE(desktop->SetNotification(ENotificationType::energy, "Match3", "Ann, your lives are full",
                                         deviceNow() + 60));
    // Same kind, same id 10000: this takes the place of the plan above, so two plans remain after
    // three calls and the later fire time holds.
    ASSERT_TRUE(desktop->SetNotification(ENotificationType::energy, "Match3", "again", deviceNow() + 120));
    ASSERT_TRUE(desktop->SetNotification(ENotificationType::energyAddOne, "Match3", "one", deviceNow() + 30));
    EXPECT_EQ(desktop->Plans().size(), 2u);
    EXPECT_EQ(desktop->Plans().at(10000).fireTime, deviceNow() + 120);
    // A fire time equal to now is refused too; it has to lie ahead.
    EXPECT_FALSE(desktop->SetNotification(ENotificationType::test1, "t", "past", deviceNow()));
    EXPECT_EQ(desktop->CheckScheduledNotificationStatus(10024), NotificationStatus::Unknown);

    at(kSaturday10 + 40);
    // The add-one plan was due at 30 seconds and now is 40; the energy plan is due at 120. No
    // frame has run since the clock moved, so the status follows the clock and not the manager's
    // update.
    EXPECT_EQ(desktop->CheckScheduledNotificationStatus(10001), NotificationStatus::Delivered);
    EXPECT_EQ(desktop->CheckScheduledNotificationStatus(10000), NotificationStatus::Scheduled);
    desktop->CancelScheduledNotification(10001);  // delivered: not a planned one
    EXPECT_EQ(desktop->Plans().size(), 2u);
    desktop->CancelDisplayedNotification(10001);
    EXPECT_EQ(desktop->Plans().size(), 1u);
    desktop->CancelNotification(10000);
    EXPECT_TRUE(desktop->Plans().empty());

    // Player data in the texts never reaches the log.
    for (const plat::LogLine& line : kit.platform().log().lines())
        EXPECT_EQ(line.text.find("Ann"), std::string::npos) << line.text;

    // Gives Logout something to cancel, as the list is empty at this point.
    ASSERT_TRUE(desktop->SetNotification(ENotificationType::energy, "Match3", "x", deviceNow() + 60));
    manager->Logout();
    EXPECT_TRUE(desktop->Plans().empty());
}

TEST_F(NotificationTest, SwitchedOffNothingIsSentAndWhatWasPlannedStays) {
    bool open = true;
    // The switch is read through the second function at each call, so turning it off later takes
    // effect on the same service.
    NotificationDesktop service([this] { return deviceNow(); }, [&] { return open; });
    at(kSaturday10);
    ASSERT_TRUE(service.SetNotification(ENotificationType::energy, "a", "b", deviceNow() + 10));
    open = false;
    EXPECT_FALSE(service.SetNotification(ENotificationType::energyAddOne, "a", "b", deviceNow() + 10));
    EXPECT_EQ(service.Plans().size(), 1u);
}

// The manager looks at due plans once a second as the game runs, so a pop-up comes on time.
TEST_F(NotificationTest, DuePlansAreDeliveredAsTheGameRuns) {
    at(kSaturday10);
    ASSERT_TRUE(desktop->SetNotification(ENotificationType::energy, "Match3", "x", deviceNow() + 2));
    kit.runner.advance(60, 0.025);  // 1.5 s
    // Reads the plan's own flag instead of asking for the status, which can report delivery with
    // no frame run.
    EXPECT_FALSE(desktop->Plans().at(10000).delivered);
    kit.runner.advance(60, 0.025);  // 3 s: due since 2 s, seen at the next look
    EXPECT_TRUE(desktop->Plans().at(10000).delivered);
}

TEST(NotificationTimeTest, TimesOfDayReadAsHoursMinutesAndSecondsOrNotAtAll) {
    EXPECT_EQ(NotificationManager::ParseTimeOfDay("12:00:00"), 43200);
    EXPECT_EQ(NotificationManager::ParseTimeOfDay("00:00:01"), 1);
    // In turn: nothing, a missing part, an hour and a minute past their range, letters, a trailing
    // character and a negative hour.
    for (const char* bad : {"", "12:00", "24:00:00", "12:60:00", "a:b:c", "12:00:00x", "-1:00:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(NotificationManager::ParseTimeOfDay(bad));
    }
}

}  // namespace notification_test
}  // namespace m3
