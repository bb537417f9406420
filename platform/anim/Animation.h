#pragma once

// Animation: the legacy clip player. It holds named clips (length, loop flag, events) and plays
// one at a time in the animation phase on game time; a one-shot stops playing at its end and
// holds its last frame. Clips can be removed, the playing one included (it stops).
//
// As data (a clip set):
// {"clips":[{"name":"shake","length":0.5,"loop":false,"events":[{"t":0.5,"fn":"Done"}]}]}.

#include "platform/anim/AnimatorController.h"
#include "platform/base/Result.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class Animation : public Cloneable<Animation> {
public:
    static constexpr std::size_t kMaxClips = 1024;

    Result<> loadClips(std::string_view json);  // replaces the clips; bad data changes nothing
    void addClip(AnimatorStateData clip);       // a clip of that name is replaced
    bool removeClip(std::string_view name);
    std::size_t clipCount() const { return clips_.size(); }
    const AnimatorStateData* clip(std::string_view name) const;

    bool playAutomatically = true;  // the first clip starts when the component is enabled

    bool play();                       // the first clip
    bool play(std::string_view name);  // false (logged) for an unknown clip
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view name) const { return playing_ && current_ == name; }
    const std::string& currentClip() const { return current_; }
    double time() const { return time_; }  // seconds into the current clip

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void animationStep();

    std::vector<AnimatorStateData> clips_;
    std::string current_;
    double time_ = 0.0;
    bool playing_ = false;
    bool fresh_ = false;
};

}  // namespace m3::plat
