#include "battle/BattleEngineQueries.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/BattleCounterItems.h"
#include "pages/level/tests/LevelStage.h"

#include "data/tests/PlayerTestKit.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/BattleKeys.h"

#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace m3::test {
namespace page_battle_test {

// A level of the plain board with its targets and moves.
std::string levelText(const std::vector<int>& mission, int moves) {
    nlohmann::json level = nlohmann::json::parse(readLevelFile("plain_4colors.json"));
    level["mission"] = mission;
    level["missionLimit"] = {0, moves, 1000, 3000, 6000};
    return level.dump();
}

// The slice border a sprite ships with, when it has one.
std::optional<plat::SpriteBorder> borderFile(const std::string& sprite) {
    const std::filesystem::path file =
        std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/sprites" / (sprite + ".border.json");
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(readAll(file));
    return plat::SpriteBorder{j.value("left", 0.0f), j.value("bottom", 0.0f), j.value("right", 0.0f),
                              j.value("top", 0.0f)};
}

class PageBattleTest : public LevelStage {
protected:
    explicit PageBattleTest(bool realLevelStart = false) : LevelStage(realLevelStart) {}
    // Plays with the engine's own chooser until done() or the frame limit.
    template <class F>
    bool autoPlay(F done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            BattleEngineQueries::PlayAiMove();
            frames(1);
        }
        return done();
    }
    // Through the level-start banner to play (and, unless told, to the first wait for a swap).
    void passBanner(bool toFirstSwap = true) {
        ASSERT_TRUE(runUntil([&] { return opened("Page_BattleLevelStart"); }, 60));
        closeToBattle();
        standInJournal().clear();  // a later banner is a new opening
        if (toFirstSwap) {
            ASSERT_TRUE(waitSwap());
        }
    }
    static plat::Button* button(const plat::Ref<plat::Node>& n) {
        return n.alive() ? n->getComponent<plat::Button>() : nullptr;
    }
};

TEST_F(PageBattleTest, TemplateHoldsEveryNodeThePageBinds) {
    Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0}, false);
    ASSERT_NE(page, nullptr);
    const std::vector<std::pair<const char*, bool>> nodes = {
        {"Tran_HideUI", page->Tran_HideUI.alive()},
        {"Img_ColorBg", page->Img_ColorBg.alive()},
        {"Img_TopBg", page->Img_TopBg.alive()},
        {"Img_TopTargetBg", page->Img_TopTargetBg.alive()},
        {"Target Image_GuideBg", page->Image_GuideBg_Target.alive()},
        {"Tran_TargetList_Top", page->Tran_TargetList_Top.alive()},
        {"Img_TopStepBg", page->Img_TopStepBg.alive()},
        {"Step Image_GuideBg", page->Image_GuideBg_Step.alive()},
        {"Txt_Step", page->Txt_Step.alive()},
        {"Img_StepFlag", page->Img_StepFlag.alive()},
        {"Txt_Step_Light", page->Txt_Step_Light.alive()},
        {"Txt_ScorePre", page->Txt_ScorePre.alive()},
        {"Txt_Score", page->Txt_Score.alive()},
        {"Img_ScoreProgressBg", page->Img_ScoreProgressBg.alive()},
        {"Img_ScoreMask", page->Img_ScoreMask.alive()},
        {"Img_ScoreProgress", page->Img_ScoreProgress.alive()},
        {"Img_Star0", page->Img_Star0.alive()},
        {"Img_Star1", page->Img_Star1.alive()},
        {"Img_Star2", page->Img_Star2.alive()},
        {"Tran_StarEffect", page->Tran_StarEffect.alive()},
        {"Tran_StarEffect0", page->Tran_StarEffect0.alive()},
        {"Tran_StarEffect1", page->Tran_StarEffect1.alive()},
        {"Tran_StarEffect2", page->Tran_StarEffect2.alive()},
        {"Img_HeadBg", page->Img_HeadBg.alive()},
        {"Tran_RoleAnim", page->Tran_RoleAnim.alive()},
        {"Img_HeadBg2", page->Img_HeadBg2.alive()},
        {"Txt_LevelId", page->Txt_LevelId.alive()},
        {"Tran_MedalActivityFloat", page->Tran_MedalActivityFloat.alive()},
        {"Txt_MedalActivityTips", page->Txt_MedalActivityTips.alive()},
        {"Img_MedalActivityCanned", page->Img_MedalActivityCanned.alive()},
        {"Tran_GoldStageActivityFloat", page->Tran_GoldStageActivityFloat.alive()},
        {"Txt_GoldStageActivityTitle", page->Txt_GoldStageActivityTitle.alive()},
        {"Txt_GoldStageActivityTips", page->Txt_GoldStageActivityTips.alive()},
        {"Tran_GoldStageActivityStage", page->Tran_GoldStageActivityStage.alive()},
        {"Img_Bottom", page->Img_Bottom.alive()},
        {"Tran_PropDes", page->Tran_PropDes.alive()},
        {"Txt_PropName", page->Txt_PropName.alive()},
        {"Txt_PropDes", page->Txt_PropDes.alive()},
        {"Tran_Prop_0", page->Tran_Prop_0.alive()},
        {"Tran_Prop_1", page->Tran_Prop_1.alive()},
        {"Tran_Prop_2", page->Tran_Prop_2.alive()},
        {"Tran_Prop_3", page->Tran_Prop_3.alive()},
        {"Btn_Pause", button(page->Btn_Pause) != nullptr},
        {"Tran_BattleInGiftBall", page->Tran_BattleInGiftBall.alive()},
        {"Tran_Anim_BattleInGiftBox", page->Tran_Anim_BattleInGiftBox.alive()},
        {"Btn_BattleInGiftBox", button(page->Btn_BattleInGiftBox) != nullptr},
        {"Btn_SkipStep", button(page->Btn_SkipStep) != nullptr},
        {"Tran_SkipEffect", page->Tran_SkipEffect.alive()},
        {"Tran_ContinousVictory", page->Tran_ContinousVictory.alive()},
        {"Tran_Shade_UI", page->Tran_Shade_UI.alive()},
        {"Img_Mask", page->Img_Mask.alive()},
        {"Tran_Shade_Board", page->Tran_Shade_Board.alive()},
    };
    for (const auto& [name, bound] : nodes) EXPECT_TRUE(bound) << name;
    ASSERT_EQ(page->LevelProps().size(), 4u);
    const char* slots[] = {"Prop_5", "Prop_4", "Prop_7", "Prop_6"};
    for (std::size_t i = 0; i < 4; ++i) {
        const Sol_Prop_BattleMain& b = *page->LevelProps()[i];
        EXPECT_EQ(b.PropId, slots[i]);
        for (bool bound :
             {b.Img_Frame.alive(), b.Img_Icon.alive(), b.Image_GuideBg.alive(), b.Tran_Effect_Notice.alive(),
              b.Tran_UpEffect.alive(), b.Tran_Count.alive(), b.Txt_Count.alive(), b.Tran_Add.alive(),
              b.Tran_Infinite.alive(), b.Txt_InfiniteTime.alive(), b.Tran_Lock.alive(),
              b.Txt_UnlockLevel.alive(), b.Tran_OnlyLevel.alive(), b.Txt_OnlyLevelCount.alive()})
            EXPECT_TRUE(bound) << slots[i];
    }
    ASSERT_EQ(page->RemainTargets().size(), 1u);
    const Sol_Target_BattleMain& t = *page->RemainTargets()[0];
    EXPECT_TRUE(t.Img_Icon.alive() && t.Img_Icon_Light.alive() && t.Txt_Count.alive() && t.Tran_Tick.alive());
}

