/*
 * Drives a headless city map through loading, chapter changes, level presses, award previews and
 * head movement, and compares the result with the map's own layout object or with fixed numbers.
 * Most tests start with LoadLevelInfo, which builds the chapter holding the given level, and then
 * move time on with tick, because masks, walks and effects run on the clock. Chapters hold 20
 * levels each, 1 to 60 in all, and the fixture's player has unlocked up to 25 unless a test
 * changes the record. Work the map hands to the page lands in host.queued and runs only when a
 * test calls host.run, while levels opened by a press or a queued step collect in opened.
 */
#include "pages/city/CityMap.h"

#include "pages/city/CityPageTypes.h"
#include "pages/city/Sol_CityMap.h"
#include "pages/city/Sol_JumpChapter.h"
#include "pages/city/Sol_Prop_Head_City.h"
#include "pages/city/tests/CityMapFixture.h"
#include "pages/city/tests/RecordingCityHost.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/TeamWidgets.h"
#include "shell/ChapterHelper.h"
#include "shell/SceneLoader.h"

#include "core/app/GameManager.h"
#include "core/storage/CityMarkKeys.h"
#include "core/util/CommonHelper.h"

#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace m3 {
namespace city_map_test {

using testkit::CityMapFixture;

class CityMapTest : public CityMapFixture {};

TEST_F(CityMapTest, AChapterPlacesItsButtonsPicturesAndGatewaysWhereTheLayoutSays) {
    // Level 25 lies in chapter 2, which spans 21 to 40, hence the 20 buttons expected below.
    map().LoadLevelInfo(25);
    ASSERT_NE(map().Chapter(), nullptr);
    EXPECT_EQ(map().Chapter()->Id, 2);
    const CityMapLayout& layout = *map().Layout();
    EXPECT_EQ(map().ActivePictures(), static_cast<std::size_t>(layout.PictureCount()));
    ASSERT_EQ(map().LevelButtons().size(), 20u);
    for (const auto& [level, button] : map().LevelButtons()) {
        SCOPED_TRACE(level);
        EXPECT_EQ(button->LevelId(), level);
        const plat::Vec2 at = onMap(*button);
        EXPECT_NEAR(at.x, layout.ButtonPos(level).x, 1e-3);
        EXPECT_NEAR(at.y, layout.ButtonPos(level).y, 1e-3);
    }
    // Both gateways, the up one at the slot after 40 plus its offset, shut until 41 is reached.
    ASSERT_NE(map().UpGateway(), nullptr);
    // Both gateways must exist before the lines below dereference them; whether one is shown is a
    // separate matter, told by activeSelf.
    ASSERT_NE(map().DownGateway(), nullptr);
    EXPECT_TRUE(map().UpGateway()->node().activeSelf());
    EXPECT_TRUE(map().DownGateway()->node().activeSelf());
    EXPECT_FALSE(map().ComingSoon()->activeSelf());
    const plat::Vec2 up = layout.UpGatewayPos({0.0f, 120.0f});
    EXPECT_NEAR(anchored(map().UpGateway()->node()).y, up.y, 1e-3);
    // The player stands at 25, so the way up to 41 is visible but can't be pressed.
    EXPECT_FALSE(map().UpGateway()->Btn_JumpChapter->interactable());
    EXPECT_EQ(map().UpGateway()->node().getComponent<plat::Canvas>()->sortingOrder(), 100 - 46);
    const plat::Vec2 down = layout.DownGatewayPos({0.0f, -120.0f});
    EXPECT_NEAR(anchored(map().DownGateway()->node()).y, down.y, 1e-3);
    // The map's height and the scroll to the focus level.
    const plat::RectTransform* content = map().Content()->getComponent<plat::RectTransform>();
    // The content ends 600 above the slot after the chapter's last level, so slot 41 sets the
    // height although chapter 2 has no button for it.
    EXPECT_NEAR(content->sizeDelta().y, layout.ButtonPos(41).y + 600.0f, 1e-3);
    EXPECT_NEAR(content->anchoredPosition().y,
                CityMapLayout::ScrollTarget(layout.ButtonPos(25).y, content->sizeDelta().y, 0.75f, 960.0f),
                1e-3);
}

// At the ends of the chapter list a gateway is switched off rather than missing, so DownGateway()
// can still be dereferenced in chapter 1.
TEST_F(CityMapTest, TheFirstChapterHasNoWayDownAndTheLastShowsComingSoon) {
    map().LoadLevelInfo(3);
    EXPECT_FALSE(map().DownGateway()->node().activeSelf());
    EXPECT_TRUE(map().UpGateway()->node().activeSelf());
    EXPECT_TRUE(map().UpGateway()->Btn_JumpChapter->interactable());  // 21 is reached
    EXPECT_FLOAT_EQ(map().Layout()->BottomAreaHeight(), 435.0f);
    // Level 45 is beyond what the player has unlocked, yet its chapter loads: showing a chapter
    // doesn't depend on progress.
    map().LoadLevelInfo(45);
    EXPECT_EQ(map().Chapter()->Id, 3);
    EXPECT_FALSE(map().UpGateway()->node().activeSelf());
    EXPECT_TRUE(map().ComingSoon()->activeSelf());
    EXPECT_EQ(map().ComingSoon()->getComponent<plat::Canvas>()->sortingOrder(), 100 - 38);
    // One frame has to pass before the animator's current state is read.
    frames(1);
    const plat::Animator* breath = map().ComingSoon()->getComponent<plat::Animator>();
    ASSERT_NE(breath, nullptr);
    EXPECT_EQ(breath->currentState().name, std::string(Sol_Comingsoon::kBreathAnimation));
    // The bar is turned on before a second load because the height is checked as that load leaves
    // it: slot 61 plus 650, plus 200 more for the bar.
    host.collectionBar = true;
    map().LoadLevelInfo(45);
    EXPECT_NEAR(map().Content()->getComponent<plat::RectTransform>()->sizeDelta().y,
                map().Layout()->ButtonPos(61).y + 650.0f + 200.0f, 1e-3);
}

TEST_F(CityMapTest, OnlyReachedLevelsCanBePressedAndOneLessWhileTheHeadStillMoves) {
    map().LoadLevelInfo(25);
    EXPECT_TRUE(map().LevelButton(25)->Btn_Level->interactable());
    EXPECT_FALSE(map().LevelButton(26)->Btn_Level->interactable());
    // With the flag set, the newest level counts as not reached yet: 25 shuts and 24 becomes the
    // last one that can be pressed. The load after each flag change brings the buttons up to date.
    user->SetNeedMoveHeadFlag(true);
    map().LoadLevelInfo(25);
    EXPECT_FALSE(map().LevelButton(25)->Btn_Level->interactable());
    EXPECT_TRUE(map().LevelButton(24)->Btn_Level->interactable());
    user->SetNeedMoveHeadFlag(false);
    map().LoadLevelInfo(25);
    // The handler is called directly, past the button's own interactable state, so it has to
    // refuse level 30 itself; only 25 may end up in opened.
    map().OnLevelBtnClick(*map().LevelButton(25));
    map().OnLevelBtnClick(*map().LevelButton(30));
    EXPECT_EQ(opened, (std::vector<std::int32_t>{25}));
}

// The cases form one journey and can't be reordered: each starts in the chapter the one before it
// left. With 25 as the highest unlocked level, chapter 1 focuses on 20, its last level, chapter 2
// on 25, and chapter 3, where nothing is unlocked, on 41.
TEST_F(CityMapTest, AChapterChangeRunsBehindTheMaskAndPicksItsFocus) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::int32_t chapter;
        std::int32_t focus;
    };
    map().LoadLevelInfo(25);
    const Case cases[] = {
        {"back a chapter: its last level", [&] { map().ChangeToPreChapter(); }, 1, 20},
        {"up again: the highest unlocked level in it", [&] { map().ChangeToNextChapter(); }, 2, 25},
        {"a chapter not reached: its first level", [&] { map().ChangeToChapter(3); }, 3, 41},
        {"the list picks the chapter shown: the highest unlocked", [&] { map().OnReceiveChapterChange(2); },
         2, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(maskUp());
        // The chapter must have been swapped by 0.25 s while the mask still covers the map, so the
        // player never sees the change. By 0.55 s the mask is gone.
        tick(0.25);
        EXPECT_EQ(map().Chapter()->Id, c.chapter);
        EXPECT_EQ(map().FocusLevelId(), c.focus);
        EXPECT_TRUE(maskUp());
        tick(0.3);
        EXPECT_FALSE(maskUp());
    }
}

