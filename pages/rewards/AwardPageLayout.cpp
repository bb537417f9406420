/*
 * Supplies the award pages with position tables, display order and ready-placed widgets. A page
 * sorts its awards, picks a layout through LayoutIndex, and creates each widget with that layout's
 * scale. CreateAwardObj leaves a widget in its starting state, hidden in place or at its fly-in
 * point, so the page must still run the entrance. The class holds no state; tables are rebuilt on
 * each call.
 */
#include "pages/rewards/AwardPageLayout.h"

#include "pages/rewards/PackAwardWidgets.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/Sol_Award.h"

#include "data/ConfigUtil.h"
#include "ui/overlays/AwardObjBase.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <tuple>

namespace m3 {

namespace {

using Row = std::vector<plat::Vec2>;

// Takes head by value, so the shared base rows stay unchanged and can be joined again with another
// tail.
Row Join(Row head, const Row& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The four last numbers are heights only; title, special title, description and continue control
// are all centred at x = 0.
GeneralAwardPageLayoutData General(Row awards, float scale, float title, float special, float des,
                                   float next) {
    return {std::move(awards), {scale, scale, scale}, {0, title}, {0, special}, {0, des}, {0, next}};
}

// A rank that orders as the display comparison does: smaller first.
std::tuple<int, int, int> RankOf(const ConfigItem& row) {
    // Tuples compare left to right, so the first number picks the group and the negated ones put
    // higher values first. Type 8 gives (0, -8, 0), type 3 gives (0, -3, 0), type 9 gives (1, 0,
    // 0), and type 2 with sub-type 5 gives (2, -5, -2), which is the order they are shown in.
    if (row.Type <= 2) return {2, -row.SubType, -row.Type};
    if (row.Type == 9) return {1, 0, 0};
    return {0, -row.Type, 0};
}

}  // namespace

std::vector<GeneralAwardPageLayoutData> AwardPageLayout::GeneralLayouts() {
    // Two full rows of three, the base for seven to nine awards; a last row of one, two or three
    // at -175 completes it, as in 6 + 2 = 8.
    const Row three7 = {{-310, 375}, {0, 375}, {310, 375}, {-310, 100}, {0, 100}, {310, 100}};
    // Three full rows, the base for ten to twelve awards. Rows are 280 apart, so the last one
    // falls at -325 and the continue control moves down from -680 to -735.
    const Row three10 = {{-310, 515}, {0, 515},    {310, 515}, {-310, 235}, {0, 235},
                         {310, 235},  {-310, -45}, {0, -45},   {310, -45}};
    // The position in this list is the lookup key, so entries must stay in order of award count,
    // and each must hold as many positions as the count it serves.
    return {
        General({{0, 100}}, 1.5f, 530, 475, -120, -680),
        General({{-160, 100}, {160, 100}}, 1, 530, 475, -120, -680),
        General({{-310, 100}, {0, 100}, {310, 100}}, 1, 530, 475, -120, -680),
        General({{-160, 230}, {160, 230}, {-160, -40}, {160, -40}}, 1, 580, 540, -250, -680),
        General({{-310, 230}, {0, 230}, {310, 230}, {-160, -40}, {160, -40}}, 1, 580, 540, -250, -680),
        General({{-310, 230}, {0, 230}, {310, 230}, {-310, -40}, {0, -40}, {310, -40}}, 1, 580, 540, -250,
                -680),
        General(Join(three7, {{0, -175}}), 1, 700, 650, -380, -680),
        General(Join(three7, {{-160, -175}, {160, -175}}), 1, 700, 650, -380, -680),
        General(Join(three7, {{-310, -175}, {0, -175}, {310, -175}}), 1, 700, 650, -380, -680),
        General(Join(three10, {{0, -325}}), 1, 770, 720, -515, -735),
        General(Join(three10, {{-160, -325}, {160, -325}}), 1, 770, 720, -515, -735),
        General(Join(three10, {{-310, -325}, {0, -325}, {310, -325}}), 1, 770, 720, -515, -735),
    };
}

std::vector<PurchaseSuccessAwardPageLayoutData> AwardPageLayout::PurchaseLayouts() {
    // The first award takes this slot from two awards on; a single award stands lower, at 160.
    const plat::Vec2 top{0, 323};
    // Row k holds k + 1 positions, for example 1 + 2 + 3 = 6 in the sixth. Inserting or reordering
    // rows would shift what LayoutIndex selects.
    const Row rows[] = {
        {{0, 160}},
        {top, {0, 28}},
        {top, {-120, -28}, {120, -28}},
        {top, {-240, -28}, {0, -28}, {240, -28}},
        {top, {-360, -28}, {-120, -28}, {120, -28}, {360, -28}},
        {top, {-120, -28}, {120, -28}, {-240, -290}, {0, -290}, {240, -290}},
        {top, {-120, -28}, {120, -28}, {-360, -290}, {-120, -290}, {120, -290}, {360, -290}},
        {top, {-240, -28}, {0, -28}, {240, -28}, {-360, -290}, {-120, -290}, {120, -290}, {360, -290}},
        {top,
         {-360, -28},
         {-120, -28},
         {120, -28},
         {360, -28},
         {-360, -290},
         {-120, -290},
         {120, -290},
         {360, -290}},
    };
    std::vector<PurchaseSuccessAwardPageLayoutData> layouts;
    // Scales, title and continue control are the same for all counts; only the positions differ.
    for (const Row& row : rows) layouts.push_back({row, {1, 1, 1}, {1, 1, 1}, {0, 640}, {0, -680}});
    return layouts;
}

std::size_t AwardPageLayout::LayoutIndex(std::size_t awards, std::size_t layouts) {
    // The zero test comes first because subtracting 1 from an unsigned 0 would wrap to a huge
    // index. With 12 layouts, 5 awards give 4 and 15 awards give 11. An empty table also gives 0,
    // so the caller needs at least one layout before indexing.
    return std::min(awards, layouts) == 0 ? 0 : std::min(awards, layouts) - 1;
}

// Comparing ranks with < gives the strict ordering std::stable_sort requires: rows of equal rank
// are before each other in neither direction.
bool AwardPageLayout::ShowsBefore(const ConfigItem& a, const ConfigItem& b) {
    return RankOf(a) < RankOf(b);
}

std::vector<ShownAward> AwardPageLayout::Sorted(const std::vector<Award>& awards) {
    // Items without a row drop out here, so the result can be shorter than the input; take the
    // layout's count from the result.
    std::vector<ShownAward> shown = CommonHelper::AwardToAwardConfig(awards, ConfigUtil::ConfigItemData());
    std::stable_sort(shown.begin(), shown.end(), [](const ShownAward& a, const ShownAward& b) {
        return ShowsBefore(a.Config, b.Config);
    });
    return shown;
}

ui::AwardObjBase* AwardPageLayout::CreateAwardObj(const GeneralAwardData& data, const Award& award,
                                                  plat::Node* parent, plat::Vec3 scale, std::size_t count) {
    const bool inPlace = data.ShowType == EGeneralAwardShowType::AppearInPlace;
    // Refuses an unknown show type before a widget is created, so there is nothing to remove.
    if (!inPlace && data.ShowType != EGeneralAwardShowType::FlyIn) return nullptr;
    ui::AwardObjBase* widget = nullptr;
    if (data.Kind == EGeneralAwardKind::EndlessMode) {
        Sol_Award_EndlessMode* endless =
            Sol_Award_EndlessMode::Initialization("Sol_Award_EndlessMode", parent);
        // The second argument is true only for a single award that appears in place.
        if (endless) endless->InitData(award, inPlace && count < 2, true);
        widget = endless;
    } else {
        Sol_Award* general = Sol_Award::Initialization("Sol_Award", parent);
        if (general) general->InitData(award, ui::AwardObjBase::NO_EFFECT, ui::AwardObjBase::DEFAULT_EFFECT);
        widget = general;
    }
    if (!widget) return nullptr;
    plat::Node& node = widget->node();
    if (inPlace) {
        SolWidget::SetLocalPosition(node, {0, 0, 0});
        node.transform().setLocalScale(scale * data.EndScaleCoefficient);
        // The root already has its final scale while the animation node starts at 0, so the widget
        // stays invisible until an entrance such as awardpage::ZoomIn grows that node.
        if (plat::Node* ani = widget->Transform_Animation()) ani->transform().setLocalScale({0, 0, 0});
    } else {
        // The start point is in world space, while the widget is placed in its parent's space.
        // Without a parent the two are taken as the same.
        const plat::Vec3 start =
            parent ? parent->transform().inverseTransformPoint(data.FlyInStartPos) : data.FlyInStartPos;
        SolWidget::SetLocalPosition(node, start);
        // Only the general kind multiplies in the page's scale: with a page scale of 1.5 and a
        // start scale of 0.4 it begins at 0.6, other kinds at 0.4.
        const bool ownScale = data.Kind == EGeneralAwardKind::General;
        node.transform().setLocalScale(
            ownScale ? scale * data.FlyInStartScale
                     : plat::Vec3{data.FlyInStartScale, data.FlyInStartScale, data.FlyInStartScale});
    }
    return widget;
}

void AwardPageLayout::PlayTitleAnimation(plat::Node& text) {
    plat::Tweens& tweens = plat::Tweens::of(text.platform());
    // Stops a pop still running on this text, so two sequences do not fight over its scale. The
    // setTarget call below is what lets the next call find this one.
    tweens.killTarget(text);
    tweens.sequence()
        .append(tweens.scale(text, 1.1f, 0.2))
        .append(tweens.scale(text, 0.95f, 0.1))
        .append(tweens.scale(text, 1.0f, 0.1))
        .setTarget(text);
}

void AwardPageLayout::Place(plat::Node* node, plat::Vec2 position) {
    if (node) SolWidget::SetLocalPosition(*node, {position.x, position.y, 0});
}

}  // namespace m3
