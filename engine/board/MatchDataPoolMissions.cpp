#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"

namespace m3 {

namespace {

bool isCollectMission(MissionTypeEnum type) {
    return type == MissionTypeEnum::Mission_CollectA || type == MissionTypeEnum::Mission_CollectB;
}

std::int32_t valueOr0(const OrderedMap<MissionTypeEnum, std::int32_t>& map, MissionTypeEnum key) {
    const std::int32_t* value = map.tryGet(key);
    return value != nullptr ? *value : 0;
}

// Out of line: the lookup's setup would otherwise burden every call of the in-order read.
[[gnu::noinline]] std::int32_t progressLookedUp(const OrderedMap<MissionTypeEnum, std::int32_t>& map,
                                                MissionTypeEnum key) {
    return valueOr0(map, key);
}

// Every target reached. The loader files progress in the targets' order, so the entry at a
// target's place is mostly its own: read there, else looked up. Out of line: the walk's
// registers would otherwise burden the answer from the first target alone.
[[gnu::noinline]] bool everyTargetMet(const OrderedMap<MissionTypeEnum, std::int32_t>& targets,
                                      const OrderedMap<MissionTypeEnum, std::int32_t>& progressList) {
    auto progress = progressList.begin();
    const auto progressEnd = progressList.end();
    for (const auto& [kind, target] : targets) {
        // A target without a progress entry is a loader error; it counts as no progress.
        const std::int32_t done = progress != progressEnd && progress->first == kind
                                      ? progress->second
                                      : progressLookedUp(progressList, kind);
        if (done < target) {
            return false;
        }
        if (progress != progressEnd) {
            ++progress;
        }
    }
    return true;
}

}  // namespace

void MatchDataPool::consumeStep() {
    ++MoveStep;

    if (MissionLimitType == MissionLimitTypeEnum::MissionLimit_Step) {
        --RemainStep;
        MsgStepConsume& msg = context_->objectCache().MsgStepConsume_;
        msg.consumeStep = 1;
        msg.totalConsumeStep = MoveStep;
        msg.remainStep = RemainStep;
        context_->msgDispatch().postMsg(msg.MsgType, msg);
    }

    // A collectable is due when the schedule names this move for the next one.
    const std::int32_t onBoardOrCollected = getCollectMissionCollectedNum() + getCollectMissionCurrentNum();
    const auto due = collectExpectList.find(onBoardOrCollected + 1);
    if (due != collectExpectList.end() && due->second == MoveStep &&
        onBoardOrCollected < getCollectMissionTotalNeedNum()) {
        ++NeedCreateCollectNum;
    }

    if (ChameleonStep >= 1 && ChameleonNum >= 1) {
        NeedCreateChameleonNum = 0;
        if (MoveStep % ChameleonStep == 0) {
            NeedCreateChameleonNum = ChameleonNum;
        }
    }
}

void MatchDataPool::decreaseRemainTime(float dTime) {
    if (MissionLimitType != MissionLimitTypeEnum::MissionLimit_Time || RemainTime <= 0.0f) {
        return;
    }
    RemainTime -= dTime;
    if (RemainTime < 0.0f) {
        RemainTime = 0.0f;
    }
}

bool MatchDataPool::checkMissionComplete() const {
    if (missionTargetList.empty()) {
        // A score-only level: done when the budget is spent with one star's score.
        if (MissionLimitType == MissionLimitTypeEnum::MissionLimit_Step) {
            return RemainStep < 1 && CurrentScore >= OneStarScore;
        }
        if (MissionLimitType == MissionLimitTypeEnum::MissionLimit_Time) {
            return RemainTime <= 0.0f && CurrentScore >= OneStarScore;
        }
        return false;
    }
    // Mostly the first target is still open: that answer needs no walk.
    const auto first = missionProgressList.begin();
    const auto& [firstKind, firstTarget] = *missionTargetList.begin();
    if (first != missionProgressList.end() && first->first == firstKind && first->second < firstTarget) {
        return false;
    }
    return everyTargetMet(missionTargetList, missionProgressList);
}

bool MatchDataPool::checkMissionPossible() const {
    const std::int32_t* target = missionTargetList.tryGet(MissionTypeEnum::Mission_Chocolate);
    if (target == nullptr || valueOr0(missionProgressList, MissionTypeEnum::Mission_Chocolate) >= *target) {
        return true;
    }
    return checkElementExistInRecord(MyElement::Ele_Chocolate) ||
           checkElementExistInRecord(MyElement::Ele_ChocMachine) ||
           checkElementExistInRecord(MyElement::Ele_WhiteChoc);
}

bool MatchDataPool::checkLimitOver() const {
    if (MissionLimitType == MissionLimitTypeEnum::MissionLimit_Step && RemainStep > 0) {
        return false;
    }
    return !(MissionLimitType == MissionLimitTypeEnum::MissionLimit_Time && RemainTime > 0.0f);
}

std::int32_t MatchDataPool::getCollectMissionTotalNeedNum() const {
    return valueOr0(missionTargetList, MissionTypeEnum::Mission_CollectA) +
           valueOr0(missionTargetList, MissionTypeEnum::Mission_CollectB);
}

std::int32_t MatchDataPool::getCollectMissionCollectedNum() const {
    return valueOr0(missionProgressList, MissionTypeEnum::Mission_CollectA) +
           valueOr0(missionProgressList, MissionTypeEnum::Mission_CollectB);
}

std::int32_t MatchDataPool::getCollectMissionCurrentNum() const {
    std::int32_t sum = 0;
    for (const auto& entry : collectCurrentList) {
        sum += entry.second;
    }
    return sum;
}

std::int32_t MatchDataPool::getFixedMissionTarget(MissionTypeEnum missionType) const {
    const std::int32_t* target = missionTargetList.tryGet(missionType);
    return target != nullptr ? *target : -1;
}

MissionTypeEnum MatchDataPool::randomGetMissionCollectType() {
    // At most the two collect kinds can qualify: a fixed array keeps this free of allocation.
    MissionTypeEnum candidates[2];
    std::int32_t count = 0;
    for (const auto& [kind, target] : missionTargetList) {
        if (!isCollectMission(kind) || count == 2) {
            continue;
        }
        if (valueOr0(collectCurrentList, kind) + valueOr0(missionProgressList, kind) < target) {
            candidates[count++] = kind;
        }
    }
    if (count == 0) {
        return MissionTypeEnum::Mission_None;
    }
    return candidates[RandomInt(0, count - 1)];
}

PiecesType MatchDataPool::getPiecesTypeOfCollectMissionType(MissionTypeEnum missionType) {
    switch (missionType) {
        case MissionTypeEnum::Mission_CollectA: return PiecesType::PiecesType_CollectA;
        case MissionTypeEnum::Mission_CollectB: return PiecesType::PiecesType_CollectB;
        default: return PiecesType::PiecesType_None;
    }
}

MissionTypeEnum MatchDataPool::getCollectMissionTypeOfPiecesType(PiecesType piecesType) {
    switch (piecesType) {
        case PiecesType::PiecesType_CollectA: return MissionTypeEnum::Mission_CollectA;
        case PiecesType::PiecesType_CollectB: return MissionTypeEnum::Mission_CollectB;
        default: return MissionTypeEnum::Mission_None;
    }
}

}  // namespace m3