// Chapters from 3 on come in packs; the pack of chapter 3 is present once the test says so.
class PackChapters : public DlcChapterFacts {
public:
    std::optional<std::string> GlobalValue(std::string_view row) const override {
        // Just this one row is answered; any other name gets nullopt, as if the table had no such
        // row.
        return row == "ChapterDlcStart" ? std::optional<std::string>("3") : std::nullopt;
    }
    // Subtracting one first keeps a chapter's last level in it: 20 gives 19 / 20 + 1 = 1, while 21
    // gives 20 / 20 + 1 = 2.
    std::int32_t GetChapterId(std::int32_t levelId) const override { return (levelId - 1) / 20 + 1; }
    std::int32_t MaxLevelId() const override { return 60; }
    std::int32_t MaxUnlockLevelId() const override { return 25; }
    std::vector<std::int32_t> ChapterIds() const override { return {1, 2, 3}; }
    bool CheckIsDLCAvailable(std::string_view name) const override {
        return present && name == "DLC_Chapter_3";
    }
    // Asking for a download changes nothing here, so the pack arrives only when the test sets
    // present.
    void CheckDownloadDlc(std::string_view) override {}
    bool present = false;
};

TEST_F(CityMapTest, APackChapterWithoutItsPackOpensTheTipsPageAndTheMapStays) {
    PackChapters packs;
    CommonHelper::ResetCaches();
    CommonHelper::SetDlcChapterFacts(&packs);
    const EResourceLoadType before = game->ResourceLoadType;
    // The load type is switched for this test alone; the old value is kept in before and put back
    // at the end.
    game->ResourceLoadType = EResourceLoadType::AssetBundle;
    map().LoadLevelInfo(25);
    map().ChangeToNextChapter();
    EXPECT_FALSE(maskUp());
    EXPECT_TRUE(waitOpen("Page_DlcTips"));
    // 0.6 s is longer than a normal chapter change takes, so a change that had started by mistake
    // would show up in the next two checks.
    tick(0.6);
    EXPECT_EQ(map().Chapter()->Id, 2);
    EXPECT_EQ(map().FocusLevelId(), 25);
    // The pack arrived: the same step goes up.
    packs.present = true;
    map().ChangeToNextChapter();
    EXPECT_TRUE(maskUp());
    tick(0.6);
    EXPECT_EQ(map().Chapter()->Id, 3);
    EXPECT_EQ(map().FocusLevelId(), 41);
    game->ResourceLoadType = before;
    // packs lives on this test's stack, so the pointer to it must be withdrawn before the test
    // returns. The checks in between are EXPECTs, which let the body run on to this point even
    // when one fails.
    CommonHelper::SetDlcChapterFacts(nullptr);
    CommonHelper::ResetCaches();
}

