/*
 * Checks how fish choose their target cells, fly to them and mark them, on small boards written as
 * rows of letters. Most tests set up a level with newLevel(), add missions and elements, fix the
 * random seed and then ask the fish control for a target, repeating this over several seeds so
 * that a rule is not met by luck. The flight tests go through launch(), which first creates the
 * round around the start cell and then the flights that use it, and read the outcome from the
 * returned record, the cell states and the messages kept by FlightLog. One test runs a whole level
 * through the game director instead, because it needs the task control that releases marked cells
 * later.
 */
#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/TaskControl.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemMultiLink.h"
#include "engine/level/LevelDataLoader.h"
#include "engine/match/FishControl.h"
#include "engine/match/FishMatchDelay.h"
#include "engine/match/FishRoundMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace fish_test {

using E = MyElement;
using M = MissionTypeEnum;
using PT = PiecesType;
using PE = PiecesEffectType;
using Mix = FishMixType;
// The state a fish puts on the cell it aims at, so that other fish choose elsewhere. Tests also
// raise it by hand to stand for another fish already on its way.
constexpr auto kSingleMatch = ChessBoardStateEnum::ChessBoardState_SingleMatch;
// The state that fishRoundMatch() puts on the start cell and on every cell the round lists.
constexpr auto kForbidFill = ChessBoardStateEnum::ChessBoardState_ForbidFill;

// Keeps a copy of every Msg_FishStartFly.
class FlightLog : public MsgDispatchDelegate {
public:
    // The message holds pointers to its lists, so their contents are copied for checks made after
    // the launch. A null list is stored as an empty one, which keeps flights and rounds the same
    // length: entry i of both comes from the same message.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType != MsgDispatchType::Msg_FishStartFly) {
            return;
        }
        const auto& msg = static_cast<const MsgFishStartFly&>(msgData);
        flights.push_back(msg.fishList != nullptr ? *msg.fishList : std::vector<FishFlyInfo>{});
        rounds.push_back(msg.fishRoundMatchPosList != nullptr ? *msg.fishRoundMatchPosList
                                                              : std::vector<CoordinateInt>{});
    }
    std::vector<std::vector<FishFlyInfo>> flights;
    std::vector<std::vector<CoordinateInt>> rounds;
};

class FishTest : public MatchControlFixture {
public:
    FishTest() { context_.msgDispatch().registMsgReceive(log_); }
    ~FishTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    FishControl& fish() { return control_.getFishControl(); }

    // A new level on the same control: the board, then the fish control's level set-up.
    void newLevel(const std::vector<std::string>& rows) {
        // The order matters: readyAfterInitChessBoard() looks up the fish standing on the board to
        // bind the fixed targets, so the pieces must be in place first.
        setBoard(rows);
        fish().initData();
        fish().readyAfterInitChessBoard();
    }

    // A flight of a plain fish without a start cell unless one is given.
    static FishFlyInfo flight(std::int32_t column = -1, std::int32_t row = -1, bool attachJam = false) {
        // The default cell (-1, -1) is no cell of the board, so such a fish has no cell of its own
        // to leave out of the choice.
        FishFlyInfo fly(PT::PiecesType_A, Mix::FishMix_None, column, row);
        fly.attachJam = attachJam;
        return fly;
    }

    // The fish is taken by value, so whatever findTargetPos() writes into it is lost here. Tests
    // that need the mission or the target stored in the fish call the control directly with a
    // variable of their own.
    CoordinateInt choose(FishFlyInfo fly = flight(), const std::vector<CoordinateInt>& avoid = {}) {
        return fish().findTargetPos(fly, avoid);
    }

    bool singleMatchAt(std::int32_t c, std::int32_t r) {
        return pool_.getExistStateAtColumnRow(c, r, kSingleMatch);
    }

    // The curtain runs right and down from (c, r) and needs two steps: the cell takes ownership of
    // the new item, then recordElement() files it with the pool. A count of 0 gives a curtain that
    // has nothing left to collect.
    ItemCurtain& curtain(std::int32_t c, std::int32_t r, std::int32_t width, std::int32_t height, PT collect,
                         std::int32_t count) {
        auto* made = pool_.addNewItemAtColumnRow(
            std::make_unique<ItemCurtain>(pool_.uuidCreator(), c, r, width, height, collect, count), c, r);
        pool_.recordElement(*made);
        return *made;
    }

    // Launches one fish effect from the start cell: the round, then the flights.
    FishMatchDelay& launch(std::int32_t c, std::int32_t r, const std::vector<FishFlyInfo>& flights,
                           Mix mix = Mix::FishMix_None) {
        // The round has to exist before the flights, because strikeFishFly() takes it: its cells
        // go into the message and are kept out of the fish's choice.
        FishRoundMatchDelay& round = control_.fishRoundMatch(c, r, mix);
        return control_.strikeFishFly(flights, round);
    }

    FlightLog log_;
};

// ---- Mission priorities ----

struct PriorityCase {
    const char* name;
    // The first string is the top row and the last one is row 0. Capital letters are coloured
    // pieces, '.' is a cell without a piece, '#' a hole, 'k' a collectable, 'o' a coin, 'w' a
    // walnut and 'f' a fish.
    std::vector<std::string> board;
    // Runs after the level has been built and before the seed is set. It gets the fixture so that
    // it can set missions, create elements or call the fish control.
    std::function<void(FishTest&)> setup;  // missions and elements
    bool attachJam;
    M mission;  // the mission the target serves (Mission_None: none)
    CoordinateInt cell;
};

