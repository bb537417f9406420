/*
 * Checks the rank, energy and chat keys of MemoryHelper inside the running game that StoreTest
 * sets up. Rank records are encoded on a worker and reach the settings in a later main-thread
 * step, so the tests call settle() before reading them back, while energy and chat values can be
 * read at once. To force results out of order, SlowRank's encoding waits on the static Gate flags,
 * which the test thread and the worker share.
 */
#include "core/storage/TeamKeys.h"

#include "core/storage/MemoryHelper.h"
#include "core/tests/StoreTestKit.h"

#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace m3 {
namespace team_keys_test {

using MH = MemoryHelper;
using test::RankRecord;

// A record whose first encoding waits on a worker until the test lets it go, so results can be
// made to arrive out of order.
struct Gate {
    // Set by the test to catch the next encoding; the encoding that is caught clears it.
    static inline std::atomic<bool> hold{false};
    // Set by the caught worker, so the test knows the worker is really waiting.
    static inline std::atomic<bool> held{false};
    static inline std::atomic<bool> release{false};
};

struct SlowRank {
    std::int32_t Score = 0;
    static auto JsonMembers() {
        // exchange() reads and clears the flag in one atomic step, so one arming catches one
        // encoding: SlowRank{1} waits and SlowRank{2} runs straight through.
        if (Gate::hold.exchange(false)) {
            Gate::held = true;
            while (!Gate::release) std::this_thread::yield();
        }
        return std::tuple{jsonMember("Score", &SlowRank::Score)};
    }
};

// Lets a held worker go whatever happens in the test, so the game can shut down.
struct ReleaseAtEnd {
    // The flags are static, so a release left set by an earlier use would let the next held worker
    // through at once.
    ReleaseAtEnd() {
        Gate::hold = false;
        Gate::held = false;
        Gate::release = false;
    }
    // Being a local of the test body, this runs before the fixture's runner is destroyed, also
    // when an ASSERT leaves the test early; the worker would otherwise spin without end.
    ~ReleaseAtEnd() { Gate::release = true; }
};

class TeamKeysTest : public test::StoreTest {
protected:
    using Rows = std::vector<RankRecord>;

    // Asks for the team ranks with a callback owned by a scene object.
    void askTeamRanks() {
        MH::GetTeamRankData<RankRecord>(
            plat::Delegate<const Rows&>::bind(owner, "ranks", [this](const Rows& rows) {
                deliveries.push_back(rows);
                // Joined with the earlier result, so one delivery off the main thread leaves it
                // false for good.
                onMainThread = onMainThread && runner.platform().isMainThread();
            }));
    }

    // The StoreTest base is built before this member, so the runner already exists here.
    plat::Node& owner = runner.platform().scenes().activeScene().createRoot("TeamManager");
    std::vector<Rows> deliveries;
    bool onMainThread = true;
};

TEST_F(TeamKeysTest, UserRanksAreVisibleOnlyAfterTheMainThreadStep) {
    MH::SetUserRankData(RankRecord{1, "first"});
    settle();
    ASSERT_EQ(MH::GetUserRankData<RankRecord>(), (RankRecord{1, "first"}));

    RankRecord second{2, "second"};
    MH::SetUserRankData(second);
    second.Score = 99;  // the caller's record may change at once
    EXPECT_EQ(MH::GetUserRankData<RankRecord>(), (RankRecord{1, "first"}));  // still the previous cache
    settle();
    EXPECT_EQ(MH::GetUserRankData<RankRecord>(), (RankRecord{2, "second"}));
    EXPECT_EQ(prefs().getString("UserRankData"), R"({"Score":2,"Name":"second"})");  // compact
}

TEST_F(TeamKeysTest, AnOlderRankingNeverOverwritesANewerOne) {
    ReleaseAtEnd release;
    Loom& loom = *Loom::Instance();
    Gate::hold = true;
    MH::SetUserRankData(SlowRank{1});
    while (!Gate::held) std::this_thread::yield();  // the first result is stuck on its worker
    MH::SetUserRankData(SlowRank{2});
    while (loom.RunningCount() > 1) std::this_thread::yield();
    // settle() cannot be used yet: it waits for a running count of zero, and the held worker keeps
    // it at one. Two frames are enough to bring in the second result.
    runner.advance(2);
    ASSERT_EQ(prefs().getString("UserRankData"), R"({"Score":2})");

    Gate::release = true;  // the older result arrives last
    settle();
    EXPECT_EQ(prefs().getString("UserRankData"), R"({"Score":2})");
}

TEST_F(TeamKeysTest, RankWritesStillOnTheirWayAreDroppedByAWipe) {
    MH::SetUserRankData(RankRecord{5, "old account"});
    MH::SetTeamRankData(Rows{{1, "old team"}});
    MH::Logout();
    // Gives both pending results time to arrive, so the missing keys show writes that were dropped
    // and not merely late.
    settle();
    EXPECT_FALSE(prefs().hasKey("UserRankData"));
    EXPECT_FALSE(prefs().hasKey("TeamRankData"));
    MH::SetUserRankData(RankRecord{6, "new account"});  // later writes land as usual
    settle();
    EXPECT_EQ(MH::GetUserRankData<RankRecord>().Score, 6);
}

TEST_F(TeamKeysTest, TeamRanksAreDeliveredOnceOnTheMainThread) {
    MH::SetTeamRankData(Rows{{1, "a"}, {2, "b"}, {3, "c"}});
    settle();
    ASSERT_EQ(prefs().getString("TeamRankData"),
              R"([{"Score":1,"Name":"a"},{"Score":2,"Name":"b"},{"Score":3,"Name":"c"}])");
    askTeamRanks();
    EXPECT_TRUE(deliveries.empty());  // decoded on a worker first
    settle();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].size(), 3u);
    EXPECT_EQ(deliveries[0][2], (RankRecord{3, "c"}));
    EXPECT_TRUE(onMainThread);
}

