#pragma once

// AnimationState: the tracks of a skeleton. Each track plays one entry (an animation, looping or
// not) and may queue more; update(dt) moves every track on and sends the notices:
//
//   Start     when an entry begins (inside setAnimation, or when a queued entry takes over)
//   Event     as track time passes an event of the animation, every pass of a loop
//   Complete  at each loop end of a looping entry; once for a one-shot, which then holds its last frame
//   End       when an entry is replaced, cleared or followed by its queued entry
//
// Within one update, a pass's events come before its Complete. Subscribers hold their owner
// weakly (CallbackList); one whose owner is gone is skipped. Main thread only.

#include "platform/anim/SkeletonData.h"
#include "platform/base/CallbackList.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

struct SkeletonEvent {
    std::string name;
    float time = 0.0f;  // seconds into the animation
};

struct TrackEntry {
    int trackIndex = 0;
    const SkeletonAnimationData* animation = nullptr;  // owned by the skeleton data
    bool loop = false;
    double trackTime = 0.0;    // seconds played
    float mixDuration = 0.0f;  // cross-fade from the entry it replaced (seconds; drawing only)
    double delay = 0.0;        // queued entries: seconds into the previous entry before this one starts

    const std::string& animationName() const { return animation->name; }
    double animationTime() const;  // the frame shown: loops wrap, a one-shot holds its end
    bool isComplete() const;       // played at least once through

    // ---- AnimationState only ----
    bool fresh = true;
    bool completeSent = false;
    std::shared_ptr<TrackEntry> next;
};

struct AnimationStateData {
    float defaultMix = 0.0f;  // seconds of cross-fade between two animations
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : skeletonData_(std::move(data)) {}

    AnimationStateData& data() { return data_; }
    const SkeletonData& skeletonData() const { return *skeletonData_; }
    float timeScale = 1.0f;

    // Null (nothing changes) for an unknown animation or a track outside 0..kMaxTracks-1.
    std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    // Queued after the track's entry: delay > 0 is seconds into it, delay <= 0 counts from its end.
    std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop, float delay);
    std::shared_ptr<TrackEntry> getCurrent(int track) const;
    void clearTrack(int track);
    void clearTracks();

    void update(double seconds);

    CallbackList<TrackEntry&> Start;
    CallbackList<TrackEntry&, const SkeletonEvent&> Event;
    CallbackList<TrackEntry&> Complete;
    CallbackList<TrackEntry&> End;

private:
    std::shared_ptr<TrackEntry> makeEntry(int track, const SkeletonAnimationData& animation, bool loop);
    void advance(std::size_t track, double seconds);
    bool isCurrent(std::size_t track, const TrackEntry* entry) const;

    std::shared_ptr<const SkeletonData> skeletonData_;
    AnimationStateData data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
};

}  // namespace m3::plat
