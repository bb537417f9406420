#pragma once

// Fix_GE832X: a workaround for two weak graphics chips (GE8320, GE8322) whose drivers stall when
// their command queue grows: on them it asks for a flush of the graphics API once every 1001
// frames, at the end of the frame; on any other chip it removes itself when it starts.

#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

namespace m3::ui {

class Fix_GE832X : public plat::Cloneable<Fix_GE832X> {
public:
    static constexpr int CHECK_MAX = 1000;

    static bool IsAffectedChip(const std::string& graphicsDeviceName);
    int checkTime() const { return _checkTime; }

protected:
    void start() override;

private:
    plat::Task CallGLFlushAtEndOfFrames();

    int _checkTime = 0;
};

}  // namespace m3::ui
