#pragma once

// ActivityHost: what the event engine asks of the systems above the server client: the team
// socket's battle-pass gift checks, the self-update's hand-over, the comparison of app versions,
// localised texts and the new piece art. The game passes its implementation; each
// call does nothing (or answers neutrally) by default. Main thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {

class Activity_NewVersion;

class ActivityHost {
public:
    virtual ~ActivityHost() = default;

    // ---- Teams ----
    virtual void CheckExpiredBattlePassGift() {}
    virtual void CheckBattlePassGift() {}

    // ---- Self-update: a checked record only (https, a configured host) ----
    virtual void SetApkDwonloadInfo(const Activity_NewVersion& record) { (void)record; }
    // Above 0 when a is the newer version, 0 when equal, below 0 when older; without the
    // self-update's comparison no version counts as newer.
    virtual int CompareVersionStr(std::string_view a, std::string_view b) { return (void)a, (void)b, 0; }

    // ---- Texts and art ----
    virtual std::string GetLocalizeValue(const std::string& key) { return key; }
    virtual bool IsUseNewPieces() { return false; }
};

}  // namespace m3
