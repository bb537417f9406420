#pragma once

// Page_AwardBoxOpen: stages an award box: it starts where the player tapped, jumps to the middle and
// lands, opens (on a tap, or by itself), lets its awards out one a frame into their fan, then offers
// the claim, which closes the page (back to the city, or this page only). The shade is whichever
// button is live. Every wait on a box clip is bounded by the clip's length (none for a clip the box
// lacks), so the awards still come out when the open event never fires. After bad arguments or a
// missing box the shade and the back key close the page; the opener hears "AWARDBOXPAGE_OPEN" with
// its page name either way. The page grants nothing.
//
// Main thread only.

#include "pages/rewards/AwardBoxOpenData.h"
#include "pages/rewards/AwardPageSupport.h"

#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Node;
class SkeletonGraphic;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Award;
class Sol_Spine_Ribbon;
class UserDataManager;

class Page_AwardBoxOpen : public MyUIBase {
public:
    static constexpr const char* OPEN_MESSAGE = "AWARDBOXPAGE_OPEN";
    static constexpr const char* OPEN_EFFECT = "fx_baoxiangjiangli";
    static constexpr std::size_t MAX_AWARDS = 9;

    enum class EStage { None, Failed, Entering, WaitingForTap, Opening, Releasing, Claimable, Closing };

    Page_AwardBoxOpen();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // [shared_ptr<AwardBoxOpenDataBase>]
    void HandleOnShadeClick() override;
    void OnSystemBack() override { HandleOnShadeClick(); }
    void OnRelease() override;
    void OnContinueBtnClick();
    void OnCliamBtnClick();
    void OnAdBtnClick();  // the sign-in box's advert double

    static constexpr std::int32_t kDoubleSource = 4;  // the sign-in reward after an advert
    // Pays the box's awards once more when that sign-in day's double is not paid yet, saved now.
    // Where a box jumping from start to end with that height stands at progress 0..1 of its jump.
    static plat::Vec2 JumpAt(plat::Vec2 start, plat::Vec2 end, float height, float progress);
    // The jump's progress at time share t: the box's own first curve, authored with its template;
    // an even pace without one.
    static float JumpProgress(const plat::Node& box, float t);
    static bool PayDouble(const std::vector<Award>& awards, std::int64_t day, UserDataManager& user);
    bool IsDoubled() const { return _doubled; }
    const std::vector<plat::Ref<Sol_Award>>& DoubleCopies() const { return _copies; }

    EStage Stage() const { return _stage; }
    const std::vector<plat::Ref<Sol_Award>>& AwardObjs() const { return _solAwards; }
    const std::vector<plat::Vec3>& EndPositions() const { return _endPos; }
    plat::SkeletonGraphic* Box() const;

    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Text> Txt_Des;
    plat::Ref<plat::Node> Tran_Spine_Ribbon;
    plat::Ref<plat::Node> Tran_StarBox;
    plat::Ref<plat::Node> Tran_FlyGoPar;
    plat::Ref<plat::Node> Tran_Continue;
    plat::Ref<plat::Button> Btn_Continue;
    plat::Ref<plat::Text> Txt_Continue;
    plat::Ref<plat::Node> Btn_Ad;

private:
    void Clear();
    void Fail(const std::string& error);
    void Fly();
    void Land();
    void ShowCongratulations();
    void ShowContinue();
    void ReleaseAwards();
    void CreateAward(std::size_t i);
    void ShowClaim();
    void RefreshAdButton();
    void OnAdvertClosed(bool watched);
    void Close();
    // Plays a box clip and runs then once at its end; a clip the box lacks runs it at once.
    void PlayBox(const std::string& clip, bool loop, std::function<void()> then);

    std::shared_ptr<AwardBoxOpenDataBase> _data;
    std::string _fromePage;
    plat::Ref<plat::SkeletonGraphic> _box;
    std::vector<plat::Ref<Sol_Award>> _solAwards;
    std::vector<plat::Ref<Sol_Award>> _copies;  // the double's copies, not award widgets
    awardpage::InputHold _input;
    bool _doubled = false;
    plat::Ref<Sol_Spine_Ribbon> _ribbon;
    std::vector<plat::Vec3> _endPos;
    std::vector<plat::TweenHandle> _waits;
    EStage _stage = EStage::None;
    bool _released = false;
};

}  // namespace m3
