#pragma once

// A headless game for the profile pages: the widgets' game with the profile classes registered,
// a small item and head table (h_1 is the default head) and a way to give the player a head.

#include "pages/profile/ProfileTypes.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "data/UserData.h"

#include <string>

namespace m3::testkit {

// Four level heads (h_1 is the default head), an event head unlocked "by level" on the item table,
// and a head the head table lacks.
inline constexpr const char* kProfileItems = R"j({"TableName":"ConfigItem_TableData","Datas":[
{"Id":"h_1","Type":7,"SubType":0,"Name":"n","Icon":"head_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":1,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_1"},
{"Id":"h_2","Type":7,"SubType":0,"Name":"n","Icon":"head_2","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":2,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_2"},
{"Id":"h_3","Type":7,"SubType":0,"Name":"n","Icon":"head_3","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":3,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_3"},
{"Id":"h_4","Type":7,"SubType":0,"Name":"n","Icon":"head_4","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":4,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_4"},
{"Id":"h_xmas","Type":7,"SubType":0,"Name":"n","Icon":"head_4","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":5,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"h_xmas"},
{"Id":"h_loose","Type":7,"SubType":0,"Name":"n","Icon":"head_2","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":6,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""}]})j";

inline constexpr const char* kProfileHeads = R"j({"TableName":"ConfigHead_TableData","Datas":[
{"Id":"h_1","Type":1,"LevelShow":0,"LevelUnlock":1,"EventUnlock":""},
{"Id":"h_2","Type":1,"LevelShow":0,"LevelUnlock":3,"EventUnlock":""},
{"Id":"h_3","Type":1,"LevelShow":0,"LevelUnlock":4,"EventUnlock":""},
{"Id":"h_4","Type":2,"LevelShow":0,"LevelUnlock":2,"EventUnlock":""},
{"Id":"h_xmas","Type":2,"LevelShow":0,"LevelUnlock":1,"EventUnlock":"christmasgift"}]})j";

class ProfileFixture : public RewardWidgetFixture {
protected:
    ProfileFixture() {
        registerProfileTypes(platform().types());
        openTables();
        putTable("ConfigItem_TableData", kProfileItems);
        putTable("ConfigHead_TableData", kProfileHeads);
    }
    void own(const std::string& id, bool firstGet = false) {
        Prop& p = user->GetUserData().PropData.Props[id];
        p.Id = id;
        p.Count = 1;
        p.IsFirstGet = firstGet;
    }
};

}  // namespace m3::testkit
