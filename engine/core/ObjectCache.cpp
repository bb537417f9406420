#include "engine/core/ObjectCache.h"

#include "engine/core/EngineContext.h"

#include <utility>

namespace m3 {

ObjectCache::ObjectCache() {
    // Enough records for the credits of a busy frame, so the first ones of a level are not
    // allocated in play.
    m_recordMissionCacheList.reserve(kStockedRecords * 2);
    m_recordMissionStock.reserve(kStockedRecords);
    for (std::size_t i = 0; i < kStockedRecords; ++i) {
        m_recordMissionStock.push_back(std::make_unique<RecordMission>());
    }
}
ObjectCache::~ObjectCache() = default;

ObjectCache& ObjectCache::INS() {
    return EngineContext::current().objectCache();
}

void ObjectCache::exitGame() {
    EngineContext::current().forgetObjectCache();
}

std::unique_ptr<RecordMission> ObjectCache::recordMissionSpawn() {
    if (m_recordMissionCacheHead == m_recordMissionCacheList.size()) {
        if (!m_recordMissionStock.empty()) {
            std::unique_ptr<RecordMission> fresh = std::move(m_recordMissionStock.back());
            m_recordMissionStock.pop_back();
            return fresh;
        }
        return std::make_unique<RecordMission>();
    }
    std::unique_ptr<RecordMission> record = std::move(m_recordMissionCacheList[m_recordMissionCacheHead++]);
    if (m_recordMissionCacheHead == m_recordMissionCacheList.size()) {
        // All taken: start over at the front, keeping the storage.
        m_recordMissionCacheList.clear();
        m_recordMissionCacheHead = 0;
    }
    return record;
}

void ObjectCache::recordMissionDeSpawn(std::unique_ptr<RecordMission> obj) {
    if (!obj) {
        return;
    }
    obj->reset();
    if (m_recordMissionCacheHead > 0 &&
        m_recordMissionCacheList.size() == m_recordMissionCacheList.capacity()) {
        // Full: drop the spent slots at the front rather than grow.
        m_recordMissionCacheList.erase(
            m_recordMissionCacheList.begin(),
            m_recordMissionCacheList.begin() + static_cast<std::ptrdiff_t>(m_recordMissionCacheHead));
        m_recordMissionCacheHead = 0;
    }
    m_recordMissionCacheList.push_back(std::move(obj));
}

}  // namespace m3
