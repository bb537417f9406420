/*
 * Writes encoded config tables into a temporary folder, points the config reader at it, and runs a
 * battle whose service calls, reports, placements and bus messages all end up in members a test
 * can read. The constructor prepares keys and tables, play() enters the battle, gives the player
 * the boosters and attaches the recorders, and the destructor quits the battle before it resets
 * the shared state. Table changes through putTable or levelRow belong before the lookup that
 * should see them. The codec, the config reader and the dispatcher are shared by the whole
 * process, which is why each stage sets them up and resets them.
 */
#pragma once

// The piece-view stage with what the boosters touch: the item and level tables (encoded with a
// key set drawn for the tests), a player holding three of each booster, recording services, the
// templates and particles the boosters show, and a recorder of the engine's placements (message
// 28) and of the bus events the prop bar hears.

#include "battle/BattlePropUseControl.h"
#include "battle/tests/PieceViewStage.h"
#include "battle/tests/RecordingServices.h"

#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"
#include "data/UserDataManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/files/FileCodec.h"
#include "core/tests/TempFolder.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace m3::test {

// The battle's watcher with the boosters' and hints' own lines.
struct PropWatch : ViewWatch {
    void OnProp(std::string_view what, std::string_view fields) override {
        // Empty fields leave no trailing space, so a report of "hint" alone is stored as "hint",
        // while "hint" with fields "a=1" becomes "hint a=1".
        props.push_back(std::string(what) + (fields.empty() ? "" : " " + std::string(fields)));
    }
    // Matches a complete line, fields included, not a part of one.
    bool saw(const std::string& line) const {
        return std::find(props.begin(), props.end(), line) != props.end();
    }
    std::vector<std::string> props;
};

// The win-streak and collection sides of the live events, settable.
struct EventServices : RecordingServices {
    using RecordingServices::RecordingServices;
    bool HasCollectActivity() const override { return collectOn; }
    std::int32_t CollectActivityCycle() const override { return 7; }
    std::int32_t CollectActivityItemType() const override { return collectKind; }
    // Only the cycle reported by CollectActivityCycle, 7, is accepted, and only while collectOn is
    // set.
    bool IsCanAddCollectionCountInBattle(std::int32_t cycle) const override {
        return collectOn && cycle == 7;
    }
    std::vector<std::string> ContinuousVictoryAwardProps() const override { return streakProps; }
    std::int64_t UserCreateTimeMs() const override { return createdMs; }
    std::optional<ActivityCollectionAwardConfigData> GetCollectionAwardClaimIsCompleteByAddCount(
        std::int32_t addCount, std::int32_t cycle, std::int32_t itemType) const override {
        // Logged before the threshold test, so asks that earn no award are recorded too.
        awardAsks.push_back({addCount, cycle, itemType});
        // With awardAt at 5, an addCount of 4 gives nothing and 5 gives a row with
        // collection_count 5 and level 2. At the default of 0, a count of zero or more gets a row.
        if (addCount < awardAt) return std::nullopt;
        ActivityCollectionAwardConfigData row;
        row.collection_count = awardAt;
        row.level = 2;
        return row;
    }
    struct AwardAsk {
        std::int32_t addCount, cycle, itemType;
        bool operator==(const AwardAsk&) const = default;
    };
    // Mutable because the interface's query is const and still has to record the ask.
    mutable std::vector<AwardAsk> awardAsks;
    std::int32_t awardAt = 0;  // the count the next award row needs
    bool collectOn = false;
    std::int32_t collectKind = 0;
    std::vector<std::string> streakProps;
    std::int64_t createdMs = 0;
};

// One placement the engine reported: each piece's cell and new effect.
struct Placement {
    struct Piece {
        std::int32_t column, row;
        PiecesEffectType effect;
    };
    std::vector<Piece> pieces;
};

