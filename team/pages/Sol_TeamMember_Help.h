#pragma once

// Sol_TeamMember_Help: a member row of another team's info page with the lives the member gave:
// place, name, head, lives given and captain mark. Main thread only.

#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamMember_Help : public TeamRowOf<Sol_TeamMember_Help, MemberData> {
public:
    static constexpr float kHeadScale = 0.5f;

    void UpdateUI() override;

    MemberData _data;
    OtherMemberLook Look;

    plat::Ref<plat::Text> Txt_Rank;
    plat::Ref<plat::Image> Img_Rank;
    plat::Ref<plat::Text> Txt_Help;
    plat::Ref<plat::Node> Tran_Head;
    plat::Ref<plat::Text> Txt_MemberName;
    plat::Ref<plat::Node> Tran_Captain;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void Store(const MemberData& data) override { _data = data; }
};

}  // namespace m3::team
