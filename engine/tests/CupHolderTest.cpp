// Cup holder groups: holders empty one level per hit and the group breaks together.
#include "engine/core/EngineMessages.h"
#include "engine/elements/CupHolderControl.h"
#include "engine/items/ItemCupHolder.h"
#include "engine/tests/ElementDirectorTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace m3 {
namespace cup_holder_test {

using MT = MsgDispatchType;

// Records the group id of each broken message on top of the fixture's own handling, so a test can
// check how many groups broke and in what order.
class CupHolderTest : public ElementDirectorFixture {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        ElementDirectorFixture::receiveMsg(msgType, msgData);
        if (msgType == MT::Msg_CupHolderBroken) {
            // The cast is unchecked and relies on the message type to tell the payload's type.
            brokenGroups.push_back(static_cast<const MsgCupHolderBroken&>(msgData).groupID);
        }
    }
    ItemCupHolder* holder(std::int32_t column, std::int32_t row) {
        // A null from itemAt stays null through the cast, which the tests use to see that a holder
        // is gone.
        return static_cast<ItemCupHolder*>(itemAt(column, row, MyElement::Ele_CupHolder));
    }
    CupHolderControl& control() { return *director().getCupHolderControl(); }
    // Hits the holder and lets its recover window pass.
    void hitAndRecover(ItemCupHolder* h, MatchTypeEnum type = MatchTypeEnum::MatchType_Normal) {
        // The frames after the hit also update the control, so a group whose last holder empties
        // here would break inside this helper. To watch the break itself, use hit and a single
        // update.
        hit(h, type);
        frames(control(), 10);
    }

    // Loading another level does not clear this, so a test that loads in a loop must.
    std::vector<std::int32_t> brokenGroups;
};

// Row 4 holds group 7: three level-1 holders at columns 1..3; group 9: one at column 6.
const std::vector<std::string> kTwoGroups = {
    "[[],[],[],[],[],[],[],[],[]]",
    "[[],[],[],[],[],[],[],[],[]]",
    "[[],[],[],[],[],[],[],[],[]]",
    "[[],[],[],[],[],[],[],[],[]]",
    "[[],[66,1,7],[66,1,7],[66,1,7],[],[],[66,1,9],[],[]]",
};

TEST_F(CupHolderTest, GroupBreaksTogetherOnceEveryHolderIsEmptyWithOneMessage) {
    load(level(kTwoGroups, "46, 4"));
    // Four holders but two entries: the control keeps one entry per group id.
    ASSERT_EQ(control().getAllCupHolders().size(), 2u);
    ItemCupHolder* a = holder(1, 4);
    ItemCupHolder* b = holder(2, 4);
    ItemCupHolder* c = holder(3, 4);
    ItemCupHolder* other = holder(6, 4);
    ASSERT_TRUE(a && b && c && other);

    hitAndRecover(a);
    hitAndRecover(b);
    EXPECT_EQ(a->ItemLevel(), 0);
    EXPECT_TRUE(a->isMatchStateNone()) << "an empty holder stays, waiting for its group";
    EXPECT_EQ(holder(1, 4), a);
    EXPECT_FALSE(a->isFishFirstMatchTarget());
    EXPECT_EQ(progress(MissionTypeEnum::Mission_Cup), 2) << "each holder counts when it empties";
    EXPECT_TRUE(brokenGroups.empty());

    hitAndRecover(a);  // an empty holder refuses hits: nothing more is counted
    EXPECT_EQ(progress(MissionTypeEnum::Mission_Cup), 2);

    // A plain hit and one short update stop at the moment of the break, when the message is out
    // and the holders are matching but can still be read.
    hit(c);
    control().update(0.05f);
    ASSERT_EQ(brokenGroups, std::vector<std::int32_t>{7});
    for (ItemCupHolder* h : {a, b, c}) {
        EXPECT_EQ(h->MatchState, MatchState::MatchState_Matching);
    }
    EXPECT_EQ(pool().getElementCount(MyElement::Ele_CupHolder), 1) << "the broken holders left the registry";
    ASSERT_EQ(control().getAllCupHolders().size(), 1u);
    EXPECT_EQ(control().getAllCupHolders()[0].groupID, 9);
    EXPECT_EQ(progress(MissionTypeEnum::Mission_Cup), 3);

    // From here on the broken holders are only looked up by position, no longer read through a, b
    // and c.
    frames(control(), 10);
    EXPECT_EQ(brokenGroups.size(), 1u) << "a group breaks once";
    EXPECT_EQ(holder(1, 4), nullptr) << "the match control took the broken holders away";
    EXPECT_EQ(holder(3, 4), nullptr);
    EXPECT_EQ(holder(6, 4), other) << "the other group stands";
    EXPECT_EQ(other->ItemLevel(), 1);
}

TEST_F(CupHolderTest, EveryAcceptedHitLowersExactlyOneLevel) {
    struct Case {
        const char* name;
        MatchTypeEnum type;
    };
    const Case cases[] = {
        {"a neighbouring match", MatchTypeEnum::MatchType_Normal},
        {"a step-to-effect hit (999 damage)", MatchTypeEnum::MatchType_StepToEffect},
        {"a colour effect", MatchTypeEnum::MatchType_Color},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(level({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[66,2,1],[],[],[],[]]"}, "46, 2"));
        brokenGroups.clear();
        ItemCupHolder* h = holder(4, 1);
        ASSERT_NE(h, nullptr);
        hit(h, c.type);
        // Subtracting the damage would take level 2 far below zero in the 999 case; a hit takes
        // one level whatever its damage.
        EXPECT_EQ(h->ItemLevel(), 1);
        EXPECT_EQ(progress(MissionTypeEnum::Mission_Cup), 0) << "counted only once empty";
        hit(h, c.type);  // inside the recover window: refused
        EXPECT_EQ(h->ItemLevel(), 1);
        // The holder still has level 1, so this update must not break its group.
        control().update(0.05f);
        EXPECT_TRUE(brokenGroups.empty());
        // Without these frames the next hit would be refused like the second one.
        frames(control(), 10);
        hit(h, c.type);
        EXPECT_EQ(h->ItemLevel(), 0);
        EXPECT_EQ(progress(MissionTypeEnum::Mission_Cup), 1) << "one cup per holder";
        control().update(0.05f);
        EXPECT_EQ(brokenGroups, std::vector<std::int32_t>{1}) << "a group of one breaks with its holder";
    }
}

}  // namespace cup_holder_test
}  // namespace m3
