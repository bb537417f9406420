// Mail boxes and dog food: collectors that count every accepted hit and retire once their
// mission is met.
#include "engine/core/EngineMessages.h"
#include "engine/elements/DogFoodControl.h"
#include "engine/elements/MailBoxControl.h"
#include "engine/items/ItemDogFood.h"
#include "engine/items/ItemMailBox.h"
#include "engine/tests/ElementDirectorTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace m3 {
namespace mail_box_dog_food_test {

using MT = MsgDispatchType;
using M = MissionTypeEnum;

// Adds a record of the two retirement messages to the director fixture, so the tests can tell when
// a group of collectors retires, which items the message names and how often it is sent. One entry
// is kept per message, and the item pointers in it are compared with those looked up on the board.
class MailBoxDogFoodTest : public ElementDirectorFixture {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        // The base handler runs first, so overriding it here does not take messages away from the
        // fixture.
        ElementDirectorFixture::receiveMsg(msgType, msgData);
        if (msgType == MT::Msg_MailBoxClose) {
            const auto* list = static_cast<const MsgMailBoxClose&>(msgData).mailBoxList;
            // A message without a list is still logged, as an empty entry, so the size of the log
            // stays the number of messages.
            closed.push_back(list != nullptr ? *list : std::vector<ItemMailBox*>{});
        } else if (msgType == MT::Msg_DogFoodEliminate) {
            const auto* list = static_cast<const MsgDogFoodEliminate&>(msgData).dogFoodList;
            eaten.push_back(list != nullptr ? *list : std::vector<ItemDogFood*>{});
        }
    }
    ItemMailBox* box(std::int32_t column, std::int32_t row) {
        return static_cast<ItemMailBox*>(itemAt(column, row, MyElement::Ele_MailBox));
    }
    ItemDogFood* bowl(std::int32_t column, std::int32_t row) {
        return static_cast<ItemDogFood*>(itemAt(column, row, MyElement::Ele_DogFood));
    }

    std::vector<std::vector<ItemMailBox*>> closed;
    std::vector<std::vector<ItemDogFood*>> eaten;
};

// Two mail boxes of levels 1 and 3 on row 2.
const std::vector<std::string> kMailBoxes = {"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]",
                                             "[[],[],[57,1],[],[],[],[57,3],[],[]]"};

TEST_F(MailBoxDogFoodTest, MailBoxesCountEveryHitThenCloseAtOnceAndPostAfterTheDelay) {
    // The mission asks for 4 letters. Here the first string is row 0, so the boxes in the third
    // string are found at (2, 2) and (6, 2).
    load(level(kMailBoxes, "40, 4"));
    MailBoxControl& control = *director().getMailBoxControl();
    ItemMailBox* low = box(2, 2);
    ItemMailBox* high = box(6, 2);
    ASSERT_TRUE(low && high);

    // Six hits are sent and three count: in each pair the second falls into the window opened by
    // the first, and the ten frames let that window end before the next pair.
    for (int i = 0; i < 3; ++i) {
        hit(high);
        hit(high);  // inside its recover window: refused, not counted
        frames(control, 10);
    }
    EXPECT_EQ(progress(M::Mission_Mail), 3) << "one letter per accepted hit, whatever the level";
    EXPECT_EQ(high->ItemLevel(), 3) << "never wears out";
    EXPECT_EQ(control.step, 0);
    EXPECT_TRUE(control.handleComplete());

    hit(low);  // meets the target
    EXPECT_EQ(progress(M::Mission_Mail), 4);
    EXPECT_TRUE(low->IsClosed);
    EXPECT_TRUE(high->IsClosed) << "every box closes in the hit that meets the mission";
    EXPECT_FALSE(high->isFishFirstMatchTarget());
    hit(high);  // same frame: refused
    // An accepted hit would have opened a recover window, so its absence shows that the closed box
    // refused this one.
    EXPECT_TRUE(high->isMatchRecoverStateNone());
    EXPECT_EQ(control.step, 1);
    EXPECT_FALSE(control.handleComplete()) << "the turn waits for the close";
    EXPECT_TRUE(closed.empty()) << "the message waits for the delay";

    const float delay = config().Cof_Time_MailBox_DelayClose;
    // Half the delay must not be enough. The next update brings the total to one and a half
    // delays, which passes the limit.
    control.update(delay / 2);
    EXPECT_TRUE(closed.empty());
    control.update(delay);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], (std::vector<ItemMailBox*>{low, high}));
    EXPECT_TRUE(control.handleComplete());
    frames(control, 20);
    // Twenty further frames must not post the message again.
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_EQ(box(2, 2), low) << "closed boxes stay for the rest of the level";
    EXPECT_EQ(box(6, 2), high);
}

// Closing needs both a met mission and at least one box. The first check has a box but no
// progress; the second has the progress but no box, and must leave the control idle, or the turn
// would be held up.
TEST_F(MailBoxDogFoodTest, MailMissionWithoutMailBoxesNeverEntersTheClosingStep) {
    load(level({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[57,1],[],[],[],[]]"}, "40, 1"));
    director().getMailBoxControl()->checkMailBoxClose();
    EXPECT_EQ(director().getMailBoxControl()->step, 0) << "the mission is not met yet";
    pool().deleteItem(box(4, 1));
    // Progress is written by hand, since with the box gone no hit could raise it.
    pool().missionProgressList[M::Mission_Mail] = 1;
    director().getMailBoxControl()->checkMailBoxClose();
    EXPECT_EQ(director().getMailBoxControl()->step, 0);
    EXPECT_TRUE(director().getMailBoxControl()->handleComplete());
}

// Two bowls on row 1 and a target of 3.
TEST_F(MailBoxDogFoodTest, DogFoodVanishesAllAtOnceInTheHitThatMeetsItsMission) {
    load(level({"[[],[],[],[],[],[],[],[],[]]", "[[],[70,2],[],[],[],[],[],[70,1],[]]"}, "50, 3"));
    DogFoodControl& control = *director().getDogFoodControl();
    ItemDogFood* a = bowl(1, 1);
    ItemDogFood* b = bowl(7, 1);
    ASSERT_TRUE(a && b);
    hit(a);
    // Lets the bowl's recover window end, so that its next hit, the one that completes the
    // mission, is accepted.
    frames(control, 10);
    hit(b);
    frames(control, 10);
    EXPECT_EQ(progress(M::Mission_DogFood), 2);
    EXPECT_TRUE(a->isMatchStateNone());
    EXPECT_TRUE(eaten.empty());

    hit(a);
    EXPECT_EQ(progress(M::Mission_DogFood), 3);
    ASSERT_EQ(eaten.size(), 1u) << "in the same frame as the hit";
    EXPECT_EQ(eaten[0], (std::vector<ItemDogFood*>{a, b}));
    EXPECT_EQ(a->MatchState, MatchState::MatchState_Matching);
    // This bowl was not touched by the last hit. It is matched along with the other because the
    // mission is met for all bowls together.
    EXPECT_EQ(b->MatchState, MatchState::MatchState_Matching);
    // The count drops to zero in the same frame as the hit, while the cells are only checked to be
    // empty after more frames have run.
    EXPECT_EQ(pool().getElementCount(MyElement::Ele_DogFood), 0);
    frames(control, 10);
    EXPECT_EQ(bowl(1, 1), nullptr);
    EXPECT_EQ(bowl(7, 1), nullptr);
    EXPECT_EQ(eaten.size(), 1u);
}

}  // namespace mail_box_dog_food_test
}  // namespace m3
