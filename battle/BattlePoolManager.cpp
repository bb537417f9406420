/*
 * Plans how many copies of each battle object a level needs, turns that plan into filled pools,
 * and hands the copies out and takes them back during play. LoadBattlePool drives the build: plan,
 * template load, pool creation, the caller's callback, then the sounds, each step started from the
 * one before. In play a copy goes through takeCopy and then either placeCopy or refuseCopy, and
 * DespawnComponent or DespawnAll undoes what placeCopy recorded. pools_ says which types can spawn
 * and spawned_ says which copies are out and in what order. Delayed steps test a weak copy of
 * alive_ before touching the control, and DoRelease ends them by dropping it.
 */
#include "battle/BattlePoolManager.h"

#include "battle/BattleManager.h"
#include "battle/BattlePoolHelper.h"
#include "battle/effects/FishAnimation.h"
#include "battle/views/BattleEntityBase.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/PiecesMatchControl.h"

#include "resources/ComponentPoolManager.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/app/Loom.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/res/Asset.h"
#include "platform/scene/Node.h"

#include "engine/director/GameDirector.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <typeinfo>

namespace m3 {
namespace {

// Last spawn number given out. placeCopy increments before it stores, so the first copy gets 1 and
// 0 stays free to mean "not out" in SpawnOrder.
std::uint64_t& spawnSerial() {
    static std::uint64_t serial = 0;
    return serial;
}

constexpr BattleObjectType kTileSprite = toBattleObjectType(EBattleComponentType::ChessBoardTileSprite);
constexpr BattleObjectType kMaskSprite = toBattleObjectType(EBattleComponentType::PieceMaskSprite);
constexpr BattleObjectType kFishFlySprite = toBattleObjectType(EBattleComponentType::FishFlySprite);
constexpr BattleObjectType kMoveLineTips = toBattleObjectType(EBattleComponentType::MoveLineTips);
constexpr std::int32_t kTilesPerBoard = 243;
constexpr std::int32_t kMasksPerBoard = 81;
constexpr std::int32_t kMoveLineTipsCount = 30;

// The component class a catalogue row names, as the pool service finds it on a copy: the
// particle wrapper, the skeleton player, or a battle view by its registered class (a subclass
// answers for its base).
ComponentKind kindOf(const std::string& name) {
    if (name == BattlePoolHelper::kParticleComponent) return ComponentKind::of<ParticleEntity>(name);
    if (name == BattlePoolHelper::kSpineComponent) return ComponentKind::of<plat::SkeletonAnimation>(name);
    // The lambda keeps its own copy of the name because the kind is moved into the pool service
    // and outlives this call.
    return {name, [name](plat::Node& node) -> plat::Component* {
                const plat::TypeRegistry& types = node.platform().types();
                const plat::TypeInfo* wanted = types.byName(name);
                // A class name the registry does not know answers none for every node, so
                // CreateObjectPools logs the entry and gives it no pool.
                if (wanted == nullptr) return nullptr;
                for (std::size_t i = 0; i < node.componentCount(); ++i) {
                    plat::Component& c = node.component(i);
                    // A component already on its way out must not be picked, or the pool would
                    // hand out a view that is about to vanish.
                    if (c.isDestroying()) continue;
                    const plat::TypeInfo* info = types.find(typeid(c));
                    // The first match in component order wins, so on a node that carries two views
                    // of the wanted base the earlier one is the pooled component.
                    if (info != nullptr && (info == wanted || info->derivesFrom(*wanted))) return &c;
                }
                return nullptr;
            }};
}

// The images a flying fish may show, loaded into the battle's group with its pool: a flight then
// takes its image from what the battle holds instead of reading and decoding it in play.
void holdFishSprites() {
    SpriteLoader* loader = SpriteLoader::instance();
    if (loader == nullptr) return;
    for (std::string_view name : PiecesMatchControl::FishSpriteNames())
        (void)loader->GetSprite(std::string(name), nullptr, BattlePoolManager::kResourceGroup);
}

}  // namespace

// The char's value is never read; only its ownership counts. Weak copies of alive_ expire when
// DoRelease resets it, or when the control itself goes away.
BattlePoolManager::BattlePoolManager() : alive_(std::make_shared<char>(0)) {}

// A linear scan, run for each add that has a catalogue row. The vector is kept rather than a set
// because the plan's order is the order in which the pools are later registered.
bool BattlePreloadPlan::contains(BattleObjectType type) const {
    return std::any_of(entries.begin(), entries.end(),
                       [type](const BattlePrefabPreloadData& entry) { return entry.ObjectType == type; });
}

// Sums in 64 bits and caps the answer, since single entries may already be as large as INT32_MAX:
// two such entries give INT32_MAX, not a negative number.
std::int32_t BattlePreloadPlan::totalCount() const {
    std::int64_t total = 0;
    for (const BattlePrefabPreloadData& entry : entries) total += entry.PreloadCount;
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

// Looks up the shared catalogue row and passes it on. The other overload takes the row from the
// caller, which lets GetPreloadDatas plan with an adjusted copy.
bool BattlePoolManager::AddPreloadCountInfo(BattlePreloadPlan& plan, BattleObjectType type,
                                            std::int32_t count) {
    const auto& rows = BattlePoolHelper::BattlePrefabs();
    const auto found = rows.find(type);
    if (found == rows.end()) {
        LogUtil::LogError("AddPreloadCountInfo error," + std::to_string(type) +
                          " is not exist in BattlePoolHelper.BattlePrefabs!");
        return false;
    }
    return AddPreloadCountInfo(plan, type, found->second, count);
}

// The row's fixed count wins over the caller's. With count 5 and Multiple 2, a row whose
// FixedPreloadCount is 0 plans 10 copies, while one whose FixedPreloadCount is 3 plans 3. The
// duplicate test comes before the count test, so a type already planned is reported as a duplicate
// even when its new count is 0.
bool BattlePoolManager::AddPreloadCountInfo(BattlePreloadPlan& plan, BattleObjectType type,
                                            const BattlePrefabEntity& row, std::int32_t count) {
    // 64 bits: an element count from a level file times the row's multiple must not wrap.
    const std::int64_t wanted =
        row.FixedPreloadCount >= 1 ? row.FixedPreloadCount : static_cast<std::int64_t>(count) * row.Multiple;
    if (plan.contains(type)) {
        // Rows are shared by design (a fixed row an element names too, one view for several
        // element kinds): the first entry stays, and the pool grows if play needs more.
        if (LogUtil::CanShowLog())
            LogUtil::Log("AddPreloadCountInfo error," + std::to_string(type) +
                         " already exist in preload pool");
        return false;
    }
    // A row marked IsFixedPreload whose FixedPreloadCount is 0 ends here too: GetPreloadDatas
    // passes that same 0 as the count, and 0 times any Multiple is 0.
    if (wanted <= 0) {
        LogUtil::LogError("AddPreloadCountInfo error," + std::to_string(type) + " preload count is " +
                          std::to_string(wanted));
        return false;
    }
    // Capped before narrowing: a count of 2,000,000,000 with Multiple 2 becomes INT32_MAX instead
    // of wrapping to a negative number.
    const std::int32_t copies = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, INT32_MAX));
    plan.entries.emplace_back(row.AssetName, type, copies, row.ComponentType, row.IsStatic);
    return true;
}

