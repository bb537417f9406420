#include "battle/views/PieceSkeleton.h"

#include "battle/BattleManager.h"
#include "battle/BattleViewObserver.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <utility>

namespace m3 {
namespace {

void skeletonTrace(std::string_view animationName) {
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("spine", animationName);
}

}  // namespace

bool PieceSkeleton::CanRun(const plat::SkeletonAnimation* skeleton, std::string_view animationName) {
    if (skeleton == nullptr || !skeleton->enabled() || !skeleton->node().activeInHierarchy()) return false;
    const plat::SkeletonData* data = skeleton->skeletonData().get();
    return data != nullptr && data->findAnimation(animationName) != nullptr;
}

bool PieceSkeleton::CanFire(const plat::SkeletonAnimation* skeleton, std::string_view animationName,
                            std::string_view eventName) {
    if (!CanRun(skeleton, animationName)) return false;
    const plat::SkeletonData& data = *skeleton->skeletonData();
    if (!data.hasEvent(eventName)) return false;
    const plat::SkeletonAnimationData* animation = data.findAnimation(animationName);
    return std::any_of(animation->events.begin(), animation->events.end(),
                       [eventName](const plat::SkeletonEventData& event) { return event.name == eventName; });
}

void PieceSkeleton::Loop(plat::SkeletonAnimation* skeleton, std::string_view animationName) {
    skeletonTrace(animationName);
    if (skeleton == nullptr) return;
    AnimationHelper::PlaySpine(skeleton, animationName, true);
}

void PieceSkeleton::Once(plat::SkeletonAnimation* skeleton, std::string_view animationName,
                         bool setToSetupPose, Callback onComplete) {
    skeletonTrace(animationName);
    if (!CanRun(skeleton, animationName)) {
        if (skeleton != nullptr && skeleton->skeletonData() != nullptr)
            AnimationHelper::PlaySpine(skeleton, animationName, false, {}, false, setToSetupPose);
        if (onComplete) onComplete();  // nothing would end the wait later
        return;
    }
    AnimationHelper::PlaySpine(skeleton, animationName, false, std::move(onComplete), false, setToSetupPose);
}

}  // namespace m3
