/*
 * Fills the look_ settings inherited from AwardBoxOpenDataBase in its constructor, so creating the
 * object is enough to select the box's spine, animations and sounds.
 */
#pragma once

// MedalAwardBoxOpenData: how the award-box page opens the medal room's claimed box.

#include "pages/rewards/AwardBoxOpenData.h"

namespace m3::events {

class MedalAwardBoxOpenData : public AwardBoxOpenDataBase {
public:
    MedalAwardBoxOpenData() {
        look_.AwardBoxSpineName = "spine_ui_common_giftbox";
        look_.AwardBoxType = EAwardBoxType::MedalAwardBox;
        look_.BoxAwardShowTimeType = EBoxAwardShowTimeType::OpenCompelte;
        look_.BoxSpineStartName = "remind";
        look_.BoxSpineOpenName = "open";
        look_.BoxSpineOpenBreathName = "open_breath";
        look_.JumpAudioName = "sfx_gift_jump";
        look_.OpenAudioName = "sfx_gift_open";
        // All three axes shrink alike to 55 percent, which keeps the box's proportions.
        look_.BoxSpineStartScale = {0.55f, 0.55f, 0.55f};
    }
};

}  // namespace m3::events
