// The end-of-level records, the live events' counts of a battle, their counters on the board and
// the win-streak plane.

#include "battle/BattleManager.h"
#include "battle/tests/PropStage.h"
#include "battle/views/BattleCounterItems.h"
#include "battle/views/PlaneSprite.h"

#include "data/EnergyDataManager.h"
#include "data/ServerTimeManager.h"
#include "data/UserData.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {
namespace battle_activity_counts_test {

// Pool types under which the counter views are spawned; the tests count objects by these numbers.
constexpr BattleObjectType kCollectItem = 160;
constexpr BattleObjectType kPKItem = 161;

// A counter widget template: an icon, a number canvas with its text, and (when named) an
// animator with the controller given as a text asset.
std::string counterTemplate(const std::string& name, const std::string& viewClass, const std::string& icon,
                            const std::string& canvas, const std::string& text,
                            const std::string& animatorField, bool animator,
                            const std::string& animatorAt = "") {
    // The animator sits on the root unless a child is named: "BattleAnHourPK" with "Ani" gives the
    // path "BattleAnHourPK/Ani".
    const std::string animNode = animatorAt.empty() ? name : name + "/" + animatorAt;
    // Connects the view's fields to nodes by path. The field names differ from view to view, so
    // they are passed in and written as JSON keys.
    std::string fields = R"(, ")" + icon + R"(": {"ref": ")" + name + R"(/Icon"}, ")" + canvas +
                         R"(": {"ref": ")" + name + R"(/Num"}, ")" + text + R"(": {"ref": ")" + name +
                         R"(/Num/Text"})";
    // Without an animator the field is left out altogether, which yields a view that has nothing
    // to play its animation with.
    if (animator)
        fields += R"(, ")" + animatorField + R"(": {"ref": ")" + animNode + R"(", "component": "Animator"})";
    std::string rootComponents = R"([{"type": ")" + viewClass + "\"" + fields + "}";
    // The animator component must stand on the node its reference names: here on the root, or
    // further down on the extra child.
    if (animator && animatorAt.empty())
        rootComponents += R"(, {"type": "Animator", "controller": "Counter_Controller"})";
    rootComponents += "]";
    std::string children = R"([{"name": "Icon", "components": [{"type": "SpriteRenderer"}]},
        {"name": "Num", "components": [{"type": "Canvas"}], "children": [{"name": "Text", "components": [{"type": "Text"}]}]})";
    if (animator && !animatorAt.empty())
        children += R"(, {"name": ")" + animatorAt +
                    R"(", "components": [{"type": "Animator", "controller": "Counter_Controller"}]})";
    children += "]";
    return R"({"format": 1, "root": {"name": ")" + name + R"(", "components": )" + rootComponents +
           R"(, "children": )" + children + "}}";
}

// The tests' waiting times depend on these lengths. The breath state loops and so never ends by
// itself, while the in and out states last 0.2 s.
constexpr const char* kCounterController = R"({"name": "Counter_Controller", "default": "idle", "states": [
    {"name": "idle", "length": 1.0, "loop": true},
    {"name": "BattleCollectitem_Ani", "length": 0.5, "loop": false},
    {"name": "BattleAnHourPK_ani_in", "length": 0.2, "loop": false},
    {"name": "BattleAnHourPK_ani_breath", "length": 0.5, "loop": true},
    {"name": "BattleAnHourPK_ani_out", "length": 0.2, "loop": false}]})";

// The lives manager's stored record, in memory.
class MemoryEnergyStore final : public EnergyRecordStore {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        auto it = values.find(std::string(key));
        // An unknown key gives an empty optional, which stays distinct from a stored empty string.
        // The cast gives both branches one type.
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }
    // Erasing a key that is not there does nothing.
    void Delete(std::string_view key) override { values.erase(std::string(key)); }
    std::map<std::string, std::string> values;
};

