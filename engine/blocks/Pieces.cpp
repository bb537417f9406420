/*
 * Holds the rules for what a piece is and how it may take part in matches, decided from its type,
 * its effect and its current state. changePiecesEffect() keeps type and effect consistent, since
 * some types refuse effects and some effects take the colour away. The query methods then read
 * those two fields, a few of them together with the swap, combine, match and drop states.
 */
#include "engine/blocks/Pieces.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;

// Shared by the effect, level and jam rules below, so adding a type here changes all of them
// together.
bool isObstacleType(PT type) {
    return type == PT::PiecesType_Liquorice || type == PT::PiecesType_Walnut ||
           type == PT::PiecesType_Shell || type == PT::PiecesType_JadeRock;
}

// Types that never carry an effect: the collectables, the obstacles and the coin.
bool refusesEffect(PT type) {
    return type == PT::PiecesType_CollectA || type == PT::PiecesType_CollectB ||
           type == PT::PiecesType_Coin || isObstacleType(type);
}

bool isFishLineOrBomb(PE effect) {
    return effect == PE::PiecesEffect_Fish || effect == PE::PiecesEffect_Vertical ||
           effect == PE::PiecesEffect_Horizontal || effect == PE::PiecesEffect_Bomb;
}

}  // namespace

Pieces::Pieces(MatchUUIDCreator& uuidCreator) : BlockBase(uuidCreator) {
    BlockType = BlockTypeEnum::Block_Pieces;
}

MyElement Pieces::ElementType() const {
    // Inside the class PiecesType names the field and hides the enum, which is why the cases go
    // through PT. Colours, the balloon and an empty type have no element code here and give
    // Ele_None.
    switch (PiecesType) {
        case PT::PiecesType_CollectA: return MyElement::Ele_CollectA;
        case PT::PiecesType_CollectB: return MyElement::Ele_CollectB;
        case PT::PiecesType_Liquorice: return MyElement::Ele_Liquorice;
        case PT::PiecesType_Walnut: return MyElement::Ele_Waltnut;
        case PT::PiecesType_Shell: return MyElement::Ele_Shell;
        case PT::PiecesType_Coin: return MyElement::Ele_Coin;
        case PT::PiecesType_JadeRock: return MyElement::Ele_JadeRock;
        default: return MyElement::Ele_None;
    }
}

void Pieces::reset() {
    BlockBase::reset();
    resetPiecesFields();
}

// A field added to the class needs its default here as well, or reset() leaves the old value in
// place.
void Pieces::resetPiecesFields() {
    PiecesType = PT::PiecesType_None;
    effectType_ = PE::PiecesEffect_None;
    NormalMatchEnable = true;
    CombineFirst = false;
    MovedOverJust = false;
    BeInSwapping = false;
    BeInCombining = false;
    CombineRemainTime = 0.0f;
    MirroringPieces.reset();
    ChainMatchBeResist = false;
    MatchCompleteMission = false;
    MatchCompleteSkillCollect = false;
    CompleteElementCollectType = MyElement::Ele_None;
    CompleteElementCollectID = 0;
    BeColorEffectHit = false;
    WillBeCollect = false;
    DiceChangeType = PT::PiecesType_None;
    dropLockedTimes = 0;
    // Written after BlockBase::reset() has run, so the block is marked as a piece whatever the
    // base leaves there.
    BlockType = BlockTypeEnum::Block_Pieces;
}

// A range test, so it relies on A to F standing together in PiecesType with no other type between
// them.
bool Pieces::isBaseColorTypePieces() const {
    return PiecesType >= PT::PiecesType_A && PiecesType <= PT::PiecesType_F;
}

bool Pieces::isCouldNormalMatchType() const {
    return isBaseColorTypePieces() || PiecesType == PT::PiecesType_Balloon;
}

bool Pieces::isCollectionTypePieces() const {
    return PiecesType == PT::PiecesType_CollectA || PiecesType == PT::PiecesType_CollectB;
}

bool Pieces::isObstaclePieces() const {
    return isObstacleType(PiecesType);
}

bool Pieces::isBreakJamSpread() const {
    return isObstacleType(PiecesType);
}

