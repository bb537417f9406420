#pragma once

// The award pages' shared ground: where the widgets, titles and continue control stand for a given
// number of awards (the general page's twelve layouts, the purchase page's nine), the display order
// of awards by their item rows, the widget factory of a general award record, and the title's pop.
//
// Main thread only.

#include "data/ConfigTables.h"
#include "data/UserData.h"
#include "net/api/GeneralAwardData.h"

#include "core/util/CommonHelper.h"

#include "platform/base/Math.h"

#include <cstddef>
#include <vector>

namespace m3::plat {
class Node;
}

namespace m3::ui {
class AwardObjBase;
}

namespace m3 {

struct GeneralAwardPageLayoutData {
    std::vector<plat::Vec2> AwardPos;  // under the page's award node, in display order
    plat::Vec3 AwardScale{1.0f, 1.0f, 1.0f};
    plat::Vec2 TitlePos;
    plat::Vec2 SpecialTitlePos;  // also the ribbon's holder
    plat::Vec2 DesPos;
    plat::Vec2 ContinuePos;
};

struct PurchaseSuccessAwardPageLayoutData {
    std::vector<plat::Vec2> AwardPos;  // the first is the large top slot
    plat::Vec3 GoldScale{1.0f, 1.0f, 1.0f};
    plat::Vec3 ItemScale{1.0f, 1.0f, 1.0f};
    plat::Vec2 TitlePos;
    plat::Vec2 ContinuePos;
};

using ShownAward = AwardConfig<Award, ConfigItem>;

class AwardPageLayout {
public:
    AwardPageLayout() = delete;

    // Entry k is the page for k + 1 awards; every call builds a fresh table.
    static std::vector<GeneralAwardPageLayoutData> GeneralLayouts();
    static std::vector<PurchaseSuccessAwardPageLayoutData> PurchaseLayouts();

    // The index of the layout for that many awards in a table of `layouts` entries (0 for none).
    static std::size_t LayoutIndex(std::size_t awards, std::size_t layouts);

    // Display order: item types 8 down to 3, then 9, then types 2 and lower by sub-type (higher
    // first, then the higher type). Types past 9 stand with 3 to 8 by type, so the order is total.
    static bool ShowsBefore(const ConfigItem& a, const ConfigItem& b);
    // The awards the item table knows, with their rows, in display order (equal ones in list order).
    static std::vector<ShownAward> Sorted(const std::vector<Award>& awards);

    // The widget of one award under parent, shown without its effect; none for a show type the record
    // does not know or a template that cannot be had. count: how many awards the page shows.
    static ui::AwardObjBase* CreateAwardObj(const GeneralAwardData& data, const Award& award,
                                            plat::Node* parent, plat::Vec3 scale, std::size_t count);

    // The title's pop: to 1.1 in 0.2 s, to 0.95 in 0.1 s, to 1 in 0.1 s.
    static void PlayTitleAnimation(plat::Node& text);

    // A UI node's local position (anchored where it has a rect), z 0.
    static void Place(plat::Node* node, plat::Vec2 position);
};

}  // namespace m3
