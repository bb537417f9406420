#pragma once

#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <vector>

namespace m3 {

class ItemMailBox;

// MailBoxControl: closes the mail boxes once their mission is met.
class MailBoxControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    // Once the mail mission is met: every mail box refuses hits at once, the close message
    // follows after the configured delay.
    void checkMailBoxClose();
    void update(float dTime) override;
    bool handleComplete() override { return step != 1; }  // the turn waits for the close
    bool isUpdateIdle() const override { return step != 1; }

    std::int32_t step = 0;  // 0 open, 1 closing, 2 closed
    float delayCloseTime = 0.0f;

private:
    void closeAll();
    std::vector<ItemMailBox*> closing_;  // the posted list, reused
};

}  // namespace m3
