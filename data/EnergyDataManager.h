#pragma once

// EnergyDataManager: the player's lives (a base count plus lives regained since a recovery start,
// one per interval, up to a maximum), the timed infinite items, and the one-second countdowns that
// pages listen to. All times are whole server seconds. It knows nothing of the archive: every
// change is reported through the five callback slots. Main thread only; callbacks run inside the
// operation that raised them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

struct EnergyToolEnergyData {
    std::int32_t CurrentEnergyCount = 0;
    std::int32_t EnergyMaxCount = 0;
    std::int32_t EnergyRecoverCD = 0;
    std::int32_t RecoveredEnergyCount = 0;
    std::int64_t EnergyRecoverTimeStart = 0;
    std::string ToString() const;
};

struct EnergyToolInfiniteItem {
    std::string PropId;
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    std::string ToString() const;
};

struct EnergyToolImportData {
    EnergyToolEnergyData EnergyData;
    std::string InfinitePropId;
    std::vector<EnergyToolInfiniteItem> InfiniteItems;
    std::string ToString() const;
};

struct EnergyToolTimerData {
    using TimeChanged = std::function<void(std::int64_t)>;
    using Complete = std::function<void()>;
    std::string Flag;
    std::int64_t LeftTime = 0;
    TimeChanged OnTimeChanged;
    Complete OnComplete;
    std::vector<std::pair<std::string, TimeChanged>> OnTimeChangedDic;  // insertion order
    std::vector<std::pair<std::string, Complete>> OnCompleteDic;
    bool IsTimerOver() const { return LeftTime < 0; }
    std::string ToString() const;
};

struct EnergyToolTimerFlag {
    static constexpr std::string_view ENERGY_RECOVERY_TIMER = "ENERGY_RECOVERY_TIMER";
};

// Where the life-at-stake record lives (the engine's stored settings in the game).
class EnergyRecordStore {
public:
    virtual ~EnergyRecordStore() = default;
    virtual std::optional<std::string> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, const std::string& value) = 0;
    virtual void Delete(std::string_view key) = 0;
};

class EnergyDataManager {
public:
    static constexpr std::int64_t TOLERANCE_TIME = 60;
    static constexpr std::string_view kConsumeRecordKey = "Key_Record_ConsumeEnergy";
    static constexpr std::int32_t kReasonRecover = 69;
    static constexpr std::int32_t kReasonInfiniteFill = 71;
    static constexpr std::int32_t kReasonBattle = 73;

    using OnInfiniteItemStart = std::function<void(const EnergyToolInfiniteItem&)>;
    using OnInfiniteItemAdd = std::function<void(const EnergyToolInfiniteItem&, std::int64_t)>;
    using OnInfiniteItemEnd = std::function<void(const EnergyToolInfiniteItem&)>;
    using OnEnergyRecoverStart = std::function<void(std::int64_t)>;
    using OnEnergyCountChanged = std::function<void(std::int32_t, std::int32_t, bool)>;

    // now: server time (empty: the device's clock); store: the life-at-stake record (null: the
    // game's stored settings); send: the message-bus sender (may be empty).
    explicit EnergyDataManager(std::function<std::int64_t()> now,
                               std::shared_ptr<EnergyRecordStore> store = nullptr,
                               std::function<void(std::string_view)> send = {});

    // The one the game uses, made on first use.
    static EnergyDataManager& Instance();
    static void ResetInstance();

    OnInfiniteItemStart HandleOnInfiniteItemStart;
    OnInfiniteItemAdd HandleOnInfiniteItemAdd;
    OnInfiniteItemEnd HandleOnInfiniteItemEnd;
    OnEnergyRecoverStart HandleOnEnergyRecoverStart;
    OnEnergyCountChanged HandleOnEnergyCountChanged;

    void SetServerNow(std::function<std::int64_t()> now) {
        if (now) now_ = std::move(now);
    }
    void SetMessageSender(std::function<void(std::string_view)> send) { send_ = std::move(send); }