TEST_F(CityMapTest, ChangingBackAndForthReusesEveryPictureAndButton) {
    map().LoadLevelInfo(25);
    // Counted before the first change: what chapter 2 needed must also be enough for chapter 1.
    const std::size_t pictures = map().PooledPictures();
    Sol_CityLevel* first = map().LevelButton(21);
    map().ChangeToPreChapter();
    tick(0.6);
    // Taken after the first visit to chapter 1, which may still have to make its overlays. Only
    // the later trips are required to make none.
    const std::size_t overlays = map().OverlaysMade();
    map().ChangeToNextChapter();
    tick(0.6);
    map().ChangeToPreChapter();
    tick(0.6);
    map().ChangeToNextChapter();
    tick(0.6);
    EXPECT_EQ(map().PooledPictures(), pictures);
    // The same object must serve level 21 again after having been used for chapter 1, so a button
    // pointer identifies a pooled widget and not a level.
    EXPECT_EQ(map().LevelButton(21), first);
    // Each overlay holder keeps the other chapter's overlay hidden: going back and forth makes none.
    EXPECT_EQ(map().OverlaysMade(), overlays);
}

TEST_F(CityMapTest, BadChangesAndFocusLevelsLeaveAUsableMap) {
    map().LoadLevelInfo(25);
    // No choice and an unknown chapter are both turned down before the mask goes up; only the
    // unknown one is logged, and once.
    map().OnReceiveChapterChange(std::nullopt);
    map().OnReceiveChapterChange(99);
    EXPECT_FALSE(maskUp());
    tick(1.0);
    EXPECT_EQ(map().Chapter()->Id, 2);
    EXPECT_EQ(countLogged("no chapter 99"), 1u);
    // A focus level out of range is pulled to the nearest end: 100000 becomes 60 in chapter 3, and
    // -5 becomes 1 in chapter 1.
    map().LoadLevelInfo(100000);
    EXPECT_EQ(map().Chapter()->Id, 3);
    EXPECT_EQ(map().FocusLevelId(), 60);
    map().LoadLevelInfo(-5);
    EXPECT_EQ(map().Chapter()->Id, 1);
    EXPECT_EQ(map().FocusLevelId(), 1);
}