TEST_F(PageBattleTest, ReleaseRemovesEveryListenerThePageAdded) {
    const std::vector<std::string_view> events = {DispatcherName::RESTART_GAME,
                                                  DispatcherName::BATTLE_STATE_CHANGE,
                                                  DispatcherName::BATTLE_GAME_OVER,
                                                  DispatcherName::CHECK_BATTLE_UI,
                                                  DispatcherName::BATTLE_MISSION_UPDATE,
                                                  DispatcherName::BATTLE_SINGLE_MISSION_UPDATE,
                                                  DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY,
                                                  DispatcherName::BATTLE_SINGLE_MISSION_ADD,
                                                  DispatcherName::BATTLE_REBORN,
                                                  DispatcherName::MISSION_COMPLETE,
                                                  DispatcherName::MISSION_FAILD,
                                                  DispatcherName::MATCH_GUIDE_COMPLETE,
                                                  DispatcherName::BUY_GOLD_COMPLETE,
                                                  DispatcherName::BUY_PROP_COMPLETE,
                                                  DispatcherName::RESET_PROP_STATE,
                                                  DispatcherName::INFINITE_PROP_TIME_START,
                                                  DispatcherName::INFINITE_PROP_TIME_END,
                                                  DispatcherName::ITEM_COUNT_CHANGED,
                                                  DispatcherName::BATTLE_SCORE_UPDATE,
                                                  DispatcherName::BATTLE_STEP_UPDATE,
                                                  DispatcherName::BATTLE_STEP_ADD,
                                                  DispatcherName::BATTLE_STEP_USEUP,
                                                  DispatcherName::BATTLE_USEBALLOONPROP};
    Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0}, false);
    ASSERT_NE(page, nullptr);
    std::vector<std::size_t> open;
    for (std::string_view e : events) open.push_back(MessageDispatcher::ListenerCount(e));
    page->Release();  // what the window handler runs when it lets the page go
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(MessageDispatcher::ListenerCount(events[i]) + 1, open[i]) << events[i];
}

// Entered with "Prop_fly" and "Prop_1" and three extra moves: the moves come without the plus-moves
// effect; "Prop_fly" goes first and alone; the real level-start banner opens once it is done and
// stays 1.5 s of game time; pause is enabled once play begins and "Prop_1" is applied once, at the
// first wait for a swap.
class PageBattleEntryTest : public PageBattleTest {
protected:
    PageBattleEntryTest() : PageBattleTest(true) {}
};

TEST_F(PageBattleEntryTest, EntryBoostersAndOffsetMoves) {
    struct Case {
        double scale;
        double bannerSeconds;  // real seconds the banner stays
    };
    for (const Case c : {Case{1.0, 1.5}, Case{0.5, 3.0}}) {
        SCOPED_TRACE(c.scale);
        ASSERT_TRUE(platform().time().setTimeScale(c.scale));
        bus["BATTLE_STEP_ADD"].clear();
        seen.props.clear();
        Page_Battle* page = openBattle({1, ELevelType::Normal, {"Prop_fly", "Prop_1"}, 3}, false);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(BattleEngineQueries::RemainStep(), 24 + 3);
        EXPECT_TRUE(bus["BATTLE_STEP_ADD"].empty());
        page->OnSceneLoadComplete();
        EXPECT_TRUE(seen.saw("fly"));
        const auto placed = [&] {
            return std::count(seen.props.begin(), seen.props.end(), "place random=1");
        };
        EXPECT_EQ(placed(), 0);  // "Prop_1" waits
        EXPECT_EQ(page->BattleData().PreLevelProps, (std::vector<std::string>{"Prop_fly", "Prop_1"}));
        EXPECT_FALSE(button(page->Btn_Pause)->interactable());
        ASSERT_TRUE(runUntil([&] { return page->BattleData().PreLevelProps.size() == 1; }, 600));
        EXPECT_EQ(page->BattleData().PreLevelProps, std::vector<std::string>{"Prop_1"});
        EXPECT_FALSE(windows->ExistWindow("Page_BattleLevelStart"));
        ASSERT_TRUE(runUntil([&] { return windows->ExistWindow("Page_BattleLevelStart"); }, 30));
        int shown = 0;
        while (windows->ExistWindow("Page_BattleLevelStart") && shown < 600) {
            EXPECT_FALSE(button(page->Btn_Pause)->interactable());
            frames(1);
            ++shown;
        }
        EXPECT_NEAR(shown / 60.0, c.bannerSeconds, 0.1);
        ASSERT_TRUE(waitSwap());
        frames(5);
        EXPECT_TRUE(button(page->Btn_Pause)->interactable());
        EXPECT_TRUE(page->BattleData().PreLevelProps.empty());
        EXPECT_EQ(placed(), 1);
        // Another wait for a swap applies nothing more.
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_STATE_CHANGE, std::any());
        frames(5);
        EXPECT_EQ(placed(), 1);
        EXPECT_TRUE(bus["BATTLE_STEP_ADD"].empty());
        closeBattle();
    }
    ASSERT_TRUE(platform().time().setTimeScale(1.0));
}

