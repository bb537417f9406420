#include "battle/views/elements/ElementBlackCandy.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/PieceSprite.h"
#include "battle/views/SpriteFit.h"
#include "battle/views/elements/ElementBlackCandyControl.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemBlackCandy.h"

#include <algorithm>
#include <array>
#include <string>

namespace m3 {
namespace {

struct Offset {
    std::int32_t column;
    std::int32_t row;
};
constexpr std::array<Offset, 4> kNeighbours{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};

// The black candy in the neighbouring cell, or none (off the board or no candy there).
const ItemBase* neighbour(const BattleViewContext& context, const ItemBase& item, Offset offset) {
    const GameDirector& director = context.director();
    const BoardGlobals& board = director.getMatchDataPool().boardGlobals();
    const std::int32_t column = item.Column + offset.column;
    const std::int32_t row = item.Row + offset.row;
    if (column < 0 || row < 0 || column >= board.TotalNumColumns || row >= board.TotalNumRows) return nullptr;
    return director.getFixedElement(MyElement::Ele_BlackCandy, column, row);
}

// The link's sprite back to its pool, only while it is still the use the link took.
void giveBack(const BattleViewContext& context, const BlackCandyLinkData& link) {
    PieceSprite* sprite = link.LinkSprite.get();
    BattlePoolManager* pools = context.pools;
    if (sprite == nullptr || pools == nullptr || pools->SpawnOrder(*sprite) != link.SpawnOrder) return;
    pools->DespawnComponent(sprite, false);
}

}  // namespace

// ---- Control ----

BattlePieceBase* ElementBlackCandyControl::DoCreate(ItemBase* item) {
    BattlePieceBase* view = ElementKindControl::DoCreate(item);
    CreateLink(item);
    return view;
}

void ElementBlackCandyControl::CreateLink(const ItemBase* item) {
    if (item == nullptr || !ViewContext().director().isLevelLoaded()) return;
    BattlePoolManager* pools = ViewContext().pools;
    for (const Offset offset : kNeighbours) {
        const ItemBase* other = neighbour(ViewContext(), *item, offset);
        if (other == nullptr) continue;
        const std::uint64_t a = item->ObjUUID();
        const std::uint64_t b = other->ObjUUID();
        if (std::any_of(_linkSprites.begin(), _linkSprites.end(),
                        [&](const BlackCandyLinkData& link) { return link.Joins(a, b); }))
            continue;
        auto* sprite = pools != nullptr ? pools->SpawnComponent<PieceSprite>(
                                              toBattleObjectType(EBattleComponentType::PieceSprite), true)
                                        : nullptr;
        if (sprite == nullptr) continue;
        sprite->LoadSprite("Item_BlackCandy_0");
        FitToSprite(sprite->_sprite.get());
        sprite->SetSortingOrder(kLinkLayer, true);
        const plat::Vec3 from = BattleHelper::GetPos(item->Column, item->Row, 0.0f);
        const plat::Vec3 to = BattleHelper::GetPos(other->Column, other->Row, 0.0f);
        sprite->SetLocalPosition((from.x + to.x) / 2, (from.y + to.y) / 2, 0.0f);
        sprite->SetLocalEulerAngles(0.0f, 0.0f, offset.column == 0 ? 90.0f : 0.0f);
        _linkSprites.push_back({a, b, plat::Ref<PieceSprite>(*sprite), pools->SpawnOrder(*sprite)});
    }
}

void ElementBlackCandyControl::DeleteLink(const ItemBase* item) {
    if (item == nullptr || !ViewContext().director().isLevelLoaded()) return;
    for (const Offset offset : kNeighbours) {
        const ItemBase* other = neighbour(ViewContext(), *item, offset);
        if (other == nullptr) continue;
        const std::uint64_t a = item->ObjUUID();
        const std::uint64_t b = other->ObjUUID();
        const auto found = std::find_if(_linkSprites.begin(), _linkSprites.end(),
                                        [&](const BlackCandyLinkData& link) { return link.Joins(a, b); });
        if (found == _linkSprites.end()) continue;
        giveBack(ViewContext(), *found);
        _linkSprites.erase(found);
    }
}

void ElementBlackCandyControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_BlackCandyMatch) return;
    const auto* match = dynamic_cast<const MsgBlackCandyMatch*>(&msg);
    if (match == nullptr || match->blackCandyMatchList == nullptr) return;
    for (const ItemBlackCandy* candy : *match->blackCandyMatchList) {
        if (auto* view = dynamic_cast<ElementBlackCandy*>(ViewOf(candy, "Msg_BlackCandyMatch")))
            view->Break();
        DeleteLink(candy);
    }
    PlayAudio("sfx_BlackCandy_ClearAll");
}

void ElementBlackCandyControl::Clear(const MsgItemMatch& msg) {
    // A candy at level 0 is broken by the black-candy match message instead.
    if (msg.matchItem == nullptr || msg.matchItem->ItemLevel() <= 0) return;
    ElementKindControl::Clear(msg);
}

void ElementBlackCandyControl::DoGameRestart() {
    for (const BlackCandyLinkData& link : _linkSprites) giveBack(ViewContext(), link);
    _linkSprites.clear();
}

// ---- View ----

void ElementBlackCandy::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _spine = remap(_spine);
    _renderer = remap(_renderer);
}

void ElementBlackCandy::OnCreate() {
    ElementPieceBase::OnCreate();
    AnimationHelper::SetDefaultMix(_spine.get(), 0.0f);
}

void ElementBlackCandy::HandleOnInitData(const ItemBase* item) {
    LoadBreathState(_spine.get(), item != nullptr ? item->ItemLevel() : 1);
}

void ElementBlackCandy::LoadBreathState(plat::SkeletonAnimation* skeleton, std::int32_t level) {
    PlaySpineOnce(skeleton, "level_" + std::to_string(level), {});
}

void ElementBlackCandy::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_renderer.get(), sortingOrder, true);
}

void ElementBlackCandy::OnClear(const MsgItemMatch& msg, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                                std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    if (level < 1) return;
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_BlackCandy), {}, true, 0.0f, true);
    PlaySpineOnce(_spine.get(), "level_" + std::to_string(level + 1) + "_" + std::to_string(level),
                  Bound<ElementBlackCandy>(this, [level](ElementBlackCandy& view) {
                      view.LoadBreathState(view._spine.get(), level);
                  }));
    PlayAudio("sfx_BlackCandy_Clear1");
}

void ElementBlackCandy::Break() {
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_BlackCandy_Match), {}, true, 0.0f, true);
    PlaySpineOnce(_spine.get(), "break",
                  Bound<ElementBlackCandy>(this, [](ElementBlackCandy& view) { view.Despawn(true); }));
}

}  // namespace m3
