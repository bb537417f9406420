#pragma once

// The city panels' outside answers as a test sets them.

#include "pages/city/panels/CityPanelServices.h"

namespace m3::test {

class RecordingCityPanels final : public CityPanelServices {
public:
    bool IsTeamOnline() const override { return online; }
    bool IsInTeam() const override { return inTeam; }
    std::int32_t TeamCanHelpCount() const override { return canHelp; }
    std::int32_t UnusedLifeGifts() const override { return unusedGifts; }
    bool IsAndroid() const override { return android; }
    bool IsCanUpdateNewPackage() const override { return newerPackage; }
    std::int32_t ApkDownloadState() const override { return apkState; }
    bool IsEndlessModeOpen() const override { return endlessOpen; }

    bool online = false;
    bool inTeam = false;
    std::int32_t canHelp = 0;
    std::int32_t unusedGifts = 0;
    bool android = true;
    bool newerPackage = false;
    std::int32_t apkState = 0;
    bool endlessOpen = false;
};

}  // namespace m3::test
