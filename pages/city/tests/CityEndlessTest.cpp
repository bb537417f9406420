/*
 * Checks the endless-mode panel above the last chapter's levels: when it stands there, how it
 * changes the content height, what it displays, and the scroll that leads to it once per cycle.
 * The map asks for the event's state through callbacks that read the test's own fields, so a test
 * changes a field and usually calls LoadLevelInfo(60) again to see the effect. Queued moves land
 * in host.queued, a test starts one with host.run(), and tick() or frames() carries it forward.
 */
#include "pages/city/CityMap.h"
#include "pages/city/Sol_CityEndlessMode.h"
#include "pages/city/Sol_JumpChapter.h"
#include "pages/city/tests/CityMapFixture.h"

#include "core/storage/ActivityCycleRecords.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace m3 {
namespace city_endless_test {

using E = EEndlessModeActivityTimeState;

// The last chapter with the endless-mode event in a state the test sets, in its third cycle.
class CityEndlessTest : public testkit::CityMapFixture {
protected:
    // The callbacks hold this and read the fields at each call, so a test can change state or
    // cycle without registering anything again.
    CityEndlessTest() {
        ActivityCycleRecords::SetLookup([this](EActivityType type) -> std::optional<UserActivityCycle> {
            if (type != EActivityType::EndlessMode) return std::nullopt;
            return UserActivityCycle{cycle, false};
        });
        map().EndlessState = [this] { return state; };
        map().EndlessProgress = [this] { return std::pair<std::int32_t, bool>{endlessLevel, noScore}; };
        map().OpenEndlessEntry = [this] { ++entries; };
        user->GetUserData().MaxPassLevelId = 60;
    }
    // The lookup is static and holds a pointer to this object, so it must be cleared here or it
    // would outlive the fields it reads.
    ~CityEndlessTest() override { ActivityCycleRecords::SetLookup({}); }

    float contentHeight() { return map().Content()->getComponent<plat::RectTransform>()->sizeDelta().y; }
    float contentY() { return anchored(*map().Content()).y; }
    // Finished moves still count, because host.queued keeps them until a test clears it. An
    // unchanged count therefore means that nothing new was queued.
    std::size_t moves() const {
        std::size_t n = 0;
        for (const CityActionData& a : host.queued) n += a.CityActionId == ECityActionId::EndlessModeOpenMove;
        return n;
    }

