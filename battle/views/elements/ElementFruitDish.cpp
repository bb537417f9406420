#include "battle/views/elements/ElementFruitDish.h"

#include "battle/BattleHelper.h"
#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/PiecesMatchControl.h"
#include "battle/views/elements/ElementFruitDishControl.h"
#include "battle/views/elements/ElementTokenFlight.h"

#include "core/log/LogUtil.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"

namespace m3 {
namespace {

plat::Vec2 fruitDishTileSize() {
    const EngineContext* context = EngineContext::tryCurrent();
    return context != nullptr ? plat::Vec2{context->config().Cof_TileWidth, context->config().Cof_TileHeight}
                              : plat::Vec2{0.71f, 0.71f};
}

}  // namespace

BattlePieceBase* ElementFruitDishControl::DoCreate(ItemBase* item) {
    BattlePieceBase* view = ElementKindControl::DoCreate(item);
    if (view == nullptr || item == nullptr) return view;
    const plat::Vec2 tile = fruitDishTileSize();
    const plat::Vec3 cell = BattleHelper::GetPos(item->Column, item->Row, 0.0f);
    view->SetPosition(cell.x + tile.x / 2, cell.y - tile.y / 2, 0.0f);
    view->node().setName("FruitDish");
    return view;
}

void ElementFruitDish::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _background = remap(_background);
    _front = remap(_front);
    for (auto& r : _itemRenderers) r = remap(r);
    _content = remap(_content);
    _animator = remap(_animator);
}

void ElementFruitDish::HandleOnInitData(const ItemBase* item) {
    ShowFruits(item != nullptr ? item->ItemLevel() : 0);
    SetLayers(kBgLayer, kFruitLayer);
    if (plat::SpriteRenderer* front = _front.get()) SetRendererSortingOrder(front, kFrontLayer, true);
    SetShadeSortingOrder(kBgLayer, true);
}

void ElementFruitDish::SetLayers(std::int32_t bg, std::int32_t fruit) {
    SetRendererSortingOrder(_background.get(), bg, true);
    SetRendererSortingOrder(_front.get(), bg == kFlyBgLayer ? kFlyBgLayer : kFrontLayer, true);
    for (const auto& fruitRenderer : _itemRenderers)
        SetRendererSortingOrder(fruitRenderer.get(), fruit, true);
}

void ElementFruitDish::ShowFruits(std::int32_t level) {
    for (std::size_t i = 0; i < _itemRenderers.size(); ++i)
        if (plat::SpriteRenderer* fruit = _itemRenderers[i].get())
            fruit->node().setActive(level >= static_cast<std::int32_t>(i) + 1);
}

std::int32_t ElementFruitDish::ShownFruits() const {
    std::int32_t shown = 0;
    for (const auto& fruit : _itemRenderers)
        if (fruit.get() != nullptr && fruit.get()->node().activeSelf()) ++shown;
    return shown;
}

plat::Vec3 ElementFruitDish::TokenStart(std::int32_t level) const {
    const plat::SpriteRenderer* fruit = level >= 0 && level < static_cast<std::int32_t>(_itemRenderers.size())
                                            ? _itemRenderers[static_cast<std::size_t>(level)].get()
                                            : nullptr;
    if (fruit == nullptr) {
        LogUtil::LogWarning("ElementFruitDish: no fruit for level " + std::to_string(level) +
                            ", the token leaves from the dish");
        const plat::Vec3 centre = node().transform().position();
        return {centre.x, centre.y, 0.0f};
    }
    const plat::Vec3 at = fruit->node().transform().position();
    return {at.x, at.y, 0.0f};
}

void ElementFruitDish::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                               std::int32_t recordCurrentLevel, Callback /*onComplete*/) {
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    const plat::Vec3 from = TokenStart(level);  // before the fruit is hidden
    if (level >= 1) {
        PlayMatch(level, {});
    } else {
        PlayMatch(0, Bound<ElementFruitDish>(this, [](ElementFruitDish& view) { view.Despawn(true); }));
        DelayCall(
            kGoneSoundDelay, [this] { PlayAudio("sfx_fruitdish_disappear"); }, true);
    }
    PlayAudio("sfx_fruitdish_collect");
    if (!isMission || !ElementTokenFlight::HasCounter(missionType)) return;
    const std::int32_t count = msg.matchType == MatchTypeEnum::MatchType_Drill ? recordCurrentLevel + 1 : 1;
    PiecesMatchControl* flights = PiecesMatchControl::getInstance();
    BattlePiecesFlyItemBase* token = ElementTokenFlight::Spawn(EBattleComponentType::PieceFlySprite);
    if (token == nullptr || flights == nullptr) {
        SendMissionUpdate(missionType, count);  // nothing can fly: the target still counts it
        return;
    }
    token->LoadSprite("Item_FruitDish_1");
    token->SetPosition(from.x, from.y, from.z);
    token->SetLocalScale(1.0f, 1.0f, 1.0f);
    token->SetSortingOrder(ElementTokenFlight::PageOrder() + 10, true);
    flights->HandlePieceFlyToMission(EBattleFlyType::MissionFly, token, missionType, 1.2f, 0.0f, {}, false,
                                     true, count);
}

void ElementFruitDish::PlayMatch(std::int32_t level, Callback onComplete) {
    ShowFruits(level);
    if (level < 1) SetLayers(kFlyBgLayer, kFlyLayer);  // above the board for the last clip
    _isBlockClick = true;
    PlayState(_animator.get(), level < 1 ? "Ani_FruitDish" : "Ani_FruitDish_Click",
              Bound<ElementFruitDish>(this, [onComplete](ElementFruitDish& view) {
                  view._isBlockClick = false;
                  if (plat::Animator* animator = view._animator.get()) animator->setEnabled(false);
                  if (onComplete) onComplete();
              }));
}

void ElementFruitDish::OnClick() {
    if (_isBlockClick) return;
    PlayState(_animator.get(), "Ani_FruitDish_Click");
}

void ElementFruitDish::HandleOnResetData() {
    _isBlockClick = false;
    if (plat::Animator* animator = _animator.get()) animator->setEnabled(false);
    if (plat::Node* content = _content.get()) {
        content->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        content->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
}

}  // namespace m3
