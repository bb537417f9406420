#include "pages/rewards/Page_Wheel.h"
#include "pages/rewards/SpinWheelHandler.h"
#include "pages/rewards/WheelAds.h"
#include "pages/rewards/tests/AwardPagesFixture.h"

#include "platform/ui/Button.h"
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
    bool IsRewardAdvertReady() const override { return ready; }
    void PlayRewardAdvert(std::function<void(bool)> c, std::function<void()> f) override {
        calls.push_back("advert");
        closed = std::move(c);
        failed = std::move(f);
    }
    void RequestSpin(std::function<void(std::optional<WheelSpinAnswer>)> a) override {
        calls.push_back("spin");
        answered = std::move(a);
    }

    bool hasWheel = true, canShow = true, ready = true;
    std::int32_t turns = 0, max = 3;
    std::optional<WheelTurn> turn = WheelTurn{kPieces, "0&1&1&1&1&1&1&1"};
    std::vector<std::string> calls;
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
// before the stop shows), and rests on the piece showing it; the page closes into the award page.
// The same answer again pays nothing.
TEST_F(WheelPageTest, TheServersAnswerIsPaidOnceAndTheWheelRestsOnItsPiece) {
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
        EXPECT_TRUE(windows->ExistWindow("Page_AwardGeneral"));
        windows->ReturnBack(1, {}, true, false, nullptr);
        for (int i = 0; i < 50 && windows->ExistWindow("Page_AwardGeneral"); ++i) frames(1, 0.02);
        EXPECT_TRUE(inputFree());
    }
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

}  // namespace wheel_page_test
}  // namespace m3
