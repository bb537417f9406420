#include "pages/level/Page_BattlePause.h"
#include "pages/level/Page_GiveUpConfirm.h"
#include "pages/level/Sol_GiveUpTips.h"
#include "pages/level/Sol_Target_Resurgence.h"
#include "pages/level/tests/EndPagesFixture.h"

#include "core/app/AudioHandler.h"
#include "core/app/VibratorHandler.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/LiveEventKeys.h"
#include "core/storage/SettingsKeys.h"

#include "platform/anim/Animation.h"
#include "platform/device/NativeBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace pause_and_give_up_test {

using testkit::EndPagesFixture;
using testkit::spriteOf;

class PausePageTest : public EndPagesFixture {};

// ---- Pause ----

// The shade and the back key in one frame resume once: the page under the pause stays open.
TEST_F(PausePageTest, ShadeAndBackInOneFrameResumeOnce) {
    BattleManager& fight = battle(ELevelType::Normal, 5);
    fight.SetBattleStatus(EBattleStatus::BattleStatus_Pause);
    auto* pause = open<Page_BattlePause>("Page_BattlePause");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->Btn_Shade.alive());
    pause->Btn_Shade->press();
    pause->OnSystemBack();  // what the back key runs, before the page has gone
    play(0.5);
    EXPECT_FALSE(windows->ExistWindow("Page_BattlePause"));
    EXPECT_TRUE(windows->ExistWindow("Page_TestBase"));  // closed one step, not two
    EXPECT_EQ(fight.BattleStatus, EBattleStatus::BattleStatus_Running);
}

