/*
 * Draws one row of the battle pass track and reports its taps. LoadUI hides the three possible
 * layouts, works out _isPass and shows the layout for Data.Type; the looks themselves come from
 * the battlepass rule functions, which get a key count and the claim lists. The result stays in
 * _look, and the click handlers read it to decide what a tap means. Most taps go to the owner
 * through ItemClickCallBack, which does the claiming. The unlock, claim and progress animations
 * are separate calls that work on a row already loaded.
 */
#include "pages/events/battle_pass/Sol_BattlePassItem.h"

#include "pages/events/battle_pass/BattlePassParts.h"
#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/WidgetLook.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "resources/ResourceManager.h"
#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace m3::events {

namespace battle_pass_item {

using battlepass::LevelRowFacts;

using battlepass::ShowPart;
// Counts a part as visible only if its parents are active too, which its own active flag alone
// would not tell.
template <class C>
bool activeInHierarchy(const plat::Ref<C>& part) {
    return part.get() && part->node().activeInHierarchy();
}
// Sets the value without notifying, so listeners on the slider do not take a redraw for user
// input.
void setBar(const plat::Ref<plat::Slider>& slider, float value) {
    if (plat::Slider* s = slider.get()) s->setValueWithoutNotify(value);
}
// Moves the node vertically and keeps its x; a missing node or RectTransform is ignored.
void setY(const plat::Ref<plat::Node>& node, float y) {
    plat::Node* n = node.get();
    plat::RectTransform* r = n ? n->getComponent<plat::RectTransform>() : nullptr;
    if (r) r->setAnchoredPosition({r->anchoredPosition().x, y});
}
void setY(const plat::Ref<plat::Text>& text, float y) {
    if (plat::Text* t = text.get())
        if (plat::RectTransform* r = t->node().getComponent<plat::RectTransform>())
            r->setAnchoredPosition({r->anchoredPosition().x, y});
}
// Gives an empty ref when the resource manager, the holder, the prefab or its SkeletonGraphic is
// missing, so callers must test the ref before they play a clip.
plat::Ref<plat::SkeletonGraphic> loadSkeleton(const char* name, const plat::Ref<plat::Node>& under) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made =
        resources && under.get() ? resources->LoadGameObject(name, under.get(), {0, 0, 0}) : nullptr;
    if (!made) {
        LogUtil::LogWarning(std::string("Sol_BattlePassItem: no ") + name);
        return {};
    }
    made->transform().setLocalScale({1, 1, 1});
    plat::SkeletonGraphic* spine = made->getComponent<plat::SkeletonGraphic>();
    return spine ? plat::Ref<plat::SkeletonGraphic>(*spine) : plat::Ref<plat::SkeletonGraphic>();
}
// Null when there is no user manager or no battle pass record, so callers have to check it.
const UserActivityInfo_BattlePass* record() {
    const UserDataManager* user = UserDataManager::instance();
    return user ? user->GetBattlePassActivityData() : nullptr;
}
// The stored guide cycle is not this one while the player has joined: the joined intro is due.
bool guideMark() {
    UserDataManager* user = UserDataManager::instance();
    return !MemoryHelper::IsShowedBattlePassGuide() && user && user->GetUserData().IsJoinedBattlePassActivity;
}

}  // namespace battle_pass_item

using namespace battle_pass_item;

