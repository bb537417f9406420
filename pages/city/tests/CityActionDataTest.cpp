/*
 * Pins the queue's action record: the numbering and names of its ids, the defaults a new action
 * gets, when it may start and the text it logs. An action takes its serial when constructed and
 * gets a start time and a state later; CanDoCityAction then weighs state, start time and delay
 * against the clock value passed in. The tests set these by hand, so no queue or real clock takes
 * part.
 */
#include "pages/city/CityActionData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace m3 {
namespace city_action_data_test {

TEST(CityActionDataTest, TheIdsCarryTheTablesNamesAtTheirPlaces) {
    struct Case {
        ECityActionId id;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {ECityActionId::None, 0, "None"},
        {ECityActionId::ShowAllCompleteWindow, 2, "ShowAllCompleteWindow"},
        {ECityActionId::ShowLevelHeadMove, 10, "ShowLevelHeadMove"},
        {ECityActionId::ShowLevelBox, 11, "ShowLevelBox"},
        {ECityActionId::OpenLevelDetailWindow, 12, "OpenLevelDetailWindow"},
        {ECityActionId::BattlePassActivitFirstJoinGuide, 21, "BattlePassActivitFirstJoinGuide"},
        {ECityActionId::ChangeCollectActivityBtnBar, 26, "ChangeCollectActivityBtnBar"},
        {ECityActionId::EndlessModeOpenMove, 42, "EndlessModeOpenMove"},
        {ECityActionId::ShowUpdateVersion, 45, "ShowUpdateVersion"},
        {ECityActionId::ShowNovicePartyAddAni, 51, "ShowNovicePartyAddAni"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.id), c.value);
        EXPECT_EQ(NameOf(c.id), c.name);
        // Names are checked in both directions, since a name read as text must lead back to its
        // id.
        EXPECT_EQ(EnumFromName<ECityActionId>(c.name), c.id);
    }
    const auto names = EnumNames(ECityActionId{});
    ASSERT_EQ(names.size(), 52u);
    std::set<std::string_view> distinct;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each value equals its place, 0 to 51 without a gap; the set then shows that no two ids
        // share a name.
        EXPECT_EQ(static_cast<std::size_t>(names[i].value), i);
        distinct.insert(names[i].name);
    }
    EXPECT_EQ(distinct.size(), 52u);
    EXPECT_EQ(NameOf(ECityActionState::Compete), "Compete");
    EXPECT_EQ(static_cast<int>(ECityActionType::AddScore), 2);
}

TEST(CityActionDataTest, EachActionTakesTheNextSerialAndStartsWaitingWithItsDefaults) {
    const CityActionData first;
    const CityActionData second(ECityActionId::ShowLevelBox, ECityActionType::OpenWindow, nullptr);
    // Compared with the first, not with a fixed number: other tests in the same process may have
    // taken serials already. The default constructor takes one too.
    EXPECT_EQ(second.Index, first.Index + 1);
    EXPECT_GE(first.Index, 1);
    EXPECT_EQ(second.CityActionState, ECityActionState::Waiting);
    EXPECT_TRUE(second.OpenWindowName.empty());
    EXPECT_FALSE(second.IsAllowDumplicated || second.IsRemoveWhenOpenSameWindow ||
                 second.IsBlockInteractOnStart || second.IsMustExecutionComplete);
    EXPECT_EQ(second.StartDelay, 0.0f);
    EXPECT_EQ(second.ActionTime, 0.0f);
}

TEST(CityActionDataTest, AnActionCanStartOnlyWhileWaitingAndOnceItsDelayHasPassed) {
    struct Case {
        const char* what;
        ECityActionState state;
        float delay;
        double now;
        bool can;
    };
    // The start time is 10.0 in each case, so a 0.7 s delay is not over at 10.5 while a 0.5 s
    // delay is over exactly then. 0.5 has an exact binary form, which keeps that boundary free of
    // rounding.
    const Case cases[] = {
        {"no delay, at once", ECityActionState::Waiting, 0.0f, 10.0, true},
        {"before its delay", ECityActionState::Waiting, 0.7f, 10.5, false},
        {"at its delay", ECityActionState::Waiting, 0.5f, 10.5, true},
        {"delayed state counts as waiting", ECityActionState::DelayDoing, 0.0f, 10.0, true},
        {"running", ECityActionState::Doing, 0.0f, 20.0, false},
        {"finishing", ECityActionState::DelayComplete, 0.0f, 20.0, false},
        {"done", ECityActionState::Compete, 0.0f, 20.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CityActionData action(ECityActionId::ShowSignIn, ECityActionType::OpenWindow, nullptr, false, {},
                              false, false, c.delay);
        action.SetCityActionStartTime(10.0);
        action.ChangeCityActionState(c.state);
        EXPECT_EQ(action.CanDoCityAction(c.now), c.can);
    }
}

TEST(CityActionDataTest, TheLogTextNamesEveryFieldInOrder) {
    CityActionData action(ECityActionId::OpenLevelDetailWindow, ECityActionType::OpenWindow, nullptr, false,
                          "Page_LevelDetail", true, false, 0.2f, 1.5f, false);
    // Floats are expected in short form, 0.2 rather than the longer digits of the stored value,
    // and flags as True or False. The serial is read from the action because it depends on how
    // many were made before.
    const std::string expected =
        "CityActionId = OpenLevelDetailWindow \nCityActionType = OpenWindow \n"
        "OpenWindowName = Page_LevelDetail \nIsRemoveWhenOpenSameWindow = True \n"
        "StartDelay = 0.2 \nActionTime = 1.5 \nIsBlockInteractOnStart = False \n"
        "IsAllowDumplicated = False \nIsMustExecutionComplete = False \nIndex = " +
        std::to_string(action.Index) + " \n";
    EXPECT_EQ(action.ToString(), expected);
}

}  // namespace city_action_data_test
}  // namespace m3
