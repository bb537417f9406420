#include "battle/BattlePropUseControl.h"
#include "battle/MsgSwapTipsInfoControl.h"
#include "battle/tests/BoardSwaps.h"
#include "pages/level/GuideManager.h"
#include "pages/level/Page_Battle.h"
#include "pages/level/Page_Guide.h"
#include "pages/level/Sol_Prop_BattleMain.h"
#include "pages/level/tests/GuideStage.h"
#include "pages/rewards/Sol_Continue.h"

#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace m3::test {
namespace guide_flow_test {

using testkit::guideRow;

std::string cellText(CellPos a, CellPos b) {
    return std::to_string(a.x) + "_" + std::to_string(a.y) + "|" + std::to_string(b.x) + "_" +
           std::to_string(b.y);
}

// The level screens with the guide stage's helpers and the checks of these tests.
class GuideFlowTest : public GuideStage {
protected:
    std::vector<std::int32_t>& done() { return user->GetUserData().Guide.Guides; }
    std::vector<std::int32_t>& shown() { return user->GetUserData().Guide.RealTimeGuides; }
    std::string handAnimation() {
        Page_Guide* page = guidePage();
        plat::SkeletonGraphic* hand = page ? page->Hand() : nullptr;
        if (!hand || !hand->node().activeInHierarchy() || !hand->state()) return {};
        auto entry = hand->state()->getCurrent(0);
        return entry && entry->animation ? entry->animation->name : std::string();
    }
    std::vector<std::string> callsStarting(const std::string& head) const {
        std::vector<std::string> out;
        for (const std::string& c : flow.calls)
            if (c.rfind(head, 0) == 0) out.push_back(c);
        return out;
    }
    // Every way out: input free, no lock, touch on, no clipping, the page gone.
    void expectReleased() {
        BattleManager* battle = BattleManager::getInstance();
        ASSERT_NE(battle, nullptr);
        EXPECT_TRUE(windows->IsInteractEnable());
        EXPECT_EQ(guidePage(), nullptr);
        EXPECT_FALSE(guides().IsGuiding());
        EXPECT_FALSE(guides().IsLoadingPage());
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) {
                EXPECT_TRUE(battle->CanSwapOrSingleClickPieceAt(c, r)) << c << "," << r;
                EXPECT_TRUE(battle->CanDoubleClickPieceAt(c, r)) << c << "," << r;
            }
    }
    // The board's cells left lit by the clipping (none while it is hidden).
    std::size_t litCells() const {
        const BattleManager* battle = BattleManager::getInstance();
        std::size_t lit = 0;
        if (battle)
            for (const plat::Node* image : battle->StencilImages())
                if (image->activeInHierarchy()) ++lit;
        return lit;
    }
    int completions() const { return completions_; }
    // The in-level screen's booster button of an id, and taps through the real input.
    Sol_Prop_BattleMain* barButton(const std::string& id) {
        auto* page = windows->GetUIBase<Page_Battle>();
        for (Sol_Prop_BattleMain* b : page ? page->LevelProps() : std::vector<Sol_Prop_BattleMain*>{})
            if (b->PropId == id) return b;
        return nullptr;
    }
    void tapAt(plat::Vec2 at) {
        if (platform().app().profile() == plat::DeviceProfile::Android)
            runner.input().tap(at);
        else
            runner.input().click(at);
        frames(3);
    }
    void tapNode(const plat::Node& node) { tapAt(plat::screenRectOf(platform(), node).center()); }
    void countCompletions() {
        MessageDispatcher::AddListener(DispatcherName::MATCH_GUIDE_COMPLETE,
                                       MessageHandler::Delegate::bindUnowned(
                                           this, "completions", [this](const IMessage&) { ++completions_; }));
    }

    int completions_ = 0;
};

