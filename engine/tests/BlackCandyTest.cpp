// Black candies: an emptied candy starts its match with the candies joined to it, the whole
// group at once or ring by ring.
#include "engine/core/EngineMessages.h"
#include "engine/elements/BlackCandyControl.h"
#include "engine/items/ItemBlackCandy.h"
#include "engine/tests/ElementDirectorTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace m3 {
namespace black_candy_test {

using MT = MsgDispatchType;

// Strikes black candies and checks which ones BlackCandyControl starts, in what order and in which
// frame. The fixture turns each Msg_BlackCandyMatch into a list of columns, so groups can be
// compared as plain numbers. A match test sets the mode before loading, strikes a candy, then
// calls the control's update, since the strike only lowers the candy's level and the update starts
// the match. Mode 1 takes the joined group in one message, while mode 2 spreads outwards over
// several frames. The last test needs no strike and reads only the list of adjacent pairs.
class BlackCandyTest : public ElementDirectorFixture {
public:
    // The columns are copied while the message is being handled, since the list is reached through
    // a pointer in it. Rows are dropped, so candies in the same column on different rows would
    // look alike.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        ElementDirectorFixture::receiveMsg(msgType, msgData);
        if (msgType == MT::Msg_BlackCandyMatch) {
            std::vector<std::int32_t> columns;
            for (const ItemBlackCandy* candy :
                 *static_cast<const MsgBlackCandyMatch&>(msgData).blackCandyMatchList) {
                columns.push_back(candy->Column);
            }
            messages.push_back(columns);
        }
    }
    ItemBlackCandy* candy(std::int32_t column, std::int32_t row) {
        return static_cast<ItemBlackCandy*>(itemAt(column, row, MyElement::Ele_BlackCandy));
    }
    BlackCandyControl& control() { return *director().getBlackCandyControl(); }
    // Five level-1 candies on row 2, columns 2..6, and a lone one at (0, 5); another row may
    // be given for row 3.
    void loadRow(const std::string& row3 = "[[],[],[],[],[],[],[],[],[]]") {
        load(level({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]",
                    "[[],[],[42,1],[42,1],[42,1],[42,1],[42,1],[],[]]", row3, "[[],[],[],[],[],[],[],[],[]]",
                    "[[42,1],[],[],[],[],[],[],[],[]]"},
                   "3, 30"));
    }

    // The columns of the candies each message listed (all on one row in these boards).
    std::vector<std::vector<std::int32_t>> messages;
};

TEST_F(BlackCandyTest, GroupModeStartsTheWholeJoinedGroupInOneMessageStruckCandyFirst) {
    config().Cof_BlackCandyMatchMode = 1;
    loadRow();
    hit(candy(4, 2));
    EXPECT_EQ(candy(4, 2)->ItemLevel(), 0);
    EXPECT_TRUE(candy(4, 2)->isMatchStateNone()) << "the candy does not start itself";
    EXPECT_TRUE(messages.empty());
    control().update(0.05f);
    ASSERT_EQ(messages.size(), 1u);
    // The walk follows the left side to its end, 3 then 2, before it turns right to 5 and 6. Going
    // by distance would give 4, 3, 5, 2, 6.
    EXPECT_EQ(messages[0], (std::vector<std::int32_t>{4, 3, 2, 5, 6})) << "depth first from the struck candy";
    for (std::int32_t c = 2; c <= 6; ++c) {
        EXPECT_EQ(candy(c, 2)->MatchState, MatchState::MatchState_Matching) << c;
    }
    // Six candies were loaded. The five matching ones leave the element count at once, though they
    // can still be found on their cells.
    EXPECT_EQ(pool().getElementCount(MyElement::Ele_BlackCandy), 1) << "only the lone candy stays listed";
    EXPECT_TRUE(control().handleComplete());

    hit(candy(0, 5));  // no black neighbours: alone
    control().update(0.05f);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], std::vector<std::int32_t>{0});
}

// The level 2 candy at (4, 3) touches the row at (4, 2). One hit takes it from 2 to 1, so it is
// not emptied, and neither it nor its neighbours may start in either mode.
TEST_F(BlackCandyTest, LayeredCandyKeepsALayerAndRecoversWithoutStartingAnything) {
    for (const std::int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        config().Cof_BlackCandyMatchMode = mode;
        messages.clear();
        loadRow("[[],[],[],[],[42,2],[],[],[],[]]");
        ItemBlackCandy* layered = candy(4, 3);
        hit(layered);
        EXPECT_EQ(layered->ItemLevel(), 1);
        EXPECT_EQ(layered->MatchRecoverState, MatchRecoverState::MatchRecover_Ing);
        frames(control(), 5);
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(layered->isMatchStateNone());
        // A candy that is recovering does not hold up the turn.
        EXPECT_TRUE(control().handleComplete());
    }
}