TEST_F(CityMapTest, TheMaskNeverStaysLongerThanTwoSeconds) {
    // 30 s are asked for, but the limit wins: the mask is still up at 1.9 s and gone at 2.1 s.
    map().ShowBlackMask(true, 30.0f);
    tick(1.9);
    EXPECT_TRUE(maskUp());
    tick(0.2);
    EXPECT_FALSE(maskUp());
    EXPECT_FALSE(map().IsBlackMaskShow());
}

TEST_F(CityMapTest, TheAllPassedPageIsQueuedOncePerFlag) {
    map().LoadLevelInfo(25);
    EXPECT_TRUE(host.queued.empty());
    CityMarkKeys::SetAllLevelPassedTag(true);
    map().LoadLevelInfo(25);
    ASSERT_EQ(host.queued.size(), 1u);
    EXPECT_EQ(host.queued[0].CityActionId, ECityActionId::ShowAllCompleteWindow);
    EXPECT_EQ(host.queued[0].CityActionType, ECityActionType::OpenWindow);
    // Running the action is what clears the tag; queueing alone leaves it set. The host keeps
    // actions that have run in its list, so a count still at 1 after the next load means nothing
    // was added.
    host.run(0);
    EXPECT_FALSE(CityMarkKeys::GetAllLevelPassedTag());
    map().LoadLevelInfo(25);
    EXPECT_EQ(host.queued.size(), 1u);
}

