#pragma once

#include "platform/base/InlineCallback.h"

#include <string_view>

namespace m3 {

namespace plat {
class SkeletonAnimation;
}

// PieceSkeleton: how the piece views play their world skeletons. Each play is traced as "spine";
// a wait that nothing would end (no skeleton, a hidden or switched-off one, an animation or event
// the data lacks) goes on at once, so a view that waits to leave the board never stays behind.
// A completion waits in a bounded table of its own while its skeleton plays; the skeleton is
// handed only a small handle to it, so a play with a capture of a few words takes nothing from
// the heap once the table reached its peak.
class PieceSkeleton {
public:
    using Callback = plat::InlineCallback;

    // The animation exists and a play of it on this skeleton would be stepped to its end.
    static bool CanRun(const plat::SkeletonAnimation* skeleton, std::string_view animationName);
    // The animation would fire that event while it plays.
    static bool CanFire(const plat::SkeletonAnimation* skeleton, std::string_view animationName,
                        std::string_view eventName);
    // A loop (no callback).
    static void Loop(plat::SkeletonAnimation* skeleton, std::string_view animationName);
    // Once; onComplete when it ends, or now when it cannot run.
    static void Once(plat::SkeletonAnimation* skeleton, std::string_view animationName, bool setToSetupPose,
                     Callback onComplete);
    // A play of this skeleton made elsewhere cleared its completion: what Once held for it goes.
    static void Replayed(const plat::SkeletonAnimation* skeleton);
};

}  // namespace m3
