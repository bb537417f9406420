#include "pages/events/EventPageHooks.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/Page_MedalActivityRankAward.h"
#include "pages/events/tests/EventPagesFixture.h"

#include "device/CustomTimer.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/MessageDispatcher.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace event_pages_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

struct Screen {
    int height;  // 1920, or 2400 with a notch leaving out the top 100 pixels
};

class DrawnEventPages : public testkit::EventPagesFixture {
public:
    explicit DrawnEventPages(Screen screen)
        : EventPagesFixture(
              {"Page_MedalActivityRank", "Page_MedalActivityRankAward", "spine_ui_common_giftbox"}) {
        EXPECT_TRUE(platform().app().setScreenSize(1080, screen.height));
        platform().systemInfo().safeArea = {
            0.0f, 0.0f, 1080.0f, static_cast<float>(screen.height == 1920 ? 1920 : screen.height - 100)};
        frames(2, 0.05);
        countdowns.emplace(runner.clock(), platform().prefs());
        http->SetCountdowns(&*countdowns);
        events::EventPageHooks::Current().Countdowns = [this] { return &*countdowns; };
        countdowns->SetTimerListener(events::Page_MedalActivityRank::kCountdown, 5 + 3 * 3600 + 25 * 60 + 7);
        openCity();
    }
    ~DrawnEventPages() override {
        http->SetCountdowns(nullptr);
        events::EventPageHooks::Current().Countdowns = {};
        MessageDispatcher::Reset();
    }
    void TestBody() override {}

    // A medal room of 30: teams, a VIP, a pass holder, the player 21st.
    void medalRoom(bool settled = false) {
        auto record = std::make_shared<Activity_Medal>();
        record->cycling = 2;
        for (int place : {1, 2, 3, 4, 21}) {
            ActivityNewMedalAwardConfigItem item;
            item.rank = place;
            item.award = "Gold=" + std::to_string(place == 21 ? 50 : 500 - 100 * place);
            item.award_type = place == 21 ? "commonGifttype1_03" : "";
            record->new_medal_award_config.final_awards["default"].push_back(item);
        }
        Proto_MedalActivityResp reply;
        reply.id = "room_9";
        reply.final_award = settled ? 0 : 1;
        reply.rank = 21;
        const char* names[] = {"Maple", "Otter", "<b>Rex</b>", "Juniper", "小明", "Quill", "Bramble", ""};
        for (int i = 0; i < 30; ++i) {
            NewMedalActivityPlayerData m;
            m.rank = i + 1;
            m.name = names[i % 8];
            m.score = 420 - 11 * i;
            m.user_tag = i == 1 ? 2 : (i == 3 ? 1 : 0);
            if (i % 3 == 0) {
                m.team_id = "t" + std::to_string(i);
                m.team = "Night Owls";
                m.badge = i % 12 + 1;
            }
            m.is_self = i == 20;
            reply.member_list.push_back(m);
        }
        record->new_medal_room_data = reply;
        http->MedalActivityInfo = record;
        user->GetMedalActivityData(2);
        user->GetUserData().UserName = "Me";
    }
    bool open(const std::string& name) {
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        windows->ShowWindow(name);
        for (int i = 0; i < 20 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
        return windows->ExistWindow(name);
    }
    std::shared_ptr<SDL_Surface> shot() {
        for (int i = 0; i < 40; ++i) frames(1, 0.05);  // past the entry animation
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    std::optional<CustomTimer> countdowns;
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

struct Golden {
    const char* name;
    const char* page;
    int height;
    bool room;
    bool settled;
};

class EventPageGoldenTest : public ::testing::TestWithParam<Golden> {};

// The medal standings loading and running (once on the notched screen), and the final standings
// loading and claimable, in English.
TEST_P(EventPageGoldenTest, DrawsAsTheGolden) {
    const Golden g = GetParam();
    DrawnEventPages drawn(Screen{g.height});
    if (g.room) drawn.medalRoom(g.settled);
    ASSERT_TRUE(drawn.open(g.page));
    MessageDispatcher::SendMessage(events::Page_MedalActivityRank::kRoomMessage);
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    plat::test::expectGolden(*shot, kGolden / (std::string(g.name) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(EventPages, EventPageGoldenTest,
                         ::testing::Values(Golden{"Page_MedalActivityRank_Loading_1080x1920_en",
                                                  "Page_MedalActivityRank", 1920, false, false},
                                           Golden{"Page_MedalActivityRank_Running_1080x1920_en",
                                                  "Page_MedalActivityRank", 1920, true, false},
                                           Golden{"Page_MedalActivityRank_Running_1080x2400_en",
                                                  "Page_MedalActivityRank", 2400, true, false},
                                           Golden{"Page_MedalActivityRankAward_Loading_1080x1920_en",
                                                  "Page_MedalActivityRankAward", 1920, false, false},
                                           Golden{"Page_MedalActivityRankAward_Claimable_1080x1920_en",
                                                  "Page_MedalActivityRankAward", 1920, true, true}));

}  // namespace event_pages_render_test
}  // namespace m3
