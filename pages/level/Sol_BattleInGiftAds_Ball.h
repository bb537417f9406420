#pragma once

// Sol_BattleInGiftAds_Ball: the small ball an advert gift flies on, from the gift box to where
// the gift lands: a trail effect and the gift's picture (extra moves, a special piece, a booster).
//
// Main thread only.

#include "battle/BattleHelper.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <string>

namespace m3 {

class Sol_BattleInGiftAds_Ball : public plat::Cloneable<Sol_BattleInGiftAds_Ball> {
public:
    static constexpr const char* TEMPLATE = "Sol_BattleInGiftAds_Ball";
    static constexpr const char* TRAIL_EFFECT = "fx_guanneiguanggao_tuowei";
    static constexpr std::int32_t MAX_STEP_PICTURE = 5;  // "prop_add5_big" stands for 5 and more

    Sol_BattleInGiftAds_Ball() = default;
    // A copy (an instantiated template) starts unbound: the parts are the original's.
    Sol_BattleInGiftAds_Ball(const Sol_BattleInGiftAds_Ball& other)
        : plat::Cloneable<Sol_BattleInGiftAds_Ball>(other) {}

    // The widget made from its template under parent; none (logged) when it cannot be loaded.
    static Sol_BattleInGiftAds_Ball* Initialization(plat::Node* parent, bool setDefaultTransformInfo = true,
                                                    bool active = true);

    void InitializeUI();
    void InitDataSteps(std::int32_t steps, int sortingOrder);
    void InitDataChess(PiecesEffectType type, int sortingOrder);
    void InitDataItem(const std::string& icon, int sortingOrder);

    // The picture asked for last (the sprite may be missing from the atlas; the name stays).
    const std::string& IconName() const { return _iconName; }
    static std::string StepsIconName(std::int32_t steps);

    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Image> Img_Icon;

private:
    void ShowTrail(int sortingOrder);
    void ShowIcon(const std::string& sprite, int sortingOrder);

    bool _hasLoadUI = false;
    plat::Ref<plat::Node> _trail;
    std::string _iconName;
};

}  // namespace m3
