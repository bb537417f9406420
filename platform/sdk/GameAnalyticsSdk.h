#pragma once

// GameAnalyticsSdk: the game-analytics calls (design and progression events), each kept in
// order, so what the game reports can be read back without a vendor library. Records every call; keys are the
// SDK's own configuration, never passed here. Main thread only.

#include "platform/sdk/SdkRecorder.h"

#include <cstdio>
#include <string>

namespace m3::plat::sdk {

class GameAnalyticsSdk : public SdkRecorder {
public:
    enum class Progression { Start, Complete, Fail };

    void initialize() { record("initialize"); }
    void enableSubmission(bool on) { record("enableSubmission", {on ? "true" : "false"}); }
    void designEvent(const std::string& id) { record("designEvent", {id}); }
    void designEvent(const std::string& id, double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.10g", value);
        record("designEvent", {id, buffer});
    }
    void progression(Progression status, const std::string& name1, const std::string& name2 = {},
                     int score = 0) {
        static constexpr const char* kNames[] = {"Start", "Complete", "Fail"};
        if (status == Progression::Start) {
            record("progression", {kNames[0], name1});
        } else {
            record("progression", {kNames[static_cast<int>(status)], name1, name2, std::to_string(score)});
        }
    }
};

}  // namespace m3::plat::sdk
