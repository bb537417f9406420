#pragma once

// AnimatorController: the states an Animator plays, as data. Each state is one clip: a name, a
// length in seconds, a loop flag and events at times within the clip.
//
//   {"name":"Common_Gold_Controller","default":"idle",
//    "states":[{"name":"idle","length":1.0,"loop":true},
//              {"name":"Common_Gold_in_Anim","length":0.333,"loop":false,
//               "events":[{"t":0.3,"fn":"OnTargetHitAniEnd"}]}]}
//
// A state named twice keeps its first entry; the default must name a state.

#include "platform/base/Result.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

struct AnimationEventData {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
};

struct AnimatorStateData {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<AnimationEventData> events;  // by time
};

struct AnimationClipInfo {
    std::string name;
    float length = 0.0f;
};

class AnimatorController {
public:
    static constexpr std::size_t kMaxStates = 1024;
    static constexpr std::size_t kMaxEvents = 256;  // per state
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    static Result<std::shared_ptr<const AnimatorController>> fromJson(std::string_view text);
    static Result<std::shared_ptr<const AnimatorController>> loadFile(const std::filesystem::path& path);

    const std::string& name() const { return name_; }
    const std::string& defaultState() const { return default_; }
    const std::vector<AnimatorStateData>& states() const { return states_; }
    const AnimatorStateData* state(std::string_view name) const;  // null when unknown
    std::vector<AnimationClipInfo> clips() const;                 // one per state, in order

private:
    std::string name_;
    std::string default_;
    std::vector<AnimatorStateData> states_;
};

// Reads a whole data file: a path that is not a regular file, or one larger than maxBytes, is refused.
Result<std::string> readAnimationDataFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace m3::plat