// The guide check: a first "Battle" guide inside 1002100..1002199 waits for the banner; one just
// outside starts at once with the battle running, no banner and pause off until the guide
// completes; a pause click during a battle guide is ignored.
TEST_F(PageBattleTest, GuideCheckByFirstConfigId) {
    struct Case {
        std::int32_t firstId;
        bool guideNow;
    };
    for (const Case c :
         {Case{1002100, false}, Case{1002199, false}, Case{1002099, true}, Case{1002200, true}}) {
        SCOPED_TRACE(c.firstId);
        services_.flow.firstGuideIdByLevel = {{1, c.firstId}};
        services_.flow.calls.clear();
        Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0});
        ASSERT_NE(page, nullptr);
        frames(20);
        EXPECT_EQ(services_.flow.called("StartGuide 1 Battle"), c.guideNow);
        EXPECT_EQ(opened("Page_BattleLevelStart"), !c.guideNow);
        EXPECT_FALSE(button(page->Btn_Pause)->interactable());
        if (c.guideNow) {
            EXPECT_EQ(BattleManager::getInstance()->BattleStatus, EBattleStatus::BattleStatus_Running);
            MessageDispatcher::SendMessage(DispatcherName::MATCH_GUIDE_COMPLETE);
        } else {
            passBanner();
            frames(5);
        }
        EXPECT_TRUE(button(page->Btn_Pause)->interactable());
        closeBattle();
    }
    services_.flow.firstGuideIdByLevel.clear();
    Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0});
    ASSERT_NE(page, nullptr);
    passBanner();
    services_.flow.battleGuiding = true;
    page->OnPauseClick();
    frames(5);
    EXPECT_TRUE(logged("正在引导，不能点击暂停按钮!"));
    EXPECT_FALSE(opened("Page_BattlePause"));
    EXPECT_FALSE(services_.flow.called("RecordFuctionBtnClick 103"));
    services_.flow.battleGuiding = false;
    page->OnPauseClick();
    frames(5);
    EXPECT_TRUE(services_.flow.called("RecordFuctionBtnClick 103"));
    EXPECT_TRUE(opened("Page_BattlePause"));
    EXPECT_EQ(BattleManager::getInstance()->BattleStatus, EBattleStatus::BattleStatus_Pause);
}

// Without a level row the page still builds every panel from the running level; only the star
// scores stay the engine's, and a restart does not look the row up again.
TEST_F(PageBattleTest, MissingLevelRowStillBuildsThePage) {
    levelRow(R"j({"Id":2,"Score_star1":1,"Score_star2":2,"Score_star3":3})j");
    Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(logged("表里没有目标关卡Id : 1"));
    EXPECT_FALSE(page->HasLevelConfig());
    EXPECT_EQ(page->LevelProps().size(), 4u);
    EXPECT_EQ(page->RemainTargets().size(), 1u);
    EXPECT_EQ(BattleEngineQueries::ThreeStarScore(), 6000);  // the level file's own
    passBanner();
    logged_.clear();
    MessageDispatcher::SendMessage(nullptr, DispatcherName::RESTART_GAME,
                                   std::any(EnterBattleData{1, ELevelType::Normal, {}, 0}));
    frames(5);
    EXPECT_FALSE(logged("表里没有目标关卡Id"));
    EXPECT_EQ(page->RemainTargets().size(), 1u);
}

// A restart replays the same level with the row's star scores, not the level file's.
TEST_F(PageBattleTest, RestartKeepsStarScores) {
    levelRow(R"j({"Id":1,"Score_star1":500,"Score_star2":700,"Score_star3":900})j");
    Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(BattleEngineQueries::ThreeStarScore(), 900);
    passBanner();
    MessageDispatcher::SendMessage(nullptr, DispatcherName::RESTART_GAME,
                                   std::any(EnterBattleData{1, ELevelType::Normal, {}, 0}));
    frames(5);
    EXPECT_EQ(BattleEngineQueries::OneStarScore(), 500);
    EXPECT_EQ(BattleEngineQueries::TwoStarScore(), 700);
    EXPECT_EQ(BattleEngineQueries::ThreeStarScore(), 900);
}

// A won run: "MISSION_COMPLETE" opens the banner with board touch off; its closing brings touch
// back and shows the skip button, whose click ends the bonus once.
TEST_F(PageBattleTest, WonRunReachesTheBannerAndSkip) {
    levels["Level_10"] = levelText({1, 1}, 20);
    levelRow(R"j({"Id":10,"Score_star1":10,"Score_star2":20,"Score_star3":30})j");
    Page_Battle* page = openBattle({10, ELevelType::Normal, {}, 0});
    ASSERT_NE(page, nullptr);
    passBanner();
    ASSERT_TRUE(autoPlay([&] { return opened("Page_BattleMissionComplete"); }));
    EXPECT_FALSE(BattleManager::getInstance()->IsTouchEnabled());
    EXPECT_EQ(page->RoleAnimation(), "huanhu");
    EXPECT_TRUE(services_.flow.called("CheckAnHourPKActivityWinBattle"));
    EXPECT_FALSE(page->Tran_SkipStep->activeSelf());
    closeToBattle();
    EXPECT_TRUE(page->Tran_SkipStep->activeSelf());
    EXPECT_FALSE(page->Img_Mask->activeSelf());
    plat::Button* skip = button(page->Btn_SkipStep);
    ASSERT_NE(skip, nullptr);
    skip->press();
    EXPECT_FALSE(skip->interactable());
}