TEST_F(GuideFlowTest, TemplateHoldsEveryNodeThePageBindsAndTheHandHasItsFiveMoves) {
    guideTable({guideRow(1, 1, "Battle", "BattleStep", 1, {{"ShowOkBtn", 1}, {"DialogPos", "(0,300,0)"}})});
    ASSERT_NE(enterLevel(1), nullptr);
    ASSERT_TRUE(waitStep(EGuideType::BattleStep));
    Page_Guide* page = guidePage();
    ASSERT_NE(page, nullptr);
    const std::vector<std::pair<const char*, bool>> nodes = {
        {"Tran_Main", page->Tran_Main.alive()},
        {"Img_Node", page->Img_Node.alive()},
        {"Tran_Stencils", page->Tran_Stencils.alive()},
        {"Img_Mask", page->Img_Mask.alive()},
        {"Img_Click", page->Img_Click.alive()},
        {"Tran_Dialog", page->Tran_Dialog.alive()},
        {"Tran_DialogContent", page->Tran_DialogContent.alive()},
        {"Tran_Girl_Match", page->Tran_Girl_Match.alive()},
        {"Img_Bg", page->Img_Bg.alive()},
        {"Tran_GirlSpine", page->Tran_GirlSpine.alive()},
        {"Img_Frame", page->Img_Frame.alive()},
        {"Txt_Des", page->Txt_Des.alive()},
        {"Btn_OK", page->Btn_OK.alive()},
        {"Tran_Pos_Up", page->Tran_Pos_Up.alive()},
        {"Tran_Pos_Middle", page->Tran_Pos_Middle.alive()},
        {"Tran_Pos_Down", page->Tran_Pos_Down.alive()},
        {"Btn_Skip", page->Btn_Skip.alive()},
        {"Tran_Hand", page->Tran_Hand.alive()},
        {"Tran_ContinueEffect", page->Tran_ContinueEffect.alive()},
    };
    for (const auto& [name, bound] : nodes) EXPECT_TRUE(bound) << name;
    ASSERT_TRUE(page->Tran_ContinueEffect.alive());
    ASSERT_GT(page->Tran_ContinueEffect->childCount(), 0u);
    EXPECT_NE(page->Tran_ContinueEffect->child(0).getComponent<Sol_Continue>(), nullptr);
    ASSERT_NE(page->Hand(), nullptr);
    const auto& data = page->Hand()->skeletonData();
    ASSERT_NE(data, nullptr);
    for (const char* move : {"right", "left", "up", "down", "breath"})
        EXPECT_NE(data->findAnimation(move), nullptr) << move;
    EXPECT_GT(
        AnimationHelper::GetAnimationLengthByName(page->Tran_DialogContent.get(), "Page_Guide_Dialog_In"),
        0.0f);
    EXPECT_GT(
        AnimationHelper::GetAnimationLengthByName(page->Tran_DialogContent.get(), "Page_Guide_Dialog_Out"),
        0.0f);
}

// Level 1 from the start page: its swap guide in place of the banner, the swap it shows the only
// one the board takes, then a word with OK; completion frees the level and is kept on disk.
TEST_F(GuideFlowTest, LevelOneSwapGuideRunsInPlaceOfTheBannerAndCompletesOnce) {
    // The guide's swap is one this board takes with a match, written before the level starts.
    CellPos a, b;
    countCompletions();
    Page_Battle* page = enterLevel(1, {"Prop_1"}, [&] {
        // The player kept in a file, as in the game (the stage's player is in memory only).
        UserData player = user->GetUserData();
        user->LoadUserData();
        user->LoadUserData(player, true);
        const auto swap = matchingSideBySideSwap();
        ASSERT_TRUE(swap.has_value());
        std::tie(a, b) = *swap;
        guideTable(
            {guideRow(11, 1, "Battle", "BasicMatch", 1,
                      {{"SwapPos", cellText(a, b)}, {"SelectPos", cellText(a, b)}, {"ShowSkip", 1}}),
             guideRow(12, 1, "Battle", "BattleStep", 2, {{"ShowOkBtn", 1}, {"DialogPos", "(0,300,0)"}})});
    });
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitStep(EGuideType::BasicMatch));
    frames(30);
    EXPECT_FALSE(opened("Page_BattleLevelStart"));
    EXPECT_TRUE(flow.called("StartGuide 1 Battle"));
    EXPECT_TRUE(guides().IsBattleGuiding());
    EXPECT_EQ(handAnimation(), "right");

    BattleManager* battle = BattleManager::getInstance();
    ASSERT_NE(battle, nullptr);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const bool shownCell = CellPos{c, r} == a || CellPos{c, r} == b;
            EXPECT_EQ(battle->CanSwapOrSingleClickPieceAt(c, r), shownCell) << c << "," << r;
            EXPECT_FALSE(battle->CanDoubleClickPieceAt(c, r)) << c << "," << r;
        }
    // The board dark but the two cells, which are outlined; the full-screen dimming gives way.
    Page_Guide* guide = guidePage();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->Img_Mask->node().activeSelf());
    EXPECT_EQ(litCells(), 2u);
    EXPECT_EQ(battle->ClippingNodeSortingOrder, guide->SortingOrder - 1);
    ASSERT_NE(MsgSwapTipsInfoControl::getInstance(), nullptr);
    EXPECT_GT(MsgSwapTipsInfoControl::getInstance()->TipsLineCount(), 0u);
    // Another swap, and a double tap, do nothing.
    const CellPos away{a.x == 0 ? 7 : 0, a.y == 8 ? 0 : 8};
    EXPECT_FALSE(battle->TrySwapPieces(away.x, away.y, away.x + 1, away.y));
    EXPECT_FALSE(battle->TrySwapPieces(a.x, a.y, away.x, away.y));
    EXPECT_EQ(guides().CurrentGuideType(), EGuideType::BasicMatch);
    EXPECT_EQ(page->BattleData().PreLevelProps, std::vector<std::string>{"Prop_1"});

    // The shown swap goes on once the engine waits again.
    ASSERT_TRUE(battle->TrySwapPieces(a.x, a.y, b.x, b.y));
    ASSERT_TRUE(waitStep(EGuideType::BattleStep, 600));
    EXPECT_EQ(callsStarting("RecordNewbieGuide"),
              (std::vector<std::string>{"RecordNewbieGuide 1 2", "RecordNewbieGuide 1 3"}));
    EXPECT_EQ(completions(), 0);
    guide = guidePage();
    ASSERT_NE(guide, nullptr);
    guide->Btn_OK->onClick().run();
    ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 120));
    EXPECT_EQ(done(), (std::vector<std::int32_t>{11, 12}));
    EXPECT_EQ(completions(), 1);
    ASSERT_TRUE(waitSwap());
    frames(5);
    EXPECT_TRUE(page->Btn_Pause->getComponent<plat::Button>()->interactable());
    EXPECT_TRUE(runUntil([&] { return page->BattleData().PreLevelProps.empty(); }, 600));
    expectReleased();

    // Once-only rows: no guide on a replay, also with the archive read back from disk.
    user->SaveNow();
    user->GetUserData().Guide = {};
    user->LoadUserData();
    EXPECT_EQ(done(), (std::vector<std::int32_t>{11, 12}));
    EXPECT_EQ(shown(), (std::vector<std::int32_t>{11, 12}));
    EXPECT_FALSE(GuideManager::IsTriggerGuideByLevelId(1, "Battle"));
    closeBattle();
    flow.calls.clear();
    ASSERT_NE(enterLevel(1), nullptr);
    EXPECT_TRUE(runUntil([&] { return opened("Page_BattleLevelStart"); }, 60));
    EXPECT_FALSE(flow.called("StartGuide 1 Battle"));
}

