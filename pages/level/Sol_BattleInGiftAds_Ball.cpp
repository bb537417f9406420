/*
 * Dresses a gift ball with a trail and a picture. The InitData variants differ only in how they
 * choose the sprite name; each then runs ShowTrail and ShowIcon, with the icon one sorting step
 * above the trail. InitializeUI must have bound the parts first, as both helpers skip a part that
 * is not alive.
 */
#include "pages/level/Sol_BattleInGiftAds_Ball.h"

#include "battle/BattleHelper.h"
#include "pages/level/LevelWidgets.h"
#include "pages/rewards/SolWidget.h"

#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/util/DisplayUtil.h"

#include <algorithm>

namespace m3 {

Sol_BattleInGiftAds_Ball* Sol_BattleInGiftAds_Ball::Initialization(plat::Node* parent,
                                                                   bool setDefaultTransformInfo,
                                                                   bool active) {
    return SolWidget::Initialization<Sol_BattleInGiftAds_Ball>(TEMPLATE, parent, setDefaultTransformInfo,
                                                               active, "", false);
}

void Sol_BattleInGiftAds_Ball::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Tran_Effect = SolWidget::PartNode(node(), "Tran_Effect");
    Img_Icon = SolWidget::Part<plat::Image>(node(), "Img_Icon");
}

// Clamps the count to the pictures from 1 to MAX_STEP_PICTURE: 0 gives "prop_add1_big", 3 gives
// "prop_add3_big" and 7 gives "prop_add5_big".
std::string Sol_BattleInGiftAds_Ball::StepsIconName(std::int32_t steps) {
    return "prop_add" + std::to_string(std::clamp<std::int32_t>(steps, 1, MAX_STEP_PICTURE)) + "_big";
}

void Sol_BattleInGiftAds_Ball::InitDataSteps(std::int32_t steps, int sortingOrder) {
    ShowTrail(sortingOrder);
    ShowIcon(StepsIconName(steps), sortingOrder + 1);
}

void Sol_BattleInGiftAds_Ball::InitDataChess(PiecesEffectType type, int sortingOrder) {
    ShowTrail(sortingOrder);
    ShowIcon(
        BattleHelper::GetPiecesSpriteName(PiecesType::PiecesType_None, type, ItemTypeEnum::ItemType_None, 0),
        sortingOrder + 1);
}

void Sol_BattleInGiftAds_Ball::InitDataItem(const std::string& icon, int sortingOrder) {
    ShowTrail(sortingOrder);
    ShowIcon(icon, sortingOrder + 1);
}

void Sol_BattleInGiftAds_Ball::ShowTrail(int sortingOrder) {
    if (!Tran_Effect.alive()) return;
    if (!_trail.alive()) {  // a reused ball keeps its trail
        ResourceManager* resources = ResourceManager::instance();
        ParticleEntity* trail = resources ? LoadEffect(*resources, TRAIL_EFFECT, Tran_Effect.get()) : nullptr;
        // A failed load leaves _trail empty, so the icon still shows and the next InitData tries
        // the load again.
        if (!trail) return;
        _trail = plat::Ref<plat::Node>(trail->node());
    }
    _trail->setActive(true);
    DisplayUtil::SetRendererSortingOrder(_trail.get(), sortingOrder, true, false);
}

void Sol_BattleInGiftAds_Ball::ShowIcon(const std::string& sprite, int sortingOrder) {
    // Stored before the image check, so IconName answers even when no image is bound.
    _iconName = sprite;
    if (!Img_Icon.alive()) return;
    Img_Icon->node().setActive(true);
    LevelLook::SetSprite(Img_Icon.get(), sprite);
    // The order passed in is the trail's plus one: with a sortingOrder of 20 the trail gets 20 and
    // the icon 21.
    levelview::OwnCanvas(&Img_Icon->node(), true, sortingOrder);
}

}  // namespace m3
