/*
 * Drives a live city page through a test fixture and checks what a player or another page would
 * notice: the order of its start and release steps, the level it focuses on, when input comes
 * back, how queued actions start and end, and where buttons and side widgets stand. The fixture
 * supplies the open page as `city`, the window stack as `windows`, the player data as `user` and
 * the recorded step names as `steps`. Tests act by sending messages, opening and closing pages,
 * tapping nodes or letting time pass, then read the page's state. Timing matters throughout,
 * because the input block and the action queue move on only as frames run. Tests that close the
 * city stop using its pointer, or clear it before opening another.
 */
#include "pages/city/CityMap.h"
#include "pages/city/Sol_CityLevel.h"
#include "pages/city/Sol_City_DotPar.h"
#include "pages/city/Sol_City_EndlessAds.h"
#include "pages/city/tests/CityPageFixture.h"
#include "pages/rewards/TeamWidgets.h"
#include "shell/LoginPageServices.h"

#include "platform/scene/Node.h"
#include "platform/testkit/UiTestKit.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace city_page_test {

using testkit::CityPageFixture;
using Id = ECityActionId;

// Builds real strings from the literals, so that a list can be compared by content with the
// recorded steps in a single EXPECT_EQ.
std::vector<std::string> names(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

// The steps between two markers of the recording: from the first of `first` to before `next`.
std::vector<std::string> slice(const std::vector<std::string>& all, const std::string& first,
                               std::size_t count) {
    // Only the first match counts, so a step that runs again later cannot shift the window. If the
    // marker is absent, or fewer than `count` entries follow from it, the result is empty.
    // Compared with a list that is not empty, that fails the check instead of reading past the end
    // of the recording.
    const auto at = std::find(all.begin(), all.end(), first);
    if (at == all.end() || static_cast<std::size_t>(all.end() - at) < count) return {};
    return {at, at + static_cast<long>(count)};
}

// Compared as one unbroken run that begins at the first "InitAllDotPar". A set-up added, dropped
// or moved between these two ends breaks the match, so this list has to change together with the
// page's own order.
const std::vector<std::string> kSetUps = names({"InitAllDotPar",
                                                "InitEmailPanel",
                                                "InitBtnSortingPanel",
                                                "InitEnergyPanel",
                                                "InitLevelPanel",
                                                "InitWheelPanel",
                                                "InitTeamPanel",
                                                "InitSingInPanel",
                                                "InitMedalActivityPanel",
                                                "InitBattlePassActivityPanel",
                                                "InitCollectionActivityPanel",
                                                "InitGemSweeperActivityPanel",
                                                "InitNovicePartyActivityPanel",
                                                "InitActivityPanel",
                                                "InitContinuousVictoryPanel",
                                                "InitNoobLimitPack",
                                                "InitEndlessTreasureActivityPanel",
                                                "InitTeamCollectionActivityPanel",
                                                "InitSpeedRaceActivityPanel",
                                                "InitAnHourPKActivityPanel",
                                                "InitNoadsPanel",
                                                "InitEndlessAdsActivityPanel",
                                                "InitEndlessModeActivityPanel",
                                                "InitAntiAddctionPanel",
                                                "InitUpdateVersionPanel",
                                                "InitDailyLimitPackPanel",
                                                "InitWelcomeGift",
                                                "InitNewVersionPanel",
                                                "InitBalloonDogActivityPanel",
                                                "InitVIPPanel",
                                                "CheckLeftIconState"});
// The first load of the page, matched as an unbroken run from the first "LoadGoldInfo". Several of
// these names come back in the hub's reload list in another order, so the two lists cannot be
// merged or derived from each other.
const std::vector<std::string> kLoads = names({"LoadGoldInfo",
                                               "LoadEnergyInfo",
                                               "LoadGameBtnSortingInfo",
                                               "LoadActivityBtnSortingInfo",
                                               "LoadLevelInfo",
                                               "RefreshAllHeads",
                                               "LoadEmailInfo",
                                               "LoadRankInfo",
                                               "LoadSystemUnlockInfo",
                                               "LoadVIPInfo",
                                               "LoadWheelInfo",
                                               "LoadSignInInfo",
                                               "UpdateTeamRedOrGreenDot",
                                               "LoadRateInfo",
                                               "LoadNotificationInfo",
                                               "LoadPopupAnnounceInfo",
                                               "LoadMedalActivityInfo",
                                               "LoadBattlePassActivityInfo",
                                               "LoadCollectionActivityInfo",
                                               "LoadContinuousVictoryInfo",
                                               "LoadNoobLimitPackInfo",
                                               "LoadEndlessTreasureActivityInfo",
                                               "LoadEndlessAdsActivityInfo",
                                               "LoadTeamCollectionActivityInfo",
                                               "LoadBtnBarPos",
                                               "LoadSpeedRaceActivityInfo",
                                               "LoadAnHourPKActivityInfo",
                                               "LoadNoadsInfo",
                                               "UpdateRedDotInfo",
                                               "LoadEndlessModeionActivityInfo",
                                               "LoadUpdateVersionInfo",
                                               "LoadDailyLimitPackInfo",
                                               "LoadWelcomeGiftInfo",
                                               "LoadAntiAddictionInfo",
                                               "LoadNewVersionInfo",
                                               "LoadBalloonDogActivityInfo",
                                               "LoadGemSweeperActivityInfo",
                                               "LoadNovicePartyActivityInfo"});
// Compared with the whole recording made while the page closes, not with a slice of it. An extra
// step before, between or after these also fails the test.
const std::vector<std::string> kReleases = names({"ReleaseEmailMsg",
                                                  "ReleaseEnergyPanelMsg",
                                                  "ReleaseLevelPanelMsg",
                                                  "ReleaseWheelPanel",
                                                  "ReleaseActivityPanel",
                                                  "ReleaseTeamPanel",
                                                  "ReleaseSingInPanel",
                                                  "ReleaseMedalActivityMsg",
                                                  "ReleaseBattlePassActivityMsg",
                                                  "ReleaseCollectionActivityMsg",
                                                  "ReleaseNoobLimitPack",
                                                  "ReleaseEndlessTreasureActivityMsg",
                                                  "ReleaseTeamCollectActivityMsg",
                                                  "ReleaseSpeedRaceActivityMsg",
                                                  "ReleaseAnHourPKActivityMsg",
                                                  "ReleaseNoadsPanel",
                                                  "ReleaseEndlessAdsActivityMsg",
                                                  "ReleaseEndlessModeActivityMsg",
                                                  "ReleaseAntiAddctionMsg",
                                                  "ReleaseUpdateVersionPanel",
                                                  "ReleaseDailyLimitPack",
                                                  "ReleaseWelcomeGift",
                                                  "ReleaseNewVersionMsg",
                                                  "ReleaseBalloonDogActivityMsg",
                                                  "ReleaseGemSweeperActivityMsg",
                                                  "ReleaseNovicePartyActivityMsg",
                                                  "ReleaseVIPMsg"});
// The complete answer to one GET_ACTIVITY_LIST message. It is shorter than the first load and
// mixes in two steps that are not loads, CheckLeftIconState and UpdateMapUpAndDownUI, whose places
// among the loads are part of what is checked.
const std::vector<std::string> kHub = names({"LoadVIPInfo",
                                             "LoadWheelInfo",
                                             "LoadMedalActivityInfo",
                                             "LoadBattlePassActivityInfo",
                                             "LoadBtnBarPos",
                                             "LoadCollectionActivityInfo",
                                             "LoadContinuousVictoryInfo",
                                             "LoadNoobLimitPackInfo",
                                             "LoadEndlessTreasureActivityInfo",
                                             "LoadTeamCollectionActivityInfo",
                                             "LoadSpeedRaceActivityInfo",
                                             "LoadAnHourPKActivityInfo",
                                             "LoadEndlessAdsActivityInfo",
                                             "CheckLeftIconState",
                                             "UpdateMapUpAndDownUI",
                                             "LoadEndlessModeionActivityInfo",
                                             "LoadDailyLimitPackInfo",
                                             "LoadWelcomeGiftInfo",
                                             "LoadNewVersionInfo",
                                             "LoadBalloonDogActivityInfo",
                                             "LoadGemSweeperActivityInfo",
                                             "LoadNovicePartyActivityInfo"});

// Adds to the fixture a way to queue actions that do nothing by themselves, so a test decides how
// long one keeps the queue busy and can tell whether it ever started.
class CityPageTest : public CityPageFixture {
protected:
    // An action whose handler records its start and completes when the test says.
    CityActionData action(Id id, ECityActionType type = ECityActionType::Normal) {
        // The handler stores a copy and returns without completing the action. Once started, the
        // action therefore stays the running one until the test or the page ends it, which is what
        // lets a test hold others in line behind it.
        return CityActionData(id, type, [this](CityActionData& a) { started.push_back(a); });
    }
    // Copies in the order of starting. An empty list proves that no handler ran, which the release
    // test relies on.
    std::vector<CityActionData> started;
};

// Follows the page through its whole life. Opening records more than one list, so set-ups and
// loads are cut out with slice(). Before the hub message and before the close the recording is
// cleared, so those two can be compared in full.
TEST_F(CityPageTest, SetUpsLoadsReleasesAndTheHubsReloadsRunInTheirOrder) {
    EXPECT_EQ(slice(steps, "InitAllDotPar", kSetUps.size()), kSetUps);
    EXPECT_EQ(slice(steps, "LoadGoldInfo", kLoads.size()), kLoads);
    steps.clear();
    MessageDispatcher::SendMessage("GET_ACTIVITY_LIST");
    EXPECT_EQ(steps, kHub);
    steps.clear();
    windows->ReturnBack(std::string("Page_TestBase"));
    // Closing takes some frames, so the loop runs until the page is gone. The limit of 20 rounds
    // turns a page that never closes into a failed ASSERT instead of a hang.
    for (int i = 0; i < 20 && windows->ExistWindow("Page_City"); ++i) frames(1, 0.05);
    ASSERT_FALSE(windows->ExistWindow("Page_City"));
    EXPECT_EQ(steps, kReleases);
    // Released, the hub hears nothing more.
    steps.clear();
    // The same message gave the full reload list above. Now it must record nothing, which shows
    // that the release also took the page off the message.
    MessageDispatcher::SendMessage("GET_ACTIVITY_LIST");
    EXPECT_TRUE(steps.empty());
}

// Calls the choice directly with 60 as the last level. With no last level (0 or -1) the highest
// unlocked one is taken, capped at the end: 80 gives 60. A last level past the end, such as 10007,
// also gives 60. With a move pending, the focus goes to the newly unlocked level, so 7 with 8
// unlocked gives 8.
TEST_F(CityPageTest, TheFocusLevelFollowsProgressAndStaysOnPlayableLevels) {
    struct Case {
        const char* name;
        std::int32_t last, maxUnlock;
        bool move;
        std::vector<std::int32_t> unavailable;  // levels of packs not installed
        std::int32_t focus;
        bool moveAfter;
    } cases[] = {
        {"first start: the highest unlocked", 0, 12, false, {}, 12, false},
        {"first start past the last level", -1, 80, false, {}, 60, false},
        {"last played", 7, 12, false, {}, 7, false},
        {"after a win: the level unlocked", 7, 8, true, {}, 8, true},
        {"an endless id past the last level", 10007, 30, false, {}, 60, false},
        {"a pack not installed steps back", 7, 41, true, {41, 42}, 40, false},
        {"still in the pack: level 1", 7, 42, true, {41, 42}, 1, false},
        {"in the pack without a move: level 1", 41, 42, false, {41, 42}, 1, false},
    };
    // The pack rows show that the choice steps back one level at most. With 41 and 42 unavailable,
    // 41 steps back to 40 and is kept, while 42 steps back to 41, which is unavailable too, and
    // falls to level 1. In both rows the pending move is cancelled, since the head no longer goes
    // to the unlocked level.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The move flag is both input and output, so the call needs a variable it can change. The
        // row itself is const and keeps the starting value.
        bool move = c.move;
        const auto unavailable = [&c](std::int32_t level) {
            return std::find(c.unavailable.begin(), c.unavailable.end(), level) != c.unavailable.end();
        };
        EXPECT_EQ(Page_City::ChooseFocusLevel(c.last, move, 60, c.maxUnlock, unavailable), c.focus);
        EXPECT_EQ(move, c.moveAfter);
    }
}

