/*
 * Opens the medal event's opening page in a test city and checks the welcome flag, the countdown
 * text and the play button. The fixture installs an event record, a timer and page hooks before
 * the city opens. Each test then goes through open(), which steps frames until the window exists,
 * and reads the typed page it returns.
 */
#include "pages/events/EventPageHooks.h"
#include "pages/events/Page_MedalActivityOpen.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/tests/EventPagesFixture.h"

#include "device/CustomTimer.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/app/MessageDispatcher.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>

namespace m3 {
namespace medal_open_page_test {

using events::Page_MedalActivityOpen;

class MedalOpenPageTest : public testkit::EventPagesFixture {
protected:
    MedalOpenPageTest() : EventPagesFixture({"Page_MedalActivityOpen"}) {
        windows = ui::WindowHandler::Current();
        countdowns.emplace(runner.clock(), platform().prefs());
        // Both hooks capture this, and the timer is looked up on each call, so they must not
        // outlive the fixture.
        events::EventPageHooks::Current().Countdowns = [this] { return &*countdowns; };
        events::EventPageHooks::Current().ShowLevelDetail = [this] { ++levelPages; };
        auto record = std::make_shared<Activity_Medal>();
        record->cycling = 3;
        record->new_medal_award_config.award_time = 600;
        http->MedalActivityInfo = record;
        openCity();
    }
    ~MedalOpenPageTest() override {
        // Runs before the members are destroyed, so the hooks are gone while countdowns still
        // exists.
        events::EventPageHooks::Current() = {};
        MessageDispatcher::Reset();
    }
    Page_MedalActivityOpen* open(ui::WindowArgs args) {
        windows->ShowWindow(Page_MedalActivityOpen::kPageName, std::move(args));
        // Waits at most 20 frames of 0.05 s, about one second, for the window to appear.
        for (int i = 0; i < 20 && !windows->ExistWindow(Page_MedalActivityOpen::kPageName); ++i)
            frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(Page_MedalActivityOpen::kPageName);
        auto* page = w ? dynamic_cast<Page_MedalActivityOpen*>(w->TargetUIBase.get()) : nullptr;
        // A missing page is recorded but still returned as null, so callers assert before using
        // it.
        EXPECT_NE(page, nullptr);
        return page;
    }

    ui::WindowHandler* windows = nullptr;
    std::optional<CustomTimer> countdowns;
    int levelPages = 0;
    test::FailOnBindingMiss failOnMiss_;
};

TEST_F(MedalOpenPageTest, TheWelcomeFlagIsReadOnlyFromABoolArgument) {
    struct Case {
        const char* what;
        ui::WindowArgs args;
        bool welcome;
    };
    // The int 1 must read as false: the flag is not converted from other types.
    const std::vector<Case> cases = {{"no arguments", {}, false},
                                     {"welcome", {std::any(true)}, true},
                                     {"a false flag", {std::any(false)}, false},
                                     {"not a bool", {std::any(1)}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page_MedalActivityOpen* page = open(c.args);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->IsWelcome(), c.welcome);
        // Each case closes its page, so the next open() builds one from its own arguments.
        page->Btn_Close->onClick().run();
        for (int i = 0; i < 10; ++i) frames(1, 0.05);
        ASSERT_FALSE(windows->ExistWindow(Page_MedalActivityOpen::kPageName));
    }
}

TEST_F(MedalOpenPageTest, TheCountdownLeavesOutTheSettlementAndPlayOpensTheLevelPageAbove) {
    // The settlement takes award_time 600 + 5 = 605 s, which leaves 7,200 s, shown as 02:00:00.
    countdowns->SetTimerListener(events::Page_MedalActivityRank::kCountdown, 605 + 7'200);
    Page_MedalActivityOpen* page = open({});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "02:00:00");
    page->Btn_Goto->onClick().run();
    EXPECT_EQ(levelPages, 1);
    EXPECT_TRUE(windows->ExistWindow(Page_MedalActivityOpen::kPageName));
}

TEST_F(MedalOpenPageTest, ATimerUnderASecondShowsTheEnd) {
    // No timer is registered here, and the page must show the end text instead of a clock.
    Page_MedalActivityOpen* page = open({});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "Finished");
}

}  // namespace medal_open_page_test
}  // namespace m3
