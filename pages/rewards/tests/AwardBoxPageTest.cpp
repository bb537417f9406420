/*
 * Drives the box-opening page through its stages by stepping time: Entering, then WaitingForTap
 * for boxes the player opens, Opening, Claimable and Closing, or Failed when it cannot be staged.
 * The cases open a page through the fixture, advance it with play or frames, and tap through the
 * page's own handlers. A shared counter records how often the completion callback ran. A case that
 * opens several pages waits for each to close before opening the next.
 */
#include "pages/rewards/AwardBoxOpenData.h"
#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/rewards/tests/AwardPagesFixture.h"

#include "core/app/Message.h"
#include "core/app/MessageDispatcher.h"

#include "platform/anim/SelfAnimationCurve.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace award_box_page_test {

// A sign-in box whose clips a case renames, to stand for a box that lacks them.
class TestBox : public SignNormalAwardBoxOpenData {
public:
    // The base constructor has already filled look_, so these assignments override the sign-in
    // values. The defaults keep a working trigger and landing clip, so a case breaks only the one
    // it names.
    explicit TestBox(EBoxAwardShowTimeType show, std::string trigger = "open",
                     std::string dropEnd = "close_breath") {
        look_.BoxAwardShowTimeType = show;
        look_.BoxSpineOpenTriggerEventName = std::move(trigger);
        look_.BoxSpineDropEnd = std::move(dropEnd);
    }
};

// Alternates two items with rising counts: awardsOf(3) gives Gold 1, Prop_1 2, Gold 3.
std::vector<Award> awardsOf(std::size_t n) {
    std::vector<Award> list;
    for (std::size_t i = 0; i < n; ++i)
        list.emplace_back(i % 2 ? "Prop_1" : "Gold", static_cast<float>(i + 1));
    return list;
}

// Needs a RectTransform on the widget's node; the pointer is used without a check.
plat::Vec2 at(const Sol_Award& w) {
    return w.node().getComponent<plat::RectTransform>()->anchoredPosition();
}

class AwardBoxPageTest : public testkit::AwardPagesFixture {
protected:
    // Replaces the box's completion callback with one that counts. It captures the shared pointer
    // by value, so the counter stays alive for as long as the box holds the callback.
    Page_AwardBoxOpen* openBox(std::shared_ptr<AwardBoxOpenDataBase> box) {
        box->HandleOnAllAniComplete = [n = done] { ++*n; };
        return open<Page_AwardBoxOpen>("Page_AwardBoxOpen", {box});
    }
    Page_AwardBoxOpen* current() const { return page<Page_AwardBoxOpen>("Page_AwardBoxOpen"); }
    std::shared_ptr<int> done = std::make_shared<int>(0);
};

// A box the player opens: it lands and waits, the shade opens it, the awards come out one a frame to
// their fan at their end scale, and the shade, now the claim, closes the page once.
TEST_F(AwardBoxPageTest, TheShadeOpensTheWaitingBoxThenClaimsIt) {
    auto box = std::make_shared<EndlessModeFinalAwardBoxOpenData>();
    box->Awards = awardsOf(2);
    Page_AwardBoxOpen* p = openBox(box);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->Box(), nullptr);
    EXPECT_EQ(p->Stage(), Page_AwardBoxOpen::EStage::Entering);
    p->HandleOnShadeClick();  // nothing is live yet
    EXPECT_EQ(p->Stage(), Page_AwardBoxOpen::EStage::Entering);
    // 1.8 seconds in steps of 0.02 is enough for the box to enter and land, after which it stays
    // put until tapped.
    play(1.8, 0.02);
    ASSERT_EQ(p->Stage(), Page_AwardBoxOpen::EStage::WaitingForTap);
    EXPECT_EQ(p->Txt_Continue->text(), "Tap to continue");
    p->HandleOnShadeClick();
    EXPECT_EQ(p->Stage(), Page_AwardBoxOpen::EStage::Opening);
    // Stops on the first frame that has an award, since playing a fixed time would run past the
    // moment when exactly one exists. The bound of 50 frames, one second, keeps a box that never
    // opens from hanging the test.
    for (int i = 0; i < 50 && p->AwardObjs().empty(); ++i) frames(1, 0.02);
    ASSERT_EQ(p->AwardObjs().size(), 1u);  // one a frame
    frames(1, 0.02);
    ASSERT_EQ(p->AwardObjs().size(), 2u);
    p->HandleOnShadeClick();  // the awards are still coming
    EXPECT_NE(p->Stage(), Page_AwardBoxOpen::EStage::Closing);
    play(1.0, 0.02);
    ASSERT_EQ(p->Stage(), Page_AwardBoxOpen::EStage::Claimable);
    // The first of two awards stands left of centre at -143.5, the mirror of the second slot's
    // 143.5.
    EXPECT_EQ(at(*p->AwardObjs()[0].get()), (plat::Vec2{-143.5f, 315}));
    EXPECT_NEAR(p->AwardObjs()[1]->node().transform().localScale().x, 1.1f, 1e-4f);
    // The second tap lands on a page already told to close; the counter below must still read 1.
    p->HandleOnShadeClick();
    p->HandleOnShadeClick();
    ASSERT_TRUE(waitClosed("Page_AwardBoxOpen"));
    play(0.3, 0.02);
    EXPECT_EQ(*done, 1);
    EXPECT_TRUE(windows->ExistWindow("Page_AwardTestBase"));
}