TEST_F(CityMapTest, AnAwardPreviewOpensUpInTheLowerHalfAndDownInTheUpper) {
    struct Case {
        float y;
        ui::EAwardPreviewPos dir;
        float shown;
    };
    // The sign of y picks the side and the shift: -0.5 opens up and moves by 0.4 to -0.1, while
    // 0.7 opens down and moves by 0.1 to 0.8. Zero belongs to the upper half.
    const Case cases[] = {{-0.5f, ui::EAwardPreviewPos::Up, -0.1f},
                          {0.0f, ui::EAwardPreviewPos::Down, 0.1f},
                          {0.7f, ui::EAwardPreviewPos::Down, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const ui::PermanentAwardData data = CityMap::AwardPreviewFor("Gold*50", {1.0f, c.y, 0.0f});
        EXPECT_EQ(data.Dir, c.dir);
        EXPECT_NEAR(data.WorldPos.y, c.shown, 1e-6);
        EXPECT_EQ(data.Type, ui::EAwardPreviewType::LevelGift);
        EXPECT_EQ(data.AwardStr, "Gold*50");
    }
    // A button's box previews its own award; one without an award row shows nothing.
    std::vector<std::string> shown;
    map().ShowAwardPreview = [&](const ui::PermanentAwardData& data) { shown.push_back(data.AwardStr); };
    map().LoadLevelInfo(25);
    // All 20 buttons are clicked, but only those with an award row may reach the hook. Both loops
    // walk the same container, so the two lists come out in the same order.
    for (const auto& [level, button] : map().LevelButtons()) map().OnLevelAwardBoxClick(*button);
    std::vector<std::string> expected;
    for (const auto& [level, button] : map().LevelButtons())
        if (button->AwardConfig()) expected.push_back(button->AwardConfig()->Award);
    // Pins the expected list itself; without it, two empty lists would compare equal and prove
    // nothing.
    EXPECT_EQ(expected, (std::vector<std::string>{"Gold*50", "Prop_1*1"}));
    EXPECT_EQ(shown, expected);
}

// ---- Heads ----

RankData friendOn(std::string id, std::int32_t passed) {
    RankData r;
    r.social_id = std::move(id);
    // This is the last level passed, and the head stands on the one after it: a friend at 22
    // appears on 23.
    r.level = passed;
    r.avatar_url = "no_such_head";
    return r;
}

TEST_F(CityMapTest, ThePlayersHeadStandsOnTheHighestUnlockedLevelAndHigherOnAStarredOne) {
    // Gives level 23 a record, which raises a head there to 200 above the button instead of the
    // 175 used on level 25.
    user->GetUserData().LevelDatas[23] = LevelData{23, 2, 0, 0};
    map().LoadLevelInfo(25);
    map().RefreshAllHeads();
    ASSERT_NE(map().MyHead(), nullptr);
    const plat::Vec2 at = anchored(map().MyHead()->node());
    EXPECT_NEAR(at.x, map().Layout()->ButtonPos(25).x + 3.0f, 1e-3);
    EXPECT_NEAR(at.y, map().Layout()->ButtonPos(25).y + 175.0f, 1e-3);
    EXPECT_NEAR(map().CheckHeadPos(23)->y, map().Layout()->ButtonPos(23).y + 200.0f, 1e-3);
    EXPECT_FALSE(map().CheckHeadPos(41).has_value());  // another chapter
    // The level before 21 is 20, which belongs to chapter 1, so there is no spot for it on this
    // map.
    EXPECT_FALSE(map().CheckPreHeadPos(21).has_value());
    EXPECT_EQ(map().MyHead()->HeadId(), "h_1");  // no head chosen: the default
}

// A head over a level button, the player's or a friend's, lets a tap through to the button.
TEST_F(CityMapTest, ATapOnAHeadOverALevelReachesTheLevelButton) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 1920));
    plat::Node& canvas = game->RootCanvas()->node();
    // Raycasts find nothing on a canvas without a raycaster; it is added only if the root canvas
    // has none.
    if (!canvas.getComponent<plat::GraphicRaycaster>()) canvas.addComponent<plat::GraphicRaycaster>();
    host.order = 3000;  // over the page under it, as the city page's order puts it
    map().InitLevelPanel();
    map().FriendRanks = [] { return std::optional(std::vector<RankData>{friendOn("a", 22)}); };
    map().LoadLevelInfo(25);
    map().RefreshAllHeads();
    ASSERT_NE(map().MyHead(), nullptr);
    ASSERT_EQ(map().FriendHeads().size(), 1u);
    // Level 24 starts with no head on it: the player's stands on 25 and the friend's on 23. Each
    // is moved here in turn.
    const Sol_CityLevel* level = map().LevelButton(24);
    ASSERT_NE(level, nullptr);
    // Climbs from a hit node through its parents, since the topmost hit may be a child of the
    // button or head and not its root.
    const auto within = [](const plat::Node* n, const plat::Node& top) {
        for (; n; n = n->parent())
            if (n == &top) return true;
        return false;
    };
    for (Sol_Prop_Head_City* head : {map().MyHead(), map().FriendHeads().begin()->second.front()}) {
        SCOPED_TRACE(head->node().name());
        // The head is forced visible at full size, so that letting the tap through can't be
        // explained by a hidden or shrunken head.
        head->node().setActive(true);
        head->node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
        SolWidget::SetLocalPosition(head->node(),
                                    {map().Layout()->ButtonPos(24).x, map().Layout()->ButtonPos(24).y, 0.0f});
        // The new position has to go through a frame before screen rectangles are read.
        frames(1, 1.0 / 60.0);
        const plat::Vec2 at = plat::screenRectOf(platform(), level->node()).center();
        // The head is drawn there, above the button.
        ASSERT_TRUE(plat::screenRectOf(platform(), head->Img_Icon->node()).contains(at));
        // The hits come topmost first. The button must lead, and no part of the head may appear
        // anywhere in the list.
        const std::vector<plat::Node*> hits = platform().ui().eventSystem().raycastAll(at);
        ASSERT_FALSE(hits.empty());
        EXPECT_TRUE(within(hits.front(), level->node())) << hits.front()->name();
        for (const plat::Node* hit : hits) EXPECT_FALSE(within(hit, head->node())) << hit->name();
        // Put away so that it doesn't lie over the same button during the next head's turn.
        head->node().setActive(false);
    }
}