BattlePreloadPlan BattlePoolManager::GetPreloadDatas(const OrderedMap<MyElement, std::int32_t>& elementCounts,
                                                     std::int32_t chessBoardCount,
                                                     bool moveWithMultiDirection) {
    const std::int32_t boards = chessBoardCount < 2 ? 1 : chessBoardCount;
    BattlePreloadPlan plan;
    // Fixed rows go in first, in ascending key order, so when an element names the same type
    // later, the fixed amount is the one that stays.
    for (const auto& [type, row] : BattlePoolHelper::BattlePrefabs()) {
        if (!row.IsFixedPreload) continue;
        std::int32_t count = row.FixedPreloadCount;
        // The board's tiles and masks: one full set per board of the level.
        if (type == kTileSprite || type == kMaskSprite) {
            // The catalogue is shared and constant, so the board total is set on a copy of the
            // row. Two boards give 486 tiles and 162 masks. As that total is at least 1, it
            // overrides the count passed beside it.
            BattlePrefabEntity perBoard = row;
            perBoard.SetFixedPreloadCount((type == kTileSprite ? kTilesPerBoard : kMasksPerBoard) * boards);
            AddPreloadCountInfo(plan, type, perBoard, count);
            continue;
        }
        AddPreloadCountInfo(plan, type, row, count);
    }
    const auto& sources = BattlePoolHelper::ElementSources();
    for (const auto& [element, count] : elementCounts) {
        if (LogUtil::CanShowLog()) {
            LogUtil::Log("GetPreloadDatas,item = " + std::to_string(static_cast<std::int32_t>(element)) +
                         ",count = " + std::to_string(count));
        }
        // Elements the level does not use are passed over quietly; handing them on would log an
        // error for each of their object types.
        if (count <= 0) continue;
        const auto found = sources.find(element);
        if (found == sources.end()) continue;
        // Counts of different elements are not added up. If one element with count 5 and a later
        // one with count 8 share a type whose Multiple is 1 and which has no fixed count, 5 copies
        // are planned.
        for (BattleObjectType type : found->second) AddPreloadCountInfo(plan, type, count);
    }
    if (moveWithMultiDirection) AddPreloadCountInfo(plan, kMoveLineTips, kMoveLineTipsCount);
    return plan;
}

