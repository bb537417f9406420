#include "pages/rewards/AwardBoxOpenData.h"
#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/Page_SignIn.h"
#include "pages/rewards/RewardAdverts.h"
#include "pages/rewards/SignInGrant.h"
#include "pages/rewards/tests/AwardPagesFixture.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include "platform/anim/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace sign_in_page_test {

constexpr std::int64_t kServerDay = 20'454;

// Day d pays d * 10 gold; day 7 pays gold and a prop, two awards.
std::vector<Awards> weekOfGold() {
    std::vector<Awards> days;
    for (int d = 1; d <= 7; ++d) days.push_back({{Award("Gold", static_cast<float>(d * 10))}});
    days[6].awards.emplace_back("Prop_1", 2);
    return days;
}

// The rewarded adverts, answered when a case says so.
class RecordingAdverts : public RewardAdverts {
public:
    bool IsRewardAdvertReady(std::int32_t placement) const override { return ready && placement == 6; }
    void PlayRewardAdvert(std::int32_t placement, std::function<void(bool)> c,
                          std::function<void()>) override {
        placements.push_back(placement);
        closed = std::move(c);
    }
    bool ready = true;
    std::vector<std::int32_t> placements;
    std::function<void(bool)> closed;
};

class SignInPageTest : public testkit::AwardPagesFixture {
protected:
    SignInPageTest() {
        MemoryHelper::SetDailySignInfo(AwardsListJson(weekOfGold()).dump());
        MemoryHelper::SetDailySignLastAwardInfo("{}");
    }
    ~SignInPageTest() override {
        SignInGrant::SetClaimSource({});
        RewardAdverts::Install(nullptr);
    }

    void claimOf(std::optional<DailySignClaim> claim) {
        SignInGrant::SetClaimSource([claim] { return claim; });
    }
    static DailySignClaim dayClaim(std::int32_t day, std::int64_t serverDay = kServerDay) {
        return {weekOfGold(), day, serverDay};
    }
    Page_SignIn* openSignIn() { return open<Page_SignIn>("Page_SignIn", {}); }
    // The box page, once it has opened (it loads over a few frames).
    Page_AwardBoxOpen* boxPage() {
        for (int i = 0; i < 20 && !page<Page_AwardBoxOpen>("Page_AwardBoxOpen"); ++i) frames(1, 0.01);
        return page<Page_AwardBoxOpen>("Page_AwardBoxOpen");
    }
    std::int32_t gold() { return user->GetUserData().Gold; }
};

// Day 3 of a claim: days 1 and 2 signed, day 3 today with its gift closed, 4 to 7 closed; day 3's
// gold is paid once, kept with its server day, and the stored texts cleared, before anything shows.
TEST_F(SignInPageTest, DayThreeTilesAndTodaysAwardPaidOnceBeforeTheShow) {
    claimOf(dayClaim(3));
    const std::int32_t before = gold();
    Page_SignIn* p = openSignIn();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->PaidNow());
    EXPECT_EQ(gold(), before + 30);
    EXPECT_EQ(services->goldGains.size(), 1u);
    EXPECT_EQ(user->GetUserData().AwardGrants.SignInDay, kServerDay);
    EXPECT_EQ(MemoryHelper::GetDailySignInfo().value_or("x"), "");
    EXPECT_EQ(MemoryHelper::GetDailySignLastAwardInfo().value_or("x"), "");

    struct Row {
        const char* bg;
        const char* title;
        bool tick;
        bool box;
    };
    const Row rows[] = {
        {"sign_gift_bg1", "Day 1", true, false},          {"sign_gift_bg1", "Day 2", true, false},
        {"sign_gift_bg3", "Today's reward", false, true}, {"sign_gift_bg2", "Day 4", false, true},
        {"sign_gift_bg2", "Day 5", false, true},          {"sign_gift_bg2", "Day 6", false, true},
        {"sign_gift_bg2", "Day 7", false, true}};
    ASSERT_EQ(p->Days().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        const Sol_SignDay& tile = *p->Days()[i].get();
        EXPECT_EQ(spriteOf(tile.Img_Bg.get()), rows[i].bg);
        EXPECT_EQ(tile.Txt_Title->text(), rows[i].title);
        EXPECT_EQ(shown(tile.Img_Get.get()), rows[i].tick);
        EXPECT_EQ(shown(tile.Tran_AwardPar.get()), rows[i].tick);
        EXPECT_EQ(shown(tile.GetVisibleBoxGo()), rows[i].box);
        EXPECT_EQ(spriteOf(tile.Img_Title.get()), i == 2 ? "sign_day_font_bg2" : "sign_day_font_bg1");
    }
    EXPECT_EQ(p->CurrentDay(), p->Days()[2].get());
    const plat::Vec2 day7 = p->Days()[6]->node().getComponent<plat::RectTransform>()->anchoredPosition();
    EXPECT_EQ(day7, (plat::Vec2{0, -686}));
    EXPECT_EQ(p->Days()[5]->node().getComponent<plat::RectTransform>()->anchoredPosition(),
              (plat::Vec2{305, -343}));

    p->OnCloseBtnClick();  // not before the award was shown
    EXPECT_TRUE(windows->ExistWindow("Page_SignIn"));
    play(1.4, 0.05);
    Page_AwardBoxOpen* box = boxPage();
    ASSERT_NE(box, nullptr);
    // The box page's opening message marks the award shown: today now signed, nothing paid again.
    EXPECT_TRUE(p->IsAwardShown());
    EXPECT_EQ(spriteOf(p->Days()[2]->Img_Bg.get()), "sign_gift_bg1");
    EXPECT_EQ(gold(), before + 30);
}

