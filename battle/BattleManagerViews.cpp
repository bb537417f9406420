// BattleManager: the view registry, the board's piece and element views, and particles.

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/views/BattleElementControlBase.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/IdleFrameSprites.h"
#include "battle/views/NeutralPieceView.h"
#include "battle/views/NormalPieceBase.h"
#include "battle/views/SpriteFit.h"

#include "resources/SpriteLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/director/GameDirector.h"

#include <string>
#include <string_view>

namespace m3 {

// ---- Registry ----

void BattleManager::AddElementObject(std::uint64_t objectId, BattlePieceBase* view) {
    if (view == nullptr) return;
    // Registering an id again swaps the view inside the existing entry, so the id keeps its place
    // in the list. With ids A, B and C registered and B added again, ElementObjectIds still gives
    // A, B, C.
    if (const auto found = cacheIndex_.find(objectId); found != cacheIndex_.end()) {
        found->second->view = plat::Ref<BattlePieceBase>(*view);  // replaced in its place
        return;
    }
    // The list holds the entry and cacheIndex_ holds an iterator to it, so both must change
    // together, as they do here, in RemoveElementObject and in clearElementObjects. The push comes
    // first because std::prev(end()) has to point at the new entry.
    _battlePieceCaches.push_back(CacheEntry{objectId, plat::Ref<BattlePieceBase>(*view)});
    cacheIndex_.emplace(objectId, std::prev(_battlePieceCaches.end()));
}

// Searches by view, which takes a walk over the list because the index is keyed by id. A view that
// is not registered changes nothing and logs nothing.
void BattleManager::RemoveElementObject(const plat::Component* view) {
    if (view == nullptr) {
        LogUtil::LogError("RemoveElementObject failed,目标对象为空");
        return;
    }
    for (auto entry = _battlePieceCaches.begin(); entry != _battlePieceCaches.end(); ++entry) {
        if (entry->view.get() != view) continue;
        // The index entry goes first, since its key is read from the list entry that the next line
        // destroys.
        cacheIndex_.erase(entry->id);
        _battlePieceCaches.erase(entry);
        return;  // only the first entry found
    }
}

// Gives null for an id that is not registered, and UpdatePiece relies on this for a piece that has
// no view yet.
BattlePieceBase* BattleManager::GetElementObject(std::uint64_t objectId) const {
    const auto found = cacheIndex_.find(objectId);
    return found == cacheIndex_.end() ? nullptr : found->second->view.get();
}

bool BattleManager::IsRegisteredView(const plat::Component* view) const {
    if (view == nullptr) return false;
    for (const CacheEntry& entry : _battlePieceCaches) {
        if (entry.view.get() == view) return true;
    }
    return false;
}

// The ids come out in the order of their first registration. The result is a copy, so a caller can
// add or remove views while looping over it.
std::vector<std::uint64_t> BattleManager::ElementObjectIds() const {
    std::vector<std::uint64_t> ids;
    ids.reserve(_battlePieceCaches.size());
    for (const CacheEntry& entry : _battlePieceCaches) ids.push_back(entry.id);
    return ids;
}

// Empties the registry and frees the neutral views for reuse. Pooled views are only forgotten
// here, not despawned, and the observer is not told of the neutral views that go.
void BattleManager::clearElementObjects() {
    _battlePieceCaches.clear();
    cacheIndex_.clear();
    for (const plat::Ref<NeutralPieceView>& held : neutralViews_) {
        if (NeutralPieceView* view = held.get()) {
            view->ResetData();
            view->node().setActive(false);
        }
    }
}

// ---- Board drawing ----

void BattleManager::DrawElement() {
    FindInitialGameObjects();
    // The controls get ready before the first view is made, because CreateElement below hands its
    // items to element controls. This happens even when no level is loaded; only the drawing is
    // skipped then.
    for (IBattleControl* control : _battleControlList) control->ReadyToDrawElement();
    GameDirector& director = GameDirector::getInstance();
    if (!director.isLevelLoaded()) return;
    const MatchDataPool& pool = director.getMatchDataPool();
    for (std::int32_t column = 0; column < pool.boardGlobals().TotalNumColumns; ++column) {
        for (std::int32_t row = 0; row < pool.boardGlobals().TotalNumRows; ++row) {
            // Within a cell the piece is created before the items. Cells are visited column by
            // column, and this also sets the order in which piece views enter the registry.
            if (Pieces* piece = director.piecesAtColumnRow(column, row)) CreatePieces(piece);
            if (MatchItem* items = director.itemsAtColumnRow(column, row)) {
                for (ItemBase* item : items->getWholeItems()) CreateElement(item);
            }
        }
    }
}

// Picks the pool key for a piece's view. The effect decides first and the kind counts only without
// one, so a piece of kind A with the bomb effect gives PieceEffect_Bomb, not PieceNormal_A. A
// result of 0 means that no view type fits, which CreatePieces reports as an error.
BattleObjectType BattleManager::PieceViewType(const Pieces& piece) {
    switch (piece.EffectType()) {
        case PiecesEffectType::PiecesEffect_Fish:
            return toBattleObjectType(EBattleComponentType::PieceEffect_Fish);
        case PiecesEffectType::PiecesEffect_Vertical:
            return toBattleObjectType(EBattleComponentType::PieceEffect_Vertical);
        case PiecesEffectType::PiecesEffect_Horizontal:
            return toBattleObjectType(EBattleComponentType::PieceEffect_Horizontal);
        case PiecesEffectType::PiecesEffect_Bomb:
            return toBattleObjectType(EBattleComponentType::PieceEffect_Bomb);
        case PiecesEffectType::PiecesEffect_Color:
            return toBattleObjectType(EBattleComponentType::PieceEffect_Color);
        case PiecesEffectType::PiecesEffect_Chameleon:
            return toBattleObjectType(EBattleComponentType::PieceEffect_Chameleon);
        case PiecesEffectType::PiecesEffect_Gift:
            return toBattleObjectType(EBattleComponentType::PieceEffect_Gift);
        case PiecesEffectType::PiecesEffect_Dice:
            return toBattleObjectType(EBattleComponentType::PieceEffect_Dice);
        case PiecesEffectType::PiecesEffect_None: break;
    }
    const PiecesType kind = piece.PiecesType;
    switch (kind) {
        case PiecesType::PiecesType_A:
        case PiecesType::PiecesType_B:
        case PiecesType::PiecesType_C:
        case PiecesType::PiecesType_D:
        case PiecesType::PiecesType_E:
        case PiecesType::PiecesType_F:
            // Kinds A to F are mapped by their distance from A, so both enumerations must keep
            // these six members consecutive and in the same order. Kind C lies 2 after A and gives
            // PieceNormal_A + 2. A member inserted between them in one enumeration alone would
            // shift the views of those after it.
            return toBattleObjectType(EBattleComponentType::PieceNormal_A) + static_cast<std::int32_t>(kind) -
                   static_cast<std::int32_t>(PiecesType::PiecesType_A);
        case PiecesType::PiecesType_CollectA:
            return toBattleObjectType(EBattleComponentType::PieceNormal_CollectA);
        case PiecesType::PiecesType_CollectB:
            return toBattleObjectType(EBattleComponentType::PieceNormal_CollectB);
        case PiecesType::PiecesType_Liquorice:
            return toBattleObjectType(EBattleComponentType::PieceNormal_Liquorice);
        case PiecesType::PiecesType_Walnut:
            return toBattleObjectType(EBattleComponentType::PieceNormal_Walnut);
        case PiecesType::PiecesType_Balloon:
            return toBattleObjectType(EBattleComponentType::PieceNormal_Balloon);
        case PiecesType::PiecesType_Shell: return toBattleObjectType(EBattleComponentType::PieceNormal_Shell);
        case PiecesType::PiecesType_Coin: return toBattleObjectType(EBattleComponentType::PieceNormal_Coin);
        case PiecesType::PiecesType_JadeRock:
            return toBattleObjectType(EBattleComponentType::PieceNormal_JadeRock);
        default: return 0;
    }
}

// Spawns the pooled view for the piece, or a neutral one if the type is 0, no pool exists for it
// or the pool gives nothing. Type 0 alone logs an error here. The result can still be null, as
// spawnNeutral needs a root object to work under.
BattlePieceBase* BattleManager::CreatePieces(Pieces* piece) {
    if (piece == nullptr) return nullptr;
    const BattleObjectType type = PieceViewType(*piece);
    BattlePieceBase* view = nullptr;
    if (type == 0) {
        LogUtil::LogError("CreatePieces error,Wrong Info,PiecesType = " +
                          std::to_string(static_cast<int>(piece->PiecesType.get())) +
                          ",EffectType = " + std::to_string(static_cast<int>(piece->EffectType())));
    } else if (BattlePoolManager* pools = BattlePoolManager::getInstance();
               pools != nullptr && pools->HasPool(type)) {
        view = pools->SpawnComponent<BattlePieceBase>(type, true);
    }
    if (view == nullptr) {
        // The token names the kind and effect by number, so kind 3 with effect 0 becomes
        // "piece_3_0". spawnNeutral warns once for each distinct token, not once for each piece.
        const std::string token = "piece_" + std::to_string(static_cast<int>(piece->PiecesType.get())) + "_" +
                                  std::to_string(static_cast<int>(piece->EffectType()));
        return spawnNeutral(*piece, false, token);
    }
    view->InitData(piece);
    // Registered under the piece's own id, so a view still held under that id is replaced in the
    // registry without being despawned. UpdatePiece therefore despawns the old one itself.
    AddElementObject(piece->ObjUUID(), view);
    return view;
}

BattlePieceBase* BattleManager::CreateElement(ItemBase* item) {
    if (item == nullptr) {
        LogUtil::LogError("CreateElement failed,item is null");
        return nullptr;
    }
    if (item->ItemType == ItemTypeEnum::ItemType_PiecesCreate) return nullptr;  // spawners show nothing
    const std::string kind = "item_" + std::to_string(static_cast<int>(item->ItemType));
    auto* control = dynamic_cast<BattleElementControlBase*>(GetElementControl(item->ItemType));
    // A missing control is logged but does not end the call: the item still gets a neutral view
    // below.
    if (control == nullptr) LogUtil::LogError("CreateElement failed," + kind + " has no element control");
    BattlePieceBase* view = control != nullptr ? control->Create(item) : nullptr;
    // A null view is accepted as the answer only if the control says that this item has none.
    // Otherwise null counts as a failure and a neutral view is spawned. Unlike CreatePieces, this
    // method does not register the control's view itself.
    if (view != nullptr || (control != nullptr && control->HasNoView(*item))) return view;
    return spawnNeutral(*item, true, kind);
}

BattlePieceBase* BattleManager::CreateBlock(BlockBase* block) {
    if (block == nullptr) {
        LogUtil::LogError("创建元素失败！item为null");
        return nullptr;
    }
    // The static casts here rely on BlockType matching the real class of the block. A block of
    // another type gives null without a log line.
    if (block->BlockType == BlockTypeEnum::Block_Item) return CreateElement(static_cast<ItemBase*>(block));
    if (block->BlockType == BlockTypeEnum::Block_Pieces) return CreatePieces(static_cast<Pieces*>(block));
    return nullptr;
}

BattlePieceBase* BattleManager::UpdatePiece(Pieces* piece) {
    if (piece == nullptr) return nullptr;
    return UpdatePiece(GetElementObject(piece->ObjUUID()), piece);
}

BattlePieceBase* BattleManager::UpdatePiece(BattlePieceBase* oldView, Pieces* piece) {
    // The old view goes before the new one is created. If it was a neutral view, it is inactive by
    // then, so spawnNeutral can take it again for the same piece instead of adding another node.
    if (oldView != nullptr) oldView->Despawn(false);
    BattlePieceBase* view = CreatePieces(piece);
    auto* normal = dynamic_cast<NormalPieceBase*>(view);
    GameDirector& director = GameDirector::getInstance();
    if (normal == nullptr || piece == nullptr || !director.isLevelLoaded()) return view;
    // An ice box around the piece rides the new view as it rode the old one.
    if (MatchItem* items = director.itemsAtColumnRow(piece->Column.get(), piece->Row.get())) {
        ItemBase* item = items->getFixedTypeItem(MyElement::Ele_IceBox);
        // An ice box counts only while its level is above 0 and its own view is registered. In the
        // other cases the new piece view is returned with nothing attached.
        BattlePieceBase* iceBox =
            item != nullptr && item->ItemLevel() > 0 ? GetElementObject(item->ObjUUID()) : nullptr;
        if (iceBox != nullptr) {
            normal->AttachIceBox(iceBox, iceBox->node().getComponentInChildren<plat::SkeletonAnimation>());
            // Set after attaching, so the box ends at a local scale of 1 whatever it had on the
            // old view.
            iceBox->node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
        }
    }
    return view;
}

NormalPieceBase* BattleManager::GetNormalPieces(std::int32_t column, std::int32_t row) const {
    GameDirector& director = GameDirector::getInstance();
    if (!director.isLevelLoaded()) return nullptr;
    const Pieces* piece = director.piecesAtColumnRow(column, row);
    return piece != nullptr ? GetElementObject<NormalPieceBase>(piece->ObjUUID()) : nullptr;
}

// ---- Neutral views ----

namespace {

// A stand-in's kind as the watchers see it: an element by its engine kind, as element views are.
std::string_view neutralTraceItem(std::string_view kind) {
    // The item kind "item_12" is reported as "12", while a piece token such as "piece_3_0" passes
    // unchanged. The result points into the caller's string, which has to outlive it.
    constexpr std::string_view itemPrefix = "item_";
    return kind.starts_with(itemPrefix) ? kind.substr(itemPrefix.size()) : kind;
}

}  // namespace

// Shows a placeholder for a block that got no view of its own. Activity is the mark of use: an
// inactive view in neutralViews_ is free and is taken first, and a node is built only when none is
// free. The list therefore grows to the largest number shown at one time. The result is null
// without a root object.
NeutralPieceView* BattleManager::spawnNeutral(BlockBase& block, bool isElement, const std::string& kind) {
    if (neutralKindsLogged_.insert(kind).second)
        LogUtil::LogWarning("No view for " + kind + " yet: a neutral view stands for it");
    plat::Node* root = ElementRootObject.get();
    if (root == nullptr) return nullptr;
    NeutralPieceView* view = nullptr;
    for (const plat::Ref<NeutralPieceView>& held : neutralViews_) {
        NeutralPieceView* candidate = held.get();
        if (candidate != nullptr && !candidate->node().activeSelf()) {
            view = candidate;
            break;
        }
    }
    if (view == nullptr) {
        plat::Node& node = root->createChild("NeutralPiece");
        auto& sprite = node.addComponent<plat::SpriteRenderer>();
        view = &node.addComponent<NeutralPieceView>();
        // Context, renderer and sprite are set up once, when the node is built. What differs
        // between blocks is written below on each use.
        view->SetViewContext(viewContext_);
        view->_sprite = plat::Ref<plat::SpriteRenderer>(sprite);
        BattleEntityBase::LoadSprite(&sprite, NeutralPieceView::kSpriteName);
        FitToSprite(&sprite);
        neutralViews_.emplace_back(*view);
    }
    view->node().setActive(true);
    view->IsElement = isElement;
    view->Kind = kind;
    // The id is kept on the view so that ReturnNeutralView can report it without needing the
    // block, which may be gone by then.
    view->StandsFor = block.ObjUUID();
    view->InitData(&block);
    AddElementObject(block.ObjUUID(), view);
    if (BattleViewObserver* observer = Services().observer)
        observer->OnNeutral(neutralTraceItem(kind), view->StandsFor, true);
    return view;
}

void BattleManager::ReturnNeutralView(NeutralPieceView& view) {
    // An inactive view has already been returned, so a second call does nothing and the observer
    // hears of one return only.
    if (!view.node().activeSelf()) return;
    RemoveElementObject(&view);
    // Copied before the view is reset, because the observer is told the old kind and id at the
    // end, when StandsFor is already 0.
    const std::string kind = view.Kind;
    const std::uint64_t id = view.StandsFor;
    view.StandsFor = 0;
    view.ResetData();
    view.node().setActive(false);
    if (BattleViewObserver* observer = Services().observer)
        observer->OnNeutral(neutralTraceItem(kind), id, false);
}

// Returns the neutral views whose block is gone and moves the others to where their block now
// stands. ReturnNeutralView deactivates a view but leaves it in neutralViews_, so the loop can
// call it while iterating.
void BattleManager::returnGoneNeutralViews() {
    for (const plat::Ref<NeutralPieceView>& held : neutralViews_) {
        NeutralPieceView* view = held.get();
        if (view == nullptr || !view->node().activeSelf()) continue;
        if (view->Block() == nullptr) {
            ReturnNeutralView(*view);
            continue;
        }
        view->InitPos(view->Block());  // follows its block while the piece views are missing
    }
}

std::size_t BattleManager::NeutralViewCount() const {
    std::size_t count = 0;
    for (const plat::Ref<NeutralPieceView>& held : neutralViews_) {
        if (const NeutralPieceView* view = held.get(); view != nullptr && view->node().activeSelf()) ++count;
    }
    return count;
}

void NeutralPieceView::Despawn(bool /*isElement*/) {
    // The view goes back to the manager for reuse instead of to a pool. Without a manager nothing
    // happens and the view stays active.
    if (BattleManager* manager = BattleManager::getInstance()) manager->ReturnNeutralView(*this);
}

// ---- Particles ----

ParticleEntity* BattleManager::PlayParticle(plat::Vec3 position, BattleObjectType particleType,
                                            std::function<void()> onComplete, bool isAutoDespawn,
                                            float despawnTime, bool multiplication) {
    // The other overload takes the type before the position, so the first two arguments change
    // places here.
    return PlayParticle(particleType, position, -1, std::move(onComplete), isAutoDespawn, despawnTime,
                        multiplication);
}

void BattleManager::PlaySingleNoticeParticle(std::int32_t column, std::int32_t row) {
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Notice_Board),
                 BattleHelper::GetPos(column, row, 0.0f), -494, nullptr, false, 0.5f, true);
}

