/*
 * Shows the awards of one kind as a small icon grid, with a duration and a clock for the timed
 * kinds. InitData comes first and sets the kind, icons and time; SetSize then uses that kind and
 * those icons to place the group among its neighbours. Icons found in the layout and icons made
 * later share one pool, which only grows. Missing views are mostly skipped, so a layout without a
 * clock or a grid still fills.
 */
#include "pages/store/Sol_GoldStoreItemAward.h"

#include "pages/rewards/BadgeWidgets.h"

#include "ui/framework/MyGridLayoutGroup.h"

#include "core/util/CommonHelper.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <array>
#include <optional>

namespace m3 {

namespace {

// One layout entry: where the group sits in the row, how large its background is, and how its icon
// grid is set.
struct GroupPlace {
    plat::Vec2 position;
    plat::Vec2 bgSize;
    std::optional<plat::Vec2> spacing;  // none: left as it is
    int constraintCount;                // 0: left as it is
};

// By the number of groups shown (1..3) and the group's index.
const GroupPlace* PlaceOf(std::size_t total, std::size_t index) {
    // The tables are static, so the returned pointer stays valid after the call. As an example,
    // the second of two groups (total 2, index 1) gets position (180, -5), a 270 by 277
    // background, spacing (25, 0) and a constraint count of 2.
    static const std::array<GroupPlace, 1> one{{{{-13, -5}, {660, 277}, plat::Vec2{60, 0}, 3}}};
    static const std::array<GroupPlace, 2> two{
        {{{-163, -5}, {360, 277}, plat::Vec2{60, 30}, 2}, {{180, -5}, {270, 277}, plat::Vec2{25, 0}, 2}}};
    static const std::array<GroupPlace, 3> three{{{{-203, -5}, {280, 277}, plat::Vec2{25, 30}, 2},
                                                  {{55, -5}, {230, 277}, plat::Vec2{0, 0}, 2},
                                                  {{245, -5}, {140, 277}, std::nullopt, 0}}};
    if (total == 1 && index < one.size()) return &one[index];
    if (total == 2 && index < two.size()) return &two[index];
    if (total == 3 && index < three.size()) return &three[index];
    // Reached for a total of 0 or above 3, or an index not below the total; SetSize then logs an
    // error and changes nothing.
    return nullptr;
}

void SizeOf(plat::Node& node, plat::Vec2 size) {
    if (auto* rect = node.getComponent<plat::RectTransform>()) rect->setSizeDelta(size);
}

}  // namespace

void Sol_GoldStoreItemAward::DeclareViews(SolViewTable& v) {
    v.DeclareView("Img_Bg", "Img_Bg", Img_Bg);
    v.DeclareView("Tran_Award", "Img_Bg/Tran_Award", Tran_Award);
    v.DeclareView("Txt_PropsTime", "Img_Bg/Txt_PropsTime", Txt_PropsTime);
    v.DeclareView("Tran_AwardCloc", "Img_Bg/Txt_PropsTime/Tran_AwardCloc", Tran_AwardCloc);
}

void Sol_GoldStoreItemAward::OnLoadedUIObj() {
    // The clock is taken from the holder's first child and shown at half size; with no child
    // there, the reference stays empty and later steps pass it by.
    if (plat::Node* holder = Tran_AwardCloc.get(); holder && holder->childCount() > 0) {
        Sol_Clock_Yellow* made = Sol_Clock_Yellow::Bind(holder->child(0));
        made->node().transform().setLocalScale({0.5F, 0.5F, 1.0F});
        clock = plat::Ref<Sol_Clock_Yellow>(*made);
    }
    if (plat::Node* icons = Tran_Award.get()) {
        for (std::size_t i = 0; i < icons->childCount(); ++i)
            if (icons->child(i).getComponent<Sol_Award_GoldStore>())
                sols.emplace_back(*Sol_Award_GoldStore::Bind(icons->child(i)));
        // Without a grid component SetSize still places and scales the group but leaves spacing
        // and constraint count alone.
        if (auto* grid = icons->getComponent<MyGridLayoutGroup>())
            group = plat::Ref<MyGridLayoutGroup>(*grid);
    }
}

void Sol_GoldStoreItemAward::InitData(EGoldStoreItemAwardType kind, const std::vector<Award>& awards) {
    InitializeUI();
    type = kind;
    // Awards past the fourth get no icon: six awards fill four.
    const std::size_t shown = std::min(awards.size(), kMaxIcons);
    std::size_t i = 0;
    for (; i < shown; ++i) {
        if (i >= sols.size()) {
            Sol_Award_GoldStore* made =
                Sol_Award_GoldStore::Initialization("Sol_Award_GoldStore", Tran_Award.get());
            if (!made) break;
            sols.emplace_back(*made);
        }
        Sol_Award_GoldStore* icon = sols[i].get();
        // An icon that is gone loses its award for this fill; the award does not move on to the
        // next icon.
        if (!icon) continue;
        icon->node().setActive(true);
        icon->InitData(awards[i]);
    }
    // Only icons past those filled are hidden: a kept icon is not switched off and on again.
    for (; i < sols.size(); ++i)
        if (sols[i].alive()) sols[i]->node().setActive(false);
    plat::Text* time = Txt_PropsTime.get();
    if (!time) return;
    // The clock sits under the time text in the layout, so hiding the text hides the clock as
    // well.
    if (kind == EGoldStoreItemAwardType::Normal || awards.empty()) {
        time->node().setActive(false);
        return;
    }
    time->node().setActive(true);
    // The first award's count stands for the whole group, so only one duration is shown however
    // many icons there are.
    CommonHelper::SetPropStr(*time, awards.front().Id, awards.front().Count);
    if (Sol_Clock_Yellow* c = clock.get()) {
        // A clock already on and looping loops on: a refill does not restart it.
        const bool looping = c->node().activeSelf() && c->State() == EClockState::Loop;
        // The looping test above has to come before this line, since afterwards the clock would
        // count as on in every case.
        c->node().setActive(true);
        if (!looping) c->SetLoopState();
    }
    SolWidget::SetLocalPosition(time->node(),
                                {kind == EGoldStoreItemAwardType::InfiniteProp ? 28.0F : 0.0F, -95.0F, 0.0F});
}

// Call after InitData: the icon offset depends on the kind, and icons made during the fill need
// their scale set here.
void Sol_GoldStoreItemAward::SetSize(std::size_t total, std::size_t index) {
    InitializeUI();
    const GroupPlace* place = PlaceOf(total, index);
    if (!place) {
        LogUtil::LogError("Sol_GoldStoreItemAward SetSize error, total = " + std::to_string(total));
        return;
    }
    SolWidget::SetLocalPosition(node(), {place->position.x, place->position.y, 0.0F});
    if (plat::Image* bg = Img_Bg.get()) SizeOf(bg->node(), place->bgSize);
    if (MyGridLayoutGroup* grid = group.get()) {
        // The third of three groups has no spacing and a count of 0, so its grid keeps the
        // settings it had.
        if (place->spacing) grid->setSpacing(*place->spacing);
        if (place->constraintCount > 0) grid->setConstraintCount(place->constraintCount);
    }
    const float scale = total == 1 ? 1.2F : 1.0F;
    // Hidden icons are scaled too, so they already fit if a later fill shows them in the same
    // layout.
    for (auto& icon : sols)
        if (icon.alive()) icon->node().transform().setLocalScale({scale, scale, 1.0F});
    plat::Node* icons = Tran_Award.get();
    if (!icons) return;
    // Settles the place of a lone lives group, which the switch below does not move; the other two
    // kinds are moved again there.
    if (total == 1) SolWidget::SetLocalPosition(*icons, {0, 0, 0});
    switch (type) {
        case EGoldStoreItemAwardType::Normal: SolWidget::SetLocalPosition(*icons, {-8, 0, 0}); break;
        case EGoldStoreItemAwardType::InfiniteProp: SolWidget::SetLocalPosition(*icons, {-2, 28, 0}); break;
        case EGoldStoreItemAwardType::InfiniteEnergy:
            if (total == 3 && index == 2) {
                SolWidget::SetLocalPosition(*icons, {0, 28, 0});
                // The narrowest place, 140 wide, shows its time without the clock. InitData
                // switches the clock on at each fill, so it has to be hidden again here.
                if (Sol_Clock_Yellow* c = clock.get()) c->node().setActive(false);
            }
            break;
    }
}

}  // namespace m3
