#pragma once

namespace m3 {

// MissionControlHost: what the mission control asks of the element controls above it when a
// credit lands on a mail box or dog food. The director implements it and hands it to the mission
// control it builds; a mission control without a host (tests, tools) asks nobody.
class MissionControlHost {
public:
    virtual ~MissionControlHost() = default;

    // A mail box was credited: the mail-box control, when the level has one, closes the boxes
    // whose mission is met.
    virtual void checkMailBoxClose() = 0;
    // Dog food was credited: the dog-food control, when the level has one, clears the food
    // whose mission is met.
    virtual void checkDogFoodDispear() = 0;

protected:
    MissionControlHost() = default;
    MissionControlHost(const MissionControlHost&) = default;
    MissionControlHost& operator=(const MissionControlHost&) = default;
};

}  // namespace m3
