/*
 * Collects what a page reports into three lists that a test can compare whole with literal values.
 * Clicks and trades travel from the recorder through the hub to the tracker, while gold and item
 * changes come straight from the user data to the player's services. StoreRecords hooks both ways
 * up when it is made and unhooks them when it goes. Since the recorder is a global instance, only
 * one such object should live at a time.
 */
#pragma once

// What the store pages report, for their tests: the analytics records through the game's recorder
// (one tracker behind a consenting hub), and the gold and item changes with their record types
// through the player's services.

#include "sdk/hub/RecordManager.h"
#include "sdk/hub/SDKManager.h"
#include "sdk/tests/SdkFixture.h"

#include "data/PlayerServices.h"
#include "data/UserDataManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3::testkit {

// Enum values are kept as plain integers, so a test can write its expectation as a braced list of
// numbers.
struct ClickRecord {
    std::int32_t type = 0;
    RecordDatas datas;
    bool operator==(const ClickRecord&) const = default;
};

// Tests fill this by position, so the order of the fields is part of its use: a new field belongs
// at the end.
struct TradeRecord {
    std::int32_t shopType = 0;
    std::int32_t currency = 0;
    std::string itemId;
    std::string itemName;
    std::int32_t count = 0;
    std::int32_t cost = 0;
    std::int32_t configId = 0;
    bool operator==(const TradeRecord&) const = default;
};

class StoreTracker : public SDKBase {
public:
    std::string_view ClassName() const override { return "StoreTracker"; }
    void RecordFuctionBtnClick(ERecordSundryType type, const RecordDatas& datas) override {
        clicks.push_back({static_cast<std::int32_t>(type), datas});
    }
    void RecordShopTrade(ERecordSundryType shopType, ERecordSundryType currencyType,
                         const std::string& itemType, const std::string& itemName, std::int32_t itemCount,
                         std::int32_t cost, std::int32_t configId) override {
        trades.push_back({static_cast<std::int32_t>(shopType), static_cast<std::int32_t>(currencyType),
                          itemType, itemName, itemCount, cost, configId});
    }
    std::vector<ClickRecord> clicks;
    std::vector<TradeRecord> trades;
};

// A gold or item change as the player's services hear it.
struct ChangeRecord {
    std::string what;  // "gold" or the item id
    std::int32_t source = 0;
    std::int32_t amount = 0;
    std::string itemId;  // the item bought with the gold
    std::int32_t itemCount = 0;
    bool operator==(const ChangeRecord&) const = default;
};

// Appends gold and item changes to one list, so the order between the two kinds is kept and can be
// checked. The integer arguments without a name are not recorded.
class TypedPlayerServices final : public PlayerServices {
public:
    // The amount arrives positive and is stored negative, so spending 120 reads as -120 beside the
    // gains.
    void RecordConsumeGold(std::int32_t source, std::int32_t amount, std::int32_t, const std::string& itemId,
                           std::int32_t count) override {
        changes.push_back({"gold", source, -amount, itemId, count});
    }
    void RecordGainGold(std::int32_t source, std::int32_t change, std::int32_t) override {
        changes.push_back({"gold", source, change, "", 0});
    }
    // Here the item id goes into the first field and itemId stays empty. The cast drops any
    // fraction, so 2.5 would be recorded as 2.
    void RecordGainProp(std::int32_t source, const std::string& id, double amount, std::int64_t) override {
        changes.push_back({id, source, static_cast<std::int32_t>(amount), "", 0});
    }
    std::vector<ChangeRecord> changes;
};

// The recorder of the running game for one test, consent given.
class StoreRecords {
public:
    // Consent is given before a test can cause any record. The services are shared with the user
    // data, and this object keeps its own reference so it can read the changes.
    explicit StoreRecords(UserDataManager& user) : user_(user) {
        RecordManager::SetInstance(&recorder_);
        recorder_.SetConsent(true);
        user_.SetPlayerServices(services_);
    }
    // The global pointer leads to a member, so it is cleared before that member is destroyed. Both
    // hooks are set to null, not back to what was there before.
    ~StoreRecords() {
        RecordManager::SetInstance(nullptr);
        user_.SetPlayerServices(nullptr);
    }
    // A copy would clear the global recorder and the services when it went, while the first object
    // was still in use.
    StoreRecords(const StoreRecords&) = delete;
    StoreRecords& operator=(const StoreRecords&) = delete;

    // These return the live lists, not copies: later events show up in them and Clear empties
    // them.
    const std::vector<ClickRecord>& Clicks() const { return tracker().clicks; }
    const std::vector<TradeRecord>& Trades() const { return tracker().trades; }
    const std::vector<ChangeRecord>& Changes() const { return services_->changes; }
    void Clear() {
        tracker().clicks.clear();
        tracker().trades.clear();
        services_->changes.clear();
    }

private:
    // Relies on the tracker being the last entry in the hub's list. The cast is unchecked, so a
    // further SDK added after it in hub_ would break this.
    StoreTracker& tracker() const { return static_cast<StoreTracker&>(*hub_.SDKList().back()); }

    UserDataManager& user_;
    // Declared before the recorder, which is constructed from it.
    SDKManager hub_{std::make_shared<sdk_test::FakeEnvironment>(),
                    {{"StoreTracker", [] { return std::make_unique<StoreTracker>(); }}}};
    RecordManager recorder_{hub_};
    std::shared_ptr<TypedPlayerServices> services_ = std::make_shared<TypedPlayerServices>();
};

}  // namespace m3::testkit