// Keeps the engine's placement messages and ignores the other types. Cell and effect are copied
// out as each message arrives, so a later move or change of the piece does not alter the record.
struct PlacementWatch : MsgDispatchDelegate {
    void receiveMsg(MsgDispatchType type, const MsgBase& msg) override {
        if (type != MsgDispatchType::Msg_RandomChangeToEffectPieces) return;
        const auto* changed = dynamic_cast<const MsgRandomChangeToEffectPieces*>(&msg);
        Placement placement;
        for (const Pieces* p : *changed->effectPiecesList)
            placement.pieces.push_back({p->Column.get(), p->Row.get(), p->EffectType()});
        placements.push_back(placement);
    }
    std::vector<Placement> placements;
};

// The eight plain ids are the same ones play() hands the player; the two infinite items exist in
// the table only. An id added to one list usually belongs in the other as well.
inline constexpr const char* kPropItems = R"j({"TableName":"ConfigItem_TableData","Datas":[
    {"Id":"Prop_1","Type":2},{"Id":"Prop_3","Type":2},{"Id":"Prop_4","Type":2},{"Id":"Prop_5","Type":2},
    {"Id":"Prop_6","Type":2},{"Id":"Prop_7","Type":2},{"Id":"Prop_12","Type":2},{"Id":"Prop_13","Type":2},
    {"Id":"InfiniteProp_5","Type":2,"IsInfiniteProp":1},{"Id":"InfiniteProp_1","Type":2,"IsInfiniteProp":1}]})j";

class PropStage : public PieceViewStage {
protected:
    PropStage() {
        // Runs after the base constructor and replaces its registration. One object fills three
        // slots, so pages, events and records share a journal and their relative order can be
        // checked.
        BattleManager::SetServices({&services, &services, &services, &seen});
        // Drawn once per process and shared by later stages. Handing the keys to the codecs is
        // repeated for each stage, because the destructor resets both.
        static const FileEncoder::KeySet keys = FileEncoder::GenerateKeys().value();
        // Decoder and encoder must get halves of the same key set, or the tables written below
        // could not be read back. Both come before the first putTable, which encodes.
        EXPECT_TRUE(FileDecoder::SetKeys(keys.publicKeyXml, keys.aesKeyText).ok());
        EXPECT_TRUE(FileEncoder::SetPrivateKey(keys.privateKeyXml).ok());
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        putTable("ConfigItem_TableData", kPropItems);
        levelRow(R"j({"Id":1,"HardLevel":0,"ReleasePropInfo":"Prop_1=(2,2)+Prop_3=(4,4)|(6,6)"})j");
    }
    ~PropStage() override {
        // The battle quits and runs its last frames while the recorders are still registered,
        // since leftover tasks may report to them. They are members of this class and are gone
        // before the base destructor runs. There is no manager if the test entered no battle.
        if (BattleManager* manager = BattleManager::getInstance()) manager->QuitGame();
        frames(5);
        BattleManager::SetServices({});
        // Done while bus still exists: the listeners hold references into it.
        MessageDispatcher::Reset();
        ConfigUtil::Reset();
        FileDecoder::Reset();
        FileEncoder::Reset();
    }
    void putTable(const std::string& asset, const std::string& json) const {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
        const CodecBytes coded = FileEncoder::Encode(std::span(bytes, json.size())).value();
        // The encoded bytes may contain zeros, so the string is built from a range and not from a
        // C string.
        tables.put(asset + ".bytes", std::string(coded.begin(), coded.end()));
    }
    // The level table's rows (replacing the earlier ones); read on the next lookup.
    void levelRow(const std::string& rows) {
        // Rows are bare JSON objects separated by commas, without the brackets, which are added
        // here.
        putTable("ConfigLevel_TableData", R"({"TableName":"ConfigLevel_TableData","Datas":[)" + rows + "]}");
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    }

