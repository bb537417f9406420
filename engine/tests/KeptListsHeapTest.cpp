#include "platform/testkit/HeapCount.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/EngineContext.h"
#include "engine/items/ItemJam.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace kept_lists_heap_test {

// Under AddressSanitizer block memory comes from the heap too, so each board object counts once.
using plat::test::HeapCount;
using Mix = FishMixType;
using PT = PiecesType;

class KeptListsHeapTest : public MatchControlFixture {
public:
    // A full board of plain pieces, the control's lists sized for it.
    void fullBoard() { setBoard(std::vector<std::string>(9, "ABCDABCDA")); }
    static std::int64_t counted(const std::function<void()>& work) {
        const std::int64_t before = HeapCount::now();
        work();
        return HeapCount::now() - before;
    }
};

// Spreaders add a block per cell they cover, on top of the board's pieces: the board model's list
// of the blocks it owns has room for a piece and three items a cell from the level's start, so a
// block made in play takes its own memory and nothing for the list.
TEST_F(KeptListsHeapTest, BlocksMadeInPlayFindRoomInTheOwnedList) {
    if (!HeapCount::available()) {
        GTEST_SKIP() << "heap counting needs AddressSanitizer";
    }
    fullBoard();
    const std::size_t owned = pool_.ownedObjectCount();
    const auto cells = static_cast<std::size_t>(globals().TotalNumColumns * globals().TotalNumRows);
    ASSERT_GE(owned, cells) << "every piece of the board is the board model's";
    std::vector<std::unique_ptr<ItemJam>> made;
    made.reserve(cells * 3);
    for (std::size_t n = 0; n < cells * 3; ++n) {
        made.push_back(std::make_unique<ItemJam>(pool_.uuidCreator(), 0, 0));
    }
    const std::int64_t taken = counted([&] {
        for (std::unique_ptr<ItemJam>& jam : made) pool_.adopt(std::move(jam));
    });
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(pool_.ownedObjectCount(), owned + cells * 3);
}

// A fish swapped with a line or a bomb launches its fish from the control's kept flight list: the
// launch takes from the heap what a single fish going off takes (its round and flight records),
// on a plain level and on one with twice the fish.
TEST_F(KeptListsHeapTest, AFishCombinationTakesNoMoreThanASingleFish) {
    if (!HeapCount::available()) {
        GTEST_SKIP() << "heap counting needs AddressSanitizer";
    }
    struct LaunchCase {
        const char* name;
        Mix mix;
        Mix roundMix;
        bool doubleFish;
    };
    const std::vector<LaunchCase> cases = {
        {"fish with a horizontal line", Mix::FishMix_LineHorizontal, Mix::FishMix_LineVertical, false},
        {"fish with a vertical line", Mix::FishMix_LineVertical, Mix::FishMix_LineVertical, false},
        {"fish with a bomb", Mix::FishMix_Bomb, Mix::FishMix_Bomb, false},
        {"fish with a bomb, twice the fish", Mix::FishMix_Bomb, Mix::FishMix_Bomb, true},
        {"fish with a line, twice the fish", Mix::FishMix_LineHorizontal, Mix::FishMix_LineVertical, true},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        fullBoard();
        pool_.DoubleAmountFish = c.doubleFish;
        const Pieces* fish = at(4, 4);
        ASSERT_NE(fish, nullptr);
        const auto single = [&] { control_.effectFishPiecesMatch(PT::PiecesType_A, 2, 2, fish->ObjUUID()); };
        const auto combination = [&] {
            match_internal::launchFishOfCombination(control_, {6, 6}, fish, c.mix, c.roundMix);
        };
        single();  // the first launches size the target search's lists
        combination();
        const std::int64_t bySingle = counted(single);
        const std::int64_t byCombination = counted(combination);
        EXPECT_GT(bySingle, 0) << "the records of a launch are not counted";
        EXPECT_EQ(byCombination, bySingle);
    }
}

}  // namespace kept_lists_heap_test
}  // namespace m3