TEST_F(FishTest, MissionTargetsFollowTheirPriority) {
    // Returns a set-up function rather than setting anything now. The capture is by value, so the
    // mission list lives on inside the returned function. Without a second argument the level has
    // no mission that goes first.
    const auto missions = [](std::vector<std::pair<M, std::int32_t>> targets,
                             M maxPriority = M::Mission_None) {
        return [=](FishTest& t) {
            for (const auto& [mission, count] : targets) {
                t.pool_.missionTargetList[mission] = count;
            }
            t.pool_.MissionMaxPriority = maxPriority;
        };
    };
    // Wraps another set-up and then adds ice on (0, 0), so an ice mission has exactly one cell
    // that serves it.
    const auto withIce = [](std::function<void(FishTest&)> then) {
        return [=](FishTest& t) {
            then(t);
            t.element(0, 0, E::Ele_Ice, 1);
        };
    };
    // Each board offers one cell per competing mission. In "CCCCA" with ice on (0, 0), colour A
    // can only lead to (4, 0) and ice only to (0, 0), so the chosen cell alone gives away which
    // mission won.
    const PriorityCase cases[] = {
        {"the level's priority mission beats an element mission",
         {"CCCCA"},
         withIce(missions({{M::Mission_Ice, 3}, {M::Mission_ColorA, 5}}, M::Mission_ColorA)),
         false,
         M::Mission_ColorA,
         {4, 0}},
        {"a prioritised element mission beats a colour",
         {"CCCCA"},
         withIce(missions({{M::Mission_ColorA, 5}, {M::Mission_Ice, 3}}, M::Mission_Ice)),
         false,
         M::Mission_Ice,
         {0, 0}},
        {"once its element is gone the colour mission takes over",
         {"CCCCA"},
         missions({{M::Mission_ColorA, 5}, {M::Mission_Ice, 3}}, M::Mission_Ice),
         false,
         M::Mission_ColorA,
         {4, 0}},
        {"element missions go before colours",
         {"CCCCA"},
         withIce(missions({{M::Mission_ColorA, 5}, {M::Mission_Ice, 3}})),
         false,
         M::Mission_Ice,
         {0, 0}},
        {"a met mission is left out",
         {"CCCCA"},
         withIce([](FishTest& t) {
             // Target 3 and progress 3 leave nothing to do, so the ice that is still on the board
             // must not attract the fish.
             t.pool_.missionTargetList[M::Mission_Ice] = 3;
             t.pool_.missionProgressList[M::Mission_Ice] = 3;
             t.pool_.missionTargetList[M::Mission_ColorA] = 5;
         }),
         false,
         M::Mission_ColorA,
         {4, 0}},
        {"collectables go before colours",
         {"CkCCA"},
         [](FishTest& t) {
             t.pool_.missionTargetList[M::Mission_ColorA] = 5;
             t.pool_.missionTargetList[M::Mission_CollectA] = 1;
             t.element(1, 0, E::Ele_Honey, 1);  // covered: the fish frees it
         },
         false,
         M::Mission_CollectA,
         {1, 0}},
        {"element missions go before collectables",
         {"Ck.CA"},
         [](FishTest& t) {
             t.pool_.missionTargetList[M::Mission_CollectA] = 1;
             t.pool_.missionTargetList[M::Mission_Snow] = 1;
             // The honey makes the collectable a valid target too, since a free one is not aimed
             // at. Without it the snow would win merely for lack of a rival.
             t.element(1, 0, E::Ele_Honey, 1);
             t.element(2, 0, E::Ele_Snow, 1);
         },
         false,
         M::Mission_Snow,
         {2, 0}},
        {"jam goes after colours",
         {"CCCCA"},
         missions({{M::Mission_Jam, 9}, {M::Mission_ColorA, 5}}),
         true,
         M::Mission_ColorA,
         {4, 0}},
        {"a fish without jam does not serve a jam mission",
         {"CCCCC"},
         missions({{M::Mission_Jam, 9}}),
         false,
         M::Mission_None,
         {-1, -1}},
        {"a jam-carrying fish aims at a cell without jam",
         {"CCCCC"},
         [](FishTest& t) {
             t.pool_.missionTargetList[M::Mission_Jam] = 9;
             // Column 3 is left out and is therefore the only cell where the fish can still bring
             // jam.
             for (const std::int32_t c : {0, 1, 2, 4}) {
                 t.element(c, 0, E::Ele_Jam, 1);
             }
         },
         true,
         M::Mission_Jam,
         {3, 0}},
        {"a coin level aims at coins only",
         {"CCoCA"},
         [](FishTest& t) {
             t.pool_.CoinLevel = true;
             t.pool_.missionTargetList[M::Mission_ColorA] = 5;
         },
         false,
         M::Mission_Coin,
         {2, 0}},
        {"colour B without a free B piece aims at an egg",
         {"CC.CA"},
         [](FishTest& t) {
             // No B piece is on the board, so only the egg can serve this mission.
             t.pool_.missionTargetList[M::Mission_ColorB] = 5;
             t.element(2, 0, E::Ele_Egg, 1);
         },
         false,
         M::Mission_ColorB,
         {2, 0}},
        {"a frozen egg is no target",
         {"CC.CA"},
         [](FishTest& t) {
             t.pool_.missionTargetList[M::Mission_ColorB] = 5;
             // Same board and mission as the case before. The frozen egg is the only difference,
             // and with it gone as a target no mission can be served.
             static_cast<ItemEgg*>(t.element(2, 0, E::Ele_Egg, 1))->FreezeRound = 2;
         },
         false,
         M::Mission_None,
         {-1, -1}},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected cell is the same for each seed, so the result must come from the priorities
        // and not from a lucky draw.
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            // The level is rebuilt for each seed, and the cases rely on this to drop the missions,
            // flags and elements set before: the coin level, for example, must not carry over into
            // the egg cases.
            newLevel(c.board);
            c.setup(*this);
            // Seeded last, so that the draws for the target start from a known point whatever the
            // set-up did before.
            pool_.setChessBoardSeed(seed);
            FishFlyInfo fly = flight(-1, -1, c.attachJam);
            // Returns the cell and also writes the mission it serves into the fish. When no
            // mission can be served, the cell is (-1, -1) and the mission Mission_None.
            const CoordinateInt pos = fish().findTargetPosWithMission(fly);
            EXPECT_EQ(fly.targetForMission, c.mission);
            EXPECT_EQ(pos, c.cell);
        }
    }
}

