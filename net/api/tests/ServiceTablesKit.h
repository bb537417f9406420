/*
 * Gives service tests two helpers. One encodes JSON tables into a temporary folder under generated
 * codec keys and makes that folder the source ConfigUtil reads. The other is a mixin that
 * overrides a service's outgoing calls and keeps their arguments in public members for a test to
 * inspect. The table helper works through static services, so two living at once would reset each
 * other's keys and source; keep one alive at a time.
 */
#pragma once

// The config tables the server services read (the item table, so reward strings read), encoded
// with a key set drawn once for the tests. Build it after the game has started; it resets the
// table and codec services when dropped.

#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"
#include "data/tests/PlayerTestKit.h"

#include "core/files/FileCodec.h"
#include "core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

namespace m3::test {

class ServiceTables {
public:
    ServiceTables() {
        // Generated on first construction and shared by later instances. The two key calls below
        // still run for each instance, because the destructor resets both codec services.
        static const FileEncoder::KeySet keys = FileEncoder::GenerateKeys().value();
        EXPECT_TRUE(FileDecoder::SetKeys(keys.publicKeyXml, keys.aesKeyText).ok());
        EXPECT_TRUE(FileEncoder::SetPrivateKey(keys.privateKeyXml).ok());
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(folder.path()));
        // These writes have to follow the key calls above, since put() encodes with those keys.
        put("ConfigGlobal_TableData", kTestGlobal);
        put("ConfigItem_TableData", kTestItems);
        put("ConfigHead_TableData", kTestHeads);
    }
    ~ServiceTables() {
        ConfigUtil::Reset();
        FileDecoder::Reset();
        FileEncoder::Reset();
    }
    ServiceTables(const ServiceTables&) = delete;
    ServiceTables& operator=(const ServiceTables&) = delete;

    void put(const std::string& asset, const std::string& json) const {
        // An asset name becomes a file name by adding the suffix: "ConfigItem_TableData" is
        // written as "ConfigItem_TableData.bytes". A test can call this again with further tables
        // while the instance lives.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
        const CodecBytes coded = FileEncoder::Encode(std::span(bytes, json.size())).value();
        folder.put(asset + ".bytes", std::string(coded.begin(), coded.end()));
    }

private:
    TempFolder folder;
};

// What the server services ask of the layers above, recorded as calls.
template <class Base>
struct ServiceRecorder : Base {
    // Each inner vector is the list from one call, so the outer size counts calls and an empty
    // list still leaves an entry.
    std::vector<std::vector<EnergyData>> lives;
    std::vector<std::vector<Award>> awardWindows;
    std::vector<GeneralAwardData> awardPages;
    std::vector<std::string> tips;  // "KEY" or "KEY PARAM"
    std::vector<std::int32_t> signIns;
    int memberInfos = 0;
    int signInPages = 0;
    std::vector<std::string> friends;

    void UpDateEnergyListData(const std::vector<EnergyData>& list) override { lives.push_back(list); }
    void SetMyMemberInfo() override { ++memberInfos; }
    void ShowAwardWindow(const std::vector<Award>& awards, std::int32_t, bool) override {
        awardWindows.push_back(awards);
    }
    void OpenAwardGeneral(GeneralAwardData data) override { awardPages.push_back(std::move(data)); }
    void ShowTips(const std::string& key, const std::optional<std::string>& param,
                  const std::string&) override {
        // Key "A" with parameter "3" is kept as "A 3", and without a parameter as "A".
        tips.push_back(param ? key + " " + *param : key);
    }
    void OpenSignInPage() override { ++signInPages; }
    // Answers before returning, with a copy of `friends`, so a test fills that list before the
    // service asks.
    void GetFriends(std::function<void(std::vector<std::string>)> onFriends) override { onFriends(friends); }
    void RecordSignIn(std::int32_t day) override { signIns.push_back(day); }
    std::vector<std::string> permanentTips;  // text keys
    std::vector<std::string> missions;       // "end TYPE ID NAME LEV" or "reward ..."
    void ShowPermanentTips(const std::string& titleKey, const std::string& textKey,
                           const std::string& buttonKey, std::function<void()> onPress) override {
        // Recorded first, then passed on to Base, which receives the press handler and decides
        // what becomes of it.
        permanentTips.push_back(textKey);
        Base::ShowPermanentTips(titleKey, textKey, buttonKey, std::move(onPress));
    }
    void RecordMissionEnd(const std::string& type, std::int32_t id, const std::string& name,
                          std::int32_t lev) override {
        // Ends and rewards share one list, so their relative order can be checked. Type "T", id 3,
        // name "N", level 2 gives "end T 3 N 2".
        missions.push_back("end " + type + " " + std::to_string(id) + " " + name + " " + std::to_string(lev));
    }
    void RecordMissionReward(const std::string& type, std::int32_t id, const std::string& name,
                             std::int32_t lev) override {
        missions.push_back("reward " + type + " " + std::to_string(id) + " " + name + " " +
                           std::to_string(lev));
    }
};

}  // namespace m3::test
