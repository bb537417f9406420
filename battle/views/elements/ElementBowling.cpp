/*
 * Drives the box view from the level the engine reports. Setup places the box, starts the idle
 * loops and sets the remembered pin count to full. Each clear compares the new level with that
 * count: a full level only opens the door, a lower one knocks pins out, may fly pins to the
 * target, and level 0 ends the view. The count is stored last, because the steps before it need
 * the previous value.
 */
#include "battle/views/elements/ElementBowling.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/effects/BattlePiecesFlyData.h"
#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/PiecesMatchControl.h"

#include "core/log/LogUtil.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemBowling.h"

#include <algorithm>
#include <vector>

namespace m3 {
namespace {

// Falls back to 0.71 by 0.71 when no engine context exists, so placing and effects still get a
// usable size.
plat::Vec2 bowlingTileSize() {
    const EngineContext* context = EngineContext::tryCurrent();
    return context != nullptr ? plat::Vec2{context->config().Cof_TileWidth, context->config().Cof_TileHeight}
                              : plat::Vec2{0.71f, 0.71f};
}

}  // namespace

// Passes every stored ref through the remap. A ref field added to the class must be added here
// too, or it would keep pointing at its old target.
void ElementBowling::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _background = remap(_background);
    _backgroundRenderer = remap(_backgroundRenderer);
    _frontground = remap(_frontground);
    _frontgroundRenderer = remap(_frontgroundRenderer);
    for (auto& r : _bottleRenderers) r = remap(r);
    for (auto& s : _bowlingList) s = remap(s);
    for (auto& n : _bowlingPosList) n = remap(n);
}

void ElementBowling::HandleOnInitData(const ItemBase* item) {
    // A null item leaves the position as it was, yet the loops still start and the pin count is
    // still reset.
    if (item != nullptr) LoadPositionInfo(*item);
    LoadBgSpineState();
    LoadBowlingList();
}

void ElementBowling::LoadPositionInfo(const ItemBase& bowling) {
    const plat::Vec2 tile = bowlingTileSize();
    // Shifts the box by half a tile in x and down by half a tile in y. With tiles of 0.71, a cell
    // at (1.42, 0) puts the box at (1.775, -0.355).
    const plat::Vec3 cell = BattleHelper::GetPos(bowling.Column, bowling.Row, 0.0f);
    SetPosition(cell.x + tile.x / 2, cell.y - tile.y / 2, 0.0f);
}

void ElementBowling::LoadBgSpineState() {
    PlaySpineLoop(_background.get(), "breath");
    PlaySpineLoop(_frontground.get(), "breath");
}

void ElementBowling::LoadBowlingList() {
    for (const auto& pin : _bowlingList) PlaySpineLoop(pin.get(), "breath");
    // Starts at 6 whatever level the item holds, so the first clear measures its loss from a full
    // box.
    _oldLevel = static_cast<std::int32_t>(kPins);
}

void ElementBowling::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    // With the flag set, layer -319 gives a back at -6380, pins from -6379 and a door at -6373.
    // The calls below pass false because the factor of 20 is already in base.
    const std::int32_t base = multiplication ? sortingOrder * 20 : sortingOrder;
    SetRendererSortingOrder(_backgroundRenderer.get(), base, false);
    std::vector<plat::Renderer*> pins;
    for (const auto& r : _bottleRenderers) pins.push_back(r.get());
    SetRendererSortingOrder(pins, base + 1, false);
    SetRendererSortingOrder(_frontgroundRenderer.get(), base + 1 + static_cast<std::int32_t>(kPins), false);
}