TEST_F(FishTest, MissionsOfEqualPriorityAreTakenInRandomOrderAndNeverAfterALowerOne) {
    // Ice, snow and liquorice share one priority; the colour mission comes after them.
    std::set<M> chosen;
    // One missing mission would make the comparison at the end fail, so there are enough seeds for
    // each of the three to come first at least once. The seeds are fixed, so the outcome does not
    // change from run to run.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        newLevel({"C.CwA"});
        pool_.missionTargetList[M::Mission_ColorA] = 5;
        pool_.missionTargetList[M::Mission_Ice] = 3;
        pool_.missionTargetList[M::Mission_Snow] = 3;
        pool_.missionTargetList[M::Mission_Walnut] = 3;
        // Ice on (0, 0), snow on (1, 0) and the walnut at (3, 0) give each of the equal missions
        // one cell, while the A at (4, 0) keeps the colour mission possible all along.
        element(0, 0, E::Ele_Ice, 1);
        element(1, 0, E::Ele_Snow, 1);
        pool_.setChessBoardSeed(seed);
        FishFlyInfo fly = flight();
        fish().findTargetPosWithMission(fly);
        EXPECT_NE(fly.targetForMission, M::Mission_ColorA) << "seed " << seed;
        chosen.insert(fly.targetForMission);
    }
    EXPECT_EQ(chosen, (std::set<M>{M::Mission_Ice, M::Mission_Snow, M::Mission_Walnut}));
}

TEST_F(FishTest, AJamCarrierPrefersCellsWhereJamCanSpread) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        // All three cells are free of jam, but walnuts stop it from spreading, so the piece in the
        // middle is the better choice.
        newLevel({"wCw"});
        pool_.missionTargetList[M::Mission_Jam] = 9;
        pool_.setChessBoardSeed(seed);
        EXPECT_EQ(choose(flight(-1, -1, true)), CoordinateInt(1, 0)) << "seed " << seed;
    }
    // Only jam-stopping cells left: they still serve.
    newLevel({"w.w"});
    pool_.missionTargetList[M::Mission_Jam] = 9;
    // With jam already on the middle cell, only the two walnut cells are still without it. The
    // preference must not turn into a ban, or the mission would be given up here.
    element(1, 0, E::Ele_Jam, 1);
    FishFlyInfo fly = flight(-1, -1, true);
    const CoordinateInt pos = fish().findTargetPosWithMission(fly);
    EXPECT_TRUE(pos == CoordinateInt(0, 0) || pos == CoordinateInt(2, 0));
    EXPECT_EQ(fly.targetForMission, M::Mission_Jam);
}

TEST_F(FishTest, ACollectMissionClearsTheWayDownPreferringWalnutsAndLiquorice) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        // Read from the top: the collectable at (0, 3), a piece at (0, 2), the walnut at (0, 1)
        // and a piece at (0, 0). All three lower cells are in the way, and the walnut must win
        // over the nearer piece.
        newLevel({"k", "A", "w", "A"});
        pool_.missionTargetList[M::Mission_CollectA] = 1;
        pool_.setChessBoardSeed(seed);
        FishFlyInfo fly = flight();
        EXPECT_EQ(fish().findTargetPos(fly, {}), CoordinateInt(0, 1)) << "seed " << seed;
        EXPECT_EQ(fly.targetForMission, M::Mission_CollectA);
    }
    // On a move line's end the way goes on diagonally, never straight down.
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        // The walnut at (1, 0) lies straight below the collectable and would normally be
        // preferred. It has to lose here to the pieces at (0, 0) and (2, 0), where the way
        // continues.
        newLevel({"CkC", "AwA"});
        (*pool_._tiles.at(1, 1))->IsEndPosInLine = true;
        pool_.missionTargetList[M::Mission_CollectA] = 1;
        pool_.setChessBoardSeed(seed);
        FishFlyInfo fly = flight();
        const CoordinateInt pos = fish().findTargetPosWithMission(fly);
        EXPECT_TRUE(pos == CoordinateInt(0, 0) || pos == CoordinateInt(2, 0)) << "seed " << seed;
    }
}