// Opens a fresh city for each row and watches the block from the end of the scene load. Rows that
// lift at once must already be free at the first check. The pop-up row must still be held after
// 0.75 s and free after 0.85 s, which brackets the 0.8 s wait from both sides.
TEST_F(CityPageTest, TheInputBlockLiftsAtOnceWithAScoreOrNothingQueuedAndLaterWithOnlyPopUps) {
    struct Case {
        const char* name;
        std::vector<ECityActionType> queued;
        bool heldAfterLoad;
    } cases[] = {{"nothing queued", {}, false},
                 {"a score and a pop-up", {ECityActionType::AddScore, ECityActionType::OpenWindow}, false},
                 {"only pop-ups", {ECityActionType::OpenWindow}, true}};
    // Paired by index with the queued types, so a row may queue two actions at most. A longer row
    // needs more ids here, and different ones, so that each action is a separate entry.
    const Id ids[] = {Id::ShowMedalActivityAni, Id::ShowSignIn};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row uses the page that the fixture opened. Later rows find the pointer cleared
        // by the end of the previous round and open a new page, which starts blocked again.
        if (!city) openCity();
        ASSERT_TRUE(city->IsInCityBlock());
        EXPECT_FALSE(inputOn());
        for (std::size_t i = 0; i < c.queued.size(); ++i) {
            CityActionData a = action(ids[i], c.queued[i]);
            a.StartDelay = 5.0f;  // stays queued through the check
            ASSERT_TRUE(city->AddCityAction(a));
        }
        city->OnSceneLoadComplete();
        EXPECT_EQ(city->IsInCityBlock(), c.heldAfterLoad);
        play(0.75);
        EXPECT_EQ(city->IsInCityBlock(), c.heldAfterLoad);
        play(0.1);
        EXPECT_FALSE(city->IsInCityBlock());
        EXPECT_TRUE(inputOn());
        windows->ReturnBack(std::string("Page_TestBase"));
        for (int i = 0; i < 20 && windows->ExistWindow("Page_City"); ++i) frames(1, 0.05);
        // The page this pointed to has been closed. Clearing the pointer is also what makes the
        // next round open another city.
        city = nullptr;
    }
}

