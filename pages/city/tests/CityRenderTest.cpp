/*
 * Draws the city map and the chapter list in several player situations and compares each
 * screenshot with a stored golden picture. The base test fixes the screen, page types and sorting
 * order. The parameterised test then sets the player's progress and the map's callbacks, loads a
 * level or opens the chapter list, and ends in drawn(), which runs frames, takes the screenshot
 * and compares it. One table of scenes feeds the suite, and the golden name of a look serves as
 * both file name and test name.
 */
#include "pages/city/Page_Chapter.h"
#include "pages/city/Sol_Prop_Head_City.h"
#include "pages/city/tests/CityLooks.h"
#include "pages/city/tests/CityMapFixture.h"

#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/framework/WindowHandler.h"

#include "core/storage/ActivityCycleRecords.h"
#include "core/storage/LiveEventKeys.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace city_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

RankData friendOn(std::string id, std::int32_t passed) {
    RankData r;
    r.social_id = std::move(id);
    r.level = passed;
    return r;
}

// The fonts member is initialised after the base fixture but before the constructor body, so the
// SDL fonts are in place by the time InitLevelPanel lays out the map.
class CityRenderTest : public testkit::CityMapFixture {
protected:
    CityRenderTest() {
        EXPECT_TRUE(platform().app().setScreenSize(1080, 1920));
        if (!platform().types().find<MyScrollRect>()) registerInputAndListTypes(platform().types());
        registerCityPageTypes(platform().types());
        // The city page's order: the full-screen page opened after the one under it, under the
        // pop-ups (the chapter list) that open over it.
        host.order =
            static_cast<int>(ui::EWindowType::FullScreen) + 2 * ui::WindowHandler::SORTING_ORDER_INTERVAL;
        map().InitLevelPanel();
    }
    // A failed ASSERT here leaves only this method, so the caller still runs whatever follows its
    // call.
    void drawn(const std::string& name) {
        frames(2, 0.05);
        auto shot = plat::screenshot(platform(), *fonts);
        ASSERT_TRUE(shot) << shot.error();
        plat::test::expectGolden(*shot.value(), kGolden / (name + ".png"));
    }
    // Laid out with the fonts the picture is drawn with, as the game does.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

// LastComingSoon and LastEndless stand at the same level, 60, and differ in the endless state and
// its records.
enum class Scene { Chapter1, Chapter2, LastComingSoon, LastEndless, ChapterList };

struct Look {
    std::string golden;
    Scene scene;
    int height;    // 1920, or 2400 with a notch leaving out the top 100 pixels
    bool chinese;  // else English
};

class CityLookTest : public CityRenderTest, public ::testing::WithParamInterface<Look> {};

TEST_P(CityLookTest, DrawsAsItsGolden) {
    const Look& look = GetParam();
    // The constructor has already laid the map out for 1920. A taller screen changes the size,
    // safe area and canvas first, then builds the panel again from them; at 2400 the safe area is
    // 2300 high.
    if (look.height != 1920) {
        ASSERT_TRUE(platform().app().setScreenSize(1080, look.height));
        platform().systemInfo().safeArea = {0.0f, 0.0f, 1080.0f, static_cast<float>(look.height - 100)};
        host.canvas = {1080.0f, static_cast<float>(look.height)};
        map().InitLevelPanel();
    }
    if (look.chinese) game->SetLanguageType(ELanguageType::Zh_cn);
    std::optional<std::vector<RankData>> ranks;
    // The callback reads the list at the time of the call, so the switch below can still fill it.
    // Scenes that leave it alone return an empty optional, which is not the same as an empty list.
    map().FriendRanks = [&] { return ranks; };
    map().EndlessState = [&] {
        return look.scene == Scene::LastEndless ? EEndlessModeActivityTimeState::Join
                                                : EEndlessModeActivityTimeState::None;
    };
    map().EndlessProgress = [] { return std::pair<std::int32_t, bool>{4, true}; };
    switch (look.scene) {
        case Scene::Chapter1:
            user->GetUserData().MaxPassLevelId = 6;
            map().LoadLevelInfo(7);
            break;
        case Scene::Chapter2:
            // Both friends passed the same level, 22, so this picture covers two heads that belong
            // to one level.
            ranks = std::vector<RankData>{friendOn("a", 22), friendOn("b", 22)};
            user->GetUserData().MaxPassLevelId = 24;
            map().LoadLevelInfo(25);
            break;
        case Scene::LastEndless:
            // The open move was shown this cycle: the map opens on the panel.
            ActivityCycleRecords::SetLookup([](EActivityType) {
                // The type is ignored, so whichever activity is looked up gets this one record.
                return std::optional(UserActivityCycle{1, false});
            });
            LiveEventKeys::SetEndlessModeIsOpenMove(true);
            [[fallthrough]];
        case Scene::LastComingSoon:
            user->GetUserData().MaxPassLevelId = 60;
            map().LoadLevelInfo(60);
            break;
        case Scene::ChapterList:
            user->GetUserData().MaxPassLevelId = 24;
            windows->ShowWindow("Page_Chapter", {std::any(std::int32_t{2})});
            ASSERT_TRUE(waitOpen("Page_Chapter"));
            play(0.5);
            drawn(look.golden);
            // The chapter list scene loads no level into the map, so it leaves before the checks
            // on the player's head.
            return;
    }
    map().RefreshAllHeads();
    // These checks come before the picture so that a missing head fails by name and not just as a
    // difference in pixels.
    ASSERT_NE(map().MyHead(), nullptr);
    ASSERT_TRUE(map().MyHead()->node().activeInHierarchy());
    if (look.scene == Scene::LastEndless) {
        ASSERT_NE(map().EndlessPanel(), nullptr);
        ASSERT_TRUE(map().EndlessPanel()->node().activeInHierarchy());
        EXPECT_TRUE(host.queued.empty());
    }
    drawn(look.golden);
    // The lookup is static state; clearing it keeps the record out of later tests.
    ActivityCycleRecords::SetLookup({});
}

// Every page on both screens in both languages: 1080x1920, and 1080x2400 with a notch.
std::vector<Look> everyLook() {
    static const std::pair<const char*, Scene> pages[] = {
        {"Page_City_Map_Chapter1", Scene::Chapter1},
        {"Page_City_Map_Chapter2", Scene::Chapter2},
        {"Page_City_Map_LastChapter", Scene::LastComingSoon},
        {"Page_City_Map_LastChapter_Endless", Scene::LastEndless},
        {"Page_Chapter", Scene::ChapterList}};
    return testkit::everyCityLook<Look, Scene>(pages);
}

// GoogleTest accepts only unique names of letters, digits and underscores here, which limits what
// a golden may be called.
INSTANTIATE_TEST_SUITE_P(Looks, CityLookTest, ::testing::ValuesIn(everyLook()),
                         [](const ::testing::TestParamInfo<Look>& info) { return info.param.golden; });

}  // namespace city_render_test
}  // namespace m3
