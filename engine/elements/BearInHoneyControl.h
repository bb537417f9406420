#pragma once

#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <vector>

namespace m3 {

class ItemHoney;

// BearInHoneyControl: places random bears under honey, collects freed bears and clears the
// remaining honey once the level is won.
//
// A bear is collected (scored, credited, reported) in the first frame in which the honey above it
// is broken, while that honey is still on the board. Placement before the board is laid puts the
// bears the level asks for under random free honey; where too few honey cells qualify it places
// what fits and reports the shortfall on the engine context.
class BearInHoneyControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void readyBeforeInitChessBoard() override;  // the random placement
    void update(float dTime) override;          // the hold runs down; freed bears are collected
    bool handleComplete() override;             // false while holding or a freed bear waits
    bool isUpdateIdle() const override;         // no bear filed and no hold

    void checkBearCollect();
    bool strikeHoneyAutoMatch();  // true when honey was set off
    void randomCreateHoneyBear();
    // Places up to count bears under random qualifying honey; answers how many it placed.
    std::int64_t randomCreateHoneyBearWithCount(std::int64_t count);

private:
    std::vector<ItemHoney*> recordAutoMatchHoneyList;  // honey of the current clearing
    float honeyAutoMatchWaitTime = 0.0f;               // seconds: hold after a clearing
};

}  // namespace m3
