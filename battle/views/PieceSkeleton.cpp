#include "battle/views/PieceSkeleton.h"

#include "battle/BattleManager.h"
#include "battle/BattleViewObserver.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {
namespace {

void skeletonTrace(std::string_view animationName) {
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("spine", animationName);
}

// Each play clears its skeleton's completion subscribers, so at most one completion per skeleton
// waits here; a slot whose skeleton is gone can never be called and is taken back. Beyond
// kMaxPending waiting at once, a completion goes to the skeleton as it is (on the heap).
struct PendingCompletion {
    plat::Ref<plat::SkeletonAnimation> skeleton;
    std::uint32_t generation = 0;
    bool waiting = false;
    PieceSkeleton::Callback onComplete;
};

constexpr std::size_t kMaxPending = 1024;
constexpr std::size_t kReservedPending = 256;  // room taken at the first play, not in the middle of one

// What the skeleton holds: small and trivially copyable, so std::function keeps it inline.
struct PendingHandle {
    std::uint32_t index;
    std::uint32_t generation;
};

std::vector<PendingCompletion>& pendingTable() {
    static std::vector<PendingCompletion> table = [] {
        std::vector<PendingCompletion> reserved;
        reserved.reserve(kReservedPending);
        return reserved;
    }();
    return table;
}

std::size_t& pendingCount() {
    static std::size_t count = 0;
    return count;
}

void release(PendingCompletion& slot) {
    slot.waiting = false;
    ++slot.generation;  // a handle to the old wait finds nothing
    slot.skeleton = {};
    slot.onComplete = nullptr;
    --pendingCount();
}

// Lets go the wait of that skeleton (its play was replaced) and every wait whose skeleton is gone;
// answers a free slot, or the table's size when none is free.
std::size_t sweep(const plat::SkeletonAnimation* skeleton) {
    std::vector<PendingCompletion>& table = pendingTable();
    std::size_t free = table.size();
    for (std::size_t i = 0; i < table.size(); ++i) {
        PendingCompletion& slot = table[i];
        if (slot.waiting) {
            const plat::SkeletonAnimation* held = slot.skeleton.get();
            if (held == nullptr || held == skeleton) release(slot);
        }
        if (!slot.waiting && free == table.size()) free = i;
    }
    return free;
}

void complete(PendingHandle handle) {
    std::vector<PendingCompletion>& table = pendingTable();
    if (handle.index >= table.size()) return;
    PendingCompletion& slot = table[handle.index];
    if (!slot.waiting || slot.generation != handle.generation) return;
    // Taken out first: the callback may play this skeleton again, or another, and reuse the slot.
    PieceSkeleton::Callback callback = std::move(slot.onComplete);
    release(slot);
    if (callback) callback();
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
    // The play clears the skeleton's completions only when the data has the animation.
    const plat::SkeletonData* data = skeleton->skeletonData().get();
    if (data != nullptr && data->findAnimation(animationName) != nullptr) Replayed(skeleton);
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
    std::vector<PendingCompletion>& table = pendingTable();
    const std::size_t free = sweep(skeleton);
    if (!onComplete) {
        AnimationHelper::PlaySpine(skeleton, animationName, false, {}, false, setToSetupPose);
        return;
    }
    if (free == table.size() && table.size() >= kMaxPending) {
        AnimationHelper::PlaySpine(skeleton, animationName, false,
                                   AnimationHelper::Callback(std::move(onComplete)), false, setToSetupPose);
        return;
    }
    if (free == table.size()) table.emplace_back();
    PendingCompletion& slot = table[free];
    slot.skeleton = plat::Ref<plat::SkeletonAnimation>(*skeleton);
    slot.waiting = true;
    slot.onComplete = std::move(onComplete);
    ++pendingCount();
    const PendingHandle handle{static_cast<std::uint32_t>(free), slot.generation};
    AnimationHelper::PlaySpine(
        skeleton, animationName, false, [handle] { complete(handle); }, false, setToSetupPose);
}

void PieceSkeleton::Replayed(const plat::SkeletonAnimation* skeleton) {
    if (skeleton != nullptr && pendingCount() > 0) sweep(skeleton);
}

}  // namespace m3
