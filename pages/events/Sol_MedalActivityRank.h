#pragma once

// Sol_MedalActivityRank: one member of the medal room: place, name and team, head, medals and the
// gift of the place's award, with the own row drawn as the player. Used by both standings lists and
// as the floating own row. Main thread only.

#include "pages/events/RankingEntries.h"
#include "pages/events/RankingRowLook.h"
#include "pages/events/RankingRowParts.h"
#include "team/pages/TeamRows.h"

#include "net/api/Activity_Medal.h"

#include "platform/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::events {

using MedalEntry = RankingEntry<NewMedalActivityPlayerData>;

// A place's gift sprite and scale; an empty sprite for a place without an award.
struct PlaceGift {
    const char* Sprite = "";
    float Scale = 1.0f;
};

class Sol_MedalActivityRank : public team::TeamRowOf<Sol_MedalActivityRank, MedalEntry>,
                              public RankingRowParts {
public:
    static constexpr const char* kOwnName = "#fffeff";
    static constexpr const char* kOwnTeam = "#fff3b1";
    static constexpr const char* kOtherTeam = "#a66a2f";

    static PlaceGift GiftOfPlace(std::int32_t place);

    void UpdateUI() override;
    void OnItemClick();
    void OnBoxClick();

    MedalEntry Data;
    ActivityNewMedalAwardConfigItem _awardData;
    RankingHead Head;  // what the head widget was given
    std::function<void(Sol_MedalActivityRank&)> ItemClickHandle;

    plat::Ref<plat::Image> Img_Gift;
    plat::Ref<plat::Button> Btn_Box;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void OnLoadedUIObj() override;
    void Store(const MedalEntry& data) override { Data = data; }
};

}  // namespace m3::events
