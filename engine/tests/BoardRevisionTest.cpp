/*
 * Checks the stamps by which a reader can tell whether the board has changed since it last looked.
 * A write that changes a Tracked field moves the stamps of the context installed on the writing
 * thread, and the field's channel decides which of them move besides the full one. A write with no
 * context installed moves the stamps of every context. The tests take a stamp, write, and compare
 * for equality.
 */
#include "engine/core/BoardRevision.h"

#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <thread>

namespace m3 {
namespace board_revision_test {

enum class Colour : std::int32_t { Red = 1, Blue = 2 };

TEST(BoardRevisionTest, TrackedFieldMovesTheStampOnlyWhenItsValueChanges) {
    EngineContext context;
    EngineContext::Scope scope(context);
    Tracked<std::int32_t> count{3};
    Tracked<Colour, BoardChannel::MatchStates> colour{Colour::Red};

    BoardStamp last = context.boardStamp();
    // Each call also takes the new stamp as its baseline, so it answers only for the writes since
    // the call before.
    const auto moved = [&] {
        const BoardStamp now = context.boardStamp();
        const bool changed = !(now == last);
        last = now;
        return changed;
    };
    count = 3;
    EXPECT_FALSE(moved()) << "the same value again";
    count = 4;
    EXPECT_TRUE(moved());
    // Two writes, 4 to 5 and 5 to 7, are covered by one check.
    ++count;
    count += 2;
    EXPECT_TRUE(moved());
    EXPECT_EQ(count, 7);
    // The postfix form returns the old value, 7, and leaves 6 in the field.
    EXPECT_EQ(count--, 7);
    EXPECT_EQ(count, 6);
    EXPECT_TRUE(moved());
    // This leaves 6 as it was, so it counts as no change although an operator ran.
    count -= 0;
    EXPECT_FALSE(moved());

    // Only the match-state channel moves the match-state stamp; both move the full one.
    const BoardStamp states = context.matchStateStamp();
    count = 1;
    EXPECT_TRUE(moved());
    EXPECT_EQ(context.matchStateStamp(), states);
    colour = Colour::Blue;
    EXPECT_TRUE(moved());
    EXPECT_FALSE(context.matchStateStamp() == states);
    EXPECT_EQ(static_cast<std::int32_t>(colour), 2);
    // A switch needs the field to convert to its enum implicitly; this would not compile
    // otherwise.
    switch (colour) {
        case Colour::Blue: break;
        case Colour::Red: ADD_FAILURE() << "reads the written value"; break;
    }
}

TEST(BoardRevisionTest, EachContextCountsItsOwnWritesAndWritesWithoutOneMoveEveryStamp) {
    EngineContext first;
    EngineContext second;
    Tracked<std::int32_t> value{0};
    // Both baselines are taken after the field is made, so its construction cannot count as a
    // write.
    const BoardStamp firstBefore = first.boardStamp();
    const BoardStamp secondBefore = second.boardStamp();
    {
        EngineContext::Scope scope(first);
        value = 1;
        {
            EngineContext::Scope inner(second);
            // Installing a context is not a write and leaves its stamp alone.
            EXPECT_EQ(second.boardStamp(), secondBefore);
        }
        value = 2;  // the outer context is installed again
    }
    EXPECT_FALSE(first.boardStamp() == firstBefore);
    EXPECT_EQ(second.boardStamp(), secondBefore);

    // A write on a thread with no context installed: no context may miss it.
    const BoardStamp firstMid = first.boardStamp();
    // The join makes sure the write has happened before the stamps are read.
    std::thread([&value] { value = 3; }).join();
    EXPECT_FALSE(first.boardStamp() == firstMid);
    EXPECT_FALSE(second.boardStamp() == secondBefore);
    EXPECT_EQ(value, 3);
}

TEST(BoardRevisionTest, EachChannelMovesItsOwnStampAndTheFullOne) {
    EngineContext context;
    EngineContext::Scope scope(context);
    Tracked<std::int32_t> other{0};
    Tracked<Colour, BoardChannel::MatchStates> state{Colour::Red};
    Tracked<Colour, BoardChannel::PieceTypes> type{Colour::Red};
    // The three flags say which stamps the write must move: the full one, the match-state one and
    // the piece-type one.
    struct Case {
        const char* name;
        std::function<void()> write;
        bool all;
        bool matchStates;
        bool pieceTypes;
    };
    // The writes flip between two values so that they change the field whatever it holds. The last
    // case calls bump without a channel, which moves the match-state stamp along with the full one
    // but not the piece-type stamp.
    const Case cases[] = {
        {"a plain field", [&] { other = other + 1; }, true, false, false},
        {"a match state", [&] { state = state == Colour::Red ? Colour::Blue : Colour::Red; }, true, true,
         false},
        {"a piece type", [&] { type = type == Colour::Red ? Colour::Blue : Colour::Red; }, true, false, true},
        {"a piece type set to its value", [&] { type = type.get(); }, false, false, false},
        {"a cell's contents", [] { board_revision::bump(); }, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh stamps for each case keep the writes of earlier cases out of the comparison.
        const BoardStamp all = context.boardStamp();
        const BoardStamp states = context.matchStateStamp();
        const BoardStamp types = context.pieceTypeStamp();
        c.write();
        EXPECT_EQ(!(context.matchStateStamp() == states), c.matchStates);
        EXPECT_EQ(!(context.pieceTypeStamp() == types), c.pieceTypes);
        EXPECT_EQ(!(context.boardStamp() == all), c.all);
    }
}

}  // namespace board_revision_test
}  // namespace m3
