/*
 * Fills the award rows of several pages: the simpler ones declare extra views, switch a background
 * or forward an award to LoadData, while the endless rows choose which root to show. An endless
 * row first hides five roots, then its load path switches on what it needs, so the row can be
 * filled again with another kind of award. The box row decides by award_type: empty means one
 * plain item, otherwise a skeleton box whose contents open in the preview on a tap. The rank row
 * loads no box and styles its views by two flags, single award and own award.
 */
#include "pages/rewards/PackAwardWidgets.h"

#include "data/TableItemCatalog.h"
#include "resources/ResourceManager.h"
#include "ui/overlays/Permanent_AwardPreview.h"
#include "ui/overlays/UiPlacement.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/base/Delegate.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/SkeletonGraphic.h"

#include <typeinfo>

namespace m3 {

namespace {

void showPart(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}

template <class T>
plat::Node* partNodeOf(const plat::Ref<T>& ref) {
    T* c = ref.get();
    return c ? &c->node() : nullptr;
}

void writePlainNumber(plat::Text* text, float count) {
    if (text) DisplayExtensions::SetSimpleStr(*text, CommonHelper::CountText(count));
}

}  // namespace

// ---- The daily pack and the gem sweeper's gift ----

void Sol_Award_DailyLimitPack::DeclareOwnViews(SolViewTable& v) {
    v.DeclareView("Img_Bg", "Img_Bg", Img_Bg);
    v.DeclareView("Img_Bg_Single", "Img_Bg_Single", Img_Bg_Single);
}

void Sol_Award_DailyLimitPack::SetSingle(bool isSingle) {
    showPart(partNodeOf(Img_Bg_Single), isSingle);
    showPart(partNodeOf(Img_Bg), !isSingle);
}

void Sol_Award_GemSweeperGift::DeclareOwnViews(SolViewTable& v) {
    v.DeclareView("Img_Infinite", "Tran_Infinite/Img_Infinite", Img_Infinite);
}

// ---- The team collection row ----

void Sol_Award_TeamCollection::DeclareOwnViews(SolViewTable& v) {
    v.DeclareView("Tran_Animation", "Tran_Animation", Tran_Animation);
    v.DeclareView("Tran_Effect", "Tran_Animation/Tran_Effect", Tran_Effect);
}

void Sol_Award_TeamCollection::InitData(const m3::Award& award, std::int32_t effectSortingOrder,
                                        const std::string& effectName) {
    LoadData(ItemOf(award), effectSortingOrder, effectName);
}

// ---- The endless rows ----

template <class Derived>
void EndlessAwardWidget<Derived>::HideAllRoots() {
    // The members written with this-> come from a base that depends on Derived, where a plain name
    // would not be found; Tran_Gold and Tran_BoxSpine belong to this template and need no prefix.
    for (plat::Node* root : {this->Tran_Infinite.get(), this->Tran_NormalAward.get(), Tran_Gold.get(),
                             Tran_BoxSpine.get(), this->Tran_InifiniteEnergy.get()})
        showPart(root, false);
}

void EndlessBoxAward::DeclareEndlessViews(SolViewTable& v) {
    v.DeclareView("Img_Info", std::string(kPrefix) + "Tran_BoxSpine/Img_Info", Img_Info);
}

void EndlessBoxAward::OnLoadedUIObj() {
    if (plat::Button* button = Btn_Click.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &EndlessBoxAward::Click));
}

plat::SkeletonGraphic* EndlessBoxAward::BoxSpine() const {
    return _boxSpine.get();
}

void EndlessBoxAward::SetClickCatches(bool on) {
    if (plat::Button* button = Btn_Click.get())
        if (plat::Graphic* area = button->node().getComponent<plat::Graphic>()) area->setRaycastTarget(on);
}

void EndlessBoxAward::InitData(const AwardBoxBaseData& data, bool isSingleAward) {
    (void)isSingleAward;
    InitializeUI();
    // Kept for Click, which runs after this call has returned and reads the award text from here.
    AwardData = data;
    HideAllRoots();
    if (data.award_type.empty()) {
        const TableItemCatalog items;
        std::optional<m3::Award> award = CommonHelper::ConvertAward<m3::Award>(data.award, items);
        // The roots are already hidden, so a text that cannot be converted leaves an empty row and
        // not the previous award.
        if (!award) {
            if (LogsBadAward())
                LogUtil::LogError(std::string(LogName()) + ",InitData failed,award is null,data.award:" +
                                  LogUtil::ShortText(data.award, 120));
            return;
        }
        LoadData(ItemOf(*award), NO_EFFECT, DEFAULT_EFFECT);
        // A plain item has nothing to open, so its button area stops catching touches; a box takes
        // them.
        SetClickCatches(false);
        return;
    }
    LoadBoxAwardInfo(data);
    SetClickCatches(true);
}

