#pragma once

// Page_MedalActivityRank: the medal room while the event runs (and after its award was claimed):
// the standings with a floating own row, the countdown to the end of play, the question button to
// the intro page. Loads until the first room reply finds a room; later replies do not redraw, a
// re-show does.
//
// Main thread only.

#include "pages/events/LoopList_MedalRank.h"
#include "pages/events/RankingStandings.h"
#include "pages/events/Sol_MedalActivityRank.h"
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

namespace m3 {
class Activity_Medal;
}

namespace m3::events {

class Page_MedalActivityRank : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_MedalActivityRank";
    static constexpr const char* kOpenPage = "Page_MedalActivityOpen";
    static constexpr const char* kCityPage = "Page_City";
    static constexpr const char* kRoomMessage = "GET_MEDALACTIVITY_ROOM_DATA";
    static constexpr const char* kRedMessage = "UPDATE_MEDALACTIVITY_RED";
    static constexpr const char* kCountdown = "MEDAL_END_COUNTDOWN";
    static constexpr float PLAYER_HEIGHT = 223.0f;
    using Standings = RankingStandings<LoopList_MedalRank, Sol_MedalActivityRank, NewMedalActivityPlayerData>;

    Page_MedalActivityRank();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnReshow(const ui::WindowArgs* args) override;
    void OnRelease() override;
    void HandleOnScreenClick() override { _standings.OnScreenClick(); }
    void OnCloseBtnClick() override;

    void Refresh();
    // The countdown's text for the play time left: "key_finished" below 1 s.
    static void ShowLeftTime(plat::Text* text, Sol_Clock_Yellow* clock, std::int64_t shown);

    bool IsRefreshData = false;
    Standings& GetStandings() { return _standings; }
    bool IsLoading() const { return _loading; }

    plat::Ref<plat::Node> SafePanel;
    plat::Ref<plat::Node> Mask;
    plat::Ref<plat::Node> Tran_Scroll;
    plat::Ref<plat::Node> Tran_SelfRanker;
    plat::Ref<plat::Node> Tran_Top;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_Clock;
    plat::Ref<plat::Text> Txt_LeftTime;
    plat::Ref<plat::Node> Tran_Loading;
    plat::Ref<plat::Button> Btn_Question;
    plat::Ref<plat::Node> Tran_Mask;
    plat::Ref<plat::Node> Tran_TeamInfoTips;

private:
    void OnRoomMessage(const IMessage& message);
    void SetLoading(bool on);
    void AttachCountdown();
    void ShowTimeEnd();
    void OnTick(std::int64_t left);
    void OnQuestionClick();

    Standings _standings;
    plat::Ref<Sol_Clock_Yellow> _clock;
    std::shared_ptr<Activity_Medal> _medalActivityData;
    bool _loading = false;
};

}  // namespace m3::events
