/*
 * Puts a button and a portal effect on a canvas of their own and passes taps to a stored action.
 * The holder and the button must be bound by InitializeUI before InitData can fill them; Bind sees
 * to that itself.
 */
#include "pages/city/Sol_JumpChapter.h"

#include "pages/rewards/SolWidget.h"

#include "ui/effects/ParticleEntity.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"

namespace m3 {

Sol_JumpChapter* Sol_JumpChapter::Initialization(const std::string& assetName, plat::Node* parent,
                                                 bool setDefaultTransformInfo, bool active,
                                                 const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_JumpChapter>(assetName, parent, setDefaultTransformInfo, active,
                                                      groupName, isPermanent);
}

Sol_JumpChapter* Sol_JumpChapter::Bind(plat::Node& node) {
    Sol_JumpChapter* gateway = node.getComponent<Sol_JumpChapter>();
    if (!gateway) gateway = &node.addComponent<Sol_JumpChapter>();
    gateway->InitializeUI();
    return gateway;
}

void Sol_JumpChapter::InitializeUI() {
    // A second pass would add OnJumpClick to the button again, and one tap would then run the
    // action twice.
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Tran_EffectJumpChapter = SolWidget::PartNode(node(), "Tran_EffectJumpChapter");
    Btn_JumpChapter = SolWidget::Part<plat::Button>(node(), "Btn_JumpChapter");
    if (plat::Button* button = Btn_JumpChapter.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_JumpChapter::OnJumpClick));
}

void Sol_JumpChapter::InitData(int sortingOrder, std::function<void()> call) {
    plat::Canvas* canvas = node().getComponent<plat::Canvas>();
    if (!canvas) canvas = &node().addComponent<plat::Canvas>();
    // Its own canvas needs its own raycaster for the button to take taps.
    if (!node().getComponent<plat::GraphicRaycaster>()) node().addComponent<plat::GraphicRaycaster>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(sortingOrder);
    plat::Node* holder = Tran_EffectJumpChapter.get();
    // Loads an effect only when none is alive, so repeated fills don't stack effects in the
    // holder.
    if (holder && !_fxGo.alive()) {
        if (plat::Node* fx = SolWidget::LoadTemplate(kPortalEffect, holder, {}, false)) {
            _fxGo = plat::Ref<plat::Node>(*fx);
            if (ParticleEntity* particles = fx->getComponent<ParticleEntity>()) {
                // One above the canvas: with a sortingOrder of 10 the particles sort at 11, in
                // front of the button.
                particles->SetSortingOrder(sortingOrder + 1);
                particles->PlayParticleSystem();
            }
        }
        holder->setSiblingIndex(1);
    }
    // The click listener reads this member at each tap, so a new action needs no new listener; an
    // empty one makes taps do nothing.
    _jumpHandler = std::move(call);
    if (plat::Button* button = Btn_JumpChapter.get()) button->node().setSiblingIndex(0);
}

void Sol_JumpChapter::OnJumpClick() {
    if (_jumpHandler) _jumpHandler();
}

}  // namespace m3
