#pragma once

#include "battle/BattleSingletonControlBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

namespace m3 {

class NormalPieceBase;
class ParticleEntity;
class Pieces;
struct CellPos;

// MsgSwapTipsInfoControl: the swap hint. After 5 s of idle waiting for a swap it asks the engine
// for a possible move (message 78) and animates it (nudges, glow, pulses, notice particles),
// again every 5 s until a clear. It also draws the tutorial's outline around a set of cells.
//
// The hint keeps the ids of its pieces, never the lent message: the repetitions look them up
// again, so a piece gone since is skipped. Main thread; the last control of the battle.
class MsgSwapTipsInfoControl : public BattleSingletonControlBase<MsgSwapTipsInfoControl> {
public:
    static constexpr float HINT_INTERVAL_TIME = 5.0f;
    static constexpr float UNIT_TIME = 0.016f;
    static constexpr double kOutTime = 22 * UNIT_TIME;    // 0.352 s
    static constexpr double kBackTime = 14 * UNIT_TIME;   // 0.224 s
    static constexpr double kPulseTime = 18 * UNIT_TIME;  // 0.288 s, each half
    static constexpr std::int32_t kPiecesSwapTop = -314;

    // What the shown hint is, chosen when it arrives.
    enum class HintKind : std::int32_t { None, TwoEffects, SingleEffect, Color, Normal };

    ~MsgSwapTipsInfoControl() override;

    void LoadHintOpenState();                                 // the stored "HintState"; off clears the hint
    void OnUpdate(float dTime);                               // the per-frame idle count and the repetition
    void ClearAllSwapTips(bool selfClear = false);            // the argument changes nothing
    void DrawHintLine(const std::vector<CellPos>& hintList);  // the tutorial's outline
    void ClearTipsLine();

    // ---- Queries (tests, tools) ----
    bool IsHinting() const { return _isHinting; }
    bool IsHintOpen() const { return _isHintOpen; }
    float HintWaitTime() const { return _hintWaitTime; }
    HintKind ShownKind() const { return kind_; }
    std::size_t SequenceCount() const { return _sequencesList.size(); }
    std::size_t NoticeParticleCount() const { return _swapEffectObjs.size(); }
    std::size_t TipsLineCount() const { return _swapTipsLines.size(); }
    std::size_t GlowPieceCount() const { return _swapTipsNormalPieces.size(); }
    std::int32_t ShowCount() const { return showCount_; }  // showings since the last clear

protected:
    void OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override;
    void OnGameOver() override { ClearAllSwapTips(); }
    void DoRelease() override;

private:
    friend class BattleSingletonControlBase<MsgSwapTipsInfoControl>;
    MsgSwapTipsInfoControl();

    // A pooled particle held by its spawn number, so one the pools took back is never returned.
    struct HeldParticle {
        plat::Ref<ParticleEntity> effect;
        std::uint64_t use = 0;
        ParticleEntity* get() const;
    };
    // A nudged view and where it rests.
    struct Nudged {
        plat::Ref<NormalPieceBase> view;
        plat::Vec3 rest;
    };

    void DoNotice();
    void HandleTwoEffects(Pieces* a, Pieces* b);
    void HandleSingleEffect(Pieces* a, Pieces* b);
    void HandleColor(Pieces* a, Pieces* b);
    void HandleNormal(Pieces* a, Pieces* b);
    void DoPieceSwapAnimation(Pieces* from, Pieces* to);
    void DoComposedPiecesAnimation(const std::vector<NormalPieceBase*>& views);
    void DoNormalPiecesFade(NormalPieceBase& view);
    void NudgeView(NormalPieceBase& view, plat::Vec3 towards, bool raise);
    void keepParticle(ParticleEntity* particle, std::vector<HeldParticle>& list);
    void dropFinishedSequences();
    void removeFrameCallback();

    float _hintWaitTime = 0.0f;
    std::vector<plat::SequenceHandle> _sequencesList;
    bool _isHinting = false;
    std::vector<HeldParticle> _swapTipsLines;
    bool _isHintOpen = true;
    plat::Ref<NormalPieceBase> _hintSingleEffectPieces;
    std::vector<plat::Ref<NormalPieceBase>> _swapTipsNormalPieces;
    std::vector<HeldParticle> _swapEffectObjs;
    // The hint being shown, by engine object id (0: none) and its line's pieces in order.
    std::uint64_t hintA_ = 0;
    std::uint64_t hintB_ = 0;
    std::vector<std::uint64_t> hintChain_;
    std::vector<NormalPieceBase*> glow_;  // a showing's glowing views; kept, as the hint repeats at rest
    bool hintHasChain_ = false;
    HintKind kind_ = HintKind::None;
    float _hintTweener = -1.0f;  // seconds to the pending repetition; below 0: none
    std::int32_t _twoEffectPiecesSwapTimes = 0;
    std::int32_t showCount_ = 0;
    std::vector<Nudged> nudged_;
    bool frameCallbackAdded_ = false;
};

}  // namespace m3
