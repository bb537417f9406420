/*
 * Checks the table of event kinds, first for clashes among its rows, then for the rules on adding
 * a row at run time, and last by following one added row through the whole event path. The sample
 * kind consists of a record class, a player-side class, a row that ties both to an id, and a
 * module registered on the wrapper under that id. A Scoped object keeps the row in the table for
 * its own lifetime, so it has to outlive each step that looks the kind up. The module reports
 * through a vector owned by the test, which compares the exact texts.
 */
#include "net/api/ActivityKinds.h"

#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

namespace m3 {
namespace activity_kinds_test {

using test::kDay;

// A sample event written as a later event would be: its records, one row and its module.
class Activity_SampleFair : public ActivityInfoRecord<Activity_SampleFair> {
public:
    std::int32_t stalls = 0;
    // Ties the JSON key to the member. The last test reads stalls from a list element and finds it
    // again in the stored text, so this one entry serves both directions.
    static auto OwnMembers() { return std::tuple{jsonMember("stalls", &Activity_SampleFair::stalls)}; }
};

class UserActivityInfo_SampleFair : public ActivityRecord<UserActivityInfo_SampleFair> {
public:
    // Only the kind's own field stands here; event_id and cycling come from the base.
    std::int32_t Visits = 0;
    static auto OwnMembers() {
        return std::tuple{jsonMember("Visits", &UserActivityInfo_SampleFair::Visits)};
    }
};

// Has to equal the literal 901 in the row below and the "901" key expected in the list request;
// change the three together.
constexpr std::int32_t kSampleFair = 901;

// Built on the first call and shared by the tests, so a test that needs a variant copies the row
// and alters the copy.
const ActivityKind& sampleRow() {
    static const ActivityKind row = M3_ACTIVITY_KIND_ROW(
        SampleFair, 901, Activity_SampleFair, UserActivityInfo_SampleFair, 9, "SetSampleFairActivity", 8, 10);
    return row;
}

class SampleFairModule final : public IActivityModule {
public:
    // Keeps references, not copies, so the vector must still exist whenever a hook runs.
    SampleFairModule(HttpWrapper& wrapper, std::vector<std::string>& calls)
        : wrapper_(wrapper), calls_(calls) {}
    void SetActivity(bool fromServer) override {
        // Fetches the record anew on each dispatch. With 12 stalls from the server the line reads
        // "fair 1 stalls 12"; when no record is found, held becomes null and the line ends in
        // "none".
        held = wrapper_.FindActivity<Activity_SampleFair>(kSampleFair);
        calls_.push_back(std::string("fair ") + (fromServer ? "1" : "0") +
                         (held ? " stalls " + std::to_string(held->stalls) : " none"));
    }
    std::shared_ptr<ActivityUserData> ListEntry() const override {
        // No event held means no entry for this kind in the list request.
        if (!held) return nullptr;
        auto entry = std::make_shared<ActivityUserData>();
        entry->cycling = held->cycling;
        return entry;
    }
    void OnLevelStart(bool counts, std::int32_t add) override {
        calls_.push_back("fair start " + std::to_string(add) + (counts ? " 1" : " 0"));
    }
    void OnVictory(std::int32_t add) override { calls_.push_back("fair win " + std::to_string(add)); }