    std::int64_t Now() const { return now_(); }
    void ImportEnergyData(const EnergyToolImportData& data);
    void UpdateData(bool force);
    bool HasEnergyData() const { return energy_.has_value(); }

    std::int32_t GetEnergyCount() const;
    std::int32_t GetArchieveEnergyCount() const;
    std::int32_t GetRecoverEnergyCount() const;
    std::int32_t GetRecoverEnergyCount(std::int64_t timeNow) const;
    bool IsRecoverToMax() const;
    std::int32_t GetNextEnergyRecoverNeedTime() const;
    std::int32_t GetMaxEnergyRecoverNeedTime() const;
    std::int32_t EnergyMaxCount() const { return energy_ ? energy_->EnergyMaxCount : 0; }
    std::int64_t EnergyRecoverTimeStart() const { return energy_ ? energy_->EnergyRecoverTimeStart : 0; }

    void HandleConsumeEnergy(std::int32_t type, bool broadcastMessage);
    bool IncreaseEnergy(std::int32_t type, std::int32_t number, bool broadcastMessage);
    std::int32_t FillEnergy(std::int32_t type, bool broadcastMessage);
    void SetEnergyRecoverMax(std::int32_t max);
    bool ConsumeEnergyWithRecord();
    bool ExistConsumeEnergyRecord() const;
    void DeleteConsumeEnergyRecord();

    // Item pointers stay valid until the next operation that changes the item list.
    const EnergyToolInfiniteItem* GetInfiniteEnergyItem() const;
    bool IsInInfiniteEnergy() const { return GetInfiniteEnergyItem() != nullptr; }
    std::int32_t GetInfiniteEnergyRemain() const;
    void IncreaseInifiniteEnergy(std::int32_t addSeconds);
    void StopInifiniteEnergy();
    void AddInfiniteItemTime(const std::string& propId, std::int64_t addSeconds);
    const EnergyToolInfiniteItem* GetInfiniteItem(std::string_view propId) const;
    std::int32_t GetInfiniteItemLeftTime(std::string_view propId) const;
    std::int32_t GetInfiniteItemLeftTime(const EnergyToolInfiniteItem* item) const;
    void StopInifiniteItem(std::string_view propId);
    const std::vector<EnergyToolInfiniteItem>& InfiniteItems() const { return items_; }

    const EnergyToolTimerData* GetTimer(std::string_view flag) const;
    void SetTimerListener(std::string_view flag, std::int64_t time,
                          EnergyToolTimerData::Complete onComplete = {},
                          EnergyToolTimerData::TimeChanged onTimeChanged = {});
    void AddListenerToExistTimer(std::string_view flag, const std::string& posFlag,
                                 EnergyToolTimerData::TimeChanged onTimeChanged,
                                 EnergyToolTimerData::Complete onComplete);
    // Drops the listeners stored under posFlag; the countdown runs on.
    void RemoveTimerListener(std::string_view flag, const std::string& posFlag);
    void RemoveTimer(std::string_view flag);

private:
    std::int32_t Interval() const;
    void UpdateEnergyRecover(std::int64_t t);
    void HandleEnergyCountDown();
    void ReportCountChanged(std::int32_t type, std::int32_t change, bool broadcastMessage);
    void UpdateInfiniteItem(std::int64_t t);
    void HandleInfiniteItemCountdown();
    void EndItem(std::size_t index);
    EnergyToolInfiniteItem* FindItem(std::string_view propId);
    EnergyToolTimerData* FindTimer(std::string_view flag);
    void Deliver(std::string_view flag);
    void TimeOver(std::string_view flag);
    void Send(std::string_view message) const {
        if (send_) send_(message);
    }

    std::function<std::int64_t()> now_;
    std::shared_ptr<EnergyRecordStore> store_;
    std::function<void(std::string_view)> send_;
    std::optional<EnergyToolEnergyData> energy_;
    std::string _infinitePropId;
    std::vector<EnergyToolInfiniteItem> items_;
    std::int64_t _recordLastRefeshTime = 0;
    std::vector<EnergyToolTimerData> timers_;
};

}  // namespace m3
