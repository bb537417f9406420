/*
 * Drives the two launch skeletons: awake finds them and picks the animation suffix,
 * PlaySplashSpine brings the logo in and leaves it breathing, and PlayLogoSpineOut sends it away.
 * Both play methods rely on what awake stored, so they must come after it.
 */
#include "shell/LaunchBgUI.h"

#include "core/config/ChannelSettings.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonData.h"
#include "platform/scene/Node.h"
#include "platform/ui/SkeletonGraphic.h"

#include <utility>

namespace m3 {
namespace {

plat::Ref<plat::SkeletonGraphic> spineOf(plat::Node& root, const char* name) {
    plat::Node* child = root.find(name);
    if (!child) {
        LogUtil::LogError(std::string("LaunchBgUI: the template has no ") + name);
        return {};
    }
    // Switched on before the graphic is looked up, so a child without one still becomes active and
    // yields an empty reference.
    child->setActive(true);
    plat::SkeletonGraphic* graphic = child->getComponent<plat::SkeletonGraphic>();
    return graphic ? plat::Ref<plat::SkeletonGraphic>(*graphic) : plat::Ref<plat::SkeletonGraphic>();
}

bool canPlay(plat::SkeletonGraphic* spine, const std::string& animation) {
    if (!spine || !spine->node().activeInHierarchy()) return false;
    const auto& data = spine->skeletonData();
    return data && data->findAnimation(animation) != nullptr;
}

}  // namespace

void LaunchBgUI::awake() {
    const ChannelSettings* settings = ChannelSettings::Instance();
    // Without settings the suffix stays empty, so the logo plays "in"; on the China channel it
    // plays "in_c".
    if (settings && (settings->CurrentChannelType == EChannelType::China ||
                     settings->CurrentChannelType == EChannelType::WeChatMiniGame))
        _logoStr = "_c";
    _bgSpine = spineOf(node(), kBgSpineName);
    _logoSpine = spineOf(node(), kLogoSpineName);
}

void LaunchBgUI::PlaySplashSpine() {
    LogUtil::Log("PlaySplashSpine!");
    if (plat::SkeletonGraphic* bg = _bgSpine.get()) AnimationHelper::PlayGraphicSpine(bg, "breath", true);
    plat::SkeletonGraphic* logo = _logoSpine.get();
    if (!logo) return;
    const std::string breath = "breath" + _logoStr;
    plat::Ref<plat::SkeletonGraphic> kept = _logoSpine;
    // This runs after the method has returned, so it holds its own copies of the reference and the
    // name, and a logo destroyed meanwhile simply ends the chain.
    AnimationHelper::PlayGraphicSpine(logo, "in" + _logoStr, false, [kept, breath] {
        if (plat::SkeletonGraphic* again = kept.get()) AnimationHelper::PlayGraphicSpine(again, breath, true);
    });
}

void LaunchBgUI::PlayLogoSpineOut(std::function<void()> onComplete) {
    const std::string out = "out" + _logoStr;
    plat::SkeletonGraphic* logo = _logoSpine.get();
    // Checked first because the caller's next step hangs on onComplete, which may also be empty.
    if (!canPlay(logo, out)) {
        if (onComplete) onComplete();
        return;
    }
    AnimationHelper::PlayGraphicSpine(logo, out, false, std::move(onComplete));
}

}  // namespace m3