// The level-1 battle on the board, ready for guides of other levels started by hand.
class GuideOnBoardTest : public GuideFlowTest {
protected:
    void SetUp() override {
        guideTable({});
        page_ = enterLevel(1);
        ASSERT_NE(page_, nullptr);
        ASSERT_TRUE(runUntil([&] { return opened("Page_BattleLevelStart"); }, 60));
        closeToBattle();
        ASSERT_TRUE(waitSwap());
        countCompletions();
        flow.calls.clear();
    }
    // Starts the guide of the level and tag, as a page would, and waits for its page.
    void start(std::int32_t level, const char* tag = "Battle") {
        guides().StartGuide(level, tag);
        runUntil([&] { return !guides().IsLoadingPage(); }, 120);
        frames(2);
    }
    Page_Battle* page_ = nullptr;
};

TEST_F(GuideOnBoardTest, TriggerAndOnceRulesAndPlayOrder) {
    const nlohmann::json ok = {{"ShowOkBtn", 1}};
    guideTable({guideRow(1, 5, "Battle", "BattleStep", 2, ok), guideRow(2, 5, "Battle", "BattleStep", 1, ok),
                guideRow(3, 5, "Battle", "BattleStep", 1, ok),
                guideRow(4, 5, "Page_LevelDetail", "BattleStep", 0, ok),
                guideRow(5, 5, "battle", "BattleStep", 0, ok),
                guideRow(6, 5, "Battle", "BattleStep", 0, {{"IsOpen", 0}, {"ShowOkBtn", 1}}),
                guideRow(7, 6, "Battle", "BattleStep", 1, ok), guideRow(8, 7, "Battle", "BattleStep", 1, ok),
                guideRow(9, 7, "Battle", "BattleStep", 2, {{"IsGuideOnce", 0}, {"ShowOkBtn", 1}})});
    // Ascending Order, equal orders in table order; other tags, closed rows and other levels left out.
    std::vector<std::int32_t> ids;
    for (const ConfigGuide* row : GuideManager::GetConfigs(5, "Battle")) ids.push_back(row->Id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 3, 1}));
    struct Case {
        std::vector<std::int32_t> completed;
        std::int32_t level;
        bool triggers;
    };
    const Case cases[] = {
        {{}, 5, true},   {{1, 2, 3}, 5, false}, {{1, 2}, 5, true}, {{}, 6, true},
        {{7}, 6, false}, {{8, 9}, 7, true},     {{}, 8, false},    {{1, 2, 3}, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        done() = c.completed;
        EXPECT_EQ(GuideManager::IsTriggerGuideByLevelId(c.level, "Battle"), c.triggers);
    }
    // A guide that triggers through one repeatable row plays all of its open rows.
    done() = {8, 9};
    start(7);
    ASSERT_NE(guides().CurrentGuideConfig(), nullptr);
    EXPECT_EQ(guides().CurrentGuideConfig()->Id, 8);
}

TEST_F(GuideOnBoardTest, BattleGuidingByKindAndTheBoardsQuestions) {
    struct Case {
        const char* kind;
        bool battle;
    };
    const Case cases[] = {{"BasicMatch", true},  {"BattleTarget", true},     {"BattleProp", true},
                          {"BattleSkill", true}, {"LevelDetailProp", false}, {"BattleStep", true}};
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        guideTable({guideRow(++id, 30, "Battle", c.kind, 1, {{"ShowSkip", 1}, {"PropID", "Prop_1"}})});
        start(30);
        ASSERT_TRUE(guides().IsGuiding());
        EXPECT_EQ(guides().IsBattleGuiding(), c.battle);
        EXPECT_EQ(BattleGuide::IsRunning(), c.battle);
        EXPECT_EQ(BattleGuide::Get()->CurrentGuideType(), static_cast<std::int32_t>(*ParseGuideType(c.kind)));
        guidePage()->Btn_Skip->onClick().run();
        ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 60));
        EXPECT_FALSE(guides().IsBattleGuiding());
        EXPECT_EQ(guides().CurrentGuideType(), EGuideType::None);
    }
}

