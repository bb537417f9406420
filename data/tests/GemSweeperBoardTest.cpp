/*
 * Drives the gem sweeper calls of UserDataManager on two small boards, from making a record
 * through breaking, upgrading and claiming to loading it again. The fixture supplies tables, event
 * config, award granter, message sender and random numbers as lambdas, so awards and messages land
 * in vectors the tests compare. Apart from the test that runs without a record, a test first makes
 * one with SetGemSweeperActivityDataDefault. Hammers, tiles and the current map then live in that
 * record, and each call builds on the state the last one left.
 */
#include "data/UserDataManager.h"

#include "core/tests/AppTestKit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace gem_sweeper_board_test {

class GemSweeperBoardTest : public ::testing::Test {
protected:
    // The lambdas must be in place before a test makes a record, because that step already uses
    // the tables and may draw random numbers.
    GemSweeperBoardTest() {
        kit.startGame();
        manager = &kit.scene().createRoot("UserDataManager").addComponent<UserDataManager>();
        manager->SetDefaultsProvider([] {
            NewPlayerDefaults d;
            d.initProps = std::vector<Award>{};
            return d;
        });
        // Map 1: 5x5 with gems 1-4 (gem 3 is 2 wide); map 2: 3x3 with gems 5 and 6.
        manager->SetGemSweeperTables([this] { return tables; });
        manager->SetGemSweeperEventConfig([] {
            return UserDataManager::GemSweeperEventConfig{7, 9, {"Gold_100", "Gold_200"}};
        });
        manager->SetAwardGranter([this](const std::string& award, std::int32_t reason, bool) {
            grants.emplace_back(award, reason);
        });
        // A message is kept as its name alone, or as name, colon and data when it carries any, so
        // one string comparison checks both.
        manager->SetMessageSender([this](std::string_view name, const std::string& data) {
            messages.emplace_back(std::string(name) + (data.empty() ? "" : ":" + data));
        });
        manager->SetGemSweeperRandom([this] { return std::uint32_t(rng()); });
        // With -1 no first cycle is recorded yet, so the next record made gets the tutorial layout
        // and the smaller hammer count.
        manager->GetUserData().GemSweeperFirstCycling = -1;
    }
    // Dereferences without a check, so a record must exist. It fetches the record anew each time,
    // so no reference is held across a load.
    UserActivityInfo_GemSweeper& record() { return *manager->GetGemSweeperActivityData(); }
    void Reload() { manager->LoadUserData(manager->GetUserData(), false); }

    // The first list holds gem count and side for each map, the second a size for each gem id. Ids
    // run on across maps: four gems on map 1 make map 2 start at gem 5. The provider returns a
    // copy at each call, so a test can change this member before it makes a record.
    UserDataManager::GemSweeperTables tables{
        {{4, 5}, {2, 3}}, {{1, {1, 1}}, {2, {1, 1}}, {3, {2, 1}}, {4, {1, 1}}, {5, {1, 1}}, {6, {2, 1}}}};
    test::AppTestKit kit;
    UserDataManager* manager = nullptr;
    // The fixed seed gives the same draws in every run, and each test starts the sequence afresh
    // with its own fixture.
    std::mt19937 rng{7};
    std::vector<std::pair<std::string, std::int32_t>> grants;
    std::vector<std::string> messages;
};