// Every kind of box has its skeleton, jumps on its template's curve, lands, opens and is claimed.
TEST_F(AwardBoxPageTest, EveryKindOfBoxJumpsOnItsOwnCurveAndOpensToTheClaim) {
    plat::Node& bare = platform().scenes().activeScene().createRoot("NoCurve");
    // A node without the curve component gets its input back, so the box would move linearly.
    EXPECT_FLOAT_EQ(Page_AwardBoxOpen::JumpProgress(bare, 0.3f), 0.3f);  // an even pace without one
    struct Case {
        const char* name;
        std::shared_ptr<AwardBoxOpenDataBase> box;
    };
    const Case cases[] = {
        {"an hour PK", std::make_shared<AnHourPKAwardBoxOpenData>()},
        {"battle pass", std::make_shared<BattlePassAwardBoxOpenData>()},
        {"collection", std::make_shared<CollectionAwardBoxOpenDataBase>()},
        {"collection box", std::make_shared<CollectionAwardBoxOpenDataBox>()},
        {"collection gift", std::make_shared<CollectionAwardBoxOpenDataGift>()},
        {"endless", std::make_shared<EndlessModeFinalAwardBoxOpenData>()},
        {"medal", std::make_shared<MedalFinalAwardBoxOpenData>()},
        {"novice party", std::make_shared<NovicePartyAwardBoxOpenData>()},
        {"speed race", std::make_shared<SpeedRaceAwardBoxOpenData>()},
        {"team", std::make_shared<TeamCollectionAwardBoxOpenData>()},
        {"team big", std::make_shared<TeamCollectionAwardBoxOpenDataBig>()},
        {"sign-in", std::make_shared<SignNormalAwardBoxOpenData>()},
        {"sign-in special", std::make_shared<SignSpecialAwardBoxOpenData>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->Awards = awardsOf(3);
        Page_AwardBoxOpen* p = openBox(c.box);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->Box(), nullptr);
        const auto* curves = p->Box()->node().getComponent<plat::SelfAnimationCurve>();
        // The jump reads curve 0 of the box's own node, and the comparison at 0.4 below ties
        // JumpProgress to that same curve.
        ASSERT_TRUE(curves && curves->curve(0));
        const plat::Node& box = p->Box()->node();
        // The end points must be exact: a curve that missed 0 or 1 would start the box away from
        // its origin or leave it short of its landing place.
        EXPECT_FLOAT_EQ(Page_AwardBoxOpen::JumpProgress(box, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Page_AwardBoxOpen::JumpProgress(box, 1.0f), 1.0f);
        // Quick off the ground, easing into the landing: past an even pace at a third of the time.
        EXPECT_GT(Page_AwardBoxOpen::JumpProgress(box, 1.0f / 3), 0.45f);
        EXPECT_FLOAT_EQ(Page_AwardBoxOpen::JumpProgress(box, 0.4f), curves->curve(0)->evaluate(0.4f));
        // Tapping only in WaitingForTap lets one loop serve both the boxes that wait and those
        // that open by themselves. It gives up after 300 frames of 0.02, six seconds, and the
        // assertion below then fails.
        for (int i = 0; i < 300 && p->Stage() != Page_AwardBoxOpen::EStage::Claimable; ++i) {
            if (p->Stage() == Page_AwardBoxOpen::EStage::WaitingForTap) p->HandleOnShadeClick();
            frames(1, 0.02);
        }
        ASSERT_EQ(p->Stage(), Page_AwardBoxOpen::EStage::Claimable);
        EXPECT_EQ(p->AwardObjs().size(), 3u);
        p->HandleOnShadeClick();
        ASSERT_TRUE(waitClosed("Page_AwardBoxOpen"));
        play(0.3, 0.02);
    }
}

// A box that opens by itself never asks for the tap; ten awards show nine; a sign-in box spreads two
// awards to +-180 at 0.8.
TEST_F(AwardBoxPageTest, ASelfOpeningBoxShowsAtMostNineAwards) {
    struct Case {
        std::size_t awards, shown;
        float firstX, scale;
    };
    // Ten awards are cut to nine with the first at -405; two start at -180; a single one sits in
    // the centre at full scale, while the other two cases use 0.8.
    for (const Case& c : {Case{10, 9, -405, 0.8f}, Case{2, 2, -180, 0.8f}, Case{1, 1, 0, 1.0f}}) {
        SCOPED_TRACE(c.awards);
        *done = 0;
        auto box = std::make_shared<SignNormalAwardBoxOpenData>();
        box->Awards = awardsOf(c.awards);
        Page_AwardBoxOpen* p = openBox(box);
        ASSERT_NE(p, nullptr);
        // No tap is sent during these three seconds, so reaching Claimable proves the box opened
        // on its own.
        play(3.0, 0.02);
        ASSERT_EQ(p->Stage(), Page_AwardBoxOpen::EStage::Claimable);
        ASSERT_EQ(p->AwardObjs().size(), c.shown);
        EXPECT_FLOAT_EQ(at(*p->AwardObjs()[0].get()).x, c.firstX);
        EXPECT_NEAR(p->AwardObjs()[0]->node().transform().localScale().x, c.scale, 1e-4f);
        EXPECT_EQ(p->Txt_Continue->text(), "Claim");
        // Claims through the button's handler where other cases use the shade; the callback must
        // run once this way too.
        p->OnCliamBtnClick();
        ASSERT_TRUE(waitClosed("Page_AwardBoxOpen"));
        EXPECT_EQ(*done, 1);
    }
}

// The awards still come out when the open event never fires, or when the box lacks its landing clip.
TEST_F(AwardBoxPageTest, AMissingEventOrClipStillLetsTheAwardsOut) {
    // The first box waits for an event name its skeleton never fires, the second names a landing
    // clip that does not exist. Either would stall a page that relied on that signal alone.
    const std::shared_ptr<AwardBoxOpenDataBase> boxes[] = {
        std::make_shared<TestBox>(EBoxAwardShowTimeType::OpenCompelte, "never"),
        std::make_shared<TestBox>(EBoxAwardShowTimeType::OpenEvent, "open", "no_such_clip"),
    };
    for (const auto& box : boxes) {
        box->Awards = awardsOf(3);
        Page_AwardBoxOpen* p = openBox(box);
        ASSERT_NE(p, nullptr);
        play(2.0, 0.02);
        // The tap is conditional, so the case does not depend on whether the box stops to wait.
        if (p->Stage() == Page_AwardBoxOpen::EStage::WaitingForTap) p->HandleOnShadeClick();
        play(2.0, 0.02);
        EXPECT_EQ(p->Stage(), Page_AwardBoxOpen::EStage::Claimable);
        EXPECT_EQ(p->AwardObjs().size(), 3u);
        p->HandleOnShadeClick();
        ASSERT_TRUE(waitClosed("Page_AwardBoxOpen"));
    }
}

// Bad arguments or a missing box: the opener still hears the page opened, and the shade or the back
// key closes it.
TEST_F(AwardBoxPageTest, ABoxPageThatCannotStageStillTellsItsOpenerAndCanBeLeft) {
    auto missing = std::make_shared<SignNormalAwardBoxOpenData>();
    missing->FromePage = "Page_SignIn";
    // Only the skeleton name is set; everything else keeps the base record's defaults.
    struct NoBox : AwardBoxOpenDataBase {
        NoBox() { look_.AwardBoxSpineName = "spine_ui_not_shipped"; }
    };
    auto absent = std::make_shared<NoBox>();
    absent->FromePage = "Page_SignIn";
    std::vector<std::string> heard;
    // The pointer form of any_cast returns null for another payload type instead of throwing, so
    // only messages carrying a string are counted.
    const MessageHandler listener = MessageHandler::Keyed(this, "heard", [&heard](const IMessage& message) {
        if (const auto* from = std::any_cast<std::string>(&message.Data)) heard.push_back(*from);
    });
    MessageDispatcher::AddListener(Page_AwardBoxOpen::OPEN_MESSAGE, listener);
    // No argument at all, an argument of the wrong type, and a proper record whose skeleton cannot
    // be found.
    const ui::WindowArgs cases[] = {{}, {std::string("x")}, {std::shared_ptr<AwardBoxOpenDataBase>(absent)}};
    for (const bool backKey : {false, true}) {
        for (const ui::WindowArgs& args : cases) {
            Page_AwardBoxOpen* p = open<Page_AwardBoxOpen>("Page_AwardBoxOpen", args);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->Stage(), Page_AwardBoxOpen::EStage::Failed);
            // A page that failed must not keep input blocked, or neither the shade nor the back
            // key could be used to leave it.
            EXPECT_TRUE(inputFree());
            if (backKey) {
                p->OnSystemBack();
            } else {
                p->HandleOnShadeClick();
            }
            EXPECT_TRUE(waitClosed("Page_AwardBoxOpen"));
        }
    }
    // Two ways of leaving times three argument lists gives six messages. Only the absent box
    // carries a FromePage, so two of them say Page_SignIn and the other four hold some other
    // string.
    EXPECT_EQ(heard.size(), 6u);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Page_SignIn"), 2);
    // The listener captures a local vector by reference, so it has to be removed before the test
    // returns.
    MessageDispatcher::RemoveListener(Page_AwardBoxOpen::OPEN_MESSAGE, listener);
    (void)missing;
}

}  // namespace award_box_page_test
}  // namespace m3