TEST_F(BlackCandyTest, RingModeStartsTheStruckCandyThenEachRingAfterTheGap) {
    config().Cof_BlackCandyMatchMode = 2;
    loadRow();
    hit(candy(4, 2));
    control().update(0.05f);
    ASSERT_EQ(messages, (std::vector<std::vector<std::int32_t>>{{4}}));
    EXPECT_EQ(candy(3, 2)->MatchState, MatchState::MatchState_None);
    EXPECT_FALSE(control().handleComplete()) << "a pending ripple holds the turn";

    // 0.23 s gaps in 0.05 s frames: a ripple spreads on the first frame its delay is spent.
    std::vector<std::int32_t> messageFrames;
    // The loop ends once no ripple is pending; the limit of 40 frames stops it if the ripples
    // never finish.
    for (int frame = 1; frame <= 40 && !control().handleComplete(); ++frame) {
        const std::size_t before = messages.size();
        control().update(0.05f);
        // A frame is noted once per new message, so two messages in one frame note it twice. The
        // struck candy's own message came earlier and is not counted.
        for (std::size_t i = before; i < messages.size(); ++i) messageFrames.push_back(frame);
    }
    EXPECT_EQ(messages, (std::vector<std::vector<std::int32_t>>{{4}, {3, 5}, {2}, {6}}))
        << "the neighbours together, then each outer candy from its own ripple; a matching one never joins "
           "again";
    ASSERT_EQ(messageFrames.size(), 3u);
    // Five frames of 0.05 s make 0.25 s and use up the 0.23 s gap, and the ripple spreads in the
    // frame after, the sixth. The ripples of columns 3 and 5 begin there and need six more, so
    // columns 2 and 6 both start in frame 12.
    EXPECT_EQ(messageFrames[0], 6);
    EXPECT_EQ(messageFrames[1], 12);
    EXPECT_EQ(messageFrames[2], 12);
    EXPECT_TRUE(control().handleComplete());
    EXPECT_EQ(pool().getElementCount(MyElement::Ele_BlackCandy), 1);
}

TEST_F(BlackCandyTest, RingModeSkipsNeighboursOutsideTheMatchZone) {
    config().Cof_BlackCandyMatchMode = 2;
    loadRow();
    // The end column is inclusive: column 4 stays in play, so the struck candy still starts and
    // the ripple runs on to the left only.
    context_.boardGlobals().MZ_EndColumn = 4;  // columns 5 and 6 are out of play
    hit(candy(4, 2));
    // All 40 frames are played without stopping early, so a late start in column 5 or 6 would
    // still be recorded.
    for (int frame = 0; frame < 40; ++frame) control().update(0.05f);
    EXPECT_EQ(messages, (std::vector<std::vector<std::int32_t>>{{4}, {3}, {2}}));
    EXPECT_EQ(candy(5, 2)->MatchState, MatchState::MatchState_None);
    EXPECT_TRUE(control().handleComplete());
}

TEST_F(BlackCandyTest, TwinListHoldsEveryAdjacentPairOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::size_t pairs;
    };
    const std::string empty = "[[],[],[],[],[],[],[],[],[]]";
    // Only cells that share a side form a pair. The square has two pairs across and two down,
    // which makes 4, while the candies in the last case touch only at corners and give 0.
    const Case cases[] = {
        {"two side by side", {"[[42,1],[42,1],[],[],[],[],[],[],[]]"}, 1},
        {"one above the other", {"[[],[],[42,1],[],[],[],[],[],[]]", "[[],[],[42,1],[],[],[],[],[],[]]"}, 1},
        {"a row of three", {"[[42,1],[42,1],[42,1],[],[],[],[],[],[]]"}, 2},
        {"a two by two square",
         {"[[42,1],[42,1],[],[],[],[],[],[],[]]", "[[42,1],[42,1],[],[],[],[],[],[],[]]"},
         4},
        {"apart", {"[[42,1],[],[42,1],[],[],[],[],[],[]]", "[[],[42,1],[],[],[],[],[],[],[]]"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(level(c.rows, "3, 30"));
        const auto pairs = control().getTwinBlackCandyList();
        EXPECT_EQ(pairs.size(), c.pairs);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const ItemBlackCandy* a = pairs[i].first.get();
            const ItemBlackCandy* b = pairs[i].second.get();
            ASSERT_TRUE(a && b);
            // Column and row distances that add up to 1 mean direct neighbours; a diagonal would
            // give 2.
            EXPECT_EQ(std::abs(a->Column - b->Column) + std::abs(a->Row - b->Row), 1);
            // Each pair is compared with the earlier ones in both orders, because (a, b) and (b,
            // a) are the same pair.
            for (std::size_t j = 0; j < i; ++j) {
                const bool same = (pairs[j].first.get() == a && pairs[j].second.get() == b) ||
                                  (pairs[j].first.get() == b && pairs[j].second.get() == a);
                EXPECT_FALSE(same);
            }
        }
    }
}

}  // namespace black_candy_test
}  // namespace m3