// Day 7: the six days before it signed, a wide tile with both awards laid out, its big gift turning
// into the box at 0.8 s, and the special box with skin box_4.
TEST_F(SignInPageTest, DaySevenShowsBothAwardsItsBigGiftFadesAndTheSpecialBoxFlies) {
    claimOf(dayClaim(7));
    Page_SignIn* p = openSignIn();
    ASSERT_NE(p, nullptr);
    Sol_SignDay* seven = p->CurrentDay();
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->node().getComponent<plat::RectTransform>()->sizeDelta().x, 850.0f);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(p->Days()[i]->Data().IsSignIn) << i;
    EXPECT_FALSE(shown(seven->GetHideBoxGo()));
    EXPECT_TRUE(shown(seven->GetVisibleBoxGo()));
    EXPECT_TRUE(shown(seven->Tran_Light.get()));
    ASSERT_EQ(seven->AwardObjs().size(), 2u);  // every award of the day, side by side
    const float x0 = seven->AwardObjs()[0]->node().getComponent<plat::RectTransform>()->anchoredPosition().x;
    const float x1 = seven->AwardObjs()[1]->node().getComponent<plat::RectTransform>()->anchoredPosition().x;
    EXPECT_LT(x0, x1);
    EXPECT_FLOAT_EQ(x0, -x1);
    play(0.85, 0.05);
    EXPECT_TRUE(shown(seven->GetHideBoxGo()));
    play(0.4, 0.05);
    EXPECT_LT(seven->Img_Box_Copy->color().a, 0.05f);
    play(0.2, 0.05);
    Page_AwardBoxOpen* box = boxPage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Stage() != Page_AwardBoxOpen::EStage::Failed, true);
}

// Openings that pay nothing: a claim of this run paid already (a reopened page), no claim (the
// stored texts are the player's to edit), a day outside the table, a stored list that does not
// read. Each keeps the gold, shows no box and can be closed at once.
TEST_F(SignInPageTest, OpeningsThatPayNothingCanBeClosedAtOnce) {
    struct Case {
        const char* name;
        std::optional<DailySignClaim> claim;
        std::string stored;
        bool todayShown;
    };
    const std::string list = AwardsListJson(weekOfGold()).dump();
    const Case cases[] = {
        {"no claim", std::nullopt, list, true},
        {"day zero", dayClaim(0), list, false},
        {"day past the table", dayClaim(9), list, false},
        {"no claim, unreadable list", std::nullopt, "[{\"awards\": 5}", false},
        {"no claim, not a list", std::nullopt, "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        claimOf(c.claim);
        MemoryHelper::SetDailySignInfo(c.stored);
        MemoryHelper::SetDailySignContinueDays(3);
        const std::int32_t before = gold();
        Page_SignIn* p = openSignIn();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->PaidNow());
        EXPECT_EQ(gold(), before);
        EXPECT_EQ(user->GetUserData().AwardGrants.SignInDay, 0);
        EXPECT_EQ(MemoryHelper::GetDailySignInfo().value_or(""), c.stored);  // left for the day-change mail
        EXPECT_EQ(p->CurrentDay() != nullptr, c.todayShown);
        play(1.5, 0.05);
        EXPECT_FALSE(windows->ExistWindow("Page_AwardBoxOpen"));
        p->HandleOnShadeClick();
        ASSERT_TRUE(waitClosed("Page_SignIn"));
        EXPECT_TRUE(inputFree());
    }
}

// A reopened page, or the same claim seen again, pays its server day once and draws today signed;
// the next server day's claim pays again.
TEST_F(SignInPageTest, AClaimsServerDayIsPaidOnce) {
    claimOf(dayClaim(2));
    const std::int32_t before = gold();
    ASSERT_NE(openSignIn(), nullptr);
    play(1.4, 0.05);
    ASSERT_NE(boxPage(), nullptr);
    windows->ReturnBack(2, {}, true, false, nullptr);
    for (int i = 0; i < 50 && windows->ExistWindow("Page_SignIn"); ++i) frames(1, 0.02);
    ASSERT_FALSE(windows->ExistWindow("Page_SignIn"));
    EXPECT_EQ(gold(), before + 20);

    Page_SignIn* again = openSignIn();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->PaidNow());
    EXPECT_EQ(gold(), before + 20);
    ASSERT_NE(again->CurrentDay(), nullptr);
    EXPECT_TRUE(again->CurrentDay()->Data().IsSignIn);
    again->OnCloseBtnClick();
    ASSERT_TRUE(waitClosed("Page_SignIn"));

    claimOf(dayClaim(3, kServerDay + 1));
    ASSERT_NE(openSignIn(), nullptr);
    EXPECT_EQ(gold(), before + 20 + 30);
    EXPECT_EQ(user->GetUserData().AwardGrants.SignInDay, kServerDay + 1);
}

