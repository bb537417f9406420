/*
 * Puts nodes on a canvas of their own at a chosen order, and keeps one particle effect for each
 * reference that a caller holds. The reference alone decides whether the effect is loaded, reused
 * or replaced.
 */
#include "pages/city/CityEffect.h"

#include "pages/rewards/SolWidget.h"

#include "ui/effects/ParticleEntity.h"

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"

namespace m3 {

void CityCanvasAt(plat::Node& node, int order) {
    plat::Canvas* canvas = node.getComponent<plat::Canvas>();
    if (!canvas) canvas = &node.addComponent<plat::Canvas>();
    // A canvas of its own takes no pointer hits without its own raycaster.
    if (!node.getComponent<plat::GraphicRaycaster>()) node.addComponent<plat::GraphicRaycaster>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(order);
}

void CityEffectAt(plat::Ref<plat::Node>& made, plat::Node* holder, const char* name, int order) {
    if (!holder) return;
    // Emptying the reference makes the alive() test below load an effect under the new holder.
    // Without it the old one could be taken for the effect wanted here.
    if (plat::Node* old = made.get(); old && old->parent() != holder) {
        old->destroy();
        made = {};
    }
    // If the template does not load, the reference stays empty and the next call tries again.
    if (!made.alive())
        if (plat::Node* fx = SolWidget::LoadTemplate(name, holder, {}, false))
            made = plat::Ref<plat::Node>(*fx);
    if (plat::Node* fx = made.get()) {
        CityCanvasAt(*fx, order);
        if (ParticleEntity* particles = fx->getComponent<ParticleEntity>()) {
            particles->SetSortingOrder(order);
            particles->PlayParticleSystem();
        }
    }
}

}  // namespace m3
