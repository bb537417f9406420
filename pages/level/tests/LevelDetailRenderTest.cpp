/*
 * Renders the level start screen in several states and compares a screenshot of it with a stored
 * picture. Each test sets the screen size, fills in the service answers its state needs, and then
 * calls drawn, which opens the page, lets time pass, takes the picture and compares it. The event
 * panels depend on fields of the recording services, so a test sets those fields before drawn
 * opens the page.
 */
#include "pages/level/Page_LevelDetail.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/level/tests/LevelServicesKit.h"

#include "data/TableFacts.h"

#include "platform/device/SystemInfo.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3 {
namespace level_detail_render_test {

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// The level start screen drawn over a plain page: level 12, the player's highest, holding
// "Prop_1" and "Prop_3". Goldens: M3_UPDATE_GOLDEN=1 writes them again.
class LevelDetailRenderTest : public testkit::StartScreenFixture {
protected:
    // The ASSERT lines return from this helper alone. A calling test goes on after a failure here,
    // so TheThreeLooks still closes the page and tries its next look.
    void drawn(ELevelType type, bool retry, const std::string& name) {
        windows->ShowWindow("Page_LevelDetail", {std::any(LevelDetailData{12, retry, {}, type, 0, ""})});
        ASSERT_TRUE(waitOpen("Page_LevelDetail"));
        // The picture is taken after this delay, so it does not catch the page at its first frame.
        play(1.5);
        auto shot = plat::screenshot(platform(), *fonts);
        ASSERT_TRUE(shot) << shot.error();
        plat::test::expectGolden(*shot.value(), kGolden / (name + ".png"));
    }
    TableFacts facts;
    testkit::ScopedLevelServices services_;
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

TEST_F(LevelDetailRenderTest, TheThreeLooks) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 1920));
    struct Case {
        ELevelType type;
        const char* name;
    };
    for (const Case& c : {Case{ELevelType::Normal, "Page_LevelDetail_Normal"},
                          Case{ELevelType::Difficult, "Page_LevelDetail_Difficult"},
                          Case{ELevelType::SuperHard, "Page_LevelDetail_SuperHard"}}) {
        SCOPED_TRACE(c.name);
        drawn(c.type, false, c.name);
        // Closes the page so that the next look opens a new one with its own type.
        windows->ReturnBack(1);
        play(0.5);
    }
}

TEST_F(LevelDetailRenderTest, TheRetryScene) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 1920));
    drawn(ELevelType::Normal, true, "Page_LevelDetail_Retry");
}

TEST_F(LevelDetailRenderTest, ThePKPanel) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 1920));
    services_.flow.pkState = EEventTimeState::Countdown;
    services_.flow.pkRoom = true;
    services_.flow.pkMembers = {{"a", 1, 30}, {"b", 2, 20}, {"c", 3, 10}};
    drawn(ELevelType::Normal, false, "Page_LevelDetail_AnHourPK");
}

TEST_F(LevelDetailRenderTest, TheRaceTrack) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 1920));
    services_.flow.raceState = EEventTimeState::Countdown;
    services_.flow.raceRoom = true;
    services_.flow.raceRank = 3;
    // Replaces the default of 100, so the last number of member "a", 10, equals the maximum.
    services_.flow.raceMaxScore = 10;
    services_.flow.raceMembers = {{"a", 1, 10}, {"b", 2, 6}, {"c", 3, 2}};
    drawn(ELevelType::Normal, false, "Page_LevelDetail_SpeedRace");
}

TEST_F(LevelDetailRenderTest, ATallNotchedScreen) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 2400));
    // Leaves 100 of the 2400 units of height outside the safe area.
    platform().systemInfo().safeArea = {0.0f, 0.0f, 1080.0f, 2300.0f};
    drawn(ELevelType::Difficult, false, "Page_LevelDetail_1080x2400_Notched");
}

}  // namespace level_detail_render_test
}  // namespace m3