// ---- Curtains and exclusions ----

TEST_F(FishTest, CoveredCellsAreNeverTargetsButACollectingCurtainDrawsFishToItsColour) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        newLevel({"BBD", "ACC"});
        curtain(0, 1, 2, 1, PT::PiecesType_A, 3);  // covers (0, 1) and (1, 1)
        pool_.setChessBoardSeed(seed);
        // No mission is set, so only the curtain can favour a cell. It still needs three A pieces,
        // and the single A stands at (0, 0), outside the covered area.
        EXPECT_EQ(choose(), CoordinateInt(0, 0)) << "seed " << seed;
    }
    // A curtain that has collected everything draws nothing; the covered cells stay out.
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        newLevel({"BBD", "ACC"});
        curtain(0, 1, 2, 1, PT::PiecesType_A, 0);
        pool_.setChessBoardSeed(seed);
        const CoordinateInt pos = choose();
        EXPECT_NE(pos, CoordinateInt(0, 1));
        EXPECT_NE(pos, CoordinateInt(1, 1));
        // Without this check, a fish that found nothing at all would pass the two checks above as
        // well.
        EXPECT_NE(pos, CoordinateInt(-1, -1));
    }
}

struct ExclusionCase {
    const char* name;
    std::vector<std::string> board;  // one other cell holds the only other candidate
    // Every cell here must stay unchosen. For an element of several parts, all the cells it covers
    // are listed.
    std::vector<CoordinateInt> excluded;
    std::function<void(FishTest&)> setup;
    // The fish's start cell matters only for the case about its own cell. The avoided cells are
    // handed separately to findTargetPos() by the caller.
    FishFlyInfo fly;
    std::vector<CoordinateInt> avoid;
};

TEST_F(FishTest, ExcludedCellsAreNeverChosen) {
    // For cases in which the board, the fish or the avoided cells already hold the whole
    // condition.
    const auto none = [](FishTest&) {};
    const ExclusionCase cases[] = {
        {"a ripe mushroom",
         {"A."},
         {{1, 0}},
         [](FishTest& t) { t.element(1, 0, E::Ele_Mushroom, 1); },
         FishTest::flight(),
         {}},
        {"an empty cup holder",
         {"A."},
         {{1, 0}},
         [](FishTest& t) { t.element(1, 0, E::Ele_CupHolder, 1)->setItemLevel(0); },
         FishTest::flight(),
         {}},
        {"a magic box",
         {"A."},
         {{1, 0}},
         [](FishTest& t) { t.element(1, 0, E::Ele_MagicBox, 1); },
         FishTest::flight(),
         {}},
        {"a rocket shell",
         {"A."},
         {{1, 0}},
         [](FishTest& t) { t.element(1, 0, E::Ele_RocketShell, 1); },
         FishTest::flight(),
         {}},
        {"a chocolate machine",
         {"A."},
         {{1, 0}},
         [](FishTest& t) { t.element(1, 0, E::Ele_ChocMachine, 1); },
         FishTest::flight(),
         {}},
        {"a free collectable", {"Ak"}, {{1, 0}}, none, FishTest::flight(), {}},
        {"the fish's own cell", {"AB"}, {{1, 0}}, none, FishTest::flight(1, 0), {}},
        {"a cell the caller avoids", {"AB"}, {{1, 0}}, none, FishTest::flight(), {{1, 0}}},
        {"a never-target cell",
         {"AB"},
         {{1, 0}},
         [](FishTest& t) {
             // This list belongs to the fish control and lasts for the level, unlike the avoided
             // cells, which count for a single call.
             t.fish().increasePosNeverBeFishTarget({{1, 0}});
         },
         FishTest::flight(),
         {}},
        {"a cell another fish aims at",
         {"AB"},
         {{1, 0}},
         [](FishTest& t) { t.pool_.increaseStateAtColumnRow(1, 0, kSingleMatch, 1); },
         FishTest::flight(),
         {}},
        {"the parts of a finished jelly cake",
         {"A..", "..."},
         {{1, 1}, {2, 1}, {2, 0}, {1, 0}},
         [](FishTest& t) {
             // The cake at (1, 1) covers columns 1 to 2 and rows 0 to 1. It counts as finished
             // only with each of its parts at level 0, hence the loop over all of them.
             auto* cake = static_cast<ItemMultiLink*>(t.element(1, 1, E::Ele_JellyCake, 1));
             for (const auto& part : cake->getAllObject()) {
                 part->setItemLevel(0);
             }
         },
         FishTest::flight(),
         {}},
    };
    for (const ExclusionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A wrongly admitted cell would not show up with every seed. If it were drawn half of the
        // time, it would slip through all twelve with a chance of only 1 in 4096.
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            newLevel(c.board);
            c.setup(*this);
            pool_.setChessBoardSeed(seed);
            const CoordinateInt pos = choose(c.fly, c.avoid);
            for (const CoordinateInt& excluded : c.excluded) {
                EXPECT_NE(pos, excluded);
            }
            // Something else on the board can always be aimed at, so the fish must avoid the
            // excluded cells without giving up.
            EXPECT_NE(pos, CoordinateInt(-1, -1));
        }
    }
}