// Reads the board count and move directions from the director, so the level must already be set
// there. An empty focus list gives 0 boards, which the other overload raises to 1.
BattlePreloadPlan BattlePoolManager::GetPreloadDatas(
    const OrderedMap<MyElement, std::int32_t>& elementCounts) {
    GameDirector& director = GameDirector::getInstance();
    const auto boards = static_cast<std::int32_t>(director.getOverSizeChessboardFocusData().size());
    LogUtil::Log("GetPreloadDatas,chessBoardCount = " + std::to_string(boards) +
                 ",tileCount = " + std::to_string(director.getCurChessboardTileCount()));
    return GetPreloadDatas(elementCounts, boards, director.isMoveWithMultiDirection());
}

// ---- Building the pools ----

void BattlePoolManager::LoadBattlePool(const OrderedMap<MyElement, std::int32_t>& elementCounts,
                                       std::function<void()> onComplete) {
    LogUtil::Log("LoadBattlePool start");
    const BattlePreloadPlan plan = GetPreloadDatas(elementCounts);
    std::vector<std::string> assets;
    assets.reserve(plan.entries.size());
    for (const BattlePrefabPreloadData& entry : plan.entries) assets.push_back(entry.AssetName);
    if (LogUtil::CanShowLog())
        LogUtil::Log("LoadBattlePool,Preload total count = " + std::to_string(plan.totalCount()));
    // Taken before the load starts. The callbacks capture a raw this, and this weak copy is what
    // tells them whether the control may still be used.
    const std::weak_ptr<const void> alive = alive_;
    PreloadPrefabAssets(&assets,
                        [this, alive, plan, onComplete = std::move(onComplete)](const AssetTable& loaded) {
                            if (alive.expired()) return;  // the battle was left while the templates loaded
                            // The plan travels by value in the callback, because this function has
                            // long returned when the templates arrive.
                            CreateObjectPools(plan, loaded, [this, alive, onComplete] {
                                if (alive.expired()) return;
                                LogUtil::Log("LoadBattlePool end");
                                if (onComplete) onComplete();
                                // Tested again because onComplete is the caller's code and may
                                // leave the battle, after which this must not be touched.
                                if (!alive.expired()) PreloadBattleSounds();
                            });
                        });
}

