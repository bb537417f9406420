/*
 * Tracks who holds an asset and derives from that whether it can be freed. There are two kinds of
 * holder: group names, kept unique, and weak object references, kept as one entry per object with
 * a count. _groupCount matches the length of the name list, and _referenceCount is the sum of the
 * entry counts, so whatever changes a list must change its counter too. Dead objects leave the sum
 * only when RemoveNullReference runs, which IsUnused and ExistReferenceObj do before they read it.
 * No method here takes a lock.
 */
#include "resources/CachedAssetInfo.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <limits>

namespace m3 {

namespace {

std::string objectName(const plat::Object* object) {
    if (const auto* node = dynamic_cast<const plat::Node*>(object)) return node->name();
    // A component without a node falls through to its type name, since node() is asked only after
    // hasNode().
    if (const auto* component = dynamic_cast<const plat::Component*>(object);
        component && component->hasNode()) {
        return component->node().name();
    }
    return object ? object->typeName() : std::string();
}

const char* assetBoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

std::string_view NameOf(ECachedAssetLoadState state) {
    // Without a default case, compilers can warn when a new state has no name here. The return
    // after the switch serves values outside the enum.
    switch (state) {
        case ECachedAssetLoadState::None: return "None";
        case ECachedAssetLoadState::Loading: return "Loading";
        case ECachedAssetLoadState::Loaded: return "Loaded";
        case ECachedAssetLoadState::LoadFailed: return "LoadFailed";
        case ECachedAssetLoadState::Release: return "Release";
    }
    return "";
}

void CachedAssetInfo::AddGroupName(const std::string& group) {
    if (group.empty() || HasCachedTheGroup(group)) return;
    _groupNames.push_back(group);
    ++_groupCount;
}

// Names are unique in the list, so one erase removes the group completely, however often it was
// added.
void CachedAssetInfo::RemoveGroup(const std::string& group) {
    const auto it = std::find(_groupNames.begin(), _groupNames.end(), group);
    if (it == _groupNames.end()) return;
    _groupNames.erase(it);
    --_groupCount;
}

bool CachedAssetInfo::HasCachedTheGroup(const std::string& group) const {
    return std::find(_groupNames.begin(), _groupNames.end(), group) != _groupNames.end();
}

void CachedAssetInfo::AddReferenceObj(const plat::Object* object) {
    if (!object || !object->isRegistered()) return;
    // Stops the sum from overflowing. No entry count exceeds the sum, so this bounds those as
    // well.
    if (_referenceCount == std::numeric_limits<std::int32_t>::max()) return;  // counted enough
    // Both ways out below add one to an entry, either a higher count or a new entry with 1, which
    // keeps the sum in step.
    ++_referenceCount;
    const plat::Handle handle = object->handle();
    for (HeldReference& held : _referenceObj) {
        if (held.object.handle() == handle && held.object.get() == object) {
            ++held.count;
            return;
        }
    }
    // Objects gone make room before the list grows, so it holds at most the live objects.
    if (_referenceObj.size() == _referenceObj.capacity()) RemoveNullReference();
    _referenceObj.push_back({plat::Ref<plat::Object>(const_cast<plat::Object&>(*object)), 1});
}

void CachedAssetInfo::RemoveNullReference() {
    // Runs backwards so that an erase shifts only entries already looked at.
    for (std::size_t i = _referenceObj.size(); i-- > 0;) {
        if (_referenceObj[i].object.alive()) continue;
        // The whole entry count goes at once: with A added three times and B once the sum is 4,
        // and when A is gone it drops to 1.
        _referenceCount -= _referenceObj[i].count;
        _referenceObj.erase(_referenceObj.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool CachedAssetInfo::ExistReferenceObj() {
    RemoveNullReference();
    return _referenceCount > 0;
}

bool CachedAssetInfo::IsUnused(std::int32_t second) {
    // Only loaded records qualify, so one that is still loading, has failed or was released
    // already is never picked by the idle check.
    if (IsPermanent || LoadState != ECachedAssetLoadState::Loaded || HasGroupName()) return false;
    // With the last access at second 100 this still returns false at 220 and lets the record
    // through at 221. It comes before the pruning, so recently used records skip that work.
    if (second - _lastAccessTime < EXPIRE_TIME + 1) return false;
    RemoveNullReference();
    return _referenceCount == 0;
}

bool CachedAssetInfo::Release() {
    if (LoadState == ECachedAssetLoadState::Release) {
        if (LogUtil::CanShowLog()) LogUtil::Log("资源被释放错误,资源已经被释放, info = " + ToString());
        return false;
    }
    // Written before the lists are cleared, so the log still shows the holders at the time of
    // release.
    if (LogUtil::CanShowLog()) LogUtil::Log("资源被释放了,info = " + ToString());
    _groupNames.clear();
    _groupCount = 0;
    _referenceObj.clear();
    _referenceCount = 0;
    // Gives up the record's share of the asset; anyone else holding the pointer keeps it alive.
    // IsPermanent is left as it was, so the record is still permanent if it is loaded again.
    AssetObject.reset();
    LoadState = ECachedAssetLoadState::Release;
    return true;
}

std::string CachedAssetInfo::baseText() const {
    std::string text = "AssetName = " + Name + " \n";
    text += std::string("IsPermanent = ") + assetBoolText(IsPermanent) + " \n";
    text += "LoadState = " + std::string(NameOf(LoadState)) + " \n";
    text += "Size = " + std::to_string(Size) + " \n";
    text += "CostAssetLoadingCount = " + std::to_string(CostAssetLoadingCount) + " \n";
    text += "引用明细: \n";
    for (const HeldReference& held : _referenceObj) {
        const plat::Object* object = held.object.get();
        if (!object) continue;
        const std::string line = "被 " + objectName(object) + " 引用 \n";
        // One line per added reference, so an object added three times appears three times.
        for (std::int32_t i = 0; i < held.count; ++i) text += line;
    }
    text += "Group明细: \n";
    for (const std::string& group : _groupNames) text += "Group : " + group + " \n";
    return text;
}

std::string CachedAssetInfo::ToString() const {
    return LogUtil::CanShowLog() ? baseText() : std::string();
}

std::string AssetReqInfo::ToString() const {
    if (!LogUtil::CanShowLog()) return {};
    std::string text = "AssetName = " + AssetName + " \n";
    text += std::string("IsPermanent = ") + assetBoolText(IsPermanent) + " \n";
    text += "GroupName = " + GroupName + " \n";
    // Left out when the request has no reference object to show.
    if (const plat::Object* object = ReferenceObj.get())
        text += "ReferenceObj = " + objectName(object) + " \n";
    return text;
}

}  // namespace m3
