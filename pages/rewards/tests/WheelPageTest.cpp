#include "pages/rewards/Page_AwardGeneral.h"
#include "pages/rewards/Page_Wheel.h"
#include "pages/rewards/SpinWheelHandler.h"
#include "pages/rewards/WheelAds.h"
#include "pages/rewards/tests/AwardPagesFixture.h"

#include "ui/effects/ParticleEntity.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/Tweens.h"
#include "platform/res/Asset.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace wheel_page_test {

constexpr const char* kPieces =
    "Gold=10&Prop_1=1&Gold=20&InfiniteEnergy=1800&Gold=50&Prop_1=2&Gold=100&Hammer=1";

// The adverts and the server as the wheel sees them, answering when a case says so.
class RecordingWheelAds : public WheelAds {
public:
    bool HasWheel() const override { return hasWheel; }
    bool IsCanShowWheel() override { return canShow; }
    std::int32_t TurnCount() const override { return turns; }
    std::int32_t DayMaxCount() const override { return max; }
    std::optional<WheelTurn> CurrentTurn() override { return turn; }
    bool IsRewardAdvertReady() const override {
        ++readyAsks;
        return ready;
    }
    void PlayRewardAdvert(std::function<void(bool)> c, std::function<void()> f) override {
        calls.push_back("advert");
        closed = std::move(c);
        failed = std::move(f);
    }
    void RequestSpin(std::function<void(std::optional<WheelSpinAnswer>)> a) override {
        calls.push_back("spin");
        answered = std::move(a);
    }
    void RecordAdsBtnShow() override { records.push_back("shown"); }
    void RecordSpinClick() override { records.push_back("click"); }

    bool hasWheel = true, canShow = true, ready = true;
    std::int32_t turns = 0, max = 3;
    std::optional<WheelTurn> turn = WheelTurn{kPieces, "0&1&1&1&1&1&1&1"};
    std::vector<std::string> calls;
    std::vector<std::string> records;
    mutable int readyAsks = 0;  // the buttons asked for
    std::function<void(bool)> closed;
    std::function<void()> failed;
    std::function<void(std::optional<WheelSpinAnswer>)> answered;
};

class WheelPageTest : public testkit::AwardPagesFixture {
protected:
    WheelPageTest() { WheelAds::Install(&ads); }
    ~WheelPageTest() override { WheelAds::Install(nullptr); }

    Page_Wheel* openWheel() { return open<Page_Wheel>("Page_Wheel", {}); }
    // The spin button tapped and the advert watched to its reward.
    void watched(Page_Wheel& p) {
        p.OnWheelBtnClick();
        ASSERT_TRUE(ads.closed);
        ads.closed(true);
    }
    std::int32_t gold() { return user->GetUserData().Gold; }
    // The light ring's animation on its track, and whether it loops.
    static std::string lightOf(const Page_Wheel& p) {
        const plat::SkeletonGraphic* light = p.LightRing();
        const auto entry = light && light->state() ? light->state()->getCurrent(0) : nullptr;
        return entry ? entry->animationName() + (entry->loop ? " loop" : "") : "";
    }
    // Frames until the wheel is at rest (at most eight seconds of them).
    void settle(Page_Wheel& p) {
        const plat::Ref<SpinWheelHandler> wheel(*p.Handler());
        for (int i = 0; i < 400 && wheel.alive() && wheel->GetWheelState() != SpinWheelStateType::None; ++i)
            frames(1, 0.02);
    }
    // The game sent to the back and brought to the front again.
    void resume() {
        GameManager* game = GameManager::instance();
        game->OnApplicationFocus(false);
        game->OnApplicationPause(true);
        game->OnApplicationFocus(true);
        game->OnApplicationPause(false);
    }

    RecordingWheelAds ads;
};

