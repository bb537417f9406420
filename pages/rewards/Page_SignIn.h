#pragma once

// Page_SignIn: the seven days of the daily sign-in as tiles. Today's awards are paid once, from the
// server's accepted claim of this run (SignInGrant), before the show; then the effect over today's
// tile, day 7's big gift turning into its box, and the sign-in box flying out of the tile into the
// box page. The close works once the award was shown (the box page's opening message), or at once
// when nothing was paid now: no claim, a day paid already, a list that does not read or a day
// outside it. The timed steps stop with the page.
//
// Main thread only.

#include "pages/rewards/Sol_SignDay.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/MessageHandler.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Node;
}  // namespace m3::plat

namespace m3 {

class Page_SignIn : public MyUIBase {
public:
    static constexpr const char* EFFECT = "fx_baoxiangjiangli";
    static constexpr std::size_t kMaxDays = 7;

    Page_SignIn();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // none used
    void OnCloseBtnClick() override;
    void OnSystemBack() override { OnCloseBtnClick(); }
    void HandleOnShadeClick() override { OnCloseBtnClick(); }
    void OnRelease() override;

    void UpdateSignDays();
    void ShowCaidai();
    void ChangeBigAwardImg();
    void ShowGetAwardAni();
    void ShowAward();

    bool IsAwardShown() const { return _isShowAward; }
    bool PaidNow() const { return _paidNow; }
    std::int32_t ContinueDays() const { return _continueDays; }
    const std::vector<plat::Ref<Sol_SignDay>>& Days() const { return _days; }
    Sol_SignDay* CurrentDay() const { return _current.get(); }

    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_SignDayPar;

private:
    void Listen(bool on);
    void After(double seconds, void (Page_SignIn::*step)());

    std::vector<Awards> _signDayList;
    std::int32_t _continueDays = 0;
    std::int64_t _serverDay = 0;  // the claim's day, for the box's advert double
    std::vector<plat::Ref<Sol_SignDay>> _days;
    plat::Ref<Sol_SignDay> _current;
    plat::Ref<plat::Node> _hideBox;
    std::vector<m3::Award> _todayAwards;
    std::vector<plat::TweenHandle> _steps;
    bool _isShowAward = false;
    bool _paidNow = false;
    bool _closing = false;
    bool _listening = false;
};

}  // namespace m3
