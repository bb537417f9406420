/*
 * Holds the code of a team info bubble, the request sink behind it and a small wheel button
 * widget. UpdateData places the bubble and remembers the team id and help flag; a tap later sends
 * the id to Requests and opens the team page with the flag. When no request object has been set, a
 * recording one is created that only keeps the ids.
 */
#include "pages/rewards/TeamWidgets.h"

#include "ui/framework/WindowHandler.h"
#include "ui/overlays/UiPlacement.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace m3 {

void RecordingTeamInfoRequests::RequestOtherTeamInfo(const std::string& teamId) {
    // Drops the oldest id first, so the list holds the latest kKept requests and does not grow
    // without limit.
    if (requested_.size() >= kKept) requested_.erase(requested_.begin());
    requested_.push_back(teamId);
    LogUtil::Log("RequestOtherTeamInfo kept until the team socket answers: " +
                 LogUtil::ShortText(teamId, 64));
}

void Sol_TeamInfoTips::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_ArrowUp", "Tran_ArrowUp", Tran_ArrowUp);
    v.DeclareView("Tran_ArrowDown", "Tran_ArrowDown", Tran_ArrowDown);
    v.DeclareView("Btn_Tips", "Btn_Tips", Btn_Tips);
}

void Sol_TeamInfoTips::OnLoadedUIObj() {
    if (plat::Canvas* canvas = node().getComponent<plat::Canvas>())
        _canvas = plat::Ref<plat::Canvas>(*canvas);
    if (plat::Button* button = Btn_Tips.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_TeamInfoTips::OnTeamInfoBtnClick));
}

TeamInfoRequests& Sol_TeamInfoTips::Requests() {
    // Made on first use, so the returned reference is valid even if nobody supplied a request
    // object.
    if (!_requests) _requests = std::make_shared<RecordingTeamInfoRequests>();
    return *_requests;
}

void Sol_TeamInfoTips::UpdateData(plat::Node* par, plat::Vec3 pos, float offset, int sortingOrder,
                                  const std::string& teamId, float yDis, bool isShowHelp) {
    _isShowHelps = isShowHelp;
    // Without a parent the bubble stays where it is in the tree.
    if (par) node().setParent(par, true);
    if (plat::Canvas* canvas = _canvas.get()) {
        canvas->setOverrideSorting(true);
        canvas->setSortingOrder(sortingOrder + 1);
    }
    _teamId = teamId;
    // Plays again on every update, also when the bubble is already showing.
    AnimationHelper::PlayAnimation(&node(), kInAnimation);
    // Sets the position afresh before the offset is added, so repeated updates don't pile up
    // offsets.
    ui::UiPlacement::SetPosition(node(), pos);
    // The anchor in the upper part of the screen: the bubble hangs below it, else stands above it.
    const bool below = pos.y > yDis;
    plat::RectTransform* rect = node().getComponent<plat::RectTransform>();
    if (rect) {
        const plat::Vec2 at = rect->anchoredPosition();
        // With pos.y 900, yDis 600 and offset 40 the bubble moves down 40 and hangs from its top
        // edge. At pos.y 600 or less it moves up 40 and stands on its bottom edge.
        rect->setAnchoredPosition({at.x, at.y + (below ? -offset : offset)});
        rect->setPivot({0.5f, below ? 1.0f : 0.0f});
    } else {
        // Without a rect transform only the offset applies; there is no pivot to flip.
        plat::Vec3 local = node().transform().localPosition();
        local.y += below ? -offset : offset;
        node().transform().setLocalPosition(local);
    }
    // The arrow faces the anchor: up when the bubble hangs below it, down when it stands above.
    if (Tran_ArrowUp.alive()) Tran_ArrowUp->setActive(below);
    if (Tran_ArrowDown.alive()) Tran_ArrowDown->setActive(!below);
}

void Sol_TeamInfoTips::OnTeamInfoBtnClick() {
    Requests().RequestOtherTeamInfo(_teamId);
    // The page is given only the help flag; the team id travels with the request above, which is
    // sent even when there is no window handler.
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow(kTeamInfoPage, ui::WindowArgs{_isShowHelps});
}

void Sol_City_Wheel::DeclareViews(SolViewTable& v) {
    v.DeclareView("Btn_Wheel", "Btn_Wheel", Btn_Wheel);
    // The text and the dot holder lie under the button, so hiding the button hides them too.
    v.DeclareView("Txt_Wheel", "Btn_Wheel/Txt_Wheel", Txt_Wheel);
    v.DeclareView("Tran_DotPar", "Btn_Wheel/Tran_DotPar", Tran_DotPar);
}

void Sol_City_Wheel::SetDotPosX(float pos) {
    // Only x changes; a missing dot holder is skipped.
    if (plat::Node* dot = Tran_DotPar.get()) DisplayExtensions::SetLocalPositionX(dot->transform(), pos);
}

}  // namespace m3
