/*
 * Moves each track's entry through time and sends the notices for what it passed. tracks_ owns the
 * current entry of a track, and that entry owns the queue behind it through next. advance takes
 * the stretch between the old and new track time, sends the events and loop ends in it, then hands
 * the track to the queued entry with the time left over. A subscriber may change the track from
 * inside a notice, so each one in advance is followed by an isCurrent check that ends the work for
 * a replaced entry.
 */
#include "platform/anim/AnimationState.h"

#include "platform/base/BlockPool.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

namespace {
constexpr double kEpsilon = 1e-6;              // float event times against double frame sums
constexpr long long kMaxPassesPerStep = 1000;  // bounds the scan of a tiny looping animation
}  // namespace

double TrackEntry::animationTime() const {
    const double duration = animation->duration;
    // fmod by a zero duration would give NaN. Otherwise a loop of 2 seconds at track time 5 shows
    // second 1.
    if (duration <= 0.0) return 0.0;
    if (loop) return std::fmod(trackTime, duration);
    return std::min(trackTime, duration);
}

bool TrackEntry::isComplete() const {
    return trackTime + kEpsilon >= animation->duration;
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, const SkeletonAnimationData& animation,
                                                      bool loop) {
    auto e = std::allocate_shared<TrackEntry>(PoolAllocator<TrackEntry>());  // one per play
    e->trackIndex = track;
    e->animation = &animation;
    e->loop = loop;
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const SkeletonAnimationData* animation = skeletonData_->findAnimation(name);
    if (!animation || track < 0 || track >= kMaxTracks) return nullptr;
    if (static_cast<std::size_t>(track) >= tracks_.size())
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    auto entry = makeEntry(track, *animation, loop);
    // A counted copy, so the old entry outlives its slot while End runs. What was queued behind it
    // leaves the track with it.
    const auto old = tracks_[static_cast<std::size_t>(track)];
    if (old) entry->mixDuration = data_.defaultMix;
    tracks_[static_cast<std::size_t>(track)] = entry;
    if (old) End.run(*old);
    Start.run(*entry);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int track, std::string_view name, bool loop,
                                                         float delay) {
    const SkeletonAnimationData* animation = skeletonData_->findAnimation(name);
    if (!animation || track < 0 || track >= kMaxTracks) return nullptr;
    auto current = getCurrent(track);
    if (!current) {
        auto e = setAnimation(track, name, loop);
        // With nothing to wait behind, the delay becomes negative track time: 0.5 starts the entry
        // at -0.5, and advance sends nothing until it reaches 0.
        if (e && delay > 0.0f) e->trackTime = -static_cast<double>(delay);
        return e;
    }
    TrackEntry* last = current.get();
    while (last->next) last = last->next.get();
    auto entry = makeEntry(track, *animation, loop);
    entry->mixDuration = data_.defaultMix;
    // After a 2 second animation, a delay of -0.5 gives 1.5 and 0 gives 2; a delay reaching back
    // past its start gives 0.
    entry->delay =
        delay > 0.0f ? delay : std::max(0.0, static_cast<double>(last->animation->duration) + delay);
    last->next = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::clearTrack(int track) {
    auto e = getCurrent(track);
    if (!e) return;
    tracks_[static_cast<std::size_t>(track)] = nullptr;
    End.run(*e);
}

void AnimationState::clearTracks() {
    for (std::size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

bool AnimationState::isCurrent(std::size_t track, const TrackEntry* entry) const {
    return track < tracks_.size() && tracks_[track].get() == entry;
}

void AnimationState::update(double seconds) {
    // A negative result becomes 0, so a negative timeScale holds the tracks instead of running
    // them backwards.
    const double step = std::max(0.0, seconds * timeScale);
    // By index, because a subscriber may set an animation on a higher track and resize tracks_
    // during the loop.
    for (std::size_t i = 0; i < tracks_.size(); ++i) advance(i, step);
}

void AnimationState::advance(std::size_t track, double seconds) {
    const std::shared_ptr<TrackEntry> e = tracks_[track];  // kept alive while its notices run
    if (!e) return;
    const double from = e->trackTime;
    const double to = from + seconds;
    e->trackTime = to;
    const bool includeFrom = e->fresh;
    e->fresh = false;
    if (to < 0.0) return;  // still in its start delay
    const double duration = e->animation->duration;
    auto inWindow = [&](double t) {
        return (t > from + kEpsilon || (includeFrom && t >= from - kEpsilon)) && t <= to + kEpsilon;
    };
    auto sendEvent = [&](const SkeletonEventData& ev) {
        Event.run(*e, SkeletonEvent{ev.name, ev.time});
        return isCurrent(track, e.get());
    };
    if (e->loop && duration > 0.0) {
        // With duration 1, from 0.8 and to 2.1, passes 0 to 2 are scanned; an animation with an
        // event at 0.5 gives Complete at 1, the event at 1.5, then Complete at 2.
        const long long first = static_cast<long long>(std::floor(std::max(0.0, from) / duration));
        const long long last = std::min(static_cast<long long>(std::floor((to + kEpsilon) / duration)),
                                        first + kMaxPassesPerStep);
        for (long long pass = first; pass <= last; ++pass) {
            for (const auto& ev : e->animation->events) {
                if (inWindow(static_cast<double>(pass) * duration + ev.time) && !sendEvent(ev)) return;
            }
            const double end = static_cast<double>(pass + 1) * duration;
            if (end > from + kEpsilon && end <= to + kEpsilon) {
                Complete.run(*e);
                if (!isCurrent(track, e.get())) return;
            }
        }
    } else {
        for (const auto& ev : e->animation->events) {
            if (inWindow(ev.time) && !sendEvent(ev)) return;
        }
        if (e->loop ||
            (!e->completeSent && to + kEpsilon >= duration)) {  // zero-length loops complete each update
            // Keeps a one-shot from completing again as its track time runs on past the end.
            e->completeSent = true;
            Complete.run(*e);
            if (!isCurrent(track, e.get())) return;
        }
    }
    if (e->next && to + kEpsilon >= e->next->delay) {
        const std::shared_ptr<TrackEntry> next = e->next;
        e->next = nullptr;
        tracks_[track] = next;
        End.run(*e);
        if (!isCurrent(track, next.get())) return;
        Start.run(*next);
        if (!isCurrent(track, next.get())) return;
        // An entry with delay 2 reached at 2.3 plays its first 0.3 in this same update, so no time
        // is lost; the call can pass through several short entries in a row.
        advance(track, std::max(0.0, to - next->delay));
    }
}

}  // namespace m3::plat
