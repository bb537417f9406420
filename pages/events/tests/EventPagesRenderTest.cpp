/*
 * Draws the event pages headlessly in prepared states and compares each picture with a stored PNG.
 * A table row names the page, screen height, language and room state; the test builds a fixture
 * for it, fills the server records and the player's data, opens the window, sends the room
 * messages and takes the shot. The records have to be in place before the window opens, and the
 * messages follow once it exists. The countdown timer is shared by address with the server layer
 * and the page hooks, so the fixture's destructor takes it back from both.
 */
#include "pages/events/EventPageHooks.h"
#include "pages/events/Page_EndlessModeActivityOpen.h"
#include "pages/events/Page_EndlessTreasure.h"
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

// Built as a local object by the test body, since size and language vary by row and have to reach
// the constructor. GoogleTest therefore runs no SetUp or TearDown on it: preparation sits in the
// constructor, cleanup in the destructor.
class DrawnEventPages : public testkit::EventPagesFixture {
public:
    DrawnEventPages(Screen screen, const std::string& lang)
        : EventPagesFixture({"Page_MedalActivityRank", "Page_MedalActivityRankAward",
                             "spine_ui_common_giftbox", "Page_EndlessModeActivityOpen",
                             "Page_EndlessModeActivityRank", "Page_EndlessModeActivityRankAward",
                             "Page_EndlessTreasure", "spine_ui_guanqiajiemian_lock"}) {
        EXPECT_TRUE(platform().app().setScreenSize(1080, screen.height));
        game->SetLanguageType(lang == "zh_cn" ? ELanguageType::Zh_cn : ELanguageType::English);
        // A height of 1920 is wholly safe; any other loses 100 pixels, so 2400 gives a safe height
        // of 2300 from y 0.
        platform().systemInfo().safeArea = {
            0.0f, 0.0f, 1080.0f, static_cast<float>(screen.height == 1920 ? 1920 : screen.height - 100)};
        frames(2, 0.05);
        countdowns.emplace(runner.clock(), platform().prefs());
        // The server layer and the hook below both keep a raw pointer into the optional, so it
        // must not be reset while they hold it.
        http->SetCountdowns(&*countdowns);
        events::EventPageHooks::Current().Countdowns = [this] { return &*countdowns; };
        // 12312 seconds, or 3:25:12; the frames run before the picture use some of it up, 2
        // seconds in shot() alone.
        countdowns->SetTimerListener(events::Page_MedalActivityRank::kCountdown, 5 + 3 * 3600 + 25 * 60 + 7);
        countdowns->SetTimerListener(HttpWrapper::kEndlessModeCountdown, 5 * 3600 + 12 * 60 + 30);
        countdowns->SetTimerListener(HttpWrapper::kEndlessTreasureCountdown, 26 * 3600 + 4 * 60);
        user->GetUserData().MaxPassLevelId = UserDataManager::MaxLevelId();
        openCity();
    }
    // The body runs before the members are destroyed, so the pointers to countdowns are gone
    // before the timer is. Assigning fresh hooks also drops the GetPrice that treasure() may have
    // set; hooks and dispatcher are reached statically and would otherwise carry over into the
    // next row.
    ~DrawnEventPages() override {
        http->SetCountdowns(nullptr);
        events::EventPageHooks::Current() = events::EventPageHooks{};
        MessageDispatcher::Reset();
    }
    void TestBody() override {}