void BattlePoolManager::PreloadPrefabAssets(const std::vector<std::string>* assets,
                                            std::function<void(const AssetTable&)> callback) {
    if (assets == nullptr || assets->empty()) {
        LogUtil::LogError("PreloadBattleRes error,assets is empty!");
        return;
    }
    LogUtil::Log("PreloadBattleRes,assets.Count = " + std::to_string(assets->size()));
    ResourceManager* resources = ResourceManager::instance();
    if (resources == nullptr) {
        LogUtil::LogError("PreloadBattleRes error,no resource service");
        // An empty table keeps the chain moving: CreateObjectPools logs each entry as null and
        // still reaches onComplete, so loading goes on without pools.
        if (callback) callback(AssetTable());
        return;
    }
    StopwatchHelper::StartStopwatch("PreloadBattleRes");
    resources->LoadAssetListAsync(
        assets,
        [callback = std::move(callback)](const AssetMap* map) {
            // Stopped before the callback, so the time measured is the template load and not the
            // pool creation that follows.
            StopwatchHelper::StopStopwatch("PreloadBattleRes");
            if (callback) callback(map != nullptr ? *map : AssetTable());
        },
        {}, kResourceGroup, false, nullptr);
}

void BattlePoolManager::CreateObjectPools(const BattlePreloadPlan& plan, const AssetTable& loaded,
                                          std::function<void()> onComplete) {
    ComponentPoolManager* service = ComponentPoolManager::instance();
    if (service == nullptr) {
        LogUtil::LogError("CreateObjectPools error,no pool service");
        if (onComplete) onComplete();
        return;
    }
    bool any = false;
    // Each failed check skips just its own entry. The type then has no line in pools_, and
    // takeCopy answers none for it while the other types work as usual.
    for (const BattlePrefabPreloadData& entry : plan.entries) {
        const auto found = loaded.find(entry.AssetName);
        // A name absent from the table and a name present with a null asset are treated alike.
        const plat::AssetPtr asset = found == loaded.end() ? nullptr : found->second;
        if (asset == nullptr) {
            LogUtil::LogError("CreateObjectPools error," + entry.AssetName + " Object is null");
            continue;
        }
        const auto* prefab = dynamic_cast<const plat::TemplateAsset*>(asset.get());
        plat::Node* root = prefab != nullptr ? prefab->root() : nullptr;
        if (root == nullptr) {
            LogUtil::LogError("CreateObjectPools error," + entry.AssetName + " is not a scene object");
            continue;
        }
        ComponentKind kind = kindOf(entry.ComponentType);
        // Checked here: a copy without its component would stop the whole fill.
        if (kind.find(*root) == nullptr) {
            LogUtil::LogError("CreateObjectPools error," + entry.AssetName + " has no " +
                              entry.ComponentType);
            continue;
        }
        // The service knows pools by asset name, not by object type. An entry whose name is
        // already taken is refused, even when its own type has no pool yet.
        if (service->FindPool(entry.AssetName) != nullptr) {
            LogUtil::LogError("CreateObjectPools error," + entry.AssetName + " already has a pool");
            continue;
        }
        // The finder is wrapped only after it has been tried on the template above, so that check
        // adds no component or child to the template itself.
        if (entry.ObjectType == kFishFlySprite) {
            // Each copy is made with its flight (idle until a fish flies) and room for the trail
            // that rides it (a child made and dropped at once), so a battle's first flights add
            // nothing to the scene's storage while the board plays.
            kind.find = [find = std::move(kind.find)](plat::Node& copy) -> plat::Component* {
                plat::Component* found = find(copy);
                // Makes the finder repeatable: a copy that already has its flight is returned as
                // it is, without a second FishAnimation or another trail child.
                if (found == nullptr || copy.getComponent<FishAnimation>() != nullptr) return found;
                copy.addComponent<FishAnimation>().setEnabled(false);
                copy.createChild("").destroy();
                return found;
            };
            holdFishSprites();
        }
        service->AddComponentPool(entry.AssetName, root, entry.PreloadCount, std::move(kind), entry.IsStatic);
        // Recorded before the copies exist, so HasPool can be true while the pool is still being
        // filled. onComplete is the signal that filling has ended.
        pools_[entry.ObjectType] = PoolInfo{entry.AssetName, entry.IsStatic};
        any = true;
    }
    // With no pool registered there is nothing to wait for, and onComplete runs inside this call
    // rather than in a later frame.
    if (!any) {
        if (onComplete) onComplete();
        return;
    }
    const std::weak_ptr<const void> alive = alive_;
    service->LoadComponentPools([alive, onComplete = std::move(onComplete)](const std::string& error) {
        // A fill error is logged but does not hold back onComplete. Only a release of the control
        // in the meantime does.
        if (!error.empty()) LogUtil::LogError("CreateObjectPools: " + error);
        if (!alive.expired() && onComplete) onComplete();
    });
}

