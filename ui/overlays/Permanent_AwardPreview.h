#pragma once

// Permanent_AwardPreview: the reward preview bubble next to a control. The caller passes the
// control's world position and a reward string ("+"-joined "id:count" items) or a line of text;
// the bubble lays its entries out in up to three rows (by the layout type), a plus sign before
// every entry but the first of its row, points its arrow at the control and stays inside the
// area it is given. The next tap (not the one that opened it) or drag closes it, as does a second
// request for the same control. Sol_Award_Preview is one entry: an icon, its count and the plus.
//
// The item table lies above this library: the caller hands its lookup (SetItemTable).

#include "ui/framework/SingletonWindow.h"
#include "ui/overlays/AwardObjBase.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3::ui {

enum class EAwardPreviewPos : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
enum class EAwardPreviewType : std::int32_t {
    LevelGift = 0,
    MedalActivity = 1,
    CollecteActivity = 2,
    PassActivity = 3,
    EndlessTreasure = 4,
    SpeedRace = 5,
    AnHourPk = 6,
    GemSweeper = 7,
};

struct PermanentAwardData {
    std::string AwardStr;
    std::vector<NotAwardObjData> NotAwardDataList;  // shown when AwardStr is empty
    plat::Vec3 WorldPos;
    EAwardPreviewPos Dir = EAwardPreviewPos::Up;
    EAwardPreviewType Type = EAwardPreviewType::LevelGift;
    std::string Text;  // a localisation key, or empty
    float Width = 0.0f;
    plat::Vec3 Offset;
    float WidthArea = 0.0f;  // 0: half the root canvas
    float Dis = 40.0f;
    float Height = 0.0f;
};

// One entry of the bubble: a reward widget with a plus sign before it.
class Sol_Award_Preview : public plat::Cloneable<Sol_Award_Preview, AwardObjBase> {
public:
    void InitializeUI() override;
    void InitData(const std::string& id, float count, const AwardItemInfo& info) {
        LoadData(id, count, info);
    }
    void InitData(const NotAwardObjData& entry) { LoadData(entry); }
    void ShowAddIcon(bool isShow);
    bool IsAddIconShown() const { return Img_AddIcon.alive() && Img_AddIcon->activeSelf(); }

    plat::Node* Transform_NormalAward() const override { return Tran_NormalAward.get(); }
    plat::Image* Image_Icon() const override { return Img_Icon.get(); }
    plat::Text* Text_Count() const override { return Txt_Count.get(); }
    plat::Node* Transform_Infinit() const override { return Tran_Infinite.get(); }
    plat::Image* Image_Icon_Infinite() const override { return Img_Icon_Infinite.get(); }
    plat::Text* Text_Infinit() const override { return Txt_Infinite.get(); }
    plat::Node* Transform_Head() const override { return Tran_Head.get(); }
    plat::Image* Image_Head() const override { return Img_Head.get(); }
    plat::Text* Text_Count_Head() const override { return Txt_HeadCount.get(); }
    plat::Node* Transform_InfiniteEnergy() const override { return Tran_InifiniteEnergy.get(); }
    plat::Image* Image_InifiniteEnergy() const override { return Img_Icon_InifiniteEnergy.get(); }
    plat::Text* Text_Count_InifiniteEnergy() const override { return Txt_Count_InifiniteEnergy.get(); }
    plat::Node* Transform_DoubleBuffItem() const override { return Tran_DoubleBuffItem.get(); }
    plat::Image* Image_DoubleBuffIcon() const override { return Img_DoubleBuffItemIcon.get(); }
    plat::Text* Text_DoubleBuffCount() const override { return Txt_DoubleBuffItemCount.get(); }

private:
    bool _hasLoadUI = false;
    plat::Ref<plat::Node> Tran_DoubleBuffItem, Tran_NormalAward, Tran_InifiniteEnergy, Tran_Infinite,
        Tran_Head;
    plat::Ref<plat::Image> Img_DoubleBuffItemIcon, Img_Icon, Img_Icon_InifiniteEnergy, Img_Icon_Infinite,
        Img_Head, Img_HeadFrame;
    plat::Ref<plat::Text> Txt_DoubleBuffItemCount, Txt_Count, Txt_Count_InifiniteEnergy, Txt_Infinite,
        Txt_HeadCount;
    plat::Ref<plat::Node> Img_AddIcon;
};

class Permanent_AwardPreview
    : public plat::Cloneable<Permanent_AwardPreview, SingletonWindow<Permanent_AwardPreview>> {
public:
    using ItemTable = std::function<std::optional<AwardItemInfo>(const std::string& id)>;
    using SingletonWindow::Show;
    static constexpr const char* kInAnimation = "Permanent_AwardPreview_Tran_Tips_In_Anim";

    bool IsCallSystemBack() const override { return true; }
    void SetItemTable(ItemTable table) { items_ = std::move(table); }

    void Show(const PermanentAwardData* data);
    void OnScreenClick();
    void OnBeginDrag(plat::Node* hit);

    // The row (0..2) of entry i of n for a layout, and whether it shows a plus sign.
    static int RowOf(EAwardPreviewType type, int n, int i);
    static bool ShowsPlus(EAwardPreviewType type, int n, int i);
    // The bubble's centre x (or y for Left and Right) kept inside [-limit, limit] for its size.
    static float KeepInside(float centre, float size, float limit);

    const std::vector<plat::Ref<Sol_Award_Preview>>& Sols() const { return _sols; }

protected:
    void awake() override;
    void onDestroy() override;
    void OnClose() override;

private:
    void LayoutText();
    void LayoutAwards();
    void LayoutNotAwards();
    // The widget of entry i of n, in its row and active; null when none can be made.
    Sol_Award_Preview* EntryWidget(int i, int n);
    void Place();
    void Rebuild();

    plat::Vec3 _offsetY{0.0f, 0.5f, 0.0f};
    std::vector<plat::Ref<Sol_Award_Preview>> _sols;
    int _index = 0;
    plat::Vec3 _lastWorldPos{2147483648.0f, 2147483648.0f, 0.0f};
    float _width = 0.0f;
    PermanentAwardData _permanentData;
    ItemTable items_;
    bool subscribed_ = false;
    plat::Ref<plat::Node> Tran_Tips, Img_Frame, Img_Direction, Txt_Item, Tran_AllItems;
    plat::Ref<plat::Node> Tran_Items[3];
};

}  // namespace m3::ui
