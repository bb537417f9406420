#pragma once

// TeamCardPage: what the two team card pages share: the card (badge, name, description, member
// count and four info lines) found under SafePanel/Top, and its drawing from a team record. Player
// texts show as typed. Main thread only.

#include "team/net/TeamSocketData.h"

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <string>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class TeamCardPage : public MyUIBase {
public:
    static constexpr const char* kMemberColor = "d85309";
    static constexpr float kPointLength = 850.0f;

    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Image> Img_Badge;
    plat::Ref<plat::Text> Txt_TeamName;
    plat::Ref<plat::Text> Txt_TeamDesc;
    plat::Ref<plat::Text> Txt_Member;
    plat::Ref<plat::Node> Tran_TeamScore;
    plat::Ref<plat::Node> Tran_WeekHelp;
    plat::Ref<plat::Node> Tran_LevelLimit;
    plat::Ref<plat::Node> Tran_TeamType;

    // Returns back one window (a template may bind it to its closing animation).
    void ReturnBackAni();

protected:
    TeamCardPage();
    // Binds the close button and clears the texts.
    void LoadCard();
    void ShowCard(const TeamData& team);
    // The four lines with their labels and no value.
    void ShowCardLabels();
    // One info line: the holder's Sol_Team_Point (its first child's, or one made from its template).
    static void LoadSinglePointInfo(plat::Node* parent, const std::string& prefix, const std::string& suffix);
};

}  // namespace m3::team