void BattlePoolManager::PreloadBattleSounds() {
    ResourceManager* resources = ResourceManager::instance();
    if (resources == nullptr) return;
    StopwatchHelper::StartStopwatch("PreloadBattleSounds");
    const std::weak_ptr<const void> alive = alive_;
    resources->LoadAssetAsync(kSoundsConfig,
                              [this, alive](plat::AssetPtr asset) {
                                  if (alive.expired()) return;
                                  const auto* text = dynamic_cast<const plat::TextAsset*>(asset.get());
                                  // A failed load or an asset that is not text is passed on as
                                  // empty bytes, which decodeSounds ends quietly without a format
                                  // error.
                                  decodeSounds(text != nullptr ? text->bytes() : std::string());
                              },
                              {});
}

void BattlePoolManager::decodeSounds(const std::string& bytes) {
    // The worker reads only its own copy of the bytes and writes only its own list.
    struct Work {
        std::string bytes;
        std::vector<std::string> names;
        bool malformed = false;
    };
    // Shared by both steps below, so the bytes and names outlive this function and pass from the
    // worker to the main thread. The steps run one after the other, which is why Work needs no
    // lock.
    auto work = std::make_shared<Work>();
    work->bytes = bytes;
    const std::weak_ptr<const void> alive = alive_;
    auto loadNames = [alive, work] {
        if (alive.expired()) return;
        if (work->malformed) LogUtil::LogError(std::string(kSoundsConfig) + ": not a JSON list of names");
        ResourceManager* resources = ResourceManager::instance();
        if (work->names.empty() || resources == nullptr) {
            StopwatchHelper::StopStopwatch("PreloadBattleSounds");
            return;
        }
        resources->LoadAssetListAsync(
            &work->names, [](const AssetMap*) { StopwatchHelper::StopStopwatch("PreloadBattleSounds"); }, {},
            kResourceGroup, false, nullptr);
    };
    auto parse = [work] {
        // The last argument turns exceptions off: broken text yields a discarded value, which is
        // not an array and so falls into the branch below.
        const nlohmann::json list = nlohmann::json::parse(work->bytes, nullptr, false);
        if (!list.is_array()) {
            // Empty bytes mean the config did not load, so they are not reported as malformed;
            // text that is not a list is.
            work->malformed = !work->bytes.empty();
            return;
        }
        for (const nlohmann::json& name : list) {
            if (!name.is_string()) {
                // One wrong item rejects the whole list: ["a", 3] loads no sound at all, not just
                // "a".
                work->malformed = true;
                work->names.clear();
                return;
            }
            work->names.push_back(name.get<std::string>());
        }
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(parse, loadNames);
    } else {
        // Without the worker service both steps run here in the same order, so the result is the
        // same but the parse blocks the caller.
        parse();
        loadNames();
    }
}

// ---- Play ----