void BattleManager::PlayNoticeParticle(const std::vector<CellPos>& cells) {
    // A cell's x is its column and its y its row.
    for (const CellPos& cell : cells) PlaySingleNoticeParticle(cell.x, cell.y);
}

void BattleManager::PlayNoticeParticle(const std::vector<Pieces*>& pieces) {
    for (const Pieces* piece : pieces) {
        if (piece != nullptr) PlaySingleNoticeParticle(piece->Column, piece->Row);
    }
}

namespace {

// Fills the list once and leaves a filled list alone. If nothing loads, it stays empty and the
// next call tries again. A missing frame is skipped and the later ones move up: without number 3
// of 11, the list has 10 sprites and index 3 holds number 4.
void loadFrames(std::vector<std::shared_ptr<const plat::Sprite>>& frames, const std::string& prefix,
                int count, bool twoDigits) {
    if (!frames.empty()) return;
    SpriteLoader* loader = SpriteLoader::instance();
    if (loader == nullptr) return;
    for (int i = 0; i < count; ++i) {
        std::string number = std::to_string(i);
        // Pads to two digits for the names that need it, so 7 becomes "07" while 12 stays as it
        // is.
        if (twoDigits && i < 10) number = "0" + number;
        if (auto sprite = loader->GetSprite(prefix + number, nullptr, BattlePoolManager::kResourceGroup))
            frames.push_back(std::move(sprite));
    }
}

}  // namespace

