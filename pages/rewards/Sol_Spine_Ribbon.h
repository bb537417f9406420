#pragma once

// Sol_Spine_Ribbon: the congratulation ribbon over the award pages: a red or purple skeleton that
// plays in, breathes once and plays out, with the localized word image following its bone
// "control_wenzi". Hidden until DoIn; DoOut hides it at the end of its out animation.
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class SkeletonGraphic;
}

namespace m3 {

class Sol_Spine_Ribbon : public SolWidgetOf<Sol_Spine_Ribbon> {
public:
    enum class ERibbonType : std::int32_t { None = 0, Hong = 1, Zi = 2 };
    static constexpr const char* kSkeleton = "spine_ui_lingjiang_caidai";
    static constexpr const char* kWord = "common_word_reword";
    static constexpr const char* kWordBone = "control_wenzi";

    void InitData(ERibbonType type);  // None (or another value): the names stay
    void DoIn();
    void DoOut();

    const std::string& InName() const { return _ribbonActName_In; }
    const std::string& BreathName() const { return _ribbonActName_Breath; }
    const std::string& OutName() const { return _ribbonActName3_Out; }
    plat::SkeletonGraphic* Spine() const;

    plat::Ref<plat::Node> Tran_Spine_Ribbon;
    plat::Ref<plat::Image> Img_Reword;

protected:
    void DeclareViews(SolViewTable& v) override;
    void OnLoadedUIObj() override;

private:
    void Show(bool on);

    plat::Ref<plat::SkeletonGraphic> _ribbonSpine;
    std::string _ribbonActName_In;
    std::string _ribbonActName_Breath;
    std::string _ribbonActName3_Out;
};

}  // namespace m3
