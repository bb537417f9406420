#pragma once

#include "battle/BattleObjectType.h"
#include "battle/BattleViewContext.h"

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

#include "engine/blocks/ItemTypeEnum.h"
#include "engine/core/PiecesType.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class ItemBase;
class ParticleEntity;
class Pieces;
namespace plat {
class Node;
class Random;
class Renderer;
class SpriteRenderer;
}  // namespace plat

// BattleEntityBase: every object drawn on the battle board is a pooled component of this base.
// The pools call ResetData when they hand an instance out and when they take it back, so an
// instance always leaves and returns in its template's state; they hand it its battle's context
// at every spawn. Main thread.
class BattleEntityBase : public plat::Component, public BattleViewContextUser {
public:
    using Callback = std::function<void()>;

    // ---- The ten operations every battle object has ----
    virtual void OnCreate() {}  // once, when the pool makes the instance
    virtual void SetSortingOrder(std::int32_t /*sortingOrder*/, bool /*multiplication*/) {}
    virtual void Despawn(bool isElement);  // back to the battle pools
    virtual void ResetData() {}
    virtual void SetParent(plat::Node* parent);  // keeps the world position; none is ignored
    virtual void SetPosition(float x, float y, float z);
    virtual void SetLocalPosition(float x, float y, float z);
    virtual void SetLocalScale(float x, float y, float z);  // the depth factor is always 0
    virtual void SetLocalEulerAngles(float x, float y, float z);
    virtual void SetEulerAngles(float x, float y, float z);

    // ---- Services every view uses ----
    // sortingOrder x 20 when multiplication is set; a missing renderer is skipped.
    static void SetRendererSortingOrder(plat::Renderer* renderer, std::int32_t sortingOrder,
                                        bool multiplication);
    // By their current order (equal particle renderers: the larger fudge first), base + i each.
    static void SetRendererSortingOrder(std::vector<plat::Renderer*>& renderers, std::int32_t sortingOrder,
                                        bool multiplication);
    // A battle particle at this entity's world position; sortingOrder -1 means the type's own
    // layer. Goes to the controller's particle service; none outside a battle.
    ParticleEntity* PlayParticle(BattleObjectType particleType, Callback onComplete, bool isAutoDespawn,
                                 float despawnTime, bool multiplication);
    ParticleEntity* PlayParticle(BattleObjectType particleType, std::int32_t sortingOrder,
                                 Callback onComplete, bool isAutoDespawn, float despawnTime,
                                 bool multiplication);
    ParticleEntity* PlayParticle(BattleObjectType particleType, plat::Vec3 position,
                                 std::int32_t sortingOrder, Callback onComplete, bool isAutoDespawn,
                                 float despawnTime, bool multiplication);
    // Once, no delay, volume 1, a 0.1 s limit; nothing without the audio service.
    void PlayAudio(std::string_view audioName);
    static void Despawn(plat::Component* component, bool isElement);
    static void ResetTransformInfo(plat::Node& node, plat::Vec3 localPosition, plat::Vec3 localEulerAngles,
                                   bool hide);
    // Local rotation (0, 0, r), r drawn uniformly from 0 to 180 degrees; the caller's source keeps
    // the draws apart from the board's streams and the same from run to run.
    void SetRandomEulerAngles(plat::Random& random);
    static constexpr float kMissingSpriteGrey = 0.5f;  // the plain quad where a sprite is missing
    // An empty name loads nothing and leaves the current sprite; a name without a sprite leaves
    // the renderer's plain quad in kMissingSpriteGrey, logged once per name.
    static void LoadSprite(plat::SpriteRenderer* renderer, const std::string& spriteName);
    // The sprite the battle names for an engine piece or element, or for a kind and level.
    static void LoadSprite(plat::SpriteRenderer* renderer, const Pieces* pieces);
    static void LoadSprite(plat::SpriteRenderer* renderer, PiecesType piecesType, std::int32_t level);
    static void LoadSprite(plat::SpriteRenderer* renderer, const ItemBase* item);
    static void LoadSprite(plat::SpriteRenderer* renderer, ItemTypeEnum itemType, std::int32_t level);

protected:
    BattleEntityBase() = default;
    BattleEntityBase(const BattleEntityBase&) = default;

    void awake() override { OnCreate(); }
};

}  // namespace m3