// The buttons by the gates: spin only when an advert is ready and a spin is left, the loading mark
// while the advert loads, the explanation when no spin is left, and the spins left.
TEST_F(WheelPageTest, TheButtonsFollowTheGates) {
    struct Case {
        const char* name;
        bool ready, canShow;
        std::int32_t turns;
        bool wheel, loading, get;
        const char* times;
    };
    const Case cases[] = {
        {"ready", true, true, 1, true, false, false, "Spins left today: 2"},
        {"no advert yet", false, true, 0, false, true, false, "Spins left today: 3"},
        {"none left", true, false, 3, false, false, true, "No spins left today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.ready = c.ready;
        ads.canShow = c.canShow;
        ads.turns = c.turns;
        Page_Wheel* p = openWheel();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(shown(&p->Btn_Wheel->node()), c.wheel);
        EXPECT_EQ(shown(p->Tran_Loading.get()), c.loading);
        EXPECT_EQ(shown(&p->Btn_Get->node()), c.get);
        EXPECT_TRUE(shown(&p->Btn_Close->node()));
        EXPECT_EQ(p->Txt_Times->text(), c.times);
        ASSERT_EQ(p->Pieces().size(), 8u);
        p->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed("Page_Wheel"));
    }
}

// A watched advert asks the server; the wheel turns until the answer, which is paid at once (saved
// before the stop shows), and rests on the piece showing it; the page closes into the award page,
// whose close tells the city. The same answer again pays nothing.
TEST_F(WheelPageTest, TheServersAnswerIsPaidOnceAndTheWheelRestsOnItsPiece) {
    int wheelInfos = 0;
    const MessageHandler counter =
        MessageHandler::Keyed(this, "count", [&wheelInfos](const IMessage&) { ++wheelInfos; });
    MessageDispatcher::AddListener(Page_Wheel::WHEEL_INFO_MESSAGE, counter);
    const std::int32_t before = gold();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Page_Wheel* p = openWheel();
        ASSERT_NE(p, nullptr);
        watched(*p);
        ASSERT_EQ(ads.calls.back(), "spin");
        EXPECT_FALSE(inputFree());
        EXPECT_FALSE(shown(&p->Btn_Close->node()));
        p->OnCloseBtnClick();  // ignored while turning
        play(0.3, 0.02);
        ads.answered(WheelSpinAnswer{0, "Gold=50", "ap-1"});
        EXPECT_EQ(gold(), before + 50);
        EXPECT_EQ(user->GetUserData().WheelData.TurnCount, 1);
        ASSERT_EQ(user->GetUserData().AwardGrants.WheelApIds, std::vector<std::string>{"ap-1"});
        const plat::Ref<SpinWheelHandler> wheel(*p->Handler());
        for (int i = 0; i < 400 && wheel.alive() && wheel->GetWheelState() != SpinWheelStateType::None; ++i)
            frames(1, 0.02);
        ASSERT_TRUE(wheel.alive());
        EXPECT_EQ(wheel->GetWheelState(), SpinWheelStateType::None);
        EXPECT_NEAR(SpinWheelHandler::ZOf(wheel->node()), 180.0f, 0.05f);  // piece 4 where piece 0 started
        EXPECT_TRUE(waitClosed("Page_Wheel"));
        for (int i = 0; i < 20 && !windows->ExistWindow("Page_AwardGeneral"); ++i) frames(1, 0.02);
        auto* award = page<Page_AwardGeneral>("Page_AwardGeneral");
        ASSERT_NE(award, nullptr);
        EXPECT_EQ(wheelInfos, round);
        award->OnCloseBtnClick();
        for (int i = 0; i < 50 && windows->ExistWindow("Page_AwardGeneral"); ++i) frames(1, 0.02);
        EXPECT_EQ(wheelInfos, round + 1);  // the city asks for its wheel button again
        EXPECT_TRUE(inputFree());
    }
    MessageDispatcher::RemoveListener(Page_Wheel::WHEEL_INFO_MESSAGE, counter);
}

// An advert not watched to its reward, or one that failed, spins nothing and pays nothing.
TEST_F(WheelPageTest, AnUnwatchedOrFailedAdvertSpinsNothing) {
    const std::int32_t before = gold();
    Page_Wheel* p = openWheel();
    ASSERT_NE(p, nullptr);
    p->OnWheelBtnClick();
    ads.closed(false);
    p->OnWheelBtnClick();
    ads.ready = false;
    ads.failed();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"advert", "advert"}));
    EXPECT_FALSE(p->IsSpinning());
    EXPECT_TRUE(shown(p->Tran_Loading.get()));  // the buttons asked again
    EXPECT_EQ(gold(), before);
    EXPECT_TRUE(inputFree());
}

