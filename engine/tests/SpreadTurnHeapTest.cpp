#include "platform/testkit/HeapCount.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemJam.h"
#include "engine/match/MatchControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace m3 {
namespace spread_turn_heap_test {

using E = MyElement;
// Under AddressSanitizer block memory comes from the heap too, so each board object counts once.
using plat::test::HeapCount;

// Counts the posts it gets and keeps nothing, so it takes nothing from the heap itself.
class PostCount : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType, const MsgBase&) override { ++posts; }
    std::int32_t posts = 0;
};

class SpreadTurnHeapTest : public MatchControlFixture {
public:
    SpreadTurnHeapTest() { context_.msgDispatch().registMsgReceive(log_); }
    ~SpreadTurnHeapTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    // Takes every jam off the row but the one at (0, 0) and frees it, as a cleared cell does.
    void clearJamBeyondTheFirst() {
        for (std::int32_t c = 1; c < globals().TotalNumColumns; ++c) {
            if (MatchItem* items = pool_.getItemsAtColumnRow(c, 0)) {
                if (ItemBase* jam = items->getFixedTypeItem(E::Ele_Jam)) {
                    pool_.deleteItem(jam);
                }
            }
        }
        pool_.releaseDeletedObjects();
    }

    PostCount log_;
    std::vector<CoordinateInt> sources_;  // (1, 0) to (3, 0), kept so the turns build no list
    std::vector<CoordinateInt> around_;
};

// A spreading turn that reaches cells which held the same thing before, on a board whose lists
// have reached their size, takes from the heap only the board objects it makes (block memory,
// which comes from the heap under AddressSanitizer): no message text, footprint, message list or
// neighbour list of its own.
TEST_F(SpreadTurnHeapTest, ASecondTurnOnTheSameCellsTakesOnlyTheObjectsItMakes) {
    if (!HeapCount::available()) {
        GTEST_SKIP() << "heap counting needs AddressSanitizer";
    }
    struct TurnCase {
        const char* name;
        std::function<void(SpreadTurnHeapTest&)> turn;
        std::int64_t objectsMade;
        std::int32_t posts;
    };
    const std::vector<TurnCase> cases = {
        {"jam over three cells, one message",
         [](SpreadTurnHeapTest& t) { t.control_.tryCreateJamWithPos(t.sources_); }, 3, 1},
        {"jam on one cell", [](SpreadTurnHeapTest& t) { t.control_.tryCreateJamAtColumnRow(4, 0, true); }, 1,
         1},
        {"the free neighbours of a row of sources",
         [](SpreadTurnHeapTest& t) {
             t.around_.clear();
             t.pool_.getMultipleRoundPos(t.sources_, t.around_, true);
         },
         0, 0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({".......", "......."});
        ASSERT_NE(element(0, 0, E::Ele_Jam, 1), nullptr);
        sources_ = {{1, 0}, {2, 0}, {3, 0}};
        c.turn(*this);  // the first turn sizes the lists
        clearJamBeyondTheFirst();
        const std::int32_t jamBefore = pool_.getElementCount(E::Ele_Jam);
        log_.posts = 0;

        const std::int64_t before = HeapCount::now();
        c.turn(*this);
        const std::int64_t taken = HeapCount::now() - before;

        EXPECT_EQ(taken, c.objectsMade);
        EXPECT_EQ(pool_.getElementCount(E::Ele_Jam) - jamBefore, c.objectsMade);
        EXPECT_EQ(log_.posts, c.posts);
    }
}

}  // namespace spread_turn_heap_test
}  // namespace m3
