/*
 * Shows one award of the revive pack by turning its item row into the info that the base's
 * LoadData takes. Initialization makes the widget and binds its parts through InitializeUI, and
 * InitData can then be called repeatedly on the same widget. An id without a row hides the content
 * until a later award with a row brings it back.
 */
#include "pages/rewards/Sol_Award_Reborn.h"

#include "pages/rewards/SolWidget.h"

#include "data/ConfigUtil.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

Sol_Award_Reborn* Sol_Award_Reborn::Initialization(const std::string& assetName, plat::Node* parent,
                                                   bool setDefaultTransformInfo, bool active,
                                                   const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_Award_Reborn>(assetName, parent, setDefaultTransformInfo, active,
                                                       groupName, isPermanent);
}

void Sol_Award_Reborn::InitializeUI() {
    // The flag is set before binding, so a second call leaves the slots as they are, even those
    // whose part was not found.
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Tran_Effect = SolWidget::PartNode(node(), "Tran_Effect");
    Img_Icon = SolWidget::Part<plat::Image>(node(), "Img_Icon");
    Txt_Count = SolWidget::Part<plat::Text>(node(), "Txt_Count");
    Tran_Infinite = SolWidget::PartNode(node(), "Tran_Infinite");
    Txt_Infinite = SolWidget::Part<plat::Text>(node(), "Tran_Infinite/Txt_Infinite");
}

// The two directions differ: off also hides the unlimited mark, while on restores just the icon
// and count and leaves the mark to the load that follows.
void Sol_Award_Reborn::ShowItem(bool on) {
    if (plat::Image* icon = Img_Icon.get()) icon->setEnabled(on);
    if (plat::Text* count = Txt_Count.get()) count->setEnabled(on);
    if (!on && Tran_Infinite.alive()) Tran_Infinite->setActive(false);
}

void Sol_Award_Reborn::InitData(const m3::Award& award) {
    const ConfigItem* row = ConfigUtil::ConfigItemData().Find(award.Id);
    if (!row) {
        // A reused row must not go on showing its last reward.
        ShowItem(false);
        // Holds only the last missing id: A, A, B logs twice, and a further A logs again.
        if (_missingLogged != award.Id) {
            _missingLogged = award.Id;
            LogUtil::LogError("道具表里没有该道具 propId = " + LogUtil::ShortText(award.Id, 80));
        }
        return;
    }
    // Undoes an earlier hide; without it a widget that once met a missing id would keep its icon
    // and count disabled.
    ShowItem(true);
    ui::AwardItemInfo info;
    info.Type = row->Type;
    info.SubType = row->SubType;
    info.Icon = row->Icon;
    info.IsInfiniteProp = row->IsInfiniteProp == 1;
    info.HeadConfigId = row->HeadConfigId;
    // Order -1: the base makes no effect.
    LoadData(award.Id, award.Count, info, -1, EFFECT);
}

}  // namespace m3
