// Fish effects: the hit around a fish and the launch of its flights.

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/match/FishControl.h"
#include "engine/match/FishMatchDelay.h"
#include "engine/match/FishRoundMatchDelay.h"
#include "engine/match/MatchControl.h"

namespace m3 {

namespace {

constexpr CoordinateInt kRoundOffsets[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
constexpr CoordinateInt kFishFishExtraOffsets[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

bool holdsJam(const MatchDataPool& level, std::int32_t column, std::int32_t row) {
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    return items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam);
}

}  // namespace

FishRoundMatchDelay& MatchControl::fishRoundMatch(std::int32_t startColumn, std::int32_t startRow,
                                                  FishMixType fishMixType) {
    auto made = std::make_unique<FishRoundMatchDelay>(startColumn, startRow, fishMixType, level.config(),
                                                      level.uuidCreator());
    made->matchInfo.attackJam = holdsJam(level, startColumn, startRow);
    auto& round = static_cast<FishRoundMatchDelay&>(increaseDelayMatch(std::move(made)));

    constexpr auto kForbidFill = ChessBoardStateEnum::ChessBoardState_ForbidFill;
    level.increaseStateAtColumnRow(startColumn, startRow, kForbidFill, 1);
    auto listCell = [&](CoordinateInt offset) {
        const std::int32_t column = startColumn + offset.column;
        const std::int32_t row = startRow + offset.row;
        // Curtains are not tested here: the strike itself skips covered cells.
        if (level.isMatchZoneColumnRow(column, row, true) && level.isExistTileAtColumnRow(column, row)) {
            round.matchPosList.emplace_back(column, row);
            level.increaseStateAtColumnRow(column, row, kForbidFill, 1);
        }
    };
    for (const CoordinateInt& offset : kRoundOffsets) {
        listCell(offset);
    }
    if (fishMixType == FishMixType::FishMix_FishFish) {
        for (const CoordinateInt& offset : kFishFishExtraOffsets) {
            listCell(offset);
        }
    }
    return round;
}

FishMatchDelay& MatchControl::strikeFishFly(const std::vector<FishFlyInfo>& fishFlyList,
                                            const FishRoundMatchDelay& fishRoundMatchDelay) {
    // Fish keep off the special pieces about to go off and off the cells the round hits.
    std::vector<CoordinateInt> avoidPosList;
    avoidPosList.reserve(_autoMatchList.size() + fishRoundMatchDelay.matchPosList.size());
    for (const PiecesRef& ref : _autoMatchList) {
        if (const Pieces* pieces = ref.get()) {
            avoidPosList.emplace_back(pieces->Column, pieces->Row);
        }
    }
    avoidPosList.insert(avoidPosList.end(), fishRoundMatchDelay.matchPosList.begin(),
                        fishRoundMatchDelay.matchPosList.end());

    const MatchConfig& config = level.config();
    const float flyTime = fishRoundMatchDelay.FishMixType == FishMixType::FishMix_FishFish
                              ? config.Cof_FishWithFishFlyTime
                              : config.Cof_FishFlyWaitTime;
    auto& flight = static_cast<FishMatchDelay&>(
        increaseDelayMatch(std::make_unique<FishMatchDelay>(flyTime, level.uuidCreator())));

    for (const FishFlyInfo& info : fishFlyList) {
        FishFlyInfo fly = info;
        if (holdsJam(level, fly.startColumn, fly.startRow)) {
            flight.matchInfo.attackJam = true;
            fly.attachJam = true;
        }
        // The avoid list stays as it is: a later fish keeps off an earlier one's target through
        // the cell's single-strike mark.
        const CoordinateInt target = fishControl->findTargetPos(fly, avoidPosList);
        if (target.column < 0 || target.row < 0) {
            continue;  // nowhere to go: this fish marks nothing and does not fly
        }
        fishControl->strikeTargetPos(target.column, target.row, flyTime);
        flight.increaseFishFly(fly.piecesType, fly.fishMixType, fly.startColumn, fly.startRow, target.column,
                               target.row, fly.attachJam);
    }

    MsgFishStartFly msg(&flight.FishFlyList, &fishRoundMatchDelay.matchPosList);
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    return flight;
}

}  // namespace m3