// Each switch flips its service's stored state and its picture, and back again; each opening
// counts one pause.
TEST_F(PausePageTest, SwitchesAreStoredAndCountOpenings) {
    deviceVibrates(true);
    battle(ELevelType::Normal, 5);
    const std::int32_t before = BattleKeys::GetBattlePauseTimes();
    auto* pause = open<Page_BattlePause>("Page_BattlePause");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(BattleKeys::GetBattlePauseTimes(), before + 1);
    struct Case {
        const char* name;
        plat::Ref<plat::Button> button;
        bool (*stored)();
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {"music", pause->Btn_Music, &SettingsKeys::GetBgMusicState, "suspend_button_music_o",
         "suspend_button_music_off"},
        {"sound", pause->Btn_Sound, &SettingsKeys::GetEffectMusicState, "suspend_button_sound_on",
         "suspend_button_sound_off"},
        {"vibration", pause->Btn_Vibration, &SettingsKeys::GetVibratorState, "suspend_button_vibration_on",
         "suspend_button_vibration_off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(spriteOf(c.button), c.on);
        c.button->press();
        EXPECT_FALSE(c.stored());
        EXPECT_EQ(spriteOf(c.button), c.off);
        c.button->press();
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(spriteOf(c.button), c.on);
    }
    pause->OnPauseBtnClick();
    play(0.5);
    open<Page_BattlePause>("Page_BattlePause");
    EXPECT_EQ(BattleKeys::GetBattlePauseTimes(), before + 2);
}

// A device that can vibrate shows the switch and plays the "2" clips; one that cannot hides it
// and plays the plain ones.
TEST_F(PausePageTest, WithoutVibrationHidesTheSwitch) {
    for (const bool vibrates : {true, false}) {
        SCOPED_TRACE(vibrates);
        deviceVibrates(vibrates);
        battle(ELevelType::Normal, 5);
        auto* pause = open<Page_BattlePause>("Page_BattlePause");
        ASSERT_NE(pause, nullptr);
        const auto* clips = pause->Tran_LeftBottom->getComponent<plat::Animation>();
        ASSERT_NE(clips, nullptr);
        EXPECT_EQ(pause->Btn_Vibration->node().activeSelf(), vibrates);
        EXPECT_EQ(clips->currentClip(), vibrates ? "Tran_LeftBottom_In2_Anim" : "Tran_LeftBottom_In_Anim");
        pause->OnPauseBtnClick();
        EXPECT_EQ(clips->currentClip(), vibrates ? "Tran_LeftBottom_Out2_Anim" : "Tran_LeftBottom_Out_Anim");
        play(0.5);
        leaveBattle();
    }
}

// The pause button takes the level's look; a Bonus level keeps the template's.
TEST_F(PausePageTest, ButtonTakesTheLevelsLook) {
    struct Case {
        ELevelType type;
        const char* button;
        const char* background;
    };
    const Case cases[] = {
        {ELevelType::Bonus, "battle_button_zt", "battle_button_zt2"},  // the template's
        {ELevelType::Normal, "battle_button_zt", "battle_button_zt2"},
        {ELevelType::Difficult, "hardlevels_battle_button_zt", "hardlevels_battle_button_zt2"},
        {ELevelType::SuperHard, "superhard_battle_button_zt", "superhard_battle_button_zt2"},
        {ELevelType::EndlessMode, "superhard_battle_button_zt", "superhard_battle_button_zt2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        leaveBattle();
        battle(c.type, 5);
        auto* pause = open<Page_BattlePause>("Page_BattlePause");
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(spriteOf(pause->Btn_Pause), c.button);
        EXPECT_EQ(spriteOf(pause->Img_BtnBg.get()), c.background);
        pause->OnPauseBtnClick();
        play(0.5);
    }
}

// Give up: recorded (104), the confirmation opens over the pause, and the battle stays paused.
TEST_F(PausePageTest, GiveUpOpensTheConfirmation) {
    BattleManager& fight = battle(ELevelType::Normal, 5);
    fight.SetBattleStatus(EBattleStatus::BattleStatus_Pause);
    auto* pause = open<Page_BattlePause>("Page_BattlePause");
    ASSERT_NE(pause, nullptr);
    pause->Btn_GiveUp->press();
    EXPECT_TRUE(waitOpen("Page_GiveUpConfirm"));
    EXPECT_TRUE(windows->ExistWindow("Page_BattlePause"));
    EXPECT_TRUE(services_.flow.called("RecordFuctionBtnClick 104"));
    EXPECT_EQ(fight.BattleStatus, EBattleStatus::BattleStatus_Pause);
}

// ---- Give-up confirmation ----

class GiveUpTest : public EndPagesFixture {
protected:
    GiveUpTest() {
        putTable("ConfigGlobal_TableData", std::string(R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"MaxLevelId","Value":"100"},{"Id":"GoldStage2Start","Value":"20"},
            {"Id":"GoldStage2End","Value":"-1"},{"Id":"InitHead","Value":"h_1"}]})j"));
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        BattleKeys::SetContinuousVictoryTimes(0, false);
        LiveEventKeys::SetBalloonDogLastBalloonCount(0);
        giveLives(5);
    }
    // What the player would lose; the battle is at level with the highest unlocked level top.
    struct Losses {
        bool goldStage = false;  // level in the gold-stage range, first try, no stars yet
        std::int32_t streak = 0;
        std::int32_t raceItems = 0;
        std::int32_t balloons = 0;
        bool passAward = false;
    };
    Page_GiveUpConfirm* openWith(const Losses& l, ELevelType type = ELevelType::Normal,
                                 std::int32_t level = 25, std::int32_t top = 25) {
        leaveBattle();
        unlockTo(top);
        if (!l.goldStage) user->GetUserData().LevelDatas[level].LossCount = 1;
        BattleManager& fight = battle(type, level);
        if (l.raceItems > 0) fight.AddAnHourPKItemCount(l.raceItems);
        BattleKeys::SetContinuousVictoryTimes(l.streak, false);
        LiveEventKeys::SetBalloonDogLastBalloonCount(l.balloons);
        services_.flow.streakEnabled = l.streak > 0;
        services_.flow.hourRaceScoring = l.raceItems > 0;
        services_.flow.balloonTwoConfirm = l.balloons > 0;
        services_.flow.passAward.reset();
        if (l.passAward) services_.flow.passAward = PassLevelAwardTip{true, 500, 8, ""};
        services_.flow.calls.clear();
        return open<Page_GiveUpConfirm>("Page_GiveUpConfirm");
    }
    // Presses give up until the retry opens; the presses it took (0: never within five).
    int pressesToGiveUp(Page_GiveUpConfirm& confirm) {
        for (int n = 1; n <= 5; ++n) {
            confirm.Btn_Cancel->press();
            if (retries() > 0) return n;
        }
        return 0;
    }
    void closeAll() {
        windows->ReturnBack(std::string("Page_TestBase"), {}, true, true, nullptr);
        play(0.5);
    }
};

