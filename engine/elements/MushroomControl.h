#pragma once

#include "engine/elements/ElementControl.h"

#include <vector>

namespace m3 {

class ItemMushroom;

// MushroomControl: matches all ripe mushrooms of the zone together, once every one of them is
// ripe (level 1) and out of its recover window; the turn then waits their match time.
class MushroomControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void update(float dTime) override;  // the hold runs down; matches at once when immediate
    bool handleComplete() override;
    bool afterHandleComplete() override;  // the whole-match check, whatever the setting
    bool isUpdateIdle() const override;   // no mushroom filed and no hold

    bool checkMushroomWholeMatch();  // true when the zone's mushrooms went as a whole

private:
    std::vector<ItemMushroom*> wholeMatchList;  // the current whole match
    float waitTime = 0.0f;                      // seconds: hold after a whole match
};

}  // namespace m3
