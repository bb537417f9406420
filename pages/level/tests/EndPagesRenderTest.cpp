/*
 * Draws the pages around a level's end, among them the win page, the continue offer and the
 * give-up confirmation, and compares each picture with a stored PNG. The fixture's constructor
 * fills the config tables, the saved keys and the player's record. A test then changes the few
 * values its picture depends on, opens the page, lets its animation run for a fixed time and calls
 * drawn. State is set before the page opens, and the play times are part of what the pictures
 * show.
 */
#include "battle/BattleEngineQueries.h"
#include "pages/level/Page_BattleSuccess.h"
#include "pages/level/Page_GiveUpConfirm.h"
#include "pages/level/Sol_GiveUpTips.h"
#include "pages/level/tests/EndPagesFixture.h"
#include "pages/level/tests/LevelAdvertsKit.h"

#include "core/storage/BattleKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"
#include "core/storage/LiveEventKeys.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>

namespace m3 {
namespace end_pages_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

constexpr const char* kRebornRows = R"j({"TableName":"ConfigReborn_TableData","Datas":[
  {"Id":1,"SpendGold":900,"AwardItem":"Prop_2=1","AdAwardItem":"Prop_1=1"},
  {"Id":2,"SpendGold":1500,"AwardItem":"Prop_1=1","AdAwardItem":""}]})j";
constexpr const char* kStepsRows = R"j({"TableName":"ConfigRebornStepsEx_TableData","Datas":[
  {"Id":0,"StepsEx":0},{"Id":1,"StepsEx":3},{"Id":2,"StepsEx":5}]})j";
constexpr const char* kGlobalRows = R"j({"TableName":"ConfigGlobal_TableData","Datas":[
  {"Id":"MaxLevelId","Value":"100"},{"Id":"GoldStage2Start","Value":"20"},
  {"Id":"GoldStage2End","Value":"-1"},{"Id":"InitHead","Value":"h_1"}]})j";

class EndPagesRenderTest : public testkit::EndPagesFixture {
protected:
    EndPagesRenderTest() {
        EXPECT_TRUE(platform().app().setScreenSize(1080, 1920));
        putTable("ConfigGlobal_TableData", kGlobalRows);
        putTable("ConfigReborn_TableData", kRebornRows);
        putTable("ConfigRebornStepsEx_TableData", kStepsRows);
        // Unlike the literal rows above, this table is read from the assets folder, so the
        // system-unlock picture follows the rows kept there.
        putTable("ConfigSystemUnlock_TableData",
                 testkit::readAll(std::filesystem::path(M3_SOURCE_DIR) /
                                  "assets/tables/ConfigSystemUnlock_TableData.json"));
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        // These keys are reached through static calls and are not members of the fixture; the
        // loss-rows test sets the streak and the balloons to 2, so each test starts by putting
        // them back to 0.
        BattleKeys::SetContinuousVictoryTimes(0, false);
        LiveEventKeys::SetBalloonDogLastBalloonCount(0);
        DeveloperSwitchKeys::SetResurgencePropState(true);
        // Loads a whole new record, so it has to come before unlockTo, whose levels it would
        // otherwise discard. After unlockTo(25) levels 1 to 24 have three stars, level 25 has none
        // and MaxPassLevelId is 24.
        giveLives(5);
        unlockTo(25);
        user->SetBattleAddStarAdsGiftIndex(1);  // after the record is loaded
        adverts.giftAdCount = 3;
        adverts.giftList = "Prop_1=1";
    }
    // A failed assertion here returns from this helper alone; the calling test goes on. The name
    // becomes the PNG's file name, so each picture needs its own.
    void drawn(const std::string& name) {
        auto shot = plat::screenshot(platform(), *fonts);
        ASSERT_TRUE(shot) << shot.error();
        plat::test::expectGolden(*shot.value(), kGolden / (name + ".png"));
    }
    void show(const std::string& page, ui::WindowArgs args = {}) {
        windows->ShowWindow(page, std::move(args));
        ASSERT_TRUE(waitOpen(page));
    }
    // The win page of level 7 with that many stars.
    void win(std::int32_t stars, ELevelType type = ELevelType::Normal) {
        // The constructor gave level 7 three stars through unlockTo, so the count is overwritten
        // here. The limits follow it: one star passes 1, 5000, 9000, two pass 1, 0, 9000 and three
        // pass 1, 0, 0.
        battle(type, 7);
        user->GetUserData().LevelDatas[7].StarCount = stars;
        BattleEngineQueries::ResetStarScore(1, stars >= 2 ? 0 : 5000, stars >= 3 ? 0 : 9000);
        show("Page_BattleSuccess", {std::any(true)});
        play(1.5);
    }
    // The continue offer at level 25 with 5000 gold, the advert beside the gold or not.
    void offer(bool withAdvert) {
        // The gate is set before the page opens, and 5000 gold covers either row's price (900 or
        // 1500). The status is the one the real engine reaches when the moves run out, set by hand
        // because no moves are played.
        adverts.rebornGate = withAdvert;
        user->GetUserData().Gold = 5000;
        BattleManager& fight = battle(ELevelType::Normal, 25);
        fight.SetBattleStatus(EBattleStatus::BattleStatus_WaitForReborn);
        show("Page_BattleResurgence", {std::any(EnterBattleData{25, ELevelType::Normal, {}, 0})});
        play(2.0);
    }

