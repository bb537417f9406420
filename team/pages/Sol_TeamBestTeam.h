#pragma once

// Sol_TeamBestTeam: a row of the team leaderboard: place, badge, name, member count and score; the
// player's own team in the light colours with its mark. Every record re-applies the whole look, so
// a reused row never keeps the own-team look of its last record. Main thread only.

#include "team/net/TeamSocketData.h"
#include "team/pages/TeamRows.h"

#include <functional>

namespace m3::plat {
class Image;
class Outline;
class Shadow;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamBestTeam : public TeamRowOf<Sol_TeamBestTeam, TeamRankData> {
public:
    static constexpr const char* kOtherNameColor = "#913207";
    static constexpr const char* kOtherValueColor = "#a66a2f";
    static constexpr const char* kOwnNameColor = "#fffeff";
    static constexpr const char* kOwnValueColor = "#fff3b1";

    void UpdateUI() override;
    void OnItemBtnClick();

    TeamRankData Data;
    std::function<void(Sol_TeamBestTeam&)> ItemClickHandle;  // set by the list

    plat::Ref<plat::Node> Btn_Click;
    plat::Ref<plat::Node> Img_BgLight;
    plat::Ref<plat::Node> Tran_My;
    plat::Ref<plat::Text> Txt_Rank;
    plat::Ref<plat::Image> Img_Rank;
    plat::Ref<plat::Image> Img_BadgeFrame;
    plat::Ref<plat::Image> Img_Badge;
    plat::Ref<plat::Text> Txt_TeamName;
    plat::Ref<plat::Text> Txt_Capacity;
    plat::Ref<plat::Image> Img_MemberBg;
    plat::Ref<plat::Text> Txt_Member;
    plat::Ref<plat::Text> Txt_Score;
    plat::Ref<plat::Text> Txt_TeamScore;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void OnLoadedUIObj() override;
    void Store(const TeamRankData& data) override { Data = data; }

private:
    struct Effects {
        plat::Ref<plat::Outline> outline;
        plat::Ref<plat::Shadow> shadow;
    };
    static Effects EffectsOf(plat::Text* text);
    static void Style(plat::Text* text, const Effects& effects, const char* color, bool on);

    Effects _name, _member, _score;  // the outlines and shadows of the three styled texts
};

}  // namespace m3::team
