#pragma once

// ShellSdkServices: the analytics, attribution and consent answers of the shell's service slots
// (the level pages', the server client's and the log-in pages'), all reaching the SDK hub and the
// analytics recorder made by the start-up list. Before those exist every call does nothing.
// Main thread only.

#include "battle/BattleRecords.h"
#include "shell/LoginPageServices.h"

#include "data/PlayerServices.h"

#include <cstdint>
#include <optional>
#include <string>

namespace m3 {

class RecordManager;
class SDKManager;

namespace shell_sdk {

RecordManager* Recorder();
SDKManager* Hub();
// The attribution id the hub holds, none while it has none.
std::optional<std::string> Id(std::string (SDKManager::*read)() const);

}  // namespace shell_sdk

class SdkLoginPageServices : public LoginPageServices {
public:
    void RecordFuctionBtnClick(std::int32_t sundryType) override;
    void UMPRequestInfo() override;
};

// The player record's gold, item and lives reports, as the recorder's. The record's other
// services keep their defaults.
class SdkPlayerServices : public PlayerServices {
public:
    void RecordConsumeGold(std::int32_t source, std::int32_t amount, std::int32_t balance,
                           const std::string& itemId, std::int32_t count) override;
    void RecordGainGold(std::int32_t source, std::int32_t change, std::int32_t balance) override;
    void RecordGainProp(std::int32_t source, const std::string& id, double amount,
                        std::int64_t remainder) override;
    void RecordConsumeProp(std::int32_t source, const std::string& id, std::int64_t remainder,
                           double amount) override;
    void RecordPropChanged(std::int32_t source) override;
    void RecordEnergyChanged(std::int32_t source, std::int32_t own, std::int32_t change) override;
};

// The battle's analytics records, as the recorder's level reports.
class SdkBattleRecords : public BattleRecords {
public:
    void RecordLevelStart(const LevelStartRecord& record) override;
    void RecordReborn(std::int32_t levelId, std::int32_t rebornType, std::int32_t addStep) override;
    void RecordLevelEnd(const LevelEndRecord& record) override;
    void RecordOneStarError(std::int32_t levelId, std::int32_t oneStarScore, std::int32_t score) override;
    void RecordPropUse(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                       std::int32_t count) override;
};

}  // namespace m3
