/*
 * Checks the preload plan as plain data, through static calls with no battle running, and then the
 * pools of battles entered on a test stage. The plan tests read log text through a writer
 * installed for each test. The live tests call start to supply templates and enter to begin a
 * battle, then take and return copies through pools() and look at the pools by asset name through
 * poolService. A test that plays several battles in one body quits each and runs frames before
 * entering the next. Later tests cover delayed effect steps, the board's cover fade and the sounds
 * preloaded for a battle.
 */
#include "battle/BattlePoolManager.h"

#include "battle/BattlePoolHelper.h"
#include "battle/tests/BattleStage.h"
#include "battle/views/ChessBoardTileSprite.h"
#include "battle/views/PieceMaskSprite.h"
#include "battle/views/PieceSprite.h"

#include "resources/CachedAssetInfo.h"
#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace battle_pool_manager_test {

using Counts = OrderedMap<MyElement, std::int32_t>;

std::map<BattleObjectType, std::int32_t> countsOf(const BattlePreloadPlan& plan) {
    std::map<BattleObjectType, std::int32_t> counts;
    for (const BattlePrefabPreloadData& entry : plan.entries) counts[entry.ObjectType] = entry.PreloadCount;
    return counts;
}

class BattlePoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The writer captures this fixture, so it must be removed before the fixture is destroyed,
        // or a later log line would write into freed vectors. TearDown does that.
        LogUtil::SetWriter([this](LogSeverity severity, std::string_view text) {
            logged_.emplace_back(text);
            // An error lands in both lists. A test can so demand that a message was logged and,
            // separately, that nothing was logged as an error.
            if (severity == LogSeverity::Error) errors_.emplace_back(text);
        });
    }
    void TearDown() override { LogUtil::Reset(); }
    bool loggedContaining(std::string_view part) const {
        for (const std::string& line : logged_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logged_;
    std::vector<std::string> errors_;
};

TEST_F(BattlePoolManagerTest, TilesAndMasksArePlannedPerBoard) {
    struct Case {
        std::int32_t boards;
        std::int32_t tiles;
        std::int32_t masks;
    };
    // Zero boards are planned like one. Each board takes 243 tiles and 81 masks, so three boards
    // give 3 x 243 = 729 and 3 x 81 = 243.
    for (const Case& c : {Case{0, 243, 81}, Case{1, 243, 81}, Case{3, 729, 243}}) {
        SCOPED_TRACE(c.boards);
        const auto counts = countsOf(BattlePoolManager::GetPreloadDatas(Counts(), c.boards, false));
        EXPECT_EQ(counts.at(164), c.tiles);
        EXPECT_EQ(counts.at(163), c.masks);
        // This row does not scale with the number of boards: it stays at 250 in all three cases.
        EXPECT_EQ(counts.at(159), 250);
        EXPECT_EQ(counts.size(), 62U);  // the fixed rows only
    }
}

TEST_F(BattlePoolManagerTest, ElementsAddTheirObjectsTimesTheirMultiple) {
    Counts counts;
    counts[MyElement::Ele_Egg] = 4;
    counts[MyElement::Ele_Jam] = 2;
    counts[MyElement::Ele_Cat] = 5;    // no source entry
    counts[MyElement::Ele_Honey] = 0;  // nothing of it
    const BattlePreloadPlan plan = BattlePoolManager::GetPreloadDatas(counts, 1, false);
    const auto planned = countsOf(plan);
    // The row's multiple is five, so 4 eggs give 4 x 5 = 20. The next line's type has the same
    // factor, while 207 and 86 are planned one per egg.
    EXPECT_EQ(planned.at(56), 20);  // Effect_Egg_Fly, five per egg
    EXPECT_EQ(planned.at(57), 20);
    EXPECT_EQ(planned.at(207), 4);
    EXPECT_EQ(planned.at(86), 4);
    EXPECT_EQ(planned.at(142), 10);  // a fixed count wins over the element count
    EXPECT_EQ(planned.at(226), 81);
    EXPECT_EQ(planned.at(128), 10);
    EXPECT_FALSE(planned.contains(88));
    EXPECT_FALSE(planned.contains(201));
    // 62 fixed rows, four from the eggs and three from the jam. The other two elements add no row
    // at all, rather than rows with a count of zero.
    EXPECT_EQ(plan.entries.size(), 62U + 4U + 3U);
    // Plan order: the fixed rows, then each element's objects in its source order.
    EXPECT_EQ(plan.entries[62].ObjectType, 207);
    // The fixed rows take indices 0 to 61 and the eggs' four rows 62 to 65, so the jam's first row
    // is at 66. This order is part of what is checked, which is why the plan is read here instead
    // of the sorted map.
    EXPECT_EQ(plan.entries[63].ObjectType, 56);
    EXPECT_EQ(plan.entries[66].ObjectType, 142);
    EXPECT_EQ(plan.entries[62].AssetName, "ElementEgg");
    EXPECT_EQ(plan.totalCount() > 0, true);
}

// Both elements name type 100, and whichever comes first in the counts sets its number: 3 x 2 = 6
// with the mail box first, 7 x 2 = 14 with the dog food first. The second claim is refused and
// logged, not added on top.
TEST_F(BattlePoolManagerTest, ASharedObjectIsPlannedOnceForTheFirstElement) {
    struct Case {
        std::vector<std::pair<MyElement, std::int32_t>> order;
        std::int32_t mailTrail;
    };
    const Case cases[] = {
        {{{MyElement::Ele_MailBox, 3}, {MyElement::Ele_DogFood, 7}}, 6},
        {{{MyElement::Ele_DogFood, 7}, {MyElement::Ele_MailBox, 3}}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mailTrail);
        // Without this the message of the first case would still be there and satisfy the check of
        // the second.
        logged_.clear();
        Counts counts;
        // Insertion order matters here, since the plan walks the counts in the order in which the
        // elements were added.
        for (const auto& [element, count] : c.order) counts[element] = count;
        const auto planned = countsOf(BattlePoolManager::GetPreloadDatas(counts, 1, false));
        EXPECT_EQ(planned.at(100), c.mailTrail);
        EXPECT_TRUE(loggedContaining("AddPreloadCountInfo error,100 already exist in preload pool"));
    }
}

// Rows shared by design are no error: a fixed row an element names too (the small bomb burst of
// the jelly bomb), and the one level-sprite view of several element kinds (the first kind's count).
TEST_F(BattlePoolManagerTest, ASharedRowIsNoError) {
    Counts counts;
    counts[MyElement::Ele_WoodBox] = 9;
    counts[MyElement::Ele_JellyBomb] = 2;
    counts[MyElement::Ele_Fly] = 4;
    const auto planned = countsOf(BattlePoolManager::GetPreloadDatas(counts, 1, false));
    EXPECT_EQ(planned.at(2), 20) << "the fixed count";
    // The multiple is read from the prefab table, so this expectation follows a change there. The
    // wood box is inserted first, so its 9 is the count that gets multiplied.
    EXPECT_EQ(planned.at(234), 9 * BattlePoolHelper::BattlePrefabs().at(234).Multiple)
        << "counted for the first kind";
    EXPECT_TRUE(loggedContaining("AddPreloadCountInfo error,2 already exist in preload pool"));
    EXPECT_TRUE(loggedContaining("AddPreloadCountInfo error,234 already exist in preload pool"));
    // The two messages above contain the word "error" but are logged at another severity, so the
    // list of real errors has to stay empty.
    EXPECT_EQ(errors_, std::vector<std::string>{});
}

// The two plans differ in their last argument alone. When it is false the row is absent, not
// planned with a count of zero.
TEST_F(BattlePoolManagerTest, MoveLineTipsComeWithSeveralMoveDirectionsAtTheirFixedCount) {
    EXPECT_FALSE(countsOf(BattlePoolManager::GetPreloadDatas(Counts(), 1, false)).contains(172));
    EXPECT_EQ(countsOf(BattlePoolManager::GetPreloadDatas(Counts(), 1, true)).at(172), 81);
}

TEST_F(BattlePoolManagerTest, RefusedRowsAreLoggedAndLeaveThePlanAlone) {
    BattlePreloadPlan plan;
    EXPECT_FALSE(BattlePoolManager::AddPreloadCountInfo(plan, 53, 1));
    EXPECT_TRUE(
        loggedContaining("AddPreloadCountInfo error,53 is not exist in BattlePoolHelper.BattlePrefabs!"));
    EXPECT_FALSE(BattlePoolManager::AddPreloadCountInfo(plan, 56, 0));
    EXPECT_TRUE(loggedContaining("AddPreloadCountInfo error,56 preload count is 0"));
    EXPECT_TRUE(BattlePoolManager::AddPreloadCountInfo(plan, 56, 2));
    // The type is already in the plan, so this is refused and the first count stands: 2 x 5 = 10,
    // not 45 from this call nor 55 from both together.
    EXPECT_FALSE(BattlePoolManager::AddPreloadCountInfo(plan, 56, 9));
    // An ASSERT, because the next line indexes the list and must not run if the refused calls left
    // it empty.
    ASSERT_EQ(plan.entries.size(), 1U);
    EXPECT_EQ(plan.entries[0].PreloadCount, 10);
    // A huge count from a level file saturates instead of wrapping.
    EXPECT_TRUE(BattlePoolManager::AddPreloadCountInfo(plan, 57, INT32_MAX));
    // Type 57 has a multiple above one, so INT32_MAX times it does not fit in 32 bits. The count
    // is held at the largest value; a wrapped one could turn negative or small.
    EXPECT_EQ(plan.entries[1].PreloadCount, INT32_MAX);
}

// ---- Live pools over real templates ----

namespace live {

using test::particleTemplate;
using test::spriteViewTemplate;

// Base for the tests that need a running battle. The stage supplies the pool service, the log
// record, the element root and the cover that the tests look at.
class BattlePoolsTest : public test::BattleStage {
protected:
    // The three board sprites, two particles; every other row of the plan has no template.
    void startWithBoardSprites() {
        // Each key is an asset name from the plan and also the name FindPool takes. A planned row
        // whose name is not listed here gets a log line and no pool, which one of the tests relies
        // on.
        start({{"PieceSprite", spriteViewTemplate("PieceSprite", "PieceSprite")},
               {"ChessBoardTileSprite", spriteViewTemplate("ChessBoardTileSprite", "ChessBoardTileSprite")},
               {"PieceMaskSprite", spriteViewTemplate("PieceMaskSprite", "PieceMaskSprite")},
               {"fx_boom_small", particleTemplate("fx_boom_small", 0.5)},
               {"fx_notice_frame", particleTemplate("fx_notice_frame", 0.25, true)}});
    }
    // Counts matching lines, not matches within a line. It is used where a message must appear
    // exactly once, which a plain contains check could not tell.
    int loggedCount(std::string_view part) const {
        int n = 0;
        for (const auto& line : logs.lines()) n += line.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // These are keys of the prefab table, the same numbers that the plan tests use: 159 is planned
    // 250 times, 163 81 times and 164 243 times for one board.
    static constexpr BattleObjectType kPieceSprite = 159;
    static constexpr BattleObjectType kMask = 163;
    static constexpr BattleObjectType kTile = 164;
    static constexpr BattleObjectType kBombSmall = 2;
};

TEST_F(BattlePoolsTest, ThePlanIsBuiltAsPoolsOfItsCountsAndMissingTemplatesGetNone) {
    startWithBoardSprites();
    enter(1);
    const struct {
        const char* pool;
        int capacity;
    } cases[] = {
        {"ChessBoardTileSprite", 243}, {"PieceMaskSprite", 81}, {"PieceSprite", 250}, {"fx_boom_small", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool);
        ComponentPool* pool = poolService->FindPool(c.pool);
        ASSERT_NE(pool, nullptr);
        // Capacity comes from the plan for one board. An equal number of spawnable copies shows
        // that the pool is already filled and that none of its copies is out when enter returns.
        EXPECT_EQ(pool->Capacity(), c.capacity);
        EXPECT_EQ(pool->GetCanSpawnCount(), c.capacity);  // filled before the callback
    }
    EXPECT_TRUE(pools().HasPool(kTile));
    // A missing template costs just its own type: the tile pool checked above was still built, and
    // the load still reaches its end message below.
    EXPECT_FALSE(pools().HasPool(3));  // fx_boom_big has no template
    EXPECT_EQ(poolService->FindPool("fx_boom_big"), nullptr);
    EXPECT_EQ(loggedCount("CreateObjectPools error,fx_boom_big Object is null"), 1);
    // Its spawns answer none; the missing pool is logged once, however often it is asked for.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pools().SpawnComponent<ParticleEntity>(3, true), nullptr);
    EXPECT_EQ(loggedCount("SpawnObject error,3 do not exist in ObjectPoolManager"), 1);
    EXPECT_TRUE(logs.contains("LoadBattlePool end"));
}

TEST_F(BattlePoolsTest, SpawnsAnswerByKeyAndClass) {
    startWithBoardSprites();
    enter(1);
    struct Case {
        BattleObjectType type;
        bool wantParticle;  // else a PieceSprite is asked for
        bool answered;
        const char* log;
    };
    const Case cases[] = {
        {kPieceSprite, false, true, nullptr},
        {kBombSmall, true, true, nullptr},
        {53, true, false, "SpawnObject error,53 do not exist in BattlePoolHelper.BattlePrefabs"},
        {145, true, false, "SpawnObject error,145 do not exist in BattlePoolHelper.BattlePrefabs"},
        {186, false, false, "SpawnObject error,186 do not exist in BattlePoolHelper.BattlePrefabs"},
        {kTile, false, false, "is not type"},  // a tile is not a piece view
    };
    // Covers a pool that answers, keys absent from the prefab table, and a pool whose copies are
    // of another class than the one asked for. A refusal returns null and leaves the count of
    // copies out unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Answered copies stay out for the rest of the loop, so each case is measured against the
        // count just before it, not against zero.
        const std::size_t outBefore = pools().SpawnedCount(true);
        // The two spawn calls return pointers to different classes. Casting one to the common base
        // gives the conditional expression a single type, and the other converts to it.
        plat::Component* got =
            c.wantParticle
                ? static_cast<plat::Component*>(pools().SpawnComponent<ParticleEntity>(c.type, true))
                : pools().SpawnComponent<PieceSprite>(c.type, true);
        EXPECT_EQ(got != nullptr, c.answered);
        if (c.log != nullptr) {
            EXPECT_TRUE(logs.contains(c.log));
        }
        if (got != nullptr) {
            EXPECT_EQ(got->node().parent(), elementRoot);
            EXPECT_EQ(pools().SpawnedType(*got), c.type);
            EXPECT_EQ(pools().SpawnedCount(true), outBefore + 1);
        } else {
            EXPECT_EQ(pools().SpawnedCount(true), outBefore);  // a refused copy went back
        }
    }
    // The request for a tile as a piece view must not leak a copy: the pool offers its full 243
    // again.
    EXPECT_EQ(poolService->FindPool("ChessBoardTileSprite")->GetCanSpawnCount(), 243);
}

// Returning a copy leaves its transform as it was. The next spawn decides: with the flag set,
// position, scale and rotation go back to their defaults, otherwise the values of the earlier use
// are still there.
TEST_F(BattlePoolsTest, ATransformIsResetOnlyWithSetDefaultValue) {
    startWithBoardSprites();
    enter(1);
    struct Case {
        bool setDefaultValue;
        plat::Vec3 position;
        plat::Vec3 scale;
    };
    const plat::Vec3 moved{1.5f, -2.0f, 0.25f};
    const plat::Vec3 scaled{0.5f, 0.75f, 1.0f};
    const Case cases[] = {{true, {0, 0, 0}, {1, 1, 1}}, {false, moved, scaled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setDefaultValue);
        // Spawned with a reset, so each case starts from default values whatever the case before
        // left on the copy.
        PieceSprite* first = pools().SpawnComponent<PieceSprite>(kPieceSprite, true);
        ASSERT_NE(first, nullptr);
        // The copy's sprite is its own, not the template's.
        EXPECT_EQ(first->_sprite.get(), first->node().getComponent<plat::SpriteRenderer>());
        first->node().transform().setLocalPosition(moved);
        first->node().transform().setLocalScale(scaled);
        first->node().transform().setLocalRotation(plat::Quat::fromEuler({0, 0, 30}));
        first->Despawn(false);
        // The free list is last in, first out: the same copy comes back.
        PieceSprite* again = pools().SpawnComponent<PieceSprite>(kPieceSprite, c.setDefaultValue);
        // The checks below mean something just if this is the copy that was moved, hence an ASSERT
        // on the pointer itself.
        ASSERT_EQ(again, first);
        EXPECT_EQ(again->node().transform().localPosition(), c.position);
        EXPECT_EQ(again->node().transform().localScale(), c.scale);
        // One comparison serves both cases: with a reset the rotation must equal identity, and
        // without it the 30 degrees must remain, so the two must differ.
        EXPECT_EQ(again->node().transform().localRotation() == plat::Quat::identity(), c.setDefaultValue);
        again->Despawn(false);
    }
}

TEST_F(BattlePoolsTest, AnExhaustedPoolGrowsByOne) {
    startWithBoardSprites();
    enter(1);
    std::vector<ParticleEntity*> out;
    // The pool is planned with 20 copies, so the 21st request finds it empty. It is still
    // answered, and the capacity goes from 20 to 21.
    for (int i = 0; i < 21; ++i) out.push_back(pools().SpawnComponent<ParticleEntity>(kBombSmall, true));
    EXPECT_NE(out.back(), nullptr);
    EXPECT_EQ(poolService->FindPool("fx_boom_small")->Capacity(), 21);
    EXPECT_TRUE(logs.contains("Spawn pool is run out"));
}

TEST_F(BattlePoolsTest, DespawnAllKeepsTheTilesAndMasksOutAndResetsThem) {
    startWithBoardSprites();
    BattleManager& manager = enter(1);
    ChessBoardTileSprite* tile = pools().SpawnComponent<ChessBoardTileSprite>(kTile, false);
    PieceMaskSprite* mask = pools().SpawnComponent<PieceMaskSprite>(kMask, false);
    PieceSprite* piece = pools().SpawnComponent<PieceSprite>(kPieceSprite, false);
    ASSERT_TRUE(tile && mask && piece);
    // The test gives the tile an animator of its own, so that the reset leaves a visible trace:
    // enabled before the restart, disabled after it.
    plat::Animator& animator = tile->node().addComponent<plat::Animator>();
    tile->_animator = plat::Ref<plat::Animator>(animator);
    ASSERT_TRUE(animator.enabled());
    // Registered under an id, so that the checks below can show the restart dropping the piece
    // from the registry as well as returning it to its pool.
    manager.AddElementObject(7, piece);
    manager.RestartGame();
    EXPECT_EQ(pools().SpawnedCount(true), 2U);  // the tile and the mask
    EXPECT_EQ(pools().SpawnedType(*tile), kTile);
    EXPECT_EQ(pools().SpawnedType(*mask), kMask);
    // A type of 0 is the answer for a component that is not out of a pool.
    EXPECT_EQ(pools().SpawnedType(*piece), 0);
    EXPECT_FALSE(piece->node().activeSelf());
    EXPECT_FALSE(animator.enabled());  // ResetData ran on what stays out
    // The registry was emptied; what it holds now is the redrawn board's views alone.
    EXPECT_EQ(manager.GetElementObject(7), nullptr);
    EXPECT_EQ(manager.ElementObjectCount(), manager.NeutralViewCount());
}

TEST_F(BattlePoolsTest, ADespawnedPieceViewLeavesTheRegistry) {
    startWithBoardSprites();
    BattleManager& manager = enter(1);
    PieceSprite* piece = pools().SpawnComponent<PieceSprite>(kPieceSprite, true);
    PieceSprite* kept = pools().SpawnComponent<PieceSprite>(kPieceSprite, true);
    // Two views are registered so that the test can tell removal of one from a clearing of the
    // whole registry: 11 must go and 12 must stay.
    manager.AddElementObject(11, piece);
    manager.AddElementObject(12, kept);
    piece->Despawn(false);  // a piece view despawns as an element whatever it is told
    EXPECT_EQ(manager.GetElementObject(11), nullptr);
    EXPECT_EQ(manager.GetElementObject(12), kept);
    // The lookup by view has to forget the piece as well as the lookup by id, or the manager would
    // still treat a pooled copy as a view on the board.
    EXPECT_FALSE(manager.IsRegisteredView(piece));
}

TEST_F(BattlePoolsTest, LeavingTheBattleTakesEveryCopyBackAndDestroysThePools) {
    startWithBoardSprites();
    BattleManager& manager = enter(1);
    ChessBoardTileSprite* tile = pools().SpawnComponent<ChessBoardTileSprite>(kTile, false);
    ASSERT_NE(tile, nullptr);
    // A tracked reference can be asked after the pools are destroyed whether its object still
    // exists. The raw tile pointer would dangle by then and must not be used.
    const plat::Ref<ChessBoardTileSprite> held(*tile);
    manager.QuitGame();
    // The manager stops being reachable as soon as QuitGame returns. The pools are looked at after
    // 40 more frames, which give the teardown time to finish.
    EXPECT_EQ(BattlePoolManager::getInstance(), nullptr);
    frames(40);
    EXPECT_EQ(poolService->FindPool("ChessBoardTileSprite"), nullptr);
    EXPECT_EQ(poolService->FindPool("PieceSprite"), nullptr);
    EXPECT_FALSE(held.alive());
}

// A use is named by its spawn order whichever battle made it: a step kept from an earlier
// battle (a skeleton's end holds only its copy and its order) never matches a copy of the next.
TEST_F(BattlePoolsTest, SpawnOrdersNeverRepeatAcrossBattles) {
    startWithBoardSprites();
    // Declared outside the battle loop, so the first order of the second battle is compared with
    // the last one of the first. Starting at 0 also requires the very first order to be at least
    // 1.
    std::uint64_t last = 0;
    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle);
        BattleManager& manager = enter(1);
        for (int n = 0; n < 3; ++n) {
            ChessBoardTileSprite* tile = pools().SpawnComponent<ChessBoardTileSprite>(kTile, false);
            ASSERT_NE(tile, nullptr);
            const std::uint64_t order = pools().SpawnOrder(*tile);
            EXPECT_GT(order, last);
            last = order;
        }
        manager.QuitGame();
        frames(40);
    }
}