plat::Component* BattlePoolManager::takeCopy(BattleObjectType type) {
    const auto& rows = BattlePoolHelper::BattlePrefabs();
    const auto row = rows.find(type);
    if (row == rows.end()) {
        LogUtil::LogError("SpawnObject error," + std::to_string(type) +
                          " do not exist in BattlePoolHelper.BattlePrefabs");
        return nullptr;
    }
    ComponentPoolManager* service = ComponentPoolManager::instance();
    const auto pool = pools_.find(type);
    // An entry in pools_ is not enough: the service owns the pools, so it is asked whether this
    // one still exists.
    if (pool == pools_.end() || service == nullptr || service->FindPool(pool->second.assetName) == nullptr) {
        // Once per type: a level may ask for a missing template thousands of times.
        if (missingLogged_.insert(type).second)
            LogUtil::LogError("SpawnObject error," + std::to_string(type) +
                              " do not exist in ObjectPoolManager");
        return nullptr;
    }
    return service->SpawnComponent(pool->second.assetName);
}

// Runs in place of placeCopy, so there is no spawned_ entry to erase and no spawn report to
// balance.
void BattlePoolManager::refuseCopy(BattleObjectType type, plat::Component& copy, const char* expected) {
    LogUtil::LogError("SpawnObject error," + std::to_string(type) + "--" + copy.node().name() +
                      " is not type " + expected);
    // Back at once: a copy nobody holds would stay out of its pool for the rest of the battle.
    if (ComponentPoolManager* service = ComponentPoolManager::instance()) service->DespawnComponent(&copy);
}

void BattlePoolManager::placeCopy(BattleObjectType type, plat::Component& copy, bool setDefaultValue) {
    BattleManager* battle = BattleManager::getInstance();
    if (plat::Node* root = battle != nullptr ? battle->ElementRootObject.get() : nullptr)
        copy.node().setParent(root, false);
    // Done after the change of parent, so the reset values are relative to the element root.
    if (setDefaultValue) ResetTransformInfo(copy.node());
    if (auto* entity = dynamic_cast<BattleEntityBase*>(&copy)) {
        // The context is set before ResetData, so the view's reset already runs with this battle's
        // context in place.
        entity->SetViewContext(viewContext_);
        entity->ResetData();
    }
    // A copy reused from the pool gets a new order each time, and any older entry under the same
    // key is overwritten.
    spawned_[copy.handle().key()] = Spawned{type, ++spawnSerial()};
    BattleManager::ReportSpawn(type, true);
}

void BattlePoolManager::DespawnComponent(plat::Component* component, bool isElement) {
    if (component == nullptr) return;
    auto* entity = dynamic_cast<BattleEntityBase*>(component);
    if (entity != nullptr) entity->ResetData();
    auto* piece = dynamic_cast<BattlePieceBase*>(component);
    // Piece views leave the registry even when the caller passes isElement as false.
    if (isElement || piece != nullptr) {
        if (BattleManager* battle = BattleManager::getInstance()) battle->RemoveElementObject(component);
    }
    const auto out = spawned_.find(component->handle().key());
    // Read before the entry is erased, since the report at the end needs it. The value 0 means no
    // entry was found, so a second despawn of the same copy sends no second report.
    const BattleObjectType type = out == spawned_.end() ? 0 : out->second.type;
    if (out != spawned_.end()) spawned_.erase(out);
    if (ComponentPoolManager* service = ComponentPoolManager::instance())
        service->DespawnComponent(component);
    if (type != 0) BattleManager::ReportSpawn(type, false);
}

