/*
 * Drives a UIController on a test platform and checks which window it asks for, and with what
 * arguments, when a level start, an award list, a locked system or a shop level check comes in.
 * The fixture gives the controller a ShellServices whose callbacks read the fixture's own fields,
 * so a test steers the routing by setting those fields before the call. Outcomes are read back
 * from the log, the open windows, the tips and the arguments a journalling page kept. Pages open
 * over several frames, so a test settles before it looks at one.
 */
#include "shell/UIController.h"

#include "shell/ChapterHelper.h"
#include "shell/tests/ShellFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace u_i_controller_test {

class UIControllerTest : public test::ShellFixture {
protected:
    // ChapterHelper is reset before the level table goes in and again in the destructor, so what
    // it holds from one test does not reach the next.
    UIControllerTest() {
        ChapterHelper::Reset();
        // One row for each HardLevel from 0 to 2; the routing cases expect them back as Normal,
        // Difficult and SuperHard.
        putTable("ConfigLevel_TableData", R"j({"TableName":"ConfigLevel_TableData","Datas":[
            {"Id":1,"HardLevel":0},{"Id":2,"HardLevel":1},{"Id":3,"HardLevel":2}]})j");
        controller =
            &platform().scenes().activeScene().createRoot("UIController").addComponent<UIController>();
        server = std::make_shared<ShellServices>();
        // The callbacks capture the fixture and read its fields when called, so changing
        // endlessState, endlessRow or china needs no second SetServices.
        server->GetEndlessModeActivityTimeState = [this] { return endlessState; };
        // The id is 700 plus the level asked for, so the page's data shows which level the
        // controller asked with: the joined case expects 700, which is lv 0.
        server->GetEndlessModeLevelDataByLv = [this](std::int32_t lv) -> std::optional<EndlessModeLevelData> {
            if (!endlessRow) return std::nullopt;
            return EndlessModeLevelData{lv, 700 + lv, 4};
        };
        // Integer division ties the offset to the level: 300 / 100 gives the 3 that the "endless
        // asked" case expects.
        server->GetEndlessModeLevelDataOffsetStepByLevelId = [](std::int32_t levelId) {
            return levelId / 100;
        };
        server->IsChinaChannel = [this] { return china; };
        server->IsAndroid = [this] { return china; };
        controller->SetServices(server);
        frames(1);
    }
    ~UIControllerTest() override { ChapterHelper::Reset(); }

    // The page the last request opened, and the level start data it was handed.
    std::string lastRequested() {
        // Later matches overwrite earlier ones, so requests left in the log by previous cases do
        // not hide the newest. With no match the result is an empty string.
        std::string last;
        for (const plat::LogLine& line : platform().log().lines()) {
            const std::string_view text = line.text;
            // Must match the controller's log text exactly; whatever follows it up to the end of
            // the line is taken as the page name.
            const std::string_view mark = "SwitchWindow,targetWindowName = ";
            if (const auto at = text.find(mark); at != std::string_view::npos)
                last = std::string(text.substr(at + mark.size()));
        }
        return last;
    }
    std::optional<LevelDetailData> levelDetail() {
        settle();
        auto* p = page<test::JournalGamePage>("Page_LevelDetail");
        if (!p || p->lastArgs.empty()) return std::nullopt;
        // The pointer form of any_cast gives null on another type instead of throwing, so a page
        // opened with a different first argument ends as nullopt, like a missing page.
        const auto* data = std::any_cast<LevelDetailData>(&p->lastArgs[0]);
        return data ? std::optional(*data) : std::nullopt;
    }

    // Frames until no page is loading or waiting.
    void settle() {
        // Both conditions are needed: a window can still be waiting its turn at a moment when none
        // is loading.
        runUntil([&] { return !windows->IsLoadingWindow() && windows->WillOpenWindows().empty(); }, 60);
    }
    std::shared_ptr<ShellServices> server;
    EEndlessModeActivityTimeState endlessState = EEndlessModeActivityTimeState::None;
    bool endlessRow = true;
    bool china = false;
};

