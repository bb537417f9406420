#pragma once

// Sol_Award_BattlePass: one step award of the battle pass: a plain item (normal, gold, head, timed
// unlimited item or timed unlimited lives) or a closed award box drawn by its skeleton, with anchors
// above and below it for a preview bubble. Its own button stays off: the owner's row handles taps.
// Other pages make it with Initialization and fill it with UpdateData.
//
// Main thread only.

#include "pages/rewards/PackAwardWidgets.h"

#include "net/api/Activity_BattlePass.h"

#include "platform/base/Ref.h"
#include "platform/ui/SkeletonGraphic.h"

#include <string>

namespace m3::events {

// What UpdateData showed, for the owner and the tests.
enum class EBattlePassAwardView : std::uint8_t { None = 0, Item = 1, Box = 2 };

class Sol_Award_BattlePass : public EndlessAwardWidget<Sol_Award_BattlePass> {
public:
    static constexpr const char* kGoldTextPath = "Tran_Gold/Txt_Count_Gold";
    static constexpr const char* kPassType = "battlepass";
    static constexpr const char* kBoxBreath = "close_breath";
    static constexpr const char* kBoxOpen = "open_breath";
    static constexpr float kBoxScale = 0.34f;

    static Sol_Award_BattlePass* Initialization(const std::string& assetName, plat::Node* parent,
                                                bool setDefaultTransformInfo, bool active,
                                                bool isReferenceByParent, const std::string& groupName,
                                                bool isPermanent) {
        return SolWidget::Initialization<Sol_Award_BattlePass>(
            assetName, parent, setDefaultTransformInfo, active, isReferenceByParent, groupName, isPermanent);
    }

    void UpdateData(const ActivityBattlePassAwardConfigData& data);
    void InitData(const m3::Award& award, bool isSingleAward);
    void InitBox(const std::string& resName);
    void ClaimedBox();
    void Click();  // the double-buff preview; nothing for other items

    EBattlePassAwardView Shown() const { return _shown; }
    plat::SkeletonGraphic* BoxSpine() const { return _boxSpine.get(); }

    ActivityBattlePassAwardConfigData AwardConfig;
    plat::Ref<plat::Node> Tran_ClockInfinite;
    plat::Ref<plat::Node> Tran_ClockInifiniteEnergy;
    plat::Ref<plat::Node> Tran_PassAward;
    plat::Ref<plat::Node> Tran_Up;
    plat::Ref<plat::Node> Tran_Down;

protected:
    void DeclareEndlessViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;
    void LoadNormalAwardInfo() override;

private:
    void HideParts();
    void ButtonOff();

    plat::Ref<plat::SkeletonGraphic> _boxSpine;
    bool _isSingleAward = false;
    EBattlePassAwardView _shown = EBattlePassAwardView::None;
};

}  // namespace m3::events
