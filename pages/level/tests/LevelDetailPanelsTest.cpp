#include "pages/level/Page_LevelDetail.h"
#include "pages/level/Sol_Prop_LevelDetail.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/level/tests/LevelServicesKit.h"

#include "data/TableFacts.h"
#include "data/UserData.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace level_detail_panels_test {

using testkit::BannerFixture;

// The level start screen over a plain page, English texts and the shipped sprites; the player's
// highest level is 12.
class LevelDetailPanelsTest : public BannerFixture {
protected:
    LevelDetailPanelsTest() {
        platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
        user->GetUserData().MaxPassLevelId = 11;
    }
    Page_LevelDetail* open(LevelDetailData data) {
        windows->ShowWindow("Page_LevelDetail", {std::any(data)});
        EXPECT_TRUE(waitOpen("Page_LevelDetail"));
        play(1.0);
        return page<Page_LevelDetail>("Page_LevelDetail");
    }
    Page_LevelDetail* open(std::int32_t level, ELevelType type = ELevelType::Normal, bool retry = false) {
        LevelDetailData data;
        data.LevelId = level;
        data.LevelType = type;
        data.IsRetry = retry;
        return open(data);
    }
    void close() {
        windows->ReturnBack(1);
        play(0.5);
    }
    static std::string spriteOf(const plat::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "";
    }
    static std::string textOf(const plat::Ref<plat::Text>& text) { return text.alive() ? text->text() : ""; }
    static std::string animationOf(plat::Node* node) {
        plat::SkeletonGraphic* s = node ? node->getComponent<plat::SkeletonGraphic>() : nullptr;
        auto entry = s && s->state() ? s->state()->getCurrent(0) : nullptr;
        return entry ? entry->animationName() : "";
    }
    std::vector<std::string> calls(const std::string& head) const {
        std::vector<std::string> out;
        for (const std::string& c : services_.flow.calls)
            if (c.rfind(head, 0) == 0) out.push_back(c);
        return out;
    }

    TableFacts facts;
    testkit::ScopedLevelServices services_;
};

