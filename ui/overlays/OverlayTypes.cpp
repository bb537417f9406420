/*
 * Binds each overlay class to the name string by which templates refer to it.
 */
#include "ui/overlays/OverlayTypes.h"

#include "ui/overlays/Permanent_AwardPreview.h"
#include "ui/overlays/Permanent_BattleLoading.h"
#include "ui/overlays/Permanent_CircleLoading.h"
#include "ui/overlays/Permanent_FloatAwards.h"
#include "ui/overlays/Permanent_FloatTips.h"
#include "ui/overlays/Permanent_Shade.h"
#include "ui/overlays/Permanent_SliderLoading.h"
#include "ui/overlays/Permanent_Tips.h"

#include "platform/registry/TypeRegistry.h"

namespace m3::ui {

// The strings are spelled out apart from the class names, so a renamed class has to keep its
// string for templates to find it.
void registerOverlayTypes(plat::TypeRegistry& types) {
    types.add<Permanent_Shade>("Permanent_Shade");
    types.add<Permanent_CircleLoading>("Permanent_CircleLoading");
    types.add<Permanent_SliderLoading>("Permanent_SliderLoading");
    types.add<Permanent_BattleLoading>("Permanent_BattleLoading");
    types.add<Permanent_Tips>("Permanent_Tips");
    types.add<Permanent_FloatTips>("Permanent_FloatTips");
    types.add<Permanent_AwardPreview>("Permanent_AwardPreview");
    // An entry inside the award bubble; Permanent_AwardPreview looks for it on its template and
    // adds it if absent.
    types.add<Sol_Award_Preview>("Sol_Award_Preview");
    types.add<Permanent_FloatAwards>("Permanent_FloatAwards");
}

}  // namespace m3::ui
