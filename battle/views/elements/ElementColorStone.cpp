/*
 * Draws a coloured stone and wears it down hit by hit. The item's colour and level become a sprite
 * name, and the colour and remaining level pick the burst for a hit. The colour is kept between
 * calls, so the last burst still has it when no picture is reloaded.
 */
#include "battle/views/elements/ElementColorStone.h"

#include "core/log/LogUtil.h"

#include "engine/core/EngineMessages.h"
#include "engine/items/ItemColourStone.h"

#include <string>

namespace m3 {
namespace {

constexpr const char* kLetters[6] = {"A", "B", "C", "D", "E", "F"};

std::int32_t stoneColourOf(const ItemBase* item) {
    const auto* stone = dynamic_cast<const ItemColourStone*>(item);
    return stone != nullptr ? static_cast<std::int32_t>(stone->MatchPiecesType) : 0;
}

}  // namespace

void ElementColorStone::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _stoneSprite = remap(_stoneSprite);
    _animator = remap(_animator);
}

// Level 1 has no suffix: colour 2 gives Item_ColourStone_B at level 1 and Item_ColourStone_B_03 at
// level 3. A wrong colour is logged and drawn as A, while a wrong level is logged and gives an
// empty name.
std::string ElementColorStone::GetSpriteName(std::int32_t colour, std::int32_t level) {
    std::string letter = "A";
    if (colour >= 1 && colour <= 6)
        letter = kLetters[colour - 1];
    else
        LogUtil::LogError("BattleColorStone--GetSpriteName error,Wrong PiecesType " + std::to_string(colour));
    switch (level) {
        case 1: return "Item_ColourStone_" + letter;
        case 2: return "Item_ColourStone_" + letter + "_02";
        case 3: return "Item_ColourStone_" + letter + "_03";
        default:
            LogUtil::LogError("BattleColorStone--GetSpriteName error,Wrong level " + std::to_string(level));
            return "";
    }
}

// Relies on the particle types being numbered in a row, colour by colour. Colour 3 at level 1 is
// (3 - 1) * 3 + 1, seven after the first.
BattleObjectType ElementColorStone::ParticleType(std::int32_t colour, std::int32_t level) {
    const BattleObjectType a = toBattleObjectType(EBattleParticleType::Effect_Colorstone_A);
    if (colour < 1 || colour > 6) {
        LogUtil::LogError("BattleColorStone--Clear error,Wrong PiecesType " + std::to_string(colour) +
                          ",level = " + std::to_string(level));
        return a;
    }
    if (level < 0 || level > 2) return a;
    // Three rows per colour: X, X_1, X_2.
    return a + (colour - 1) * 3 + level;
}

void ElementColorStone::LoadStoneSprite(const ItemBase* item) {
    if (item == nullptr) return;
    // An item that is not a colour stone yields 0, which GetSpriteName logs as an error.
    colour_ = stoneColourOf(item);
    LoadElementSprite(_stoneSprite.get(), GetSpriteName(colour_, item->ItemLevel()));
}

void ElementColorStone::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    SetRendererSortingOrder(_stoneSprite.get(), sortingOrder, true);
}

void ElementColorStone::OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                                std::int32_t recordCurrentLevel, Callback /*onComplete*/) {
    PlayAudio("sfx_colorstone_clear");
    std::int32_t level = msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : 0;
    if (level < 1) {
        // The mission counts the stone only when no level is left, not for each hit.
        if (isMission) SendMissionNoFly(missionType);
    } else {
        LoadStoneSprite(msg.matchItem);
    }
    // A drill plays the burst of the recorded level and then that of level 0: for colour 1 and
    // recorded level 2, rows 2 and 0.
    if (msg.matchType == MatchTypeEnum::MatchType_Drill) {
        if (recordCurrentLevel > 0) PlayParticle(colour_, recordCurrentLevel);
        level = 0;
    }
    PlayParticle(colour_, level);
    // Gone after its bursts start at its place.
    if (msg.matchItem == nullptr || msg.matchItem->ItemLevel() < 1) Despawn(true);
}

void ElementColorStone::PlayParticle(std::int32_t colour, std::int32_t level) {
    ElementPieceBase::PlayParticle(ParticleType(colour, level), {}, true, 0.0f, true);
}

// Stops the animator and straightens the view, so its next use starts still and upright.
void ElementColorStone::HandleOnResetData() {
    if (plat::Animator* animator = _animator.get()) animator->setEnabled(false);
    SetLocalEulerAngles(0.0f, 0.0f, 0.0f);
    colour_ = 0;
}

}  // namespace m3
