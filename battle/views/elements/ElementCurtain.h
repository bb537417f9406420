#pragma once

#include "battle/effects/IElementCollectPiece.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace m3 {

class ItemCurtain;
class ParticleEntity;
namespace plat {
class SkeletonAnimation;
}

// ElementCurtain: the cloth over a rectangle of cells, a chain with a lock and the count of pieces
// still wanted. Pieces of its colour fly into it; at zero the chain breaks, the cloth rolls up, the
// engine is told once, and the view goes a second later.
class ElementCurtain : public plat::Cloneable<ElementCurtain, ElementPieceBase>, public IElementCollectPiece {
public:
    static constexpr std::int32_t kBackgroundLayer = -288;  // Curtain_Background
    static constexpr std::int32_t kChainLayer = -287;       // Curtain_Chain
    static constexpr std::int32_t kWordsLayer = -286;       // Curtain_Words
    static constexpr float kRollSeconds = 0.37f;
    static constexpr float kDespawnSeconds = 1.0f;

    plat::Ref<plat::SpriteRenderer> _bg_Back;
    plat::Ref<plat::Node> _spineParent;
    plat::Ref<plat::Canvas> _numCanvas;
    plat::Ref<plat::Text> _countText;
    std::int32_t _leftCount = 0;
    plat::Ref<plat::SkeletonAnimation> _skeletonChain;
    bool _isCleared = false;

    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t /*sortingOrder*/, bool /*multiplication*/) override {}
    void LoadLeftCountTextInfo(bool setOrderInLayer);
    void LoadCurtainPosInfo(const ItemCurtain& curtain, std::int32_t width, std::int32_t height);
    void LoadBackgroudBgInfo(float width, float height);
    void LoadCurtainChainInfo(const ItemCurtain& curtain);
    static BattleObjectType GetCurtainSpineType(std::int32_t height);
    static std::string GetCurtainSkinName(std::int32_t collectType);
    static BattleObjectType GetCurtainChainClearEffectType(std::int32_t height);
    void PlayChainSpine(std::string_view name, bool loop, Callback onComplete,
                        std::string_view eventName = {}, Callback eventAction = {});
    plat::Vec3 GetPiecesFlyTargetPos() override;
    void OnPiecesCollect() override;
    void ReadyToClearCurtain();
    void ClearCurtain();
    void DelayClear();
    void PlayCurtainTopClearEffect();
    void HandleOnResetData() override;

    // What the counter shows: never below 0, though the pieces still in flight are counted.
    std::string CountText() const;
    bool IsScoreRunning() const { return scoreRunning_; }

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    void checkLeft(bool completed);
    void returnChain();
    void returnScoreParticle();
    std::uint64_t chainUse_ = 0;
    plat::Ref<ParticleEntity> scoreParticle_;
    std::uint64_t scoreParticleUse_ = 0;
    bool scoreRunning_ = false;
    bool rolling_ = false;
    float clothHeight_ = 0.0f;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint64_t curtainId_ = 0;
};

}  // namespace m3