    testkit::RecordingLevelAdverts adverts;
    // Holds a reference to adverts, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    testkit::ScopedLevelAdverts advertsScope{adverts};
    // Built before the constructor's body runs and kept for drawn, so text is laid out and painted
    // with the same fonts.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

TEST_F(EndPagesRenderTest, ThePausePage) {
    // Answered before the page opens, ahead of the first question from the vibration service.
    deviceVibrates(true);
    battle(ELevelType::Normal, 5).SetBattleStatus(EBattleStatus::BattleStatus_Pause);
    show("Page_BattlePause");
    play(0.5);
    drawn("Page_BattlePause");
}

// The confirmation's second step: the streak, the race items and the balloons that giving up loses.
TEST_F(EndPagesRenderTest, TheGiveUpConfirmationWithLossRows) {
    user->GetUserData().LevelDatas[25].LossCount = 1;
    BattleManager& fight = battle(ELevelType::Normal, 25);
    fight.AddAnHourPKItemCount(4);
    BattleKeys::SetContinuousVictoryTimes(2, false);
    LiveEventKeys::SetBalloonDogLastBalloonCount(2);
    // Each of the three losses needs its switch here as well as its count above.
    services_.flow.streakEnabled = true;
    services_.flow.hourRaceScoring = true;
    services_.flow.balloonTwoConfirm = true;
    show("Page_GiveUpConfirm");
    play(0.5);
    auto* confirm = page<Page_GiveUpConfirm>("Page_GiveUpConfirm");
    ASSERT_NE(confirm, nullptr);
    confirm->Btn_Cancel->press();  // from the message to the loss list
    play(0.5);
    drawn("Page_GiveUpConfirm_LossRows");
}

TEST_F(EndPagesRenderTest, TheContinueOfferInBothLayouts) {
    offer(false);
    drawn("Page_BattleResurgence_Single");
    // Back to the base page and out of the battle, so the second offer opens a new page with the
    // gate already on instead of reusing the single layout.
    windows->ReturnBack(std::string("Page_TestBase"), {}, true, true, nullptr);
    play(0.5);
    leaveBattle();
    offer(true);
    drawn("Page_BattleResurgence_Double");
}

// One star with the star advert and its gift slider.
TEST_F(EndPagesRenderTest, TheWinPageWithOneStarAndTheStarAdvert) {
    adverts.addStarGate = true;
    adverts.ready[Page_BattleSuccess::STAR_ADVERT] = true;
    win(1);
    drawn("Page_BattleSuccess_1Star_StarAds");
}

TEST_F(EndPagesRenderTest, TheWinPageWithThreeStars) {
    win(3);
    drawn("Page_BattleSuccess_3Stars");
}

TEST_F(EndPagesRenderTest, TheEndlessWellDone) {
    win(1, ELevelType::EndlessMode);
    drawn("Page_BattleSuccess_Endless");
}

TEST_F(EndPagesRenderTest, TheWinPageOnATallNotchedScreen) {
    // Replaces the 1080 by 1920 set by the constructor, before the page is opened. The safe area
    // is 2300 of the 2400 pixels high, leaving a strip of 100 outside it.
    ASSERT_TRUE(platform().app().setScreenSize(1080, 2400));
    platform().systemInfo().safeArea = {0.0f, 0.0f, 1080.0f, 2300.0f};
    win(2);
    drawn("Page_BattleSuccess_1080x2400_Notched");
}

TEST_F(EndPagesRenderTest, TheAllLevelsPassedPage) {
    show("Page_AllLevelPassed");
    play(0.6);
    drawn("Page_AllLevelPassed");
}

TEST_F(EndPagesRenderTest, TheSystemUnlockPage) {
    show("Page_SystemUnlock", {std::string("Page_Shop")});
    play(0.6);
    drawn("Page_SystemUnlock");
}

}  // namespace end_pages_render_test
}  // namespace m3
