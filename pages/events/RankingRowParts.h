#pragma once

// The parts every ranking row's template holds (place, name, team, head, score, highlight) and the
// entry animation the rows of a standings list play. Main thread only.

#include "platform/base/Ref.h"
#include "platform/ui/ViewBinding.h"

#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::events {

struct RankingRowParts {
    static constexpr const char* kIntoAni = "Sol_MedalActivityRank_Tran_Ani_Ani";
    static constexpr const char* kBreathAni = "Sol_MedalActivityRank_Tran_Ani_breath_Ani";

    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Button> Btn_Item;
    plat::Ref<plat::Node> Img_BgLight;
    plat::Ref<plat::Node> Tran_My;
    plat::Ref<plat::Text> Txt_PlayerName;
    plat::Ref<plat::Node> Tran_Team;
    plat::Ref<plat::Node> Tran_Badge;
    plat::Ref<plat::Image> Img_Badge;
    plat::Ref<plat::Text> Txt_TeamName;
    plat::Ref<plat::Node> Tran_Head;
    plat::Ref<plat::Text> Txt_Rank;
    plat::Ref<plat::Image> Img_Rank;
    plat::Ref<plat::Text> Txt_Score;
    plat::Ref<plat::Node> Tran_Tips;

    // The shared parts' rows of a view table ("Img_BgLight " keeps its blank).
    void DeclareParts(std::vector<plat::ViewField>& views);
    // Tran_Ani hidden, then shown after delay seconds with the entry animation and its breath.
    void ShowIntoAni(float delay);
};

}  // namespace m3::events