// A page closed during its show stops its steps: no box flies out of a page that is gone.
TEST_F(SignInPageTest, APageGoneDuringItsShowOpensNoBox) {
    claimOf(dayClaim(4));
    Page_SignIn* p = openSignIn();
    ASSERT_NE(p, nullptr);
    play(0.5, 0.05);
    windows->ReturnBack(1, {}, true, false, nullptr);
    play(1.5, 0.05);
    EXPECT_FALSE(windows->ExistWindow("Page_SignIn"));
    EXPECT_FALSE(windows->ExistWindow("Page_AwardBoxOpen"));
    EXPECT_TRUE(inputFree());
}

// The sign-in box's advert double: offered once the claim is allowed, paid only after a watched
// advert, once per sign-in day (a second tap, a reopened box of that day pay nothing), before the
// copies fly; an unwatched advert pays nothing and leaves the offer.
TEST_F(SignInPageTest, TheBoxsAdvertDoublePaysOncePerSignInDayAfterAWatchedAdvert) {
    RecordingAdverts adverts;
    RewardAdverts::Install(&adverts);
    claimOf(dayClaim(3));
    const std::int32_t before = gold();
    ASSERT_NE(openSignIn(), nullptr);
    play(1.4, 0.05);
    Page_AwardBoxOpen* box = boxPage();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(shown(box->Btn_Ad.get()));  // not before the claim is allowed
    for (int i = 0; i < 200 && box->Stage() != Page_AwardBoxOpen::EStage::Claimable; ++i) frames(1, 0.02);
    ASSERT_EQ(box->Stage(), Page_AwardBoxOpen::EStage::Claimable);
    ASSERT_TRUE(shown(box->Btn_Ad.get()));
    box->OnAdBtnClick();
    ASSERT_TRUE(adverts.closed);
    adverts.closed(false);  // not watched to its reward
    EXPECT_EQ(gold(), before + 30);
    EXPECT_TRUE(shown(box->Btn_Ad.get()));
    box->OnAdBtnClick();
    adverts.closed(true);
    EXPECT_EQ(gold(), before + 60);
    EXPECT_EQ(user->GetUserData().AwardGrants.SignInDoubleDay, kServerDay);
    EXPECT_FALSE(shown(box->Btn_Ad.get()));
    EXPECT_EQ(box->DoubleCopies().size(), 1u);
    adverts.closed(true);  // a replayed callback
    box->OnAdBtnClick();
    EXPECT_EQ(gold(), before + 60);
    EXPECT_EQ(adverts.placements, (std::vector<std::int32_t>{6, 6}));
    // The same day's box again: the double is paid already.
    EXPECT_FALSE(Page_AwardBoxOpen::PayDouble({Award("Gold", 30)}, kServerDay, *user));
    EXPECT_TRUE(Page_AwardBoxOpen::PayDouble({Award("Gold", 40)}, kServerDay + 1, *user));
    EXPECT_EQ(gold(), before + 100);
    EXPECT_FALSE(Page_AwardBoxOpen::PayDouble({Award("Gold", 40)}, 0, *user));
}

// A hundred sign-ins of successive server days, each through its box to the claim and the close,
// leave no more objects, tweens, listeners or held assets than the first left.
TEST_F(SignInPageTest, OpeningAndClosingAHundredTimesLeavesNothingBehind) {
    std::int64_t day = kServerDay;
    const auto cycle = [&] {
        claimOf(dayClaim(3, ++day));
        Page_SignIn* p = openSignIn();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->PaidNow());
        play(1.4, 0.05);
        Page_AwardBoxOpen* box = boxPage();
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < 200 && box->Stage() != Page_AwardBoxOpen::EStage::Claimable; ++i) frames(1, 0.05);
        box->OnCliamBtnClick();
        ASSERT_TRUE(waitClosed("Page_AwardBoxOpen"));
        p->OnCloseBtnClick();
        ASSERT_TRUE(waitClosed("Page_SignIn"));
        play(0.3, 0.05);
    };
    cycle();
    const std::size_t objects = platform().handles().liveCount();
    const std::size_t tweens = plat::Tweens::of(platform()).activeCount();
    const std::size_t held = heldBy("Page_SignIn") + heldBy("Page_AwardBoxOpen");
    const std::int32_t before = gold();
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_LE(platform().handles().liveCount(), objects);
    EXPECT_EQ(plat::Tweens::of(platform()).activeCount(), tweens);
    EXPECT_EQ(heldBy("Page_SignIn") + heldBy("Page_AwardBoxOpen"), held);
    EXPECT_EQ(MessageDispatcher::ListenerCount(Page_AwardBoxOpen::OPEN_MESSAGE), 0u);
    EXPECT_EQ(gold(), before + 100 * 30);  // each day once
    EXPECT_TRUE(inputFree());
}

}  // namespace sign_in_page_test
}  // namespace m3
