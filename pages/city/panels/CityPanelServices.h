#pragma once

// CityPanelServices: what the city's panels read of features that live outside the city: the
// team link, the device, the store's newer package and the app download. The game's answer reads
// its own managers; a feature the game does not run answers "not there". Tests hand the page a
// recording stand-in.
//
// Main thread only.

#include <cstdint>
#include <memory>

namespace m3 {

class CityPanelServices {
public:
    virtual ~CityPanelServices() = default;

    // ---- The team ----
    virtual bool IsTeamOnline() const = 0;              // the team link is logged in
    virtual bool IsInTeam() const = 0;                  //
    virtual std::int32_t TeamCanHelpCount() const = 0;  // team-mates' life requests the player may help
    virtual std::int32_t UnusedLifeGifts() const = 0;   // lives received and not used yet

    // ---- Device, store and app package ----
    virtual bool IsAndroid() const = 0;
    virtual bool IsCanUpdateNewPackage() const = 0;     // the store holds a package with more levels
    virtual std::int32_t ApkDownloadState() const = 0;  // the app download's state, 0 when none runs
    virtual bool IsEndlessModeOpen() const = 0;         // the endless event may be joined or is joined

    // The game's own answers.
    static std::shared_ptr<CityPanelServices> Game();
};

// The app download's states as the new-version button reads them.
enum class ECityApkState : std::int32_t {
    None = 0,
    GetApkSize = 1,
    CanDownload = 2,
    Start = 3,
    Downloading = 4,
    Stop = 5,
    Complete = 6,
    NotEnoughSpace = 7
};

}  // namespace m3
