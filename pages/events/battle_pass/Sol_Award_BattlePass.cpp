/*
 * Fills one award widget from a battle pass entry. UpdateData hides the parts and then goes by
 * award_type: an empty type parses the award string and shows an item through InitData, kPassType
 * leaves the widget blank, and another type shows a box skeleton. _shown records the outcome and
 * falls back to None when nothing could be drawn. The skeleton is loaded once and kept across
 * refills, as the widget is reused. Click builds the preview bubble and uses the Config of the
 * item loaded last.
 */
#include "pages/events/battle_pass/Sol_Award_BattlePass.h"

#include "pages/rewards/BadgeWidgets.h"

#include "data/TableItemCatalog.h"
#include "net/api/EventTokenTips.h"
#include "net/api/HttpWrapper.h"
#include "resources/ResourceManager.h"
#include "ui/overlays/Permanent_AwardPreview.h"
#include "ui/overlays/UiPlacement.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

namespace m3::events {

namespace battle_pass_award {

void showPart(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}

// Binds the clock widget to the holder's first child; a missing or childless holder is skipped.
void loopClock(const plat::Ref<plat::Node>& holder) {
    plat::Node* at = holder.get();
    if (!at || at->childCount() == 0) return;
    if (Sol_Clock_Yellow* clock = Sol_Clock_Yellow::Bind(at->child(0))) clock->SetLoopState();
}

}  // namespace battle_pass_award

using namespace battle_pass_award;

void Sol_Award_BattlePass::DeclareEndlessViews(SolViewTable& v) {
    const std::string p = kPrefix;
    v.DeclareView("Tran_ClockInfinite", p + "Tran_Infinite/Txt_Infinite/Tran_ClockInfinite",
                  Tran_ClockInfinite);
    v.DeclareView("Tran_ClockInifiniteEnergy",
                  p + "Tran_InifiniteEnergy/Txt_Count_InifiniteEnergy/Tran_ClockInifiniteEnergy",
                  Tran_ClockInifiniteEnergy);
    v.DeclareView("Tran_PassAward", p + "Tran_PassAward", Tran_PassAward);
    // These two sit at the widget's root, without the prefix. Click uses them as anchor points for
    // the bubble.
    v.DeclareView("Tran_Up", "Tran_Up", Tran_Up);
    v.DeclareView("Tran_Down", "Tran_Down", Tran_Down);
}

// Click is bound although the button is switched off, so a tap reaches it only if the button is
// made interactable; as a public method it can also be called directly.
void Sol_Award_BattlePass::OnLoadedUIObj() {
    ButtonOff();
    if (plat::Button* button = Btn_Click.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_Award_BattlePass::Click));
    loopClock(Tran_ClockInfinite);
    loopClock(Tran_ClockInifiniteEnergy);
}

void Sol_Award_BattlePass::ButtonOff() {
    if (plat::Button* button = Btn_Click.get()) button->setInteractable(false);
}

// Needed before each fill, because a reused widget would otherwise show its old box beside the new
// item. Resetting _shown here means a fill that fails later reports None.
void Sol_Award_BattlePass::HideParts() {
    for (plat::Node* part : {Tran_Infinite.get(), Tran_NormalAward.get(), Tran_Gold.get(),
                             Tran_BoxSpine.get(), Tran_InifiniteEnergy.get()})
        showPart(part, false);
    _shown = EBattlePassAwardView::None;
}

// InitializeUI comes first, since the steps below use the bound views. The entry is copied into
// AwardConfig, so later changes to the caller's data do not show until the next call.
void Sol_Award_BattlePass::UpdateData(const ActivityBattlePassAwardConfigData& data) {
    InitializeUI();
    AwardConfig = data;
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("Sol_Award_BattlePass level {0} award {1}", data.level,
                           LogUtil::ShortText(data.award, 80));
    HideParts();
    if (data.award_type.empty()) {
        const TableItemCatalog items;
        // One widget shows one award: if the string parses to three, the first is drawn and the
        // other two are ignored.
        const std::vector<m3::Award> awards = CommonHelper::ConvertAwards<m3::Award>(data.award, items);
        if (awards.empty())
            LogUtil::LogError("Sol_Award_BattlePass: nothing parses in " +
                              LogUtil::ShortText(data.award, 80));
        else
            InitData(awards.front(), true);
    } else if (data.award_type != kPassType) {
        // kPassType gets past both branches on purpose: the row passes it for the purchase offer
        // and draws the player's head itself, so this widget must stay empty.
        const AwardBoxSpineData look = PlayerLooks::GetAwardBoxSpineDataByType(data.award_type);
        if (look.SpineName.empty()) {
            LogUtil::LogError("Sol_Award_BattlePass: no box look for " +
                              LogUtil::ShortText(data.award_type, 60));
        } else {
            showPart(Tran_BoxSpine.get(), true);
            // The skeleton has to exist before the skin and the breathing loop can be set on it.
            InitBox(look.SpineName);
            if (plat::SkeletonGraphic* spine = _boxSpine.get()) {
                AnimationHelper::SetSkeletonGraphicSkin(spine, look.SkinName);
                AnimationHelper::PlayGraphicSpine(spine, kBoxBreath, true);
            }
            _shown = EBattlePassAwardView::Box;
        }
    }
    // Repeated after filling, so the button ends up off whatever state the item code left it in.
    ButtonOff();
}

