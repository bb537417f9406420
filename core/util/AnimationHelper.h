#pragma once

// AnimationHelper: the app's animation playback helpers, with uniform checks and log messages.
// Animator states are played through a frame-stepped task on the application object, which calls
// back when the state has run once through; world skeletons play on track 0 and call back through
// their completion notice. Every failed precondition is logged and the call does nothing more.
//
// Animator playback task, started by PlayAnimation and run by GameManager (its first step inside
// the call): the animator is switched off and on (back to its default state), then the state is
// played from its start. With a callback it waits for the end of the frame, refuses (logs) a
// looping state, then waits a frame at a time while the animator lives, its object is active and
// the state's normalized time is below 1. Gone: calls back only with callbackOnDestroy; hidden:
// only with callbackOnHide; finished: calls back.
//
// Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace m3 {

namespace plat {
class Animator;
class Node;
class SkeletonAnimation;
class SkeletonGraphic;
struct TrackEntry;
}  // namespace plat

class AnimationHelper {
public:
    using Callback = std::function<void()>;
    using EntryCallback = std::function<void(plat::TrackEntry&)>;

    // ---- Animator ----
    static void PlayAnimation(plat::Node* obj, std::string_view animationName, Callback onComplete = {},
                              bool callbackOnHide = false, bool callbackOnDestroy = false,
                              bool canPlayDumplicate = true);
    static void PlayAnimation(plat::Animator* ani, std::string_view animationName, Callback onComplete = {},
                              bool callbackOnHide = false, bool callbackOnDestroy = false,
                              bool isPlayDumplicate = true);
    // Seconds of the first clip of that name; 0 without an animator, controller or match.
    static float GetAnimationLengthByName(const plat::Animator* ani, std::string_view name);

    // ---- World skeletons ----
    static void PlaySpine(plat::Node* obj, std::string_view actionName, bool loop = false,
                          Callback onComplete = {}, bool notPlayIfSameName = false,
                          bool setToSetupPose = false, std::string_view eventName = {},
                          Callback eventAction = {});
    static void PlaySpine(plat::SkeletonAnimation* ani, std::string_view actionName, bool loop = false,
                          Callback onComplete = {}, bool notPlayIfSameName = false,
                          bool setToSetupPose = false, std::string_view eventName = {},
                          Callback eventAction = {});

    static void SetSkeletonAnimationEvent(plat::SkeletonAnimation* skeleton, std::string_view eventName,
                                          Callback callback, bool isAutoRemove);
    static void SetSkeletonAnimationStart(plat::SkeletonAnimation* skeleton, EntryCallback callback,
                                          bool isAutoRemove);
    static void SetSkeletonAnimationComplete(plat::SkeletonAnimation* skeleton, EntryCallback callback,
                                             bool isAutoRemove);

    static void SetBoneFollower(plat::Node* target, plat::SkeletonAnimation* skeleton,
                                std::string_view boneName, bool followXYPosition = true,
                                bool followRotation = true, bool followZPosition = true,
                                bool followLocalScale = false, bool followSkeletonFlip = true);
    static void SetDefaultMix(plat::SkeletonAnimation* ani, float value);
    static void SetSkeletonAnimationSkin(plat::SkeletonAnimation* skeleton, std::string_view skinName);
    static void SetSpineTimeScale(plat::SkeletonAnimation* ani, float timeScale);  // negative: 0

    // ---- Canvas skeletons: as the world forms, but an inactive object plays nothing (an info
    // line only), and an event notice writes an info line first ----
    static void PlayGraphicSpine(plat::Node* obj, std::string_view actionName, bool loop = false,
                                 Callback onComplete = {}, bool notPlayIfSameName = false,
                                 bool setToSetupPose = false, std::string_view eventName = {},
                                 Callback eventAction = {});
    static void PlayGraphicSpine(plat::SkeletonGraphic* ani, std::string_view actionName, bool loop = false,
                                 Callback onComplete = {}, bool notPlayIfSameName = false,
                                 bool setToSetupPose = false, std::string_view eventName = {},
                                 Callback eventAction = {});
    static void SetSkeletonGraphicEvent(plat::SkeletonGraphic* skeleton, std::string_view eventName,
                                        Callback callback, bool isAutoRemove);
    static void SetSkeletonGraphicStart(plat::SkeletonGraphic* skeleton, EntryCallback callback,
                                        bool isAutoRemove);
    static void SetSkeletonGraphicComplete(plat::SkeletonGraphic* skeleton, EntryCallback callback,
                                           bool isAutoRemove);
    static void SetBoneFollowerGraphic(plat::Node* target, plat::SkeletonGraphic* skeleton,
                                       std::string_view boneName, bool followXYPosition = true,
                                       bool followRotation = true, bool followZPosition = true,
                                       bool followLocalScale = false, bool followSkeletonFlip = true);
    static void SetDefaultMix(plat::SkeletonGraphic* ani, float value);
    static void SetSkeletonGraphicSkin(plat::SkeletonGraphic* skeleton, std::string_view skinName);
    static void SetGraphicSpineTimeScale(plat::SkeletonGraphic* ani, float timeScale);  // negative: 0
};

}  // namespace m3