// The frame, stars, close button and level texts follow the level type; Bonus keeps the template.
TEST_F(LevelDetailPanelsTest, TheFrameFollowsTheLevelType) {
    struct Case {
        ELevelType type;
        const char* frame1;
        const char* starOff;
        const char* close;
        bool diffShown;
        const char* diffText;
        float lift;  // Txt_LevelId above its template place
    };
    const Case cases[] = {
        {ELevelType::Normal, "frame_com1_bg2", "common_star_off", "common_button_close", false, "", 15.0f},
        {ELevelType::Difficult, "frame_hard_com1_bg2", "hardlevels_hard_star_off", "hardlevels_button_close",
         true, "Hard level", 0.0f},
        {ELevelType::SuperHard, "frame_superhard_com1_bg2", "superhard_levels_star_off",
         "superhard_levels_frame_btn_close", true, "Super hard level", 0.0f},
        {ELevelType::EndlessMode, "frame_superhard_com1_bg2", "superhard_levels_star_off",
         "superhard_levels_frame_btn_close", false, "", 15.0f},
        // The template's look, which is the Normal one.
        {ELevelType::Bonus, "frame_com1_bg2", "common_star_off", "common_button_close", false, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Page_LevelDetail* p = open(12, c.type);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(spriteOf(p->Img_Frame1.get()), c.frame1);
        EXPECT_EQ(spriteOf(p->Img_Star_2.get()), c.starOff);
        EXPECT_EQ(spriteOf(p->Btn_Close->getComponent<plat::Image>()), c.close);
        EXPECT_EQ(p->Txt_LevelDiff->node().activeSelf(), c.diffShown);
        if (c.diffShown) {
            EXPECT_EQ(textOf(p->Txt_LevelDiff), c.diffText);
        }
        EXPECT_FLOAT_EQ(p->Txt_LevelId->node().getComponent<plat::RectTransform>()->anchoredPosition().y,
                        545.0f + c.lift);
        close();
    }
}

// Texts and stars: the start text by retry, the level number (endless: the endless level + 1),
// the stars already earned (none in endless mode).
TEST_F(LevelDetailPanelsTest, TextsAndStarsShowTheAttempt) {
    LevelData record;
    record.Id = 12;
    record.StarCount = 2;
    user->GetUserData().LevelDatas[12] = record;
    Page_LevelDetail* p = open(12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(textOf(p->Txt_StartGame), "Play");
    EXPECT_EQ(textOf(p->Txt_LevelId), "Level 12");
    EXPECT_TRUE(p->Img_Star_1_2->node().activeSelf());
    EXPECT_TRUE(p->Img_Star_2_2->node().activeSelf());
    EXPECT_FALSE(p->Img_Star_3_2->node().activeSelf());
    close();
    p = open(12, ELevelType::EndlessMode, true);  // no endless record yet: its level 0
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(textOf(p->Txt_StartGame), "Retry");
    EXPECT_EQ(textOf(p->Txt_LevelId), "Level 1");
    EXPECT_FALSE(p->Img_Star_1_2->node().activeSelf());
}

// The one panel shown by the events' state, the level and retry.
TEST_F(LevelDetailPanelsTest, OnePanelShowsByEventStateLevelAndRetry) {
    using S = EEventTimeState;
    struct Case {
        const char* name;
        std::int32_t level;
        bool retry;
        bool network;
        S pk;
        bool pkRoom;
        std::int32_t pkRank;
        S race;
        bool raceRoom;
        bool streak;
        ELevelDetailPanel panel;
    };
    const Case cases[] = {
        {"PK running", 12, false, true, S::Countdown, false, 0, S::Countdown, false, true,
         ELevelDetailPanel::AnHourPK},
        {"PK over, first in its room", 12, false, true, S::TimeOver, true, 1, S::None, false, false,
         ELevelDetailPanel::AnHourPK},
        {"PK over, second", 12, false, true, S::TimeOver, true, 2, S::None, false, true,
         ELevelDetailPanel::ContinueVictory},
        {"race running", 12, false, true, S::None, false, 0, S::Countdown, false, false,
         ELevelDetailPanel::SpeedRace},
        {"race over with a room", 12, false, true, S::None, false, 0, S::TimeOver, true, false,
         ELevelDetailPanel::SpeedRace},
        {"no network", 12, false, false, S::Countdown, false, 0, S::Countdown, false, true,
         ELevelDetailPanel::ContinueVictory},
        {"a lower level", 5, false, true, S::Countdown, false, 0, S::Countdown, false, true,
         ELevelDetailPanel::None},
        {"retry of a lower level", 5, true, true, S::Countdown, false, 0, S::None, false, true,
         ELevelDetailPanel::Retry},
        {"retry with the streak", 12, true, true, S::Countdown, false, 0, S::None, false, true,
         ELevelDetailPanel::ContinueVictory},
        {"retry without the streak", 12, true, true, S::Countdown, false, 0, S::None, false, false,
         ELevelDetailPanel::Retry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::RecordingLevelFlow& flow = services_.flow;
        flow.network = c.network;
        flow.pkState = c.pk;
        flow.pkRoom = c.pkRoom;
        flow.pkRank = c.pkRank;
        flow.pkClaimable = c.pk == S::TimeOver;
        flow.raceState = c.race;
        flow.raceRoom = c.raceRoom;
        flow.streakEnabled = c.streak;
        Page_LevelDetail* p = open(c.level, ELevelType::Normal, c.retry);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Panel(), c.panel);
        EXPECT_EQ(p->Tran_Retry->activeSelf(), c.panel == ELevelDetailPanel::Retry);
        EXPECT_EQ(p->Tran_AnHourPKTips->activeSelf(), c.panel == ELevelDetailPanel::AnHourPK);
        EXPECT_EQ(p->Tran_SpeedRaceTips->activeSelf(), c.panel == ELevelDetailPanel::SpeedRace);
        EXPECT_EQ(p->Tran_ContinueVictoryTips->activeSelf(), c.panel == ELevelDetailPanel::ContinueVictory);
        close();
    }
}

// The retry scene: the girl at once, the bubble and the heart 0.4 s later, each once then looping.
TEST_F(LevelDetailPanelsTest, TheRetrySceneBringsTheBubbleAndHeartAfterAPause) {
    Page_LevelDetail* p = open(5, ELevelType::Normal, true);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Panel(), ELevelDetailPanel::Retry);
    EXPECT_EQ(animationOf(p->Tran_Girl.get()), "nanguo");
    EXPECT_TRUE(p->Tran_Bubble->activeSelf());  // a second has gone by
    play(2.0);
    EXPECT_EQ(animationOf(p->Tran_Bubble.get()), "qipao_breath");
    EXPECT_EQ(animationOf(p->Tran_Heart.get()), "breath");
}

// The track: no finisher puts the finish at 0.5 w - 30 and the first runner 0.128 w left of it;
// finishers lead from 0.4 w, each next (0.1 w + 90) to the left.
TEST_F(LevelDetailPanelsTest, TheRaceTrackPlacesFinishersTheFinishAndRunners) {
    struct Case {
        std::size_t finished, unfinished;
        float w;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {0, 2, 1080.0f, {510.0f, 371.76f, 173.76f}},
        {2, 1, 1000.0f, {400.0f, 210.0f, 82.0f, -46.0f}},
        {0, 0, 1080.0f, {510.0f}},
    };
    for (const Case& c : cases) {
        const std::vector<float> xs = Page_LevelDetail::SpeedRaceRowX(c.finished, c.unfinished, c.w);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 0.01f) << i;
    }
    // On the page: finishers by rank, the finish marker, then the others by rank.
    testkit::RecordingLevelFlow& flow = services_.flow;
    flow.raceState = EEventTimeState::Countdown;
    flow.raceRoom = true;
    flow.raceRank = 4;
    flow.raceMaxScore = 10;
    flow.raceMembers = {{"c", 3, 4}, {"a", 2, 10}, {"b", 1, 12}, {"d", 4, 0}};
    Page_LevelDetail* p = open(12);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Panel(), ELevelDetailPanel::SpeedRace);
    EXPECT_EQ(calls("FillSpeedRaceRow"),
              (std::vector<std::string>{"FillSpeedRaceRow b", "FillSpeedRaceRow a", "FillSpeedRaceRow finish",
                                        "FillSpeedRaceRow c", "FillSpeedRaceRow d"}));
    plat::Node* track = p->Tran_HaveRoom.get();
    ASSERT_EQ(track->childCount(), 5U);
    EXPECT_TRUE(p->Tran_HaveRoom->activeSelf());
}

