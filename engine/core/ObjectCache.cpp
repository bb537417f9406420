#include "engine/core/ObjectCache.h"

#include "engine/core/EngineContext.h"

#include <utility>

namespace m3 {

ObjectCache::ObjectCache() = default;
ObjectCache::~ObjectCache() = default;

ObjectCache& ObjectCache::INS() {
    return EngineContext::current().objectCache();
}

void ObjectCache::exitGame() {
    EngineContext::current().forgetObjectCache();
}

std::unique_ptr<RecordMission> ObjectCache::recordMissionSpawn() {
    if (m_recordMissionCacheHead == m_recordMissionCacheList.size()) {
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