    // Shares ownership of the record, so clearing the wrapper's list alone would leave it
    // reachable here.
    std::shared_ptr<Activity_SampleFair> held;

private:
    HttpWrapper& wrapper_;
    std::vector<std::string>& calls_;
};

class ActivityKindsTest : public test::ActivityTest {
protected:
    // The window runs from a day before the fixture's time to six days after it, so the event is
    // already under way.
    Json fairElement(int cycling, int stalls) const {
        Json element = test::eventElement(kSampleFair, cycling, now - kDay, now + 6 * kDay);
        element["stalls"] = stalls;
        return element;
    }
};

TEST(ActivityKindsTableTest, IdsAndNamesAreUniqueAndEveryStepIsCalledOnce) {
    std::set<std::int32_t> ids;
    std::set<std::string_view> names, steps;
    for (const ActivityKind& kind : ActivityKinds::All()) {
        SCOPED_TRACE(std::string(kind.name));
        // insert gives false in second when the value is already there, which is how a duplicate
        // shows up.
        EXPECT_TRUE(ids.insert(kind.id).second);
        EXPECT_TRUE(names.insert(kind.name).second);
        EXPECT_EQ(NameOf(static_cast<EActivityType>(kind.id)), kind.name);
        // Kinds may have no step of their own, so empty names are left out of the uniqueness
        // check.
        if (!kind.step.empty()) {
            EXPECT_TRUE(steps.insert(kind.step).second);
        }
    }
    // Each order's places rise strictly: no two kinds share a place.
    struct Order {
        const char* name;
        const std::vector<const ActivityKind*>& kinds;
        // A pointer to member lets one loop check the three orders, each by its own field.
        std::int32_t ActivityKind::*place;
    };
    const Order orders[] = {{"list", ActivityKinds::ListOrder(), &ActivityKind::listAt},
                            {"start", ActivityKinds::StartOrder(), &ActivityKind::startAt},
                            {"win", ActivityKinds::WinOrder(), &ActivityKind::winAt}};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        // Comparing neighbours is enough: if each place is below the next, no two in the list can
        // be equal. Starting at 1 also covers lists of none or one.
        for (std::size_t i = 1; i < order.kinds.size(); ++i)
            EXPECT_LT(order.kinds[i - 1]->*order.place, order.kinds[i]->*order.place) << order.kinds[i]->name;
    }
}

TEST(ActivityKindsTableTest, AKindIsAddedOnceAndNeverOverATableRow) {
    ActivityKind taken = sampleRow();
    taken.id = 28;  // the battle pass's
    ActivityKinds::Scoped refused(taken);
    EXPECT_FALSE(refused.Added());
    // typeid of the dereferenced pointer gives the exact class of the object, where a dynamic_cast
    // would also accept a derived one. The refused row must leave id 28 creating its own classes.
    EXPECT_EQ(&typeid(*ActivityDataConverter::Create(28, Json::object())), &typeid(Activity_BattlePass));
    EXPECT_EQ(&typeid(*CreateActivityInfo(Json{{"event_id", 28}})), &typeid(UserActivityInfo_BattlePass));

    // A row that cannot make a record is refused, even though its id is free.
    ActivityKind noRecord = sampleRow();
    noRecord.makeRecord = nullptr;
    EXPECT_FALSE(ActivityKinds::Scoped(noRecord).Added());
    {
        ActivityKinds::Scoped first(sampleRow());
        ASSERT_TRUE(first.Added());
        // The refused temporary ends with this statement. Its end must not take out the row that
        // first added, which the next line checks.
        EXPECT_FALSE(ActivityKinds::Scoped(sampleRow()).Added());
        EXPECT_NE(ActivityKinds::Find(kSampleFair), nullptr);
    }
    // Gone with its scope: read plain again.
    EXPECT_EQ(ActivityKinds::Find(kSampleFair), nullptr);
    // An id without a row still gives an object, of the plain base class, instead of failing.
    EXPECT_EQ(&typeid(*ActivityDataConverter::Create(kSampleFair, Json::object())), &typeid(ActivityInfo));
    EXPECT_EQ(&typeid(*CreateActivityInfo(Json{{"event_id", kSampleFair}})), &typeid(UserActivityInfo));
}

TEST_F(ActivityKindsTest, ASampleKindFromOneRowIsListedDispatchedStoredAndReadBack) {
    // Lives to the end of the test, as the dispatch, the request and the read-back all look the
    // row up.
    ActivityKinds::Scoped fair(sampleRow());
    ASSERT_TRUE(fair.Added());
    std::vector<std::string> calls;
    auto owned = std::make_unique<SampleFairModule>(*wrapper, calls);
    // Taken before the pointer is moved away; it stays good as long as the wrapper keeps the
    // module.
    SampleFairModule& module = *owned;
    wrapper->RegisterActivityModule(kSampleFair, std::move(owned));

    // Dispatched last of the events, before the player data's call.
    const auto order = HttpWrapper::ActivityDispatchOrder();
    // Guards the size() - 2 below, which would wrap round on an unsigned size.
    ASSERT_GE(order.size(), 2U);
    EXPECT_EQ(order[order.size() - 2], "SetSampleFairActivity");
    EXPECT_EQ(order.back(), "OnActivityListLoaded");

    install(Json::array({fairElement(4, 12)}));
    EXPECT_EQ(calls, std::vector<std::string>{"fair 1 stalls 12"});
    ASSERT_TRUE(module.held);

    // Listed: its entry comes after the table's, keyed by its id.
    const auto req = wrapper->MakeActivityListReq();
    ASSERT_FALSE(req->user_data.empty());
    EXPECT_EQ(req->user_data.back().first, "901");
    EXPECT_EQ(req->ToJson()["user_data"]["901"], (nlohmann::json{{"cycling", 4}}));

    // Level hooks at their places.
    calls.clear();
    wrapper->OnActivityLevelStart(true, 3);
    wrapper->OnActivityVictory(true, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"fair start 3 1", "fair win 3"}));

    // Stored, and read back as its own class.
    wrapper->SaveActivity();
    settle();
    EXPECT_NE(stored().find("\"stalls\":12"), std::string::npos) << stored();
    // Empties the list, the module and the log, so what turns up afterwards can only come from the
    // stored text.
    wrapper->ActivityList.clear();
    module.held.reset();
    calls.clear();
    wrapper->LoadActivityFromCache();
    settle();
    // The flag is 0 this time because the list came from the stored copy, not the server.
    EXPECT_EQ(calls, std::vector<std::string>{"fair 0 stalls 12"});
    ASSERT_EQ(wrapper->ActivityList.size(), 1U);
    EXPECT_EQ(&typeid(*wrapper->ActivityList[0]), &typeid(Activity_SampleFair));

    // The player-side record too.
    UserActivityInfo_SampleFair progress;
    progress.event_id = kSampleFair;
    progress.cycling = 4;
    progress.Visits = 7;
    // The class is picked by the event_id in the JSON, so it has to be set before ToJson.
    const std::unique_ptr<UserActivityInfo> back = CreateActivityInfo(progress.ToJson());
    const auto* read = dynamic_cast<const UserActivityInfo_SampleFair*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Visits, 7);
    EXPECT_EQ(read->cycling, 4);
}

}  // namespace activity_kinds_test
}  // namespace m3
