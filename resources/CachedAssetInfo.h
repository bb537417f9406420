#pragma once

// CachedAssetInfo: the resource manager's record of one asset (or, for the bundle loader, of one
// bundle): its load state, the loaded asset, the groups that hold it, weak references to the
// scene objects that use it and the loader second it was last asked for. Records are made when a
// loader starts and never removed; releasing one drops its asset and its holders.
//
// The fields the idle release check reads (permanence, state, groups, references, last access)
// are changed under the owning loader's lock, because the bundle loader evaluates that check on a
// worker thread; the reference test (Ref::alive) is safe there.

#include "platform/base/Ref.h"
#include "platform/res/Asset.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {

enum class ECachedAssetLoadState : std::int32_t {
    None = 0,
    Loading = 1,
    Loaded = 2,
    LoadFailed = 3,
    Release = 4
};
std::string_view NameOf(ECachedAssetLoadState state);

class CachedAssetInfo {
public:
    static constexpr std::int32_t EXPIRE_TIME = 120;

    CachedAssetInfo() {
        _groupNames.reserve(16);
        _referenceObj.reserve(16);
    }
    virtual ~CachedAssetInfo() = default;
    CachedAssetInfo(const CachedAssetInfo&) = delete;
    CachedAssetInfo& operator=(const CachedAssetInfo&) = delete;

    bool IsPermanent = false;
    ECachedAssetLoadState LoadState = ECachedAssetLoadState::None;
    std::string Name;
    plat::AssetPtr AssetObject;
    std::string LoadError;  // what the last load that failed said, naming the file ("" once one works)
    std::uint64_t Size = 1;
    std::int32_t CostAssetLoadingCount = 1;

    void AddGroupName(const std::string& group);  // an empty name or one already there is ignored
    void RemoveGroup(const std::string& group);
    bool HasCachedTheGroup(const std::string& group) const;
    bool HasGroupName() const { return _groupCount > 0; }
    std::int32_t GroupCount() const { return _groupCount; }
    const std::vector<std::string>& GroupNames() const { return _groupNames; }

    void AddReferenceObj(const plat::Object* object);  // null is ignored; the same one may count often
    void RemoveNullReference();                        // drops references whose object is gone
    bool ExistReferenceObj();
    std::int32_t ReferenceCount() const { return _referenceCount; }

    void ResetAccessTime(std::int32_t second) { _lastAccessTime = second; }
    std::int32_t LastAccessTime() const { return _lastAccessTime; }
    bool IsExpired(std::int32_t second) const { return second - _lastAccessTime > EXPIRE_TIME; }
    bool IsUnused(std::int32_t second);  // what the idle release check frees

    virtual bool Release();                // false when it was released already
    virtual std::string ToString() const;  // "" while logging is off

protected:
    std::string baseText() const;

private:
    std::int32_t _lastAccessTime = 0;
    std::vector<std::string> _groupNames;
    std::int32_t _groupCount = 0;
    // One entry per object, with how often it was added: a view that loads its sprite each time
    // it is reused counts each time without the list growing.
    struct HeldReference {
        plat::Ref<plat::Object> object;
        std::int32_t count = 0;
    };
    std::vector<HeldReference> _referenceObj;
    std::int32_t _referenceCount = 0;
};

// One queued asynchronous request.
struct AssetReqInfo {
    bool IsPermanent = false;
    std::string AssetName;
    std::function<void(plat::AssetPtr)> CallBack;
    std::string GroupName;
    plat::Ref<plat::Object> ReferenceObj;
    std::string ToString() const;
};

}  // namespace m3