    E state = E::Join;
    std::int32_t cycle = 3;
    std::int32_t endlessLevel = 7;
    bool noScore = true;
    int entries = 0;
};

// Only NoJoin and Join bring up the panel; in the other states the coming-soon node takes its
// place. The collection bar adds 200 to the height either way. Join with the bar reaches 2435 +
// 960 + 200 = 3595 above ButtonPos(61).y, and Claimed with the bar reaches 650 + 200 = 850.
TEST_F(CityEndlessTest, ThePanelStandsAboveTheLastLevelOnlyWhileTheEventCanBePlayed) {
    struct Case {
        E state;
        bool bar;
        bool panel;
    };
    for (const Case& c :
         {Case{E::None, false, false}, Case{E::NoJoin, false, true}, Case{E::Join, true, true},
          Case{E::Finish, false, false}, Case{E::Claimed, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        state = c.state;
        host.collectionBar = c.bar;
        map().LoadLevelInfo(60);
        ASSERT_NE(map().EndlessPanel(), nullptr);
        const CityMapLayout& layout = *map().Layout();
        const float bar = c.bar ? 200.0f : 0.0f;
        EXPECT_EQ(map().EndlessPanel()->node().activeSelf(), c.panel);
        EXPECT_EQ(map().ComingSoon()->activeSelf(), !c.panel);
        EXPECT_FALSE(map().UpGateway()->node().activeSelf());
        if (c.panel) {
            EXPECT_NEAR(contentHeight(), layout.ButtonPos(61).y + 2435.0f + 960.0f + bar, 1e-3);
            const plat::Vec2 at = anchored(map().EndlessPanel()->node());
            EXPECT_NEAR(at.x, 0.0f, 1e-3);
            EXPECT_NEAR(at.y, layout.ButtonPos(60).y + 2435.0f, 1e-3);
            // The inverse scale cancels the map's own, so the panel keeps its designed size on
            // screen.
            EXPECT_NEAR(map().EndlessPanel()->node().transform().localScale().x, 1.0f / map().MapScale(),
                        1e-5);
        } else {
            EXPECT_NEAR(contentHeight(), layout.ButtonPos(61).y + 650.0f + bar, 1e-3);
        }
    }
}

// endlessLevel stays 7 throughout. While joined, noScore true means the player is on the following
// level and the label reads "Level 8"; false leaves "Level 7". Before joining, the label is the
// call to join whatever the level, and the glow follows noScore alone.
TEST_F(CityEndlessTest, ThePanelShowsTheLevelToPlayOrTheCallToJoinAndGlowsUntilAScore) {
    struct Case {
        E state;
        bool noScore;
        const char* label;
    };
    for (const Case& c : {Case{E::Join, true, "Level 8"}, Case{E::Join, false, "Level 7"},
                          Case{E::NoJoin, true, "Endless"}, Case{E::NoJoin, false, "Endless"}}) {
        SCOPED_TRACE(c.label);
        state = c.state;
        noScore = c.noScore;
        map().LoadLevelInfo(60);
        Sol_CityEndlessMode& panel = *map().EndlessPanel();
        EXPECT_EQ(panel.Txt_EndlessMode->text(), c.label);
        ASSERT_NE(panel.ButtonEffect(), nullptr);
        EXPECT_EQ(panel.ButtonEffect()->activeSelf(), c.noScore);
    }
    Sol_CityEndlessMode& panel = *map().EndlessPanel();
    // 70 for the panel and 75 for its button, so the button draws in front.
    EXPECT_EQ(panel.node().getComponent<plat::Canvas>()->sortingOrder(), 100 - 30);
    EXPECT_EQ(panel.Btn_EndlessMode->node().getComponent<plat::Canvas>()->sortingOrder(), 100 - 25);
    panel.OnBtnClick();
    EXPECT_EQ(entries, 1);
}

TEST_F(CityEndlessTest, AWonLevelsAnimationNamesTheNextLevelHalfASecondLater) {
    state = E::Join;
    noScore = false;
    map().LoadLevelInfo(60);
    Sol_CityEndlessMode& panel = *map().EndlessPanel();
    ASSERT_EQ(panel.Txt_EndlessMode->text(), "Level 7");
    for (auto [holder, name] : {std::pair{panel.Tran_FxCrown.get(), "fx_Endlesslevel_crown_star"},
                                std::pair{panel.Tran_FxGold1.get(), "fx_Endlesslevel_coin_star"},
                                std::pair{panel.Tran_FxGold2.get(), "fx_Endlesslevel_coin_star"}}) {
        SCOPED_TRACE(name);
        ASSERT_NE(holder, nullptr);
        ASSERT_GT(holder->childCount(), 0u);
    }
    // The old label stays at first and the glow is off. Nine frames make 0.45 s, just before the
    // change, and two more make 0.55 s, just after it, when the label, the glow and the press
    // effect all appear.
    panel.ShowBtnAni(E::Join, 7);
    EXPECT_EQ(panel.Txt_EndlessMode->text(), "Level 7");
    EXPECT_FALSE(panel.ButtonEffect()->activeSelf());
    frames(9, 0.05);
    EXPECT_EQ(panel.Txt_EndlessMode->text(), "Level 7");
    EXPECT_EQ(panel.PressEffect(), nullptr);
    frames(2, 0.05);
    EXPECT_EQ(panel.Txt_EndlessMode->text(), "Level 8");
    EXPECT_TRUE(panel.ButtonEffect()->activeSelf());
    ASSERT_NE(panel.PressEffect(), nullptr);
    // 42 frames are 2.1 s, enough to outlast the press effect.
    frames(42, 0.05);
    EXPECT_EQ(panel.PressEffect(), nullptr) << "the press effect lasts 2 s";
}

TEST_F(CityEndlessTest, PictureNamesStayInsideTheDataFolder) {
    // Both kinds of slash are refused, and so is a double dot anywhere, even in the middle as in
    // "x..y".
    for (auto [name, safe] :
         {std::pair{"endlessmode_lobby_bg", true}, std::pair{"", false}, std::pair{"../secret", false},
          std::pair{"a/b", false}, std::pair{"a\\b", false}, std::pair{"x..y", false}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadBgFromDiskData::IsSafeName(name), safe);
    }
}

TEST_F(CityEndlessTest, ThePanelAsksForBothLobbyPicturesAndTheirLoadTakesTheMaskDown) {
    std::vector<std::string> asked;
    map().LoadLevelInfo(60);
    Sol_CityEndlessMode& panel = *map().EndlessPanel();
    // The mask is raised by hand and seen to be up after a tick, so its later fall can be put down
    // to the pictures' load.
    map().ShowBlackMask(true, 0.0f);
    tick(0.05);
    ASSERT_TRUE(maskUp());
    panel.InitData(70, [&](LoadBgFromDiskData data) {
        // The text is built before data is moved into the map, since its strings can't be relied
        // on after the move.
        asked.push_back(data.Name + " " + std::to_string(data.Width) + "x" + std::to_string(data.height) +
                        " " + data.endWith);
        map().LoadBgFromDiskByData(std::move(data));
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"endlessmode_lobby_bg 1440x2335 jpg",
                                               "endlessmode_lobby_cloud 1971x762 png"}));
    tick(CityMap::kMaskTime + 0.05);
    EXPECT_FALSE(maskUp());
}

TEST_F(CityEndlessTest, TheOpenMoveScrollsUpToThePanelOncePerCycleThenOpensTheEventPage) {
    state = E::NoJoin;
    map().LoadLevelInfo(60);
    ASSERT_EQ(moves(), 1u);
    // A copy, because later loads add to the list and the action is still needed for
    // isCompleted().
    const CityActionData move = host.queued[0];
    EXPECT_EQ(move.CityActionType, ECityActionType::Normal);
    const float start = contentY();
    host.run(0);
    EXPECT_FALSE(windows->IsInteractEnable());
    tick(0.5);
    const float half = contentY();
    EXPECT_LT(half, start);
    tick(0.55);
    const float end = contentY();
    EXPECT_NEAR(half, (start + end) * 0.5f, 1.0f);  // linear over the second
    // The panel's foot in the middle of the view where the content reaches so far.
    const float total = contentHeight() * map().MapScale();
    EXPECT_GE(end, 960.0f - total - 1e-3f);
    // y falls as the view scrolls up, and can't pass 960 - total, where the content ends. With a
    // total of 5000 the limit is -4040, so a panel at a scaled height of 4500 stops there instead
    // of at -4500.
    EXPECT_NEAR(end, std::max(-map().Layout()->EndlessPanelPos().y * map().MapScale(), 960.0f - total), 1e-2);
    ASSERT_TRUE(waitOpen("Page_EndlessModeActivityOpen"));
    frames(5, 0.05);
    EXPECT_TRUE(windows->IsInteractEnable());
    // Input comes back once the event page is open, but the action completes only after that page
    // is closed, so whatever is queued behind it has to wait.
    EXPECT_FALSE(host.isCompleted(move));
    windows->ReturnBack(1);
    frames(5, 0.05);
    EXPECT_TRUE(host.isCompleted(move));
    // Shown this cycle: the map opens on the panel and queues nothing.
    map().LoadLevelInfo(60);
    EXPECT_EQ(moves(), 1u);
    EXPECT_NEAR(contentY(), end, 1e-2);
    // A new cycle moves again.
    cycle = 4;
    map().LoadLevelInfo(60);
    EXPECT_EQ(moves(), 2u);
}

TEST_F(CityEndlessTest, AJoinedEventOrALeftChapterEndsTheMoveAtOnceAndAReleasedMapFreesInput) {
    struct Case {
        const char* name;
        E stateWhenRun;
        int chapterWhenRun;
    };
    for (const Case& c : {Case{"joined", E::Join, 3}, Case{"left the chapter", E::NoJoin, 2}}) {
        SCOPED_TRACE(c.name);
        // The move is queued once per cycle, so each case takes a new one; otherwise an earlier
        // case could keep this one from queuing anything.
        ++cycle;
        state = E::NoJoin;
        host.queued.clear();
        map().LoadLevelInfo(60);
        ASSERT_EQ(moves(), 1u);
        // The change comes after queuing and before running, so the move must check the event and
        // the chapter again when it starts. If either no longer fits, it completes at once without
        // holding input.
        state = c.stateWhenRun;
        if (c.chapterWhenRun != 3) {
            map().ChangeToChapter(c.chapterWhenRun);
            tick(CityMap::kMaskTime + 0.05);
        }
        host.run(0);
        EXPECT_TRUE(host.isCompleted(host.queued[0]));
        EXPECT_TRUE(windows->IsInteractEnable());
        EXPECT_FALSE(map().EndlessMoveRunning());
    }
    ++cycle;
    state = E::NoJoin;
    host.queued.clear();
    map().LoadLevelInfo(60);
    host.run(0);
    tick(0.3);
    ASSERT_FALSE(windows->IsInteractEnable());
    // Destroys the map 0.3 s into a one-second scroll that has input switched off. The release
    // must switch input on and complete the action, or the player would be locked out and the
    // queue stuck. map() can't be used after this.
    map_.reset();
    EXPECT_TRUE(windows->IsInteractEnable());
    EXPECT_TRUE(host.isCompleted(host.queued[0]));
}

}  // namespace city_endless_test
}  // namespace m3