void Sol_Award_BattlePass::InitData(const m3::Award& award, bool isSingleAward) {
    InitializeUI();
    HideParts();
    // Set before LoadData because LoadNormalAwardInfo chooses its look from this flag.
    _isSingleAward = isSingleAward;
    LoadData(ItemOf(award), NO_EFFECT, DEFAULT_EFFECT);
    if (HasConfig) _shown = EBattlePassAwardView::Item;
}

void Sol_Award_BattlePass::InitBox(const std::string& resName) {
    // A reused widget keeps its first box; later types only change the skin.
    if (_boxSpine.alive()) return;
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* holder = Tran_BoxSpine.get();
    plat::Node* box =
        resources && holder ? resources->LoadGameObject(resName, holder, {0.0f, 0.0f, 0.0f}) : nullptr;
    if (!box) {
        LogUtil::LogError("Sol_Award_BattlePass: no box template " + LogUtil::ShortText(resName, 60));
        return;
    }
    box->setActive(true);
    box->transform().setLocalScale({kBoxScale, kBoxScale, kBoxScale});
    if (plat::SkeletonGraphic* spine = box->getComponent<plat::SkeletonGraphic>())
        _boxSpine = plat::Ref<plat::SkeletonGraphic>(*spine);
}

// Plays the opening clip once, without a loop. With no skeleton loaded it does nothing.
void Sol_Award_BattlePass::ClaimedBox() {
    if (plat::SkeletonGraphic* spine = _boxSpine.get())
        AnimationHelper::PlayGraphicSpine(spine, kBoxOpen, false);
}

// Shows one of two parts: a single award with Type 5 uses Tran_Gold with its own count text and
// skips the base class, while the rest goes to Tran_NormalAward and the base version. In a group,
// the count text and its shadows are recoloured first.
void Sol_Award_BattlePass::LoadNormalAwardInfo() {
    showPart(Tran_NormalAward.get(), false);
    showPart(Tran_Gold.get(), false);
    if (_isSingleAward && Config.Type == 5) {
        showPart(Tran_Gold.get(), true);
        if (plat::Text* count = Txt_Count_Gold.get())
            DisplayExtensions::SetSimpleStr(*count, CommonHelper::CountText(Award.Count));
        return;
    }
    showPart(Tran_NormalAward.get(), true);
    if (!_isSingleAward)
        if (plat::Text* count = Txt_Count.get()) {
            count->setColor(plat::colorFromHtml("#FFF5D5").value_or(plat::Color{}));
            for (plat::Shadow* effect : count->node().getComponents<plat::Shadow>())
                effect->setEffectColor(plat::colorFromHtml("#5B2016").value_or(plat::Color{}));
        }
    ItemAwardObj::LoadNormalAwardInfo();
}

void Sol_Award_BattlePass::Click() {
    if (Config.Type != 9 || Config.SubType != 1) return;
    ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance();
    const HttpWrapper* http = HttpWrapper::instance();
    if (!preview || !http) return;
    ui::PermanentAwardData request;
    request.Type = ui::EAwardPreviewType::PassActivity;
    request.Width = 900;
    request.Text = "collectactivity_002";
    for (const m3::NotAwardObjData& token : GetDoubleBuffTipsItem(*http, 2, false)) {
        ui::NotAwardObjData row;
        row.IconName = token.Icon;
        row.ItemText = token.Text;
        row.textColor = token.TextColor;
        row.shadowColor = token.ShadowColor;
        row.outlineColor = token.OutlineColor;
        request.NotAwardDataList.push_back(std::move(row));
    }
    // The bubble opens upward for a widget low on the screen: at y = -4 it goes up from Tran_Up,
    // while at exactly -3 it still goes down from Tran_Down.
    const bool up = ui::UiPlacement::Position(node()).y < -3.0f;
    request.Dir = up ? ui::EAwardPreviewPos::Up : ui::EAwardPreviewPos::Down;
    if (plat::Node* anchor = (up ? Tran_Up : Tran_Down).get())
        request.WorldPos = ui::UiPlacement::Position(*anchor);
    // The request is a local, so the pointer is valid only until this method returns.
    preview->Show(&request);
}

}  // namespace m3::events
