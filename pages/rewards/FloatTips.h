#pragma once

// The short-lived gain tips: Sol_ClaimAward_Float, one floating reward (an icon with its amount
// that rises and fades, then goes or goes back to its owner's pool), and Sol_GetGold_FloatTip,
// the team chat's gold gain (a small gold animation whose bone carries the amount, gone at its
// end). A tip whose animation cannot play ends by itself after its clip's length, or 2 s.
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "data/UserData.h"

#include "core/app/GetGoldFloatTipData.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace m3::plat {
class SkeletonGraphic;
struct SkeletonEvent;
struct TrackEntry;
}  // namespace m3::plat

namespace m3 {

struct FloatAwardData {
    m3::Award Award;
    plat::Vec3 Scale{1.0f, 1.0f, 1.0f};
    plat::Vec3 Pos{0.0f, 0.0f, 0.0f};
};

class Sol_ClaimAward_Float : public SolWidgetOf<Sol_ClaimAward_Float> {
public:
    static constexpr const char* kAnimation = "Sol_ClaimAward_Float_Tran_Ani";
    static constexpr float kFallbackSeconds = 2.0f;

    void InitData(const FloatAwardData& data);
    void ShowFloatAni();  // the widget goes at the end
    void ShowFloatAniAndCallBack(std::function<void(Sol_ClaimAward_Float&)> callBack);

    plat::Ref<plat::Node> Tran_Scale;
    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_Count;
    plat::Ref<plat::Image> Img_Infinite;

protected:
    void DeclareViews(SolViewTable& v) override;

private:
    void ShowItem(bool on);
    void Play(std::function<void()> atEnd);

    std::string _missingLogged;
};

class Sol_GetGold_FloatTip : public SolWidgetOf<Sol_GetGold_FloatTip> {
public:
    static constexpr const char* kSkeleton = "spine_ui_team_gold_1";
    static constexpr const char* kAnimation = "breath";
    static constexpr const char* kFadeEvent = "start";
    static constexpr const char* kBone = "control_number";
    static constexpr double kShowAfter = 0.3;  // real seconds
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kFallbackSeconds = 2.0f;

    void InitData(const std::string& text);
    plat::SkeletonGraphic* Spine() const;

    plat::Ref<plat::Node> Tran_Gold;
    plat::Ref<plat::Text> Txt_GoldCount;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;

private:
    void OnSpineEvent(plat::TrackEntry& entry, const plat::SkeletonEvent& event);
    void EndAfter(float seconds, const std::string& why);

    plat::Ref<plat::SkeletonGraphic> _spine;
};

}  // namespace m3
