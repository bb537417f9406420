#include "pages/rewards/BadgeWidgets.h"

#include "pages/rewards/Sol_Continue.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"
#include "pages/rewards/TeamWidgets.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "device/CustomTimer.h"
#include "resources/ResourceManager.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace badge_widgets_test {

class BadgeWidgetsTest : public testkit::RewardWidgetFixture {
protected:
    // The tags go before the countdowns they listen to.
    ~BadgeWidgetsTest() override {
        holder->destroy();
        frames(1);
    }
    // The level tag over a countdown list of the test's own and a recorded preview.
    Sol_LevelTag& tag(std::size_t events) {
        Sol_LevelTag* made = Sol_LevelTag::Initialization("Sol_LevelTag", holder);
        EXPECT_NE(made, nullptr);
        LevelTagServices s;
        s.TipsItems = [events](std::int32_t count, bool isDouble) {
            std::vector<NotAwardObjData> rows(events);
            for (NotAwardObjData& row : rows) {
                row.Icon = "icon_gold";
                row.Text = "x" + std::to_string(isDouble ? count * 2 : count);
            }
            return rows;
        };
        s.Countdowns = [this] { return &countdowns; };
        s.ShowPreview = [this](const ui::PermanentAwardData& data) { previews.push_back(data); };
        made->SetServices(std::move(s));
        return *made;
    }
    void tick(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.25) {
            runner.clock().advance(0.25);
            countdowns.Update(0.25f);
            frames(1, 0.25);
        }
    }
    static std::string stateOf(const plat::Node& node) {
        const plat::Animator* animator = node.getComponent<plat::Animator>();
        return animator ? std::string(animator->currentState().name) : "";
    }
    static float timeOf(const plat::Node& node) {
        const plat::Animator* animator = node.getComponent<plat::Animator>();
        return animator ? animator->currentState().normalizedTime : -1.0f;
    }

    CustomTimer countdowns{runner.clock(), platform().prefs()};
    std::vector<ui::PermanentAwardData> previews;
};

// 7 twice plays its tick once; 8 then plays the next; a shown-again loop restarts.
TEST_F(BadgeWidgetsTest, TheClockPlaysOneTickPerSecondShown) {
    Sol_Clock_Yellow* clock = Sol_Clock_Yellow::Initialization("Sol_Clock_Yellow", holder);
    ASSERT_NE(clock, nullptr);
    clock->SetState(7);
    frames(2, 0.05);
    EXPECT_EQ(stateOf(clock->node()), "Sol_Clock_Yellow_Anim_1");
    const float once = timeOf(clock->node());
    clock->SetState(7);
    frames(1, 0.05);
    EXPECT_GT(timeOf(clock->node()), once);  // not restarted
    clock->SetState(8);
    frames(1, 0.05);
    EXPECT_EQ(stateOf(clock->node()), "Sol_Clock_Yellow_Anim_4");
    clock->SetState(-3);
    EXPECT_EQ(clock->State(), EClockState::Play);
    EXPECT_EQ(clock->LastSecond(), -3);

    clock->SetLoopState();
    frames(2, 0.05);
    clock->node().setActive(false);
    clock->node().setActive(true);
    frames(1, 0.05);
    EXPECT_EQ(stateOf(clock->node()), Sol_Clock_Yellow::kLoop);
    clock->ResetState();
    frames(1, 0.05);
    clock->node().setActive(false);
    clock->node().setActive(true);
    frames(1, 0.05);
    EXPECT_NE(stateOf(clock->node()), Sol_Clock_Yellow::kLoop);
}

// The count, its preview text, the hardness sprite in the shown background, the countdown.
TEST_F(BadgeWidgetsTest, TheLevelTagShowsTheCountAndTheBuffsTime) {
    struct Case {
        std::int32_t base;
        bool buff;
        const char* count;
        const char* key;
    };
    const Case cases[] = {{3, true, "x6", "collectactivity_011"},
                          {3, false, "x3", "collectactivity_010"},
                          {5, true, "x10", "collectactivity_002"},
                          {2, false, "x2", "collectactivity_002"},
                          {4, false, "x4", "collectactivity_013"}};
    countdowns.SetTimerListener(Sol_LevelTag::kTimer, 125);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        previews.clear();
        Sol_LevelTag& t = tag(2);
        t.InitData(0, c.base, c.buff);
        EXPECT_TRUE(t.node().activeSelf());
        EXPECT_EQ(t.Txt_Count->text(), c.count);
        EXPECT_EQ(shown(&t.Img_Double->node()), c.buff);
        EXPECT_EQ(shown(&t.Img_Single->node()), !c.buff);
        EXPECT_EQ(spriteOf(c.buff ? t.Img_Double.get() : t.Img_Single.get()), "com_paizi_1");
        t.Btn_Click->press();
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(previews[0].Text, c.key);
        EXPECT_EQ(previews[0].NotAwardDataList.size(), 2u);
        EXPECT_EQ(previews[0].Dir, ui::EAwardPreviewPos::Down);
        EXPECT_FLOAT_EQ(previews[0].Width, 875.0f);
        if (c.buff) {
            EXPECT_EQ(t.Txt_LeftTime->text(), "02:05");
            ASSERT_NE(t.Clock(), nullptr);
            EXPECT_EQ(t.Clock()->LastSecond(), 125);
        }
        t.node().destroy();
        frames(1);
    }
}

