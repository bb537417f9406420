/*
 * Builds a list of badge items with ids from 1 up to the configured count and reports the one the
 * player taps. InitList wires each Sol_TeamBadge to SelectBadge through a stored callback, so an
 * item knows its own id but not the page's state. SelectBadge moves the mark, broadcasts the id
 * and closes the page, while _selectId holds the current choice and _teamBadges the items the mark
 * can move between.
 */
#include "team/pages/Page_TeamSelectTeamBadge.h"

#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"

#include "data/ConfigUtil.h"

#include "core/app/MessageDispatcher.h"
#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewBinding.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <string>
#include <vector>

namespace m3::team {

// ---- Sol_TeamBadge ----

void Sol_TeamBadge::InitializeUI() {
    // InitList calls this on reused items too; without the guard the button would gain another
    // listener and one tap would report the badge more than once.
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    const std::vector<plat::ViewField> views{
        plat::bindView("Btn_Badge", "Btn_Badge", Btn_Badge),
        plat::bindView("Img_Icon", "Btn_Badge/Img_Icon", Img_Icon),
        plat::bindView("Tran_Select", "Btn_Badge/Tran_Select", Tran_Select)};
    plat::bindViews(node(), views);
    if (plat::Button* button = Btn_Badge.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_TeamBadge::OnBadgeBtnClick));
}

void Sol_TeamBadge::UpdateData(std::int32_t id, std::function<void(std::int32_t)> clickCallBack) {
    Id = id;
    _clickCallBack = std::move(clickCallBack);
    TeamRowLooks::ShowBadge(Img_Icon.get(), id);
}

void Sol_TeamBadge::UpdateSelectState(bool isSelect) {
    if (plat::Node* mark = Tran_Select.get()) mark->setActive(isSelect);
}

void Sol_TeamBadge::OnBadgeBtnClick() {
    if (_clickCallBack) _clickCallBack(Id);
}

// ---- Page_TeamSelectTeamBadge ----

Page_TeamSelectTeamBadge::Page_TeamSelectTeamBadge() {
    CacheAssets = {"Sol_TeamBadge"};
    IsCallSystemBack = true;
    IsShowShade = true;
    IsHandleShadeClick = true;
    IsPlayCommonInAnimation = true;
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    DeclareView("Tran_Scroll", "SafePanel/Tran_Scroll", Tran_Scroll);
    DeclareView("Tran_BadgeItemPar", "SafePanel/Tran_Scroll/Tran_BadgeItemPar", Tran_BadgeItemPar);
}

std::int32_t Page_TeamSelectTeamBadge::GetTeamBadgeCount() {
    const GameConfig* config = GameConfig::TryCurrent();
    const EChannelType channel = config ? config->ChannelType : EChannelType::AllSDK;
    // Two channels read their own count, and a missing config falls back to the common key.
    const bool chinese = channel == EChannelType::China || channel == EChannelType::WeChatMiniGame;
    const std::string text = ConfigUtil::GlobalValue(chinese ? "TeamBadgeCount_CN_ZH" : "TeamBadgeCount");
    std::int32_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The whole string must be a number: "12" gives 12, while "12a" stops early and, like an empty
    // string, gives 0. Whole numbers are then bounded, so "500" becomes 200 and "-3" becomes 0.
    if (error != std::errc() || end != text.data() + text.size()) {
        LogUtil::LogError("TeamBadgeCount is not a whole number: " + text);
        return 0;
    }
    return std::clamp(count, 0, kMaxBadges);
}

void Page_TeamSelectTeamBadge::InitData(const ui::WindowArgs& args) {
    if (const auto* id = args.empty() ? nullptr : std::any_cast<std::int32_t>(&args[0])) {
        _selectId = *id;
    } else {
        LogUtil::LogError("Page_TeamSelectTeamBadge: the first argument is not a badge id");
    }
    if (plat::Button* close = Btn_Close.alive() ? Btn_Close->getComponent<plat::Button>() : nullptr)
        close->onClick().add(plat::Delegate<>::bind(*this, &Page_TeamSelectTeamBadge::ReturnBackAni));
    InitList();
}

void Page_TeamSelectTeamBadge::InitList() {
    _teamBadges.clear();
    plat::Node* parent = Tran_BadgeItemPar.get();
    if (!parent) return;
    const std::int32_t count = GetTeamBadgeCount();
    for (std::int32_t i = 0; i < count; ++i) {
        Sol_TeamBadge* item = nullptr;
        // Children already under the parent are reused before new ones are made: with 2 present
        // and a count of 5, items 0 and 1 are reused and the other 3 come from the template.
        if (static_cast<std::size_t>(i) < parent->childCount()) {
            plat::Node& placed = parent->child(static_cast<std::size_t>(i));
            item = placed.getComponent<Sol_TeamBadge>();
            if (!item) item = &placed.addComponent<Sol_TeamBadge>();
            placed.setActive(true);
        } else if (plat::Node* made =
                       MakeFromTemplate("Sol_TeamBadge", parent, false, true, true, "", false)) {
            item = made->getComponent<Sol_TeamBadge>();
            if (!item) item = &made->addComponent<Sol_TeamBadge>();
        }
        if (!item) continue;
        item->InitializeUI();
        // Badge ids start at 1, so a count of 3 gives ids 1, 2 and 3.
        item->UpdateData(i + 1, [this](std::int32_t id) { SelectBadge(id); });
        item->UpdateSelectState(item->Id == _selectId);
        _teamBadges.emplace_back(*item);
    }
}

void Page_TeamSelectTeamBadge::SelectBadge(std::int32_t id) {
    // This pass needs the old _selectId, so it must run before the assignment: going from 3 to 7
    // clears the mark on 3, and the second pass sets it on 7.
    for (const auto& ref : _teamBadges)
        if (Sol_TeamBadge* item = ref.get(); item && item->Id == _selectId) item->UpdateSelectState(false);
    _selectId = id;
    for (const auto& ref : _teamBadges)
        if (Sol_TeamBadge* item = ref.get(); item && item->Id == _selectId) item->UpdateSelectState(true);
    MessageDispatcher::SendMessage(this, kBadgeSelect, std::any(id));
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_TeamSelectTeamBadge::ReturnBackAni() {
    ReturnBack(1, {}, true, false, nullptr);
}

}  // namespace m3::team