// The head-up display at a start: stars at the thresholds, the low-moves warning for 1..5 moves
// but not after a paid continue.
TEST_F(PageBattleTest, HeadUpDisplayTable) {
    struct Case {
        int moves;
        const char* thresholds;  // the row's star scores; the score is 0
        int stars;
        bool warning;
    };
    const Case cases[] = {
        {5, R"("Score_star1":0,"Score_star2":0,"Score_star3":10)", 2, true},
        {6, R"("Score_star1":0,"Score_star2":10,"Score_star3":20)", 1, false},
        {1, R"("Score_star1":1,"Score_star2":2,"Score_star3":3)", 0, true},
        {3, R"("Score_star1":0,"Score_star2":0,"Score_star3":0)", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thresholds);
        levels["Level_10"] = levelText({1, 999}, c.moves);
        BattleHelper::ClearLevelRuntimeCache();
        levelRow(std::string(R"j({"Id":10,)j") + c.thresholds + "}");
        Page_Battle* page = openBattle({10, ELevelType::Normal, {}, 0}, false);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->StarsReached(), c.stars);
        const plat::Node* effects[] = {page->Tran_StarEffect0.get(), page->Tran_StarEffect1.get(),
                                       page->Tran_StarEffect2.get()};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(effects[i]->activeSelf(), i < c.stars) << i;
        EXPECT_EQ(page->Txt_Step_Light->node().activeSelf(), c.warning);
        BattleManager::getInstance()->GoldRebornCount = 1;
        MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_UPDATE);
        EXPECT_FALSE(page->Txt_Step_Light->node().activeSelf());
        BattleManager::getInstance()->GoldRebornCount = 0;
        closeBattle();
    }
}

// Each look paints the head-up display, the bottom bar and the booster frames with its own
// sprites (all of them in the atlas: a missing one would leave the template's Normal sprite, and
// a missing Normal one would fail the template) and colours the moves; Bonus keeps the template's,
// which is the Normal look.
TEST_F(PageBattleTest, EachLookPaintsItsOwnSprites) {
    struct Case {
        ELevelType type;
        const char* prefix;  // of the look's sprite names
        const char* guide;   // suffix of the guide frames
        const char* moves;
        const char* stepColor;
        const char* litStar;
    };
    const Case cases[] = {
        {ELevelType::Normal, "", "", "battle_button_moves", "#3c4ec3", "battle_star_1"},
        {ELevelType::Difficult, "hardlevels_", "_hard", "battle_button_hardlevel_moves", "#7e20da",
         "hardlevels_battle_star_1"},
        {ELevelType::SuperHard, "superhard_", "_superhard", "battle_button_shardlevel_moves", "#a70848",
         "superhard_battle_star_1"},
        {ELevelType::EndlessMode, "superhard_", "_superhard", "battle_button_shardlevel_moves", "#a70848",
         "superhard_battle_star_1"},
        // The template's sprites throughout: a lit star keeps the template's too.
        {ELevelType::Bonus, "", "", "battle_button_moves", nullptr, "battle_star_2"},
    };
    const auto sprite = [](const plat::Image* image) {
        return image && image->sprite() ? image->sprite()->name : std::string("(none)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        levels["Level_10"] = levelText({1, 999}, 20);
        BattleHelper::ClearLevelRuntimeCache();
        levelRow(R"j({"Id":10,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        Page_Battle* page = openBattle({10, c.type, {}, 0}, false);
        ASSERT_NE(page, nullptr);
        const std::string pre = c.prefix;
        const std::pair<const plat::Image*, std::string> expected[] = {
            {page->Img_TopBg.get(), pre + "battle_top_bg"},
            {page->Img_TopTargetBg.get(), pre + "battle_frame_6"},
            {page->Img_TopStepBg.get(), pre + "battle_frame_6"},
            {page->Img_StepFlag.get(), c.moves},
            {page->Img_ScoreProgressBg.get(), pre + "battle_jindutiao1"},
            {page->Img_HeadBg.get(), pre + "battle_frame_10"},
            {page->Img_HeadBg2.get(), pre + "battle_frame_9"},
            {page->Img_Bottom.get(), pre + "battle_down_bg"},
            {page->Btn_Pause->getComponent<plat::Image>(), pre + "battle_button_zt"},
            {page->Image_GuideBg_Target.get(), std::string("imag_guide_kuang3") + c.guide},
            {page->Image_GuideBg_Step.get(), std::string("imag_guide_kuang3") + c.guide},
            {page->Img_Star0.get(), pre + "battle_star_2"},
            {page->Img_Star2.get(), pre + "battle_star_2"},
        };
        for (const auto& [image, name] : expected) EXPECT_EQ(sprite(image), name);
        // A sliced panel keeps its sprite's corners: the border comes with the sprite.
        for (const auto& [image, name] : expected) {
            const std::optional<plat::SpriteBorder> border = borderFile(name);
            if (!border || !image || !image->sprite()) continue;
            EXPECT_EQ(image->sprite()->border.left, border->left) << name;
            EXPECT_EQ(image->sprite()->border.top, border->top) << name;
        }
        ASSERT_FALSE(page->LevelProps().empty());
        for (const Sol_Prop_BattleMain* prop : page->LevelProps()) {
            if (!prop->IsPropUnlock) {
                EXPECT_EQ(sprite(prop->Img_Frame.get()), "battle_daoju_bg_unlock");
                continue;
            }
            EXPECT_EQ(sprite(prop->Img_Frame.get()), pre + "battle_daoju_bg");
            EXPECT_EQ(sprite(prop->Image_GuideBg.get()), std::string("imag_guide_kuang2") + c.guide);
        }
        if (c.stepColor) {
            EXPECT_EQ(page->Txt_Step->color(), *plat::colorFromHtml(c.stepColor));
        }
        // Thresholds of 0 light every star, in the look's own sprite.
        BattleEngineQueries::ResetStarScore(0, 0, 0);
        MessageDispatcher::SendMessage(DispatcherName::BATTLE_SCORE_UPDATE);
        EXPECT_EQ(sprite(page->Img_Star1.get()), c.litStar);
        closeBattle();
    }
}

// A score exactly at the two-star score lights two stars; one above the three-star score fills
// the bar to its width and no further.
TEST_F(PageBattleTest, ScoreUpdatesLightStarsAndClampTheBar) {
    levels["Level_10"] = levelText({1, 999}, 20);
    levelRow(R"j({"Id":10,"Score_star1":100000,"Score_star2":200000,"Score_star3":300000})j");
    Page_Battle* page = openBattle({10, ELevelType::Normal, {}, 0});
    ASSERT_NE(page, nullptr);
    passBanner();
    ASSERT_TRUE(autoPlay([] { return BattleEngineQueries::CurrentScore() > 0; }));
    ASSERT_TRUE(waitSwap());
    const std::int32_t score = BattleEngineQueries::CurrentScore();
    EXPECT_EQ(page->Txt_Score->text(), std::to_string(score));
    auto* mask = page->Img_ScoreMask->node().getComponent<plat::RectTransform>();
    auto* bar = page->Img_ScoreProgress->node().getComponent<plat::RectTransform>();
    ASSERT_TRUE(mask && bar);
    EXPECT_LT(mask->sizeDelta().x, bar->sizeDelta().x);
    BattleEngineQueries::ResetStarScore(1, score, score + 1000);
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_SCORE_UPDATE);
    EXPECT_EQ(page->StarsReached(), 2);
    BattleEngineQueries::ResetStarScore(1, 2, score / 2);
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_SCORE_UPDATE);
    EXPECT_EQ(page->StarsReached(), 3);
    EXPECT_GT(bar->sizeDelta().x, 0.0f);
    EXPECT_EQ(mask->sizeDelta().x, bar->sizeDelta().x);
}