// No event that counts items: hidden, no listener; the buff's end reads "Finished" with the clock idle;
// a tag destroyed mid-countdown is left alone by the next ticks.
TEST_F(BadgeWidgetsTest, TheLevelTagHidesWithoutEventsAndLetsGoOfTheCountdown) {
    countdowns.SetTimerListener(Sol_LevelTag::kTimer, 3);
    Sol_LevelTag& none = tag(0);
    none.InitData(1, 3, true);
    EXPECT_FALSE(none.node().activeSelf());
    EXPECT_TRUE(countdowns.GetTimer(Sol_LevelTag::kTimer)->OnTimeChangedDic.empty());

    Sol_LevelTag& gone = tag(1);
    gone.InitData(1, 3, true);
    EXPECT_EQ(spriteOf(gone.Img_Double.get()), "com_paizi_2");
    EXPECT_EQ(countdowns.GetTimer(Sol_LevelTag::kTimer)->OnTimeChangedDic.size(), 1u);
    gone.node().destroy();
    frames(1);
    EXPECT_TRUE(countdowns.GetTimer(Sol_LevelTag::kTimer)->OnTimeChangedDic.empty());
    tick(1.0);

    Sol_LevelTag& t = tag(1);
    t.InitData(2, 1, true);
    tick(4.0);
    EXPECT_EQ(t.Txt_LeftTime->text(), "Finished");
    EXPECT_EQ(t.Clock()->State(), EClockState::Idle);
}

// With the game's countdowns the tag listens until it goes; countdowns that went first (and were
// cleared from the player data) are not touched by the tag's end.
TEST_F(BadgeWidgetsTest, TheLevelTagOutlivesTheGamesCountdowns) {
    auto game = std::make_unique<CustomTimer>(runner.clock(), platform().prefs());
    game->SetTimerListener(Sol_LevelTag::kTimer, 30);
    user->SetCountdownTimer(game.get());
    Sol_LevelTag* t = Sol_LevelTag::Initialization("Sol_LevelTag", holder);
    ASSERT_NE(t, nullptr);
    LevelTagServices s = LevelTagServices::Game();
    EXPECT_EQ(s.Countdowns(), game.get());
    s.TipsItems = [](std::int32_t, bool) { return std::vector<NotAwardObjData>(1); };
    t->SetServices(s);
    t->InitData(0, 1, true);
    EXPECT_EQ(game->GetTimer(Sol_LevelTag::kTimer)->OnTimeChangedDic.size(), 1u);

    Sol_LevelTag* own = Sol_LevelTag::Initialization("Sol_LevelTag", holder);
    ASSERT_NE(own, nullptr);
    own->InitData(0, 1, true);  // the game's services, found by itself
    EXPECT_EQ(game->GetTimer(Sol_LevelTag::kTimer)->OnTimeChangedDic.size(), 1u);  // one key per tag kind
    user->SetCountdownTimer(nullptr);
    game.reset();
    own->node().destroy();
    frames(1);
}

// The continue control's scale tweens end with it.
TEST_F(BadgeWidgetsTest, TheContinueControlsTweensEndWithIt) {
    Sol_Continue* prompt = Sol_Continue::Initialization("Sol_Continue", holder);
    ASSERT_NE(prompt, nullptr);
    prompt->ScaleZero();
    prompt->ScaleShow();
    EXPECT_FLOAT_EQ(prompt->Btn_Click->node().transform().localScale().x, 1.0f);
    frames(1, 0.05);
    EXPECT_GT(plat::Tweens::of(platform()).activeCount(), 0u);
    prompt->node().destroy();
    play(0.4);
    EXPECT_EQ(plat::Tweens::of(platform()).activeCount(), 0u);
}