// The row carries three alternative layouts under Tran_Pos: Tran_First, Tran_AwardItem and
// Tran_Final. The claim buttons sit inside the larger item buttons, which is why both kinds of
// handler can send a claim. The prefixes must match the prefab's node tree.
void Sol_BattlePassItem::DeclareViews(std::vector<plat::ViewField>& v) {
    const std::string item = "Tran_Pos/Tran_AwardItem/";
    const std::string free = item + "Tran_Free/Btn_FreeClick/";
    const std::string pass = item + "Tran_BattlePass/Btn_BattlePassClick/";
    const std::string level = item + "Level/ProgressSlider/";
    const std::string fin = "Tran_Pos/Tran_Final/";
    v.push_back(plat::bindView("Tran_Pos", "Tran_Pos", Tran_Pos));
    v.push_back(plat::bindView("Tran_AwardItem", "Tran_Pos/Tran_AwardItem", Tran_AwardItem));
    v.push_back(plat::bindView("Tran_AwardSelect", item + "Tran_AwardSelect", Tran_AwardSelect));
    v.push_back(plat::bindView("Tran_Free", item + "Tran_Free", Tran_Free));
    v.push_back(plat::bindView("Btn_FreeClick", item + "Tran_Free/Btn_FreeClick", Btn_FreeClick));
    v.push_back(plat::bindView("Tran_FreeAward", free + "Tran_FreeAward", Tran_FreeAward));
    v.push_back(plat::bindView("Tran_FreeClaimBtnAni", free + "Tran_FreeClaimBtnAni", Tran_FreeClaimBtnAni));
    v.push_back(plat::bindView("Btn_FreeClaim", free + "Tran_FreeClaimBtnAni/Btn_FreeClaim", Btn_FreeClaim));
    v.push_back(plat::bindView("Tran_FreeCheck", free + "Tran_FreeCheck", Tran_FreeCheck));
    v.push_back(plat::bindView("Tran_Effect", item + "Tran_Effect", Tran_Effect));
    v.push_back(plat::bindView("Sld_Progress", level + "Slider/bg/Sld_Progress", Sld_Progress));
    v.push_back(plat::bindView("Img_LevelBg", level + "Img_LevelBg", Img_LevelBg));
    v.push_back(plat::bindView("Txt_Level", level + "Img_LevelBg/Txt_Level", Txt_Level));
    v.push_back(plat::bindView("Img_LevelFirst", level + "Img_LevelBg/Img_LevelFirst", Img_LevelFirst));
    v.push_back(plat::bindView("Tran_BattlePass", item + "Tran_BattlePass", Tran_BattlePass));
    v.push_back(plat::bindView("Btn_BattlePassClick", item + "Tran_BattlePass/Btn_BattlePassClick",
                               Btn_BattlePassClick));
    v.push_back(
        plat::bindView("Tran_BattlePassBuyAward", pass + "Tran_BattlePassBuyAward", Tran_BattlePassBuyAward));
    v.push_back(plat::bindView("Img_Head", pass + "Tran_BattlePassBuyAward/Head/Img_Head", Img_Head));
    v.push_back(plat::bindView("Img_HeadFrame", pass + "Tran_BattlePassBuyAward/Head/Img_Head/Img_HeadFrame",
                               Img_HeadFrame));
    v.push_back(plat::bindView("Tran_BattlePassAward", pass + "Tran_BattlePassAward", Tran_BattlePassAward));
    v.push_back(plat::bindView("Tran_BattlePassCheck", pass + "Tran_BattlePassCheck", Tran_BattlePassCheck));
    v.push_back(plat::bindView("Tran_BattlePassLock", pass + "Tran_BattlePassLock", Tran_BattlePassLock));
    v.push_back(plat::bindView("Tran_BattlePassFx", pass + "Tran_BattlePassFx", Tran_BattlePassFx));
    v.push_back(plat::bindView("Tran_BattlePassClaimBtnAni", pass + "Tran_BattlePassClaimBtnAni",
                               Tran_BattlePassClaimBtnAni));
    v.push_back(plat::bindView("Btn_BattlePassClaim", pass + "Tran_BattlePassClaimBtnAni/Btn_BattlePassClaim",
                               Btn_BattlePassClaim));
    v.push_back(plat::bindView("Tran_AwardLine", item + "Tran_AwardLine", Tran_AwardLine));
    v.push_back(plat::bindView("Tran_First", "Tran_Pos/Tran_First", Tran_First));
    v.push_back(plat::bindView("Btn_Buy", "Tran_Pos/Tran_First/Right/Btn_Buy", Btn_Buy));
    v.push_back(plat::bindView("Tran_Final", "Tran_Pos/Tran_Final", Tran_Final));
    v.push_back(plat::bindView("Btn_FinalClick", fin + "Btn_FinalClick", Btn_FinalClick));
    v.push_back(plat::bindView("Tran_FinalLock", fin + "bg/Tran_FinalLock", Tran_FinalLock));
    v.push_back(plat::bindView("Tran_FinalAwardPos", fin + "bg/Tran_FinalAwardPos", Tran_FinalAwardPos));
    v.push_back(plat::bindView("Txt_FinalTxt", fin + "bg/Tran_FinalAwardPos/Txt_FinalTxt", Txt_FinalTxt));
    v.push_back(plat::bindView("Tran_FinalAward_Light", fin + "bg/Tran_FinalAwardPos/Tran_FinalAward_Light",
                               Tran_FinalAward_Light));
    v.push_back(
        plat::bindView("Tran_FinalAward", fin + "bg/Tran_FinalAwardPos/Tran_FinalAward", Tran_FinalAward));
    v.push_back(plat::bindView("Tran_FinalSlider", fin + "bg/Tran_FinalSlider", Tran_FinalSlider));
    v.push_back(plat::bindView("Sld_FinalProgress",
                               fin + "bg/Tran_FinalSlider/Slider/Image_Bg_Gray/Sld_FinalProgress",
                               Sld_FinalProgress));
    v.push_back(plat::bindView("Txt_FinalProgress", fin + "bg/Tran_FinalSlider/Txt_FinalProgress",
                               Txt_FinalProgress));
    v.push_back(plat::bindView("Tran_FinalLine", fin + "Tran_FinalLine", Tran_FinalLine));
}

