#pragma once

// The small badges many pages share: Sol_Clock_Yellow, the clock beside every countdown text (a
// tick animation per second shown, a loop, or an idle pose); Sol_LevelTag, the level detail's
// reward tag (the event items a level brings, doubled while the double-reward buff runs, the
// buff's time left, and the preview bubble on a tap); Sol_DoubleBuff, the double-reward badge on
// the city's event icons (a turn animation before the icon counts up).
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "net/api/EventTokenTips.h"
#include "ui/overlays/Permanent_AwardPreview.h"

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {

class CustomTimer;

enum class EClockState : std::int32_t { None = 0, Loop = 1, Idle = 2, Play = 3 };

class Sol_Clock_Yellow : public SolWidgetOf<Sol_Clock_Yellow> {
public:
    static constexpr const char* kLoop = "Sol_Clock_Yellow_Anim_all";
    static constexpr const char* kIdle = "Sol_Clock_Yellow_Anim_idle";
    // The tick animation of a second shown (s >= 0): a countdown plays 1, 2, 3, 4, 1, ...
    static const char* TickAnimation(std::int64_t second);

    void SetLoopState();
    void SetState(std::int64_t second);
    void ResetState();

    EClockState State() const { return _clockState; }
    std::int64_t LastSecond() const { return _lastSecond; }

protected:
    void onEnable() override;

private:
    std::int64_t _lastSecond = -1;
    EClockState _clockState = EClockState::None;
};

// What the level tag reads and opens outside its view: the event-token rows (one per running
// event that counts items), the countdowns the buff runs in, and the preview bubble.
struct LevelTagServices {
    std::function<std::vector<NotAwardObjData>(std::int32_t count, bool isDouble)> TipsItems;
    // Asked each time: the game's countdowns may go before a page's widgets (then none).
    std::function<CustomTimer*()> Countdowns;
    std::function<void(const ui::PermanentAwardData&)> ShowPreview;

    static LevelTagServices Game();  // the running game's
};

class Sol_LevelTag : public SolWidgetOf<Sol_LevelTag> {
public:
    static constexpr const char* kTimer = "INFINITE_DOUBLEBUFF_RECOVERY_TIMER";
    static constexpr const char* kListener = "Sol_LevelTag";
    static constexpr const char* kInAnimation = "Sol_LevelTag_Tran_Ani_In_Ani";
    static const char* SpriteOfHardness(std::int32_t hardLevel);  // null: unchanged
    static const char* PreviewKeyOf(std::int32_t totalCount);

    void SetServices(LevelTagServices services) {
        _services = std::move(services);
        _hasServices = true;
    }

    void InitData(std::int32_t hardLevel, std::int32_t baseCount, bool isDoubleBuff);
    void LoadLeftTimeInfo();
    void OnTimeEnd();
    void OnBtnClick();

    std::int32_t TotalCount() const { return _totalCount; }
    Sol_Clock_Yellow* Clock() const { return _clockSol.get(); }

    plat::Ref<plat::Button> Btn_Click;
    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Image> Img_Single;
    plat::Ref<plat::Image> Img_Double;
    plat::Ref<plat::Node> Tran_Time;
    plat::Ref<plat::Node> Tran_Clock;
    plat::Ref<plat::Text> Txt_LeftTime;
    plat::Ref<plat::Text> Txt_Count;
    plat::Ref<plat::Node> Tran_Tip;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;
    void onDestroy() override;

private:
    void OnTick(std::int64_t secondsLeft);
    CustomTimer* Countdowns();
    LevelTagServices& Services();

    std::int32_t _hardLevel = 0;
    std::int32_t _baseCount = 0;
    bool _isDoubleBuff = false;
    std::int32_t _totalCount = 0;
    bool _listening = false;
    bool _hasServices = false;
    LevelTagServices _services;
    plat::Ref<Sol_Clock_Yellow> _clockSol;
};

class Sol_DoubleBuff : public SolWidgetOf<Sol_DoubleBuff> {
public:
    static constexpr const char* kTurnLeft = "Sol_DoubleBuff_r_Ani";
    static constexpr const char* kTurnRight = "Sol_DoubleBuff_l_Ani";

    // The owner's score animation goes on in the callback; a badge that cannot play calls it at once.
    void ShowTurnLeftAni(std::function<void()> callBack);
    void ShowTurnRightAni(std::function<void()> callBack);
    void ShowTurnRightAni() {}

    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Image> Img_Icon;

protected:
    void DeclareViews(SolViewTable& v) override;

private:
    void Play(const char* state, std::function<void()> callBack);
};

}  // namespace m3
