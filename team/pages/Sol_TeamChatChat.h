#pragma once

// Sol_TeamChatChat: a chat line in the team chat: the writer's name, its age and the message in a
// bubble with the writer's head, on the player's side or the other side.
//
// Main thread only.

#include "team/pages/TeamChatWidget.h"

#include "platform/base/Math.h"

#include <memory>
#include <set>

namespace m3::plat {
class Text;
}

namespace m3::team {

class Sol_TeamChatChat : public TeamChatWidgetOf<Sol_TeamChatChat> {
public:
    static constexpr float kFrameExtra = 177.0f;  // the bubble around the measured message
    static constexpr const char* kHeadWidget = "Sol_Prop_Head";

    void UpdateData(std::shared_ptr<ChatWordsData> data);
    void UpdateUI();
    void SetSize();  // the writer's bubble gets the frame height
    plat::Vec2 GetFrameSize() const;

    std::shared_ptr<ChatWordsData> Data;

    plat::Ref<plat::Node> Tran_Other;
    plat::Ref<plat::Node> Tran_OtherBg;
    plat::Ref<plat::Text> Txt_OtherName;
    plat::Ref<plat::Text> Txt_OtherTime;
    plat::Ref<plat::Text> Txt_OtherMessage;
    plat::Ref<plat::Node> Tran_Head_Other;
    plat::Ref<plat::Node> Tran_My;
    plat::Ref<plat::Node> Tran_MyBg;
    plat::Ref<plat::Text> Txt_MyName;
    plat::Ref<plat::Text> Txt_MyTime;
    plat::Ref<plat::Text> Txt_MyMessage;
    plat::Ref<plat::Node> Tran_Head_Me;

protected:
    void DeclareViews(std::vector<plat::ViewField>& v) override;
    void OnLoadedUIObj() override;

private:
    void ShowHead(const plat::Ref<plat::Node>& holder, const std::string& head, const std::string& frame);
    std::set<plat::InstanceId> headTried_;  // the holders a head was made for, once each
};

}  // namespace m3::team