// The rows also pin which rule wins. A joined event takes over a plain level start, but a retry or
// an opener of "Sol_CityLevel" keeps the level asked for, and that opener also gets past the
// all-passed page.
TEST_F(UIControllerTest, ShowLevelDetailRoutesByEventStateLevelAndOpener) {
    struct Case {
        const char* name;
        std::int32_t level;
        bool retry;
        bool endless;
        const char* from;
        EEndlessModeActivityTimeState state;
        bool endlessRow;
        bool china;
        const char* page;
        std::int32_t levelId;  // of the level start data, when that page opens
        ELevelType type;
        std::int32_t offset;
    };
    using S = EEndlessModeActivityTimeState;
    // In rows whose page is not Page_LevelDetail the last three values are fillers, since the loop
    // moves on before comparing them.
    const Case cases[] = {
        {"normal", 1, false, false, "", S::None, true, false, "Page_LevelDetail", 1, ELevelType::Normal, 0},
        {"difficult", 2, false, false, "", S::None, true, false, "Page_LevelDetail", 2, ELevelType::Difficult,
         0},
        {"super hard", 3, false, false, "", S::None, true, false, "Page_LevelDetail", 3,
         ELevelType::SuperHard, 0},
        {"endless asked", 300, false, true, "", S::None, true, false, "Page_LevelDetail", 300,
         ELevelType::EndlessMode, 3},
        {"event joined", 1, false, false, "", S::Join, true, false, "Page_LevelDetail", 700,
         ELevelType::EndlessMode, 4},
        {"joined, no row", 1, false, false, "", S::Join, false, false, "Page_ComingSoon", 0,
         ELevelType::Normal, 0},
        {"joined, a retry", 2, true, false, "", S::Join, true, false, "Page_LevelDetail", 2,
         ELevelType::Difficult, 0},
        {"not joined", 1, false, false, "", S::NoJoin, true, false, "Page_EndlessModeActivityOpen", 0,
         ELevelType::Normal, 0},
        {"joined, from the map", 1, false, false, "Sol_CityLevel", S::Join, true, false, "Page_LevelDetail",
         1, ELevelType::Normal, 0},
        {"all passed", 11, false, false, "", S::None, true, false, "Page_AllLevelPassed", 0,
         ELevelType::Normal, 0},
        {"all passed, china", 11, false, false, "", S::None, true, true, "Page_AllLevelPassed", 0,
         ELevelType::Normal, 0},
        {"past the end from the map", 11, false, false, "Sol_CityLevel", S::None, true, false,
         "Page_LevelDetail", 11, ELevelType::Normal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endlessState = c.state;
        endlessRow = c.endlessRow;
        china = c.china;
        // Goes back from the previous case's page and lets that finish, so the page examined below
        // belongs to this case.
        windows->ReturnBack(100, {}, true, true);
        settle();
        controller->ShowLevelDetail(c.level, c.retry, {"Prop_1"}, c.endless, c.from);
        // Read without settling first, so the request has to be logged during the call itself.
        EXPECT_EQ(lastRequested(), c.page);
        if (std::string(c.page) != "Page_LevelDetail") continue;
        const std::optional<LevelDetailData> data = levelDetail();
        // An assertion rather than an expectation, because the lines below dereference the
        // optional; a failure here ends the test with the remaining cases not run.
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->LevelId, c.levelId);
        EXPECT_EQ(data->LevelType, c.type);
        EXPECT_EQ(data->OffsetStep, c.offset);
        EXPECT_EQ(data->IsRetry, c.retry);
        EXPECT_EQ(data->FromPage, c.from);
    }
}

// With a factor of 2 the page must show 200 and 4 while the caller's vector still holds 100 and 2,
// so the scaling has to work on a copy.
TEST_F(UIControllerTest, TheAwardWindowDoublesACopyAndLeavesTheCallersList) {
    const std::vector<Award> mine = {Award("Gold", 100.0f), Award("Prop_1", 2.0f)};
    controller->ShowAwardWindow(mine, {}, 2.0f, ERibbonType::Zi);
    settle();
    EXPECT_FLOAT_EQ(mine[0].Count, 100.0f);
    EXPECT_FLOAT_EQ(mine[1].Count, 2.0f);
    auto* p = page<test::JournalGamePage>("Page_Award");
    ASSERT_NE(p, nullptr) << logText();
    // Guards the indexing below: the awards are argument 0 and the ribbon is argument 2.
    ASSERT_EQ(p->lastArgs.size(), 3u);
    const auto* shown = std::any_cast<std::vector<Award>>(&p->lastArgs[0]);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->size(), 2u);
    EXPECT_FLOAT_EQ((*shown)[0].Count, 200.0f);
    EXPECT_FLOAT_EQ((*shown)[1].Count, 4.0f);
    EXPECT_EQ(std::any_cast<ERibbonType>(p->lastArgs[2]), ERibbonType::Zi);
}