// Covers the case where the end of the scene load never reaches the city, so only its own timer
// can free the input. The checks fall at 0.5 s and 1.1 s after the wheel page is open, one on each
// side of the one-second mark.
TEST_F(CityPageTest, UnderAnotherPageTheOneSecondTimerLiftsTheBlock) {
    windows->ShowWindow("Page_Wheel");
    ASSERT_TRUE(waitOpen("Page_Wheel"));
    // The scene's call reaches the top page only: the city never hears it.
    EXPECT_TRUE(city->IsInCityBlock());
    play(0.5);
    EXPECT_TRUE(city->IsInCityBlock());
    play(0.6);
    EXPECT_FALSE(city->IsInCityBlock());
    EXPECT_TRUE(inputOn());
}

// Coming back to the top is a third way out of the block, next to the end of the scene load and
// the timer. The ASSERT before closing matters: if the block had already gone, the test would pass
// without showing anything.
TEST_F(CityPageTest, ARefocusLiftsABlockStillOn) {
    windows->ShowWindow("Page_Wheel");
    ASSERT_TRUE(waitOpen("Page_Wheel"));
    ASSERT_TRUE(city->IsInCityBlock());
    closeTop("Page_Wheel");  // back before the timer
    EXPECT_FALSE(city->IsInCityBlock());
    EXPECT_TRUE(inputOn());
}