TEST_F(FishTest, MatchingOrEffectLockedPiecesAreNotAimedAtButACombiningOneIs) {
    struct Case {
        const char* name;
        std::function<void(Pieces&)> make;
        bool aimed;
    };
    const Case cases[] = {
        {"matching", [](Pieces& p) { p.MatchState = MatchState::MatchState_Matching; }, false},
        {"effect-locked", [](Pieces& p) { p.increaseBeEffectMatchLock(); }, false},
        {"combining into a special piece", [](Pieces& p) { p.BeInCombining = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Collects the choices over all seeds, because a single draw cannot tell a barred piece
        // from one that merely was not drawn.
        std::set<CoordinateInt> chosen;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            newLevel({"ACA"});
            pool_.missionTargetList[M::Mission_ColorA] = 5;
            // The change is made to the A at (0, 0). The A at (2, 0) stays untouched, so the
            // colour mission can always be served.
            c.make(*at(0, 0));
            pool_.setChessBoardSeed(seed);
            chosen.insert(choose());
        }
        // The comparison is exact in both directions: a barred piece must never be chosen, and the
        // combining one must turn up at least once in the eight seeds.
        const std::set<CoordinateInt> expected =
            c.aimed ? std::set<CoordinateInt>{{0, 0}, {2, 0}} : std::set<CoordinateInt>{{2, 0}};
        EXPECT_EQ(chosen, expected);
    }
}

// ---- Flights ----

TEST_F(FishTest, FishOfOneEffectNeverShareATargetUntilEveryCellIsTaken) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        newLevel({"ABCDE", "BCDEA", "CDEAB"});
        pool_.setChessBoardSeed(seed);
        // All three fish start from (0, 0) as one fish-fish effect. They choose one after the
        // other, so each has to see the marks left by those before it.
        const std::vector<FishFlyInfo> three(3, FishFlyInfo(PT::PiecesType_A, Mix::FishMix_FishFish, 0, 0));
        const FishMatchDelay& record = launch(0, 0, three, Mix::FishMix_FishFish);
        ASSERT_EQ(record.FishFlyList.size(), 3u);
        std::set<CoordinateInt> targets;
        // The log keeps growing over the seeds, so the newest entry is the round that belongs to
        // this launch.
        const std::vector<CoordinateInt>& round = log_.rounds.back();
        for (const FishFlyInfo& fly : record.FishFlyList) {
            const CoordinateInt target(fly.targetColumn, fly.targetRow);
            targets.insert(target);
            EXPECT_TRUE(singleMatchAt(target.column, target.row));
            // Not the fish's cell, nor a cell the round hits.
            EXPECT_NE(target, CoordinateInt(0, 0));
            EXPECT_EQ(std::count(round.begin(), round.end(), target), 0) << "seed " << seed;
        }
        // A set drops duplicates, so three entries mean three different cells.
        EXPECT_EQ(targets.size(), 3u) << "seed " << seed;
    }
    // Every candidate already aimed at: the fish still flies, to the last one scanned.
    newLevel({"AB"});
    // Both cells are marked as if other fish were on their way, which leaves no unmarked cell to
    // choose.
    pool_.increaseStateAtColumnRow(0, 0, kSingleMatch, 1);
    pool_.increaseStateAtColumnRow(1, 0, kSingleMatch, 1);
    const CoordinateInt pos = choose();
    EXPECT_TRUE(pos == CoordinateInt(0, 0) || pos == CoordinateInt(1, 0));
}

TEST_F(FishTest, TheRoundListsTheNeighboursInOrderAndLocksThemWithTheStartCell) {
    newLevel({"#AB", "CfD", "EF#"});
    // The jam lies under the start cell, and this is what makes the round attack jam in the check
    // below.
    element(1, 1, E::Ele_Jam, 1);
    FishRoundMatchDelay& round = control_.fishRoundMatch(1, 1, Mix::FishMix_FishFish);
    // The sides come first, in the order top, bottom, left, right, and then the diagonals. Of
    // these, (0, 2) and (2, 0) are holes and drop out, which leaves six of the eight neighbours.
    EXPECT_EQ(round.matchPosList,
              (std::vector<CoordinateInt>{{1, 2}, {1, 0}, {0, 1}, {2, 1}, {2, 2}, {0, 0}}));
    EXPECT_EQ(round.matchInfo.matchType, MatchTypeEnum::MatchType_FishRound);
    EXPECT_TRUE(round.matchInfo.attackJam);
    // The start cell is locked too although the list does not contain it, so it needs a check of
    // its own.
    EXPECT_TRUE(pool_.getExistStateAtColumnRow(1, 1, kForbidFill));
    for (const CoordinateInt& pos : round.matchPosList) {
        EXPECT_TRUE(pool_.getExistStateAtColumnRow(pos.column, pos.row, kForbidFill));
    }
    EXPECT_FALSE(pool_.getExistStateAtColumnRow(0, 2, kForbidFill));  // a hole is not listed

    // A lone fish takes the four sides only.
    EXPECT_EQ(control_.fishRoundMatch(1, 1, Mix::FishMix_None).matchPosList.size(), 4u);
}