void ElementBowling::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                             std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    // A missing item counts as level 0, so such a message takes the whole box away.
    const std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    // The clamp also keeps the pin indices below inside the six-element arrays.
    const std::int32_t a = std::clamp(level, 0, static_cast<std::int32_t>(kPins));
    if (a != level)  // a level file's count beyond the six pins
        LogUtil::LogWarning("ElementBowling--OnClear,level = " + std::to_string(level) + " shown as " +
                            std::to_string(a));
    _isBlockClick = false;
    ShowItemLevel();  // the door's hit takes no pin
    if (a >= 1) PlaySpineOnce(_background.get(), "click", {});
    // Level 6 after a hit means no pin was lost, so this is the door's hit: the door plays out and
    // the pins only shake.
    if (a == static_cast<std::int32_t>(kPins)) {
        PlaySpineOnce(_frontground.get(), "out",
                      Bound<ElementBowling>(this, [](ElementBowling& view) { view._isBlockClick = false; }));
        for (const auto& pin : _bowlingList) PlaySpineOnce(pin.get(), "click", {});
        PlayAudio("sfx_bowling_opendoor");
        const plat::Vec3 at = node().transform().position();
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Bowling_Door),
                     {at.x, at.y + 0.72f * bowlingTileSize().y, at.z}, _sortingOrder() + 2, {}, true, 0.0f,
                     true);
    } else {
        // A strong hit takes more than one level: every pin above the new level goes, not only pin a.
        const std::int32_t standing = std::clamp(_oldLevel, a + 1, static_cast<std::int32_t>(kPins));
        // Pins are indexed from 0, so those at index a and above are gone. Going from 6 to 3 gives
        // standing 6 and knocks out pins 3, 4 and 5. The lower bound a + 1 means that at least pin
        // a plays, even if the remembered count is not above the new level.
        for (std::int32_t i = a; i < standing; ++i)
            PlaySpineOnce(_bowlingList[static_cast<std::size_t>(i)].get(), "out", {});
        PlayAudio("sfx_bowling_collect");
        for (std::int32_t i = 0; i < a; ++i)
            PlaySpineOnce(_bowlingList[static_cast<std::size_t>(i)].get(), "click", {});
        if (a == 0) {
            // The despawn sits in the callback because doing it here would remove the box before
            // its closing animation could be seen.
            PlaySpineOnce(_background.get(), "out", Bound<ElementBowling>(this, [](ElementBowling& view) {
                              view._isBlockClick = false;
                              view.Despawn(true);
                          }));
            PlayAudio("sfx_bowling_destroy");
            PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Bowling_Box), {}, true, 0.0f, true);
        }
    }
    // The door's hit leaves a at 6 and is kept out here, as it has no pin to send and index 6
    // would be past the arrays.
    if (a <= static_cast<std::int32_t>(kPins) - 1 && isMission) {
        if (msg.matchType == MatchTypeEnum::MatchType_Drill) {
            // A drill sends each pin that stood before this hit, 0.1 apart: with 6 standing the
            // delays run from 0 to 0.5.
            for (std::int32_t i = 0; i < _oldLevel && i < static_cast<std::int32_t>(kPins); ++i)
                flyPin(static_cast<std::size_t>(i), missionType, kPinFlyGap * static_cast<float>(i));
        } else {
            // Pin a is the lowest one knocked out, for example index 5 when the level drops from 6
            // to 5.
            flyPin(static_cast<std::size_t>(a), missionType, 0.0f);
        }
    }
    // Must stay after the knock-out and the drill loop, since both read the count from before this
    // hit.
    _oldLevel = a;
}

// The index goes into the position array unchecked, so callers must keep it below 6.
void ElementBowling::flyPin(std::size_t index, MissionTypeEnum missionType, float delay) {
    BattlePoolManager* pools = ViewContext().pools;
    PiecesMatchControl* flights = PiecesMatchControl::getInstance();
    BattleManager* battle = ViewContext().battle;
    // Without the target's icon nothing could land: no sprite is taken (it would stay out).
    if (pools == nullptr || flights == nullptr || battle == nullptr ||
        battle->CurrentBattleUIData.GetMissionObj(missionType) == nullptr)
        return;
    auto* sprite = pools->SpawnComponent<BattlePiecesFlyItemBase>(
        toBattleObjectType(EBattleComponentType::PieceFlySprite), true);
    if (sprite == nullptr) {
        SendMissionUpdate(missionType, 1);  // nothing can fly: the target still counts the pin
        return;
    }
    // The flight starts at the pin's own node, or at the box when that ref is empty.
    const plat::Node* from = _bowlingPosList[index].get();
    const plat::Vec3 at = from != nullptr ? from->transform().position() : node().transform().position();
    sprite->SetPosition(at.x, at.y, at.z);
    sprite->LoadSprite("target_icon_bowling_2");
    flights->HandlePieceFlyToMission(EBattleFlyType::MissionFly, sprite, missionType, 1.5f, delay, {}, true,
                                     true, 1);
}

void ElementBowling::OnClick() {
    if (_isBlockClick) return;
    const auto* bowling = dynamic_cast<const ItemBowling*>(_itemBase());
    PlaySpineOnce(_background.get(), "click", {});
    // The door answers a tap only while it is closed. An item that is not a bowling box counts as
    // closed and as level 0, so no pin moves for it.
    if (bowling == nullptr || !bowling->isDoorOpened()) PlaySpineOnce(_frontground.get(), "click", {});
    const std::int32_t level =
        std::clamp(bowling != nullptr ? bowling->ItemLevel() : 0, 0, static_cast<std::int32_t>(kPins));
    for (std::int32_t i = 0; i < level; ++i)
        PlaySpineOnce(_bowlingList[static_cast<std::size_t>(i)].get(), "click", {});
}

}  // namespace m3
