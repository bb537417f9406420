#pragma once

// Sol_TeamMember: a member row of another team's info page: place, name, level, head, captain
// mark and endless-mode score. Main thread only.

#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamMember : public TeamRowOf<Sol_TeamMember, MemberData> {
public:
    static constexpr float kHeadScale = 0.5f;

    void UpdateUI() override;
    void ShowEndlessModeScore();

    MemberData _data;
    OtherMemberLook Look;  // the head among it is what the head widget is given

    plat::Ref<plat::Text> Txt_Rank;
    plat::Ref<plat::Image> Img_Rank;
    plat::Ref<plat::Text> Txt_Level;
    plat::Ref<plat::Node> Tran_Head;
    plat::Ref<plat::Node> Tran_EndlessModeScore;
    plat::Ref<plat::Node> Img_ScoreBg;
    plat::Ref<plat::Node> Img_MyScoreBg;
    plat::Ref<plat::Text> Txt_EndlessModeScore;
    plat::Ref<plat::Text> Txt_MemberName;
    plat::Ref<plat::Node> Tran_Captain;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void Store(const MemberData& data) override { _data = data; }
};

}  // namespace m3::team