// Delayed steps hold their battle weakly: with the pools or the object gone they do nothing
// (under AddressSanitizer a step that touched freed memory would stop the run).
TEST_F(BattlePoolsTest, DelayedStepsDoNothingOnceTheirBattleOrTheirUseIsGone) {
    startWithBoardSprites();
    // Each case makes the pending step stale in one way, by leaving, by reuse or by destroying the
    // copy. The plain timed return has none of these and shows that the step does act when nothing
    // intervened.
    struct Case {
        const char* name;
        bool quit;               // leave the battle before the step is due
        bool reuse;              // the copy is returned early and handed out again
        bool autoDespawn;        // the step is the effect's own end, else a timed return
        bool destroyed = false;  // the copy itself is destroyed (and freed) before the step
    };
    const Case cases[] = {
        {"timed return after leaving", true, false, false},
        {"end of effect after leaving", true, false, true},
        {"timed return of an earlier use", false, true, false},
        {"end of effect of an earlier use", false, true, true},
        {"timed return", false, false, false},
        {"timed return of a freed copy", false, false, false, true},
        {"end of effect of a freed copy", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleManager& manager = enter(1);
        int completed = 0;
        ParticleEntity* effect = manager.PlayParticle(
            kBombSmall, {0, 0, 0}, -1, [&] { ++completed; }, c.autoDespawn, 1.0f, true);
        ASSERT_NE(effect, nullptr);
        if (c.reuse) {
            pools().DespawnComponent(effect, false);
            // The pool hands back the copy returned last, so the new use has the same address as
            // the old one. A step that compared pointers alone would wrongly return it; this must
            // hold for the case to test anything.
            ASSERT_EQ(pools().SpawnComponent<ParticleEntity>(kBombSmall, true), effect);
        }
        if (c.quit) manager.QuitGame();
        if (c.destroyed) effect->node().destroy();
        // Long enough for either kind of step to fall due: the timed return is set to 1 s and the
        // effect's template to 0.5 s.
        frames(90);  // 1.5 s
        if (c.quit || c.destroyed) {
            EXPECT_EQ(completed, 0);
        } else if (c.reuse) {
            EXPECT_EQ(pools().SpawnedType(*effect), kBombSmall);  // the new use is left alone
            EXPECT_EQ(completed, 0);
            // The second use has no step of its own to end it, so the test returns the copy by
            // hand.
            pools().DespawnComponent(effect, false);
        } else {
            EXPECT_EQ(pools().SpawnedType(*effect), 0);  // back in its pool
        }
        // Cases that already quit get null here and skip the call. The frames that follow let the
        // old battle go before the loop enters a new one.
        if (BattleManager* still = BattleManager::getInstance()) still->QuitGame();
        frames(40);
    }
}

TEST_F(BattlePoolsTest, ALoopingEffectIsNeverReturnedByItsEnd) {
    startWithBoardSprites();
    BattleManager& manager = enter(1);
    int completed = 0;
    // Automatic return is switched on, yet a looping effect has no end to trigger it. After 120
    // frames, or 2 s, the copy is still out and the callback has not run.
    ParticleEntity* notice = manager.PlayParticle(
        61, {0, 0, 0}, -1, [&] { ++completed; }, true, 0.0f, true);
    ASSERT_NE(notice, nullptr);
    frames(120);
    EXPECT_EQ(pools().SpawnedType(*notice), 61);
    EXPECT_EQ(completed, 0);
    // Type 0 stands for no object, as in SpawnedType, so there is nothing to play and the result
    // is null.
    EXPECT_EQ(manager.PlayParticle(0, {0, 0, 0}, -1, {}, true, 0.0f, true), nullptr);
}

TEST_F(BattlePoolsTest, TheCoverFadeEndsInItsCallbackUnlessTheBattleIsLeft) {
    startWithBoardSprites();
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit);
        BattleManager& manager = enter(1);
        EXPECT_FALSE(coverRenderer->node().activeSelf());  // found and hidden
        int called = 0;
        // The fade raises the cover's alpha from 0 to 1 in 0.5 s. After 20 frames, about 0.33 s,
        // the callback must not have run; after 40, about 0.67 s, it must have run once.
        manager.DoBoardAlphaAnimation(125, [&] { ++called; });
        EXPECT_TRUE(coverRenderer->node().activeSelf());
        EXPECT_EQ(coverRenderer->sortingOrder(), 125);
        EXPECT_EQ(coverRenderer->color().a, 0.0f);
        // Left in the middle of the fade: the callback would act on a battle that is gone, so it
        // must stay uncalled even after the 0.5 s have passed.
        if (quit) manager.QuitGame();
        frames(20);
        EXPECT_EQ(called, 0);
        frames(20);  // past 0.5 s
        EXPECT_EQ(called, quit ? 0 : 1);
        if (!quit) {
            EXPECT_EQ(coverRenderer->color().a, 1.0f);
        }
        if (BattleManager* still = BattleManager::getInstance()) still->QuitGame();
        frames(40);
    }
}

