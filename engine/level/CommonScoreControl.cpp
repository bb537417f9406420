/*
 * Turns matches, item hits, single pieces, special swaps and left-over moves into points. Each
 * public scoring method works out its own gain from the tables below, and all of them pass it to
 * addScore, which raises the board model's score and appends a record with the cell and display
 * order. Item hits and single pieces take their factor from getBonusOfMatchTyep, while chains use
 * the bonus given by the caller. The class keeps no state beyond its reference to the board model.
 */
#include "engine/level/CommonScoreControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/ItemTypeEnum.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"

#include <cstdint>
#include <limits>

namespace m3 {

namespace {

// Held in 64 bits so that comparisons with sums and products are made before narrowing.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Truncates toward zero; values out of the int range (huge configured base scores) are clamped,
// since converting them would be undefined.
std::int32_t truncateScore(float value) {
    if (!(value > 0.0f)) {
        return 0;  // also NaN
    }
    // The limit as a float rounds up to 2147483648, so the test must include equality; the next
    // smaller float, 2147483520, still converts.
    if (value >= static_cast<float>(kIntMax)) {
        return static_cast<std::int32_t>(kIntMax);
    }
    return static_cast<std::int32_t>(value);
}

// Brings a 64-bit sum into 0 to 2147483647, so narrowing cannot wrap.
std::int32_t clampScore(std::int64_t value) {
    if (value > kIntMax) {
        return static_cast<std::int32_t>(kIntMax);
    }
    return value < 0 ? 0 : static_cast<std::int32_t>(value);
}

// The factor of a swap of two special pieces, for hits of the swap itself.
float swapEffectFactor(EffectSwapEnum effectSwapType) {
    // Used for hits of type MatchType_SwapEffect; getBonusOfMatchTyep has other values for the
    // hits a combination causes further away.
    switch (effectSwapType) {
        case EffectSwapEnum::EffectSwap_BombWithLine: return 2.0f;
        case EffectSwapEnum::EffectSwap_BombWithBomb: return 2.5f;
        case EffectSwapEnum::EffectSwap_ColorWithNormal: return 2.5f;
        case EffectSwapEnum::EffectSwap_ColorWithHor:
        case EffectSwapEnum::EffectSwap_ColorWithVer:
        case EffectSwapEnum::EffectSwap_ColorWithBomb:
        case EffectSwapEnum::EffectSwap_ColorWithColor: return 3.0f;
        default: return 1.0f;  // None, LineWithLine and the fish combinations
    }
}

// The factor of a hit with no swap combination behind it, by its kind.
float matchTypeFactor(MatchTypeEnum matchType) {
    switch (matchType) {
        case MatchTypeEnum::MatchType_Horizontal:
        case MatchTypeEnum::MatchType_Vertical:
        case MatchTypeEnum::MatchType_Fish:
        case MatchTypeEnum::MatchType_FishRound: return 1.5f;
        case MatchTypeEnum::MatchType_Bomb: return 2.0f;
        case MatchTypeEnum::MatchType_Color: return 2.5f;
        case MatchTypeEnum::MatchType_BombWithBomb: return 4.0f;
        case MatchTypeEnum::MatchType_ColorWithColor: return 5.0f;
        default: return 1.0f;
    }
}

// The fixed gain of two special pieces swapped together; 0 for none or an unknown value.
std::int32_t swapEffectScore(EffectSwapEnum effectSwapType) {
    // Independent of the factors above: a fish with a line has factor 1 but still earns 500 here.
    switch (effectSwapType) {
        case EffectSwapEnum::EffectSwap_LineWithLine: return 500;
        case EffectSwapEnum::EffectSwap_BombWithLine: return 1000;
        case EffectSwapEnum::EffectSwap_BombWithBomb: return 1500;
        case EffectSwapEnum::EffectSwap_FishWithLine: return 500;
        case EffectSwapEnum::EffectSwap_FishWithBomb: return 1000;
        case EffectSwapEnum::EffectSwap_FishWithFish: return 500;
        case EffectSwapEnum::EffectSwap_ColorWithNormal: return 300;
        case EffectSwapEnum::EffectSwap_ColorWithHor: return 2000;
        case EffectSwapEnum::EffectSwap_ColorWithVer: return 2000;
        case EffectSwapEnum::EffectSwap_ColorWithBomb: return 2500;
        case EffectSwapEnum::EffectSwap_ColorWithFish: return 2000;
        case EffectSwapEnum::EffectSwap_ColorWithColor: return 5000;
        default: return 0;
    }
}

// The bonus for the special piece a chain creates on its combine piece.
std::int32_t creationBonus(PiecesEffectType effect) {
    switch (effect) {
        case PiecesEffectType::PiecesEffect_Fish:
        case PiecesEffectType::PiecesEffect_Vertical:
        case PiecesEffectType::PiecesEffect_Horizontal: return 20;
        case PiecesEffectType::PiecesEffect_Bomb: return 30;
        case PiecesEffectType::PiecesEffect_Color: return 60;
        default: return 0;
    }
}

// The gain of a special piece of the chain that goes off with it.
std::int32_t firedEffectScore(PiecesEffectType effect) {
    // Fish and colour pieces fall to 0, and the chain also withholds their 10 base points, so they
    // add nothing to it.
    switch (effect) {
        case PiecesEffectType::PiecesEffect_Vertical:
        case PiecesEffectType::PiecesEffect_Horizontal: return 200;
        case PiecesEffectType::PiecesEffect_Bomb: return 250;
        case PiecesEffectType::PiecesEffect_Chameleon: return 100;
        default: return 0;
    }
}

// These types earn 100 times the factor when hit singly, where a plain piece earns 10 times.
bool isObstacleScoredType(PiecesType type) {
    return type == PiecesType::PiecesType_Liquorice || type == PiecesType::PiecesType_Walnut ||
           type == PiecesType::PiecesType_Shell || type == PiecesType::PiecesType_JadeRock;
}

}  // namespace

CommonScoreControl::CommonScoreControl(MatchDataPool& dataPool_) : dataPool(dataPool_) {}

// The order of the tests decides the result: the swap's own hits first, then hits a combination
// set off, then the cross prop, and the plain kind last. For a bomb with a line, the swap's own
// hit gives 2 and a further one 3.5.
float CommonScoreControl::getBonusOfMatchTyep(const MatchInfoDef& matchInfo) {
    if (matchInfo.matchType == MatchTypeEnum::MatchType_SwapEffect) {
        return swapEffectFactor(matchInfo.effectSwapType);
    }
    if (matchInfo.effectSwapType != EffectSwapEnum::EffectSwap_None) {
        // Hits that a swap combination set off further away.
        switch (matchInfo.effectSwapType) {
            case EffectSwapEnum::EffectSwap_LineWithLine: return 3.0f;
            case EffectSwapEnum::EffectSwap_BombWithLine: return 3.5f;
            // The match kind is not consulted here: a MatchType_Bomb hit set off by two bombs gets
            // 1, not 2.
            default: return 1.0f;
        }
    }
    // Must come before the lookup by kind, or a horizontal hit of the cross prop would get 1.5.
    if (matchInfo.matchWay == MatchWayEnum::MatchWay_CrossProp) {
        return 1.0f;
    }
    return matchTypeFactor(matchInfo.matchType);
}

void CommonScoreControl::addScore(std::int32_t column, std::int32_t row, std::int32_t score,
                                  ScoreOrderEnum order) {
    if (score < 1) {
        return;
    }
    // Added in 64 bits and capped: 2147483000 plus 1000 gives 2147483647. The record below keeps
    // the full 1000, so the records can add up to more than the score.
    dataPool.CurrentScore = clampScore(static_cast<std::int64_t>(dataPool.CurrentScore) + score);
    dataPool.scoreRecordList.push_back(RecordScore{column, row, score, order});
}

// Only the base is multiplied by matchBonus. Three plain pieces, a fired bomb and a combine piece
// turned into a line, at a bonus of 2, give 30 x 2 + 250 + 20 = 330.
void CommonScoreControl::normalMatchGetScore(std::int32_t matchBonus, MatchChain& chain,
                                             std::span<ItemBase* const> matchItems) {
    // Null when the chain makes no special piece; null entries are skipped in the loop, so nothing
    // then matches it.
    const Pieces* combine = chain.CombineEffectPieces.get();
    std::int64_t base = 0;
    std::int64_t effectSum = 0;
    std::int64_t bonus = 0;
    for (const PiecesRef& ref : chain.getPiecesList()) {
        const Pieces* piece = ref.get();
        if (piece == nullptr) {
            continue;
        }
        base += 10;
        // Tested before the effect, since the combine piece may already carry its new effect and
        // would otherwise score as a fired one.
        if (piece == combine) {
            base -= 10;
            bonus = creationBonus(piece->EffectType());
        } else if (!piece->isEffectNone()) {
            base -= 10;
            effectSum += firedEffectScore(piece->EffectType());
        }
    }
    for (const ItemBase* item : matchItems) {
        // Other items in the list are ignored here; ice cake joins the base and so is multiplied
        // as well.
        if (item != nullptr && item->ItemType == ItemTypeEnum::ItemType_IceCake) {
            base += item->MatchBaseScore;
        }
    }
    const CoordinateInt pos = chain.getShowScorePos();
    addScore(pos.column, pos.row, clampScore(base * matchBonus + effectSum + bonus),
             ScoreOrderEnum::ScoreOrder_Middle);
}

void CommonScoreControl::itemMatchGetScore(const MatchInfoDef& matchInfo, const ItemBase& item,
                                           std::int32_t column, std::int32_t row,
                                           std::int32_t matchDecreaseLevel) {
    float factor = getBonusOfMatchTyep(matchInfo);
    switch (item.ItemType) {
        case ItemTypeEnum::ItemType_Egg:
        case ItemTypeEnum::ItemType_MailBox:
        // These items score the same whatever hit them.
        case ItemTypeEnum::ItemType_DogFood: factor = 1.0f; break;
        case ItemTypeEnum::ItemType_Lamp:
            // The level is read as it stands now, so it must already have been lowered for the
            // last hit to count.
            if (item.ItemLevel() > 0) {
                return;  // a lamp scores only when it goes out
            }
            break;
        default: break;
    }
    // A factor of 1.5, a base score of 25 and one level give 37.5, which is recorded as 37.
    const float gain =
        factor * static_cast<float>(item.MatchBaseScore) * static_cast<float>(matchDecreaseLevel);
    // Items on the pieces layer count as top here, together with those above it.
    const OrderTypeEnum layer = item.OrderType();
    const ScoreOrderEnum order =
        layer == OrderTypeEnum::OrderType_None || layer == OrderTypeEnum::OrderType_Bottom
            ? ScoreOrderEnum::ScoreOrder_Bottom
            : ScoreOrderEnum::ScoreOrder_Top;
    addScore(column, row, truncateScore(gain), order);
}

void CommonScoreControl::singlePiecesMatchGetScore(const MatchInfoDef& matchInfo, const Pieces& piece) {
    // Pieces of plain matches and of swap combinations are scored with their chain or swap.
    if (matchInfo.matchWay == MatchWayEnum::MatchWay_SwapEffect ||
        matchInfo.matchType == MatchTypeEnum::MatchType_Normal) {
        return;
    }
    const float factor = getBonusOfMatchTyep(matchInfo);
    std::int32_t score = 0;
    // Type is tested before effect, so a collectable gets its flat 10000 instead of the 10 times
    // factor of a plain piece. A chameleon hit by a horizontal line gets 150, a plain piece 15.
    if (isObstacleScoredType(piece.PiecesType)) {
        score = truncateScore(100.0f * factor);
    } else if (piece.isCollectionTypePieces()) {
        score = 10000;
    } else if (piece.EffectType() == PiecesEffectType::PiecesEffect_Chameleon) {
        score = truncateScore(100.0f * factor);
    } else if (piece.isEffectNone()) {
        score = truncateScore(10.0f * factor);
    }
    // Replaces whatever was set above, without the match factor. A fish piece that fits no branch
    // in either step stays at 0, and addScore drops it.
    switch (piece.EffectType()) {
        case PiecesEffectType::PiecesEffect_Vertical:
        case PiecesEffectType::PiecesEffect_Horizontal: score = 200; break;
        case PiecesEffectType::PiecesEffect_Bomb: score = 250; break;
        case PiecesEffectType::PiecesEffect_Color: score = 300; break;
        default: break;
    }
    addScore(piece.Column, piece.Row, score, ScoreOrderEnum::ScoreOrder_Middle);
}

// Both pieces may be null; they only decide where the score is shown, not its size.
void CommonScoreControl::swapEffectGetScore(EffectSwapEnum effectSwapType, const Pieces* piecesA,
                                            const Pieces* piecesB) {
    const std::int32_t score = swapEffectScore(effectSwapType);
    if (score < 1) {
        return;
    }
    // Shown at the left piece of the two, the upper one when they share a column.
    CoordinateInt pos = piecesA != nullptr ? CoordinateInt(piecesA->Column, piecesA->Row) : CoordinateInt();
    if (piecesB != nullptr) {
        // Rows grow upwards, so the larger row wins in a shared column: (3,4) and (3,5) show at
        // (3,5), while (4,2) and (3,2) show at (3,2).
        if (piecesB->Column < pos.column) {
            pos = CoordinateInt(piecesB->Column, piecesB->Row);
        } else if (piecesB->Column == pos.column && piecesB->Row > pos.row) {
            pos.row = piecesB->Row;
        }
    }
    addScore(pos.column, pos.row, score, ScoreOrderEnum::ScoreOrder_Middle);
}

void CommonScoreControl::clearStepGetScore(std::int32_t column, std::int32_t row) {
    // A flat gain with no match factor, though still capped and recorded by addScore.
    addScore(column, row, 2500, ScoreOrderEnum::ScoreOrder_Middle);
}

}  // namespace m3
