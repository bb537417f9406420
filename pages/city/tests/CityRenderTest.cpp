#include "pages/city/Page_Chapter.h"
#include "pages/city/Sol_Prop_Head_City.h"
#include "pages/city/tests/CityMapFixture.h"

#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyScrollRect.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>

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

class CityRenderTest : public testkit::CityMapFixture {
protected:
    CityRenderTest() {
        EXPECT_TRUE(platform().app().setScreenSize(1080, 1920));
        if (!platform().types().find<MyScrollRect>()) registerInputAndListTypes(platform().types());
        registerCityPageTypes(platform().types());
        // The map above the stand-in page under it, as the city page's own order puts it.
        host.order = 3000;
        map().InitLevelPanel();
    }
    void drawn(const std::string& name) {
        frames(2, 0.05);
        auto shot = plat::screenshot(platform(), fonts);
        ASSERT_TRUE(shot) << shot.error();
        plat::test::expectGolden(*shot.value(), kGolden / (name + ".png"));
    }
    plat::SdlFonts fonts;
};

TEST_F(CityRenderTest, TheFirstChapterWithTheHeadOnTheBreathingLevel) {
    user->GetUserData().MaxPassLevelId = 6;
    map().LoadLevelInfo(7);
    map().RefreshAllHeads();
    drawn("Page_City_Map_Chapter1");
}

TEST_F(CityRenderTest, TheSecondChapterWithBothGatewaysAndTwoFriends) {
    std::optional<std::vector<RankData>> ranks = std::vector<RankData>{friendOn("a", 22), friendOn("b", 22)};
    map().FriendRanks = [&] { return ranks; };
    user->GetUserData().MaxPassLevelId = 24;
    map().LoadLevelInfo(25);
    map().RefreshAllHeads();
    ASSERT_NE(map().MyHead(), nullptr);
    ASSERT_TRUE(map().MyHead()->node().activeInHierarchy());
    drawn("Page_City_Map_Chapter2");
}

TEST_F(CityRenderTest, TheLastChapterWithComingSoon) {
    user->GetUserData().MaxPassLevelId = 60;
    map().LoadLevelInfo(60);
    map().RefreshAllHeads();
    drawn("Page_City_Map_LastChapter");
}

TEST_F(CityRenderTest, TheChapterList) {
    user->GetUserData().MaxPassLevelId = 24;
    windows->ShowWindow("Page_Chapter", {std::any(std::int32_t{2})});
    ASSERT_TRUE(waitOpen("Page_Chapter"));
    play(0.5);
    drawn("Page_Chapter");
}

}  // namespace city_render_test
}  // namespace m3