TEST_F(FishTest, FlightsStartingOnJamCarryItAndTheMessageListsThemWithTheRound) {
    newLevel({"ABCDE", "BCDEA"});
    element(0, 0, E::Ele_Jam, 1);
    // The first fish starts on the jam at (0, 0), the second on a cell without jam. Neither sets
    // attachJam itself; the launch fills it in from the start cell.
    std::vector<FishFlyInfo> flights{FishFlyInfo(PT::PiecesType_B, Mix::FishMix_Bomb, 0, 0),
                                     FishFlyInfo(PT::PiecesType_B, Mix::FishMix_None, 4, 1)};
    const FishMatchDelay& record = launch(0, 0, flights);
    EXPECT_EQ(record.DelayTime, config().Cof_FishFlyWaitTime);
    EXPECT_TRUE(record.matchInfo.attackJam);
    ASSERT_EQ(record.FishFlyList.size(), 2u);
    EXPECT_TRUE(record.FishFlyList[0].attachJam);
    EXPECT_FALSE(record.FishFlyList[1].attachJam);
    EXPECT_EQ(record.FishFlyList[0].fishMixType, Mix::FishMix_Bomb);
    // The flights were built without the id of a fish piece, and -1 stands for that. The level has
    // no mission either, so none is recorded for the target.
    EXPECT_EQ(record.FishFlyList[0].fishPiecesID, -1);
    EXPECT_EQ(record.FishFlyList[0].targetForMission, M::Mission_None);
    ASSERT_EQ(log_.flights.size(), 1u);
    EXPECT_EQ(log_.flights[0].size(), 2u);
    // The fish starts in a corner: of its four sides, the bottom and the left lie off the board,
    // so only the top and the right remain.
    EXPECT_EQ(log_.rounds[0], (std::vector<CoordinateInt>{{0, 1}, {1, 0}}));

    // A fish-fish effect flies longer.
    newLevel({"ABCDE", "BCDEA"});
    // The mix type decides the waiting time, so the effect and its flight are both given as
    // fish-fish here.
    const FishMatchDelay& longer =
        launch(2, 0, {FishFlyInfo(PT::PiecesType_B, Mix::FishMix_FishFish, 2, 0)}, Mix::FishMix_FishFish);
    EXPECT_EQ(longer.DelayTime, config().Cof_FishWithFishFlyTime);
}

TEST_F(FishTest, AFishThatFindsNoTargetMarksNothingAndDoesNotFly) {
    // The only tile holds a magic box, which no fish targets, in the piece layer.
    newLevel({"#.#"});
    element(1, 0, E::Ele_MagicBox, 1);
    FishFlyInfo fly = flight(0, 0);
    EXPECT_EQ(fish().findTargetPos(fly, {}), CoordinateInt(-1, -1));
    // The target stored in the fish must stay unset as well, not only the returned cell.
    EXPECT_EQ(fly.targetColumn, -1);
    EXPECT_EQ(fly.targetRow, -1);

    const FishMatchDelay& record = launch(0, 0, {flight(0, 0), flight(0, 0)});
    EXPECT_TRUE(record.FishFlyList.empty());
    // A fish that does not fly must not leave a mark either, since no landing would follow to take
    // it away.
    for (std::int32_t c = 0; c < 3; ++c) {
        EXPECT_FALSE(singleMatchAt(c, 0)) << "column " << c;
    }
    // The message is still sent once, with an empty list of flights, so a receiver must be ready
    // for that.
    ASSERT_EQ(log_.flights.size(), 1u);
    EXPECT_TRUE(log_.flights[0].empty());
}

// ---- Multi-part elements ----

TEST_F(FishTest, AFishAimingAtASafeBoxMarksAllItsPartsSoTheNextFishTakesAnother) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        newLevel({"......", "......"});
        // Each box covers two columns and both rows, so every cell of the board outside columns 4
        // and 5 belongs to one of them.
        element(0, 1, E::Ele_SafeBox, 2);  // covers columns 0-1
        element(2, 1, E::Ele_SafeBox, 2);  // covers columns 2-3
        pool_.missionTargetList[M::Mission_SafeBox] = 2;
        pool_.setChessBoardSeed(seed);
        const FishMatchDelay& record = launch(5, 0, {flight(5, 0), flight(5, 0)});
        ASSERT_EQ(record.FishFlyList.size(), 2u);
        // Dividing by 2 turns a column into the number of its box: 0 and 1 give 0, 2 and 3 give 1.
        // Columns 4 and 5 would give 2, which the checks below refuse.
        const std::int32_t first = record.FishFlyList[0].targetColumn / 2;
        const std::int32_t second = record.FishFlyList[1].targetColumn / 2;
        EXPECT_LT(first, 2);
        EXPECT_LT(second, 2);
        EXPECT_NE(first, second) << "seed " << seed << ": both fish aim at one safe box";
        // Two fish have marked all eight box cells. Were only the target cell marked, the second
        // fish could still pick another part of the first box.
        for (std::int32_t c = 0; c < 4; ++c) {
            EXPECT_TRUE(singleMatchAt(c, 0) && singleMatchAt(c, 1)) << "column " << c;
        }
    }
}

