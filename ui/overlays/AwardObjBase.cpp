#include "ui/overlays/AwardObjBase.h"

#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/effects/EffectLoader.h"

#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/ui/HtmlColor.h"

#include <typeinfo>

namespace m3::ui {
namespace {

void setIcon(plat::Image* image, const std::string& sprite) {
    SpriteLoader* loader = SpriteLoader::instance();
    if (image && loader) loader->LoadSprite(image, sprite);
}

void setText(plat::Text* text, const std::string& value) {
    if (text) DisplayExtensions::SetSimpleStr(*text, value);
}

// The count as the item reads: hours or minutes of a timed item, "x" and the count of another.
std::string countText(const std::string& id, float count) {
    if (std::optional<std::string> shown = CommonHelper::GetPropStr(id, count)) return *shown;
    return id == "Gold" ? CommonHelper::CountText(count) : "x" + CommonHelper::CountText(count);
}

// The text's own shadow or outline: an outline is a shadow too, so the kind is matched exactly.
template <class Effect>
Effect* effectOn(const plat::Text& text) {
    for (plat::Shadow* s : text.node().getComponents<plat::Shadow>())
        if (typeid(*s) == typeid(Effect)) return static_cast<Effect*>(s);
    return nullptr;
}

}  // namespace

EAwardView AwardObjBase::ViewOf(const std::string& id, const AwardItemInfo& info) {
    if (!info.HeadConfigId.empty()) return EAwardView::Head;
    if (id == "InfiniteEnergy") return EAwardView::InfiniteEnergy;
    if (info.IsInfiniteProp) return EAwardView::Infinite;
    return EAwardView::Normal;
}

void AwardObjBase::ShowOnly(plat::Node* shown) {
    for (plat::Node* group : {Transform_NormalAward(), Transform_Infinit(), Transform_Head(),
                              Transform_InfiniteEnergy(), Transform_DoubleBuffItem()}) {
        if (group) group->setActive(group == shown);
    }
}

void AwardObjBase::LoadData(const std::string& id, float count, const AwardItemInfo& info,
                            std::int32_t effectSortingOrder, const std::string& effectName) {
    LoadData(id, count, info);
    plat::Node* holder = Transform_Effect();
    ResourceManager* resources = ResourceManager::instance();
    if (effectSortingOrder == -1 || !holder || !resources) return;
    LoadEffect(*resources, effectName, holder, effectSortingOrder);
}

void AwardObjBase::LoadData(const std::string& id, float count, const AwardItemInfo& info) {
    InitializeUI();
    switch (ViewOf(id, info)) {
        case EAwardView::Head:
            ShowOnly(Transform_Head());
            setIcon(Image_Head(), info.Icon);
            setText(Text_Count_Head(), "x" + CommonHelper::CountText(count));
            break;
        case EAwardView::InfiniteEnergy:
            ShowOnly(Transform_InfiniteEnergy());
            setIcon(Image_InifiniteEnergy(), info.Icon);
            setText(Text_Count_InifiniteEnergy(), countText(id, count));
            break;
        case EAwardView::Infinite:
            ShowOnly(Transform_Infinit());
            setIcon(Image_Icon_Infinite(), info.Icon);
            setText(Text_Infinit(), countText(id, count));
            break;
        case EAwardView::Normal:
            ShowOnly(Transform_NormalAward());
            setIcon(Image_Icon(), info.Icon);
            setText(Text_Count(), countText(id, count));
            break;
    }
}

void AwardObjBase::LoadData(const NotAwardObjData& data) {
    InitializeUI();
    ShowOnly(Transform_DoubleBuffItem());
    if (plat::Image* icon = Image_DoubleBuffIcon()) {
        setIcon(icon, data.IconName);
        icon->node().transform().setLocalScale({data.IconScale, data.IconScale, 1.0f});
    }
    plat::Text* text = Text_DoubleBuffCount();
    setText(text, data.ItemText);
    if (!text) return;
    auto colour = [](const std::string& html, const char* what) -> std::optional<plat::Color> {
        if (html.empty()) return std::nullopt;
        std::optional<plat::Color> c = plat::colorFromHtml(html);
        if (!c)
            LogUtil::LogWarning(std::string("AwardObjBase: the ") + what +
                                " colour does not read: " + LogUtil::ShortText(html, 40));
        return c;
    };
    if (auto c = colour(data.textColor, "text")) text->setColor(*c);
    if (auto c = colour(data.shadowColor, "shadow"))
        if (plat::Shadow* shadow = effectOn<plat::Shadow>(*text)) shadow->setEffectColor(*c);
    if (auto c = colour(data.outlineColor, "outline"))
        if (plat::Outline* outline = effectOn<plat::Outline>(*text)) outline->setEffectColor(*c);
}

}  // namespace m3::ui