// In the string "+" parts the awards and "=" parts id from count, so "Gold=5" with a factor of 3
// is shown as 15. The empty string is tried first, while no award page can be open yet.
TEST_F(UIControllerTest, AnAwardStringOpensItsAwardsAndAnEmptyOneNothing) {
    controller->ShowAwardWindow(std::string(), {}, 1.0f);
    settle();
    EXPECT_FALSE(windows->ExistWindow("Page_Award"));
    controller->ShowAwardWindow(std::string("Gold=5+Prop_2=1"), {}, 3.0f);
    settle();
    auto* p = page<test::JournalGamePage>("Page_Award");
    ASSERT_NE(p, nullptr);
    const auto* shown = std::any_cast<std::vector<Award>>(&p->lastArgs[0]);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->size(), 2u);
    EXPECT_EQ((*shown)[0].Id, "Gold");
    EXPECT_FLOAT_EQ((*shown)[0].Count, 15.0f);
}

// An empty name and a name without a row each log their own failure and leave the tips hidden;
// only the third name brings up a notice.
TEST_F(UIControllerTest, TheNotUnlockedNoticeNeedsARowAndALockText) {
    controller->ShowNotUnlock("");
    EXPECT_EQ(countLogged("ShowNotUnlock失败!systemName为空!"), 1u);
    controller->ShowNotUnlock("Page_Nowhere");
    EXPECT_EQ(countLogged("ShowNotUnlock失败!systemName = Page_Nowhere"), 1u);
    EXPECT_FALSE(tips->IsShow());
    controller->ShowNotUnlock("Page_Late");
    EXPECT_TRUE(tips->IsShow());
    // The lock text with its level, looked up once: the shown text is never taken for a key.
    plat::Node* content = tips->node().find("Tran_Frame/Txt_TipsContent");
    // A missing node gives a null text here, so a changed layout fails the assertion below instead
    // of crashing.
    const plat::Text* text = content ? content->getComponent<plat::Text>() : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Teams open at level 3");
    EXPECT_EQ(countLogged("Teams open at level"), 0u) << logText();
}

// Time is played in steps of 0.25. After 29.5 seconds the circle must still turn without a notice;
// one more second makes 30.5, past the limit, and the two swap.
TEST_F(UIControllerTest, TheShopLevelCheckGivesUpAfterThirtySecondsWithTheNotice) {
    bool arrived = false;
    // Both callbacks hold references to locals, so they are valid only while the test body runs.
    server->IsUpdateShopMaxLevel = [&] { return arrived; };
    int asked = 0;
    server->RequestShopMaxLevelInfo = [&] { ++asked; };
    controller->startTask(controller->ICheckShopLevel(1, false, {}));
    // Checked before any time is played, so the request must go out in the task's first run and
    // not on a later frame.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(circle->IsShow());
    play(29.5, 0.25);
    EXPECT_TRUE(circle->IsShow());
    EXPECT_FALSE(tips->IsShow());
    play(1.0, 0.25);
    EXPECT_FALSE(circle->IsShow());
    EXPECT_TRUE(tips->IsShow());
    tips->Close();
    // An answer in time opens the level start screen.
    controller->startTask(controller->ICheckShopLevel(2, false, {}));
    // One second passes unanswered before the flag flips, so the task has to notice the answer
    // while it is already waiting.
    play(1.0, 0.25);
    arrived = true;
    play(1.0, 0.25);
    settle();
    EXPECT_FALSE(circle->IsShow());
    EXPECT_TRUE(windows->ExistWindow("Page_LevelDetail"));
}

}  // namespace u_i_controller_test
}  // namespace m3