// Skip on the first of three steps: the whole guide counts, the record names the guide's level.
TEST_F(GuideOnBoardTest, SkipOnTheFirstOfThreeStepsCompletesTheGuide) {
    guideTable({guideRow(21, 30, "Battle", "BattleStep", 1, {{"ShowSkip", 1}}),
                guideRow(22, 30, "Battle", "BattleStep", 2, {{"ShowOkBtn", 1}}),
                guideRow(23, 30, "Battle", "BattleStep", 3, {{"ShowOkBtn", 1}})});
    start(30);
    ASSERT_NE(guidePage(), nullptr);
    EXPECT_TRUE(guidePage()->Btn_Skip->node().activeSelf());
    guidePage()->Btn_Skip->onClick().run();
    ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 60));
    EXPECT_EQ(done(), (std::vector<std::int32_t>{21, 22, 23}));
    EXPECT_EQ(shown(), std::vector<std::int32_t>{21});
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(callsStarting("RecordFuctionBtnClick 100"),
              std::vector<std::string>{"RecordFuctionBtnClick 100 level 30"});
    expectReleased();
}

// Step reports start at 2 and are made once; a replayed guide reports and rewards nothing again.
TEST_F(GuideOnBoardTest, StepReportsAndTheRewardAreOncePerStep) {
    guideTable({guideRow(31, 30, "Battle", "BattleStep", 1, {{"ShowOkBtn", 1}, {"AwardProp", "Prop_5=2"}}),
                guideRow(32, 30, "Battle", "BattleStep", 2, {{"ShowOkBtn", 1}, {"IsGuideOnce", 0}})});
    const std::int32_t before = user->GetItemCount("Prop_5");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        start(30);
        ASSERT_NE(guidePage(), nullptr);
        EXPECT_EQ(user->GetItemCount("Prop_5"), before + 2);
        guidePage()->Btn_OK->onClick().run();
        ASSERT_TRUE(runUntil(
            [&] { return guides().CurrentGuideConfig() && guides().CurrentGuideConfig()->Id == 32; }, 60));
        guidePage()->Btn_OK->onClick().run();
        ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 60));
    }
    EXPECT_EQ(callsStarting("RecordNewbieGuide"),
              (std::vector<std::string>{"RecordNewbieGuide 30 2", "RecordNewbieGuide 30 3"}));
    EXPECT_EQ(completions(), 2);
}

TEST_F(GuideOnBoardTest, HandFollowsTheSwapDirection) {
    struct Case {
        const char* cells;
        const char* move;
        bool error;
    };
    const Case cases[] = {
        {"3_4|4_4", "right", false},
        {"4_4|3_4", "left", false},
        {"3_4|3_4", "", true},
        {"3_4|4_4|5_4", "", true},  // three cells: no hand
    };
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        guideTable({guideRow(++id, 30, "Battle", "BasicMatch", 1, {{"SwapPos", c.cells}, {"ShowSkip", 1}})});
        clearLogs();
        start(30);
        ASSERT_NE(guidePage(), nullptr);
        EXPECT_EQ(handAnimation(), c.move);
        EXPECT_EQ(logged("错误的配置!") || logged("棋子交换数量应该为2!"), c.error);
        guidePage()->Btn_Skip->onClick().run();
        ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 60));
    }
    // Up and down: the two orders of one column pair, each a vertical move and opposite.
    std::vector<std::string> vertical;
    for (const char* cells : {"3_4|3_5", "3_5|3_4"}) {
        guideTable({guideRow(++id, 30, "Battle", "BasicMatch", 1, {{"SwapPos", cells}, {"ShowSkip", 1}})});
        start(30);
        vertical.push_back(handAnimation());
        guidePage()->Btn_Skip->onClick().run();
        ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 60));
    }
    std::sort(vertical.begin(), vertical.end());
    EXPECT_EQ(vertical, (std::vector<std::string>{"down", "up"}));
    // Three cells: the locks still take all three.
    guideTable(
        {guideRow(++id, 30, "Battle", "BasicMatch", 1, {{"SwapPos", "3_4|4_4|5_4"}, {"ShowSkip", 1}})});
    start(30);
    BattleManager* battle = BattleManager::getInstance();
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(battle->CanSwapOrSingleClickPieceAt(c, 4), c >= 3 && c <= 5) << c;
}

TEST_F(GuideOnBoardTest, DoubleTapStepLocksTheOneCell) {
    guideTable({guideRow(41, 30, "Battle", "BasicMatch", 1, {{"DoubleClickPos", "2_2"}})});
    start(30);
    ASSERT_NE(guidePage(), nullptr);
    EXPECT_EQ(handAnimation(), "breath");
    BattleManager* battle = BattleManager::getInstance();
    EXPECT_TRUE(battle->IsTouchEnabled());
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            EXPECT_EQ(battle->CanDoubleClickPieceAt(c, r), c == 2 && r == 2) << c << "," << r;
            EXPECT_FALSE(battle->CanSwapOrSingleClickPieceAt(c, r)) << c << "," << r;
        }
    // Without SelectPos the step keeps the full-screen dimming.
    EXPECT_TRUE(guidePage()->Img_Mask->node().activeSelf());
}