TEST_F(FishTest, MultiPartTargetsOnlyWhileThePartCanStillBeHit) {
    newLevel({"....", "...."});
    auto* box = static_cast<ItemMultiLink*>(element(0, 1, E::Ele_SafeBox, 1));
    EXPECT_TRUE(FishControl::isItemMultiLinkBeTargetEnable(*box));
    // The same box, now at level 0, so the level alone makes the difference.
    box->setItemLevel(0);
    EXPECT_FALSE(FishControl::isItemMultiLinkBeTargetEnable(*box));

    auto* potion = static_cast<ItemMultiLink*>(
        pool_.createElementAtColumnRow(2, 1, E::Ele_Potion, 4, static_cast<std::int32_t>(PT::PiecesType_A), 0,
                                       static_cast<std::int32_t>(PT::PiecesType_B), 0));
    ASSERT_NE(potion, nullptr);
    std::vector<bool> enabled;
    for (const auto& part : potion->getAllObject()) {
        enabled.push_back(FishControl::isItemMultiLinkBeTargetEnable(*part));
    }
    // Parts in link order: left-top, right-top, right-bottom, left-bottom; bottles by reading order.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true}));
}

TEST(FishDirectorTest, TheOtherPartsOfAMarkedElementAreReleasedAfterTheFlight) {
    EngineContext context;
    EngineContext::Scope scope(context);
    GameDirector& director = GameDirector::getInstance();
    const Result<> loaded = director.loadLevelData(R"({
      "eVersion": 4, "column": 4, "row": 3,
      "colorEnable": [1, 1, 1, 0, 0, 0, 0],
      "element": [[[], [], [], []], [[59, 3], [], [], []], [[1, 1], [1, 1], [1, 1], [1, 1]]],
      "missionLimit": [0, 10, 0, 100, 200]
    })");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    MatchDataPool& level = director.getMatchDataPool();
    FishControl& fish = director.getMatchControl()->getFishControl();
    // Aims at one part only, and the mark has to spread to all four. The 0.5 s is the time after
    // which the other parts are released.
    fish.strikeTargetPos(1, 0, 0.5f);  // a part of the box at (0..1, 0..1)
    for (const CoordinateInt pos :
         {CoordinateInt{0, 1}, CoordinateInt{1, 1}, CoordinateInt{1, 0}, CoordinateInt{0, 0}}) {
        EXPECT_TRUE(level.getExistStateAtColumnRow(pos.column, pos.row, kSingleMatch));
    }
    TaskControl& tasks = *director.getTaskControl();
    // One task for each part except the target: 4 - 1 = 3. While they are pending, the task
    // control holds the turn.
    EXPECT_EQ(tasks.getChangeStateTaskList().size(), 3u);
    EXPECT_FALSE(tasks.handleComplete());
    // One update of exactly the delay has to be enough to run all three tasks.
    tasks.update(0.5f);
    // The target itself stays marked until its fish lands.
    EXPECT_TRUE(level.getExistStateAtColumnRow(1, 0, kSingleMatch));
    for (const CoordinateInt pos : {CoordinateInt{0, 1}, CoordinateInt{1, 1}, CoordinateInt{0, 0}}) {
        EXPECT_FALSE(level.getExistStateAtColumnRow(pos.column, pos.row, kSingleMatch));
    }
    director.exitGame();
}

// ---- Fixed targets ----

TEST_F(FishTest, TheLevelsFixedTargetIsTakenOnceEvenWhereAnotherFishAims) {
    // Cells are encoded column by column, as column times the number of rows plus row. With two
    // rows, 9 is 4 * 2 + 1, the cell (4, 1), and 8 is (4, 0).
    LevelDataLoader loader(pool_);
    const Result<> loaded = loader.loadLevelFromDataString(R"({
      "eVersion": 4, "column": 5, "row": 2,
      "colorEnable": [1, 1, 1, 0, 0, 0, 0],
      "fishFixedTarget": [[0, 8], [0, 9], [2, 3]],
      "missionLimit": [0, 10, 0, 100, 200]
    })");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // Fish cell 0 is (0, 0); the later pair for it wins: target 9 is (4, 1). Cell 2 is (1, 0),
    // which holds no fish, so its pair is ignored.
    control_.initData();
    Pieces* fishPieces = piece(0, 0, PT::PiecesType_A, PE::PiecesEffect_Fish);
    piece(1, 0, PT::PiecesType_B);
    for (std::int32_t c = 2; c < 5; ++c) {
        piece(c, 1, PT::PiecesType_C);
    }
    // Has to follow the placing of the pieces: a pair is kept only if its cell holds a fish, and
    // it is stored under that fish's id, not under its cell.
    fish().readyAfterInitChessBoard();
    EXPECT_EQ(fish().getFishFixedTargetInfoMap(),
              (std::map<std::int64_t, std::int32_t>{{static_cast<std::int64_t>(fishPieces->ObjUUID()), 9}}));

    // The mark would normally send a fish elsewhere, so landing on (4, 1) can only come from the
    // fixed target.
    pool_.increaseStateAtColumnRow(4, 1, kSingleMatch, 1);  // another fish aims there already
    FishFlyInfo first = flight(0, 0);
    // Only the first flight carries the piece's id. The second starts from the same cell without
    // it, so it must not get the fixed target.
    first.fishPiecesID = static_cast<std::int64_t>(fishPieces->ObjUUID());
    FishFlyInfo second = flight(0, 0);
    const FishMatchDelay& record = launch(0, 0, {first, second});
    ASSERT_EQ(record.FishFlyList.size(), 2u);
    EXPECT_EQ(CoordinateInt(record.FishFlyList[0].targetColumn, record.FishFlyList[0].targetRow),
              CoordinateInt(4, 1));
    EXPECT_NE(CoordinateInt(record.FishFlyList[1].targetColumn, record.FishFlyList[1].targetRow),
              CoordinateInt(4, 1));
    // The pair is removed as soon as it is used, which is why the same fish cannot go there a
    // second time.
    EXPECT_TRUE(fish().getFishFixedTargetInfoMap().empty());

    // Used once: the same fish now chooses by the normal order.
    FishFlyInfo again = first;
    EXPECT_NE(fish().findTargetPos(again, {}), CoordinateInt(4, 1));
}