void Sol_BattlePassItem::OnLoadedUIObj() {
    auto bind = [this](const plat::Ref<plat::Button>& button, void (Sol_BattlePassItem::*handler)()) {
        if (plat::Button* b = button.get()) b->onClick().add(plat::Delegate<>::bind(*this, handler));
    };
    bind(Btn_FreeClick, &Sol_BattlePassItem::OnFreeItemBtnClick);
    bind(Btn_FreeClaim, &Sol_BattlePassItem::OnFreeClaimBtnClick);
    bind(Btn_BattlePassClick, &Sol_BattlePassItem::OnPassItemBtnClick);
    bind(Btn_BattlePassClaim, &Sol_BattlePassItem::OnPassClaimBtnClick);
    bind(Btn_Buy, &Sol_BattlePassItem::OnBuyBtnClick);
}

// Passing -1 draws the row at the saved key count. Without a record the three layouts are hidden,
// so a reused row does not show another entry's content.
void Sol_BattlePassItem::UpdateUI() {
    if (const UserActivityInfo_BattlePass* info = record()) {
        LoadUI(*info, -1);
    } else {
        LogUtil::LogWarning("Sol_BattlePassItem: no battle pass record");
        battle_pass_item::ShowPart(Tran_First, false);
        battle_pass_item::ShowPart(Tran_AwardItem, false);
        battle_pass_item::ShowPart(Tran_Final, false);
    }
}

// A tempLastCount of 0 or more replaces the saved count, so a row can be drawn at another point of
// the progress. With 12 keys saved, -1 draws the row at 12, 5 draws it at 5, and 0 is a real count
// that draws it at the start. The claim lists still come from userData.
void Sol_BattlePassItem::LoadUI(const UserActivityInfo_BattlePass& userData, std::int32_t tempLastCount) {
    battle_pass_item::ShowPart(Tran_First, false);
    battle_pass_item::ShowPart(Tran_AwardItem, false);
    battle_pass_item::ShowPart(Tran_Final, false);
    const HttpWrapper* http = HttpWrapper::instance();
    // While the unlock is still to play, the rows keep the locked look.
    _isPass = http && http->IsBattlePassActivate() && !http->IsNeedShowBattlePassUnlockAni;
    switch (Data.Type) {
        case ESolBattlePassItemDataType::First: LoadFirstItem(); break;
        case ESolBattlePassItemDataType::Award: LoadAwardItem(userData, tempLastCount); break;
        case ESolBattlePassItemDataType::Fimal: LoadFinalAward(userData, tempLastCount); break;
    }
    // Runs after the layout is chosen, whichever it is, and uses the same count, so the line and
    // the selection agree with the row's look.
    LoadLineAndSelect(userData, tempLastCount);
}