TEST_F(GuideOnBoardTest, DialogStepDimsTheScreenAndGoesOnByOkOrATapWhenAllowed) {
    guideTable(
        {guideRow(51, 30, "Battle", "BattleTarget", 1,
                  {{"ShowOkBtn", 1},
                   {"DialogPos", "(0,300,0)"},
                   {"DialogIn", "Page_Guide_Dialog_In"},
                   {"DialogOut", "Page_Guide_Dialog_Out"}}),
         guideRow(52, 30, "Battle", "BattleTarget", 2, {{"CanClickShade", 1}, {"DialogPos", "(0,-200,0)"}}),
         guideRow(53, 30, "Battle", "BattleTarget", 3, {{"DialogPos", "(0,0,0)"}, {"ShowOkBtn", 1}})});
    guides().StartGuide(30, "Battle");
    ASSERT_TRUE(runUntil([&] { return guidePage() && guidePage()->IsPlayingAnimation(); }, 60));
    // OK during the enter clip is ignored, and input is held meanwhile.
    EXPECT_FALSE(windows->IsInteractEnable());
    guidePage()->Btn_OK->onClick().run();
    EXPECT_EQ(guides().CurrentGuideConfig()->Id, 51);
    ASSERT_TRUE(runUntil([&] { return !guidePage()->IsPlayingAnimation(); }, 120));
    EXPECT_TRUE(windows->IsInteractEnable());
    Page_Guide* page = guidePage();
    EXPECT_TRUE(page->Img_Mask->node().activeSelf());
    EXPECT_FALSE(BattleManager::getInstance()->IsTouchEnabled());
    EXPECT_TRUE(page->Tran_Dialog->activeSelf());
    EXPECT_FALSE(page->Tran_ContinueEffect->child(0).activeSelf());  // no tap anywhere on this step
    // A tap on the shade does nothing here; OK goes on (after the leave clip).
    page->Img_Click->onClick().run();
    frames(5);
    EXPECT_EQ(guides().CurrentGuideConfig()->Id, 51);
    page->Btn_OK->onClick().run();
    ASSERT_TRUE(runUntil(
        [&] { return guides().CurrentGuideConfig() && guides().CurrentGuideConfig()->Id == 52; }, 120));
    EXPECT_TRUE(windows->IsInteractEnable());
    // The tap-to-continue step: the prompt below the dialog, and a tap anywhere goes on.
    plat::Node* prompt = page->Tran_ContinueEffect.get();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_FLOAT_EQ(prompt->getComponent<plat::RectTransform>()->anchoredPosition().y, -200.0f - 260.0f);
    EXPECT_FALSE(page->Btn_OK->node().activeSelf());
    // A real tap on the dialog's box, where a player reads, goes on as the shade does.
    ASSERT_TRUE(runUntil([&] { return !page->IsPlayingAnimation(); }, 120));
    const plat::Vec2 box = plat::screenRectOf(platform(), page->Img_Frame->node()).center();
    const std::vector<plat::Node*> hits = platform().ui().eventSystem().raycastAll(box);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), &page->Img_Click->node());
    tapAt(box);
    ASSERT_TRUE(runUntil(
        [&] { return guides().CurrentGuideConfig() && guides().CurrentGuideConfig()->Id == 53; }, 120));
}

TEST_F(GuideOnBoardTest, DialogHeightIsTheTextPlusAMarginButNeverBelowTheMinimum) {
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "words and more words ";
    int id = 60;
    for (const std::string& words : {std::string("guide_des_1"), longText}) {
        SCOPED_TRACE(words.size());
        guideTable({guideRow(++id, 30, "Battle", "BattleStep", 1,
                             {{"DialogPos", "(0,300,0)"}, {"GuidDes", words}, {"ShowSkip", 1}})});
        start(30);
        Page_Guide* page = guidePage();
        ASSERT_NE(page, nullptr);
        const float text = page->Txt_Des->preferredHeight();
        const plat::Vec2 size =
            page->Tran_DialogContent->node().getComponent<plat::RectTransform>()->sizeDelta();
        EXPECT_FLOAT_EQ(size.x, 1018.0f);
        EXPECT_FLOAT_EQ(size.y, std::max(text + 200.0f, 350.0f));
        if (words == longText) {
            EXPECT_GT(size.y, 350.0f);
        }
        page->Btn_Skip->onClick().run();
        ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 60));
    }
}