// A refusal, a silent server and an award on no piece each stop the wheel with input free; only
// the award on no piece is paid, and shown. A late answer after the wait is ignored.
TEST_F(WheelPageTest, RefusedSilentAndNoPieceAnswersEndWithInputFree) {
    struct Case {
        const char* name;
        std::optional<WheelSpinAnswer> answer;  // none: the server stays silent
        bool paid;
    };
    const Case cases[] = {
        {"refused", WheelSpinAnswer{1, "", ""}, false},
        {"silent", std::nullopt, false},
        {"on no piece", WheelSpinAnswer{0, "Gold=7777", "ap-9"}, true},
        {"an award that does not read", WheelSpinAnswer{0, "", "ap-8"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t before = gold();
        Page_Wheel* p = openWheel();
        ASSERT_NE(p, nullptr);
        watched(*p);
        play(0.5, 0.02);
        if (c.answer) {
            ads.answered(*c.answer);
        } else {
            play(Page_Wheel::kAnswerSeconds, 0.05);
            ads.answered(WheelSpinAnswer{0, "Gold=10", "ap-late"});  // too late: ignored
        }
        EXPECT_FALSE(p->IsSpinning());
        EXPECT_EQ(p->Handler()->GetWheelState(), SpinWheelStateType::None);
        if (!c.paid) {
            EXPECT_TRUE(inputFree());  // a paid award's page holds input through its entrance
        }
        EXPECT_EQ(gold(), before + (c.paid ? 7777 : 0));
        if (c.paid) {
            EXPECT_TRUE(waitClosed("Page_Wheel"));
            for (int i = 0; i < 20 && !windows->ExistWindow("Page_AwardGeneral"); ++i) frames(1, 0.02);
            EXPECT_TRUE(windows->ExistWindow("Page_AwardGeneral"));
            windows->ReturnBack(1, {}, true, false, nullptr);
            for (int i = 0; i < 50 && windows->ExistWindow("Page_AwardGeneral"); ++i) frames(1, 0.02);
        } else {
            EXPECT_TRUE(shown(&p->Btn_Close->node()));
            p->OnCloseBtnClick();
            EXPECT_TRUE(waitClosed("Page_Wheel"));
        }
        EXPECT_TRUE(inputFree());
    }
}

// The light ring idles ("burath"), chases while the wheel turns ("burath2") and idles on the stop; the
// refresh effect waits hidden, the back glow is doubled, the award holder has its own canvas above
// the page and stays hidden.
TEST_F(WheelPageTest, TheLightRingChasesOnlyWhileTheWheelTurns) {
    Page_Wheel* p = openWheel();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->LightRing(), nullptr);
    EXPECT_EQ(p->LightRing()->node().parent(), p->Tran_LightSpinePar.get());
    EXPECT_EQ(lightOf(*p), "burath loop");
    ASSERT_EQ(p->Tran_SpineRefreshEffect->childCount(), 1u);
    EXPECT_NE(p->Tran_SpineRefreshEffect->child(0).getComponent<ParticleEntity>(), nullptr);
    EXPECT_FALSE(p->Tran_SpineRefreshEffect->activeSelf());
    ASSERT_EQ(p->Tran_EffectPar->childCount(), 1u);
    const ParticleEntity* glow = p->Tran_EffectPar->child(0).getComponent<ParticleEntity>();
    ASSERT_TRUE(glow && !glow->_renderers.empty() && glow->_renderers[0].alive());
    EXPECT_FLOAT_EQ(glow->_renderers[0]->node().transform().localScale().x, 2.0f);
    const plat::Canvas* canvas = p->Tran_AwardCanvas->getComponent<plat::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), p->SortingOrder + 1);
    EXPECT_FALSE(p->Tran_Award->activeSelf());

    // Refused: the wheel stops at once.
    watched(*p);
    EXPECT_EQ(lightOf(*p), "burath2 loop");
    play(0.3, 0.02);
    ads.answered(WheelSpinAnswer{1, "", ""});
    EXPECT_EQ(lightOf(*p), "burath loop");
    // Paid: idle again as the wheel comes to rest, before the page goes.
    watched(*p);
    EXPECT_EQ(lightOf(*p), "burath2 loop");
    play(1.2, 0.02);
    ads.answered(WheelSpinAnswer{0, "Gold=20", "ap-2"});
    EXPECT_EQ(lightOf(*p), "burath2 loop");
    std::string atRest;
    std::function<void()> stopped = p->Handler()->EndSpinHandler;
    ASSERT_TRUE(stopped);
    p->Handler()->EndSpinHandler = [&, p] {
        stopped();
        atRest = lightOf(*p);
    };
    settle(*p);
    EXPECT_EQ(atRest, "burath loop");
}

