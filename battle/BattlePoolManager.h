#pragma once

#include "battle/BattlePrefabEntity.h"
#include "battle/BattlePrefabPreloadData.h"
#include "battle/BattleSingletonControlBase.h"
#include "battle/BattleViewContext.h"

#include "resources/BaseResourceLoader.h"

#include "platform/base/BlockPool.h"
#include "platform/scene/Component.h"

#include "engine/blocks/MyElement.h"
#include "engine/board/OrderedMap.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace m3 {

namespace plat {
class Node;
}

// A level's preload plan: one entry per object type, in the order they were added.
struct BattlePreloadPlan {
    std::vector<BattlePrefabPreloadData> entries;
    bool contains(BattleObjectType type) const;
    std::int32_t totalCount() const;
};

// BattlePoolManager: the single control of the battle object pools. It plans what a level needs,
// loads the templates in the resource group "Page_Battle", registers one pool per template with
// the pool service and has them filled over frames; during play every battle object is spawned
// and despawned here by its catalogue key. A template that does not load gets no pool: that is
// logged once, and its spawns answer none.
//
// Delayed steps of the battle (a particle's timed return) hold Liveness() weakly: once this
// control is released they do nothing. Main thread.
class BattlePoolManager : public BattleSingletonControlBase<BattlePoolManager> {
public:
    static constexpr const char* kResourceGroup = "Page_Battle";
    static constexpr const char* kSoundsConfig = "BattleSoundsConfig";

    // ---- The plan ----
    // The plan of a level: every fixed row (tiles 243 and masks 81 per board), then each element
    // kind's object types with its count, then the move-line tips when pieces move several ways.
    // chessBoardCount below 2 counts as 1.
    static BattlePreloadPlan GetPreloadDatas(const OrderedMap<MyElement, std::int32_t>& elementCounts,
                                             std::int32_t chessBoardCount, bool moveWithMultiDirection);
    // The plan of the level the engine holds now (its oversize focus points and move directions).
    static BattlePreloadPlan GetPreloadDatas(const OrderedMap<MyElement, std::int32_t>& elementCounts);
    // A row's fixed count when 1 or more, else count x its Multiple; a type already planned, a count
    // of 0 or less and a type without a catalogue row are refused with a log. True when added.
    static bool AddPreloadCountInfo(BattlePreloadPlan& plan, BattleObjectType type, std::int32_t count);
    static bool AddPreloadCountInfo(BattlePreloadPlan& plan, BattleObjectType type,
                                    const BattlePrefabEntity& row, std::int32_t count);

    // ---- Building the pools ----
    // Plans the level the engine holds (its element counts given), loads the templates, makes and
    // fills the pools, calls onComplete, then preloads the sounds (not waited for).
    void LoadBattlePool(const OrderedMap<MyElement, std::int32_t>& elementCounts,
                        std::function<void()> onComplete);
    using AssetTable = std::map<std::string, plat::AssetPtr>;
    // An absent or empty list is logged and nothing is loaded (the callback is not called).
    void PreloadPrefabAssets(const std::vector<std::string>* assets,
                             std::function<void(const AssetTable&)> callback);
    // One pool per entry whose template loaded and carries the entry's component; the others are
    // logged. onComplete runs once the pool service has filled them.
    void CreateObjectPools(const BattlePreloadPlan& plan, const AssetTable& loaded,
                           std::function<void()> onComplete);
    void PreloadBattleSounds();
    bool HasPool(BattleObjectType type) const { return pools_.contains(type); }

    // ---- Play ----
    // A pooled copy of the type under the battle's element root (transform reset when
    // setDefaultValue), its ResetData run; none (logged) when the type has no row or no pool, or
    // the copy is not a T (the copy then goes back to its pool).
    template <class T>
    T* SpawnComponent(BattleObjectType type, bool setDefaultValue) {
        plat::Component* copy = takeCopy(type);
        if (copy == nullptr) return nullptr;
        T* typed = dynamic_cast<T*>(copy);
        if (typed == nullptr) {
            refuseCopy(type, *copy, typeid(T).name());
            return nullptr;
        }
        placeCopy(type, *copy, setDefaultValue);
        return typed;
    }
    // Back to its pool: ResetData first, off the view registry when isElement or a piece view.
    // None does nothing; a component no battle pool spawned is logged by the pool service.
    void DespawnComponent(plat::Component* component, bool isElement);
    // Every non-static copy back (the tiles and masks stay where they are); ResetData on all.
    void DespawnAll();
    static void ResetTransformInfo(plat::Node& node);  // scale 1, position and rotation 0

    // ---- What is out ----
    std::size_t SpawnedCount(bool includeStatic) const;
    std::vector<plat::Component*> SpawnedComponents(bool includeStatic) const;  // spawn order
    // The key a spawned copy was taken for; 0 when this battle's pools did not spawn it.
    BattleObjectType SpawnedType(const plat::Component& component) const;
    // Which use of a copy this is (a number that grows with every spawn); 0 when it is not out.
    std::uint64_t SpawnOrder(const plat::Component& component) const;

    std::weak_ptr<const void> Liveness() const { return alive_; }
    // The context every copy is handed at its spawn; these pools clear their entry at release.
    void SetViewContext(std::shared_ptr<BattleViewContext> context) { viewContext_ = std::move(context); }

protected:
    void DoRelease() override;  // every copy back, the static ones too, then the pools destroyed

private:
    friend class BattleSingletonControlBase<BattlePoolManager>;
    BattlePoolManager();

    struct PoolInfo {
        std::string assetName;
        bool isStatic = false;
    };
    plat::Component* takeCopy(BattleObjectType type);
    void refuseCopy(BattleObjectType type, plat::Component& copy, const char* expected);
    void placeCopy(BattleObjectType type, plat::Component& copy, bool setDefaultValue);
    void decodeSounds(const std::string& bytes);

    std::shared_ptr<const void> alive_;
    std::shared_ptr<BattleViewContext> viewContext_;
    std::map<BattleObjectType, PoolInfo> pools_;  // by key: the pools this battle made
    // The copies out, by their object's handle key, with their key and spawn order (one count
    // for the whole process: an order names one use of one copy, whichever battle made it).
    struct Spawned {
        BattleObjectType type = 0;
        std::uint64_t order = 0;
    };
    std::unordered_map<std::uint64_t, Spawned, std::hash<std::uint64_t>, std::equal_to<std::uint64_t>,
                       plat::PoolAllocator<std::pair<const std::uint64_t, Spawned>>>
        spawned_;  // nodes from the block pool: a copy is placed each time a view spawns
    std::set<BattleObjectType> missingLogged_;  // types whose missing pool has been logged
};

}  // namespace m3