// A booster step played with touches on the bar and the board: its reward once, a tap on the
// shuffle does not go on, a tap on the step's booster does, and the booster is then used on a cell.
TEST_F(GuideOnBoardTest, BoosterStepGoesOnWhenTheBarsBoosterIsTappedButNotTheShuffle) {
    // Level 10: the bar's hammer and shuffle are both open there.
    closeBattle();
    levels["Level_10"] = levels.at("Level_1");
    const std::vector<nlohmann::json> rows{guideRow(71, 10, "Battle", "BattleProp", 1,
                                                    {{"PropID", "Prop_5"},
                                                     {"PropUsePos", "4_4"},
                                                     {"AwardProp", "Prop_5=1"},
                                                     {"SelectedGameObject", "Prop=Prop_5"},
                                                     {"SelectedObjectEffectName", "fx_guide02"}}),
                                           guideRow(72, 10, "Battle", "BattleStep", 2, {{"ShowOkBtn", 1}})};
    const std::int32_t before = user->GetItemCount("Prop_5");
    ASSERT_NE(enterLevel(10, {}, [&] { guideTable(rows); }), nullptr);
    ASSERT_TRUE(waitStep(EGuideType::BattleProp));
    ASSERT_EQ(guides().CurrentGuideType(), EGuideType::BattleProp);
    EXPECT_EQ(user->GetItemCount("Prop_5"), before + 1);
    EXPECT_EQ(handAnimation(), "breath");
    BattleManager* battle = BattleManager::getInstance();
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(battle->CanSwapOrSingleClickPieceAt(c, 4), c == 4) << c;
    ASSERT_NE(barButton("Prop_5"), nullptr);
    EXPECT_EQ(guidePage()->RaisedObject(), &barButton("Prop_5")->node());
    ASSERT_NE(barButton("Prop_6"), nullptr);
    tapNode(barButton("Prop_6")->node());
    frames(5);
    ASSERT_NE(guides().CurrentGuideConfig(), nullptr);
    EXPECT_EQ(guides().CurrentGuideConfig()->Id, 71);
    ASSERT_TRUE(waitSwap());
    if (BattlePropUseControl::getInstance()->IsUsingProp()) tapNode(barButton("Prop_6")->node());
    tapNode(barButton("Prop_5")->node());
    ASSERT_TRUE(runUntil(
        [&] { return guides().CurrentGuideConfig() && guides().CurrentGuideConfig()->Id == 72; }, 120));
    EXPECT_EQ(user->GetItemCount("Prop_5"), before + 1);
    ASSERT_TRUE(runUntil([&] { return !guidePage()->IsPlayingAnimation(); }, 120));
    tapNode(guidePage()->Btn_OK->node());
    ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 120));
    // Still armed: a tap on the shown cell uses it.
    ASSERT_TRUE(BattlePropUseControl::getInstance()->IsUsingProp());
    tapAt(battle->CellScreenPosition(4, 4));
    EXPECT_TRUE(runUntil([&] { return user->GetItemCount("Prop_5") == before; }, 120));
}

// The old shipped booster step of level 6 named a booster the bar does not hold: it kept the
// touch lock and the pause button off for good, and started again on every entry. A step whose
// selected object is missing is left as a bad step: the guide ends and the level plays on.
TEST_F(GuideOnBoardTest, AStepWhoseObjectTheBarLacksEndsTheGuideAndTheLevelPlaysOn) {
    closeBattle();
    levels["Level_6"] = levels.at("Level_1");
    const nlohmann::json lacking = guideRow(3, 6, "Battle", "BattleProp", 1,
                                            {{"PropID", "Prop_1"},
                                             {"PropUsePos", "4_4"},
                                             {"AwardProp", "Prop_1=1"},
                                             {"SelectedGameObject", "Prop=Prop_1"},
                                             {"SelectedObjectEffectName", "fx_guide02"}});
    clearLogs();
    Page_Battle* page = enterLevel(6, {}, [&] { guideTable({lacking}); });
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([&] { return flow.called("StartGuide 6 Battle") && guidePage() == nullptr; }, 300));
    EXPECT_TRUE(logged("LoadSelectedGameObject error!SelectedGameObject do not find!Id:3"));
    EXPECT_EQ(done(), std::vector<std::int32_t>{3});
    ASSERT_TRUE(waitSwap());
    frames(5);
    EXPECT_TRUE(page->Btn_Pause->getComponent<plat::Button>()->interactable());
    expectReleased();
    EXPECT_FALSE(GuideManager::IsTriggerGuideByLevelId(6, "Battle"));
    // A step with OK whose object is missing is left too: the next step shows.
    guideTable({guideRow(111, 30, "Battle", "BattleStep", 1,
                         {{"ShowOkBtn", 1}, {"SelectedGameObject", "Prop=Prop_99"}}),
                guideRow(112, 30, "Battle", "BattleStep", 2, {{"ShowOkBtn", 1}})});
    start(30);
    ASSERT_NE(guides().CurrentGuideConfig(), nullptr);
    EXPECT_EQ(guides().CurrentGuideConfig()->Id, 112);
    EXPECT_EQ(shown(), std::vector<std::int32_t>{112});
}