// The level number: the level id, or for an endless level the endless level reached plus one.
TEST_F(PageBattleTest, LevelNumberShowsTheEndlessLevelReachedPlusOne) {
    struct Case {
        ELevelType type;
        const char* shown;
    };
    for (const Case c : {Case{ELevelType::Normal, "Level 10"}, Case{ELevelType::EndlessMode, "Level 5"}}) {
        SCOPED_TRACE(c.shown);
        levels["Level_10"] = levelText({1, 999}, 20);
        levelRow(R"j({"Id":10,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        Page_Battle* page = openBattle({10, c.type, {}, 0}, false);
        ASSERT_NE(page, nullptr);
        user->GetEndlessModeActivityData(1);
        user->SetEndlessModeLv(4);
        page->ReadyToStartGame();
        EXPECT_EQ(page->Txt_LevelId->text(), c.shown);
        closeBattle();
    }
}

// The gold-stage banner drops in once when play begins on a first attempt at a level of the range
// without stars; after a loss on that level, with stars, or outside the range it stays hidden.
TEST_F(PageBattleTest, GoldStageBannerOnAFirstAttemptOnly) {
    putTable("ConfigGlobal_TableData", R"j({"TableName":"ConfigGlobal_TableData","Datas":[
        {"Id":"GoldStage1Start","Value":"5"},{"Id":"GoldStage1End","Value":"20"}]})j");
    struct Case {
        std::int32_t level;
        std::int32_t lossesBefore;
        std::int32_t stars;
        bool shown;
    };
    const Case cases[] = {{10, 0, 0, true}, {10, 1, 0, false}, {10, 0, 2, false},
                          {5, 0, 0, true},  {4, 0, 0, false},  {21, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << ", losses " << c.lossesBefore << ", stars " << c.stars);
        const std::string id = std::to_string(c.level);
        levels["Level_" + id] = levelText({1, 999}, 20);
        levelRow(R"j({"Id":)j" + id + R"j(,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        // The player's record of the level, as an unlocked level has one.
        Page_Battle* page = openBattle({c.level, ELevelType::Normal, {}, 0}, false);
        ASSERT_NE(page, nullptr);
        LevelData& record = user->GetUserData().LevelDatas[c.level];
        record = {c.level, c.stars, 0, c.lossesBefore};
        page->OnSceneLoadComplete();
        EXPECT_FALSE(page->IsGoldStageBannerShown());  // not before play begins
        passBanner();
        frames(2);
        EXPECT_EQ(page->IsGoldStageBannerShown(), c.shown);
        plat::Node& banner = *page->Tran_GoldStageActivityFloat;
        EXPECT_EQ(banner.activeSelf(), c.shown);
        if (c.shown) {
            auto* rect = banner.getComponent<plat::RectTransform>();
            ASSERT_NE(rect, nullptr);
            idle(1.0);  // in after 0.5 s, held for 1.2 s
            EXPECT_NEAR(rect->anchoredPosition().y, 0.0f, 1.0f);
            idle(1.5);  // back out
            EXPECT_NEAR(rect->anchoredPosition().y, 1000.0f, 1.0f);
            // A restart is a second attempt: no banner again.
            MessageDispatcher::SendMessage(nullptr, DispatcherName::RESTART_GAME,
                                           std::any(EnterBattleData{c.level, ELevelType::Normal, {}, 0}));
            passBanner();
            frames(2);
            EXPECT_FALSE(page->IsGoldStageBannerShown());
        }
        closeBattle();
    }
}

// The score bar and stars follow the thresholds; a three-star score of 0 leaves the bar empty.
TEST_F(PageBattleTest, ScoreBarAndStars) {
    levelRow(R"j({"Id":1,"Score_star1":100,"Score_star2":200,"Score_star3":0})j");
    Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0}, false);
    ASSERT_NE(page, nullptr);
    auto* mask = page->Img_ScoreMask->node().getComponent<plat::RectTransform>();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(std::isfinite(mask->sizeDelta().x));
    EXPECT_EQ(mask->sizeDelta().x, 0.0f);
    for (plat::Image* star : {page->Img_Star0.get(), page->Img_Star1.get()}) {
        auto* r = star->node().getComponent<plat::RectTransform>();
        EXPECT_TRUE(std::isfinite(r->anchoredPosition().x));
    }
}