// The streak bar: 122.666664 units per win; a lost streak on a retry shrinks over 1 s to 0/3.
TEST_F(LevelDetailPanelsTest, TheStreakBarGrowsPerWinAndShrinksOnALostStreak) {
    services_.flow.streakEnabled = true;
    const auto width = [](Page_LevelDetail* p) {
        return p->Img_Progress->node().getComponent<plat::RectTransform>()->sizeDelta().x;
    };
    MemoryHelper::SetContinuousVictoryTimes(2, false);
    Page_LevelDetail* p = open(12);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(width(p), 245.333328f);
    EXPECT_EQ(textOf(p->Txt_Progress), "2/3");
    close();

    MemoryHelper::SetContinuousVictoryTimes(0, false);  // the last count stays 2
    ASSERT_EQ(MemoryHelper::GetLastContinuousVictoryTimes(), 2);
    windows->ShowWindow("Page_LevelDetail",
                        {std::any(LevelDetailData{12, true, {}, ELevelType::Normal, 0, ""})});
    ASSERT_TRUE(waitOpen("Page_LevelDetail"));
    p = page<Page_LevelDetail>("Page_LevelDetail");
    EXPECT_EQ(textOf(p->Txt_Progress), "2/3");
    EXPECT_GT(width(p), 150.0f);  // shrinking from 245.3
    EXPECT_LT(width(p), 245.0f);
    play(0.4);
    EXPECT_GT(width(p), 1.0f);
    EXPECT_LT(width(p), 150.0f);
    play(0.8);
    EXPECT_FLOAT_EQ(width(p), 0.0f);
    EXPECT_EQ(textOf(p->Txt_Progress), "0/3");
    plat::Animator* animator = p->Tran_ContinueVictoryTips->getComponent<plat::Animator>();
    ASSERT_NE(animator, nullptr);
    play(0.1);
    EXPECT_EQ(animator->currentState().name, "Tran_ContinueVictory2_0_Anim");
    close();

    // No win before the loss: the plain 0/3 bar, nothing shrinks.
    MemoryHelper::SetContinuousVictoryTimes(0, false);
    p = open(12, ELevelType::Normal, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(textOf(p->Txt_Progress), "0/3");
    EXPECT_FLOAT_EQ(width(p), 0.0f);
}

// The PK's time left: minutes and seconds up to a day, days and hours above; the countdown's
// ticks show it and its end shows "finished".
TEST_F(LevelDetailPanelsTest, ThePKClockShowsMinutesUpToADayAndDaysAbove) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {59, "00:59"}, {3600, "60:00"}, {86400, "1440:00"}, {86401, "1d 0h"}, {90000 + 7200, "1d 3h"}};
    for (const Case& c : cases) EXPECT_EQ(Page_LevelDetail::LeftTimeText(c.seconds), c.text) << c.seconds;

    testkit::RecordingLevelFlow& flow = services_.flow;
    flow.pkState = EEventTimeState::Countdown;
    flow.pkRoom = true;
    flow.pkMembers = {{"me", 1, 30}, {"you", 2, 20}};
    Page_LevelDetail* p = open(12);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Panel(), ELevelDetailPanel::AnHourPK);
    EXPECT_EQ(calls("FillAnHourPKRow"),
              (std::vector<std::string>{"FillAnHourPKRow you", "FillAnHourPKRow me"}));
    ASSERT_TRUE(flow.pkTick);
    flow.pkTick(125);
    EXPECT_EQ(textOf(p->Txt_AnHourPKLeftTime), "02:05");
    flow.pkTick(0);
    EXPECT_EQ(textOf(p->Txt_AnHourPKLeftTime), "Finished");
}

