#pragma once

// GeneralAwardData: what the general award page ("Page_AwardGeneral") is opened with: the awards,
// how they enter, the texts and the ribbon, and the callbacks of the page's milestones. The page
// only shows the awards; the opener grants them. The record travels by value, so the widget kind
// is a field rather than a subclass.

#include "data/UserData.h"

#include "platform/base/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {

enum class EGeneralAwardShowType : std::int32_t {
    FlyIn = 0,          // one widget jumps in from FlyInStartPos
    AppearInPlace = 1,  // every widget grows at its layout position
};

// Which award widget the page makes for each award.
enum class EGeneralAwardKind : std::int32_t { General = 0, EndlessMode = 1 };

struct GeneralAwardData {
    std::vector<Award> Awards;
    std::function<void()> HandleOnAllAniComplete;      // after HandleOnAwardFlyInComplete
    std::function<void()> HandleOnAwardFlyInComplete;  // first, when the entrance has ended
    std::function<void()> HandleOnAwardStarFly;        // once the widgets exist and their entrance began
    EGeneralAwardShowType ShowType = EGeneralAwardShowType::FlyIn;
    plat::Vec3 FlyInStartPos{0.0f, 0.0f, 0.0f};  // world space
    float FlyInStartScale = 0.7f;
    float FlyInEndScale = 1.0f;
    float EndScaleCoefficient = 1.0f;  // appear in place: times the layout's award scale
    bool IsBlockInteract = false;      // the page blocks input during its entrance whatever this says
    bool IsFlyInPageCity = true;       // true: continuing shrinks the content before the page closes
    std::function<void()> HandleOnCloseAction;  // after the page has closed
    std::string Title;                          // text keys; empty: none
    std::string Des;
    std::string SpecialTitle;     // used only without a Title
    std::int32_t RibbonType = 0;  // the ribbon's colour: 0 none, 1 red, 2 purple
    EGeneralAwardKind Kind = EGeneralAwardKind::General;
};

}  // namespace m3
