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

// What the bubble reads of an item's table row.
struct AwardItemInfo {
    std::int32_t Type = 0;
    std::int32_t SubType = 0;
    std::string Icon;  // sprite name
};

class Sol_Award_Preview : public plat::Cloneable<Sol_Award_Preview> {
public:
    void InitializeUI();
    void InitData(const std::string& icon, float count);
    void ShowAddIcon(bool isShow);
    bool IsAddIconShown() const { return Img_AddIcon.alive() && Img_AddIcon->activeSelf(); }

private:
    bool _hasLoadUI = false;
    plat::Ref<plat::Node> Img_AddIcon, Img_Icon;
    plat::Ref<plat::Text> Txt_Count;
};

class Permanent_AwardPreview
    : public plat::Cloneable<Permanent_AwardPreview, SingletonWindow<Permanent_AwardPreview>> {
public:
    using ItemTable = std::function<std::optional<AwardItemInfo>(const std::string& id)>;
    using SingletonWindow::Show;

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