// Adds counter templates and a pool count to the prop stage; tests that never look at a counter
// use the plain play() instead.
class BattleActivityCountsTest : public test::PropStage {
protected:
    // The flag removes the animator from the collection counter alone; the two other counters keep
    // theirs.
    BattleManager& playWithCounters(bool collectAnimates = true) {
        Templates extra;
        extra.emplace("BattleCollectItem",
                      counterTemplate("BattleCollectItem", "BattleCollectItem", "_collectIcon", "_numCanvas",
                                      "_collectNum", "_animator", collectAnimates));
        extra.emplace("BattleAnHourPKItem",
                      counterTemplate("BattleAnHourPKItem", "BattleAnHourPKItem", "_icon", "_numCanvas",
                                      "_txt_Num", "_animator", true));
        extra.emplace("BattleAnHourPK", counterTemplate("BattleAnHourPK", "BattleAnHourPK", "_icon",
                                                        "_numCanvas", "_num", "_ani", true, "Ani"));
        return play(extra, true, {{"Counter_Controller", kCounterController}});
    }
    // Counts objects out of the pool now, so it drops back to zero once counters have returned,
    // unlike the watch's record of spawns.
    int out(BattleObjectType type) {
        int n = 0;
        for (plat::Component* c : pools().SpawnedComponents(false))
            n += pools().SpawnedType(*c) == type ? 1 : 0;
        return n;
    }
};

