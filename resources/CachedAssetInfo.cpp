#include "resources/CachedAssetInfo.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <algorithm>

namespace m3 {

namespace {

std::string objectName(const plat::Object* object) {
    if (const auto* node = dynamic_cast<const plat::Node*>(object)) return node->name();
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
    _referenceObj.emplace_back(const_cast<plat::Object&>(*object));
    ++_referenceCount;
}

void CachedAssetInfo::RemoveNullReference() {
    for (std::size_t i = _referenceObj.size(); i-- > 0;) {
        if (_referenceObj[i].alive()) continue;
        _referenceObj.erase(_referenceObj.begin() + static_cast<std::ptrdiff_t>(i));
        --_referenceCount;
    }
}

bool CachedAssetInfo::ExistReferenceObj() {
    RemoveNullReference();
    return _referenceCount > 0;
}

bool CachedAssetInfo::IsUnused(std::int32_t second) {
    if (IsPermanent || LoadState != ECachedAssetLoadState::Loaded || HasGroupName()) return false;
    if (second - _lastAccessTime < EXPIRE_TIME + 1) return false;
    RemoveNullReference();
    return _referenceCount == 0;
}

bool CachedAssetInfo::Release() {
    if (LoadState == ECachedAssetLoadState::Release) {
        if (LogUtil::CanShowLog()) LogUtil::Log("资源被释放错误,资源已经被释放, info = " + ToString());
        return false;
    }
    if (LogUtil::CanShowLog()) LogUtil::Log("资源被释放了,info = " + ToString());
    _groupNames.clear();
    _groupCount = 0;
    _referenceObj.clear();
    _referenceCount = 0;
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
    for (const plat::Ref<plat::Object>& ref : _referenceObj) {
        if (const plat::Object* object = ref.get()) text += "被 " + objectName(object) + " 引用 \n";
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
    if (const plat::Object* object = ReferenceObj.get())
        text += "ReferenceObj = " + objectName(object) + " \n";
    return text;
}

}  // namespace m3
