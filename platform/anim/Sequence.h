#pragma once

// Sequence: a timeline of tweens, intervals and callbacks that plays as one tween. Children are
// placed at times in seconds (float times land exactly where they are computed) and are then
// driven by the sequence alone: its delay, loops, ease (Linear unless set, so that placed times
// hold) and time scale span the whole timeline. A child keeps its own delay, loops and ease within
// its span; endless child loops count as one play. A callback fires when the timeline passes its
// time going forward. A tween can join one sequence, before it first plays.

#include "platform/anim/Tween.h"
#include "platform/base/BlockPool.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace m3::plat {

class Sequence : public Tween {
public:
    Sequence();

    // Each returns false (and places nothing) for a tween that is gone, playing or placed already.
    bool append(const std::shared_ptr<Tween>& tween);
    bool join(const std::shared_ptr<Tween>& tween);     // at the start of the last appended item
    bool prepend(const std::shared_ptr<Tween>& tween);  // at 0, everything else moves later
    bool insert(double at, const std::shared_ptr<Tween>& tween);
    void appendInterval(double seconds);
    void prependInterval(double seconds);
    void appendCallback(Callback callback);
    void insertCallback(double at, Callback callback);

    double length() const { return length_; }  // one play of the timeline

protected:
    void applyFraction(double fraction, int loopIndex) override;
    void apply(float eased, int loopIndex) override { (void)eased, (void)loopIndex; }

private:
    struct Item {
        double at = 0.0;
        std::shared_ptr<Tween> tween;  // or a callback
        Callback callback;
    };

    bool accept(const std::shared_ptr<Tween>& tween) const;
    bool place(double at, const std::shared_ptr<Tween>& tween);
    void extendTo(double end);
    void driveTo(double position);
    bool driveItem(std::size_t i, double position, double previous);  // false once stopped

    std::vector<Item, PoolAllocator<Item>> items_;  // from the block pool: sequences come and go
    double length_ = 0.0;
    double lastAppendAt_ = 0.0;
    double position_ = -1.0;  // timeline position last driven; -1 before the first
    int loop_ = 0;
};

}  // namespace m3::plat
