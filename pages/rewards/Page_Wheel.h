#pragma once

// Page_Wheel: the advert wheel. After a watched advert the server draws the spin ("spin2"); the wheel
// turns until its answer, stops on a piece showing the award, and the award is paid once per answer
// id, saved before the stop is shown; then the page closes and the general award page shows it. A
// refusal, a silent server (bounded wait) or an award on no piece stop the wheel, free input and
// re-evaluate the buttons; an award on no piece is still paid and shown. The light ring idles, chases
// while the wheel turns and idles again on the stop. An idle page asks its buttons again when an
// advert has loaded or the game comes back to the front, and closes when the day's wheel is reset.
//
// Main thread only.

#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/Sol_WheelPiece.h"
#include "pages/rewards/WheelAds.h"

#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"
#include "platform/ui/SkeletonGraphic.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class SpinWheelHandler;
class UserDataManager;

class Page_Wheel : public MyUIBase {
public:
    static constexpr std::int32_t kSource = 5;      // the wheel award
    static constexpr double kStopAfter = 1.05;      // the wheel's least turning time before a stop
    static constexpr double kAnswerSeconds = 10.0;  // then the server counts as silent
    static constexpr float kPieceDegrees = 45.0f;
    static constexpr std::int32_t kSpinClickRecord = 122;  // the wheel's advert button
    static constexpr const char* LIGHT_RING = "spine_ui_wheel";
    static constexpr const char* REFRESH_EFFECT = "fx_zuanpan";
    static constexpr const char* BACK_GLOW = "fx_ui_reward_backglow";
    static constexpr const char* ADS_LOADED_MESSAGE = "PRELOAD_REWARD_ADS_SUCCESS";
    static constexpr const char* RESET_MESSAGE = "RESET_WHEEL_INFO";
    static constexpr const char* WHEEL_INFO_MESSAGE = "GET_WHEEL_INFO";  // to the city, once the award closes

    Page_Wheel();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // none used
    void OnCloseBtnClick() override;
    void OnSystemBack() override { OnCloseBtnClick(); }
    void HandleOnShadeClick() override { OnCloseBtnClick(); }
    void OnRelease() override;

    void LoadInfo();
    void LoadBtnState();
    void LoadAwardInfo();
    void OnWheelBtnClick();
    void OnGetBtnClick();  // the toast saying why no spin is left
    void HandleOnResume();
    void OnAdsLoadingSuccessMsg();
    void OnReceivedResetWheelInfo();
    // The wheel anew: at rest, the refresh effect played, pieces and buttons read again (idle only).
    void RefreshSpine();

    // Pays the award once per answer id (kept in the archive, saved now); true when paid now.
    static bool PayOnce(const std::vector<m3::Award>& awards, const std::string& apId, UserDataManager& user);

    bool IsSpinning() const { return _spinning; }
    SpinWheelHandler* Handler() const;
    const std::vector<plat::Ref<Sol_WheelPiece>>& Pieces() const { return _wheelPieces; }
    plat::SkeletonGraphic* LightRing() const { return _lightSpine.get(); }

    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Button> Btn_Wheel;
    plat::Ref<plat::Button> Btn_Get;
    plat::Ref<plat::Text> Txt_Times;
    plat::Ref<plat::Node> Tran_Loading;
    plat::Ref<plat::Node> Tran_Wheel;
    plat::Ref<plat::Node> Tran_Award;
    plat::Ref<plat::Node> Tran_LightSpinePar;
    plat::Ref<plat::Node> Tran_SpineRefreshEffect;
    plat::Ref<plat::Node> Tran_AwardCanvas;
    plat::Ref<plat::Node> Tran_EffectPar;

private:
    void Listen(bool on);
    void PlayLight(const char* animation);
    void OnAdvertClosed(bool watched);
    void StartSpin();
    void OnSpinAnswer(std::uint64_t spin, std::optional<WheelSpinAnswer> answer);
    void StopOn(std::size_t piece, std::vector<m3::Award> awards);
    void EndSpin();  // input free, the wheel at rest, the buttons anew
    void ShowAward(std::vector<m3::Award> awards);

    plat::Ref<SpinWheelHandler> _spinWheelHandler;
    plat::Ref<plat::SkeletonGraphic> _lightSpine;
    std::vector<plat::Ref<Sol_WheelPiece>> _wheelPieces;
    std::optional<WheelTurn> _spinConfig;
    awardpage::InputHold _input;
    std::vector<plat::TweenHandle> _waits;
    double _spinStarted = 0;
    std::uint64_t _spin = 0;  // the spin an answer belongs to; a late answer finds a newer one
    bool _spinning = false;
    bool _closing = false;
    bool _listening = false;
};

}  // namespace m3
