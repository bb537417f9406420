/*
 * Exercises the per-context cache in two roles: message records that are reused from post to post,
 * and a first-in, first-out pool of mission records. The fixture makes its own context current, so
 * INS() resolves to that context's cache until exitGame() drops it and a later INS() supplies a
 * fresh one. Pool tests follow ownership through unique_ptr moves and recognise a recycled record
 * by its address. The bus tests post shared records to a receiver that must copy what it wants,
 * because the sender overwrites or resets the record afterwards.
 */
#include "engine/core/ObjectCache.h"

#include "engine/core/EngineContext.h"
#include "engine/core/MsgDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace m3 {
namespace object_cache_test {

using Kind = MsgDispatchType;

class ObjectCacheTest : public ::testing::Test {
protected:
    EngineContext context;
    // Declared after the context because members are destroyed in reverse order: the scope has to
    // end while the context it refers to still exists.
    EngineContext::Scope scope{context};
};

TEST_F(ObjectCacheTest, InsServesOneCacheWhoseSharedRecordsStartEmpty) {
    ObjectCache& cache = ObjectCache::INS();
    EXPECT_EQ(&cache, &ObjectCache::INS());
    EXPECT_EQ(&cache, &context.objectCache());

    // The record is held by reference to its base, so the table looks at the cache's own objects
    // instead of sliced copies.
    struct Case {
        const MsgBase& record;
        Kind kind;
    };
    const Case cases[] = {
        {cache.MsgPiecesNormalMatch_, Kind::Msg_NormalMatchChain},
        {cache.MsgItemMatch_, Kind::Msg_ItemMatch},
        {cache.MsgPiecesDrop_, Kind::Msg_PiecesDrop},
        {cache.MsgMissionUpdate_, Kind::Msg_MissionUpdate},
        {cache.MsgMoveLineTipsInfo_, Kind::Msg_MoveLineTipsInfo},
        {cache.MsgMatchPosHighLight_, Kind::Msg_MatchPosHighLight},
        {cache.MsgStepConsume_, Kind::Msg_StepConsume},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(static_cast<int>(cs.kind));
        EXPECT_EQ(cs.record.MsgType, cs.kind);
    }
    EXPECT_EQ(cache.MsgPiecesNormalMatch_.normalMatchList, nullptr);
    EXPECT_EQ(cache.MsgItemMatch_.matchItem, nullptr);
    EXPECT_EQ(cache.MsgItemMatch_.matchType, MatchTypeEnum::MatchType_None);
    EXPECT_EQ(cache.MsgPiecesDrop_.piecesDropList, nullptr);
    EXPECT_EQ(cache.MsgMissionUpdate_.recordList, nullptr);
    EXPECT_EQ(cache.MsgMoveLineTipsInfo_.matchTile, nullptr);
    EXPECT_EQ(cache.MsgMoveLineTipsInfo_.pieces, nullptr);
    // The unset position is -1 because 0 is a real column or row; a later test highlights row 0.
    EXPECT_EQ(cache.MsgMatchPosHighLight_.column, -1);
    EXPECT_EQ(cache.MsgMatchPosHighLight_.row, -1);
    EXPECT_EQ(cache.MsgMatchPosHighLight_.matchType, MatchTypeEnum::MatchType_None);
    EXPECT_EQ(cache.MsgStepConsume_.consumeStep, 0);
    EXPECT_EQ(cache.MsgStepConsume_.totalConsumeStep, 0);
    EXPECT_EQ(cache.MsgStepConsume_.remainStep, 0);
}

TEST_F(ObjectCacheTest, ExitGameGivesTheNextLevelAFreshCache) {
    ObjectCache& first = ObjectCache::INS();
    first.MsgStepConsume_.consumeStep = 1;
    first.MsgStepConsume_.remainStep = 9;
    first.MsgMatchPosHighLight_.setData(4, 5, MatchTypeEnum::MatchType_Bomb);
    // Leaves a record waiting, so exitGame() runs on a cache whose pool is not empty.
    first.recordMissionDeSpawn(std::make_unique<RecordMission>());

    ObjectCache::exitGame();
    // The old reference must not be used from here on. Contents are compared, not addresses, since
    // a new cache could occupy the old one's storage.
    ObjectCache& next = ObjectCache::INS();
    EXPECT_EQ(next.MsgStepConsume_.consumeStep, 0);
    EXPECT_EQ(next.MsgStepConsume_.remainStep, 0);
    EXPECT_EQ(next.MsgMatchPosHighLight_.column, -1);
    EXPECT_EQ(next.MsgMatchPosHighLight_.matchType, MatchTypeEnum::MatchType_None);

    // No INS() call comes between these two, so the second one runs with no cache created since
    // the first.
    ObjectCache::exitGame();
    ObjectCache::exitGame();  // forgetting twice is harmless
}

TEST_F(ObjectCacheTest, EachEngineContextHasItsOwnCache) {
    ObjectCache& mine = ObjectCache::INS();
    EngineContext other;
    {
        // While this scope lives, INS() and exitGame() act on the other context; its end at the
        // closing brace makes the fixture's context current again.
        const EngineContext::Scope otherScope(other);
        EXPECT_NE(&ObjectCache::INS(), &mine);
        ObjectCache::exitGame();
    }
    EXPECT_EQ(&ObjectCache::INS(), &mine);  // the other context's exitGame left ours alone
}

// ---- Pooled mission records ----

TEST_F(ObjectCacheTest, SpawnOnAnEmptyPoolReturnsANewEmptyRecord) {
    const std::unique_ptr<RecordMission> record = ObjectCache::INS().recordMissionSpawn();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isPiecesCombine);
    EXPECT_TRUE(record->isEmpty());
}

