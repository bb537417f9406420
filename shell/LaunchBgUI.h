#pragma once

// LaunchBgUI: the launch background, the root of the template "LaunchBgUI": a breathing
// background and the logo, both canvas skeletons (children "Bg_Spine" and "Logo_Spine"). On the two
// regional channels the logo plays its second variant (animation names with "_c").
//
// A logo that cannot play its way out (inactive, no skeleton, no such animation) completes at
// once, so whoever waits for it is never left waiting. Main thread.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/SkeletonGraphic.h"

#include <functional>
#include <string>

namespace m3 {
class LaunchBgUI : public plat::Cloneable<LaunchBgUI> {
public:
    static constexpr const char* kTemplateName = "LaunchBgUI";
    static constexpr const char* kBgSpineName = "Bg_Spine";
    static constexpr const char* kLogoSpineName = "Logo_Spine";

    void PlaySplashSpine();
    void PlayLogoSpineOut(std::function<void()> onComplete);
    const std::string& LogoSuffix() const { return _logoStr; }
    plat::SkeletonGraphic* BgSpine() const { return _bgSpine.get(); }
    plat::SkeletonGraphic* LogoSpine() const { return _logoSpine.get(); }

protected:
    void awake() override;

private:
    plat::Ref<plat::SkeletonGraphic> _bgSpine;
    plat::Ref<plat::SkeletonGraphic> _logoSpine;
    std::string _logoStr;
};

}  // namespace m3
