#pragma once

// BuildTarget: constants of the target this build is made for (the Android one). Util repeats
// them under its own name for the app's callers; configuration code reads them here, below Util.

namespace m3 {

struct BuildTarget {
    static constexpr bool IsAndroid = true;
    static constexpr bool IsIos = false;
    static constexpr bool IsWebGL = false;
    static constexpr bool IsWX_MINIGAME = false;
};

}  // namespace m3
