/*
 * Draws one day's tile from a SignDayData and builds the award items inside it. InitData stores
 * the data first, and LoadUI, LoadAwards and GetVisibleBoxGo all read that stored copy. LoadUI
 * turns some nodes on and later off again, so the order of its steps decides what ends up visible.
 * Award items stay as children of their row and are reused by the next call.
 */
#include "pages/rewards/Sol_SignDay.h"

#include "resources/SpriteLoader.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace m3 {

namespace {

constexpr float kAwardWidth = 180.0f;  // an award item's own width
constexpr float kAwardMargin = 30.0f;

void SetSprite(plat::Image* image, const char* name, bool nativeSize) {
    if (!image) return;
    // Without a sprite loader the image keeps the sprite it has.
    if (SpriteLoader* sprites = SpriteLoader::instance()) sprites->LoadSprite(image, name, nativeSize);
}

void ShowNode(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}

plat::Node* NodeOf(const plat::Ref<plat::Image>& image) {
    return image.alive() ? &image->node() : nullptr;
}

}  // namespace

void Sol_Award_Sign::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_NormalAward", "Tran_NormalAward", Tran_NormalAward);
    v.DeclareView("Img_Icon", "Tran_NormalAward/Img_Icon", Img_Icon);
    v.DeclareView("Txt_Count", "Tran_NormalAward/Txt_Count", Txt_Count);
    v.DeclareView("Tran_InifiniteEnergy", "Tran_InifiniteEnergy", Tran_InifiniteEnergy);
    v.DeclareView("Img_Icon_InifiniteEnergy", "Tran_InifiniteEnergy/Img_Icon_InifiniteEnergy",
                  Img_Icon_InifiniteEnergy);
    v.DeclareView("Txt_Count_InifiniteEnergy", "Tran_InifiniteEnergy/Image/Txt_Count_InifiniteEnergy",
                  Txt_Count_InifiniteEnergy);
    v.DeclareView("Tran_Infinite", "Tran_Infinite", Tran_Infinite);
    v.DeclareView("Img_Icon_Infinite", "Tran_Infinite/Img_Icon_Infinite", Img_Icon_Infinite);
    v.DeclareView("Txt_Infinite", "Tran_Infinite/Image/Txt_Infinite", Txt_Infinite);
    v.DeclareView("Tran_Effect", "Tran_Effect", Tran_Effect);
}

void Sol_Award_Sign::InitData(const m3::Award& award) {
    LoadData(ItemOf(award), NO_EFFECT, EFFECT);
}

void Sol_SignDay::DeclareViews(SolViewTable& v) {
    v.DeclareView("Img_Bg", "Img_Bg", Img_Bg);
    v.DeclareView("Tran_BgLight", "Tran_BgLight", Tran_BgLight);
    v.DeclareView("Img_Box", "Img_Box", Img_Box);
    v.DeclareView("Img_Box_Copy", "Img_Box_Copy", Img_Box_Copy);
    v.DeclareView("Img_Title", "Img_Title", Img_Title);
    v.DeclareView("Txt_Title", "Img_Title/Txt_Title", Txt_Title);
    v.DeclareView("Tran_Light", "Tran_Light", Tran_Light);
    v.DeclareView("Tran_AwardPar", "Tran_AwardPar", Tran_AwardPar);
    v.DeclareView("Img_Get", "Img_Get", Img_Get);
}

void Sol_SignDay::OnLoadedUIObj() {
    // The box's resting place is read once at load. Day 7 is placed relative to it; measuring from
    // the current position instead would lower the box by 10 on each refresh.
    if (plat::RectTransform* rect =
            Img_Box.alive() ? Img_Box->node().getComponent<plat::RectTransform>() : nullptr)
        _boxHome = {rect->anchoredPosition().x, rect->anchoredPosition().y, 0};
}

// On day 7 this is the box LoadUI keeps hidden behind the copy; on other days it is the same node
// as GetVisibleBoxGo.
plat::Node* Sol_SignDay::GetHideBoxGo() const {
    return NodeOf(Img_Box);
}

plat::Node* Sol_SignDay::GetVisibleBoxGo() const {
    return _data.Day == kBigDay ? NodeOf(Img_Box_Copy) : NodeOf(Img_Box);
}

void Sol_SignDay::InitData(const SignDayData& data) {
    _data = data;
    LoadUI();
}