void Sol_BattlePassItem::LoadFirstItem() {
    battle_pass_item::ShowPart(Tran_First, true);
    // The buy button goes dead once the row counts the pass as held.
    if (plat::Button* buy = Btn_Buy.get()) buy->setInteractable(!_isPass);
}

// Runs its body once per widget, as rows are refilled many times and would otherwise stack up
// skeletons. The flag is set before loading, so a skeleton that failed to load is not tried again
// on the next refill.
void Sol_BattlePassItem::InitAwardItem() {
    if (_isInitAwardItem) return;
    _isInitAwardItem = true;
    auto bindAward = [](const plat::Ref<plat::Node>& holder) {
        plat::Node* at = holder.get();
        // The award widget is already in the prefab as the holder's first child, so it is bound
        // here and not loaded.
        Sol_Award_BattlePass* award =
            at && at->childCount() > 0 ? Sol_Award_BattlePass::Bind(at->child(0)) : nullptr;
        return award ? plat::Ref<Sol_Award_BattlePass>(*award) : plat::Ref<Sol_Award_BattlePass>();
    };
    FreeSolAward = bindAward(Tran_FreeAward);
    PassSolAward = bindAward(Tran_BattlePassAward);
    _awardLockSpine = loadSkeleton(kLock, Tran_BattlePassLock);
    _awardFrameSpine = loadSkeleton(kFrameLight, Tran_BattlePassFx);
    if (plat::SkeletonGraphic* light = _awardFrameSpine.get())
        AnimationHelper::PlayGraphicSpine(light, "breath", true, {}, false, true);
}