TEST_F(ObjectCacheTest, DeSpawnedRecordComesBackFirstAndReset) {
    ObjectCache& cache = ObjectCache::INS();
    std::unique_ptr<RecordMission> record = cache.recordMissionSpawn();
    record->isPiecesCombine = true;
    // Both the flag and the unit list are dirtied, so a reset that forgot either would show below.
    // The test does not fix whether giving back or spawning does the reset.
    record->increaseMissionUnit(MissionUnit(MissionTypeEnum::Mission_ColorA, 2, 3, 1));
    // The address is taken before the move, which leaves the unique_ptr null.
    RecordMission* const address = record.get();

    cache.recordMissionDeSpawn(std::move(record));
    const std::unique_ptr<RecordMission> again = cache.recordMissionSpawn();
    EXPECT_EQ(again.get(), address);
    EXPECT_FALSE(again->isPiecesCombine);
    EXPECT_TRUE(again->isEmpty());
}

TEST_F(ObjectCacheTest, RecordsComeBackOldestFirstThenNewOnesWhenThePoolRunsDry) {
    ObjectCache& cache = ObjectCache::INS();
    std::vector<std::unique_ptr<RecordMission>> records;
    std::vector<RecordMission*> order;
    // Three records are held at the same time, so their addresses are distinct and can identify
    // them later.
    for (int i = 0; i < 3; ++i) {
        records.push_back(cache.recordMissionSpawn());
        order.push_back(records.back().get());
    }
    for (std::unique_ptr<RecordMission>& record : records) {
        cache.recordMissionDeSpawn(std::move(record));
    }
    // The moves left three null pointers behind; clearing them lets the vector hold just the
    // respawned records.
    records.clear();
    for (RecordMission* expected : order) {
        records.push_back(cache.recordMissionSpawn());
        EXPECT_EQ(records.back().get(), expected);
    }
    // The three pooled records are all held again, so this spawn finds an empty pool and has to
    // return an address not seen before.
    const std::unique_ptr<RecordMission> extra = cache.recordMissionSpawn();
    EXPECT_EQ(std::find(order.begin(), order.end(), extra.get()), order.end());

    cache.recordMissionDeSpawn(nullptr);  // ignored
    // Had the null been queued, this spawn would hand it back out.
    const std::unique_ptr<RecordMission> stillNew = cache.recordMissionSpawn();
    ASSERT_NE(stillNew, nullptr);
}

TEST_F(ObjectCacheTest, InterleavedSpawnsAndDeSpawnsFollowTheOldestFirstOrder) {
    // A reference queue of what the pool holds; the pattern mixes partial frames so that the
    // pool's front-compaction runs while records are still waiting.
    ObjectCache& cache = ObjectCache::INS();
    // Raw pointers mirror the pool's expected order without owning anything; the records belong
    // either to the held list or to the cache.
    std::deque<RecordMission*> expectedPool;
    std::vector<std::unique_ptr<RecordMission>> held;
    std::vector<RecordMission*> everCreated;
    // Positive steps spawn that many records, negative ones give back. The number held runs 3, 1,
    // 3, 0, 1, 0, 4, 0, 2, 1, 4, 1, 2, 0, 5, 0, so a round ends with nothing held and the next
    // starts with a full pool.
    const int pattern[] = {3, -2, 2, -3, 1, -1, 4, -4, 2, -1, 3, -3, 1, -2, 5, -5};
    for (int round = 0; round < 20; ++round) {
        for (const int step : pattern) {
            SCOPED_TRACE(round);
            if (step > 0) {
                for (int i = 0; i < step; ++i) {
                    std::unique_ptr<RecordMission> record = cache.recordMissionSpawn();
                    if (expectedPool.empty()) {
                        // With the pool empty, the records created so far are still alive in the
                        // held list, so a new one cannot share an address with them.
                        EXPECT_EQ(std::find(everCreated.begin(), everCreated.end(), record.get()),
                                  everCreated.end());
                        everCreated.push_back(record.get());
                    } else {
                        EXPECT_EQ(record.get(), expectedPool.front());
                        expectedPool.pop_front();
                    }
                    // Moved only after the comparisons above, because the move empties the local
                    // pointer.
                    held.push_back(std::move(record));
                }
            } else {
                for (int i = 0; i < -step && !held.empty(); ++i) {
                    // The longest-held record goes back first. Its address is queued before the
                    // move nulls the slot, and the emptied slot is then erased.
                    expectedPool.push_back(held.front().get());
                    cache.recordMissionDeSpawn(std::move(held.front()));
                    held.erase(held.begin());
                }
            }
        }
    }
    // Records were only created when none waited: as many as were ever held at once.
    EXPECT_EQ(everCreated.size(), 5u);
}