// One sound list with its expected result. A null log means that no message is looked for.
struct SoundListCase {
    const char* list;
    std::vector<std::string> loaded;  // names the list makes the battle group hold
    const char* log;
};

class BattleSoundsTest : public BattlePoolsTest, public testing::WithParamInterface<SoundListCase> {};

TEST_P(BattleSoundsTest, TheSoundListIsPreloadedInTheBattleGroupAfterThePools) {
    const SoundListCase& c = GetParam();
    // No templates are supplied, since the sounds do not depend on any pool having been built.
    // Both sounds exist as assets in every case, so what gets loaded depends on the list alone.
    start({}, {{"BattleSoundsConfig", c.list}, {"sfx_a", "a"}, {"sfx_b", "b"}});
    enter(1);
    frames(10);  // the list loads, is read on a worker, then its sounds load
    BaseResourceLoader* loader = ResourceManager::instance()->Loader();
    for (const std::string name : {"sfx_a", "sfx_b"}) {
        // Both names are checked in each case, so a sound that the list does not yield is shown to
        // be outside the group. An asset with no cache record counts as outside too.
        const bool wanted = std::find(c.loaded.begin(), c.loaded.end(), name) != c.loaded.end();
        const CachedAssetInfo* record = loader->GetCachedAssetInfo(name);
        const bool inGroup =
            record != nullptr && std::find(record->GroupNames().begin(), record->GroupNames().end(),
                                           "Page_Battle") != record->GroupNames().end();
        EXPECT_EQ(inGroup, wanted) << name;
    }
    if (c.log != nullptr) {
        EXPECT_TRUE(logs.contains(c.log));
    }
}