    // A medal room of 30: teams, a VIP, a pass holder, the player 21st.
    void medalRoom(bool settled = false) {
        auto record = std::make_shared<Activity_Medal>();
        record->cycling = 2;
        // Places 1 to 4 pay 400, 300, 200 and 100 gold; the player's place 21 pays 50 and is the
        // one with an award_type.
        for (int place : {1, 2, 3, 4, 21}) {
            ActivityNewMedalAwardConfigItem item;
            item.rank = place;
            item.award = "Gold=" + std::to_string(place == 21 ? 50 : 500 - 100 * place);
            item.award_type = place == 21 ? "commonGifttype1_03" : "";
            record->new_medal_award_config.final_awards["default"].push_back(item);
        }
        Proto_MedalActivityResp reply;
        reply.id = "room_9";
        // final_award 0 means settled, 1 still running.
        reply.final_award = settled ? 0 : 1;
        reply.rank = 21;
        // Includes rich-text markup, Chinese and an empty name, repeated every eight rows: the
        // rows with i = 7, 15 and 23 have no name.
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
            // Has to agree with reply.rank above: i = 20 is rank 21.
            m.is_self = i == 20;
            reply.member_list.push_back(m);
        }
        record->new_medal_room_data = reply;
        http->MedalActivityInfo = record;
        user->GetMedalActivityData(2);
        user->GetUserData().UserName = "Me";
    }
    // The endless race before the player joined.
    void endlessRace() {
        auto record = std::make_shared<Activity_EndlessMode>();
        record->cycling = 5;
        http->EndlessModeActivityInfo = record;
        user->GetEndlessModeActivityData(5);
    }
    // The endless race's room of 30 (the player 12th), its place awards, settled or running.
    void endlessRoom(bool settled) {
        auto record = std::make_shared<Activity_EndlessMode>();
        record->cycling = 5;
        // Settlement is kept on the record here, while the medal race keeps it in the room reply.
        record->final_award = settled ? 0 : 1;
        EndlessModeRoom room;
        room.id = "room_e";
        const char* names[] = {"Maple", "Otter", "<b>Rex</b>", "Juniper", "小明", "Quill", "Bramble", ""};
        for (int i = 0; i < 30; ++i) {
            EndlessModeRoomPlayerData m;
            m.rank = i + 1;
            m.name = names[i % 8];
            m.score = 90 - 3 * i;
            m.user_tag = i == 1 ? 2 : (i == 3 ? 1 : 0);
            if (i % 3 == 0) {
                m.team_id = "t" + std::to_string(i);
                m.team = "Night Owls";
                m.badge = i % 12 + 1;
            }
            m.is_self = i == 11;
            room.member_list.push_back(m);
        }
        // Awards run from 560 gold for place 1 down to 120 for place 12, so the player holds the
        // last paid place and ranks 13 to 30 have none.
        for (int place = 1; place <= 12; ++place) {
            ActivityEndlessModeAwardConfigItem item;
            item.rank = place;
            item.award = "Gold=" + std::to_string(600 - 40 * place);
            room.awards.push_back(item);
        }
        record->room = room;
        http->EndlessModeActivityInfo = record;
        user->GetEndlessModeActivityData(5);
        user->SetEndlessModeScore(90 - 3 * 11);
        user->GetUserData().UserName = "Me";
    }
    // The endless treasure's chain of eight steps, every third one paid, with progress taken.
    void treasure(std::int32_t progress) {
        auto record = std::make_shared<Activity_EndlessTreasure>();
        record->cycling = 1;
        for (int i = 0; i < 8; ++i) {
            EndlessTreasureData step;
            step.Index = i;
            // Steps 2 and 5 get a shop name; an empty iap_name marks a free step.
            step.iap_name = i % 3 == 2 ? "treasure_" + std::to_string(i) : "";
            step.award1 = "Gold=" + std::to_string(100 * (i + 1));
            // Step 0 has one award, steps 1 and 2 have two, and steps 3 to 7 have three.
            if (i > 0) step.award2 = "Prop_1=" + std::to_string(i);
            if (i > 2) step.award3 = "Energy=" + std::to_string(i);
            record->config.push_back(step);
            if (!step.iap_name.empty()) {
                ShopInfo item;
                item.name = step.iap_name;
                item.identifier = "com.m3." + step.iap_name;
                http->ShopInfos.push_back(item);
            }
        }
        http->EndlessTreasureActivityInfo = record;
        user->GetEndlessTreasureActivityData(1);
        // Counts steps taken: 0 is the start and 8 is one past the last index, with the whole
        // chain done.
        user->SetEndlessTreasureProgress(progress);
        events::EventPageHooks::Current().GetPrice = [](const ShopInfo&) { return std::string("$ 4.99"); };
    }
    void claimMedal() { user->ClaimMedalFinalAward(); }
    // Steps frames until the window exists, for at most 20 times 0.05 = 1 second, and returns
    // false if it has not appeared by then.
    bool open(const std::string& name) {
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        windows->ShowWindow(name);
        for (int i = 0; i < 20 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
        return windows->ExistWindow(name);
    }
    std::shared_ptr<SDL_Surface> shot() {
        for (int i = 0; i < 40; ++i) frames(1, 0.05);  // past the entry animation
        auto drawn = plat::screenshot(platform(), *fonts);
        // A failed screenshot is recorded without stopping and gives null, which the caller has to
        // check before dereferencing.
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    std::optional<CustomTimer> countdowns;
    // Initialised after the base has made the platform and before the constructor body, so the
    // first layout at the new screen size already measures with these fonts. The screenshot draws
    // with the same ones.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

// The server state to prepare before the page opens. None leaves the records unset, which gives
// the loading pictures.
enum class Room {
    None,
    Medal,
    MedalSettled,
    MedalClaimed,
    EndlessNoRoom,
    Endless,
    EndlessSettled,
    TreasureStart,
    TreasureEnd
};

// name is the PNG's file name without its extension and nothing is parsed from it; height, room
// and lang do the choosing, so they have to be kept in step with it.
struct Golden {
    const char* name;
    const char* page;
    int height;
    Room room;
    const char* lang = "en";
};

class EventPageGoldenTest : public ::testing::TestWithParam<Golden> {};

// The medal standings loading and running (once on the notched screen and once in Chinese), the
// final standings loading, claimable and claimed; the endless race's join page, standings and final
// standings; the endless treasure at its start and its end.
TEST_P(EventPageGoldenTest, DrawsAsTheGolden) {
    const Golden g = GetParam();
    DrawnEventPages drawn(Screen{g.height}, g.lang);
    switch (g.room) {
        case Room::None: break;
        case Room::Medal: drawn.medalRoom(false); break;
        case Room::MedalSettled: drawn.medalRoom(true); break;
        case Room::MedalClaimed:
            drawn.medalRoom(true);
            drawn.claimMedal();
            break;
        case Room::EndlessNoRoom: drawn.endlessRace(); break;
        case Room::Endless: drawn.endlessRoom(false); break;
        case Room::EndlessSettled: drawn.endlessRoom(true); break;
        case Room::TreasureStart: drawn.treasure(0); break;
        case Room::TreasureEnd: drawn.treasure(8); break;
    }
    ASSERT_TRUE(drawn.open(g.page));
    // Both messages go out whatever page is open, so the rows need no separate path for medal and
    // endless mode.
    MessageDispatcher::SendMessage(events::Page_MedalActivityRank::kRoomMessage);
    MessageDispatcher::SendMessage(events::Page_EndlessModeActivityOpen::kRoomMessage);
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    plat::test::expectGolden(*shot, kGolden / (std::string(g.name) + ".png"));
}

// No name generator is given, so GoogleTest numbers the cases by position and a row inserted in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    EventPages, EventPageGoldenTest,
    ::testing::Values(
        Golden{"Page_MedalActivityRank_Loading_1080x1920_en", "Page_MedalActivityRank", 1920, Room::None},
        Golden{"Page_MedalActivityRank_Running_1080x1920_en", "Page_MedalActivityRank", 1920, Room::Medal},
        Golden{"Page_MedalActivityRank_Running_1080x2400_en", "Page_MedalActivityRank", 2400, Room::Medal},
        Golden{"Page_MedalActivityRank_Running_1080x1920_zh_cn", "Page_MedalActivityRank", 1920, Room::Medal,
               "zh_cn"},
        Golden{"Page_MedalActivityRankAward_Loading_1080x1920_en", "Page_MedalActivityRankAward", 1920,
               Room::None},
        Golden{"Page_MedalActivityRankAward_Claimable_1080x1920_en", "Page_MedalActivityRankAward", 1920,
               Room::MedalSettled},
        Golden{"Page_MedalActivityRankAward_Claimed_1080x1920_en", "Page_MedalActivityRankAward", 1920,
               Room::MedalClaimed},
        Golden{"Page_EndlessModeActivityOpen_1080x1920_en", "Page_EndlessModeActivityOpen", 1920,
               Room::EndlessNoRoom},
        Golden{"Page_EndlessModeActivityRank_Running_1080x1920_en", "Page_EndlessModeActivityRank", 1920,
               Room::Endless},
        Golden{"Page_EndlessModeActivityRank_Running_1080x1920_zh_cn", "Page_EndlessModeActivityRank", 1920,
               Room::Endless, "zh_cn"},
        Golden{"Page_EndlessModeActivityRankAward_Claimable_1080x1920_en",
               "Page_EndlessModeActivityRankAward", 1920, Room::EndlessSettled},
        Golden{"Page_EndlessTreasure_Start_1080x1920_en", "Page_EndlessTreasure", 1920, Room::TreasureStart},
        Golden{"Page_EndlessTreasure_Start_1080x1920_zh_cn", "Page_EndlessTreasure", 1920,
               Room::TreasureStart, "zh_cn"},
        Golden{"Page_EndlessTreasure_End_1080x1920_en", "Page_EndlessTreasure", 1920, Room::TreasureEnd}));

}  // namespace event_pages_render_test
}  // namespace m3
