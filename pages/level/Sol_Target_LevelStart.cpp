/*
 * Fills a target with its count and icon, taking look and level id from the running battle rather
 * than from the caller. InitializeUI binds the parts once and must precede InitData. The colours
 * are looked up again on each InitData, so they follow the battle at that moment.
 */
#include "pages/level/Sol_Target_LevelStart.h"

#include "pages/level/LevelLook.h"
#include "pages/rewards/SolWidget.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

namespace m3 {

namespace {

struct CountColors {
    const char* text;
    const char* effect;  // shadow and outline
};
// Indexed by the value of LevelLook::OfBattle, so the order of the rows matters and a look has to
// lie between 0 and 2. Look 1, for example, paints #ffe3e3 text with a #6d0fcd effect.
constexpr std::array<CountColors, 3> kCountColors{{
    {"#f5ebcf", "#394f95"},
    {"#ffe3e3", "#6d0fcd"},
    {"#ffe3e3", "#730033"},
}};

}  // namespace

Sol_Target_LevelStart* Sol_Target_LevelStart::Initialization(const std::string& assetName, plat::Node* parent,
                                                             bool setDefaultTransformInfo, bool active,
                                                             const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_Target_LevelStart>(assetName, parent, setDefaultTransformInfo,
                                                            active, groupName, isPermanent);
}

void Sol_Target_LevelStart::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Img_Icon = SolWidget::Part<plat::Image>(node(), "Img_Icon");
    Txt_Count = SolWidget::Part<plat::Text>(node(), "Txt_Count");
}

void Sol_Target_LevelStart::InitData(MissionTypeEnum missionType, std::int32_t count) {
    MissionType = missionType;
    if (plat::Text* text = Txt_Count.get()) {
        DisplayExtensions::SetSimpleStr(*text, std::to_string(count));
        // Without a look to go by, the count is still written and keeps the colours it already
        // had.
        if (const std::optional<std::int32_t> look = LevelLook::OfBattle()) {
            const CountColors& colors = kCountColors[static_cast<std::size_t>(*look)];
            LevelLook::Paint(text, colors.text, colors.effect);
        }
    }
    // The chocolate icon depends on the level's chocolate kinds, so the running level is asked.
    LevelLook::SetSprite(Img_Icon.get(),
                         BattleHelper::GetMissionSpriteName(missionType, LevelLook::BattleLevelId()));
}

}  // namespace m3
