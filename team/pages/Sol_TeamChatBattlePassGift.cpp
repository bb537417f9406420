/*
 * Shows a shared gift box in one of two states, claimable or not, and runs the claim. A click asks
 * the service for the box, its answer starts GetGoldAction, and two chained tweens swap the claim
 * part for the board before UpdateUI draws the resting state again. The flag _bGetGoldAction spans
 * that animation: while it is set, UpdateUI and further clicks return at once. Data may be
 * replaced meanwhile, and the closing UpdateUI shows whatever is there then.
 */
#include "team/pages/Sol_TeamChatBattlePassGift.h"

#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/app/DispatcherName.h"
#include "core/app/GetGoldFloatTipData.h"
#include "core/app/MessageDispatcher.h"

#include "platform/anim/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

namespace m3::team {

namespace {

// A count as the number reads: whole numbers without a fraction.
std::string countText(double count) {
    // 250.0 reads "250", while 2.5 goes through the stream and reads "2.5". The 1e15 limit keeps
    // the cast inside long long and inside the range where a double holds whole numbers exactly.
    if (std::isfinite(count) && count == std::floor(count) && std::fabs(count) < 1e15)
        return std::to_string(static_cast<long long>(count));
    std::ostringstream out;
    out << count;
    return out.str();
}

// The float's whole gold: a count past the record's range floats its largest, a bad one nothing.
std::int32_t WholeGold(std::optional<double> count) {
    // The range checks come before the cast, because converting a double that does not fit an
    // int32 is undefined. 12.9 gives 12; a missing, NaN, infinite or negative count gives 0.
    if (!count || !std::isfinite(*count) || *count <= 0.0) return 0;
    if (*count >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(*count);
}

}  // namespace

void Sol_TeamChatBattlePassGift::DeclareViews(std::vector<plat::ViewField>& v) {
    View(v, "Tran_Pos", "Center/Tran_Pos", Tran_Pos);
    View(v, "Txt_Name", "Center/Tran_Pos/Txt_Name", Txt_Name);
    View(v, "Tran_Gold", "Center/Tran_Gold", Tran_Gold);
    View(v, "Txt_Gold", "Center/Tran_Gold/Txt_Gold", Txt_Gold);
    View(v, "Tran_CanClaim", "Center/Tran_CanClaim", Tran_CanClaim);
    View(v, "Btn_Claim", "Center/Tran_CanClaim/Btn_Claim", Btn_Claim);
    View(v, "Tran_Borad", "Center/Tran_Borad", Tran_Borad);
    View(v, "Tran_PassAwardFxPar", "Center/Tran_Borad/Tran_PassAwardFxPar", Tran_PassAwardFxPar);
    View(v, "Tran_PassAwardFlowLight", "Center/Tran_Borad/Tran_PassAwardFlowLight", Tran_PassAwardFlowLight);
    View(v, "Tran_Spine_Gold", "Center/Tran_Spine_Gold", Tran_Spine_Gold);
}

void Sol_TeamChatBattlePassGift::OnLoadedUIObj() {
    // A member change touches just the name, so this path does not need the animation guard in
    // UpdateUI.
    Listen(DispatcherName::BROADCAST_MEMBERINFO_CHANGE, [this](const IMessage&) { SetName(); });
    if (Btn_Claim.alive())
        Btn_Claim->onClick().add(plat::Delegate<>::bind(*this, &Sol_TeamChatBattlePassGift::OnClaimBtnClick));
}

void Sol_TeamChatBattlePassGift::UpdateData(std::shared_ptr<BattlePassGiftData> data) {
    Data = std::move(data);
    UpdateUI();
}

void Sol_TeamChatBattlePassGift::SetName() {
    if (!Data || !Services) return;
    // Either the record's user type or a matching sender id makes the box the player's own. The
    // empty check stops a record without a sender from matching an empty member id.
    const bool mine = Data->UserType == TeamChatDataUserType::My ||
                      (!Data->from_id.empty() && Data->from_id == Services->MyMemberId());
    chat_text::SetName(Txt_Name.get(),
                       mine ? Services->UserName() : Services->MemberName(Data->from_id, Data->from_name),
                       kNameTag, chat_text::kNameColor);
}

// The comparison is strict: a box stamped in the same second the player joined is not claimable.
bool Sol_TeamChatBattlePassGift::IsClaimable() const {
    return Data && Services && !Data->is_claimed && Data->ts > Services->JoinTeamTs();
}

void Sol_TeamChatBattlePassGift::UpdateUI() {
    // A refresh during the animation would reset the visibility of the very nodes being tweened,
    // so it is dropped here; the second tween's completion calls UpdateUI again.
    if (_bGetGoldAction || !Data || !Services) return;
    SetName();
    // When the award yields no count, the gold text keeps its earlier content.
    if (const std::optional<double> count = Services->FirstAwardCount(Data->award))
        chat_text::SetLiteral(Txt_Gold.get(), countText(*count));
    const bool claimable = IsClaimable();
    chat_text::Show(Tran_CanClaim, claimable);
    chat_text::Show(Tran_Gold, claimable);
    chat_text::Show(Tran_Borad, !claimable);
    // The content sits 26 units up while the claim part is visible and at 0 otherwise; x is kept.
    if (plat::RectTransform* pos = Tran_Pos.alive() ? Tran_Pos->getComponent<plat::RectTransform>() : nullptr)
        pos->setAnchoredPosition({pos->anchoredPosition().x, claimable ? kClaimablePosY : 0.0f});
}

void Sol_TeamChatBattlePassGift::OnClaimBtnClick() {
    if (!Data || !Services || _bGetGoldAction) return;
    const plat::Ref<Sol_TeamChatBattlePassGift> self(*this);
    // The box is held separately from Data, because the row can be given another record before the
    // answer arrives. The gold shown then still comes from the box that was claimed.
    const std::shared_ptr<BattlePassGiftData> box = Data;
    // The socket client has paid the server's award by the time this runs; here is only the show.
    Services->RequestClaimBattlePassGift(box->box_id, [self, box] {
        // The widget may be destroyed while the request is pending, so it is checked before use.
        if (!self.alive() || !self->Services) return;
        const std::optional<double> count = self->Services->FirstAwardCount(box->award);
        self->GetGoldAction(WholeGold(count));
    });
}

// Shrinks the claim part, then grows the board, 0.25 s each. The nodes are checked before the flag
// is set, so an early return cannot leave the row locked.
void Sol_TeamChatBattlePassGift::GetGoldAction(std::int32_t goldCount) {
    if (!Tran_CanClaim.alive() || !Tran_Borad.alive()) return;
    // Both scales are read before a tween changes them: the first is restored once the claim part
    // is hidden, the second is the board's growth target.
    const plat::Vec3 claimScale = Tran_CanClaim->transform().localScale();
    const plat::Vec3 boardScale = Tran_Borad->transform().localScale();
    _bGetGoldAction = true;
    if (Btn_Claim.alive()) Btn_Claim->setInteractable(false);
    chat_text::Show(Tran_CanClaim, true);
    chat_text::Show(Tran_Borad, false);
    plat::Tweens& tweens = plat::Tweens::of(platform());
    const plat::Ref<Sol_TeamChatBattlePassGift> self(*this);
    tweens.scale(*Tran_CanClaim, 0.0f, kTweenSeconds).onComplete([self, claimScale, boardScale, goldCount] {
        if (!self.alive() || !self->Tran_CanClaim.alive() || !self->Tran_Borad.alive()) return;
        Sol_TeamChatBattlePassGift& w = *self;
        // The shrunk node gets its scale back as it is hidden; otherwise a later claimable box in
        // this row would show it at size zero.
        w.Tran_CanClaim->transform().setLocalScale(claimScale);
        w.Tran_CanClaim->setActive(false);
        w.Tran_Borad->setActive(true);
        w.Tran_Borad->transform().setLocalScale({0.0f, 0.0f, 0.0f});
        plat::Tweens::of(w.platform()).scale(*w.Tran_Borad, boardScale, kTweenSeconds).onComplete([self] {
            if (!self.alive()) return;
            if (self->Btn_Claim.alive()) self->Btn_Claim->setInteractable(true);
            // The flag must be cleared before UpdateUI, which returns early while it is set.
            self->_bGetGoldAction = false;
            self->UpdateUI();
        });
        // The gold float starts between the two tweens, as the board begins to grow. It rises from
        // the gold spine's position, or from the origin if that node is gone.
        const plat::Vec3 at =
            w.Tran_Spine_Gold.alive() ? w.Tran_Spine_Gold->transform().position() : plat::Vec3{};
        MessageDispatcher::SendMessage(&w, DispatcherName::GET_GOLD_FLOAT_TIP,
                                       GetGoldFloatTipData{kFloatTag, at, goldCount});
    });
}

void Sol_TeamChatBattlePassGift::InitFx(plat::RectTransform* listParRectranform) {
    (void)listParRectranform;  // the list's rectangle; the effect needs only the city's order
    // The flag keeps repeated calls on a reused row from stacking a second effect under the same
    // node.
    if (fxDone_) return;
    fxDone_ = true;
    const std::optional<std::int32_t> order = Services ? Services->CitySortingOrder() : std::nullopt;
    ResourceManager* resources = ResourceManager::instance();
    if (!order || !resources || !Tran_PassAwardFxPar.alive()) return;
    if (ParticleEntity* fx = LoadEffect(*resources, kEffect, Tran_PassAwardFxPar.get(), *order, true))
        fx->node().transform().setLocalScale({kEffectScale, kEffectScale, kEffectScale});
}

}  // namespace m3::team