TEST_F(CityMapTest, AfterAWinTheHeadWalksOnAndEveryStepCompletesAndFreesInput) {
    user->GetUserData().MaxPassLevelId = 24;
    user->SetNeedMoveHeadFlag(true);
    map().LoadLevelInfo(25);
    map().RefreshAllHeads();
    // Until the walk ends, the level just reached is still drawn as locked; it turns to Breath
    // when the move completes.
    EXPECT_EQ(map().LevelButton(25)->State(), LevelState::Lock);
    map().TryMoveMyHead();
    ASSERT_EQ(host.queued.size(), 2u);  // level 25 carries no award
    EXPECT_EQ(host.queued[0].CityActionId, ECityActionId::ShowLevelHeadMove);
    EXPECT_TRUE(host.queued[0].IsBlockInteractOnStart);
    EXPECT_EQ(host.queued[1].CityActionId, ECityActionId::OpenLevelDetailWindow);
    EXPECT_EQ(host.queued[1].OpenWindowName, "Page_LevelDetail");
    EXPECT_TRUE(host.queued[1].IsRemoveWhenOpenSameWindow);
    host.run(0);
    EXPECT_TRUE(!windows->IsInteractEnable());
    // The level reached bursts on its button, over the page.
    ASSERT_NE(map().UnlockEffect(), nullptr);
    EXPECT_EQ(map().UnlockEffect()->parent(), &map().LevelButton(25)->node());
    EXPECT_EQ(map().UnlockEffect()->getComponent<plat::Canvas>()->sortingOrder(), host.order + 1);
    // Time adds up from host.run(0): standing at 0.95 s, walking at 1.05 s, not finished at 1.85
    // s, finished at 2.15 s. That is about one second of waiting and one of walking.
    tick(0.95);  // the wait before the walk
    EXPECT_FALSE(map().MyHead()->IsMoving());
    tick(0.1);
    EXPECT_TRUE(map().MyHead()->IsMoving());
    // The flag is cleared once the walk begins, not when it ends.
    EXPECT_FALSE(user->GetNeedMoveHeadFlag());
    tick(0.8);
    EXPECT_FALSE(host.isCompleted(host.queued[0]));
    tick(0.3);
    EXPECT_TRUE(host.isCompleted(host.queued[0]));
    // Input was blocked when the action ran and must come back with its completion, or the page
    // would stay dead to taps.
    EXPECT_FALSE(!windows->IsInteractEnable());
    EXPECT_EQ(map().LevelButton(25)->State(), LevelState::Breath);
    const plat::Vec2 at = anchored(map().MyHead()->node());
    EXPECT_NEAR(at.y, map().CheckHeadPos(25)->y, 1e-3);
    host.run(1);
    EXPECT_EQ(opened, (std::vector<std::int32_t>{25}));
    EXPECT_TRUE(host.isCompleted(host.queued[1]));
    EXPECT_EQ(map().HeadInEffect(), nullptr);  // only a jump arrives through the way up
}

TEST_F(CityMapTest, AReachedLevelWithAnAwardShowsItsAwardInsteadOfTheBurst) {
    user->GetUserData().MaxPassLevelId = 29;
    user->SetNeedMoveHeadFlag(true);
    map().LoadLevelInfo(30);
    map().RefreshAllHeads();
    map().TryMoveMyHead();
    // The award step sits between the walk and the detail window, making three actions where a
    // level without an award queues two.
    ASSERT_EQ(host.queued.size(), 3u);
    EXPECT_EQ(host.queued[1].CityActionId, ECityActionId::ShowLevelBox);
    host.run(0);
    EXPECT_EQ(map().UnlockEffect(), nullptr);
}