// The second list is valid JSON, but its number makes the whole list refused, so sfx_a is not
// loaded either. The third cannot be parsed. The empty list is accepted and loads nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, BattleSoundsTest,
    testing::Values(SoundListCase{R"(["sfx_a", "sfx_b"])", {"sfx_a", "sfx_b"}, nullptr},
                    SoundListCase{R"(["sfx_a", 3])", {}, "BattleSoundsConfig: not a JSON list"},
                    SoundListCase{"[not json", {}, "BattleSoundsConfig: not a JSON list"},
                    SoundListCase{"[]", {}, nullptr}));

TEST_F(BattlePoolsTest, WithoutACoverTheFadeEndsAtTheNextFrameUnlessTheBattleIsLeft) {
    startWithBoardSprites();
    // The cover is removed before the first battle is entered, with one frame in between, so that
    // battle finds none on the stage.
    coverRenderer->node().destroy();
    frames(1);
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit);
        BattleManager& manager = enter(1);
        int called = 0;
        manager.DoBoardAlphaAnimation(125, [&] { ++called; });
        EXPECT_EQ(called, 0);  // the caller's own steps come first
        if (quit) manager.QuitGame();
        // The update is called by hand, so exactly one step passes. That step runs the waiting
        // callback in a live battle and must not run it in one that was just left.
        manager.OnUpdate(1.0f / 60.0f);
        EXPECT_EQ(called, quit ? 0 : 1);
        if (BattleManager* still = BattleManager::getInstance()) still->QuitGame();
        frames(40);
    }
}

}  // namespace live

}  // namespace battle_pool_manager_test
}  // namespace m3