const std::vector<std::shared_ptr<const plat::Sprite>>& BattleManager::ColorSprites() {
    loadFrames(_colorSprites, "spine_chess_color-breath_", 30, true);
    return _colorSprites;
}

const std::vector<std::shared_ptr<const plat::Sprite>>& BattleManager::LineSprites() {
    loadFrames(_lineSprites, "Effect_Vertical_", 11, false);
    return _lineSprites;
}

namespace {

// A looping frame animation of the frames on the object at path under the view, from frame 0.
void playFrames(BattlePieceBase* view, std::string_view path,
                const std::vector<std::shared_ptr<const plat::Sprite>>& frames, float fps) {
    if (view == nullptr) return;
    plat::Node* target = view->node().find(path);
    if (target == nullptr) {
        LogUtil::LogWarning("Idle effect: the view has no " + std::string(path));
        return;
    }
    auto* shown = target->getComponent<IdleFrameSprites>();
    // Both components are added on first use and found again later, so replaying the effect on the
    // same view does not pile up components.
    if (shown == nullptr) shown = &target->addComponent<IdleFrameSprites>();
    shown->Frames = frames;
    auto* animation = target->getComponent<SpriteRenderAnimation>();
    if (animation == nullptr) animation = &target->addComponent<SpriteRenderAnimation>();
    // Without this, a replay would append the names to those of the last run and make the loop
    // twice as long.
    animation->SpriteFrames.clear();
    for (const std::shared_ptr<const plat::Sprite>& frame : frames) {
        if (frame != nullptr) animation->SpriteFrames.push_back(frame->name);
    }
    animation->FPS = fps;
    animation->Loop = true;
    animation->PlayFromZeroFrame();
}

}  // namespace