// A refusing type also loses any effect it had. That test comes first because the code below may
// clear the type it depends on.
void Pieces::changePiecesEffect(PiecesEffectType effectType) {
    if (refusesEffect(PiecesType)) {
        effectType_ = PE::PiecesEffect_None;
        return;
    }
    effectType_ = effectType;
    const bool everyEffectColourless = config().Cof_EffectWithColor == 2;
    // The colour effect drops the piece's type under any setting; fish, line and bomb do so only
    // when Cof_EffectWithColor is 2. A bomb on PiecesType_A then becomes PiecesType_None, and
    // removing the effect later does not bring A back.
    if (effectType == PE::PiecesEffect_Color || (everyEffectColourless && isFishLineOrBomb(effectType))) {
        PiecesType = PT::PiecesType_None;
    }
}

// For other pieces the call is silently ignored and the level stays as it was.
void Pieces::changePiecesLevel(std::int32_t level) {
    if (isObstacleType(PiecesType) || effectType_ == PE::PiecesEffect_Dice) {
        setItemLevel(level);
    }
}

void Pieces::setUUID(MatchUUIDCreator& uuidCreator) {
    setObjUUID(uuidCreator.getUUID());
}

bool Pieces::isEffectNone() const {
    return effectType_ == PE::PiecesEffect_None;
}

bool Pieces::couldBeCombine() const {
    return effectType_ == PE::PiecesEffect_None || effectType_ == PE::PiecesEffect_Chameleon;
}

bool Pieces::couldSwapMatchDirectly() const {
    return isFishLineOrBomb(effectType_) || effectType_ == PE::PiecesEffect_Color;
}

bool Pieces::isNormalEffectPieces() const {
    return isFishLineOrBomb(effectType_);
}

// Goes by type apart from the colour effect: a bomb that kept its colour passes, one whose type
// was cleared does not.
bool Pieces::isNormalOrColorPieces() const {
    return isCouldNormalMatchType() || effectType_ == PE::PiecesEffect_Color;
}

MatchTypeEnum Pieces::getMatchTypeWhenStriked() const {
    switch (effectType_) {
        case PE::PiecesEffect_Fish: return MatchTypeEnum::MatchType_Fish;
        case PE::PiecesEffect_Vertical: return MatchTypeEnum::MatchType_Vertical;
        case PE::PiecesEffect_Horizontal: return MatchTypeEnum::MatchType_Horizontal;
        case PE::PiecesEffect_Bomb: return MatchTypeEnum::MatchType_Bomb;
        case PE::PiecesEffect_Color: return MatchTypeEnum::MatchType_Color;
        // Effects without a strike of their own, such as the dice or the chameleon, end here along
        // with plain pieces.
        default: return MatchTypeEnum::MatchType_None;
    }
}

// Collectables, and pieces still swapping or combining, are left alone by effects.
bool Pieces::couldMatchByEffect() const {
    return !isCollectionTypePieces() && !BeInCombining && !BeInSwapping;
}

bool Pieces::isFishFirstMatchTarget() const {
    return (PiecesType == PT::PiecesType_Liquorice || PiecesType == PT::PiecesType_Walnut) &&
           isMatchStateNone();
}

bool Pieces::needEffectRoundMatch(MatchTypeEnum matchType) const {
    // Only a colour effect reaches these three from a neighbouring cell, and only while they rest:
    // a still coin next to a colour hit answers true, next to a bomb hit false.
    const bool roundType = PiecesType == PT::PiecesType_Shell || PiecesType == PT::PiecesType_Coin ||
                           PiecesType == PT::PiecesType_JadeRock;
    return matchType == MatchTypeEnum::MatchType_Color && roundType && isMatchStateNone() &&
           isDropStateNone() && !BeInSwapping;
}

float Pieces::piecesMatchNeedTime() const {
    return config().Cof_PiecesMatchNeedTime;
}

// With Cof_NeedCombineProcess off nothing changes, so the piece stays open to effects. With it on,
// BeInCombining makes couldMatchByEffect() refuse until the flag is cleared.
void Pieces::piecesIntoCombining() {
    const MatchConfig& settings = config();
    if (settings.Cof_NeedCombineProcess) {
        BeInCombining = true;
        CombineRemainTime = settings.Cof_PiecesCombineTime;
    }
}

}  // namespace m3
