#pragma once

// Permanent_FloatAwards: reward icons that rise where a reward is collected and vanish. Icon
// widgets are reused: idle under Tran_AwardPool, flying under Tran_AwardShow; the overlay closes
// when the last icon has landed. Several icons spread side by side (disPos apart, in columns
// left, middle, right for three and more) and start 0.2 s of real time apart.

#include "ui/framework/SingletonWindow.h"

#include "core/app/IAsyncInitHandler.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

#include <string>
#include <vector>

namespace m3::ui {

struct FloatAwardData {
    std::string Icon;  // sprite name
    float Count = 0.0f;
    plat::Vec3 WorldPos;
};

class Permanent_FloatAwards
    : public plat::Cloneable<Permanent_FloatAwards, SingletonWindow<Permanent_FloatAwards>>,
      public IAsyncInitHandler {
public:
    // What start-up loads ahead, held for the run under the overlay's own group.
    static constexpr const char* kGroup = "Permanent_FloatAwards";
    static const std::vector<std::string>& PreloadAssets();

    static constexpr double kStartGap = 0.2;   // seconds of real time between icons
    static constexpr double kFloatTime = 0.8;  // seconds an icon rises
    static constexpr float kRise = 120.0f;     // canvas units

    using SingletonWindow::Show;

    EWindowType WindowType() const override { return EWindowType::FloatTips; }

    void ShowFloatAward(const FloatAwardData& data);
    // Moves the records' positions as it spreads them.
    void ShowFloatAwards(std::vector<FloatAwardData>& datas, plat::Vec3 disPos);

    // The start-up preload: the icon and entry widgets and the gift-box animation, loaded as one
    // list and kept permanently; the task ends when the list has arrived.
    plat::Task AsyncInit() override;

    int ShowCount() const { return _showCount; }

protected:
    void awake() override;
    void OnClose() override;

private:
    int _showCount = 0;
    plat::Ref<plat::Node> Tran_AwardPool, Tran_AwardShow;
};

}  // namespace m3::ui