// Checks the shipped tables against the names in code. Rows and actions are joined by plain text,
// so a misspelt id or button name would compile and simply never match. The table is checked both
// ways: each row must name a known action, and the listed actions must have a row.
TEST_F(CityPageTest, TheShippedRowsNameTheGamesOwnActionsAndButtons) {
    std::set<std::string> ids;
    for (const EnumName<ECityActionId>& name : EnumNames(ECityActionId::None))
        ids.insert(std::string(name.name));
    std::vector<std::int32_t> orders;
    for (const ConfigCityAction& row : ConfigUtil::ConfigCityActionData()) {
        SCOPED_TRACE(row.Id);
        EXPECT_TRUE(ids.contains(row.Id));
        EXPECT_EQ(row.IsOpen, 1);
        orders.push_back(row.Order);
    }
    // Every action a part of the city queues has its row; the won level's road comes first.
    for (Id id :
         {Id::ShowLevelHeadMove, Id::ShowLevelBox, Id::OpenLevelDetailWindow, Id::ChangeCollectActivityBtnBar,
          Id::BattlePassActivitFirstJoinGuide, Id::EndlessModeOpenMove, Id::ShowAllCompleteWindow})
        EXPECT_NE(ConfigUtil::ConfigCityActionData().Find(std::string(NameOf(id))), nullptr) << NameOf(id);
    const auto order = [](Id id) {
        return ConfigUtil::ConfigCityActionData().Find(std::string(NameOf(id)))->Order;
    };
    // Strict comparison, so two actions sharing an order number fail as well. The chain fixes head
    // move before level box before level detail window, so the road is shown before the next
    // level's window comes up.
    EXPECT_LT(order(Id::ShowLevelHeadMove), order(Id::ShowLevelBox));
    EXPECT_LT(order(Id::ShowLevelBox), order(Id::OpenLevelDetailWindow));
    EXPECT_LT(order(Id::ShowMedalActivityAni), order(Id::ShowSignIn));
    const auto buttons = Page_City::ButtonNames();
    // Holds strings instead of the literal pointers, so the lookups below compare the text of the
    // names and not their addresses. The list is kept in a local first, so both iterators come
    // from the same container.
    const std::set<std::string> known(buttons.begin(), buttons.end());
    for (const ConfigGameBtnOrder& row : ConfigUtil::ConfigGameBtnOrderData())
        EXPECT_TRUE(known.contains(row.BtnName)) << row.BtnName;
    for (const ConfigActivityBtnOrder& row : ConfigUtil::ConfigActivityBtnOrderData())
        EXPECT_TRUE(known.contains(row.BtnName)) << row.BtnName;
}

// Asks the event system what a touch would hit, without tapping. The first hit is the one that
// receives the touch, so the test looks only at the front of each result: once at the centre of a
// level button, once at a point beside the buttons.
TEST_F(CityPageTest, ATapOnALevelReachesItsButtonAndOneOnTheMapReachesTheScrollView) {
    // The fixture's base page sorts above the city's layer: out of the way, as in the game.
    if (plat::Node* base = nodeOf("Page_TestBase", "")) base->setActive(false);
    city->OnSceneLoadComplete();
    frames(2, 0.05);
    const std::int32_t level = user->GetUserData().MaxUnlockLevelId();
    Sol_CityLevel* button = city->Map()->LevelButton(level);
    ASSERT_NE(button, nullptr);
    const plat::Vec2 at = plat::screenRectOf(platform(), button->node()).center();
    const std::vector<plat::Node*> hits = platform().ui().eventSystem().raycastAll(at);
    ASSERT_FALSE(hits.empty());
    // A picture or text inside the button may be what the ray meets first. That is fine, because a
    // child passes the tap up to its button, so both the button and its descendants are accepted.
    EXPECT_TRUE(hits.front() == &button->node() || hits.front()->isChildOf(button->node()))
        << hits.front()->path();
    // Beside the buttons, the map's own pictures take the touch, under the scroll view that drags.
    plat::Node* scroll = city->node().find("SafePanel/Tran_Map/Scrr_Map");
    ASSERT_NE(scroll, nullptr);
    const std::vector<plat::Node*> map = platform().ui().eventSystem().raycastAll({540.0f, 700.0f});
    ASSERT_FALSE(map.empty());
    EXPECT_TRUE(map.front()->isChildOf(*scroll)) << map.front()->path();
}

// The city is moved by an offset, on both axes, instead of being closed. The first full-screen
// page is remembered as the reason: opening Page_FullB does not replace Page_FullA, and closing
// Page_FullB leaves the city away. Only when Page_FullA goes does the position return to zero and
// the remembered name become empty.
TEST_F(CityPageTest, TheFirstFullScreenPageMovesTheCityOutOfViewUntilItGoes) {
    city->OnSceneLoadComplete();
    const auto position = [this] {
        return city->node().getComponent<plat::RectTransform>()->anchoredPosition();
    };
    openAbove("Page_FullA");
    EXPECT_EQ(position().x, Page_City::kHiddenOffset);
    EXPECT_EQ(position().y, Page_City::kHiddenOffset);
    openAbove("Page_FullB");
    EXPECT_EQ(city->FirstOpenFullWindowName(), "Page_FullA");
    closeTop("Page_FullB");
    EXPECT_EQ(position().x, Page_City::kHiddenOffset);
    closeTop("Page_FullA");
    frames(2, 0.05);
    EXPECT_EQ(position().x, 0.0f);
    EXPECT_EQ(position().y, 0.0f);
    EXPECT_TRUE(city->FirstOpenFullWindowName().empty());
}