TEST_F(BattleActivityCountsTest, AWinBelowOneStarRecordsItsErrorBeforeTheEnd) {
    BattleManager& manager = play();
    struct Case {
        std::int32_t endType, star;
        bool error;
    };
    // The error needs both conditions: end type 88 with no star. One star, or type 90 with none,
    // leaves just the end record.
    const Case cases[] = {{88, 0, true}, {88, 1, false}, {90, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        // Positions in the journal are checked below, so entries from the previous case must go
        // first.
        journal.clear();
        manager.DoGameOverRecord(c.endType, c.star, 500, false);
        ASSERT_EQ(journal.size(), c.error ? 2U : 1U);
        if (c.error) {
            // The entry names level 1, the score needed for one star and the score reached, 500,
            // and stands before the end record.
            EXPECT_EQ(journal[0], "one star error 1 " +
                                      std::to_string(GameDirector::getInstance().getOneStarScore()) + " 500");
        }
        EXPECT_EQ(journal.back().rfind("end 1 " + std::to_string(c.endType), 0), 0U);
    }
}

TEST_F(BattleActivityCountsTest, TheEndRecordCarriesTheFirstThreeTargetsAndTheAccountAge) {
    // The level has to be in place before play(), which builds the board from it.
    levels["Level_1"] = test::boardLevel(9, 9);
    BattleManager& manager = play();
    services.createdMs = 1'000'000'000'000;  // 10^9 s after 1970
    // One successful use of a prop is what makes the helper count 1 in the end record.
    props().OnPropUseSuccess("Prop_5", true);
    manager.DoGameOverRecord(BattleManager::kEndGivenUp, 1, 300, false);
    ASSERT_EQ(services.ends.size(), 1U);
    // The record has three target slots; with one target on the board, the other two stay zero.
    // The creation time is kept as an age, now minus creation, in seconds.
    const LevelEndRecord& end = services.ends.front();
    EXPECT_EQ(end.targets[0].total, 24);  // the board's one target
    EXPECT_EQ(end.targets[1].total, 0);
    EXPECT_EQ(end.targets[2].complete, 0);
    EXPECT_EQ(end.usedHelperCount, 1);
    // Milliseconds from the server, seconds in the record.
    EXPECT_NEAR(static_cast<double>(end.createTime),
                static_cast<double>(ServerTimeManager::NowSeconds() - 1'000'000'000), 2.0);
}

// The start record carries the level's kind and the player's lives.
TEST_F(BattleActivityCountsTest, TheStartRecordCarriesTheEndlessFlagAndThePlayersEnergy) {
    // Entered without starting, so the lives and the level type can be set first; StartGame() then
    // writes the first start record from them.
    BattleManager& manager = play({}, false);
    ASSERT_NE(user, nullptr);
    // The clock always gives the same second, so 600 s of infinite lives are still exactly 600
    // when the record is made.
    EnergyDataManager energy([] { return std::int64_t{1'700'000'000}; },
                             std::make_shared<MemoryEnergyStore>());
    user->InstallEnergy(energy, UserDataManager::EnergyParameters{5, 100});
    UserData record;
    record.Energy = 3;
    user->LoadUserData(record, false);
    user->SetInfiniteEnergyLeftTime(600);
    manager.BattleData.LevelType = ELevelType::EndlessMode;
    manager.StartGame();
    ASSERT_EQ(services.starts.size(), 1U);
    const LevelStartRecord& start = services.starts.front();
    EXPECT_TRUE(start.endless);
    EXPECT_EQ(start.levelId, 1);
    EXPECT_EQ(start.remainEnergy, 3);
    EXPECT_EQ(start.remainInfiniteTime, 600);  // the lives manager's clock stands still

    user->StopInfiniteEnergy();
    manager.BattleData.LevelType = ELevelType::Normal;
    // Writes a second record directly, without another start, to show that flag and remaining time
    // are read anew for each record.
    manager.DoLevelStartRecord();
    ASSERT_EQ(services.starts.size(), 2U);
    EXPECT_FALSE(services.starts[1].endless);
    EXPECT_EQ(services.starts[1].remainInfiniteTime, 0);
}

// The give-up tips ask the event which award row the payout so far would complete.
TEST_F(BattleActivityCountsTest, TheCollectionProgressAsksTheEventWithThePayoutSoFar) {
    levelRow(R"j({"Id":1,"HardLevel":1})j");
    services.collectOn = true;
    services.collectKind = BattleManager::kCollectRedChess;
    BattleManager& manager = play();
    // Four red pieces in a level with HardLevel 1 count three times, so the payout so far is 12.
    manager.CheckCollectActivityItemAnimation(PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_None,
                                              {}, 4, false);
    GameDirector::getInstance().resetStepLimit(7);  // moves left count only at game over
    // The payout is 12, so a row that needs 13 gives no result, while one at 12 is returned.
    services.awardAt = 13;
    EXPECT_FALSE(manager.GetCollectionProgress().has_value());
    services.awardAt = 12;
    const std::optional<ActivityCollectionAwardConfigData> row = manager.GetCollectionProgress();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->collection_count, 12);
    using Ask = test::EventServices::AwardAsk;
    // Both questions carry the same values. The 7 moves left are passed on beside the 12 and are
    // not added to it.
    EXPECT_EQ(services.awardAsks, (std::vector<Ask>{{12, 7, BattleManager::kCollectRedChess},
                                                    {12, 7, BattleManager::kCollectRedChess}}));

    // Without the event's side the progress is none.
    BattleManager::SetServices({&services, nullptr, &services, &seen});
    EXPECT_FALSE(manager.GetCollectionProgress().has_value());
    // Puts the full set back after the check without the event's side.
    BattleManager::SetServices({&services, &services, &services, &seen});
}

TEST_F(BattleActivityCountsTest, ADeclinedContinueWithoutACacheRecordsZeroStarsAndScore) {
    BattleManager& manager = play();
    // This shorter call takes stars and score from the cached game-over data; with nothing cached
    // it records zeros.
    manager.DoGameOverRecord(BattleManager::kEndLost, false);
    ASSERT_EQ(services.ends.size(), 1U);
    EXPECT_EQ(services.ends[0].star, 0);
    EXPECT_EQ(services.ends[0].score, 0);
    // Once 2 stars and 1200 points are cached, the same call records them.
    manager.CacheGameOverData(2, 1200);
    manager.DoGameOverRecord(BattleManager::kEndLost, false);
    EXPECT_EQ(services.ends[1].star, 2);
    EXPECT_EQ(services.ends[1].score, 1200);
}

TEST_F(BattleActivityCountsTest, PayoutsMultiplyByTheLevelsHardnessAndAddTheMovesLeft) {
    levelRow(R"j({"Id":1,"HardLevel":1})j");
    services.collectOn = true;
    struct Case {
        std::int32_t kind;
        ELevelType levelType;
        std::int32_t payout;
        std::int32_t pk;
    };
    // Twelve items and 7 moves left. Red pieces: moves count 5 each, so (12 + 35) x 3 = 141. Fish:
    // moves count 1 each, so (12 + 7) x 3 = 57. In endless mode the red payout is not multiplied
    // and stays 47, while the PK count is 141 in all three cases.
    const Case cases[] = {{BattleManager::kCollectRedChess, ELevelType::Normal, 141, 3 * (12 + 35)},
                          {BattleManager::kCollectFish, ELevelType::Normal, 57, 3 * (12 + 35)},
                          {BattleManager::kCollectRedChess, ELevelType::EndlessMode, 47, 3 * (12 + 35)}};
    BattleManager& manager = play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payout);
        services.collectKind = c.kind;
        manager.BattleData.LevelType = c.levelType;
        manager.RestartGame();  // the counts start again with the event's kind
        // The fish event goes by the piece's effect and the red event by its colour, so the same
        // piece kind serves both once the effect fits.
        const PiecesEffectType effect = c.kind == BattleManager::kCollectFish
                                            ? PiecesEffectType::PiecesEffect_Fish
                                            : PiecesEffectType::PiecesEffect_None;
        manager.CheckCollectActivityItemAnimation(PiecesType::PiecesType_A, effect, {}, 12, false);
        manager.AddAnHourPKItemCount(12);
        // Set after the restart, so that the 7 moves are what the payout sees.
        GameDirector::getInstance().resetStepLimit(7);
        // Without the moves left, the count is just the items times the hardness: 36, or 12 in
        // endless mode.
        EXPECT_EQ(manager.GetCollectItemCount(false), (c.levelType == ELevelType::EndlessMode ? 1 : 3) * 12);
        EXPECT_EQ(manager.GetCollectItemCount(true), c.payout);
        EXPECT_EQ(manager.GetAnHourPKItemCount(true), c.pk);
    }
}

TEST_F(BattleActivityCountsTest, OnlyTheEventsPiecesCountAndTheFirstMoveToEffectItemEndsTheCount) {
    services.collectOn = true;
    services.collectKind = BattleManager::kCollectFish;
    BattleManager& manager = playWithCounters();
    // A piece without the fish effect neither counts nor brings up a counter while the fish event
    // runs.
    manager.CheckCollectActivityItemAnimation(PiecesType::PiecesType_B, PiecesEffectType::PiecesEffect_None,
                                              {}, 5, false);
    EXPECT_EQ(manager.CollectItemCountRaw(), 0);
    EXPECT_EQ(out(kCollectItem), 0);
    // Five fish from one call add 5 to the count but show a single counter.
    manager.CheckCollectActivityItemAnimation(PiecesType::PiecesType_B, PiecesEffectType::PiecesEffect_Fish,
                                              {}, 5, false);
    EXPECT_EQ(manager.CollectItemCountRaw(), 5);
    EXPECT_EQ(out(kCollectItem), 1);
    // The move-to-effect phase: its items fly, none is added, and counting stops for good.
    manager.CheckCollectActivityItemAnimation(PiecesType::PiecesType_C, PiecesEffectType::PiecesEffect_None,
                                              {}, 1, true);
    EXPECT_EQ(manager.CollectItemCountRaw(), 5);
    EXPECT_FALSE(manager.CollectIsAddScore());
    EXPECT_EQ(out(kCollectItem), 2);
    // A fish that would have counted before no longer does, because the previous call closed the
    // count.
    manager.CheckCollectActivityItemAnimation(PiecesType::PiecesType_B, PiecesEffectType::PiecesEffect_Fish,
                                              {}, 5, false);
    EXPECT_EQ(manager.CollectItemCountRaw(), 5);
    EXPECT_TRUE(runUntil([&] { return out(kCollectItem) == 0; }, 60));
}

TEST_F(BattleActivityCountsTest, ACounterWhoseAnimationCannotPlayGoesBackAtOnce) {
    services.collectOn = true;
    services.collectKind = BattleManager::kCollectRedChess;
    // The collection counter gets no animator, so no animation end will ever come to send it back.
    BattleManager& manager = playWithCounters(false);
    manager.CheckCollectActivityItemAnimation(PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_None,
                                              {}, 3, false);
    EXPECT_EQ(manager.CollectItemCountRaw(), 3);
    // The watch shows that a counter did spawn, and the pool shows it already returned, without
    // time passing. The count itself is kept.
    EXPECT_EQ(seen.count(seen.spawns, kCollectItem), 1);
    EXPECT_EQ(out(kCollectItem), 0);
}

TEST_F(BattleActivityCountsTest, SilverCountsOnlyInABonusLevel) {
    BattleManager& manager = play();
    // In a level that is not a bonus level the call is ignored, so these 4 must not turn up in the
    // later total.
    manager.AddBonusLevelSilverCount(4);
    EXPECT_EQ(manager.GetBonusLevelSilverCount(), 0);
    manager.BattleData.LevelType = ELevelType::Bonus;
    manager.AddBonusLevelSilverCount(4);
    // Without an argument one is added, so 4 + 1 gives 5.
    manager.AddBonusLevelSilverCount();
    EXPECT_EQ(manager.GetBonusLevelSilverCount(), 5);
}

TEST_F(BattleActivityCountsTest, APKItemPopsUpAtItsCellAndGoesWhenItsAnimationEnds) {
    BattleManager& manager = playWithCounters();
    manager.CheckAnHourPKActivityItemAnimation({1.0f, 2.0f, 0.0f});
    ASSERT_EQ(out(kPKItem), 1);
    // Longer than the counter's animation, whose end is what returns the item to the pool.
    idle(0.6);
    EXPECT_EQ(out(kPKItem), 0);
}

TEST_F(BattleActivityCountsTest, APKScoreCountsUpFromZeroOneUnitAboveItsPoint) {
    playWithCounters();
    struct Case {
        std::int32_t score;
        const char* half;
    };
    // A score of 12 is checked by range half-way through. For 0 no value lies strictly between
    // start and end, so its text is compared directly.
    const Case cases[] = {{12, nullptr}, {0, "+0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        auto* pop = pools().SpawnComponent<BattleAnHourPK>(162, true);
        ASSERT_NE(pop, nullptr);
        pop->InitData({{1.0f, 2.0f, 0.0f}, c.score});
        EXPECT_EQ(pop->_num->text(), "+0");
        // The point is at y 2 and the counter stands one unit higher, at 3.
        EXPECT_NEAR(pop->node().transform().localPosition().y, 3.0f, 1e-5f);
        idle(1.0);
        if (c.score == 12) {
            // Drops the plus sign before reading the number. After 1 s the count must be under
            // way, above 0 and below 12.
            const std::int32_t shown = std::stoi(pop->_num->text().substr(1));
            EXPECT_GT(shown, 0);
            EXPECT_LT(shown, 12);
        } else {
            EXPECT_EQ(pop->_num->text(), c.half);
        }
        // A little over two seconds in total, by which time the full score must be shown.
        idle(1.05);
        EXPECT_EQ(pop->_num->text(), "+" + std::to_string(c.score));
        idle(0.3);  // out, then back to the pool
        EXPECT_EQ(out(162), 0);
    }
}

// ---- The win-streak plane ----

constexpr const char* kPlaneTemplate = R"({"format": 1, "root": {"name": "PlaneSprite",
    "components": [{"type": "SpriteRenderer"}, {"type": "PlaneSprite"}], "children": [
    {"name": "awardPar", "children": [
        {"name": "icon_0", "components": [{"type": "SpriteRenderer"}]},
        {"name": "icon_1", "components": [{"type": "SpriteRenderer"}]},
        {"name": "icon_2", "components": [{"type": "SpriteRenderer"}]}]},
    {"name": "fxPar"}]}})";

