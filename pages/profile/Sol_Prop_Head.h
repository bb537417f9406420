#pragma once

// The head widgets: a player's head item in its frame. Sol_Prop_Head is the plain head of every row
// that shows a player and never takes a tap; Sol_Prop_Head_Information is one entry of the head
// chooser (lock, selection, red dot, time limit); Sol_Prop_Head_Settings is the settings page's
// head, whose red dot the page drives. An empty id, or one the item table lacks, shows the default
// head; an empty frame the ordinary one.
//
// Main thread only.

#include "pages/rewards/PropObj.h"
#include "pages/rewards/SolWidget.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace m3::plat {
class Image;
class Node;
class Text;
class TypeRegistry;
}  // namespace m3::plat

namespace m3 {

namespace head_frames {
inline constexpr std::string_view kSelected = "set_face_k_1";
inline constexpr std::string_view kNormal = "set_face_k_2";
inline constexpr std::string_view kSpecial = "set_face_k_3";
}  // namespace head_frames

// The id a head widget shows for the one it was given.
std::string HeadIdOrDefault(const std::string& id);
// The player's highest passed level, which the head's item row is unlocked against.
std::int32_t PlayerMaxPassLevel();

class Sol_Prop_Head : public plat::Cloneable<Sol_Prop_Head, PropObjOf<Sol_Prop_Head>> {
public:
    Sol_Prop_Head() = default;
    Sol_Prop_Head(const Sol_Prop_Head& other)
        : plat::Cloneable<Sol_Prop_Head, PropObjOf<Sol_Prop_Head>>(other) {}

    static Sol_Prop_Head* Initialization(const std::string& assetName, plat::Node* parent,
                                         bool setDefaultTransformInfo, bool active, bool isReferenceByParent,
                                         const std::string& groupName, bool isPermanent) {
        return SolWidget::Initialization<Sol_Prop_Head>(assetName, parent, setDefaultTransformInfo, active,
                                                        isReferenceByParent, groupName, isPermanent);
    }

    void InitializeUI();
    // The row's own background image and button on or off; the icon and the frame stay.
    void SetEnable(bool enable);
    void InitData(const std::string& id, float localScale, const std::string& frame);

    bool CanClick() const override { return false; }
    plat::Image* ImgIcon() const override { return Img_Icon.get(); }

    plat::Ref<plat::Node> Tran_Obj;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Image> Img_Frame;

protected:
    void LoadIcon() override;

private:
    bool _hasLoadUI = false;
};

class Sol_Prop_Head_Information
    : public plat::Cloneable<Sol_Prop_Head_Information, PropObjOf<Sol_Prop_Head_Information>> {
public:
    Sol_Prop_Head_Information() = default;
    Sol_Prop_Head_Information(const Sol_Prop_Head_Information& other)
        : plat::Cloneable<Sol_Prop_Head_Information, PropObjOf<Sol_Prop_Head_Information>>(other) {}

    static Sol_Prop_Head_Information* Initialization(const std::string& assetName, plat::Node* parent,
                                                     bool setDefaultTransformInfo, bool active,
                                                     bool isReferenceByParent, const std::string& groupName,
                                                     bool isPermanent) {
        return SolWidget::Initialization<Sol_Prop_Head_Information>(
            assetName, parent, setDefaultTransformInfo, active, isReferenceByParent, groupName, isPermanent);
    }

    void InitializeUI();
    void InitData(const std::string& id, std::int32_t sortingOrder);
    std::int32_t SortingOrder() const { return _sortingOrder; }

    bool CanClick() const override { return true; }
    bool CanClickWhenSelected() const override { return false; }
    plat::Image* ImgIcon() const override { return Img_Icon.get(); }
    plat::Node* TranSelected() const override { return Tran_Selected.get(); }
    plat::Node* RedDot() const override;
    plat::Node* TranLock() const override { return Tran_Lock.get(); }
    plat::Node* TranInfinite() const override { return Tran_LimitTime.get(); }
    plat::Text* TxtInfiniteTime() const override { return Txt_LimitTime.get(); }

    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Node> Tran_LimitTime;
    plat::Ref<plat::Text> Txt_LimitTime;
    plat::Ref<plat::Node> Tran_Selected;
    plat::Ref<plat::Image> Img_RedDot;
    plat::Ref<plat::Node> Tran_Lock;
    plat::Ref<plat::Node> Btn_Lock;

protected:
    void LoadIcon() override;
    // The chooser unlocks by the head table (an event head stays locked), not the item's level.
    void LoadUnlockInfo() override;
    void OnSelectStateChanged(bool on) override;

private:
    bool _hasLoadUI = false;
    std::int32_t _sortingOrder = 0;
};

class Sol_Prop_Head_Settings
    : public plat::Cloneable<Sol_Prop_Head_Settings, PropObjOf<Sol_Prop_Head_Settings>> {
public:
    Sol_Prop_Head_Settings() = default;
    Sol_Prop_Head_Settings(const Sol_Prop_Head_Settings& other)
        : plat::Cloneable<Sol_Prop_Head_Settings, PropObjOf<Sol_Prop_Head_Settings>>(other) {}

    static Sol_Prop_Head_Settings* Initialization(const std::string& assetName, plat::Node* parent,
                                                  bool setDefaultTransformInfo, bool active,
                                                  bool isReferenceByParent, const std::string& groupName,
                                                  bool isPermanent) {
        return SolWidget::Initialization<Sol_Prop_Head_Settings>(
            assetName, parent, setDefaultTransformInfo, active, isReferenceByParent, groupName, isPermanent);
    }

    void InitializeUI();
    // The pass holder's frame while the battle pass is active, else the ordinary one.
    void InitData(const std::string& id);

    bool CanClick() const override { return true; }
    plat::Image* ImgIcon() const override { return Img_Icon.get(); }

    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Image> Img_RedDot;

protected:
    void LoadIcon() override;

private:
    bool _hasLoadUI = false;
};

// Fills a head slot made from the "Sol_Prop_Head" template: the row's background and button off,
// then the head at its scale and frame. False when the slot carries no head widget.
bool ShowHeadInSlot(plat::Node& slot, const std::string& id, float localScale, const std::string& frame);

void registerProfileHeadTypes(plat::TypeRegistry& types);

}  // namespace m3