// Nothing to lose: one press; loss rows or a reward in reach: one more press each.
TEST_F(GiveUpTest, EachStepWithContentTakesOnePress) {
    struct Case {
        const char* name;
        Losses losses;
        int presses;
    };
    const Case cases[] = {
        {"nothing", {}, 1},
        {"loss rows", {.streak = 2}, 2},
        {"reward only", {.passAward = true}, 2},
        {"rows and reward", {.raceItems = 3, .passAward = true}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page_GiveUpConfirm* confirm = openWith(c.losses);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(pressesToGiveUp(*confirm), c.presses);
        EXPECT_EQ(services_.flow.calls.back(), "ShowLevelDetail 25 retry [] normal 'Page_GiveUpConfirm'");
        closeAll();
    }
}

// The rows in order with their keys; four rows sit closer than three.
TEST_F(GiveUpTest, LossRowsAndTheirSpacing) {
    struct Case {
        const char* name;
        Losses losses;
        std::vector<std::string> keys;
        std::int32_t slots;
        float spacing;
    };
    const Case cases[] = {
        {"four",
         {.goldStage = true, .streak = 2, .raceItems = 4, .balloons = 2},
         {"Golden_level", "fly_sure", "magicshow_009", "balloonrise_08"},
         3,
         Sol_GiveUpTips::NARROW_SPACING},
        {"three",
         {.streak = 1, .raceItems = 4, .balloons = 3},
         {"fly_sure", "magicshow_009", "balloonrise_08"},
         2,
         Sol_GiveUpTips::WIDE_SPACING},
        // A balloon count without a pool object adds no row.
        {"four balloons",
         {.streak = 3, .raceItems = 1, .balloons = 4},
         {"fly_sure", "magicshow_009"},
         2,
         Sol_GiveUpTips::WIDE_SPACING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page_GiveUpConfirm* confirm = openWith(c.losses);
        ASSERT_NE(confirm, nullptr);
        Sol_GiveUpTips* tips = confirm->Tips();
        ASSERT_NE(tips, nullptr);
        EXPECT_TRUE(tips->Tran_GiveUpConfirm->activeSelf());
        confirm->Btn_Cancel->press();
        EXPECT_EQ(retries(), 0u);
        EXPECT_TRUE(tips->Tran_Action->activeSelf());
        EXPECT_EQ(tips->LossKeys(), c.keys);
        EXPECT_EQ(tips->TargetCount(), c.slots);
        const auto* layout = tips->Tran_ActiontList->getComponent<plat::HorizontalLayoutGroup>();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->spacing, c.spacing);
        closeAll();
    }
}

// An endless-mode level in the gold-stage range lists no gold-stage row, and with nothing else
// to lose one press gives up.
TEST_F(GiveUpTest, EndlessGoldStageAddsNoRow) {
    Page_GiveUpConfirm* confirm = openWith({.goldStage = true}, ELevelType::EndlessMode);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(pressesToGiveUp(*confirm), 1);
    EXPECT_EQ(confirm->Tips()->LossRowCount(), 0);
    EXPECT_EQ(services_.flow.calls.back(), "ShowLevelDetail 25 retry [] endless 'Page_GiveUpConfirm'");
}

// A lower level than the highest (not endless) lists no streak row, shows no reward step and
// keeps the streak; the highest or an endless level resets it.
TEST_F(GiveUpTest, StreakOnlyOnTheHighestOrEndlessLevel) {
    struct Case {
        ELevelType type;
        std::int32_t level;
        int presses;
        std::int32_t streakAfter;
    };
    const Case cases[] = {
        {ELevelType::Normal, 25, 3, 0},
        {ELevelType::Normal, 12, 1, 2},
        {ELevelType::EndlessMode, 12, 2, 0},  // the reward step needs the highest level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Page_GiveUpConfirm* confirm = openWith({.streak = 2, .passAward = true}, c.type, c.level, 25);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(pressesToGiveUp(*confirm), c.presses);
        EXPECT_EQ(BattleKeys::GetContinuousVictoryTimes(), c.streakAfter);
        closeAll();
    }
}

// A life goes only with the stake mark, once, however often give up is pressed after.
TEST_F(GiveUpTest, ALifeOnlyWithTheStakeMark) {
    for (const bool staked : {true, false}) {
        SCOPED_TRACE(staked);
        Page_GiveUpConfirm* confirm = openWith({});
        ASSERT_NE(confirm, nullptr);
        if (staked) {
            BattleKeys::SetBattleEnergyFlag(true);
        } else {
            BattleKeys::DeleteBattleEnergyFlag();
        }
        const std::int32_t lives = user->GetEnergyCount();
        confirm->Btn_Cancel->press();
        confirm->Btn_Cancel->press();
        EXPECT_EQ(user->GetEnergyCount(), staked ? lives - 1 : lives);
        EXPECT_EQ(services_.flow.called("RecordEnergyChanged 73 " + std::to_string(lives - 1) + " -1"),
                  staked);
        EXPECT_FALSE(BattleKeys::GetBattleEnergyFlag());
        EXPECT_EQ(retries(), 1u);
        EXPECT_TRUE(services_.flow.called("RecordFuctionBtnClick 106"));
        EXPECT_EQ(BattleManager::getInstance()->BattleStatus, EBattleStatus::BattleStatus_GameOver);
        closeAll();
    }
}

// The balloon-dog run in the battle is lost with the level.
TEST_F(GiveUpTest, TheBalloonDogRunIsLost) {
    Page_GiveUpConfirm* confirm = openWith({});
    ASSERT_NE(confirm, nullptr);
    LiveEventKeys::SetBalloonDogInBattleFlag(true);
    confirm->Btn_Cancel->press();
    EXPECT_TRUE(services_.flow.called("UpdateBalloonDogProgress lost"));
    LiveEventKeys::SetBalloonDogInBattleFlag(false);
}

// The reward step: the battle pass's gold or its award widget, with the progress text.
TEST_F(GiveUpTest, TheRewardInReach) {
    Page_GiveUpConfirm* confirm = openWith({.passAward = true});
    ASSERT_NE(confirm, nullptr);
    Sol_GiveUpTips* tips = confirm->Tips();
    confirm->Btn_Cancel->press();
    EXPECT_TRUE(tips->Tran_BattlePass->activeSelf());
    EXPECT_FALSE(tips->Tran_Action->activeSelf());
    EXPECT_TRUE(tips->Img_BattlePassAwardGold->node().activeSelf());
    EXPECT_EQ(tips->Txt_BattlePassAwardGold->text(), "500");
    EXPECT_EQ(tips->Txt_BattlePassProgress->text(), "8/8");
    EXPECT_EQ(tips->Txt_BattlePass_Tips->text(), "You were close to the pass reward!");
    closeAll();

    confirm = openWith({});
    services_.flow.passAward = PassLevelAwardTip{false, 0, 3, "Prop_1=2"};
    confirm->Btn_Cancel->press();
    EXPECT_FALSE(confirm->Tips()->Img_BattlePassAwardGold->node().activeSelf());
    EXPECT_EQ(confirm->Tips()->Txt_BattlePassProgress->text(), "3/3");
    EXPECT_TRUE(services_.flow.called("LoadEventAwardWidget Sol_Award_BattlePass Prop_1=2"));
}

// Keep playing (the close button or the back key) resumes and closes only the confirmation
// and what is above the battle; the give-up button then does nothing.
TEST_F(GiveUpTest, KeepPlayingResumes) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        Page_GiveUpConfirm* confirm = openWith({});
        ASSERT_NE(confirm, nullptr);
        BattleManager::getInstance()->SetBattleStatus(EBattleStatus::BattleStatus_Pause);
        if (backKey) {
            confirm->HandleSystemBack();
        } else {
            confirm->Btn_Close->press();
        }
        confirm->OnCancelBtnClick();  // what the give-up button runs, while the page returns
        EXPECT_EQ(BattleManager::getInstance()->BattleStatus, EBattleStatus::BattleStatus_Running);
        EXPECT_EQ(retries(), 0u);
        play(0.5);
        EXPECT_FALSE(windows->ExistWindow("Page_GiveUpConfirm"));
    }
}

// The frames and title colours by look.
TEST_F(GiveUpTest, TheConfirmationTakesTheLevelsLook) {
    struct Case {
        ELevelType type;
        const char* frame1;
        const char* close;
        const char* title;
    };
    const Case cases[] = {
        {ELevelType::Normal, "frame_com1_bg2", "common_button_close", "#f3e8ab"},
        {ELevelType::Difficult, "frame_hard_com1_bg2", "hardlevels_button_close", "#ffe3e3"},
        {ELevelType::EndlessMode, "frame_superhard_com1_bg2", "superhard_levels_frame_btn_close", "#ffcde1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Page_GiveUpConfirm* confirm = openWith({}, c.type);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(spriteOf(confirm->Img_Frame1.get()), c.frame1);
        EXPECT_EQ(spriteOf(confirm->Btn_Close), c.close);
        EXPECT_EQ(confirm->Txt_Title->color(), *plat::colorFromHtml(c.title));
        closeAll();
    }
}

}  // namespace pause_and_give_up_test
}  // namespace m3