TEST_F(CityPageTest, APageOpenedTheFirstTimeDropsItsWaitingActionsButNotTheSecondTime) {
    // Builds a new action for each use, because the first one is removed from the queue halfway
    // through the test. The page name and the remove flag together tie the action to the opening
    // of that page.
    const auto wheel = [this] {
        CityActionData a = action(Id::ShowWheel, ECityActionType::OpenWindow);
        a.OpenWindowName = "Page_Wheel";
        a.IsRemoveWhenOpenSameWindow = true;
        return a;
    };
    ASSERT_TRUE(city->AddCityAction(wheel()));
    openAbove("Page_Wheel");
    EXPECT_FALSE(city->ExistAction(Id::ShowWheel));
    closeTop("Page_Wheel");
    // By now Page_Wheel is in the list of opened windows, so the second opening counts as a repeat
    // and the identical action has to survive. The count of 1 at the end shows that the repeat did
    // not add the name again.
    ASSERT_TRUE(city->AddCityAction(wheel()));
    openAbove("Page_Wheel");
    EXPECT_TRUE(city->ExistAction(Id::ShowWheel));
    EXPECT_EQ(std::count(city->OpenedWindows().begin(), city->OpenedWindows().end(), "Page_Wheel"), 1);
}

// The first call to AdjustTopUi must leave the gold counter where it was. Then the channel answer
// is swapped and the same call runs again, so the difference in layout comes from the channel
// alone.
TEST_F(CityPageTest, TheTopBarTakesTheMiniGameLayoutOnThatChannelOnly) {
    plat::Node* gold = city->Button("Btn_Gold");
    ASSERT_NE(gold, nullptr);
    const plat::Vec2 before = gold->getComponent<plat::RectTransform>()->anchoredPosition();
    city->AdjustTopUi();  // the fixture's channel is not the mini-game's
    EXPECT_EQ(gold->getComponent<plat::RectTransform>()->anchoredPosition().x, before.x);
    city->Services.IsMiniGameChannel = [] { return true; };
    city->AdjustTopUi();
    const plat::RectTransform* rect = gold->getComponent<plat::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition().x, -570.0f);
    EXPECT_EQ(rect->anchoredPosition().y, -76.0f);
    EXPECT_EQ(rect->sizeDelta().x, 300.0f);
    EXPECT_EQ(city->Image_Add->transform().localScale().x, 0.5f);
    EXPECT_EQ(city->Txt_Gold->node().getComponent<plat::RectTransform>()->offsetMax().x, -20.0f);
    EXPECT_EQ(city->Button("Btn_Settings")->getComponent<plat::RectTransform>()->anchoredPosition().x,
              -350.0f);
}

// The rows show what `twice` adds: a count of 5 takes 2.0, and 2.5 with it. Without it, the odd
// counts rise by half a second from 1 to 3 to 5, while a count of 2 takes no time at all. With it,
// a count of 6 still takes 0.5.
TEST_F(CityPageTest, FlyTimesAndTheGoldText) {
    struct Case {
        std::int32_t count;
        bool twice;
        float time;
    } cases[] = {{1, false, 1.0f}, {3, false, 1.5f}, {5, false, 2.0f},
                 {2, false, 0.0f}, {6, true, 0.5f},  {5, true, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Page_City::GetItemFlyTime(c.count, c.twice), c.time);
    }
    user->GetUserData().Gold = 1234;
    // Writing to the player data does not by itself tell the page anything. The message is what
    // makes it read the gold again, so the two steps have to stay in this order.
    MessageDispatcher::SendMessage("GOLD_CHANGE");
    EXPECT_EQ(city->Txt_Gold->text(), "1234");
}

