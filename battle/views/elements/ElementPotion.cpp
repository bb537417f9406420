/*
 * Draws a rack of up to four coloured bottles and animates the difference between what is shown
 * and what the engine's item now holds. HandleOnInitData records the shown colours in
 * _oldPiecesTypes; OnClear compares them with the item's current list, empties the bottles that
 * turned 0 and then updates the record. Index i means the same slot in the record, _potionList and
 * _potionPosList, so the record may only be filled in slot order. At level 0 the background's
 * closing animation despawns the whole rack.
 */
#include "battle/views/elements/ElementPotion.h"

#include "battle/BattleHelper.h"
#include "battle/views/elements/ElementPotionControl.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemPotion.h"

namespace m3 {

// Each Ref member is passed through remap after the base has done its own; a Ref added to the
// class needs its line here too, or it is left out of the remapping.
void ElementPotion::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    for (auto& r : _bottleRenderers) r = remap(r);
    _background = remap(_background);
    _backgroundRenderer = remap(_backgroundRenderer);
    for (auto& p : _potionList) p = remap(p);
    for (auto& p : _potionPosList) p = remap(p);
}

void ElementPotion::OnCreate() {
    ElementPieceBase::OnCreate();
    // A zero mix makes one animation cut straight to the next, with no blend between them.
    AnimationHelper::SetDefaultMix(_background.get(), 0.0f);
    for (const auto& p : _potionList) AnimationHelper::SetDefaultMix(p.get(), 0.0f);
}

// Stops at the first null bottle: with slots 0, 1 and 3 filled it returns 2, and slot 3 is not
// used.
std::size_t ElementPotion::SlotCount() const {
    std::size_t n = 0;
    while (n < kSlots && _potionList[n].get() != nullptr) ++n;
    return n;
}

std::string ElementPotion::SkinFor(std::int32_t colour) {
    static constexpr const char* kSkins[] = {"a", "b", "c", "d", "e", "f"};
    // Colours start at 1, so 1 picks "a" and 6 picks "f"; the range check also keeps 0, the empty
    // slot, from indexing before the array.
    return colour >= 1 && colour <= 6 ? kSkins[colour - 1] : std::string{};
}

BattleObjectType ElementPotion::BreakParticleFor(std::int32_t colour) {
    switch (colour) {
        case 2: return toBattleObjectType(EBattleParticleType::Effect_Potion_B);
        case 3: return toBattleObjectType(EBattleParticleType::Effect_Potion_C);
        case 4: return toBattleObjectType(EBattleParticleType::Effect_Potion_D);
        case 5: return toBattleObjectType(EBattleParticleType::Effect_Potion_E);
        case 6: return toBattleObjectType(EBattleParticleType::Effect_Potion_F);
        // Colour 1 lands here together with any value outside 2 to 6, so a particle type is always
        // returned.
        default: return toBattleObjectType(EBattleParticleType::Effect_Potion_A);
    }
}

void ElementPotion::HandleOnInitData(const ItemBase* item) {
    const auto* potion = dynamic_cast<const ItemPotion*>(item);
    if (potion == nullptr) return;
    const EngineContext* context = EngineContext::tryCurrent();
    // Half a tile right and half a tile down in y from the item's own cell; with the 0.71 fallback
    // used when no engine context exists, both offsets are 0.355.
    const float w = (context != nullptr ? context->config().Cof_TileWidth : 0.71f) / 2.0f;
    const float h = (context != nullptr ? context->config().Cof_TileHeight : 0.71f) / 2.0f;
    const plat::Vec3 cell = BattleHelper::GetPos(potion->Column, potion->Row, 0.0f);
    SetPosition(cell.x + w, cell.y - h, 0.0f);
    const ItemPotion::PotionTypeList& colours = potion->getPotionTypeList();
    const std::size_t slots = SlotCount();
    // A redraw of a live rack must start from an empty record, since appending to the old one
    // would shift colours away from their slots.
    _oldPiecesTypes.clear();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto colour = static_cast<std::int32_t>(colours[i]);
        if (i >= slots) {
            // The rack has no bottle for it: shown nowhere, and never counted as emptied.
            if (colour != 0)
                LogUtil::LogError("LoadPotionList error,no slot " + std::to_string(i) + " for piecesType " +
                                  std::to_string(colour));
            continue;
        }
        plat::SkeletonAnimation* bottle = _potionList[i].get();
        // Zeros are recorded as well, which keeps later indices aligned: colours 2, 0, 5 leave 5
        // at index 2. Only slots below SlotCount get this far, so each recorded index has a bottle
        // behind it.
        _oldPiecesTypes.push_back(colours[i]);
        if (colour == 0) {
            // An empty slot (a rack of fewer bottles, or one emptied before a redraw): no bottle.
            bottle->node().setActive(false);
            continue;
        }
        std::string skin = SkinFor(colour);
        if (skin.empty())
            LogUtil::LogError("LoadPotionList error,Wrong piecesType " + std::to_string(colour));
        AnimationHelper::SetSkeletonAnimationSkin(bottle, skin);
        // An earlier rack or hit may have switched this bottle off, so it has to be turned on
        // again before its idle starts.
        bottle->node().setActive(true);
        PlaySpineLoop(bottle, "breath");
    }
    PlaySpineLoop(_background.get(), "breath");
}