void Sol_BattlePassItem::LoadAwardItem(const UserActivityInfo_BattlePass& userData,
                                       std::int32_t tempLastCount) {
    // An entry needs both awards; with one missing, the row stays hidden, as LoadUI has already
    // switched the layouts off.
    if (!Data.FreeAward || !Data.PassAward) return;
    battle_pass_item::ShowPart(Tran_AwardItem, true);
    // Hidden on each refill and shown again further down only for the offer, so a recycled row
    // does not keep the head of the level 0 entry.
    battle_pass_item::ShowPart(Tran_BattlePassBuyAward, false);
    InitAwardItem();
    const std::int32_t count = tempLastCount >= 0 ? tempLastCount : userData.LastCount;
    // These are references, not copies: the isClaimed values written below land in the award data
    // that the row points to.
    ActivityBattlePassAwardConfigData& free = *Data.FreeAward;
    ActivityBattlePassAwardConfigData& paid = *Data.PassAward;
    const std::int32_t level = free.level;
    const auto contains = [](const std::vector<std::int32_t>& list, std::int32_t v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    // The row's state is gathered here and judged in one place, LookOfLevelRow. A new condition
    // belongs in the facts and that function, so that the buttons, checks and lock cannot
    // disagree.
    LevelRowFacts facts;
    facts.Count = count;
    facts.Free = free;
    facts.Pass = paid;
    facts.FreeClaimed = contains(userData.ClaimedFreeAward, level);
    // The paid side is looked up by its own level in its own list, so claiming the free award of a
    // level leaves the paid one open.
    facts.PassClaimed = contains(userData.ClaimedBattlePassAward, paid.level);
    facts.PassHeld = _isPass;
    facts.FirstJoinMark = level == 0 && guideMark();
    _look = battlepass::LookOfLevelRow(facts);

    battle_pass_item::ShowPart(Btn_FreeClaim, _look.FreeClaim);
    battle_pass_item::ShowPart(Tran_FreeCheck, _look.FreeCheck);
    // Must come before UpdateData, which copies the entry into the widget.
    free.isClaimed = facts.FreeClaimed;
    if (Sol_Award_BattlePass* award = FreeSolAward.get()) award->UpdateData(free);

    if (plat::Text* label = Txt_Level.get()) {
        DisplayExtensions::SetSimpleStr(*label, std::to_string(level));
        // The entry with Index 1 shows the Img_LevelFirst picture in place of a number; from Index
        // 2 on the level text is shown.
        label->node().setActive(Data.Index > 1);
        WidgetLook::Paint(label, "", _look.LevelColor);
    }
    battle_pass_item::ShowPart(Img_LevelFirst, Data.Index == 1);
    setBar(Sld_Progress, _look.Bar);
    WidgetLook::SetSprite(Img_LevelBg.get(), _look.LevelSprite);

    paid.isClaimed = facts.PassClaimed;
    battle_pass_item::ShowPart(Tran_BattlePassLock, _look.PassLock);
    battle_pass_item::ShowPart(Btn_BattlePassClaim, _look.PassClaim);
    battle_pass_item::ShowPart(Tran_BattlePassCheck, _look.PassCheck);
    if (Sol_Award_BattlePass* award = PassSolAward.get()) {
        if (_look.PassOffer) {
            // The offer is a blank entry with only the pass type set. The award widget hides its
            // parts for that type, which leaves room for the player's head drawn by
            // LoadBattlePassBuyAward.
            ActivityBattlePassAwardConfigData offer;
            offer.award_type = Sol_Award_BattlePass::kPassType;
            award->UpdateData(offer);
        } else {
            award->UpdateData(paid);
        }
    }
    if (_look.PassOffer) LoadBattlePassBuyAward();
}

// With no user or no config row for the head, the holder is still shown and the image keeps the
// sprite it had.
void Sol_BattlePassItem::LoadBattlePassBuyAward() {
    battle_pass_item::ShowPart(Tran_BattlePassBuyAward, true);
    const UserDataManager* user = UserDataManager::instance();
    if (!user) return;
    const std::string head = user->GetUserHead();
    const ConfigItem* row = ConfigUtil::ConfigItemData().Find(head);
    if (!row) {
        LogUtil::LogError("Sol_BattlePassItem: no item for the head " + LogUtil::ShortText(head, 60));
        return;
    }
    WidgetLook::SetSprite(Img_Head.get(), Util::TransIconName(row->Icon, false));
}

// Loads the light, the safe box and its lock once per widget, like InitAwardItem does for level
// rows.
void Sol_BattlePassItem::InitFinalAward() {
    if (_isInitFinalAward) return;
    _isInitFinalAward = true;
    ParticleEntity* light =
        awardpage::LoadEffectUnder(kSafeBoxLight, Tran_FinalAward_Light.get(), SortingOrder, true, {0, 0, 0});
    (void)light;
    _finalAwardBoxSpine = loadSkeleton(kSafeBox, Tran_FinalAward);
    _finalLockSpine = loadSkeleton(kLock, Tran_FinalLock);
}

void Sol_BattlePassItem::LoadFinalAward(const UserActivityInfo_BattlePass& userData,
                                        std::int32_t tempLastCount) {
    battle_pass_item::ShowPart(Tran_Final, true);
    InitFinalAward();
    // Set before the HttpWrapper check, so the lock is right even when the rest of the row cannot
    // be filled.
    battle_pass_item::ShowPart(Tran_FinalLock, !_isPass);
    const HttpWrapper* http = HttpWrapper::instance();
    if (!http) return;
    const ActivityBattlePassAwardConfig& table = http->BattlePassAward_Client;
    const std::int32_t count = tempLastCount >= 0 ? tempLastCount : userData.LastCount;
    // Gives the slider's visibility, its fill and text, and the height of the award, all from the
    // award table and the key count.
    _finalLook = battlepass::LookOfFinalRow(table, count);
    battle_pass_item::ShowPart(Tran_FinalSlider, _finalLook.Slider);
    setY(Tran_FinalAwardPos, _finalLook.AwardY);
    if (_finalLook.Slider) {
        setBar(Sld_FinalProgress, _finalLook.Bar);
        if (plat::Text* progress = Txt_FinalProgress.get())
            DisplayExtensions::SetSimpleStr(*progress, _finalLook.Progress);
        setY(Txt_FinalTxt, -45.0f);
    }
    if (plat::Text* words = Txt_FinalTxt.get()) {
        // Pass holders see the line with the key cost and the gold it gives; other players see a
        // fixed text without numbers.
        if (_isPass)
            DisplayExtensions::SetStr(*words, "puppypass_031",
                                      {table.final_award.cost_key, table.final_award.get_gold});
        else
            DisplayExtensions::SetStr(*words, "puppypass_010");
    }
}

void Sol_BattlePassItem::LoadLineAndSelect(const UserActivityInfo_BattlePass& userData,
                                           std::int32_t tempLastCount) {
    // The marks are cleared first, because a recycled row may still carry those of its former
    // level.
    battle_pass_item::ShowPart(Tran_AwardLine, false);
    battle_pass_item::ShowPart(Tran_FinalLine, false);
    battle_pass_item::ShowPart(Tran_AwardSelect, false);
    const HttpWrapper* http = HttpWrapper::instance();
    if (!http) return;
    const std::int32_t count = tempLastCount >= 0 ? tempLastCount : userData.LastCount;
    // The current level is derived from the key count and not read from the record, so a temporary
    // count moves the line and the selection as well.
    const std::int32_t current = http->GetLevelDataByCount(count).AwardData.level;
    const std::int32_t start = http->BattlePassAward_Client.final_award.FinalAwardStartLevel;
    if (Data.Type == ESolBattlePassItemDataType::Fimal) {
        battle_pass_item::ShowPart(Tran_FinalLine, battlepass::FinalLine(current, start));
    } else if (Data.Type == ESolBattlePassItemDataType::Award && Data.FreeAward) {
        const battlepass::LineAndSelect marks =
            battlepass::LevelLine(Data.FreeAward->level, current, start, guideMark());
        battle_pass_item::ShowPart(Tran_AwardLine, marks.Line);
        battle_pass_item::ShowPart(Tran_AwardSelect, marks.Select);
    }
}

// Marks a level row as partly out of view when pos.y is greater than the size of its anchor's y:
// with an anchor at -400, 450 sets the flag and 400 does not. The two item handlers then ignore
// taps; the claim buttons do not look at the flag. Other row types leave it as it was.
void Sol_BattlePassItem::CheckItemHalfArea(plat::Vec2 pos) {
    if (Data.Type != ESolBattlePassItemDataType::Award || !LoopData) return;
    _halfOut = pos.y > std::fabs(LoopData->AnchorPos.y);
}

// Without a callback from the owner the tap is dropped.
void Sol_BattlePassItem::Send(ESolBattlePassItemClickType type) {
    if (ItemClickCallBack) ItemClickCallBack(*this, type);
}

// Once claimed, the free item no longer reacts. While its claim button is visible, a tap anywhere
// on the item counts as a claim; otherwise the owner is told of a plain item tap.
void Sol_BattlePassItem::OnFreeItemBtnClick() {
    if (_halfOut || !Data.FreeAward || _look.FreeCheck) return;
    Send(activeInHierarchy(Btn_FreeClaim) ? ESolBattlePassItemClickType::FreeClaim
                                          : ESolBattlePassItemClickType::FreeItem);
}

void Sol_BattlePassItem::OnFreeClaimBtnClick() {
    Send(ESolBattlePassItemClickType::FreeClaim);
}

void Sol_BattlePassItem::OnPassItemBtnClick() {
    if (_halfOut || !Data.FreeAward) return;
    // Level 0 holds the purchase offer on the paid side, so a tap there asks the owner to open a
    // page, and does nothing once the pass is held. This has to come before the check and claim
    // tests, which apply to real awards.
    if (Data.FreeAward->level == 0) {
        if (!_isPass) Send(ESolBattlePassItemClickType::OpenPage);
        return;
    }
    if (_look.PassCheck) return;
    if (activeInHierarchy(Btn_BattlePassClaim)) {
        Send(ESolBattlePassItemClickType::PassClaim);
        return;
    }
    // Reached when the award is neither claimed nor claimable: the owner gets a plain item tap and
    // the lock answers with its click clip.
    Send(ESolBattlePassItemClickType::PassItem);
    if (plat::SkeletonGraphic* lock = _awardLockSpine.get())
        AnimationHelper::PlayGraphicSpine(lock, "click", false);
}

void Sol_BattlePassItem::OnPassClaimBtnClick() {
    Send(ESolBattlePassItemClickType::PassClaim);
}

// Goes straight to the window handler and bypasses ItemClickCallBack, so the owner does not hear
// of this tap. The name must stay the same as Page_BattlePassActivity::kBuyPage.
void Sol_BattlePassItem::OnBuyBtnClick() {
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow("Page_BattlePassActivityBuy");
}

// Starts the clip only; whether the check is shown is decided by LoadAwardItem.
void Sol_BattlePassItem::ShowCheckIntoAni(bool isFree) {
    if (Data.Type != ESolBattlePassItemDataType::Award) return;
    awardpage::PlayClip((isFree ? Tran_FreeCheck : Tran_BattlePassCheck).get(), kCheckIn);
}

// Plays the same clip on both claim buttons, but touches the paid one only when the pass is held.
// That button is switched on for the out clip too, so there is something to animate.
void Sol_BattlePassItem::DoClaimShowAni(bool isShow) {
    const char* clip = isShow ? kClaimIn : kClaimOut;
    awardpage::PlayClip(Tran_FreeClaimBtnAni.get(), clip);
    if (_isPass) {
        battle_pass_item::ShowPart(Btn_BattlePassClaim, true);
        awardpage::PlayClip(Tran_BattlePassClaimBtnAni.get(), clip);
    }
}

// Picks the lock that belongs to the layout; the first row has none, and a row whose skeleton did
// not load skips the animation and the reload after it.
void Sol_BattlePassItem::ShowUnlockAni() {
    plat::SkeletonGraphic* lock = Data.Type == ESolBattlePassItemDataType::Award   ? _awardLockSpine.get()
                                  : Data.Type == ESolBattlePassItemDataType::Fimal ? _finalLockSpine.get()
                                                                                   : nullptr;
    if (!lock) return;
    plat::Ref<Sol_BattlePassItem> self(*this);
    AnimationHelper::PlayGraphicSpine(lock, "in", false, [self] {
        Sol_BattlePassItem* row = self.get();
        // Fetched again when the clip ends, as neither the row nor the record from the start of
        // the clip can be relied on by then.
        const UserActivityInfo_BattlePass* info = record();
        if (!row || !info) return;
        // Reloading refreshes _isPass and _look, which the next test reads.
        // IsNeedShowBattlePassUnlockAni must be cleared before this point, or LoadUI draws the
        // lock again and the claim button does not come in.
        row->LoadUI(*info, -1);
        // The claim button comes in only if the level is complete, its paid award is unclaimed and
        // the pass is held.
        if (row->Data.Type == ESolBattlePassItemDataType::Award && !row->_look.PassCheck &&
            row->_look.Complete && row->_isPass)
            awardpage::PlayClip(row->Tran_BattlePassClaimBtnAni.get(), kClaimIn);
    });
}

// Fills the row's bar in two timed steps: the bar is set to empty, the level badge changes at half
// the time, and at the end the bar is set full and complete runs. With a time of 0.4 s the badge
// changes at 0.2 s and complete follows at 0.4 s.
void Sol_BattlePassItem::DoProgressAni(std::function<void()> complete, float time) {
    plat::Slider* bar = Sld_Progress.get();
    if (!bar) {
        // Without a slider complete runs at once, inside this call, so a caller that chains rows
        // does not stall.
        if (complete) complete();
        return;
    }
    bar->setValueWithoutNotify(0.0f);
    // The callbacks capture refs to the slider and the image and not the row itself, so they do
    // not depend on the row still being there.
    plat::Ref<plat::Slider> held(*bar);
    plat::Ref<plat::Image> levelBg = Img_LevelBg;
    plat::Tweens& tweens = plat::Tweens::of(platform());
    tweens.delayedCall(*bar, time * 0.5,
                       [levelBg] { WidgetLook::SetSprite(levelBg.get(), battlepass::kBarDone); });
    tweens.delayedCall(*bar, time, [held, complete = std::move(complete)] {
        if (plat::Slider* s = held.get()) s->setValueWithoutNotify(1.0f);
        if (complete) complete();
    });
}

}  // namespace m3::events