// Opening records the advert button as shown and marks the wheel as opened once; a tap on the spin
// button records the click after asking for the advert.
TEST_F(WheelPageTest, OpeningRecordsTheButtonAndTheFirstOpenAndATapRecordsTheClick) {
    MemoryHelper::SetWheelFirstOpen(false);
    Page_Wheel* p = openWheel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(MemoryHelper::GetWheelFirstOpen());
    EXPECT_EQ(ads.records, std::vector<std::string>{"shown"});
    p->OnWheelBtnClick();
    EXPECT_EQ(ads.calls, std::vector<std::string>{"advert"});
    EXPECT_EQ(ads.records, (std::vector<std::string>{"shown", "click"}));
}

// An idle page asks its buttons again when an advert has loaded or the game is back in front: the
// spin button replaces the loading mark. A turning wheel ignores the advert message, and a closed
// page hears neither.
TEST_F(WheelPageTest, AnIdlePageAsksItsButtonsAgainWhenAnAdvertLoadsOrTheGameResumes) {
    struct Case {
        const char* name;
        bool resumed;  // else the advert message
    };
    for (const Case& c : {Case{"advert loaded", false}, Case{"resumed", true}}) {
        SCOPED_TRACE(c.name);
        auto trigger = [&] {
            if (c.resumed) {
                resume();
            } else {
                MessageDispatcher::SendMessage(Page_Wheel::ADS_LOADED_MESSAGE);
            }
        };
        ads.ready = false;
        Page_Wheel* p = openWheel();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(shown(p->Tran_Loading.get()));
        EXPECT_FALSE(shown(&p->Btn_Wheel->node()));
        ads.ready = true;
        trigger();
        EXPECT_TRUE(shown(&p->Btn_Wheel->node()));
        EXPECT_FALSE(shown(p->Tran_Loading.get()));
        if (!c.resumed) {
            watched(*p);
            const int asks = ads.readyAsks;
            trigger();
            EXPECT_EQ(ads.readyAsks, asks);
            ads.answered(WheelSpinAnswer{1, "", ""});
        }
        p->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed("Page_Wheel"));
        const int asks = ads.readyAsks;
        trigger();
        EXPECT_EQ(ads.readyAsks, asks);
    }
    EXPECT_EQ(MessageDispatcher::ListenerCount(Page_Wheel::ADS_LOADED_MESSAGE), 0u);
    EXPECT_EQ(MessageDispatcher::ListenerCount(Page_Wheel::RESET_MESSAGE), 0u);
}

// The day's reset closes an idle page; a turning wheel stays until its spin ends.
TEST_F(WheelPageTest, TheDaysResetClosesAnIdlePageButNotATurningOne) {
    Page_Wheel* p = openWheel();
    ASSERT_NE(p, nullptr);
    watched(*p);
    MessageDispatcher::SendMessage(Page_Wheel::RESET_MESSAGE);
    frames(5, 0.02);
    EXPECT_TRUE(windows->ExistWindow("Page_Wheel"));
    ads.answered(WheelSpinAnswer{1, "", ""});
    MessageDispatcher::SendMessage(Page_Wheel::RESET_MESSAGE);
    EXPECT_TRUE(waitClosed("Page_Wheel"));
    EXPECT_TRUE(inputFree());
}