// The badge's callback runs when its turn ends, and at once (logged) when it cannot play.
TEST_F(BadgeWidgetsTest, TheDoubleBuffBadgeAlwaysLetsItsOwnerGoOn) {
    Sol_DoubleBuff* badge = Sol_DoubleBuff::Initialization("Sol_DoubleBuff", holder);
    ASSERT_NE(badge, nullptr);
    int done = 0;
    badge->ShowTurnLeftAni([&] { ++done; });
    EXPECT_EQ(done, 0);
    play(0.6);
    EXPECT_EQ(done, 1);
    badge->ShowTurnRightAni([&] { ++done; });
    play(0.6);
    EXPECT_EQ(done, 2);

    badge->Tran_Ani->getComponent<plat::Animator>()->destroy();
    frames(1);
    badge->ShowTurnLeftAni([&] { ++done; });
    EXPECT_EQ(done, 3);
    EXPECT_EQ(countLogged("Sol_DoubleBuff: cannot play Sol_DoubleBuff_r_Ani"), 1u);
}

// The ribbon by colour: hidden once bound, in then breath, out hiding it; a widget destroyed
// mid-play ends the chain.
TEST_F(BadgeWidgetsTest, TheRibbonPlaysInBreathAndOut) {
    Sol_Spine_Ribbon* ribbon = Sol_Spine_Ribbon::Initialization("Sol_Spine_Ribbon", holder);
    ASSERT_NE(ribbon, nullptr);
    ASSERT_NE(ribbon->Spine(), nullptr);
    EXPECT_FALSE(shown(ribbon->Tran_Spine_Ribbon.get()));
    EXPECT_FALSE(shown(&ribbon->Img_Reword->node()));
    EXPECT_EQ(spriteOf(ribbon->Img_Reword.get()), "common_word_reword_en");
    ribbon->InitData(Sol_Spine_Ribbon::ERibbonType::Zi);
    EXPECT_EQ(ribbon->InName(), "in_zi");
    ribbon->InitData(Sol_Spine_Ribbon::ERibbonType::None);
    EXPECT_EQ(ribbon->OutName(), "out_zi");
    ribbon->InitData(Sol_Spine_Ribbon::ERibbonType::Hong);
    ribbon->DoIn();
    EXPECT_TRUE(shown(ribbon->Tran_Spine_Ribbon.get()));
    frames(1);
    ASSERT_NE(ribbon->Spine()->state(), nullptr);
    ASSERT_NE(ribbon->Spine()->state()->getCurrent(0), nullptr);
    EXPECT_EQ(ribbon->Spine()->state()->getCurrent(0)->animationName(), "in_hong");
    play(0.5);
    EXPECT_EQ(ribbon->Spine()->state()->getCurrent(0)->animationName(), "breath_hong");
    ribbon->DoOut();
    play(0.5);
    EXPECT_FALSE(shown(ribbon->Tran_Spine_Ribbon.get()));
    EXPECT_FALSE(shown(&ribbon->Img_Reword->node()));

    ribbon->DoIn();
    play(0.1);
    ribbon->node().destroy();
    play(0.6);
}

