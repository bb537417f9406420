#pragma once

// AwardObjBase: the base of the reward widgets. A widget shows one reward in the view group its
// item calls for (a head with its frame, a timed unlimited item, unlimited lives, or a plain icon
// with its count), or a non-reward entry (an icon and a line of text, in the double-buff group,
// with the entry's own text, shadow and outline colours). Each widget answers the view properties
// it has; the others answer none and are skipped.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace m3::ui {

// What a reward widget reads of an item's table row.
struct AwardItemInfo {
    std::int32_t Type = 0;
    std::int32_t SubType = 0;
    std::string Icon;  // sprite name
    bool IsInfiniteProp = false;
    std::string HeadConfigId;  // set for a head (an avatar item)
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
    // The group an item shows in: a head, unlimited lives, another timed unlimited item, or plain.
    static EAwardView ViewOf(const std::string& id, const AwardItemInfo& info);

    // Shows the reward (an item the caller found in the table) in its group, the others hidden.
    void LoadData(const std::string& id, float count, const AwardItemInfo& info);
    // The same, with the effect of that name made under the widget's effect part unless
    // effectSortingOrder is -1 or the widget has no effect part.
    void LoadData(const std::string& id, float count, const AwardItemInfo& info,
                  std::int32_t effectSortingOrder, const std::string& effectName);
    // Shows the entry in the double-buff group, the reward groups hidden.
    void LoadData(const NotAwardObjData& data);

    // ---- View properties: a widget answers those it has ----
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
    virtual plat::Node* Transform_DoubleBuffItem() const { return nullptr; }
    virtual plat::Image* Image_DoubleBuffIcon() const { return nullptr; }
    virtual plat::Text* Text_DoubleBuffCount() const { return nullptr; }
    virtual plat::Node* Transform_Effect() const { return nullptr; }

protected:
    AwardObjBase() = default;
    AwardObjBase(const AwardObjBase&) = default;
    virtual void InitializeUI() {}

private:
    void ShowOnly(plat::Node* shown);
};

}  // namespace m3::ui
