#pragma once

// Sol_TeamChatBattlePassGift: a battle-pass gift box a team mate shared: the sharer, the gold in it
// and, while it can be claimed, the claim button. A granted claim plays the claim animation (two
// 0.25 s scale tweens); refreshes wait until it ends, then the box shows as claimed. A box shared
// before the player joined cannot be claimed.
//
// Main thread only.

#include "team/pages/TeamChatWidget.h"

#include "platform/base/Math.h"

#include <memory>

namespace m3::plat {
class Button;
class RectTransform;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamChatBattlePassGift : public TeamChatWidgetOf<Sol_TeamChatBattlePassGift> {
public:
    static constexpr const char* kEffect = "fx_pass_reward_WhiteLight";
    static constexpr float kEffectScale = 1.3f;
    static constexpr float kClaimablePosY = 26.0f;
    static constexpr double kTweenSeconds = 0.25;
    static constexpr std::int32_t kNameTag = 2;  // always styled as a battle-pass holder's name
    static constexpr const char* kFloatTag = "Page_Team_Chat";

    void UpdateData(std::shared_ptr<BattlePassGiftData> data);
    void UpdateUI();
    bool IsClaimable() const;
    void OnClaimBtnClick();
    void GetGoldAction(std::int32_t goldCount);
    void InitFx(plat::RectTransform* listParRectranform);
    bool IsGetGoldAction() const { return _bGetGoldAction; }

    std::shared_ptr<BattlePassGiftData> Data;

    plat::Ref<plat::Node> Tran_Pos;
    plat::Ref<plat::Text> Txt_Name;
    plat::Ref<plat::Node> Tran_Gold;
    plat::Ref<plat::Text> Txt_Gold;
    plat::Ref<plat::Node> Tran_CanClaim;
    plat::Ref<plat::Button> Btn_Claim;
    plat::Ref<plat::Node> Tran_Borad;
    plat::Ref<plat::Node> Tran_PassAwardFxPar;
    plat::Ref<plat::Node> Tran_PassAwardFlowLight;
    plat::Ref<plat::Node> Tran_Spine_Gold;

protected:
    void DeclareViews(std::vector<plat::ViewField>& v) override;
    void OnLoadedUIObj() override;

private:
    void SetName();
    bool _bGetGoldAction = false;
    bool fxDone_ = false;
};

}  // namespace m3::team