// An action is normally completed by the page it opened. If that page never appears, nothing would
// close and the queue would stand still, so a failed opening has to complete the action itself.
// Three ways to fail are tried, then one opening that works for contrast.
TEST_F(CityPageTest, AnActionsPageThatCannotOpenCompletesItsActionAndLeavesInputOn) {
    city->OnSceneLoadComplete();
    struct Case {
        const char* name;
        std::string page;
    } cases[] = {{"no such page", "Page_NoSuchPage"},
                 {"a page without its template", "Page_EndlessModeActivityOpen_Missing"},
                 {"a name that is no page", "NotAPage"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler refers to the row instead of copying it. The rows live until the test ends,
        // and each action must be gone before the next round, which queues the same id again.
        CityActionData a(Id::ShowSignIn, ECityActionType::OpenWindow,
                         [this, &c](CityActionData& me) { city->OpenWindowForAction(me, c.page); });
        // Makes the start of the action switch input off. The later inputOn() check then proves
        // that the failed opening gave it back, instead of merely finding it untouched.
        a.IsBlockInteractOnStart = true;
        ASSERT_TRUE(city->AddCityAction(a));
        play(0.3);
        EXPECT_FALSE(city->ExistAction(Id::ShowSignIn));
        EXPECT_EQ(city->Queue()->Current(), nullptr);
        EXPECT_TRUE(inputOn());
    }
    // A page that opens completes its action when it closes.
    CityActionData a(Id::ShowWheel, ECityActionType::OpenWindow,
                     [this](CityActionData& me) { city->OpenWindowForAction(me, "Page_Wheel"); });
    ASSERT_TRUE(city->AddCityAction(a));
    play(0.3);
    ASSERT_TRUE(windows->ExistWindow("Page_Wheel"));
    // The action counts as running for as long as its page is open. Closing the page is the only
    // step between this check and the one that finds the action gone.
    EXPECT_TRUE(city->IsActionExcuting(Id::ShowWheel));
    closeTop("Page_Wheel");
    EXPECT_FALSE(city->ExistAction(Id::ShowWheel));
}

TEST_F(CityPageTest, ReleaseDropsEveryWaitAndGivesInputBack) {
    CityActionData a = action(Id::ShowSignIn, ECityActionType::OpenWindow);
    ASSERT_TRUE(city->AddCityAction(a));
    city->OnSceneLoadComplete();  // only a pop-up: the 0.8 s lift waits
    // Makes sure a wait really is pending before the page closes. Without it the test would also
    // pass if the page had never scheduled anything.
    ASSERT_GT(city->PendingWaits(), 0u);
    windows->ReturnBack(std::string("Page_TestBase"));
    for (int i = 0; i < 20 && windows->ExistWindow("Page_City"); ++i) frames(1, 0.05);
    ASSERT_FALSE(windows->ExistWindow("Page_City"));
    EXPECT_TRUE(inputOn());
    // Runs well past the 0.8 s wait. A wait that outlived the page would fire in this time and
    // could start the queued action, so `started` has to stay empty. The city pointer is no longer
    // used from here on.
    play(2.0);
    EXPECT_TRUE(started.empty());
}

// Sets up a running guide that never completes by itself, with a score action and a wheel action
// in line behind it. The clear has to take away both battle pass actions, the running one and the
// waiting one, and leave the wheel action, which can start only once the guide has let go of the
// queue.
TEST_F(CityPageTest, AnActivityClearForTheBattlePassEndsItsRunningGuideAndTheQueueGoesOn) {
    city->OnSceneLoadComplete();
    ASSERT_TRUE(city->AddCityAction(action(Id::BattlePassActivityGuide)));
    play(0.3);
    ASSERT_TRUE(city->IsActionExcuting(Id::BattlePassActivityGuide));
    ASSERT_TRUE(city->AddCityAction(action(Id::ShowBattlePassActivityAni, ECityActionType::AddScore)));
    ASSERT_TRUE(city->AddCityAction(action(Id::ShowWheel, ECityActionType::OpenWindow)));
    // The payload is built explicitly as a 32-bit integer, because std::any gives a value back
    // only under the exact type it was stored with. The first id belongs to another event and must
    // change nothing; the second is the one that clears.
    MessageDispatcher::SendMessage(nullptr, "SERVER_ACTIVITY_CLEAR", std::any(std::int32_t{27}));
    EXPECT_TRUE(city->IsActionExcuting(Id::BattlePassActivityGuide)) << "another event's clear";
    MessageDispatcher::SendMessage(nullptr, "SERVER_ACTIVITY_CLEAR", std::any(std::int32_t{28}));
    EXPECT_FALSE(city->ExistAction(Id::ShowBattlePassActivityAni));
    frames(2, 0.05);
    EXPECT_TRUE(city->IsActionExcuting(Id::ShowWheel));
}

// Records the taps the page reports while it lives.
struct RecordingTaps : LoginPageServices {
    // Installs itself for its own lifetime, and the destructor installs null. Keep only one alive
    // at a time, since a second would take over the reports and its end would cut off the first.
    RecordingTaps() { LoginPageServices::Install(this); }
    ~RecordingTaps() override { LoginPageServices::Install(nullptr); }
    void RecordFuctionBtnClick(std::int32_t sundryType) override { taps.push_back(sundryType); }
    std::vector<std::int32_t> taps;
};

// Climbs to the root and joins the names on the way back, giving a form like "Root/Panel/Button"
// with no leading slash. UiTestKit::click takes its target as such a path.
std::string pathOf(const plat::Node& n) {
    return n.parent() ? pathOf(*n.parent()) + "/" + n.name() : n.name();
}

// Taps through the real input path and checks both the page that opens and the taps reported. The
// team rows sit on either side of the limit: 15 passed levels open Page_Team and report one tap,
// while 14 open the lock tip and report none. The rank button reports nothing.
TEST_F(CityPageTest, TheRankAndTeamButtonsOpenTheirPagesByNameTheTeamsOnlyOnceItIsOpen) {
    if (plat::Node* base = nodeOf("Page_TestBase", "")) base->setActive(false);
    city->OnSceneLoadComplete();
    RecordingTaps recorder;
    struct Case {
        const char* button;
        std::int32_t maxPassed;
        const char* page;
        std::vector<std::int32_t> taps;
        const char* label;  // tapped on the button's word, which must let the tap through
    } cases[] = {
        {"Btn_Rank", 24, "Page_Rank", {}, nullptr},
        {"Btn_Rank", 24, "Page_Rank", {}, "Txt_Rank"},
        {"Btn_Team", 24, "Page_Team", {114}, nullptr},
        {"Btn_Team", 15, "Page_Team", {114}, "Txt_Team"},  // the team opens at level 15
        {"Btn_Team", 14, "Page_TeamLockTIps", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " after level " + std::to_string(c.maxPassed));
        recorder.taps.clear();
        user->GetUserData().MaxPassLevelId = c.maxPassed;
        plat::Node* button = city->Button(c.button);
        ASSERT_NE(button, nullptr);
        // With a label, the tap is aimed at the word drawn on the button. The same page must open,
        // so a text that kept the touch for itself would be caught here.
        plat::Node* target = c.label ? button->find(c.label) : button;
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(plat::UiTestKit::click(runner, pathOf(*target)));
        ASSERT_TRUE(waitOpen(c.page));
        EXPECT_EQ(recorder.taps, c.taps);
        for (const char* other : testkit::kCityNamedStandIns) {
            if (std::string(other) == c.page) continue;
            EXPECT_FALSE(windows->ExistWindow(other)) << other;
        }
        closeTop(c.page);
        ASSERT_FALSE(windows->ExistWindow(c.page));
    }
}

// Places both side widgets for three kinds of channel. China and the mini-game use the left bar,
// other channels the right one. Each round checks the parent bar, the hidden start, the badge
// position and the badge's red dot; the first round also taps the widgets.
TEST_F(CityPageTest, TheWheelAndTheEndlessAdsOfferStandOnTheChannelsBarWithTheirBadgesAndTaps) {
    if (plat::Node* base = nodeOf("Page_TestBase", "")) base->setActive(false);
    city->OnSceneLoadComplete();
    struct Case {
        const char* name;
        bool china, miniGame;
        bool left;
    } cases[] = {{"the page's own set-up, on another channel", false, false, false},
                 {"China", true, false, true},
                 {"the mini-game", false, true, true}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        city->Services.IsChinaChannel = [&c] { return c.china; };
        city->Services.IsMiniGameChannel = [&c] { return c.miniGame; };
        // Set up again for the channel: the earlier widgets stay, hidden, where they stood.
        if (!first) {
            city->InitWheelPanel();
            city->InitEndlessAdsActivityPanel();
        }
        // Fetched again in each round, after the set-up has run. A new set-up makes new widgets
        // while the old ones stay in the tree, so pointers kept from an earlier round would check
        // the wrong nodes.
        Sol_City_Wheel* wheel = city->SolWheel();
        Sol_City_EndlessAds* ads = city->SolEndlessAds();
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(ads, nullptr);
        plat::Node* bar = c.left ? city->Tran_LeftBtnBar.get() : city->Tran_RightBtnBar.get();
        // The badge sits on the side facing the middle of the screen, so its offset changes sign
        // with the bar: 72 to the right on the left bar, 72 to the left on the right bar.
        const float dotX = c.left ? 72.0f : -72.0f;
        struct Widget {
            plat::Node* node;
            plat::Node* dot;
            const char* badge;
            const char* page;
        } widgets[] = {{&wheel->node(), wheel->Tran_DotPar.get(), "Wheel", "Page_Wheel"},
                       {&ads->node(), ads->Tran_DotPar.get(), "EndlessAds", "Page_EndlessAds"}};
        for (const Widget& w : widgets) {
            SCOPED_TRACE(w.badge);
            EXPECT_EQ(w.node->parent(), bar);
            EXPECT_FALSE(w.node->activeSelf()) << "shown only by its load";
            ASSERT_NE(w.dot, nullptr);
            EXPECT_FLOAT_EQ(w.dot->transform().localPosition().x, dotX);
            Sol_City_DotPar* badge = city->Badge(w.badge);
            ASSERT_NE(badge, nullptr);
            // Ties the badge registered under this name to the current widget. If a repeated
            // set-up left the old badge in place, the name would still be found but its node would
            // belong to the earlier widget.
            EXPECT_EQ(&badge->node(), &w.dot->child(0));
            ASSERT_TRUE(badge->Img_RedDot.alive());
            EXPECT_FALSE(badge->Img_RedDot->activeSelf());
            badge->ShowRedDotTip();
            EXPECT_TRUE(badge->Img_RedDot->activeSelf());
            badge->HideDot();
            // Later rounds end here, so the opening of the pages is tried once per widget. The
            // widget is hidden until its load shows it, so the steps below switch it on for the
            // tap and off again afterwards.
            if (!first) continue;
            w.node->setActive(true);
            frames(2, 0.05);
            ASSERT_TRUE(plat::UiTestKit::click(runner, pathOf(*w.node)));
            ASSERT_TRUE(waitOpen(w.page));
            closeTop(w.page);
            w.node->setActive(false);
        }
        first = false;
    }
}

TEST_F(CityPageTest, TheLeftBarCountsTheWheelOnlyWhileItsWidgetShows) {
    // The returned state is a snapshot. It has to be asked for again after the widget is switched
    // on, because the first copy does not follow the change.
    CityLeftIconState state = city->Services.LeftIcons();
    EXPECT_FALSE(state.wheelShown);
    ASSERT_NE(city->SolWheel(), nullptr);
    city->SolWheel()->node().setActive(true);
    state = city->Services.LeftIcons();
    EXPECT_TRUE(state.wheelShown);
}

// Fields are found by name, so a renamed node in the template would show up only as a missing view
// at run time. The size check compares the list with the page's two counts, which catches a field
// added in one place and forgotten in the other.
TEST_F(CityPageTest, EveryViewFieldBindsToItsNodeOfThatName) {
    const std::vector<std::string> views = Page_City::ViewNames();
    EXPECT_EQ(views.size(), Page_City::kPanelViewCount + Page_City::kBadgeParentCount);
    for (const std::string& field : views) {
        SCOPED_TRACE(field);
        plat::Node* node = city->View(field);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->name(), field);
        EXPECT_TRUE(node->isChildOf(city->node()));
    }
    // An unknown name gives null, so the non-null results above really mean that a node was found.
    EXPECT_EQ(city->View("Tran_NoSuchField"), nullptr);
    for (const char* button : Page_City::ButtonNames()) EXPECT_NE(city->Button(button), nullptr) << button;
    // The map scrolls its content inside the viewport level; the collection bar carries its slider.
    ASSERT_TRUE(city->Scrr_Map.alive());
    EXPECT_EQ(&city->Scrr_Map->content()->node(), city->View("Tran_MapContent"));
    ASSERT_NE(city->Scrr_Map->viewport(), nullptr);
    EXPECT_EQ(city->Scrr_Map->viewport()->node().name(), "Viewport");
    EXPECT_TRUE(city->Sld_Progress.alive());
    // The map's own layers are the page's fields.
    EXPECT_EQ(city->Tran_HeadMine->parent(), city->View("Tran_MapLayer"));
}

