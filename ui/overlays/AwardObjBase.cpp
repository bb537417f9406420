/*
 * Fills a reward widget from item data and looks after the particle effect it draws in front of. A
 * load that is handed an AwardItemInfo picks one group with ViewOf and writes it directly. The
 * load of an AwardObjData instead fetches the row through FindItem, stores Config, Data and Award,
 * and lets LoadAwardData choose the groups and run one virtual loader. The loads call InitializeUI
 * before they touch a view, so that the view properties can answer. The effect that LoadEffect or
 * CreateEffect makes is held in _effect, and the order, scale and visibility calls act on that
 * one.
 */
#include "ui/overlays/AwardObjBase.h"

#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/ui/HtmlColor.h"

#include <memory>
#include <typeinfo>

namespace m3::ui {
namespace {

// Without an image or a loader nothing happens, so the image keeps the sprite it had.
void setIcon(plat::Image* image, const std::string& sprite) {
    SpriteLoader* loader = SpriteLoader::instance();
    if (image && loader) loader->LoadSprite(image, sprite);
}

void setText(plat::Text* text, const std::string& value) {
    if (text) DisplayExtensions::SetSimpleStr(*text, value);
}

// The count as the item reads: hours or minutes of a timed item, "x" and the count of another.
std::string countText(const std::string& id, float count) {
    // GetPropStr has the first word; when it answers none, Gold shows the bare CountText and any
    // other id gets the "x" in front of it.
    if (std::optional<std::string> shown = CommonHelper::GetPropStr(id, count)) return *shown;
    return id == "Gold" ? CommonHelper::CountText(count) : "x" + CommonHelper::CountText(count);
}

// The text's own shadow or outline: an outline is a shadow too, so the kind is matched exactly.
template <class Effect>
Effect* effectOn(const plat::Text& text) {
    // getComponents also returns outlines here, and typeid looks at the real type of each. Asking
    // for a Shadow on a text that lists an Outline first therefore passes the Outline by; a
    // dynamic_cast would take it and recolour the wrong one. With no exact match the answer is
    // null.
    for (plat::Shadow* s : text.node().getComponents<plat::Shadow>())
        if (typeid(*s) == typeid(Effect)) return static_cast<Effect*>(s);
    return nullptr;
}

}  // namespace

// The order of the tests decides overlaps: an item with a HeadConfigId is a head even if it is
// also infinite, and InfiniteEnergy is caught by its id before the IsInfiniteProp flag could send
// it to the general infinite group.
EAwardView AwardObjBase::ViewOf(const std::string& id, const AwardItemInfo& info) {
    if (!info.HeadConfigId.empty()) return EAwardView::Head;
    if (id == "InfiniteEnergy") return EAwardView::InfiniteEnergy;
    if (info.IsInfiniteProp) return EAwardView::Infinite;
    return EAwardView::Normal;
}

// Groups are compared by address, so passing null hides every group the widget has.
void AwardObjBase::ShowOnly(plat::Node* shown) {
    for (plat::Node* group : {Transform_NormalAward(), Transform_Infinit(), Transform_Head(),
                              Transform_InfiniteEnergy(), Transform_DoubleBuffItem()}) {
        if (group) group->setActive(group == shown);
    }
}

void AwardObjBase::LoadData(const std::string& id, float count, const AwardItemInfo& info,
                            std::int32_t effectSortingOrder, const std::string& effectName) {
    // The reward is filled in first and stays shown even when the effect is skipped below.
    LoadData(id, count, info);
    plat::Node* holder = Transform_Effect();
    ResourceManager* resources = ResourceManager::instance();
    if (effectSortingOrder == -1 || !holder || !resources) return;
    // The namespace is spelled out because the member LoadEffect would otherwise hide the free
    // function of that name.
    m3::LoadEffect(*resources, effectName, holder, effectSortingOrder);
}

void AwardObjBase::LoadData(const std::string& id, float count, const AwardItemInfo& info) {
    InitializeUI();
    switch (ViewOf(id, info)) {
        case EAwardView::Head:
            ShowOnly(Transform_Head());
            setIcon(Image_Head(), info.Icon);
            // A head's amount skips countText and takes the "x" whatever its id; the award load's
            // head goes through FillView and so through countText.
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
    NotAwardData = data;
    ShowOnly(Transform_DoubleBuffItem());
    if (plat::Image* icon = Image_DoubleBuffIcon()) {
        setIcon(icon, data.IconName);
        // Set on each load, so a scale left by an earlier entry on a reused widget is replaced.
        icon->node().transform().setLocalScale({data.IconScale, data.IconScale, 1.0f});
    }
    plat::Text* text = Text_DoubleBuffCount();
    setText(text, data.ItemText);
    if (!text) return;
    auto colour = [](const std::string& html, const char* what) -> std::optional<plat::Color> {
        // An empty text means no change: the component keeps the colour it has. A text that does
        // not read has the same result but is logged.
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

// ---- The award load ----

void AwardObjBase::LoadData(const AwardItem& award, std::int32_t effectSortingOrder,
                            std::string_view effectName) {
    // The fields are assigned one by one into the kept request, so its strings can reuse their
    // storage. The load below copies it into Data.
    _request.Award = award;
    _request.EffectSortingOrder = effectSortingOrder;
    _request.EffectName = effectName;
    _request.EffectScale = 1.0f;  // as a fresh request has it
    LoadData(_request);
}

void AwardObjBase::LoadData(const AwardObjData& data) {
    // Comes before the lookup because the failure branch also needs the view roots in order to
    // hide them.
    InitializeUI();
    // FindItem writes straight into Config and leaves it untouched on failure, so after a miss
    // Config, Data, Award and HasConfig still describe the last load that succeeded.
    if (!FindItem(data.Award.Id, Config)) {
        // A reused widget must not go on showing the reward of its last load.
        for (plat::Node* root : {Transform_Head(), Transform_Infinit(), Transform_NormalAward(),
                                 Transform_InfiniteEnergy(), Transform_DoubleBuffItem()})
            if (root) root->setActive(false);
        // One id is remembered, the latest missing one: misses of A, A, B, A log three lines.
        if (_missingLogged != data.Award.Id) {
            _missingLogged = data.Award.Id;
            LogUtil::LogError("加载奖励失败,道具不存在,award.Id = " + LogUtil::ShortText(data.Award.Id, 80));
        }
        return;
    }
    // Data and Award must be in place before the two calls below: FillView reads the amount from
    // Award, and LoadEffect reads its request from Data.
    Data = data;
    Award = data.Award;
    HasConfig = true;
    LoadAwardData();
    LoadEffect();
}

void AwardObjBase::LoadAwardData() {
    const std::int32_t t = Config.Type;
    const bool inf = Config.IsInfiniteProp;
    // Type 9 with SubType 1 shares the energy group with type 4 but has its own loader, so a
    // subclass can override either one alone.
    const bool dbl = t == 9 && Config.SubType == 1;
    auto show = [](plat::Node* root, bool on) {
        if (root) root->setActive(on);
    };
    show(Transform_Head(), t == 7);
    show(Transform_Infinit(), inf);
    // The plain group shows when none of the other cases applies.
    show(Transform_NormalAward(), !inf && t != 7 && t != 4 && !dbl);
    show(Transform_InfiniteEnergy(), t == 4 || dbl);
    // Hidden for each award, since an entry load on the same widget may have left it on.
    show(Transform_DoubleBuffItem(), false);
    // The order settles overlaps: a type 7 item that is also infinite has both groups turned on
    // above, and LoadHeadInfo is the one loader that runs.
    if (t == 7) {
        LoadHeadInfo();
    } else if (inf) {
        LoadInfiniteInfo();
    } else if (t == 4) {
        LoadInfiniteEnergyInfo();
    } else if (dbl) {
        LoadDoubleCollocet();
    } else {
        LoadNormalAwardInfo();
    }
}

// Mixes two sources, the icon from Config and the amount from Award, so both must belong to the
// same load. A null icon or text is skipped.
void AwardObjBase::FillView(plat::Image* icon, plat::Text* text) const {
    setIcon(icon, Config.Icon);  // the name as it stands (TransIconName without the new pieces)
    setText(text, countText(Award.Id, Award.Count));
}

void AwardObjBase::LoadHeadInfo() {
    FillView(Image_Head(), Text_Count_Head());
}

void AwardObjBase::LoadInfiniteInfo() {
    FillView(Image_Icon_Infinite(), Text_Infinit());
}

void AwardObjBase::LoadInfiniteEnergyInfo() {
    FillView(Image_InifiniteEnergy(), Text_Count_InifiniteEnergy());
}

void AwardObjBase::LoadDoubleCollocet() {
    FillView(Image_InifiniteEnergy(), Text_Count_InifiniteEnergy());
}

void AwardObjBase::LoadNormalAwardInfo() {
    FillView(Image_Icon(), Text_Count());
}

void AwardObjBase::LoadEffect() {
    // An effect still alive is kept across reloads, even if the new request names another;
    // CreateEffect is the call that replaces it. The holder is tested here so that a widget
    // without one does not log the error in DoCreateEffect.
    if (Data.EffectSortingOrder == NO_EFFECT || !Transform_Effect() || _effect.alive()) return;
    if (ParticleEntity* effect = DoCreateEffect(Data.EffectName, Data.EffectSortingOrder, Data.EffectScale))
        _effect = plat::Ref<ParticleEntity>(*effect);
}

plat::Node* AwardObjBase::GetAnimationTransform() const {
    plat::Node* animation = Transform_Animation();
    if (!animation) LogUtil::LogError(node().name() + "  没有Animation节点，没有播放相应的动画");
    return animation;
}

// ---- The effect ----

ParticleEntity* AwardObjBase::Effect() const {
    return _effect.get();
}

// Makes and returns an effect without storing it; LoadEffect and CreateEffect put the result into
// _effect themselves.
ParticleEntity* AwardObjBase::DoCreateEffect(const std::string& effectName, std::int32_t effectSortingOrder,
                                             float effectScale) {
    plat::Node* holder = Transform_Effect();
    if (!holder) {
        LogUtil::LogError("DoCreateEffect 错误,Transform_Effect需要指定!");
        return nullptr;
    }
    ResourceManager* resources = ResourceManager::instance();
    ParticleEntity* effect = resources ? m3::LoadEffect(*resources, effectName, holder, effectSortingOrder,
                                                        true, {0.0f, 0.0f, 0.0f})
                                       : nullptr;
    if (!effect) return nullptr;
    effect->SetLocalScale(effectScale, true);
    // The item draws in front of its effect.
    DisplayUtil::AddCanvas(&node(), false);
    // With a highest effect order of 12 the item gets 13.
    DisplayUtil::SetCanvasSortingOrder(&node(), effect->MaxSortingOrder() + 1);
    return effect;
}

void AwardObjBase::CreateEffect(const std::string& effectName, std::int32_t sortingOrder, float effectScale) {
    if (ParticleEntity* old = _effect.get()) old->DestroySelf();
    // Cleared before the new one is made, so that a failed creation leaves no effect instead of a
    // reference to the destroyed one.
    _effect = plat::Ref<ParticleEntity>();
    if (ParticleEntity* effect = DoCreateEffect(effectName, sortingOrder, effectScale))
        _effect = plat::Ref<ParticleEntity>(*effect);
}

void AwardObjBase::SetEffectSortingOrder(std::int32_t sortingOrder, bool showEffect) {
    ParticleEntity* effect = _effect.get();
    if (!effect) return;
    // False does not hide the effect, it leaves its visibility as it is.
    if (showEffect) effect->node().setActive(true);
    // Must precede the canvas update, which reads MaxSortingOrder back to place the item one
    // above.
    effect->SetSortingOrder(sortingOrder);
    DisplayUtil::AddCanvas(&node(), false);
    DisplayUtil::SetCanvasSortingOrder(&node(), effect->MaxSortingOrder() + 1);
}

void AwardObjBase::ShowAwardEffect(bool isShow) {
    if (ParticleEntity* effect = _effect.get()) effect->node().setActive(isShow);
}

void AwardObjBase::SetEffectScale(float x, float y, float z, bool includeChild) {
    if (ParticleEntity* effect = _effect.get()) effect->SetLocalScale(plat::Vec3{x, y, z}, includeChild);
}

void AwardObjBase::SetEffectScaleAnimation(plat::Vec3 current, plat::Vec3 end, float timer,
                                           std::function<void()> compelete) {
    ParticleEntity* effect = _effect.get();
    if (!effect) return;
    // Two running tweens would both write the scale, so the earlier one ends first.
    _effectScaleTween.kill();
    // The widget is the tween's target, so the tween ends with the widget.
    auto value = std::make_shared<plat::Vec3>(current);
    // Both functions outlive this call, so they share the value through the pointer. The tween
    // starts from current, not from the scale the effect has now.
    plat::TweenProperty<plat::Vec3> property{plat::Ref<plat::Object>(*this), [value] { return *value; },
                                             [this, value](const plat::Vec3& v) {
                                                 *value = v;
                                                 // Looks _effect up again at each step, so an effect
                                                 // that has gone by then is skipped.
                                                 SetEffectScale(v.x, v.y, v.z, true);
                                             }};
    _effectScaleTween = plat::Tweens::of(platform()).to(std::move(property), end, timer);
    if (compelete) _effectScaleTween.onComplete(std::move(compelete));
}

void AwardObjBase::onDestroy() {
    // The tween's setter captures this and must not run once the widget is gone.
    _effectScaleTween.kill();
}

}  // namespace m3::ui
