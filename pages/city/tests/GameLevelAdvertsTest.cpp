// The level pages over the game's own adverts: the advert manager over the stand-in, the placement
// gates of the server client, and the running battle. Here because the city's tests are the lowest
// that see both the shell and the level pages' test stage.

#include "battle/BattleEngineQueries.h"
#include "pages/level/Page_BattleGiftBox.h"
#include "pages/level/tests/LevelStage.h"
#include "sdk/ads/tests/AdsKit.h"
#include "shell/ShellAdverts.h"

#include "net/api/Activity_BattleInGiftAds.h"
#include "net/api/HttpWrapper.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/AdvertKeys.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>

namespace m3::test {
namespace game_level_adverts_test {

using plat::sdk::AdKind;

class GameLevelAdvertsTest : public LevelStage {
protected:
    GameLevelAdvertsTest() {
        for (const char* name : {"Sol_BattleInGiftAds_Ball", "Anim_BattleInGiftBox"})
            extraTemplates.emplace(name, readAsset(std::string("ui/templates/") + name + ".tmpl.json"));
        for (const char* fx :
             {"fx_guanneiguanggao_in", "fx_guanneiguanggao_out", "fx_guanneiguanggao_tuowei"})
            extraTemplates.emplace(fx, readAsset(std::string("battle/particles/") + fx + ".tmpl.json"));
        levelRow(R"j({"Id":1,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        http = &platform().scenes().activeScene().createRoot("Server").addComponent<HttpWrapper>();
        auto gift = std::make_shared<Activity_BattleInGiftAds>();
        ActivityDetailInfo row;
        row.min_level = 1;
        row.max_level = 99;
        row.max_count = 2;
        gift->data_split_by_level = {row};
        gift->config = {{0, 1.0F}};
        gift->reward = "Prop_2=1:1";
        http->BattleInGiftAds = gift;
        http->SetAdGateHost(gates.get());
        AdvertKeys::SetBattleInGiftAdsPlayTimes(0);
        LevelAdverts::Install(&adverts);
    }
    ~GameLevelAdvertsTest() override {
        LevelAdverts::Install(nullptr);
        if (http) http->SetAdGateHost(nullptr);
    }

    void advertReady() {
        bench.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
        bench.vendor().scriptShow(AdKind::Rewarded, {});
        bench.Seconds(6);
        ASSERT_TRUE(bench.manager->IsPreloadRewardAds());
    }
    // The in-level screen of level 1, played past its banner to the first swap.
    Page_Battle* battle() {
        Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0});
        if (!page) return nullptr;
        EXPECT_TRUE(runUntil([&] { return opened("Page_BattleLevelStart"); }, 60));
        closeToBattle();
        EXPECT_TRUE(waitSwap());
        return page;
    }
    static void merged() {
        const plat::Vec3 at{1, 1, 0};
        const plat::Vec3* position = &at;
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_IN_ADS_TRY_GIFT_BOX,
                                       std::any(position));
    }
    // Advert frames and page frames side by side.
    bool runBoth(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            bench.Frames(1);
            frames(1, 0.05);
        }
        return done();
    }

    ads_kit::Bench bench;
    std::unique_ptr<AdGateHost> gates = MakeGameAdGateHost();
    ShellLevelAdverts adverts;
    HttpWrapper* http = nullptr;
};

// The plain gate answers for the running level: closed outside a level and without a loaded advert.
TEST_F(GameLevelAdvertsTest, TheInLevelGiftGateAnswersForTheRunningLevelWithALoadedAdvert) {
    EXPECT_FALSE(adverts.IsInLevelGiftOpen()) << "no level";
    advertReady();
    EXPECT_FALSE(adverts.IsInLevelGiftOpen()) << "no level";
    ASSERT_NE(battle(), nullptr);
    EXPECT_TRUE(adverts.IsInLevelGiftOpen());
    AdvertKeys::SetBattleInGiftAdsPlayTimes(2);
    EXPECT_FALSE(adverts.IsInLevelGiftOpen()) << "the day's adverts watched";
}

// A merge offers the box through the server client's gate; the tap plays the stand-in's advert over
// the manager, and its watched end opens the box and adds the moves once.
TEST_F(GameLevelAdvertsTest, TheGiftBoxPlaysTheManagersAdvertAndGrantsItsMovesOnce) {
    advertReady();
    Page_Battle* page = battle();
    ASSERT_NE(page, nullptr);
    merged();
    ASSERT_TRUE(runUntil([&] { return page->GiftBox().Status() == EGiftBoxStatus::Breath; }, 240));
    const std::int32_t before = BattleEngineQueries::RemainStep();
    plat::Button* box = page->Btn_BattleInGiftBox->getComponent<plat::Button>();
    ASSERT_NE(box, nullptr);
    box->press();
    box->press();  // a double tap
    ASSERT_TRUE(runBoth([&] { return page->GiftBox().Status() == EGiftBoxStatus::Claimed; }));
    for (int i = 0; i < 60; ++i) {
        bench.Frames(1);
        frames(1, 0.05);
    }
    EXPECT_EQ(BattleEngineQueries::RemainStep(), before + 5);
    EXPECT_EQ(AdvertKeys::GetBattleInGiftAdsPlayTimes(), 1);
}

}  // namespace game_level_adverts_test
}  // namespace m3::test