TEST_F(GemSweeperBoardTest, TheFirstCycleUsesTheTutorialLayoutAndLaterCyclesDraw) {
    manager->SetGemSweeperActivityDataDefault(4);
    // A cell is x * side + y, so on side 5 the corners are (1,1), (0,1), (2,3) and (0,0) for gems
    // 1 to 4.
    EXPECT_EQ(record().GemPosList[0], (std::vector<std::int32_t>{6, 1, 13, 0}));
    EXPECT_EQ(record().HummerCount, 2);  // whatever the event gives first
    EXPECT_FALSE(record().Guidanced);
    EXPECT_EQ(record().AwardClaimedList, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(record().TileStatusList, (std::vector<std::string>{std::string(25, '0'), std::string(9, '0')}));
    // Map 2 is checked only for a valid placement, not for fixed cells.
    EXPECT_TRUE(GemSweeperLayout::Fits(3, {{1, 1}, {2, 1}}, record().GemPosList[1]));
    EXPECT_EQ(manager->GetGemSweeperGemPos(3), (CellPair{2, 3}));
    EXPECT_EQ(manager->GetGemSweeperGemPos(99), (CellPair{-1, -1}));

    // Recording cycle 4 as the first is what makes the cycles below draw their layout, start with
    // 9 hammers and skip the guidance.
    manager->RecordGemSweeperFirstCycling();
    EXPECT_EQ(manager->GetGemSweeperFirstCycling(), 4);
    for (std::int32_t cycle = 5; cycle < 25; ++cycle) {
        manager->SetGemSweeperActivityDataDefault(cycle);
        EXPECT_EQ(record().HummerCount, 9);
        EXPECT_TRUE(record().Guidanced);
        EXPECT_TRUE(GemSweeperLayout::Fits(5, {{1, 1}, {1, 1}, {2, 1}, {1, 1}}, record().GemPosList[0]));
    }
}

TEST_F(GemSweeperBoardTest, ATutorialLayoutThatWouldOverlapIsDrawnInstead) {
    // A 2x2 gem at cell 0 covers (0,0), (0,1), (1,0) and (1,1); gem 2 sits at (0,1) and gem 1 at
    // (1,1). The change must come before the record is made, since the layout is fixed then.
    tables.gems[4] = {2, 2};  // at corner 0 it would cover gems 1 and 2
    manager->SetGemSweeperActivityDataDefault(1);
    EXPECT_NE(record().GemPosList[0], (std::vector<std::int32_t>{6, 1, 13, 0}));
    EXPECT_TRUE(GemSweeperLayout::Fits(5, {{1, 1}, {1, 1}, {2, 1}, {2, 2}}, record().GemPosList[0]));
}

TEST_F(GemSweeperBoardTest, BreakingTilesOneAtATime) {
    manager->SetGemSweeperActivityDataDefault(1);  // gem 1 at (1,1), gem 3 over (2,3) and (3,3)
    // The order of the cases matters: the two starting hammers go to (1,1) and (2,3), so the
    // repeat finds a broken tile while one hammer is left, and the last case finds none.
    struct Case {
        const char* name;
        std::int32_t map, x, y;
        bool breaks;
    } cases[] = {
        {"another map", 2, 0, 0, false},  {"off the board", 1, 5, 0, false},
        {"gem 1", 1, 1, 1, true},         {"broken already", 1, 1, 1, false},
        {"half of gem 3", 1, 2, 3, true}, {"no hammers left", 1, 3, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Count and tiles are copied before the call, so a refused break can be shown to change
        // neither and to send no message.
        const std::int32_t hammers = record().HummerCount;
        const std::string tiles = record().TileStatusList[0];
        messages.clear();
        manager->BreakGemSweeperTile(c.map, c.x, c.y);
        EXPECT_EQ(record().HummerCount, hammers - (c.breaks ? 1 : 0));
        EXPECT_EQ(record().TileStatusList[0] != tiles, c.breaks);
        EXPECT_EQ(messages.size(), c.breaks ? 1u : 0u);
        if (c.breaks) {
            EXPECT_EQ(messages[0],
                      "GEMSWEEPER_BREAK_TILE:" + std::to_string(c.x) + "," + std::to_string(c.y));
            EXPECT_EQ(record().TileStatusList[0][std::size_t(c.x * 5 + c.y)], '1');
        }
    }
    // Cells 6 and 13 are open now. Gem 1 needs only cell 6, gem 3 also needs cell 18, and gems 2
    // and 4 are still covered.
    EXPECT_EQ(manager->CheckGemSweeperUnlock({1, 2, 3, 4}), std::vector<std::int32_t>{1});
    EXPECT_FALSE(manager->CheckGemSweeperUpgrade());
    EXPECT_TRUE(manager->CheckGemSweeperTileBreak(1));
    EXPECT_FALSE(manager->CheckGemSweeperTileBreak(2));
    manager->AddGemSweeperActivityCount(1);
    // Opens cell 18, the other half of gem 3. Three broken tiles of 25 leave 22.
    manager->BreakGemSweeperTile(1, 3, 3);
    EXPECT_EQ(manager->CheckGemSweeperUnlock({3}), std::vector<std::int32_t>{3});
    EXPECT_EQ(manager->GetGemSweeperResidueTile(1), 22);
}

TEST_F(GemSweeperBoardTest, BreakingAllNeedsEnoughHammersAndTheLastMapEndsTheBoard) {
    manager->SetGemSweeperActivityDataDefault(1);
    // The record starts with 2 hammers, so adding 22 gives 24. Breaking a whole map is all or
    // nothing: with 24 hammers no tile opens.
    manager->AddGemSweeperActivityCount(25 - 2 - 1);  // one short of the 25 tiles
    EXPECT_FALSE(manager->CheckGemSweeperTileCanBreak(1));
    manager->BreakGemSweeperTile(1);
    EXPECT_EQ(manager->GetGemSweeperResidueTile(1), 25);
    manager->AddGemSweeperActivityCount(1);
    manager->BreakGemSweeperTile(1);
    EXPECT_EQ(record().HummerCount, 0);
    EXPECT_EQ(manager->GetGemSweeperResidueTile(1), 0);
    EXPECT_TRUE(manager->CheckGemSweeperUpgrade());
    manager->GemSweeperUpgrade();
    EXPECT_EQ(record().MapId, 2);
    // Without an argument the count is for the current map, here the 3x3 one.
    EXPECT_EQ(manager->GetGemSweeperResidueTile(), 9);
    EXPECT_FALSE(manager->CheckGemSweeperHummerFull());

    // Without spending: only when the hammers would cover the map.
    manager->BreakGemSweeperTileWithoutHummer(2);
    EXPECT_EQ(manager->GetGemSweeperResidueTile(2), 9);
    manager->AddGemSweeperActivityCount(9);
    manager->BreakGemSweeperTileWithoutHummer(2);
    EXPECT_EQ(manager->GetGemSweeperResidueTile(2), 0);
    EXPECT_EQ(record().HummerCount, 9);
    // Upgrading from the last map moves MapId to 3, one past the end, which marks the board as
    // finished. A further upgrade leaves it there.
    manager->GemSweeperUpgrade();
    EXPECT_EQ(record().MapId, 3);
    manager->GemSweeperUpgrade();
    EXPECT_EQ(record().MapId, 3);
    EXPECT_EQ(manager->GetGemSweeperResidueTile(), 0);
    EXPECT_TRUE(manager->CheckGemSweeperHummerFull());
    // On a finished board the ids asked for come back as unlocked without a table lookup deciding
    // it: 42 has no gem row.
    EXPECT_EQ(manager->CheckGemSweeperUnlock({5, 42}), (std::vector<std::int32_t>{5, 42}));
    EXPECT_FALSE(manager->CheckGemSweeperUpgrade());
}

TEST_F(GemSweeperBoardTest, ABoxIsGrantedOnceAcrossRetriesAndReloads) {
    manager->SetGemSweeperActivityDataDefault(1);
    EXPECT_FALSE(manager->CheckGemSweeperClaim(1));  // the current map is not done
    EXPECT_FALSE(manager->ClaimGemSweeper(1));
    manager->AddGemSweeperActivityCount(23);
    manager->BreakGemSweeperTile(1);
    // Box 1 opens once the current map has moved past map 1; box 2 stays shut because map 2 is now
    // the current one.
    manager->GemSweeperUpgrade();
    EXPECT_TRUE(manager->CheckGemSweeperClaim(1));
    EXPECT_FALSE(manager->CheckGemSweeperClaim(2));
    EXPECT_FALSE(manager->CheckGemSweeperClaim(0));
    EXPECT_TRUE(manager->ClaimGemSweeper(1));
    EXPECT_FALSE(manager->ClaimGemSweeper(1));
    // The claimed mark is part of the record, so it has to survive the load, or the same box would
    // pay twice.
    Reload();
    EXPECT_FALSE(manager->CheckGemSweeperClaim(1));
    EXPECT_FALSE(manager->ClaimGemSweeper(1));
    EXPECT_EQ(grants, (std::vector<std::pair<std::string, std::int32_t>>{{"Gold_100", 55}}));
    EXPECT_EQ(record().AwardClaimedList, (std::vector<std::int32_t>{1, 0}));
}

TEST_F(GemSweeperBoardTest, WithoutARecordNothingChanges) {
    manager->AddGemSweeperActivityCount(5);
    manager->BreakGemSweeperTile(1, 0, 0);
    EXPECT_EQ(manager->GetGemSweeperActivityData(), nullptr);
    EXPECT_EQ(manager->GetGemSweeperResidueTile(), 0);
    EXPECT_FALSE(manager->CheckGemSweeperHummerFull());
    EXPECT_TRUE(manager->CheckGemSweeperUnlock({1}).empty());
    EXPECT_FALSE(manager->ClaimGemSweeper(1));
    EXPECT_TRUE(grants.empty());
    // Even with no record this call stores a first cycle, turning the -1 of the fixture into 1.
    manager->RecordGemSweeperFirstCycling();
    EXPECT_EQ(manager->GetGemSweeperFirstCycling(), 1);
}

// Records whose lists do not fit the two maps are refused on load, the rest of the archive kept;
// a breaking call then finds no record instead of indexing past its lists.
TEST_F(GemSweeperBoardTest, ARecordThatDoesNotFitTheMapsIsRefusedOnLoad) {
    using Mutate = void (*)(UserActivityInfo_GemSweeper&);
    struct Case {
        const char* name;
        Mutate mutate;
        bool kept;
    } cases[] = {
        {"as made", [](UserActivityInfo_GemSweeper&) {}, true},
        {"tile list shorter than the maps",
         [](UserActivityInfo_GemSweeper& r) { r.TileStatusList.pop_back(); }, false},
        {"gem list shorter than the maps", [](UserActivityInfo_GemSweeper& r) { r.GemPosList.pop_back(); },
         false},
        {"a tile text too short", [](UserActivityInfo_GemSweeper& r) { r.TileStatusList[1] = "000"; }, false},
        {"a tile that is not 0 or 1", [](UserActivityInfo_GemSweeper& r) { r.TileStatusList[0][3] = 'x'; },
         false},
        {"a gem outside its grid", [](UserActivityInfo_GemSweeper& r) { r.GemPosList[1][0] = 9; }, false},
        {"a negative gem cell", [](UserActivityInfo_GemSweeper& r) { r.GemPosList[0][0] = -1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->SetGemSweeperActivityDataDefault(5);
        // Map 2 uses the second entry of each list, the very entry the shortened lists lack, so
        // the breaking calls below would reach for it.
        record().MapId = 2;
        record().HummerCount = 3;
        c.mutate(record());
        manager->GetUserData().Gold = 321;
        manager->GetUserData().DoOldActivityInfoCheck();
        // Going through the archive text makes the load judge a record read back from its saved
        // form, not the object just changed.
        manager->LoadUserData(UserData::FromArchiveText(manager->GetUserData().ToArchiveText()), false);
        EXPECT_EQ(manager->GetGemSweeperActivityData() != nullptr, c.kept);
        EXPECT_EQ(manager->GetUserData().Gold, 321);
        // These calls have no expectation of their own: they must simply return. For the intact
        // record the first spends one of 3 hammers, and the second is refused with 2 hammers for 8
        // tiles.
        manager->BreakGemSweeperTile(2, 2, 2);
        manager->BreakGemSweeperTile(2);
    }
}

}  // namespace gem_sweeper_board_test
}  // namespace m3