// Joining an event: the request and the spinner; a refusal brings the panel back, a join goes to
// the city and on to the event's page (the PK with its join gift first).
TEST_F(LevelDetailPanelsTest, JoiningAnEventGoesToTheCityAndItsPage) {
    testkit::RecordingLevelFlow& flow = services_.flow;
    flow.pkState = EEventTimeState::Countdown;
    Page_LevelDetail* p = open(12);
    ASSERT_NE(p, nullptr);
    p->OnAddAnHourPKRoomBtnClick();
    EXPECT_TRUE(flow.called("AnHourPKJoinRoom"));
    EXPECT_FALSE(p->Btn_JoinAnHourPKRoom->activeSelf());
    MessageDispatcher::SendMessage(nullptr, DispatcherName::ANHOURPK_ADDROOM_STATE, std::any(false));
    EXPECT_TRUE(p->Btn_JoinAnHourPKRoom->activeSelf());
    MessageDispatcher::SendMessage(nullptr, DispatcherName::ANHOURPK_ADDROOM_STATE, std::any(true));
    EXPECT_EQ(flow.calls.back(), "ReturnToCity");
    flow.runCity();
    EXPECT_EQ(calls("OpenAwardGeneral"), (std::vector<std::string>{"OpenAwardGeneral InfiniteEnergy=1 show 1 "
                                                                   "block on special magicshow_010"}));
    EXPECT_TRUE(calls("OpenPage").empty());  // the ranking page waits for the award page to close
    ASSERT_EQ(flow.awardPages.size(), 1U);
    ASSERT_TRUE(flow.awardPages[0].HandleOnCloseAction);
    flow.awardPages[0].HandleOnCloseAction();
    EXPECT_EQ(calls("OpenPage"), (std::vector<std::string>{"OpenPage Page_AnHourPKActivityRank false"}));
}

// The booster button: count 0 cannot be selected but reaches the page; a locked one shows the
// "_unlock" icon and frame and never selects; a selected one hides its count.
TEST_F(LevelDetailPanelsTest, TheBoosterButtonFollowsCountLockAndSelection) {
    struct Case {
        const char* name;
        std::int32_t level;
        std::int32_t held;
        bool selects;
        const char* icon;
        const char* frameAfterTap;
    };
    const Case cases[] = {
        {"held", 12, 2, true, "icon_prop_1", "frame_gq_bg2"},
        {"none held", 12, 0, false, "icon_prop_1", "frame_gq_bg1"},
        {"locked", 3, 2, false, "icon_prop_1_unlock", "levels_frame_unlock"},
    };
    plat::Node& holder = platform().scenes().activeScene().createRoot("Holder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& props = user->GetUserData().PropData.Props;
        props.clear();
        Prop held;
        held.Id = "Prop_1";
        held.Count = c.held;
        props["Prop_1"] = held;
        Sol_Prop_LevelDetail* w = Sol_Prop_LevelDetail::Initialization("Sol_Prop_LevelDetail", &holder);
        ASSERT_NE(w, nullptr);
        int reached = 0;
        w->HandleClick = [&](PropObj&) { ++reached; };
        w->InitData("Prop_1", c.level, c.held);
        EXPECT_EQ(spriteOf(w->Img_Icon.get()), c.icon);
        if (plat::Button* b = w->ButtonOf()) b->press();
        EXPECT_EQ(reached, 1);
        EXPECT_EQ(w->Selected, c.selects);
        EXPECT_EQ(spriteOf(w->Img_Frame.get()), c.frameAfterTap);
        EXPECT_EQ(w->Tran_Lock->activeSelf(), c.level < 6);
        const bool countShown = w->Tran_Count->activeSelf() && w->Txt_Count->node().activeSelf();
        EXPECT_EQ(countShown, !c.selects && c.held >= 1 && c.level >= 6);
        if (c.selects) {
            w->ManuallyClick();  // a second tap deselects and shows the count again
            EXPECT_FALSE(w->Selected);
            EXPECT_TRUE(w->Txt_Count->node().activeSelf());
            EXPECT_EQ(spriteOf(w->Img_Frame.get()), "frame_gq_bg1");
        }
    }
}

// Count 0 tapped on the page opens the store with the level type; an unlimited booster's tap
// toggles the tip instead.
TEST_F(LevelDetailPanelsTest, ATapOnABoosterNotHeldOpensTheStore) {
    Page_LevelDetail* p = open(12, ELevelType::Difficult);
    ASSERT_NE(p, nullptr);
    p->LevelProps()[1]->ManuallyClick();  // "Prop_1", none held
    EXPECT_EQ(services_.store.calls, std::vector<std::string>{"OpenPropStore Prop_1 1"});
    EXPECT_FALSE(p->LevelProps()[1]->Selected);
}

}  // namespace level_detail_panels_test
}  // namespace m3
