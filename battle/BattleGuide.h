#pragma once

#include <cstdint>

namespace m3 {

// BattleGuide: what the board asks of the tutorial system. The tutorial pages stand behind it;
// without one no battle tutorial runs.
class BattleGuide {
public:
    virtual ~BattleGuide() = default;
    virtual bool IsBattleGuiding() const = 0;            // a battle tutorial step is running
    static constexpr std::int32_t kGuideBattleProp = 3;  // the tutorial of the in-level prop bar
    // The running tutorial's kind; 0 when no tutorial page is open.
    virtual std::int32_t CurrentGuideType() const { return 0; }
    virtual void ContinueGuide() {}  // the running tutorial goes on by one step

    static void Set(BattleGuide* guide) { held() = guide; }  // borrowed; none: no tutorial
    static BattleGuide* Get() { return held(); }
    static bool IsRunning() { return held() != nullptr && held()->IsBattleGuiding(); }

private:
    static BattleGuide*& held() {
        static BattleGuide* guide = nullptr;
        return guide;
    }
};

}  // namespace m3