void Sol_SignDay::LoadUI() {
    const bool big = _data.Day == kBigDay;
    const bool signedDay = _data.IsSignIn;
    // Only the width depends on the day, 850 for day 7 and 310 otherwise; the height is kept.
    if (plat::RectTransform* rect = node().getComponent<plat::RectTransform>())
        rect->setSizeDelta({big ? kBigWidth : kWidth, rect->sizeDelta().y});
    // Signed is tested before today, so a signed today gets the signed background while its title
    // still reads as today.
    SetSprite(Img_Bg.get(),
              signedDay       ? "sign_gift_bg1"
              : _data.IsToDay ? "sign_gift_bg3"
                              : "sign_gift_bg2",
              false);
    SetSprite(Img_Title.get(), _data.IsToDay ? "sign_day_font_bg2" : "sign_day_font_bg1", false);
    if (plat::Text* title = Txt_Title.get()) {
        // The parsed colour is dereferenced directly, so both strings must stay valid colours.
        const plat::Color edge = *plat::colorFromHtml(_data.IsToDay ? "#ce4342" : "#cc712e");
        for (plat::Shadow* effect : title->node().getComponents<plat::Shadow>()) effect->setEffectColor(edge);
        if (_data.IsToDay) {
            DisplayExtensions::SetStr(*title, "dailyrewards_today");
        } else {
            DisplayExtensions::SetStr(*title, "dailyrewards_day", {_data.Day});
        }
    }
    // Provisional: the last line of this method turns the light off again for ordinary days, which
    // leaves it only on an unsigned day 7.
    ShowNode(Tran_BgLight.get(), !signedDay);
    ShowNode(NodeOf(Img_Box), true);
    if (big) {
        if (plat::Image* box = Img_Box.get()) {
            SetSprite(box, "sign_gift4", true);
            box->node().transform().setLocalScale({0.52f, 0.52f, 1});
            SolWidget::SetLocalPosition(box->node(), {_boxHome.x, _boxHome.y - 10, 0});
            // On day 7 the copy is the picture the player sees; this box is set up but stays
            // hidden.
            box->node().setActive(false);
        }
        if (plat::Image* copy = Img_Box_Copy.get()) {
            SetSprite(copy, "sign_gift7", true);
            copy->node().transform().setLocalScale({1, 1, 1});
            // With the box's home at (0, 20) the copy goes to (-34, 10).
            SolWidget::SetLocalPosition(copy->node(), {_boxHome.x - 34, _boxHome.y - 10, 0});
            // Restores full opacity, so a copy that was faded out earlier shows again.
            plat::Color c = copy->color();
            c.a = 1.0f;
            copy->setColor(c);
        }
    } else {
        SetSprite(Img_Box.get(), "sign_gift3", true);
        ShowNode(NodeOf(Img_Box_Copy), false);
    }
    // Must follow the branch above, which switches the boxes regardless of the signed state; a
    // signed day ends with neither box showing.
    ShowNode(GetVisibleBoxGo(), !signedDay);
    LoadAwards();
    ShowNode(Tran_AwardPar.get(), signedDay);
    ShowNode(Img_Get.get(), signedDay);
    ShowNode(Tran_Light.get(), big);
    if (!big) ShowNode(Tran_BgLight.get(), false);
}

// Every award of the day, in a row centred in the tile; items shrink to fit a narrow tile.
void Sol_SignDay::LoadAwards() {
    plat::Node* par = Tran_AwardPar.get();
    if (!par) return;
    // Drops only the references; the item nodes remain under the row and are bound again below.
    _awards.clear();
    const std::vector<m3::Award>& list = _data.Award.awards;
    const float width = (_data.Day == kBigDay ? kBigWidth : kWidth) - kAwardMargin;
    // An ordinary tile has 310 - 30 = 280 to share: two awards get a step of 140 and a scale of
    // about 0.78. Day 7 has 820, so four awards keep the full 180 and five get 164. The empty case
    // avoids dividing by zero.
    const float step =
        list.empty() ? kAwardWidth : std::min(kAwardWidth, width / static_cast<float>(list.size()));
    const float scale = std::min(1.0f, step / kAwardWidth);
    for (std::size_t k = 0; k < list.size(); ++k) {
        Sol_Award_Sign* item = nullptr;
        // Existing children are taken by index, so the row must hold nothing but award items.
        if (k < par->childCount()) {
            item = Sol_Award_Sign::Bind(par->child(k));
        } else {
            item = Sol_Award_Sign::Initialization("Sol_Award_Sign", par);
        }
        // One item that can't be made ends the row; the awards after it are left out.
        if (!item) break;
        item->node().setActive(true);
        item->InitData(list[k]);
        // Centres the row on zero: two awards at step 140 sit at -70 and 70, three at step 180 sit
        // at -180, 0 and 180.
        const float x = (static_cast<float>(k) - static_cast<float>(list.size() - 1) / 2.0f) * step;
        SolWidget::SetLocalPosition(item->node(), {x, 0, 0});
        item->node().transform().setLocalScale({scale, scale, 1});
        _awards.emplace_back(*item);
    }
    // Children left from a longer list are hidden rather than destroyed, ready for a later call.
    for (std::size_t k = list.size(); k < par->childCount(); ++k) par->child(k).setActive(false);
}

}  // namespace m3