// A guided swap that makes no match goes back without the board resolving: the step used to hide
// and wait for good. It is left as a bad step, logged, and the board takes touches again.
TEST_F(GuideOnBoardTest, AGuidedSwapTheBoardTakesBackEndsTheStep) {
    std::optional<std::pair<CellPos, CellPos>> dud;
    for (int r = 0; r < 9 && !dud; ++r)
        for (int c = 0; c + 1 < 9 && !dud; ++c)
            if (pieceTypeAt(c, r) >= 0 && pieceTypeAt(c + 1, r) >= 0 &&
                pieceTypeAt(c, r) != pieceTypeAt(c + 1, r) && !swapMakesMatch({c, r}, {c + 1, r}))
                dud = std::pair{CellPos{c, r}, CellPos{c + 1, r}};
    ASSERT_TRUE(dud.has_value());
    guideTable({guideRow(
        121, 30, "Battle", "BasicMatch", 1,
        {{"SwapPos", cellText(dud->first, dud->second)}, {"SelectPos", cellText(dud->first, dud->second)}})});
    start(30);
    ASSERT_EQ(guides().CurrentGuideType(), EGuideType::BasicMatch);
    clearLogs();
    BattleManager* battle = BattleManager::getInstance();
    const plat::Vec2 from = battle->CellScreenPosition(dud->first.x, dud->first.y);
    const plat::Vec2 to = battle->CellScreenPosition(dud->second.x, dud->second.y);
    runner.input().press(from);
    frames(2);
    runner.input().moveTo(to);
    frames(2);
    runner.input().release(to);
    ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 240)) << "the step waits for good";
    EXPECT_TRUE(logged("引导交换被棋盘退回,跳过引导步骤!config.Id = 121"));
    EXPECT_EQ(battle->LastSwapPos.Item1, dud->first);
    EXPECT_EQ(completions(), 1);
    ASSERT_TRUE(waitSwap());
    expectReleased();
}

// Rows no player could end are left out of the table, logged; a way on keeps them.
TEST_F(GuideOnBoardTest, RowsWithNoWayOnAreLeftOutOfTheTable) {
    struct Case {
        const char* name;
        const char* kind;
        nlohmann::json more;
        bool kept;
    };
    const Case cases[] = {
        {"a dialog step without OK, tap or skip", "BattleStep", nlohmann::json::object(), false},
        {"the same with OK but no dialog to hold it",
         "BattleStep",
         {{"ShowOkBtn", 1}, {"DialogPos", ""}},
         false},
        {"the same with OK in a dialog", "BattleStep", {{"ShowOkBtn", 1}}, true},
        {"the same with a tap anywhere", "BattleStep", {{"CanClickShade", 1}}, true},
        {"the same with skip", "BattleTarget", {{"ShowSkip", 1}}, true},
        {"a swap of two cells side by side", "BasicMatch", {{"SwapPos", "3_4|4_4"}}, true},
        {"a swap of two cells apart", "BasicMatch", {{"SwapPos", "3_4|5_4"}}, false},
        {"a swap of three cells", "BasicMatch", {{"SwapPos", "3_4|4_4|5_4"}}, false},
        {"a double tap of one cell", "BasicMatch", {{"DoubleClickPos", "2_2"}}, true},
        {"a booster step that hands out its booster",
         "BattleProp",
         {{"PropID", "Prop_5"}, {"AwardProp", "Prop_5=1"}},
         true},
        {"a booster step the bar ignores taps for (no reward)", "BattleProp", {{"PropID", "Prop_5"}}, false},
        {"a start-screen booster step", "LevelDetailProp", nlohmann::json::object(), true},
        {"a skill step without OK", "BattleSkill", nlohmann::json::object(), false},
    };
    int id = 130;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guideTable({guideRow(++id, 30, "Battle", c.kind, 1, c.more)});
        clearLogs();
        EXPECT_EQ(GuideManager::GetConfigs(30, "Battle").size(), c.kept ? 1u : 0u);
        EXPECT_EQ(GuideManager::IsTriggerGuideByLevelId(30, "Battle"), c.kept);
        EXPECT_EQ(logged("引导步骤无法继续"), !c.kept);
    }
}

// Fault mends: every bad way out leaves the level playable, logged.
TEST_F(GuideOnBoardTest, RowsOfNoStepKindAreLeftOutAndABadStepMetLaterIsSkipped) {
    guideTable({guideRow(81, 30, "Battle", "battle", 1), guideRow(82, 31, "Battle", "None", 1),
                guideRow(83, 32, "Battle", "BattleStep", 1, {{"ShowOkBtn", 1}}),
                guideRow(84, 32, "Battle", "first_swap", 2),
                guideRow(85, 32, "Battle", "BattleStep", 3, {{"ShowOkBtn", 1}})});
    EXPECT_FALSE(GuideManager::IsTriggerGuideByLevelId(30, "Battle"));
    EXPECT_FALSE(GuideManager::IsTriggerGuideByLevelId(31, "Battle"));
    EXPECT_TRUE(logged("GuideType与已有引导类型不匹配,已忽略,config.Id = 81,GuideType = battle"));
    std::vector<std::int32_t> ids;
    for (const ConfigGuide* row : GuideManager::GetConfigs(32, "Battle")) ids.push_back(row->Id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{83, 85}));
    // A start for a guide of bad rows only: nothing to wait for.
    start(30);
    EXPECT_EQ(completions(), 1);
    expectReleased();
    // A bad step met while the guide runs: the next step shows; as the last step, the guide ends.
    start(32);
    ASSERT_NE(guidePage(), nullptr);
    ConfigGuide bad = *GuideManager::GetConfigs(32, "Battle").front();
    bad.Id = 84;
    bad.GuideType = "battle";
    clearLogs();
    guidePage()->LoadDataByConfig(bad);
    EXPECT_TRUE(logged("加载引导数据失败,GuideType与已有引导类型不匹配,config.Id = 84,GuideType = battle"));
    ASSERT_NE(guides().CurrentGuideConfig(), nullptr);
    EXPECT_EQ(guides().CurrentGuideConfig()->Id, 85);
    guidePage()->LoadDataByConfig(bad);
    ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 60));
    EXPECT_EQ(done(), (std::vector<std::int32_t>{83, 85, 84}));
    EXPECT_EQ(completions(), 2);
    expectReleased();
}