    // A battle running and waiting for its first swap, with the player, the services and the
    // boosters' templates (and the sprites the pages over the board name, by name).
    BattleManager& play(Templates extra = {}, bool start = true, const Templates& texts = {},
                        const Templates& sprites = {}) {
        // These also go in with emplace, so a template passed by the test wins over the stock one.
        for (const char* name : {"fx_tools_hammer", "fx_element_choosen", "fx_guanneiguanggao_in_1",
                                 "fx_feiji_trail", "fx_changetrail_bullet", "fx_notice"})
            extra.emplace(name, particleTemplate(name, 0.3));
        for (const char* name : {"spine_chess_hammer", "spine_chess_hit_light"})
            extra.emplace(name, R"({"format": 1, "root": {"name": ")" + std::string(name) +
                                    R"(", "components": [{"type": "SkeletonAnimation"}]}})");
        extra.emplace("spine_chess_shizixiao",
                      R"({"format": 1, "root": {"name": "spine_chess_shizixiao", "children": [
                          {"name": "fx", "components": [{"type": "ParticleSystem"}]}]}})");
        extra.emplace("FishFlySprite", spriteViewTemplate("FishFlySprite", "FishFlySprite"));
        // The services first: the controller reads the events' side as it sets the battle up.
        BattleManager& manager = enterWithPieces(extra, true, sprites, texts);
        // The scene owns this component; the stage keeps a plain pointer to it.
        user =
            &platform().scenes().activeScene().createRoot("UserDataManager").addComponent<UserDataManager>();
        for (const char* id :
             {"Prop_1", "Prop_3", "Prop_4", "Prop_5", "Prop_6", "Prop_7", "Prop_12", "Prop_13"}) {
            Prop prop;
            prop.Id = id;
            prop.Count = 3;
            user->AddProp(&prop);
        }
        frames(1);
        // The same four pointers as in the constructor, set once more now that the battle is
        // entered.
        BattleManager::SetServices({&services, &services, &services, &seen});
        // Registered after entry, so placements made while the battle was being set up are not
        // recorded.
        EngineContext::current().msgDispatch().registMsgReceive(placements);
        for (std::string_view name : {"RESET_PROP_STATE", "BATTLE_SHAKE_CAMERA", "BATTLE_STEP_ADD",
                                      "BATTLE_IN_ADS_PROP_CHESS_BOARD", "BATTLE_IN_ADS_PROP_ITEM_BAR"}) {
            // Creates the entry even if no message ever comes, so a silent name reads as an empty
            // list. The listener may keep the reference because adding other keys to a std::map
            // does not move existing values.
            std::vector<std::any>& bucket = bus[std::string(name)];
            MessageDispatcher::AddListener(name, MessageHandler::Delegate::bindUnowned(
                                                     this, std::string(name), [&bucket](const IMessage& m) {
                                                         bucket.push_back(m.Data);
                                                     }));
        }
        // With start false the battle is entered but not run, which lets a test arrange things
        // first and then call StartGame, RunGame and waitSwap itself.
        if (start) {
            manager.StartGame();
            manager.RunGame();
            EXPECT_TRUE(waitSwap());
        }
        return manager;
    }
    // False when the engine has not come to wait for a swap within the limit.
    bool waitSwap(int limit = 600) {
        return runUntil(
            [] { return GameDirector::getInstance().MatchState() == GameState::GameState_WaitSwap; }, limit);
    }
    // Dereferences the instance directly, so use it only while a battle's prop control exists,
    // that is after play().
    BattlePropUseControl& props() { return *BattlePropUseControl::getInstance(); }
    // Rounds to the nearest frame: 0.53 s is 31.8 frames, plus 0.5 makes 32.3, cut to 32. Plain
    // truncation would run 31.
    void idle(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Declared before services, which holds a reference to it, so it is built first and destroyed
    // last.
    RecordingServices::Log journal;
    EventServices services{journal};
    PropWatch seen;
    PlacementWatch placements;
    std::map<std::string, std::vector<std::any>> bus;
    TempFolder tables;
    // Null until play() has created it.
    UserDataManager* user = nullptr;
};

}  // namespace m3::test