void BattleManager::PlayColorIdleEffect(BattlePieceBase* view) {
    // With all 30 frames loaded, one loop at 20 frames per second lasts 1.5 seconds.
    playFrames(view, "Sprite", ColorSprites(), 20.0f);
}

void BattleManager::PlayLineIdleEffect(BattlePieceBase* view, const Pieces* piece) {
    if (view == nullptr || piece == nullptr) return;
    playFrames(view, "sprite_pieces/sprite_line", LineSprites(), 30.0f);
    // The frames serve both directions: a vertical effect is shown unturned, and any other effect
    // is turned by -90 degrees. The rotation is set outright on the whole view, so a turn left
    // from earlier use does not add up.
    const float turn = piece->EffectType() == PiecesEffectType::PiecesEffect_Vertical ? 0.0f : -90.0f;
    view->node().transform().setLocalRotation(plat::Quat::fromEuler({0.0f, 0.0f, turn}));
    if (LogUtil::CanShowLog())
        LogUtil::Log("PlayLineIdleEffect!!! pieces.EffectType = " +
                     std::to_string(static_cast<int>(piece->EffectType())));
}

void BattleManager::PlayFishIdleEffect(BattlePieceBase* view) {
    if (view == nullptr) return;
    if (BattleViewObserver* observer = Services().observer)
        observer->OnAnimation("anim", "pieces_fish_breath_Anim");
    AnimationHelper::PlayAnimation(&view->node(), "pieces_fish_breath_Anim");
}

}  // namespace m3
