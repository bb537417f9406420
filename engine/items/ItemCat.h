#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemCat: a cat in its nest's cell. Hitting the nest sends it into hiding; its control brings it
// out again or collects it.
class ItemCat : public ItemBase {
public:
    explicit ItemCat(MatchUUIDCreator& uuidCreator);

    // ---- Hiding ----
    bool getIsHide() const { return isHide; }
    void intoHide();    // starts hiding for Cof_Time_CatHide; a hiding cat keeps its remaining time
    void cancleHide();  // stops hiding
    float getHideRemainTime() const { return hideRemainTime; }
    void decreaseHideRemainTime(float dTime) { hideRemainTime -= dTime; }

    // ---- Fields ----
    bool isHide = false;
    float hideRemainTime = 0.0f;  // seconds of hiding left
};

}  // namespace m3