// The word rides the ribbon's bone "control_wenzi" in position only: as the out animation lifts
// the bone, the word goes with it, and keeps its own turn and size.
TEST_F(BadgeWidgetsTest, TheRibbonWordFollowsItsBoneInPositionOnly) {
    Sol_Spine_Ribbon* ribbon = Sol_Spine_Ribbon::Initialization("Sol_Spine_Ribbon", holder);
    ASSERT_NE(ribbon, nullptr);
    ASSERT_NE(ribbon->Spine(), nullptr);
    plat::Node& word = ribbon->Img_Reword->node();
    word.transform().setLocalScale({0.5f, 0.5f, 1.0f});
    ribbon->InitData(Sol_Spine_Ribbon::ERibbonType::Hong);
    ribbon->DoIn();
    struct Seen {
        float boneY;  // in the skeleton's space
        plat::Vec3 bone, word;
    };
    const auto look = [&] {
        plat::Skeleton* pose = ribbon->Spine()->skeleton();
        const plat::Bone* bone = pose ? pose->findBone(Sol_Spine_Ribbon::kWordBone) : nullptr;
        EXPECT_NE(bone, nullptr);
        if (!bone) return Seen{};
        return Seen{bone->worldY,
                    ribbon->Spine()->node().transform().transformPoint({bone->worldX, bone->worldY, 0.0f}),
                    word.transform().position()};
    };
    play(1.5);  // in, then breath, done
    ribbon->DoOut();
    std::vector<Seen> seen;
    for (int step = 0; step < 4; ++step) {
        play(0.05);
        seen.push_back(look());
        EXPECT_NEAR(seen.back().word.x, seen.back().bone.x, 1e-3f) << step;
        EXPECT_NEAR(seen.back().word.y, seen.back().bone.y, 1e-3f) << step;
    }
    // The out animation lifts the bone, and the word goes with it.
    EXPECT_GT(seen.back().boneY, seen.front().boneY + 10.0f);
    EXPECT_GT(seen.back().word.y, seen.front().word.y);
    EXPECT_FLOAT_EQ(word.transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(word.transform().localScale().y, 0.5f);
    const plat::Quat turn = word.transform().localRotation();
    EXPECT_FLOAT_EQ(turn.w, 1.0f);
}

// The bubble: above the anchor at y equal to yDis, below it above; no parent keeps its own; a tap
// asks for the last team's info.
TEST_F(BadgeWidgetsTest, TheTeamBubblePointsAtItsAnchor) {
    Sol_TeamInfoTips* tips = Sol_TeamInfoTips::Initialization("Sol_TeamInfoTips", holder);
    ASSERT_NE(tips, nullptr);
    auto requests = std::make_shared<RecordingTeamInfoRequests>();
    tips->SetTeamRequests(requests);
    plat::Node* parentBefore = tips->node().parent();
    tips->UpdateData(nullptr, {0.0f, 5.0f, 0.0f}, 1.0f, 10, "team-a", 5.0f, true);
    EXPECT_EQ(tips->node().parent(), parentBefore);
    const plat::RectTransform* rect = tips->node().getComponent<plat::RectTransform>();
    EXPECT_FLOAT_EQ(rect->pivot().y, 0.0f);
    EXPECT_TRUE(shown(tips->Tran_ArrowDown.get()));
    EXPECT_FALSE(shown(tips->Tran_ArrowUp.get()));
    EXPECT_EQ(tips->node().getComponent<plat::Canvas>()->sortingOrder(), 11);
    tips->UpdateData(nullptr, {0.0f, 6.0f, 0.0f}, 1.0f, 10, "team-b", 5.0f, false);
    EXPECT_FLOAT_EQ(rect->pivot().y, 1.0f);
    EXPECT_TRUE(shown(tips->Tran_ArrowUp.get()));
    tips->Btn_Tips->press();
    ASSERT_EQ(requests->Requested().size(), 1u);
    EXPECT_EQ(requests->Requested()[0], "team-b");
    EXPECT_FALSE(tips->IsShowHelps());
}

// The wheel button's dot moves in x only; the markers bind with nothing of their own.
TEST_F(BadgeWidgetsTest, TheWheelDotAndTheMarkers) {
    Sol_City_Wheel* wheel = Sol_City_Wheel::Initialization("Sol_City_Wheel", holder);
    ASSERT_NE(wheel, nullptr);
    const float y = wheel->Tran_DotPar->transform().localPosition().y;
    wheel->SetDotPosX(72.0f);
    EXPECT_FLOAT_EQ(wheel->Tran_DotPar->transform().localPosition().x, 72.0f);
    EXPECT_FLOAT_EQ(wheel->Tran_DotPar->transform().localPosition().y, y);
    EXPECT_NE(Sol_Comingsoon::Initialization("Sol_Comingsoon", holder), nullptr);
    EXPECT_NE(Sol_Loading::Initialization("Sol_Loading", holder), nullptr);
    EXPECT_NE(Sol_IntervalItem::Initialization("Sol_IntervalItem", holder), nullptr);
    EXPECT_EQ(countLogged("view "), 0u);
}

// The coming-soon marker an owner finds placed in its template: bound there once, and its
// template answers the breath the owner plays on it.
TEST_F(BadgeWidgetsTest, TheComingSoonMarkerBindsWherePlacedAndBreathes) {
    plat::Node* placed = ResourceManager::instance()->LoadGameObject("Sol_Comingsoon", holder);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->getComponent<Sol_Comingsoon>(), nullptr);
    Sol_Comingsoon* soon = Sol_Comingsoon::Bind(*placed);
    ASSERT_NE(soon, nullptr);
    EXPECT_TRUE(soon->HasLoadUI());
    EXPECT_EQ(Sol_Comingsoon::Bind(*placed), soon);
    frames(1);
    AnimationHelper::PlayAnimation(placed, Sol_Comingsoon::kBreathAnimation);
    frames(1);
    EXPECT_EQ(stateOf(*placed), Sol_Comingsoon::kBreathAnimation);
    EXPECT_EQ(countLogged("Sol_Comingsoon_Ani_breath"), 0u);
}

}  // namespace badge_widgets_test
}  // namespace m3