// Star markers sit at their scores' places along the bar, but never over each other: close
// scores push the lower stars left by a star's width.
TEST_F(PageBattleTest, CloseStarScoresKeepTheirMarkersApart) {
    struct Case {
        const char* row;
        bool atTheirScores;  // far apart: each star at its own score's place
    };
    const Case cases[] = {
        {R"j({"Id":1,"Score_star1":1000,"Score_star2":2000,"Score_star3":3000})j", true},
        {R"j({"Id":1,"Score_star1":1000,"Score_star2":2950,"Score_star3":3000})j", false},
        {R"j({"Id":1,"Score_star1":2900,"Score_star2":2950,"Score_star3":3000})j", false},
        {R"j({"Id":1,"Score_star1":1,"Score_star2":2,"Score_star3":3000})j", false},
        {R"j({"Id":1,"Score_star1":3000,"Score_star2":3000,"Score_star3":3000})j", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        levelRow(c.row);
        Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0}, false);
        ASSERT_NE(page, nullptr);
        float x[3] = {};
        float width = 0.0f;
        plat::Image* stars[] = {page->Img_Star0.get(), page->Img_Star1.get(), page->Img_Star2.get()};
        for (int i = 0; i < 3; ++i) {
            auto* r = stars[i]->node().getComponent<plat::RectTransform>();
            ASSERT_NE(r, nullptr);
            x[i] = r->anchoredPosition().x;
            width = r->sizeDelta().x;
        }
        ASSERT_GT(width, 0.0f);
        EXPECT_GE(x[0], 0.0f);
        EXPECT_GE(x[1] - x[0], width - 0.01f);
        EXPECT_GE(x[2] - x[1], width - 0.01f);
        if (c.atTheirScores) {
            const float bar =
                page->Img_ScoreProgress->node().getComponent<plat::RectTransform>()->sizeDelta().x;
            EXPECT_NEAR(x[0], bar / 3.0f, 1.0f);
            EXPECT_NEAR(x[1], bar * 2.0f / 3.0f, 1.0f);
        }
        closeBattle();
    }
}

// The booster hint: at most 3 moves and 1..3 targets left, each counter counted at 0 or more.
TEST_F(PageBattleTest, BoosterHintTable) {
    struct Case {
        int moves;
        std::vector<int> remain;
        bool hint;
    };
    const Case cases[] = {
        {3, {1, 1}, true},  {4, {1, 1}, false},  {3, {2, 2}, false},
        {3, {0, 0}, false}, {3, {-2, 4}, false},  // the counter past its target must not lower the sum
        {3, {-1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moves << " moves, " << c.remain[0] << "+" << c.remain[1]);
        levels["Level_10"] = levelText({1, 24, 2, 24}, c.moves);
        BattleHelper::ClearLevelRuntimeCache();
        levelRow(R"j({"Id":10,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        Page_Battle* page = openBattle({10, ELevelType::Normal, {}, 0}, false);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->RemainTargets().size(), 2u);
        page->RemainTargets()[0]->ChangeCount(c.remain[0]);
        page->RemainTargets()[1]->ChangeCount(c.remain[1]);
        page->CheckPropNotice();
        EXPECT_EQ(page->IsPlayingPropNotice(), c.hint);
        EXPECT_EQ(page->LevelProps()[0]->IsNoticeOn(), c.hint);
        if (c.hint) {  // once per start
            page->ClearPropNotice();
            page->CheckPropNotice();
            EXPECT_FALSE(page->IsPlayingPropNotice());
            page->ReadyToStartGame();
            page->RemainTargets()[0]->ChangeCount(c.remain[0]);
            page->RemainTargets()[1]->ChangeCount(c.remain[1]);
            page->CheckPropNotice();
            EXPECT_TRUE(page->IsPlayingPropNotice());
        }
        closeBattle();
    }
}

// Counter updates: reuse by position, the tick at 0 and below, the coin flash on no-fly updates,
// and an update for a target not shown logged and ignored.
TEST_F(PageBattleTest, TargetCounterUpdates) {
    levels["Level_10"] = levelText({1, 2, 44, 3, 3, 5}, 20);
    levelRow(R"j({"Id":10,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
    Page_Battle* page = openBattle({10, ELevelType::Normal, {}, 0}, false);
    ASSERT_NE(page, nullptr);
    // The template's two counters are reused by position and a third one is made.
    ASSERT_EQ(page->RemainTargets().size(), 3u);
    plat::Node& list = *page->Tran_TargetList_Top;
    ASSERT_EQ(list.childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(&page->RemainTargets()[i]->node(), &list.child(i));
    Sol_Target_BattleMain& colour = *page->RemainTargets()[0];
    Sol_Target_BattleMain& coin = *page->RemainTargets()[1];
    auto tick = [](Sol_Target_BattleMain& t) { return t.Tran_Tick->activeSelf(); };
    auto count = [](Sol_Target_BattleMain& t) { return t.Txt_Count->node().activeSelf(); };
    const auto update = [](MissionTypeEnum kind, int n) {
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE,
                                       std::any(std::vector<std::any>{std::any(kind), std::any(n)}));
    };
    update(MissionTypeEnum::Mission_ColorA, 3);
    EXPECT_EQ(colour.Remain, -1);
    EXPECT_TRUE(tick(colour));
    EXPECT_FALSE(count(colour));
    EXPECT_TRUE(colour.Img_Icon_Light->node().activeSelf());  // the flash
    frames(6);
    EXPECT_FALSE(colour.Img_Icon_Light->node().activeSelf());
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_ADD,
                                   std::any(MissionTypeEnum::Mission_ColorA));
    EXPECT_EQ(colour.Remain, 0);
    EXPECT_TRUE(tick(colour));
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_ADD,
                                   std::any(MissionTypeEnum::Mission_ColorA));
    EXPECT_EQ(colour.Remain, 1);
    EXPECT_TRUE(count(colour));
    EXPECT_FALSE(tick(colour));
    EXPECT_FALSE(colour.Img_Icon_Light->node().activeSelf());  // no flash on a plain add
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY,
                                   std::any(MissionTypeEnum::Mission_Coin));
    EXPECT_EQ(coin.Remain, 2);
    EXPECT_TRUE(coin.Img_Icon_Light->node().activeSelf());  // a coin flashes without a flight
    update(MissionTypeEnum::Mission_ColorD, 1);
    EXPECT_TRUE(logged("不在UI上的任务列表!!!"));
    EXPECT_EQ(colour.Remain, 1);
    // A landing flight sends its kind and count in the array form (they once went unread there).
    MessageDispatcher::SendMessage(
        nullptr, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE,
        std::vector<std::any>{std::any(MissionTypeEnum::Mission_ColorA), std::any(1)});
    EXPECT_EQ(colour.Remain, 0);
    EXPECT_TRUE(tick(colour));
}

