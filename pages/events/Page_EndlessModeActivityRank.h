#pragma once

// Page_EndlessModeActivityRank: the endless-mode room while the race runs and after it: the
// standings with a floating own row and the race's time left. Every opening uploads the own score
// and waits for the room; only the first room message redraws, a re-show does again.
//
// Main thread only.

#include "pages/events/LoopList_EndlessModeRank.h"
#include "pages/events/RankingStandings.h"
#include "pages/events/Sol_EndlessModeActivityRank.h"
#include "pages/rewards/BadgeWidgets.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <memory>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::events {

class Page_EndlessModeActivityRank : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_EndlessModeActivityRank";
    static constexpr const char* kCityPage = "Page_City";
    static constexpr const char* kRedMessage = "UPDATE_ENDLESSMODE_LACTIVITY_RED";
    static constexpr const char* kCrownEffect = "fx_Endlesslevel_crown_star";
    static constexpr const char* kCoinEffect = "fx_Endlesslevel_coin_star";
    static constexpr float PLAYER_HEIGHT = 223.0f;
    using Standings =
        RankingStandings<LoopList_EndlessModeRank, Sol_EndlessModeActivityRank, EndlessModeRoomPlayerData>;

    Page_EndlessModeActivityRank();
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnReshow(const ui::WindowArgs* args) override;
    void OnRelease() override;
    void HandleOnScreenClick() override { _standings.OnScreenClick(); }
    void OnCloseBtnClick() override;

    void Refresh();

    bool IsRefreshData = false;
    Standings& GetStandings() { return _standings; }
    bool IsLoading() const { return _loading; }

    plat::Ref<plat::Node> SafePanel;
    plat::Ref<plat::Node> Mask;
    plat::Ref<plat::Node> Tran_Scroll;
    plat::Ref<plat::Node> Tran_SelfRanker;
    plat::Ref<plat::Node> Tran_Top;
    plat::Ref<plat::Node> Tran_FxCrown;
    plat::Ref<plat::Node> Tran_FxGold1;
    plat::Ref<plat::Node> Tran_FxGold2;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_LeftTime;
    plat::Ref<plat::Node> Tran_Clock;
    plat::Ref<plat::Text> Txt_LeftTime;
    plat::Ref<plat::Node> Tran_Loading;
    plat::Ref<plat::Node> Tran_Mask;
    plat::Ref<plat::Node> Tran_TeamInfoTips;

private:
    void OnRoomMessage(const IMessage& message);
    void SetLoading(bool on);
    void AttachCountdown();
    void ShowTimeEnd();
    void OnTick(std::int64_t left);

    Standings _standings;
    plat::Ref<Sol_Clock_Yellow> _clock;
    std::shared_ptr<Activity_EndlessMode> _endlessModeActivityData;
    bool _loading = false;
};

}  // namespace m3::events
