#pragma once

#include "engine/core/EngineMessages.h"
#include "engine/core/RecordMission.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace m3 {

// ObjectCache: the level's reusable records. The message records that are posted many times
// per frame are created once here and read directly by their posters (fill, post, Reset);
// mission records are pooled so that crediting a mission allocates nothing once warmed up.
// One per level: the first user of a level creates it, the director's exitGame forgets it.
class ObjectCache {
public:
    ObjectCache();
    ~ObjectCache();
    ObjectCache(const ObjectCache&) = delete;
    ObjectCache& operator=(const ObjectCache&) = delete;

    // The level cache of the calling thread's engine context, created on first use.
    static ObjectCache& INS();
    // Forgets the context's cache (with its pooled records): the next INS() builds a new one.
    // Do not keep references to the cache or its records across this call.
    static void exitGame();

    // The oldest record handed back (reset), or a new record when none is left.
    std::unique_ptr<RecordMission> recordMissionSpawn();
    // Resets the record and keeps it for reuse; null is ignored.
    void recordMissionDeSpawn(std::unique_ptr<RecordMission> obj);

    // Shared message records, with their kind set and their data empty.
    MsgPiecesNormalMatch MsgPiecesNormalMatch_;  // 3
    MsgItemMatch MsgItemMatch_;                  // 23
    MsgPiecesDrop MsgPiecesDrop_;                // 4
    MsgMissionUpdate MsgMissionUpdate_;          // 30
    MsgMoveLineTipsInfo MsgMoveLineTipsInfo_;    // 79
    MsgMatchPosHighLight MsgMatchPosHighLight_;  // 85: cell (-1, -1), MatchType_None
    MsgStepConsume MsgStepConsume_;              // 87: all counts 0

private:
    // Records ready for reuse, oldest first from m_recordMissionCacheHead on. The slots before
    // the head are spent; the list is compacted instead of grown so reuse does not allocate.
    std::vector<std::unique_ptr<RecordMission>> m_recordMissionCacheList;
    std::size_t m_recordMissionCacheHead = 0;
    // Never-used records made with the cache: what a dry pool hands out before it allocates.
    std::vector<std::unique_ptr<RecordMission>> m_recordMissionStock;
    static constexpr std::size_t kStockedRecords = 32;
};

}  // namespace m3
