#pragma once

// AwardObjBase: the base of the reward widgets. A widget shows one reward in the view group its
// item calls for (a head with its frame, a timed unlimited item, unlimited lives, or a plain icon
// with its count), or a non-reward entry (an icon and a line of text, in the double-buff group,
// with the entry's own text, shadow and outline colours). Each widget answers the view properties
// it has; the others answer none and are skipped.
//
// The award load (LoadData of an AwardObjData) looks the item up through FindItem, which the item
// table's side answers (the table lies above this library), picks the views by the item's type,
// runs one loader and makes the effect asked for. A widget keeps at most one effect; it goes with
// the widget, and so does an effect scale tween.

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace m3 {
class ParticleEntity;
}

namespace m3::ui {

// What a reward widget reads of an item's table row.
struct AwardItemInfo {
    std::int32_t Type = 0;
    std::int32_t SubType = 0;
    std::string Icon;  // sprite name
    bool IsInfiniteProp = false;
    std::string HeadConfigId;  // set for a head (an avatar item)
};

// One reward: an item id and its amount.
struct AwardItem {
    std::string Id;
    float Count = 0.0f;
};

// The display request of one award load.
struct AwardObjData {
    AwardItem Award;
    std::string EffectName = "fx_ui_reward_default";
    std::int32_t EffectSortingOrder = -1;  // -1: no effect
    float EffectScale = 1.0f;
};

// A non-reward entry: an icon and its text; colours are HTML colour texts, empty for none.
struct NotAwardObjData {
    std::string IconName;
    std::string ItemText;  // shown as it stands
    float IconScale = 1.0f;
    std::string textColor;
    std::string shadowColor;
    std::string outlineColor;
};

enum class EAwardView : std::uint8_t { Normal = 0, Infinite = 1, InfiniteEnergy = 2, Head = 3 };

class AwardObjBase : public plat::Component {
public:
    static constexpr const char* DEFAULT_EFFECT = "fx_ui_reward_default";
    static constexpr std::int32_t NO_EFFECT = -1;

    // The group an item shows in: a head, unlimited lives, another timed unlimited item, or plain.
    // (The preview bubble's rule; the award load below picks by the item's type.)
    static EAwardView ViewOf(const std::string& id, const AwardItemInfo& info);

    // Shows the reward (an item the caller found in the table) in its group, the others hidden.
    void LoadData(const std::string& id, float count, const AwardItemInfo& info);
    // The same, with the effect of that name made under the widget's effect part unless
    // effectSortingOrder is -1 or the widget has no effect part.
    void LoadData(const std::string& id, float count, const AwardItemInfo& info,
                  std::int32_t effectSortingOrder, const std::string& effectName);
    // Shows the entry in the double-buff group, the reward groups hidden.
    void LoadData(const NotAwardObjData& data);

    // ---- The award load ----
    void LoadData(const AwardItem& award, std::int32_t effectSortingOrder, std::string_view effectName);
    // An item FindItem does not know hides the item views and is logged once per id.
    void LoadData(const AwardObjData& data);
    void LoadAwardData();  // the views by Config, one loader

    AwardItem Award;
    AwardItemInfo Config;
    bool HasConfig = false;
    AwardObjData Data;
    NotAwardObjData NotAwardData;

    // The animation node, or none (logged).
    plat::Node* GetAnimationTransform() const;

    // ---- The effect ----
    ParticleEntity* DoCreateEffect(const std::string& effectName, std::int32_t effectSortingOrder,
                                   float effectScale);
    void CreateEffect(const std::string& effectName, std::int32_t sortingOrder, float effectScale);
    void SetEffectSortingOrder(std::int32_t sortingOrder, bool showEffect);
    void ShowAwardEffect(bool isShow);
    void SetEffectScale(float x, float y, float z, bool includeChild);
    // Tweens the effect's scale; without an effect nothing starts and compelete never runs.
    void SetEffectScaleAnimation(plat::Vec3 current, plat::Vec3 end, float timer,
                                 std::function<void()> compelete);
    ParticleEntity* Effect() const;

    // ---- View properties: a widget answers those it has ----
    virtual plat::Node* Transform_Animation() const { return nullptr; }
    virtual plat::Node* Transform_NormalAward() const { return nullptr; }
    virtual plat::Image* Image_Icon() const { return nullptr; }
    virtual plat::Text* Text_Count() const { return nullptr; }
    virtual plat::Node* Transform_Infinit() const { return nullptr; }
    virtual plat::Image* Image_Icon_Infinite() const { return nullptr; }
    virtual plat::Text* Text_Infinit() const { return nullptr; }
    virtual plat::Node* Transform_Head() const { return nullptr; }
    virtual plat::Image* Image_Head() const { return nullptr; }
    virtual plat::Text* Text_Count_Head() const { return nullptr; }
    virtual plat::Node* Transform_InfiniteEnergy() const { return nullptr; }
    virtual plat::Image* Image_InifiniteEnergy() const { return nullptr; }
    virtual plat::Text* Text_Count_InifiniteEnergy() const { return nullptr; }
    virtual plat::Node* Transform_Effect() const { return nullptr; }
    virtual plat::Node* Transform_DoubleBuffItem() const { return nullptr; }
    virtual plat::Image* Image_DoubleBuffIcon() const { return nullptr; }
    virtual plat::Text* Text_DoubleBuffCount() const { return nullptr; }

    virtual void InitializeUI() {}

protected:
    AwardObjBase() = default;
    // A copy (an instantiated template) starts without an effect or a load of its own.
    AwardObjBase(const AwardObjBase& other) : plat::Component(other) {}
    AwardObjBase& operator=(const AwardObjBase&) = delete;

    // ---- Loaders ----
    virtual void LoadHeadInfo();
    virtual void LoadInfiniteInfo();
    virtual void LoadInfiniteEnergyInfo();
    virtual void LoadDoubleCollocet();
    virtual void LoadNormalAwardInfo();
    virtual void LoadEffect();

    // The item's row written into into (over what it held, so a reload reuses its texts); false,
    // into untouched, when the table lacks it (or none is reachable).
    virtual bool FindItem(const std::string& id, AwardItemInfo& into) const {
        (void)id, (void)into;
        return false;
    }
    // The icon and amount of the loaded award into one view.
    void FillView(plat::Image* icon, plat::Text* text) const;
    void onDestroy() override;

private:
    void ShowOnly(plat::Node* shown);

    plat::Ref<ParticleEntity> _effect;
    plat::TweenHandle _effectScaleTween;
    std::string _missingLogged;  // the id last logged as missing
    AwardObjData _request;       // the last award load's request, kept so a reload allocates nothing
};

}  // namespace m3::ui