// The gold position shrinks with the canvas. At 2400 pixels high the scale is 2400 / 1920 = 1.25,
// so 1080 pixels are 864 units wide, or 0.8 of the full width, and -570 becomes -456. AdjustTopUi
// is called again after each resize, since the position depends on the width at that moment.
TEST_F(CityPageTest, TheMiniGameTopBarKeepsLivesGoldAndSettingsApartOnANarrowCanvas) {
    struct Case {
        int height;  // the canvas keeps 1920 units high: 2400 pixels leave 864 units across
        float goldX;
    } cases[] = {{1920, -570.0f}, {2400, -456.0f}};
    city->Services.IsMiniGameChannel = [] { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        ASSERT_TRUE(platform().app().setScreenSize(1080, c.height));
        frames(2, 0.05);
        city->AdjustTopUi();
        frames(2, 0.05);
        EXPECT_FLOAT_EQ(city->Button("Btn_Gold")->getComponent<plat::RectTransform>()->anchoredPosition().x,
                        c.goldX);
        const char* row[] = {"Btn_Energy", "Btn_Gold", "Btn_Settings"};
        plat::Rect rects[3];
        // These rectangles are in screen pixels, not canvas units. That is why the right limit
        // below is 1080 for both heights, although the canvas is narrower in the second case.
        for (int i = 0; i < 3; ++i) rects[i] = plat::screenRectOf(platform(), *city->Button(row[i]));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(row[i]);
            EXPECT_GE(rects[i].x, 0.0f);
            EXPECT_LE(rects[i].x + rects[i].width, 1080.0f);
            if (i == 0) continue;
            // The row is listed from left to right, so comparing each button with the one before
            // it is enough to rule out overlaps. Edges that just touch are allowed.
            EXPECT_LE(rects[i - 1].x + rects[i - 1].width, rects[i].x) << "overlaps " << row[i - 1];
        }
        // The adds sit inside their counters.
        for (plat::Node* add : {city->Img_AddEnergy.get(), city->Image_Add.get()}) {
            const plat::Rect a = plat::screenRectOf(platform(), *add);
            const plat::Rect counter = plat::screenRectOf(platform(), *add->parent());
            EXPECT_GE(a.x, counter.x) << add->name();
            EXPECT_LE(a.x + a.width, counter.x + counter.width) << add->name();
        }
    }
}