TEST_F(TeamKeysTest, TeamRankCallbackNeverFiresWithoutRanksToGive) {
    const struct {
        const char* what;
        std::optional<std::string> stored;
    } cases[] = {
        {"missing", std::nullopt},
        {"empty text", ""},
        {"cut off", R"([{"Score":1)"},
        {"not a list", R"({"Score":1})"},
        {"wrong member kind", R"([{"Score":"one"}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().deleteAll();
        // The "missing" case leaves the key absent after deleteAll(), while "empty text" stores a
        // key with nothing in it.
        if (c.stored) prefs().setString("TeamRankData", *c.stored);
        askTeamRanks();
        settle();
        EXPECT_TRUE(deliveries.empty());
    }
    // A valid ranking is stored first, so no delivery below can be put down only to the destroyed
    // owner.
    MH::SetTeamRankData(Rows{{1, "a"}});
    settle();
    askTeamRanks();
    owner.destroy();  // the asker is gone before the answer
    settle();
    EXPECT_TRUE(deliveries.empty());
}

TEST_F(TeamKeysTest, RecordKeysThatDoNotDecodeReadAsAFreshRecord) {
    MH::SetEnergyListData(RankRecord{4, "gift"});
    EXPECT_EQ(prefs().getString("EnergyListData"), R"({"Score":4,"Name":"gift"})");  // at once
    EXPECT_EQ(MH::GetEnergyListData<RankRecord>(), (RankRecord{4, "gift"}));
    for (const char* broken : {"", "{", "[1,2]", R"({"Score":"x"})"}) {
        SCOPED_TRACE(broken);
        // Written straight into the settings, past MemoryHelper: a getter that still held the
        // earlier {4, "gift"} would fail on the first round.
        prefs().setString("EnergyListData", broken);
        prefs().setString("UserRankData", broken);
        EXPECT_EQ(MH::GetEnergyListData<RankRecord>(), RankRecord{});
        EXPECT_EQ(MH::GetUserRankData<RankRecord>(), RankRecord{});
    }
}

TEST_F(TeamKeysTest, LeavingATeamLeavesAnEmptyChat) {
    MH::SetChatIndex(40);
    MH::SetChatInfo(R"([{"index":40}])");
    MH::SetChatIndex(0);
    MH::SetChatInfo("");
    EXPECT_EQ(MH::GetChatIndex(), 0);
    EXPECT_EQ(MH::GetChatInfo(), "");
    MH::SetRequestLifeTime(1700000123);
    // The number is kept as decimal text under a string key, not as an integer setting.
    EXPECT_EQ(prefs().getString("RequestLifeTime"), "1700000123");
}

}  // namespace team_keys_test
}  // namespace m3
