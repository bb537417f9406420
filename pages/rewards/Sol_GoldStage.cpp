/*
 * Fills the badge from a level type and id, and can be called again for another level.
 */
#include "pages/rewards/Sol_GoldStage.h"

#include "pages/rewards/WidgetLook.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

namespace m3 {

namespace {

constexpr std::array<const char*, 3> kStages{"gold_stage_bg1", "gold_stage_bg2", "gold_stage_bg3"};

}  // namespace

void Sol_GoldStage::DeclareViews(SolViewTable& v) {
    v.DeclareView("Img_Stage", "Img_Stage", Img_Stage);
    v.DeclareView("Txt_LevelId", "Txt_LevelId", Txt_LevelId);
}

void Sol_GoldStage::InitData(ELevelType levelType, std::int32_t levelId) {
    // A level type without a look keeps the current picture. The look is used directly as an index
    // into kStages, so it must be 0, 1 or 2.
    if (const std::optional<std::int32_t> look = WidgetLook::Of(levelType))
        WidgetLook::SetSprite(Img_Stage.get(), kStages[static_cast<std::size_t>(*look)]);
    if (plat::Text* text = Txt_LevelId.get()) DisplayExtensions::SetSimpleStr(*text, std::to_string(levelId));
}

}  // namespace m3
