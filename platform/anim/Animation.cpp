/*
 * Plays one named clip at a time and fires its events as the time passes them. Playing only
 * records the clip's name and rewinds; the step registered with the animation phase while the
 * component is enabled then adds the frame's delta and scans the stretch of time it crossed. The
 * current clip is kept by name and looked up again at the start of a step, so the clip list may
 * change between steps.
 */
#include "platform/anim/Animation.h"

#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/base/Delegate.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace m3::plat {

namespace {
// Clip times are floats and frame sums doubles; a time this close counts as reached.
constexpr double kClipEpsilon = 1e-6;
}  // namespace

Result<> Animation::loadClips(std::string_view json) {
    using namespace animjson;
    Result<std::vector<AnimatorStateData>> read =
        parse<std::vector<AnimatorStateData>>(json, "clip set", [](const nlohmann::json& root) {
            std::vector<AnimatorStateData> clips;
            for (const auto& c : array(member(root, "clips"), "clips", kMaxClips)) {
                AnimatorStateData clip;
                clip.name = animjson::text(member(c, "name"), "name");
                clip.length = number(member(c, "length"), "length");
                if (clip.length < 0.0f) throw DataError("clip '" + clip.name + "' has a negative length");
                clip.loop = flagOr(c, "loop", false);
                if (c.contains("events")) {
                    for (const auto& e : array(c.at("events"), "events", AnimatorController::kMaxEvents)) {
                        clip.events.push_back(
                            {number(member(e, "t"), "t"), animjson::text(member(e, "fn"), "fn")});
                    }
                }
                clips.push_back(std::move(clip));
            }
            return clips;
        });
    // The set is built apart in a local vector, so a clip that fails halfway leaves the old clips
    // in place and still playing.
    if (!read) return makeError(read.error());
    stop();
    clips_.clear();
    for (auto& clip : read.value()) addClip(std::move(clip));
    return {};
}

void Animation::addClip(AnimatorStateData clip) {
    // The scan in animationStep fires in list order, so this sort sets the order of events crossed
    // in one frame; equal times keep the order given.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (auto& existing : clips_) {
        if (existing.name == clip.name) {
            // Replaced in place to keep its position: play() without a name starts the front clip.
            existing = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

bool Animation::removeClip(std::string_view name) {
    const auto it = std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c.name == name; });
    if (it == clips_.end()) return false;
    if (current_ == name) stop();
    clips_.erase(it);
    return true;
}

const AnimatorStateData* Animation::clip(std::string_view name) const {
    for (const auto& c : clips_) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

bool Animation::play() {
    if (clips_.empty()) return false;
    return play(clips_.front().name);
}

bool Animation::play(std::string_view name) {
    if (!clip(name)) {
        platform().log().error("Animation on '" + node().path() + "': no clip '" + std::string(name) + "'");
        return false;
    }
    current_ = std::string(name);
    time_ = 0.0;
    playing_ = true;
    // The first step after a play also takes events at the start time itself; without this an
    // event at 0 would be skipped.
    fresh_ = true;
    return true;
}

void Animation::stop() {
    playing_ = false;
}

void Animation::onEnable() {
    platform().loop().callbacks(Phase::Animation).add(Delegate<>::bind(*this, &Animation::animationStep));
    if (playAutomatically && !clips_.empty()) play();
}

void Animation::onDisable() {
    platform().loop().callbacks(Phase::Animation).remove(Delegate<>::bind(*this, &Animation::animationStep));
    stop();
}

void Animation::animationStep() {
    if (!playing_ || !isActiveAndEnabled()) return;
    const AnimatorStateData* data = clip(current_);
    if (!data) {
        stop();
        return;
    }
    const std::string name = current_;
    const double from = time_;
    time_ += std::max(0.0, platform().time().deltaTime());
    const bool includeFrom = fresh_;
    fresh_ = false;
    const double length = data->length;
    const double to = data->loop || length <= 0.0 ? time_ : std::min(time_, length);
    // A loop's passes crossed this frame, bounded for a tiny clip after a long frame.
    const bool looping = data->loop && length > 0.0;
    // With length 0.5, from 0.4 and a delta of 0.7, to is 1.1 and passes 0 to 2 are scanned: an
    // event at 0.5 falls at 0.5, 1.0 and 1.5, and the first two fire.
    const long long firstPass = looping ? static_cast<long long>(from / length) : 0;
    const long long passes =
        looping ? std::min(static_cast<long long>((to + kClipEpsilon) / length), firstPass + 1000) : 0;
    for (long long pass = firstPass; pass <= passes; ++pass) {
        for (const auto& e : data->events) {
            const double t = static_cast<double>(pass) * length + e.time;
            // The window leaves out its start and takes in its end, so an event exactly on a frame
            // boundary fires in the earlier frame and not again in the next.
            if (!((t > from + kClipEpsilon || (includeFrom && t >= from - kClipEpsilon)) &&
                  t <= to + kClipEpsilon))
                continue;
            bool taken = false;
            for (AnimationEventReceiver* r : node().getComponents<AnimationEventReceiver>()) {
                // The call stands before the || so that later receivers are still asked once one
                // has answered true.
                taken = r->receiveAnimationEvent(e.functionName) || taken;
            }
            if (!taken) platform().log().warning("animation event '" + e.functionName + "' has no receiver");
            if (!isActiveAndEnabled() || current_ != name || !clip(name)) return;
        }
    }
    // Runs after the events, so a receiver of an event at the end still sees isPlaying() true.
    if (!data->loop && time_ + kClipEpsilon >= length) {
        time_ = length;
        playing_ = false;
    }
}

}  // namespace m3::plat
