/*
 * Gives battle objects their shared services: returning to the pool, placing, layering, particles,
 * sounds and sprites. The instance methods for pools and particles go through the context of the
 * entity's battle, while the static ones ask for global instances, so they also serve code without
 * an entity. Most services do nothing when what they need is absent. The overloads of PlayParticle
 * and LoadSprite each narrow down to one version that does the work.
 */
#include "battle/views/BattleEntityBase.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"

#include "resources/SpriteLoader.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"

#include "platform/base/Random.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <utility>

namespace m3 {

// Uses the pools of this entity's context; the static overload below takes the global ones.
// Without pools the object stays as it is.
void BattleEntityBase::Despawn(bool isElement) {
    if (BattlePoolManager* pools = ViewContext().pools) pools->DespawnComponent(this, isElement);
}

void BattleEntityBase::Despawn(plat::Component* component, bool isElement) {
    if (BattlePoolManager* pools = BattlePoolManager::getInstance())
        pools->DespawnComponent(component, isElement);
}

void BattleEntityBase::SetParent(plat::Node* parent) {
    if (parent == nullptr) return;
    node().setParent(parent, true);
}

void BattleEntityBase::SetPosition(float x, float y, float z) {
    node().transform().setPosition({x, y, z});
}

void BattleEntityBase::SetLocalPosition(float x, float y, float z) {
    node().transform().setLocalPosition({x, y, z});
}

// The z argument is dropped: (2, 2, 5) sets a scale of (2, 2, 0).
void BattleEntityBase::SetLocalScale(float x, float y, float /*z*/) {
    node().transform().setLocalScale({x, y, 0.0f});
}

void BattleEntityBase::SetLocalEulerAngles(float x, float y, float z) {
    node().transform().setLocalRotation(plat::Quat::fromEuler({x, y, z}));
}

void BattleEntityBase::SetEulerAngles(float x, float y, float z) {
    node().transform().setRotation(plat::Quat::fromEuler({x, y, z}));
}

void BattleEntityBase::SetRendererSortingOrder(plat::Renderer* renderer, std::int32_t sortingOrder,
                                               bool multiplication) {
    if (renderer == nullptr) return;
    // The factor leaves room inside a layer: order 3 becomes 60 and order 4 becomes 80, so 60 to
    // 79 belong to layer 3.
    renderer->setSortingOrder(multiplication ? sortingOrder * 20 : sortingOrder);
}

// Changes the caller's vector as well: null entries are removed and the rest stay sorted. More
// than 20 renderers in a multiplied layer run on into the orders of the next one.
void BattleEntityBase::SetRendererSortingOrder(std::vector<plat::Renderer*>& renderers,
                                               std::int32_t sortingOrder, bool multiplication) {
    const std::int32_t base = multiplication ? sortingOrder * 20 : sortingOrder;
    // Must come before the sort, whose comparison dereferences both pointers.
    std::erase(renderers, nullptr);
    // Renderers that are not particle systems count as fudge 0.
    auto fudge = [](const plat::Renderer* r) {
        const auto* particle = dynamic_cast<const plat::ParticleSystemRenderer*>(r);
        return particle != nullptr ? particle->sortingFudge() : 0.0f;
    };
    // Orders 5, 2, 5 with fudges 0, 0, 3 and a base of 60 come out as second, third, first, and
    // get 60, 61 and 62. Full ties keep the caller's sequence because the sort is stable. New
    // orders are written only after sorting, since the comparison reads the current ones.
    std::stable_sort(renderers.begin(), renderers.end(),
                     [&](const plat::Renderer* a, const plat::Renderer* b) {
                         if (a->sortingOrder() != b->sortingOrder())
                             return a->sortingOrder() < b->sortingOrder();
                         return fudge(a) > fudge(b);
                     });
    for (std::size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->setSortingOrder(base + static_cast<std::int32_t>(i));
}

ParticleEntity* BattleEntityBase::PlayParticle(BattleObjectType particleType, Callback onComplete,
                                               bool isAutoDespawn, float despawnTime, bool multiplication) {
    return PlayParticle(particleType, -1, std::move(onComplete), isAutoDespawn, despawnTime, multiplication);
}

ParticleEntity* BattleEntityBase::PlayParticle(BattleObjectType particleType, std::int32_t sortingOrder,
                                               Callback onComplete, bool isAutoDespawn, float despawnTime,
                                               bool multiplication) {
    // The position is read once, at the call, and passed on as a plain value.
    return PlayParticle(particleType, node().transform().position(), sortingOrder, std::move(onComplete),
                        isAutoDespawn, despawnTime, multiplication);
}

ParticleEntity* BattleEntityBase::PlayParticle(BattleObjectType particleType, plat::Vec3 position,
                                               std::int32_t sortingOrder, Callback onComplete,
                                               bool isAutoDespawn, float despawnTime, bool multiplication) {
    BattleManager* battle = ViewContext().battle;
    // Without a battle onComplete is dropped uncalled, so a caller that waits for it has to look
    // at the returned pointer.
    if (battle == nullptr) return nullptr;
    return battle->PlayParticle(particleType, position, sortingOrder, std::move(onComplete), isAutoDespawn,
                                despawnTime, multiplication);
}

void BattleEntityBase::PlayAudio(std::string_view audioName) {
    GameManager* game = GameManager::instance();
    AudioHandler* audio = game != nullptr ? game->Audio() : nullptr;
    if (audio != nullptr) audio->PlayAudio(audioName, 0.0f, false, 1.0f, 0.0f, 0.1f);
    // Reported even when there was no audio service to play it.
    BattleManager::ReportSound(audioName);
}

void BattleEntityBase::ResetTransformInfo(plat::Node& node, plat::Vec3 localPosition,
                                          plat::Vec3 localEulerAngles, bool hide) {
    plat::Transform& t = node.transform();
    t.setLocalPosition(localPosition);
    t.setLocalRotation(plat::Quat::fromEuler(localEulerAngles));
    t.setLocalScale({1.0f, 1.0f, 1.0f});
    // With hide false the active state is left alone; a hidden node is not shown again by this.
    if (hide) node.setActive(false);
}

void BattleEntityBase::SetRandomEulerAngles(plat::Random& random) {
    SetLocalEulerAngles(0.0f, 0.0f, random.range(0.0f, 180.0f));
}

void BattleEntityBase::LoadSprite(plat::SpriteRenderer* renderer, const std::string& spriteName) {
    // Leaving early keeps both the sprite and the colour untouched, and so does a missing loader.
    if (renderer == nullptr || spriteName.empty()) return;
    SpriteLoader* loader = SpriteLoader::instance();
    if (loader == nullptr) return;
    std::shared_ptr<const plat::Sprite> sprite = loader->GetSprite(spriteName, renderer);
    // The alpha is carried through both colour changes below, so a renderer that is half faded
    // stays half faded.
    plat::Color color = renderer->color();
    if (sprite == nullptr) {
        // The renderer's plain quad in grey shows where art is missing; each name is logged once.
        BattleManager* battle = BattleManager::getInstance();
        // The battle keeps the record of names already noted; without a battle there is none, and
        // every miss is logged.
        if (battle == nullptr || battle->NoteMissingSprite(spriteName))
            LogUtil::LogWarning("LoadSprite: no sprite " + spriteName + ", drawn as a grey quad");
        renderer->setSprite(nullptr);
        renderer->setColor({kMissingSpriteGrey, kMissingSpriteGrey, kMissingSpriteGrey, color.a});
        return;
    }
    // The grey is the mark of an earlier miss. Its value of 0.5 is exact in a float, so plain
    // equality recognises it: (0.5, 0.5, 0.5, 0.3) becomes (1, 1, 1, 0.3). A renderer tinted to
    // exactly this grey elsewhere turns white too, while other tints stay.
    if (color.r == kMissingSpriteGrey && color.g == kMissingSpriteGrey && color.b == kMissingSpriteGrey)
        renderer->setColor({1.0f, 1.0f, 1.0f, color.a});  // found again: its own colours back
    renderer->setSprite(std::move(sprite));
}

// This and the next three overloads only turn their arguments into a sprite name. If that name
// comes back empty, the current sprite stays.
void BattleEntityBase::LoadSprite(plat::SpriteRenderer* renderer, const Pieces* pieces) {
    LoadSprite(renderer, BattleHelper::GetPiecesSpriteName(pieces));
}

void BattleEntityBase::LoadSprite(plat::SpriteRenderer* renderer, PiecesType piecesType, std::int32_t level) {
    LoadSprite(renderer, BattleHelper::GetPiecesSpriteName(piecesType, level));
}

void BattleEntityBase::LoadSprite(plat::SpriteRenderer* renderer, const ItemBase* item) {
    LoadSprite(renderer, BattleHelper::GetPiecesSpriteName(item));
}

void BattleEntityBase::LoadSprite(plat::SpriteRenderer* renderer, ItemTypeEnum itemType, std::int32_t level) {
    LoadSprite(renderer, BattleHelper::GetPiecesSpriteName(itemType, level));
}

}  // namespace m3
