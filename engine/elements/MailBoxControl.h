#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// MailBoxControl: closes the mail boxes once their mission is met.
class MailBoxControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void checkMailBoxClose();
};

}  // namespace m3