TEST_F(BattleActivityCountsTest, PlaneIconsSpreadByTheirCount) {
    struct Case {
        std::size_t index, count;
        float x;
    };
    // Three icons stand one unit apart around the centre. Two leave the centre free and stand at
    // -1 and 1, and a single icon is centred.
    const Case cases[] = {{0, 3, -1.0f}, {1, 3, 0.0f}, {2, 3, 1.0f},
                          {0, 2, -1.0f}, {1, 2, 1.0f}, {0, 1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
        EXPECT_EQ(PlaneSprite::IconOffset(c.index, c.count).x, c.x);
    }
}

TEST_F(BattleActivityCountsTest, ThePlaneIsMadeOnceAndCarriesTwoPropsToTheirPieces) {
    BattleManager& manager = play({{"PlaneSprite", kPlaneTemplate}});
    // Two props use the first two of the plane's three icons; the third must be hidden.
    manager.PlayContinuousPlaneIntoAni({"Prop_12", "Prop_13"});
    PlaneSprite* plane = manager.Plane();
    ASSERT_NE(plane, nullptr);
    EXPECT_NEAR(plane->node().transform().localPosition().z, 10.0f, 1e-5f);
    EXPECT_TRUE(plane->Icon(0)->activeSelf());
    EXPECT_TRUE(plane->Icon(1)->activeSelf());
    EXPECT_FALSE(plane->Icon(2)->activeSelf());
    manager.PlayContinuousPlaneIntoAni({"Prop_12", "Prop_13"});
    EXPECT_EQ(manager.Plane(), plane);  // reused, not loaded again
    Pieces* a = pieceAt(1, 1);
    Pieces* b = pieceAt(7, 7);
    // The pieces get their effects before the flight; the special views at their cells are checked
    // once the icons have arrived.
    a->changePiecesEffect(PiecesEffectType::PiecesEffect_Bomb);
    b->changePiecesEffect(PiecesEffectType::PiecesEffect_Vertical);
    manager.PlayContinuousPlaneOutAni({a, b});
    EXPECT_TRUE(plane->IsInPieceFly());
    plane->DoCheckAwardPropFly();  // the template's later call starts nothing more
    idle(1.0 + 0.4);               // half-way out to their places: -1 and +1 from the centre
    EXPECT_LT(plane->Icon(0)->transform().localPosition().x, -0.5f);
    EXPECT_GT(plane->Icon(1)->transform().localPosition().x, 0.5f);
    // Brings the total to 2.7 s, enough for both icons to land, the pieces to show their special
    // views and the plane to hide.
    idle(1.3);
    EXPECT_NE(viewAt<SpecialPieceBase>(1, 1), nullptr);
    EXPECT_NE(viewAt<SpecialPieceBase>(7, 7), nullptr);
    EXPECT_FALSE(plane->node().activeSelf());
}

TEST_F(BattleActivityCountsTest, AFlightWithNoPiecesHidesThePlane) {
    BattleManager& manager = play({{"PlaneSprite", kPlaneTemplate}});
    manager.PlayContinuousPlaneIntoAni({"Prop_12"});
    PlaneSprite* plane = manager.Plane();
    ASSERT_NE(plane, nullptr);
    // Called with no pieces handed over beforehand, so no icon has anywhere to fly. The plane
    // stays visible at first and is hidden about a second later.
    plane->DoCheckAwardPropFly();
    EXPECT_TRUE(plane->node().activeSelf());
    idle(1.05);
    EXPECT_FALSE(plane->node().activeSelf());
}

}  // namespace battle_activity_counts_test
}  // namespace m3
