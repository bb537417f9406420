#include "engine/skills/SkillManager.h"

namespace m3 {

SkillManager::SkillManager(MatchDataPool& level) : level(level) {}

void SkillManager::deleteData() {}

void SkillManager::happenConsumeStep() {}

bool SkillManager::skillHandle(float& needTime) {
    needTime = 0.0f;
    return false;
}

bool SkillManager::skillRestore(float& needTime) {
    needTime = 0.0f;
    return false;
}

void SkillManager::completePiecesCollect(Pieces& /*pieces*/) {}

void SkillManager::completePiecesCollectWithChain(const MatchChain& /*chain*/) {}

void SkillManager::setCollectProgress(std::int32_t /*count*/) {}

std::int32_t SkillManager::getPiecesCollectCount() const {
    return 0;
}

void SkillManager::increaseSkillHandlerVine(std::int32_t /*fixedHandleStep*/,
                                            std::int32_t /*maxCreateCount*/) {}

void SkillManager::increaseSkillHandlerSnow(std::int32_t /*fixedHandleStep*/, std::int32_t /*maxCreateCount*/,
                                            std::int32_t /*maxUpgradeLevel*/) {}

void SkillManager::increaseSkillHandlerIceBrick(std::int32_t /*fixedHandleStep*/,
                                                std::int32_t /*maxCreateCount*/,
                                                std::int32_t /*maxUpgradeLevel*/) {}

void SkillManager::increaseSkillHandlerHoney(std::int32_t /*fixedHandleStep*/,
                                             std::int32_t /*maxCreateCount*/,
                                             std::int32_t /*maxUpgradeLevel*/) {}

void SkillManager::increaseSkillHandlerChocolate(std::int32_t /*fixedHandleStep*/,
                                                 std::int32_t /*maxCreateCount*/) {}

void SkillManager::increaseSkillHandlerColourStone(std::int32_t /*fixedHandleStep*/,
                                                   std::int32_t /*maxCreateCount*/) {}

void SkillManager::increaseSkillHandlerMushroom(std::int32_t /*fixedHandleStep*/,
                                                std::int32_t /*maxAffectCount*/) {}

void SkillManager::increaseSkillHandlerHardStone(std::int32_t /*fixedHandleStep*/,
                                                 std::int32_t /*maxAffectCount*/) {}

void SkillManager::increaseSkillHandlerStealPieces(std::int32_t /*fixedHandleStep*/,
                                                   std::int32_t /*maxAffectCount*/) {}

void SkillManager::increaseSkillHandlerFence(std::int32_t /*fixedHandleStep*/,
                                             std::int32_t /*maxAffectCount*/) {}

void SkillManager::increaseSkillHandlerEgg(std::int32_t /*fixedHandleStep*/, std::int32_t /*maxAffectCount*/,
                                           std::int32_t /*freezeRound*/) {}

void SkillManager::increaseSkillHandlerLamp(std::int32_t /*fixedHandleStep*/,
                                            std::int32_t /*maxAffectCount*/) {}

void SkillManager::increaseSkillHandlerJam(std::int32_t /*fixedHandleStep*/) {}

void SkillManager::increaseSkillHandlerSwapCollection(std::int32_t /*fixedHandleStep*/,
                                                      std::int32_t /*maxAffectCount*/,
                                                      std::int32_t /*distance*/) {}

void SkillManager::increaseSkillHandlerCreateHorVerEffect(PiecesType /*collectPiecesType*/,
                                                          std::int32_t /*collectPiecesCount*/) {}

void SkillManager::increaseSkillHandlerCreateBombEffect(PiecesType /*collectPiecesType*/,
                                                        std::int32_t /*collectPiecesCount*/) {}

void SkillManager::increaseSkillHandlerCreateColorEffect(PiecesType /*collectPiecesType*/,
                                                         std::int32_t /*collectPiecesCount*/) {}

void SkillManager::increaseSkillHandlerCreateBombLineEffect(PiecesType /*collectPiecesType*/,
                                                            std::int32_t /*collectPiecesCount*/) {}

void SkillManager::increaseSkillHandlerCreateFishEffect(PiecesType /*collectPiecesType*/,
                                                        std::int32_t /*collectPiecesCount*/) {}

}  // namespace m3
