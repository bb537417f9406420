#pragma once

// Sol_EndlessModeActivityRank: one member of the endless-mode race's room: place, name and team,
// head, the endless levels won and the place's award, with the own row drawn as the player. Used by
// both standings lists and as the floating own row. Main thread only.

#include "pages/events/RankingEntries.h"
#include "pages/events/RankingRowLook.h"
#include "pages/events/RankingRowParts.h"
#include "team/pages/TeamRows.h"

#include "net/api/Activity_EndlessMode.h"

#include "platform/base/Ref.h"

#include <functional>
#include <vector>

namespace m3 {
class Sol_Award_EndlessMode;
}

namespace m3::events {

using EndlessModeEntry = RankingEntry<EndlessModeRoomPlayerData>;

class Sol_EndlessModeActivityRank : public team::TeamRowOf<Sol_EndlessModeActivityRank, EndlessModeEntry>,
                                    public RankingRowParts {
public:
    static constexpr const char* kOwnName = "#fffeff";
    static constexpr float kHeadScale = 0.55f;

    void UpdateUI() override;
    void OnItemClick();

    EndlessModeEntry Data;
    ActivityEndlessModeAwardConfigItem _awardData;
    RankingHead Head;  // what the head widget was given
    std::function<void(Sol_EndlessModeActivityRank&)> ItemClickHandle;

    plat::Ref<plat::Node> Tran_Box;
    plat::Ref<Sol_Award_EndlessMode> Award;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void OnLoadedUIObj() override;
    void Store(const EndlessModeEntry& data) override { Data = data; }
};

}  // namespace m3::events