// A balloon booster's points: while the hour race takes points the battle counts them and a
// counter pops up where the booster went off, showing them; otherwise nothing happens.
TEST_F(PageBattleTest, BalloonBoosterPopsTheHourRaceCounter) {
    Page_Battle* page = openBattle({1, ELevelType::Normal, {}, 0}, false);
    ASSERT_NE(page, nullptr);
    BattlePoolManager& pools = *BattlePoolManager::getInstance();
    const auto popups = [&] {
        std::vector<BattleAnHourPK*> found;
        for (plat::Component* c : pools.SpawnedComponents(false))
            if (auto* pop = dynamic_cast<BattleAnHourPK*>(c)) found.push_back(pop);
        return found;
    };
    const auto balloon = [](std::int32_t count) {
        MessageDispatcher::SendMessage(
            nullptr, DispatcherName::BATTLE_USEBALLOONPROP,
            std::any(std::vector<std::any>{std::any(count), std::any(plat::Vec3{1.0f, 2.0f, 0.0f})}));
    };
    BattleManager& battle = *BattleManager::getInstance();
    const std::int32_t before = battle.GetAnHourPKItemCount(false);
    balloon(7);  // the race takes no points
    EXPECT_EQ(battle.GetAnHourPKItemCount(false), before);
    EXPECT_TRUE(popups().empty());
    services_.flow.hourRaceScoring = true;
    balloon(7);
    EXPECT_EQ(battle.GetAnHourPKItemCount(false), before + 7);
    const std::vector<BattleAnHourPK*> shown = popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->node().parent(), battle.ElementRootObject.get());
    EXPECT_NEAR(shown[0]->node().transform().localPosition().x, 1.0f, 1e-5f);
    idle(2.1);  // counted up to its score
    EXPECT_EQ(shown[0]->_num->text(), "+7");
    // A payload of the wrong shape is ignored.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_USEBALLOONPROP, std::any(7));
    EXPECT_EQ(battle.GetAnHourPKItemCount(false), before + 7);
}

// Out of moves: with a continue the continue page opens with the entry data; without one a life
// goes only when it was staked, and the retry start screen opens, endless exactly for an endless
// level.
TEST_F(PageBattleTest, OutOfMoves) {
    struct Case {
        bool continueOffered;
        bool staked;
        ELevelType type;
    };
    const Case cases[] = {{true, true, ELevelType::Normal},
                          {false, true, ELevelType::Normal},
                          {false, false, ELevelType::Normal},
                          {false, true, ELevelType::EndlessMode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.continueOffered << c.staked << static_cast<int>(c.type));
        // A chocolate target on a board without chocolate cannot be reached: no continue.
        levels["Level_10"] = c.continueOffered ? levelText({1, 999}, 2) : levelText({11, 5}, 2);
        BattleHelper::ClearLevelRuntimeCache();
        levelRow(R"j({"Id":10,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        standInJournal().clear();
        services_.flow.calls.clear();
        Page_Battle* page = openBattle({10, c.type, {}, 0});
        ASSERT_NE(page, nullptr);
        if (c.staked)
            BattleKeys::SetBattleEnergyFlag(true);
        else
            BattleKeys::DeleteBattleEnergyFlag();
        // A level that cannot be won ends as play begins.
        passBanner(c.continueOffered);
        ASSERT_TRUE(
            autoPlay([&] { return opened("Page_BattleResurgence") || !services_.flow.calls.empty(); }));
        if (c.continueOffered) {
            auto* standIn = windows->GetUIBase<StandInPage<2>>();
            ASSERT_NE(standIn, nullptr);
            ASSERT_EQ(standIn->lastArgs.size(), 1u);
            EXPECT_EQ(std::any_cast<EnterBattleData>(standIn->lastArgs[0]).LevelId, 10);
            EXPECT_TRUE(BattleKeys::GetBattleEnergyFlag());  // the stake stays for the continue
        } else {
            const std::string endless = c.type == ELevelType::EndlessMode ? "endless" : "normal";
            EXPECT_TRUE(services_.flow.called("ShowLevelDetail 10 retry [] " + endless + " ''"));
            const std::string spent =
                "RecordEnergyChanged 73 " + std::to_string(user->GetEnergyCount()) + " -1";
            EXPECT_EQ(services_.flow.called(spent), c.staked);
            EXPECT_FALSE(BattleKeys::GetBattleEnergyFlag());
        }
        closeToBattle();
        closeBattle();
    }
}

// Boosters: locked, "+", count and unlimited looks; arm and cancel; none left opens the store;
// a purchase arms all but the shuffle booster.
TEST_F(PageBattleTest, BoosterButtons) {
    levels["Level_20"] = levelText({1, 999}, 30);
    levelRow(R"j({"Id":20,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
    Page_Battle* page = openBattle({20, ELevelType::Normal, {}, 0});
    ASSERT_NE(page, nullptr);
    passBanner();
    Sol_Prop_BattleMain& cross = *page->LevelProps()[0];  // "Prop_5", 3 owned
    EXPECT_TRUE(cross.Tran_Count->activeSelf());
    EXPECT_EQ(cross.Txt_Count->text(), "3");
    EXPECT_FALSE(cross.Tran_Add->activeSelf());
    EXPECT_FALSE(cross.Tran_Lock->activeSelf());
    // Arm: the board dims and the description shows; a second tap cancels.
    cross.OnPropClick();
    EXPECT_EQ(page->CurrentClickProp(), &cross);
    EXPECT_TRUE(page->Tran_Shade_Board->activeSelf());
    EXPECT_TRUE(page->Tran_PropDes->activeSelf());
    EXPECT_TRUE(services_.flow.called("RecordSundry 136"));
    cross.OnPropClick();
    EXPECT_EQ(page->CurrentClickProp(), nullptr);
    EXPECT_FALSE(page->Tran_Shade_Board->activeSelf());
    EXPECT_FALSE(page->Tran_PropDes->activeSelf());
    EXPECT_FALSE(props().IsUsingProp());
    // None left: "+" and the store with [id, level type]; a purchase arms it.
    user->ChangePropCount("Prop_4", -3.0f, 0, false);
    MessageDispatcher::SendMessage(nullptr, DispatcherName::ITEM_COUNT_CHANGED,
                                   std::any(std::string("Prop_4")));
    Sol_Prop_BattleMain& hammer = *page->LevelProps()[1];
    EXPECT_TRUE(hammer.Tran_Add->activeSelf());
    EXPECT_FALSE(hammer.Tran_Count->activeSelf());
    hammer.OnPropClick();
    EXPECT_EQ(services_.store.calls, std::vector<std::string>{"OpenPropStore Prop_4 0"});
    user->ChangePropCount("Prop_4", 1.0f, 0, false);
    ConfigPropStore bought;
    bought.PropID = "Prop_4";
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BUY_PROP_COMPLETE, std::any(bought));
    EXPECT_EQ(page->CurrentClickProp(), &hammer);
    EXPECT_TRUE(props().IsUsingProp());
    page->LevelProps()[0]->OnPropClick();  // any tap cancels
    EXPECT_FALSE(props().IsUsingProp());
    bought.PropID = "Prop_6";
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BUY_PROP_COMPLETE, std::any(bought));
    EXPECT_FALSE(props().IsUsingProp());
}

