/*
 * Fills the general award item in several looks. The award variants pass through LoadData of the
 * base first and then restyle what it set, so their own changes come last. InitActivityItem skips
 * LoadData and sets the views directly, because its token has no item row. View slots may be
 * unbound, which is why each is tested before use.
 */
#include "pages/rewards/Sol_Award.h"

#include "resources/SpriteLoader.h"

#include "core/util/DisplayUtil.h"

#include "platform/ui/HtmlColor.h"

#include <typeinfo>

namespace m3 {

// The paths start at the widget's own node, so the panel and the effect are looked up beneath
// Tran_Animation; moving them in the template means changing these strings.
void Sol_Award::DeclareOwnViews(SolViewTable& v) {
    v.DeclareView("Tran_Animation", "Tran_Animation", Tran_Animation);
    v.DeclareView("Img_Panel", "Tran_Animation/Img_Panel", Img_Panel);
    v.DeclareView("Tran_Effect", "Tran_Animation/Tran_Effect", Tran_Effect);
}

void Sol_Award::InitData(const m3::Award& award, std::int32_t effectSortingOrder,
                         const std::string& effectName) {
    LoadData(ItemOf(award), effectSortingOrder, effectName);
}

void Sol_Award::InitGeneralAwardData(const m3::Award& award) {
    LoadData(ItemOf(award), NO_EFFECT, DEFAULT_EFFECT);
}

void Sol_Award::InitSinginAwardData(const m3::Award& award, EAwardBoxType boxType,
                                    std::int32_t effectSortingOrder) {
    LoadData(ItemOf(award), effectSortingOrder, DEFAULT_EFFECT);
    // Only the two sign-in boxes have a panel picture. Another box type gives null and returns
    // below, leaving the panel's active state untouched.
    const char* panel = boxType == EAwardBoxType::SignNormalBox    ? "sign_lingqu_bg"
                        : boxType == EAwardBoxType::SignSpecialBox ? "sign_lingqu_bg2"
                                                                   : nullptr;
    plat::Image* image = Img_Panel.get();
    if (!panel || !image) return;
    image->node().setActive(true);
    if (SpriteLoader* sprites = SpriteLoader::instance()) sprites->LoadSprite(image, panel, true);
}

void Sol_Award::InitRebornPurchaseAwardData(const m3::Award& award, ELevelType levelType, float scale) {
    LoadData(ItemOf(award), NO_EFFECT, DEFAULT_EFFECT);
    SetRebornPurchaseAwardUIInfo(levelType, scale);
}

void Sol_Award::SetRebornPurchaseAwardUIInfo(ELevelType levelType, float scale) {
    plat::Text* count = Txt_Count.get();
    // A level type outside these three gives null, and the count then keeps its present colour.
    const char* colour = levelType == ELevelType::Normal      ? "#9e431a"
                         : levelType == ELevelType::Difficult ? "#6d0fcd"
                         : levelType == ELevelType::SuperHard ? "#730033"
                                                              : nullptr;
    // The result is dereferenced unchecked, which holds as long as the strings above stay valid
    // HTML colours.
    if (count && colour) count->setColor(*plat::colorFromHtml(colour));
    if (plat::Image* icon = Img_Icon.get()) icon->node().transform().setLocalScale({scale, scale, 1.0f});
    // The icon is scaled before this return, so it gets its size even when the template has no
    // count text.
    if (!count) return;
    // The offset follows the icon's scale: at 0.8 the count sits at y = -136, at 1 it sits at
    // -170. The font size stays 56 in both cases.
    SolWidget::SetLocalPosition(count->node(), {0.0f, -170.0f * scale, 0.0f});
    count->setFontSize(56);
    for (plat::Shadow* effect : count->node().getComponents<plat::Shadow>()) effect->setEnabled(false);
}

void Sol_Award::InitActivityItem(const std::string& icon, const std::string& count, plat::Vec3 scale) {
    SolWidget::SetLocalPosition(node(), {0.0f, 0.0f, 0.0f});
    node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
    // Scale 0 hides the token while its nodes stay active; the owner has to scale the animation
    // node up to show it.
    if (plat::Node* animation = Tran_Animation.get())
        animation->transform().setLocalScale({0.0f, 0.0f, 0.0f});
    if (plat::Node* normal = Tran_NormalAward.get()) normal->setActive(true);
    // A reused item may still show an unlimited mark or a head from its last award, so these are
    // switched off.
    for (plat::Node* other : {Tran_InifiniteEnergy.get(), Tran_Infinite.get(), Tran_Head.get()})
        if (other) other->setActive(false);
    if (plat::Image* image = Img_Icon.get()) {
        if (SpriteLoader* sprites = SpriteLoader::instance()) sprites->LoadSprite(image, icon);
        image->node().transform().setLocalScale(scale);
        image->setNativeSize();
    }
    if (plat::Text* text = Txt_Count.get()) DisplayExtensions::SetSimpleStr(*text, count);
}

}  // namespace m3
