#pragma once

#include "engine/core/PiecesType.h"
#include "engine/skills/SkillHandlerBase.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3 {

class MatchDataPool;
class Pieces;

// SkillHandlerCreateEffect: the collect-charged skills that turn one or two pieces into special
// pieces. The level's fixed cells are used first (shared by every such skill, front first);
// without them, pieces of the skill's colour are preferred to other colours. The four lists are
// kept and reused from firing to firing; the message carries the selection list itself.
class SkillHandlerCreateEffect : public SkillHandlerBase {
public:
    bool skillHandle(float& needTime) override;

protected:
    SkillHandlerCreateEffect(SkillTypeEnum type, MatchDataPool& level, PiecesType collectPiecesType,
                             std::int32_t collectPiecesCount, std::size_t piecesCount);
    // The effect for the piece chosen at position 0 or 1, asked right after it is picked.
    virtual PiecesEffectType effectFor(std::size_t position) = 0;
    virtual void postMessage(bool success) = 0;
    virtual float successWait() const = 0;

    void createEffect();  // chooses and changes up to piecesCount_ pieces
    void gatherFromBoard();

    std::size_t piecesCount_;
    std::vector<std::vector<Pieces*>*> totalEnablePiecesList;
    std::vector<Pieces*> sameColorNormalPiecesPosList;
    std::vector<Pieces*> differentColorNormalPiecesPosList;
    std::vector<Pieces*> skillSelectedPiecesList;
};

// 100: two pieces, the first horizontal, the second vertical.
class SkillHandlerCreateHorVerEffect final : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateHorVerEffect(MatchDataPool& level, PiecesType collectPiecesType,
                                   std::int32_t collectPiecesCount);

private:
    PiecesEffectType effectFor(std::size_t position) override;
    void postMessage(bool success) override;
    float successWait() const override;
};

// 101: one bomb.
class SkillHandlerCreateBombEffect final : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateBombEffect(MatchDataPool& level, PiecesType collectPiecesType,
                                 std::int32_t collectPiecesCount);

private:
    PiecesEffectType effectFor(std::size_t position) override;
    void postMessage(bool success) override;
    float successWait() const override;
};

// 102: one colour bomb.
class SkillHandlerCreateColorEffect final : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateColorEffect(MatchDataPool& level, PiecesType collectPiecesType,
                                  std::int32_t collectPiecesCount);

private:
    PiecesEffectType effectFor(std::size_t position) override;
    void postMessage(bool success) override;
    float successWait() const override;
};

// 103: a bomb, then a line whose direction is rolled (0..100: below 50 horizontal).
class SkillHandlerCreateBombLineEffect final : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateBombLineEffect(MatchDataPool& level, PiecesType collectPiecesType,
                                     std::int32_t collectPiecesCount);

private:
    PiecesEffectType effectFor(std::size_t position) override;
    void postMessage(bool success) override;
    float successWait() const override;
};

// 104: two fish.
class SkillHandlerCreateFishEffect final : public SkillHandlerCreateEffect {
public:
    SkillHandlerCreateFishEffect(MatchDataPool& level, PiecesType collectPiecesType,
                                 std::int32_t collectPiecesCount);

private:
    PiecesEffectType effectFor(std::size_t position) override;
    void postMessage(bool success) override;
    float successWait() const override;
};

}  // namespace m3