TEST_F(CityMapTest, OpeningAChapterTheHeadJumpsInFromBelowInLessTime) {
    // With 20 passed, the next level is 21, the first of chapter 2. Its predecessor isn't on this
    // map, so the head jumps in instead of walking.
    user->GetUserData().MaxPassLevelId = 20;
    user->SetNeedMoveHeadFlag(true);
    map().LoadLevelInfo(21);
    map().RefreshAllHeads();
    ASSERT_NE(map().MyHead(), nullptr);
    EXPECT_TRUE(map().MyHead()->node().activeSelf());
    map().TryMoveMyHead();
    host.run(0);
    tick(1.0);
    // The arrival plays at the way up, over the page.
    ASSERT_NE(map().HeadInEffect(), nullptr);
    EXPECT_EQ(map().HeadInEffect()->parent(), &map().UpGateway()->node());
    EXPECT_EQ(map().HeadInEffect()->getComponent<plat::Canvas>()->sortingOrder(), host.order + 1);
    tick(0.55);
    EXPECT_FALSE(host.isCompleted(host.queued[0]));
    tick(0.1);  // 0.6 s of jump: landed, the end clip (0.3 s) still plays
    EXPECT_NEAR(anchored(map().MyHead()->node()).y, map().CheckHeadPos(21)->y, 1e-3);
    EXPECT_FALSE(host.isCompleted(host.queued[0]));
    // After the 1 s wait come 0.6 s of jump and a 0.3 s clip, ending near 1.9 s: the action is
    // still open at 1.85 s and done at 2.0 s.
    tick(0.2);
    EXPECT_FALSE(host.isCompleted(host.queued[0]));
    tick(0.15);  // the clip's length, give or take a step
    EXPECT_TRUE(host.isCompleted(host.queued[0]));
    EXPECT_FALSE(!windows->IsInteractEnable());
}

TEST_F(CityMapTest, AMapReleasedMidMoveFreesInputAndEndsItsAction) {
    user->SetNeedMoveHeadFlag(true);
    map().LoadLevelInfo(25);
    map().RefreshAllHeads();
    map().TryMoveMyHead();
    host.run(0);
    // 1.2 s is past the wait and inside the walk, so the map goes away with the move half done.
    tick(1.2);
    ASSERT_TRUE(!windows->IsInteractEnable());
    // Destroying the map has to end the action and lift the input block, as nothing is left to
    // finish the walk. map() must not be used from here on.
    map_.reset();
    EXPECT_FALSE(!windows->IsInteractEnable());
    EXPECT_TRUE(host.isCompleted(host.queued[0]));
}

TEST_F(CityMapTest, FriendsStandTwoALevelAndThoseOnThePassedLevelGrowBackAfterTheMove) {
    std::optional<std::vector<RankData>> ranks = std::vector<RankData>{
        friendOn("a", 22), friendOn("b", 22), friendOn("c", 22), friendOn("d", 23), friendOn("d", 19)};
    // Captures ranks by reference, so resetting the list further down changes what the map is told
    // next.
    map().FriendRanks = [&] { return ranks; };
    user->SetNeedMoveHeadFlag(true);
    map().LoadLevelInfo(25);
    map().RefreshAllHeads();
    const auto& heads = map().FriendHeads();
    // Three friends passed 22, but level 23 shows only two of them, set 30 to either side of the
    // usual spot.
    ASSERT_EQ(heads.at(23).size(), 2u);
    const plat::Vec2 spot = *map().CheckHeadPos(23);
    EXPECT_NEAR(anchored(heads.at(23)[0]->node()).x, spot.x - 30.0f, 1e-3);
    EXPECT_NEAR(anchored(heads.at(23)[1]->node()).x, spot.x + 30.0f, 1e-3);
    EXPECT_EQ(heads.at(23)[0]->HeadId(), "h_1");  // an unknown head item: the default
    ASSERT_EQ(heads.at(24).size(), 1u);           // "d" once, on the level just passed: hidden
    Sol_Prop_Head_City* hidden = heads.at(24)[0];
    EXPECT_FLOAT_EQ(hidden->node().transform().localScale().x, 0.0f);
    map().TryMoveMyHead();
    host.run(0);
    // The move ends at about 2 s, so the head has only just begun to grow. The loose bounds here
    // and 0.1 s later allow for the size of a time step.
    tick(2.05);
    EXPECT_TRUE(host.isCompleted(host.queued[0]));
    // Growing back over 0.3 s from the move's end.
    EXPECT_LT(hidden->node().transform().localScale().x, 0.5f);
    tick(0.1);
    EXPECT_GT(hidden->node().transform().localScale().x, 0.2f);
    EXPECT_LT(hidden->node().transform().localScale().x, 1.0f);
    tick(0.3);
    EXPECT_FLOAT_EQ(hidden->node().transform().localScale().x, 1.0f);
    // Logged out: no ranking, no friends.
    ranks.reset();
    map().LoadFriendHeads();
    EXPECT_TRUE(map().FriendHeads().empty());
    // The pointer is still good after the map of heads was emptied: a head no longer needed is
    // switched off, not destroyed.
    EXPECT_FALSE(hidden->node().activeSelf());
}

}  // namespace city_map_test
}  // namespace m3