// With no spin left the get button shows the toast saying so, above the button.
TEST_F(WheelPageTest, TheGetButtonToastsThatNoSpinIsLeft) {
    auto tmpl = ResourceManager::instance()->LoadAsset<plat::TemplateAsset>("Permanent_FloatTips");
    ASSERT_TRUE(tmpl && tmpl->root());
    ads.canShow = false;
    ads.turns = 3;
    Page_Wheel* p = openWheel();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(shown(&p->Btn_Get->node()));
    plat::Node& overlay = platform().scenes().instantiate(*tmpl->root(), p->node().parent());
    auto* toast = overlay.getComponent<ui::Permanent_FloatTips>();
    ASSERT_NE(toast, nullptr);
    windows->Permanents().Add(*toast);
    overlay.setActive(false);
    p->Btn_Get->onClick().run();
    EXPECT_TRUE(overlay.activeSelf());
    const plat::Text* text = overlay.find("Tran_TipsPar/Tran_Tips/Txt_tips") != nullptr
                                 ? overlay.find("Tran_TipsPar/Tran_Tips/Txt_tips")->getComponent<plat::Text>()
                                 : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "No spins left today");
}

// The refresh resets a resting wheel, plays its effect and reads the pieces and buttons again; a
// turning wheel is left to finish its spin.
TEST_F(WheelPageTest, TheRefreshResetsOnlyAnIdleWheel) {
    Page_Wheel* p = openWheel();
    ASSERT_NE(p, nullptr);
    p->Handler()->node().transform().setLocalRotation(plat::Quat::fromEuler({0, 0, -90}));
    ads.turn = WheelTurn{"Gold=1&Gold=2&Gold=3&Gold=4&Gold=5&Gold=6&Gold=7&Gold=8", "1&1&1&1&1&1&1&1"};
    ads.turns = 2;
    p->RefreshSpine();
    EXPECT_NEAR(SpinWheelHandler::ZOf(p->Handler()->node()), 0.0f, 0.01f);
    EXPECT_TRUE(p->Tran_SpineRefreshEffect->activeSelf());
    ParticleEntity* effect = p->Tran_SpineRefreshEffect->child(0).getComponent<ParticleEntity>();
    ASSERT_NE(effect, nullptr);
    ASSERT_FALSE(effect->_particleSystems.empty());
    EXPECT_TRUE(effect->_particleSystems[0]->isPlaying());
    ASSERT_EQ(p->Pieces().size(), 8u);
    EXPECT_FLOAT_EQ(p->Pieces()[7]->PieceData().Award.Count, 8.0f);
    EXPECT_EQ(p->Txt_Times->text(), "Spins left today: 1");

    watched(*p);
    p->RefreshSpine();
    EXPECT_EQ(p->Handler()->GetWheelState(), SpinWheelStateType::Start);
    EXPECT_TRUE(p->IsSpinning());
}

// A hundred openings, each with a refused spin, leave no more objects, tweens, listeners or held assets
// than the first left, and a closed page hears no resume.
TEST_F(WheelPageTest, OpeningAndClosingAHundredTimesLeavesNothingBehind) {
    const auto cycle = [this] {
        Page_Wheel* p = openWheel();
        ASSERT_NE(p, nullptr);
        watched(*p);
        play(0.2, 0.05);
        ads.answered(WheelSpinAnswer{1, "", ""});
        p->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed("Page_Wheel"));
        play(0.3, 0.05);
    };
    cycle();
    const std::size_t objects = platform().handles().liveCount();
    const std::size_t tweens = plat::Tweens::of(platform()).activeCount();
    const std::size_t held = heldBy("Page_Wheel");
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_LE(platform().handles().liveCount(), objects);  // a played sound may have gone meanwhile
    EXPECT_EQ(plat::Tweens::of(platform()).activeCount(), tweens);
    EXPECT_EQ(heldBy("Page_Wheel"), held);
    EXPECT_EQ(MessageDispatcher::ListenerCount(Page_Wheel::ADS_LOADED_MESSAGE), 0u);
    EXPECT_EQ(MessageDispatcher::ListenerCount(Page_Wheel::RESET_MESSAGE), 0u);
    const int asks = ads.readyAsks;
    resume();
    EXPECT_EQ(ads.readyAsks, asks);
    EXPECT_TRUE(inputFree());
}

}  // namespace wheel_page_test
}  // namespace m3
