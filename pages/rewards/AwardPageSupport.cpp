/*
 * Provides the small steps award pages build their entrances from: text and visibility helpers,
 * effects, clips, sounds and timed sequences. Most helpers accept null parts and do nothing, so a
 * page need not test its template first. The timed ones run on unscaled time and are bound to an
 * owner object, so they end with it.
 */
#include "pages/rewards/AwardPageSupport.h"

#include "pages/rewards/AwardPageLayout.h"
#include "pages/rewards/SolWidget.h"

#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/AwardObjBase.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animation.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3::awardpage {

void InputHold::Set(bool on) {
    // Repeated calls stop here, so each block is matched by one release. No destructor frees it;
    // the page must call Set(false) itself.
    if (on_ == on) return;
    on_ = on;
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(on);
}

void Show(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}

void ClearText(plat::Text* text) {
    if (text) DisplayExtensions::SetSimpleStr(*text, "");
}

void SetTitle(plat::Text* text, const std::string& key) {
    if (!text) return;
    text->node().setActive(true);
    DisplayExtensions::SetStr(*text, key);
    AwardPageLayout::PlayTitleAnimation(text->node());
}

void ScaleAndFade(plat::Text* text, float v) {
    if (!text) return;
    text->node().transform().setLocalScale({v, v, v});
    // Reads the colour back so that only alpha changes and the tint is kept.
    plat::Color c = text->color();
    c.a = v;
    text->setColor(c);
}

ParticleEntity* LoadEffectUnder(const char* name, plat::Node* parent, std::int32_t order, bool setMinimum,
                                plat::Vec3 position) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources || !parent) return nullptr;
    ParticleEntity* effect = LoadEffect(*resources, name, parent, order, setMinimum, position);
    if (effect) SolWidget::SetLocalPosition(effect->node(), position);  // a rect's anchor would undo it
    return effect;
}

bool PlayClip(plat::Node* node, const char* clip) {
    plat::Animation* clips = node ? node->getComponent<plat::Animation>() : nullptr;
    // Looks the clip up before playing, so a node without it simply yields false.
    return clips && clips->clip(clip) && clips->play(clip);
}

void PlaySound(const char* name) {
    GameManager* game = GameManager::instance();
    if (game && game->Audio()) game->Audio()->PlayAudio(name, 0.0f, false, 1.0f, 0.0f, 0.1f);
}

plat::SequenceHandle StepInTurn(plat::Object& owner, std::size_t count, double step,
                                std::function<void(std::size_t)> each, std::function<void()> done) {
    plat::SequenceHandle steps = plat::Tweens::of(owner.platform()).sequence();
    // All callbacks share one function object, so any state it carries persists from step to step
    // and lives as long as the sequence.
    auto shared = std::make_shared<std::function<void(std::size_t)>>(std::move(each));
    for (std::size_t i = 0; i < count; ++i) {
        steps.appendCallback([shared, i] { (*shared)(i); });
        // With 3 steps of 0.1 s, each runs at 0, 0.1 and 0.2 s and done at 0.3 s. With a count of
        // 0, done comes without a wait.
        steps.appendInterval(step);
    }
    steps.appendCallback([done = std::move(done)] {
        if (done) done();
    });
    // Unscaled time keeps the entrance running when game time is slowed or paused.
    steps.setUpdate(plat::TimeBase::Unscaled);
    steps.setTarget(owner);
    return steps;
}

plat::SequenceHandle Bounce(plat::Object& owner, plat::Node& node, std::function<void()> done) {
    plat::Tweens& tweens = plat::Tweens::of(owner.platform());
    // Set at once and not by the first tween, so the node does not flash at full size before the
    // sequence starts.
    node.transform().setLocalScale({0, 0, 0});
    plat::SequenceHandle bounce = tweens.sequence();
    bounce.append(tweens.scale(node, 1.15f, 0.14))
        .append(tweens.scale(node, 0.98f, 0.1))
        .append(tweens.scale(node, 1.03f, 0.1))
        .append(tweens.scale(node, 1.0f, 0.13))
        .appendCallback([done = std::move(done)] {
            if (done) done();
        });
    bounce.setUpdate(plat::TimeBase::Unscaled);
    bounce.setTarget(owner);
    return bounce;
}

bool ZoomIn(ui::AwardObjBase& widget, bool withEffect) {
    // Tested before anything changes; on false no tween was started, and the caller has to show
    // the award some other way.
    if (!widget.Transform_Animation()) {
        LogUtil::LogError("0 没有Animation节点，没有播放相应的动画");
        return false;
    }
    Grow(widget, 0.0f, 1.0f, 0.25, plat::Ease::OutBack, [withEffect](ui::AwardObjBase& w, float v) {
        // The node is fetched anew on each step, so no pointer to it is kept between steps. The
        // ease overshoots, so v passes above 1 before settling, for the effect as well.
        if (plat::Node* ani = w.Transform_Animation()) ani->transform().setLocalScale({v, v, v});
        if (withEffect) w.SetEffectScale(v, v, v, true);
    });
    return true;
}

}  // namespace m3::awardpage
