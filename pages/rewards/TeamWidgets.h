#pragma once

// The bubble and marker widgets the city and the rank pages place: Sol_TeamInfoTips, a speech
// bubble whose button opens a team's info page; Sol_City_Wheel, the city's wheel button with a
// caption and a red-dot holder; and the markers Sol_Comingsoon, Sol_Loading and Sol_IntervalItem,
// whose look and animation live in their templates.
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace m3::plat {
class Canvas;
}

namespace m3 {

// The one team request the bubble makes.
class TeamInfoRequests {
public:
    virtual ~TeamInfoRequests() = default;
    virtual void RequestOtherTeamInfo(const std::string& teamId) = 0;
};

// Keeps the ids asked for, in order (at most kKept, the oldest dropped), until the team socket
// answers them.
class RecordingTeamInfoRequests final : public TeamInfoRequests {
public:
    static constexpr std::size_t kKept = 64;
    void RequestOtherTeamInfo(const std::string& teamId) override;
    const std::vector<std::string>& Requested() const { return requested_; }

private:
    std::vector<std::string> requested_;
};

class Sol_TeamInfoTips : public SolWidgetOf<Sol_TeamInfoTips> {
public:
    static constexpr const char* kInAnimation = "Permanent_AwardPreview_Tran_Tips_In_Anim";
    static constexpr const char* kTeamInfoPage = "Page_TeamInfo";

    // None: the requests are kept by a recorder of this widget's own.
    void SetTeamRequests(std::shared_ptr<TeamInfoRequests> requests) { _requests = std::move(requests); }
    TeamInfoRequests& Requests();

    void UpdateData(plat::Node* par, plat::Vec3 pos, float offset, int sortingOrder,
                    const std::string& teamId, float yDis, bool isShowHelp);
    void OnTeamInfoBtnClick();

    const std::string& TeamId() const { return _teamId; }
    bool IsShowHelps() const { return _isShowHelps; }

    plat::Ref<plat::Node> Tran_ArrowUp;
    plat::Ref<plat::Node> Tran_ArrowDown;
    plat::Ref<plat::Button> Btn_Tips;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;

private:
    plat::Ref<plat::Canvas> _canvas;
    std::string _teamId;
    bool _isShowHelps = false;
    std::shared_ptr<TeamInfoRequests> _requests;
};

class Sol_City_Wheel : public SolWidgetOf<Sol_City_Wheel> {
public:
    void InitData() {}
    void SetDotPosX(float pos);

    plat::Ref<plat::Button> Btn_Wheel;
    plat::Ref<plat::Text> Txt_Wheel;
    plat::Ref<plat::Node> Tran_DotPar;

protected:
    void DeclareViews(SolViewTable& v) override;
};

// Markers: their look is the template's.
class Sol_Comingsoon : public SolWidgetOf<Sol_Comingsoon> {
public:
    // The state the owner plays on the marker when it shows it (the template's animator has it).
    static constexpr const char* kBreathAnimation = "Sol_Comingsoon_Ani_breath";
    void InitData() {}
};
class Sol_Loading : public SolWidgetOf<Sol_Loading> {
public:
    void InitData() {}
};
class Sol_IntervalItem : public SolWidgetOf<Sol_IntervalItem> {
public:
    void InitData() {}
};

}  // namespace m3