void EndlessBoxAward::LoadBoxAwardInfo(const AwardBoxBaseData& data) {
    // The references are cleared before the new load, so a load that fails leaves BoxSpine() null
    // and no link to the destroyed box.
    if (plat::Node* old = _boxObject.get()) old->destroy();
    _boxObject = {};
    _boxSpine = {};
    showPart(Tran_BoxSpine.get(), true);
    const AwardBoxSpineData look = PlayerLooks::GetAwardBoxSpineDataByType(data.award_type);
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* holder = Tran_BoxSpine.get();
    plat::Node* box = resources && holder && !look.SpineName.empty()
                          ? resources->LoadGameObject(look.SpineName, holder, {0.0f, 0.0f, 0.0f})
                          : nullptr;
    if (box) {
        _boxObject = plat::Ref<plat::Node>(*box);
        box->setActive(true);
        if (plat::SkeletonGraphic* spine = box->getComponent<plat::SkeletonGraphic>()) {
            _boxSpine = plat::Ref<plat::SkeletonGraphic>(*spine);
            AnimationHelper::SetSkeletonGraphicSkin(spine, look.SkinName);
            AnimationHelper::PlayGraphicSpine(spine, kBoxBreath, true);
        }
        // Size and offset are multiplied by the same factor, so the box keeps its place in
        // proportion: with a factor of 0.5, an OriginScale of 2 gives 1 and an offset of 40 gives
        // 20.
        const float s = look.OriginScale * kBoxScale;
        box->transform().setLocalScale({s, s, s});
        SolWidget::SetLocalPosition(
            *box, {look.OffsetPos.x * kBoxScale, look.OffsetPos.y * kBoxScale, look.OffsetPos.z * kBoxScale});
    }
    if (plat::Image* info = Img_Info.get())
        DisplayExtensions::SetLocalPositionX(info->node().transform(),
                                             InfoX(look.SpineName == PlayerLooks::kSecondGiftBox));
}

void EndlessBoxAward::LoadNormalAwardInfo() {
    // Both roots are turned off first, so a row that showed gold does not keep it beside a normal
    // item.
    showPart(Tran_NormalAward.get(), false);
    showPart(Tran_Gold.get(), false);
    if (Config.Type == 5) {
        showPart(Tran_Gold.get(), true);
        writePlainNumber(Txt_Count_Gold.get(), Award.Count);
        return;
    }
    showPart(Tran_NormalAward.get(), true);
    // The qualified name calls the base version directly; an unqualified call would come back to
    // this override without end.
    ItemAwardObj::LoadNormalAwardInfo();
}

void EndlessBoxAward::Click() {
    if (AwardData.award_type.empty()) return;
    ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance();
    if (!preview) return;
    ui::PermanentAwardData request;
    request.Type = ui::EAwardPreviewType::EndlessTreasure;
    request.Dir = ui::EAwardPreviewPos::Up;
    request.AwardStr = AwardData.award;
    if (plat::Image* info = Img_Info.get()) request.WorldPos = ui::UiPlacement::Position(info->node());
    preview->Show(&request);
}

// ---- The endless-mode rank row ----

void Sol_Award_EndlessMode::DeclareEndlessViews(SolViewTable& v) {
    v.DeclareView("Img_Ribbon", std::string(kPrefix) + "Tran_Gold/Img_Ribbon", Img_Ribbon);
}

void Sol_Award_EndlessMode::OnLoadedUIObj() {
    // The rank row never reacts to touches.
    if (plat::Button* button = Btn_Click.get()) button->setEnabled(false);
}

void Sol_Award_EndlessMode::InitData(const m3::Award& award, bool isMyAward, bool isSingleAward) {
    InitializeUI();
    HideAllRoots();
    // Stored ahead of LoadData, because LoadNormalAwardInfo chooses its view and styling by these
    // two flags.
    _isMyAward = isMyAward;
    _isSingleAward = isSingleAward;
    LoadData(ItemOf(award), NO_EFFECT, DEFAULT_EFFECT);
}

void Sol_Award_EndlessMode::LoadNormalAwardInfo() {
    showPart(Tran_NormalAward.get(), false);
    showPart(Tran_Gold.get(), false);
    if (_isSingleAward) {
        if (Config.Type == 5) {
            showPart(Tran_Gold.get(), true);
            // With _isMyAward set, the gold icon sits at y 0 without ribbon or count; otherwise it
            // moves to y 33 and both are shown. The number is written in either case, even while
            // its text is hidden.
            if (plat::Image* gold = Img_Gold.get())
                SolWidget::SetLocalPosition(gold->node(), {0.0f, _isMyAward ? 0.0f : 33.0f, 0.0f});
            showPart(partNodeOf(Img_Ribbon), !_isMyAward);
            showPart(partNodeOf(Txt_Count_Gold), !_isMyAward);
            writePlainNumber(Txt_Count_Gold.get(), Award.Count);
            return;
        }
        showPart(Tran_NormalAward.get(), true);
        ItemAwardObj::LoadNormalAwardInfo();
        return;
    }
    // In a row of several awards a Type 5 item uses the normal view too; the gold view is for a
    // lone award.
    showPart(Tran_NormalAward.get(), true);
    if (plat::Text* count = Txt_Count.get()) {
        // The parsed colour is dereferenced directly, here and for the edge, so both literals must
        // stay valid HTML colours.
        count->setColor(*plat::colorFromHtml("#FFF5D5"));
        const plat::Color edge = *plat::colorFromHtml("#7b1118");
        for (plat::Shadow* effect : count->node().getComponents<plat::Shadow>())
            if (effect->enabled()) effect->setEffectColor(edge);
    }
    ItemAwardObj::LoadNormalAwardInfo();
}

}  // namespace m3