TEST_F(FishTest, AFixedTargetUnderACurtainIsDroppedForGood) {
    newLevel({"BCD", "AfE"});
    Pieces* fishPieces = at(1, 0);
    pool_.fishFixedTargetConfigList = {{pool_.getEncodeColumnRow(1, 0), pool_.getEncodeColumnRow(2, 1)}};
    fish().readyAfterInitChessBoard();
    // Placed after the pair has been read in, so the pair is valid at first and is refused only
    // when the fish chooses. The count of 0 keeps the curtain from drawing the fish to a colour.
    curtain(2, 1, 1, 1, PT::PiecesType_A, 0);
    FishFlyInfo fly = flight(1, 0);
    fly.fishPiecesID = static_cast<std::int64_t>(fishPieces->ObjUUID());
    EXPECT_NE(fish().findTargetPos(fly, {}), CoordinateInt(2, 1));
    // The pair is deleted, not kept for later, so the target does not come back once the curtain
    // is gone.
    EXPECT_TRUE(fish().getFishFixedTargetInfoMap().empty());
}

TEST_F(FishTest, ANewLevelStartsWithoutTheNeverTargetCellsOfTheLastOne) {
    newLevel({"AB"});
    element(1, 0, E::Ele_MagicBox, 1);
    fish().increasePosNeverBeFishTarget({{0, 0}, {7, 7}});  // the cell off the board is ignored
    // Called for its side effect: while searching, the control adds the magic box's cell to the
    // never-target list, which makes the second entry.
    choose();
    EXPECT_EQ(fish().getNeverBeTargetPosList().size(), 2u);  // (0, 0) and the magic box
    // Cells may be reported again turn after turn, and twice within one call. The list must not
    // grow from that.
    for (int turn = 0; turn < 100; ++turn) fish().increasePosNeverBeFishTarget({{0, 0}, {0, 0}});
    EXPECT_EQ(fish().getNeverBeTargetPosList().size(), 2u);  // asked again, kept once

    newLevel({"AB", "CD"});
    EXPECT_TRUE(fish().getNeverBeTargetPosList().empty());
    std::set<CoordinateInt> seen;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        pool_.setChessBoardSeed(seed);
        seen.insert(choose());
    }
    // All four cells must turn up, (0, 0) and (1, 0) included, which were barred in the level
    // before.
    EXPECT_EQ(seen.size(), 4u);
}

// ---- Last resort and determinism ----

TEST_F(FishTest, TheLastResortVisitsOnlyTheZonesEncodings) {
    newLevel({"......", "......", "......"});
    // The zone spans columns 3 to 4 in row 1 only, so it is much smaller than the board of 6 by 3.
    pool_.boardGlobals().MZ_StartColumn = 3;
    pool_.boardGlobals().MZ_EndColumn = 4;
    pool_.boardGlobals().MZ_StartRow = 1;
    pool_.boardGlobals().MZ_EndRow = 1;
    // Encodings 10 (3, 1) to 13 (4, 1): (3, 2) and (4, 0) lie outside the zone's rows but inside
    // the range.
    std::set<CoordinateInt> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        pool_.setChessBoardSeed(seed);
        seen.insert(fish().forceRandomNotEmptyTargetPos());
    }
    // With three rows a cell is encoded as column * 3 + row, so the range 10 to 13 reads (3, 1),
    // (3, 2), (4, 0), (4, 1). All four have to appear, and nothing outside the range.
    EXPECT_EQ(seen, (std::set<CoordinateInt>{{3, 1}, {3, 2}, {4, 0}, {4, 1}}));
}

TEST_F(FishTest, TheSameSeedGivesTheSameTargets) {
    // Builds everything from scratch, the seed included, so that the second run shares no marks,
    // missions or random draws with the first.
    const auto run = [this] {
        newLevel({"ABCDEA", "BCDEAB", "CDEABC", "DEABCD"});
        pool_.missionTargetList[M::Mission_ColorB] = 10;
        pool_.missionTargetList[M::Mission_Ice] = 10;
        element(2, 2, E::Ele_Ice, 1);
        element(4, 1, E::Ele_Ice, 1);
        pool_.setChessBoardSeed(77);
        std::vector<CoordinateInt> targets;
        // No update runs between the launches, so the marks of earlier fish are still there and
        // narrow the choice of later ones. This makes the result depend on the whole sequence.
        for (int effect = 0; effect < 4; ++effect) {
            const FishMatchDelay& record = launch(0, 0, std::vector<FishFlyInfo>(3, flight(0, 0)));
            for (const FishFlyInfo& fly : record.FishFlyList) {
                targets.emplace_back(fly.targetColumn, fly.targetRow);
            }
        }
        return targets;
    };
    const std::vector<CoordinateInt> first = run();
    // Four launches of three fish: each of them found a target. The vector also keeps the order,
    // so the comparison below covers which fish took which cell.
    EXPECT_EQ(first.size(), 12u);
    EXPECT_EQ(run(), first);
}

}  // namespace fish_test
}  // namespace m3