// ---- Shared records on the bus ----

// Copies what a receiver would keep of the highlight and normal-match records.
class KeepingReceiver : public MsgDispatchDelegate {
public:
    // The pointer serves only to compare identity. The other fields are copies, since the record
    // behind it changes with the next post.
    struct Kept {
        const MsgBase* record;
        std::int32_t column;
        std::int32_t row;
        MatchTypeEnum matchType;
    };
    // The casts are unchecked and rely on the message type matching the record's real class, so a
    // sender must post a record under its own MsgType.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType == MsgDispatchType::Msg_MatchPosHighLight) {
            const auto& highLight = static_cast<const MsgMatchPosHighLight&>(msgData);
            kept.push_back({&msgData, highLight.column, highLight.row, highLight.matchType});
        } else if (msgType == MsgDispatchType::Msg_NormalMatchChain) {
            const auto& normal = static_cast<const MsgPiecesNormalMatch&>(msgData);
            // The list is only borrowed, so its size is read during delivery; a null list counts
            // as 0.
            chainCounts.push_back(normal.normalMatchList ? normal.normalMatchList->size() : 0u);
        }
    }
    std::vector<Kept> kept;
    std::vector<std::size_t> chainCounts;
};

TEST_F(ObjectCacheTest, HighlightPostedTwiceDeliversTheSameRecordWithNewContents) {
    KeepingReceiver receiver;
    MsgDispatch::getInstance().registMsgReceive(receiver);
    MsgMatchPosHighLight& highLight = ObjectCache::INS().MsgMatchPosHighLight_;

    highLight.setData(1, 2, MatchTypeEnum::MatchType_Horizontal);
    MsgDispatch::getInstance().postMsg(highLight.MsgType, highLight);
    // Overwrites the object that was just posted. The first entry still reads 1, 2 below because
    // delivery finished, and the receiver copied, before this line.
    highLight.setData(6, 0, MatchTypeEnum::MatchType_Bomb);
    MsgDispatch::getInstance().postMsg(highLight.MsgType, highLight);

    ASSERT_EQ(receiver.kept.size(), 2u);
    EXPECT_EQ(receiver.kept[0].record, receiver.kept[1].record);
    EXPECT_EQ(receiver.kept[0].column, 1);
    EXPECT_EQ(receiver.kept[0].row, 2);
    EXPECT_EQ(receiver.kept[0].matchType, MatchTypeEnum::MatchType_Horizontal);
    EXPECT_EQ(receiver.kept[1].column, 6);
    EXPECT_EQ(receiver.kept[1].row, 0);
    EXPECT_EQ(receiver.kept[1].matchType, MatchTypeEnum::MatchType_Bomb);
    MsgDispatch::getInstance().removeMsgReceive(receiver);
}

TEST_F(ObjectCacheTest, SharedRecordLendsItsListOnlyForThePost) {
    KeepingReceiver receiver;
    MsgDispatch::getInstance().registMsgReceive(receiver);
    MsgPiecesNormalMatch& normal = ObjectCache::INS().MsgPiecesNormalMatch_;

    // Two null chains are enough, as the receiver takes the size and never follows the elements.
    const std::vector<MatchChain*> chains(2, nullptr);
    normal.normalMatchList = &chains;
    MsgDispatch::getInstance().postMsg(normal.MsgType, normal);
    // The list is a local of the sender, so the shared record must let go of it; otherwise it
    // would keep pointing at a destroyed vector.
    normal.Reset();

    EXPECT_EQ(receiver.chainCounts, (std::vector<std::size_t>{2u}));
    EXPECT_EQ(normal.normalMatchList, nullptr);
    // The bus delivers to this local object, so the registration has to end before the object
    // does.
    MsgDispatch::getInstance().removeMsgReceive(receiver);
}

}  // namespace object_cache_test
}  // namespace m3
