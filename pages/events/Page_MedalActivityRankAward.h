#pragma once

// Page_MedalActivityRankAward: the settled medal room: the standings, the own place and its award
// box, and Claim or Continue. The award is granted once per cycle and room, marked in the grant's
// own save, before the page moves; Claim is off from the first tap.
//
// Main thread only.

#include "pages/events/LoopList_MedalRank.h"
#include "pages/events/RankingStandings.h"
#include "pages/events/Sol_MedalActivityRank.h"
#include "pages/rewards/BadgeWidgets.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::events {

class Page_MedalActivityRankAward : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_MedalActivityRankAward";
    static constexpr const char* kCityPage = "Page_City";
    static constexpr const char* kBoxPage = "Page_AwardBoxOpen";
    static constexpr const char* kBoxSpine = "spine_ui_common_giftbox";
    static constexpr float PLAYER_HEIGHT = 223.0f;
    using Standings = RankingStandings<LoopList_MedalRank, Sol_MedalActivityRank, NewMedalActivityPlayerData>;

    // The box skin of a place award's kind.
    static const char* SkinOf(std::string_view awardType);

    Page_MedalActivityRankAward();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnRelease() override;
    void HandleOnScreenClick() override { _standings.OnScreenClick(); }
    void OnCloseBtnClick() override;

    void OnClaimBtnClick();
    void OnContinueBtnClick();

    bool IsRefreshData = false;
    Standings& GetStandings() { return _standings; }
    const std::string& Skin() const { return _skin; }
    bool IsLoading() const { return _loading; }

    plat::Ref<plat::Node> SafePanel;
    plat::Ref<plat::Node> Mask;
    plat::Ref<plat::Node> Tran_Scroll;
    plat::Ref<plat::Node> Tran_Top;
    plat::Ref<plat::Node> Tran_CannotClaim;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_CanClaim;
    plat::Ref<plat::Text> Txt_Rank;
    plat::Ref<plat::Node> Img_NoReward;
    plat::Ref<plat::Node> Tran_Box;
    plat::Ref<plat::Node> Tran_Clock;
    plat::Ref<plat::Text> Txt_LeftTime;
    plat::Ref<plat::Node> Tran_Loading;
    plat::Ref<plat::Node> Tran_Bottom;
    plat::Ref<plat::Button> Btn_Claim;
    plat::Ref<plat::Button> Btn_Continue;
    plat::Ref<plat::Node> Tran_TeamInfoTips;

private:
    void OnRoomMessage(const IMessage& message);
    void SetLoading(bool on);
    void LoadButtons();
    void SetBoxSkin(const std::string& skin);

    Standings _standings;
    plat::Ref<Sol_Clock_Yellow> _clock;
    plat::Ref<plat::Node> _boxSpine;
    std::string _skin;
    ActivityNewMedalAwardConfigItem _awardConfigItem;
    bool _loading = false;
    bool _leaving = false;  // Claim or Continue was tapped: no second one
};

}  // namespace m3::events