void ElementPotion::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    std::vector<plat::Renderer*> bottles;
    for (const auto& r : _bottleRenderers) bottles.push_back(r.get());
    SetRendererSortingOrder(bottles, sortingOrder, multiplication);
    // One order below the bottles, so the rack is drawn behind them: -291 for the bottles gives
    // -292 here, before any multiplication.
    SetRendererSortingOrder(_backgroundRenderer.get(), sortingOrder - 1, multiplication);
}

void ElementPotion::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                            std::int32_t recordCurrentLevel, Callback /*onComplete*/) {
    const auto* potion = dynamic_cast<const ItemPotion*>(_itemBase());
    if (potion == nullptr) return;
    LogUtil::Log("BattlePotion--" + std::to_string(potion->ItemLevel()));
    const ItemPotion::PotionTypeList& colours = potion->getPotionTypeList();
    // The record can be shorter than the item's list when the rack lacks slots, so both lengths
    // bound the loop.
    for (std::size_t i = 0; i < _oldPiecesTypes.size() && i < colours.size(); ++i) {
        // This bottle was already empty before the hit and has nothing left to play.
        if (static_cast<std::int32_t>(_oldPiecesTypes[i]) == 0) continue;
        plat::SkeletonAnimation* bottle = _potionList[i].get();
        // Still filled: the bottle only reacts to the hit, and its record stays as it was.
        if (static_cast<std::int32_t>(colours[i]) != 0) {
            PlaySpineOnce(bottle, "click", {});
            continue;
        }
        // The old colour is saved before the record is overwritten because the break particle is
        // chosen by it. Overwriting now, not when the animation ends, keeps a second hit from
        // emptying the same bottle twice.
        const auto former = static_cast<std::int32_t>(_oldPiecesTypes[i]);
        _oldPiecesTypes[i] = colours[i];
        ReportElement("empty", "slot=" + std::to_string(i));
        // The completion runs later, so it holds a Ref and asks it again for the bottle, doing
        // nothing if that yields null.
        plat::Ref<plat::SkeletonAnimation> held(*bottle);
        PlaySpineOnce(bottle, "eliminate", Bound<ElementPotion>(this, [held](ElementPotion& /*view*/) {
                          if (plat::SkeletonAnimation* b = held.get()) b->node().setActive(false);
                      }));
        // Without a position node for the slot, the particle falls back to the rack's own
        // position.
        const plat::Node* at = _potionPosList[i].get();
        PlayParticle(BreakParticleFor(former),
                     at != nullptr ? at->transform().position() : node().transform().position(), -1, {}, true,
                     0.0f, true);
    }
    if (potion->ItemLevel() < 1) {
        // Taps are blocked while the closing animation plays, because a click would start another
        // animation on the same background skeleton, whose completion is what despawns the rack.
        _isBlockClick = true;
        PlaySpineOnce(_background.get(), "out", Bound<ElementPotion>(this, [](ElementPotion& view) {
                          view._isBlockClick = false;
                          view.Despawn(true);
                      }));
        PlayAudio("sfx_box_break1");
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Potion_Break), {}, true, 0.0f, true);
    } else {
        PlaySpineOnce(_background.get(), "eliminate", {});
        PlayAudio("sfx_cirrus");
    }
    // Sent for every hit on a mission rack, not only the last: 1 normally, or recordCurrentLevel +
    // 1 for a drill, so 2 reports 3.
    if (isMission)
        SendMissionUpdate(missionType,
                          msg.matchType == MatchTypeEnum::MatchType_Drill ? recordCurrentLevel + 1 : 1);
}

void ElementPotion::OnClick() {
    if (_isBlockClick) return;
    PlaySpineOnce(_background.get(), "click", {});
    for (std::size_t i = 0; i < _oldPiecesTypes.size(); ++i)
        if (static_cast<std::int32_t>(_oldPiecesTypes[i]) != 0)
            PlaySpineOnce(_potionList[i].get(), "click", {});
}

// Brings the view back to its unused state, so the next rack inherits neither old colours nor a
// tap block.
void ElementPotion::HandleOnResetData() {
    _oldPiecesTypes.clear();
    _isBlockClick = false;
}

}  // namespace m3
