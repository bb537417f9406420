#pragma once

#include "engine/refill/DropControlBase.h"

namespace m3 {

// DropControl: the gravity drop model (Cof_DropModel 1): pieces fall straight down their
// column, slide diagonally into gaps and pass transmitter pairs. It moves nothing: it keeps the
// base rules and is always at rest, so a level on this model does not refill.
class DropControl : public DropControlBase {
public:
    explicit DropControl(MatchDataPool& level, DropControlHost* host = nullptr);
    ~DropControl() override;
};

}  // namespace m3