void BattlePoolManager::DespawnAll() {
    ComponentPoolManager* service = ComponentPoolManager::instance();
    if (service == nullptr) return;
    // Static copies are included here because they stay on the board and still need their data
    // reset.
    for (plat::Component* component : SpawnedComponents(true)) {
        if (auto* entity = dynamic_cast<BattleEntityBase*>(component)) entity->ResetData();
    }
    // The list is a separate vector, so erasing from spawned_ inside the loop does not disturb the
    // walk. The copies themselves go back pool by pool afterwards.
    for (plat::Component* component : SpawnedComponents(false)) {
        const auto out = spawned_.find(component->handle().key());
        const BattleObjectType type = out->second.type;
        spawned_.erase(out);
        BattleManager::ReportSpawn(type, false);
    }
    for (const auto& [type, pool] : pools_) {
        if (pool.isStatic) continue;
        if (ComponentPool* live = service->FindPool(pool.assetName)) live->DespawnAll(false);
    }
}

void BattlePoolManager::ResetTransformInfo(plat::Node& node) {
    plat::Transform& t = node.transform();
    t.setLocalScale({1.0f, 1.0f, 1.0f});
    t.setLocalPosition({0.0f, 0.0f, 0.0f});
    t.setLocalRotation(plat::Quat::identity());
}

// Builds and sorts the full list just to count it, so a call costs as much as SpawnedComponents.
std::size_t BattlePoolManager::SpawnedCount(bool includeStatic) const {
    return SpawnedComponents(includeStatic).size();
}

// The live pools say what is out and spawned_ supplies the order; a copy must be in both to be
// listed. Pools are walked by key, so the sort is what restores spawn order: order 5 from a later
// pool comes before order 7 from an earlier one. Orders are unique, so the pointers never decide
// the sort.
std::vector<plat::Component*> BattlePoolManager::SpawnedComponents(bool includeStatic) const {
    std::vector<std::pair<std::uint64_t, plat::Component*>> ordered;
    ComponentPoolManager* service = ComponentPoolManager::instance();
    if (service == nullptr) return {};
    for (const auto& [type, pool] : pools_) {
        if (pool.isStatic && !includeStatic) continue;
        const ComponentPool* live = service->FindPool(pool.assetName);
        if (live == nullptr) continue;
        for (const plat::Ref<plat::Component>& ref : live->GetSpawnedPool()) {
            plat::Component* c = ref.get();
            if (c == nullptr) continue;
            const auto out = spawned_.find(c->handle().key());
            if (out != spawned_.end()) ordered.emplace_back(out->second.order, c);
        }
    }
    std::sort(ordered.begin(), ordered.end());
    std::vector<plat::Component*> all;
    all.reserve(ordered.size());
    for (const auto& [order, c] : ordered) all.push_back(c);
    return all;
}

BattleObjectType BattlePoolManager::SpawnedType(const plat::Component& component) const {
    const auto out = spawned_.find(component.handle().key());
    return out == spawned_.end() ? 0 : out->second.type;
}

// Lets a caller tell a reused copy from the one it knew: if it noted order 12 and the copy has
// since been returned and spawned again as 15, the numbers differ although the pointer is the
// same.
std::uint64_t BattlePoolManager::SpawnOrder(const plat::Component& component) const {
    const auto out = spawned_.find(component.handle().key());
    return out == spawned_.end() ? 0 : out->second.order;
}

void BattlePoolManager::DoRelease() {
    // Comes first, so that a delayed step triggered while the pools are being emptied already
    // finds the control gone.
    alive_.reset();  // every delayed step of this battle now does nothing
    ComponentPoolManager* service = ComponentPoolManager::instance();
    std::vector<std::string> names;
    for (const auto& [type, pool] : pools_) {
        // Without the service there are no pools to empty, but the tables below are still cleared.
        if (service == nullptr) break;
        if (ComponentPool* live = service->FindPool(pool.assetName)) {
            live->DespawnAll(true);
            names.push_back(pool.assetName);
        }
    }
    // Pools are destroyed in one call after the walk, once the copies of each have been sent back.
    if (service != nullptr && !names.empty()) service->DestroyPools(&names);
    pools_.clear();
    spawned_.clear();
    // The context is shared and can outlive this control, so its pointer to these pools must not
    // be left behind.
    if (viewContext_) viewContext_->pools = nullptr;
}

}  // namespace m3