TEST_F(GuideOnBoardTest, CellsTheBoardLacksEndTheGuideAsASkipWould) {
    guideTable(
        {guideRow(91, 30, "Battle", "BasicMatch", 1, {{"SwapPos", "12_3|11_3"}, {"SelectPos", "12_3|11_3"}}),
         guideRow(92, 30, "Battle", "BattleStep", 2, {{"ShowOkBtn", 1}})});
    clearLogs();
    start(30);
    ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 60));
    EXPECT_TRUE(logged("引导格子不在棋盘上,config.Id = 91,cell = 12_3"));
    EXPECT_EQ(done(), (std::vector<std::int32_t>{91, 92}));
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(BattleManager::getInstance()->IsTouchEnabled());
    expectReleased();
}

TEST_F(GuideOnBoardTest, ARefusedStartFreesTheWaitingScreen) {
    guideTable({guideRow(95, 30, "Battle", "BattleStep", 1, {{"ShowOkBtn", 1}})});
    start(40);  // no rows
    EXPECT_TRUE(logged("关卡不存在引导!levelId = 40,triggerTag = Battle"));
    EXPECT_EQ(completions(), 1);
    expectReleased();
    // A start while a step shows is refused and the running guide goes on unchanged.
    start(30);
    ASSERT_NE(guidePage(), nullptr);
    start(30);
    EXPECT_TRUE(logged("开始引导失败！有引导正在进行!CurrentGuideConfig.Id = 95"));
    EXPECT_EQ(guides().CurrentGuideConfig()->Id, 95);
    EXPECT_EQ(completions(), 1);
    // ContinueGuide with no page ever opened does nothing (a fresh manager).
}

TEST_F(GuideOnBoardTest, RestartingTheLevelDuringAStepStartsItsGuideAgain) {
    guideTable({guideRow(96, 30, "Battle", "BasicMatch", 1, {{"SwapPos", "3_4|4_4"}}),
                guideRow(97, 30, "Battle", "BattleStep", 2, {{"ShowOkBtn", 1}, {"DialogPos", "(0,0,0)"}})});
    start(30);
    guidePage()->ContinueGuide();
    ASSERT_TRUE(runUntil(
        [&] { return guides().CurrentGuideConfig() && guides().CurrentGuideConfig()->Id == 97; }, 60));
    MessageDispatcher::SendMessage(nullptr, DispatcherName::RESTART_GAME,
                                   std::any(EnterBattleData{1, ELevelType::Normal, {}, 0}));
    frames(5);
    ASSERT_NE(guides().CurrentGuideConfig(), nullptr);
    EXPECT_EQ(guides().CurrentGuideConfig()->Id, 96);
    EXPECT_TRUE(done().empty());
    EXPECT_EQ(callsStarting("RecordNewbieGuide").size(), 2u);  // not again for the replayed step
    EXPECT_TRUE(windows->IsInteractEnable());
}

TEST_F(GuideOnBoardTest, QuittingTheLevelDuringAStepLeavesNothingHeld) {
    guideTable(
        {guideRow(98, 1, "Battle", "BattleTarget", 1,
                  {{"ShowOkBtn", 1}, {"DialogPos", "(0,0,0)"}, {"DialogIn", "Page_Guide_Dialog_In"}})});
    guides().StartGuide(1, "Battle");
    ASSERT_TRUE(runUntil([&] { return guidePage() && guidePage()->IsPlayingAnimation(); }, 60));
    EXPECT_FALSE(windows->IsInteractEnable());
    // The level is left: every page above the city closes and the battle ends.
    windows->ReturnBack(2, {}, true, true, nullptr);
    frames(3);
    EXPECT_EQ(guidePage(), nullptr);
    EXPECT_TRUE(windows->IsInteractEnable());
    EXPECT_FALSE(guides().IsGuiding());
    EXPECT_FALSE(BattleGuide::IsRunning());
    // Played again: the guide from its first step, nothing completed.
    EXPECT_TRUE(GuideManager::IsTriggerGuideByLevelId(1, "Battle"));
}

// The guide page's class is there, its template is not.
class GuidePageMissingTest : public GuideOnBoardTest {
protected:
    GuidePageMissingTest() { extraTemplates.erase("Page_Guide"); }
};

TEST_F(GuidePageMissingTest, AGuidePageThatFailsToLoadFreesTheWaitingScreen) {
    guideTable({guideRow(99, 30, "Battle", "BattleStep", 1, {{"ShowOkBtn", 1}})});
    start(30);
    ASSERT_TRUE(runUntil([&] { return !guides().IsLoadingPage(); }, 300));
    EXPECT_TRUE(logged("开始引导失败!引导界面加载失败!"));
    EXPECT_EQ(completions(), 1);
    expectReleased();
}

}  // namespace guide_flow_test
}  // namespace m3::test