// The same fixture, set up without the templates of the two side widgets. It needs its own class
// because the choice is made in the constructor, before a test body runs.
class CityPageWithoutSideWidgetsTest : public CityPageFixture {
protected:
    CityPageWithoutSideWidgetsTest() : CityPageFixture(true, {"Sol_City_Wheel", "Sol_City_EndlessAds"}) {}
};

// The page must treat the two widgets as optional. Their accessors and badges give null and the
// left bar does not count the wheel, so code that uses either one has to check it first. Input
// must still come back after the scene load.
TEST_F(CityPageWithoutSideWidgetsTest, MissingWidgetTemplatesLeaveAUsableCityWithoutThem) {
    EXPECT_EQ(city->SolWheel(), nullptr);
    EXPECT_EQ(city->SolEndlessAds(), nullptr);
    EXPECT_EQ(city->Badge("Wheel"), nullptr);
    EXPECT_EQ(city->Badge("EndlessAds"), nullptr);
    EXPECT_FALSE(city->Services.LeftIcons().wheelShown);
    // The set-ups after them still ran: the anti-addiction panel and the left-icon check.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "CheckLeftIconState"), steps.end());
    EXPECT_NE(city->Badge("AntiAddction"), nullptr);
    city->OnSceneLoadComplete();
    EXPECT_TRUE(inputOn());
}

}  // namespace city_page_test
}  // namespace m3