// A locked booster shows its lock and unlock level and a tap does nothing but log; an unlimited
// period turns its slot into the unlimited booster, which arms without a count; a use ends it
// back at the player's count; the period's end moves an armed booster back to its limited id, or
// drops it when none is left.
TEST_F(PageBattleTest, LockedAndUnlimitedBoosters) {
    levels["Level_10"] = levelText({1, 999}, 30);
    levelRow(R"j({"Id":10,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
    Page_Battle* page = openBattle({10, ELevelType::Normal, {}, 0});
    ASSERT_NE(page, nullptr);
    auto player = std::make_shared<FakePlayerServices>();
    user->SetPlayerServices(player);
    passBanner();
    Sol_Prop_BattleMain& cross = *page->LevelProps()[0];   // "Prop_5", from level 8
    Sol_Prop_BattleMain& hammer = *page->LevelProps()[1];  // "Prop_4", from level 15
    EXPECT_TRUE(hammer.Tran_Lock->activeSelf());
    EXPECT_EQ(hammer.Txt_UnlockLevel->text(), "Lv.15");
    for (const plat::Node* hidden :
         {hammer.Tran_Count.get(), hammer.Tran_Add.get(), hammer.Tran_Infinite.get()})
        EXPECT_FALSE(hidden->activeSelf());
    hammer.OnPropClick();
    EXPECT_TRUE(logged("关卡道具未解锁"));
    EXPECT_EQ(page->CurrentClickProp(), nullptr);
    EXPECT_TRUE(services_.store.calls.empty());

    const auto startPeriod = [&] {
        player->itemTime["InfiniteProp_5"] = 3600;
        MessageDispatcher::SendMessage(nullptr, DispatcherName::INFINITE_PROP_TIME_START,
                                       std::any(std::string("InfiniteProp_5")));
    };
    const auto endPeriod = [&] {
        player->itemTime["InfiniteProp_5"] = 0;
        MessageDispatcher::SendMessage(nullptr, DispatcherName::INFINITE_PROP_TIME_END,
                                       std::any(std::string("InfiniteProp_5")));
    };
    startPeriod();
    EXPECT_EQ(cross.PropId, "InfiniteProp_5");
    EXPECT_TRUE(cross.Tran_Infinite->activeSelf());
    EXPECT_FALSE(cross.Tran_Count->activeSelf());
    EXPECT_FALSE(cross.Tran_Add->activeSelf());
    EXPECT_EQ(page->DoGetGameObject("Prop", "Prop_5"), &cross.node());
    cross.OnPropClick();
    ASSERT_EQ(page->CurrentClickProp(), &cross);
    EXPECT_EQ(props().UsingPropID(), "InfiniteProp_5");
    props().ResetPropUseState(0.0f, true);  // the control's answer to a use
    EXPECT_EQ(page->CurrentClickProp(), nullptr);
    EXPECT_EQ(cross.PropId, "Prop_5");
    EXPECT_EQ(cross.Txt_Count->text(), "3");

    // The period ends while the unlimited booster is armed: with some left it stays armed as the
    // limited one; with none left it is dropped.
    struct Case {
        float left;
        bool staysArmed;
    };
    for (const Case c : {Case{0.0f, true}, Case{-3.0f, false}}) {
        SCOPED_TRACE(c.left);
        user->ChangePropCount("Prop_5", c.left, 0, false);
        startPeriod();
        cross.OnPropClick();
        ASSERT_EQ(page->CurrentClickProp(), &cross);
        endPeriod();
        EXPECT_EQ(cross.PropId, "Prop_5");
        EXPECT_EQ(page->CurrentClickProp() == &cross, c.staysArmed);
        EXPECT_EQ(props().UsingPropID(), c.staysArmed ? "Prop_5" : "");
        EXPECT_EQ(page->Tran_Shade_Board->activeSelf(), c.staysArmed);
        if (c.staysArmed) cross.OnPropClick();  // cancel
    }
}

}  // namespace page_battle_test
}  // namespace m3::test
