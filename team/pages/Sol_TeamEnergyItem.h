#pragma once

// Sol_TeamEnergyItem: one life a team mate sent: the sender's name (as typed) and a claim button.
// With the lives full a claim only says so; otherwise the page's callback claims it. Main thread only.

#include "team/pages/TeamChatWidget.h"

#include "net/api/EmailInfo.h"

#include "platform/base/Ref.h"

#include <functional>
#include <vector>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamEnergyItem : public TeamChatWidgetOf<Sol_TeamEnergyItem> {
public:
    static constexpr const char* kTemplate = "Sol_TeamEnergyItem";
    using CallBack = std::function<void(Sol_TeamEnergyItem&)>;

    Sol_TeamEnergyItem() = default;
    // A copy keeps the gift but not the page's callback, and binds its own parts.
    Sol_TeamEnergyItem(const Sol_TeamEnergyItem& other) : TeamChatWidgetOf(other), Data(other.Data) {}

    void InitData(const EnergyData& data, CallBack callBack);
    void OnClaimBtnClick();

    EnergyData Data;
    plat::Ref<plat::Node> Btn_All;
    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_From;
    plat::Ref<plat::Node> Btn_Claim;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void OnLoadedUIObj() override;

private:
    CallBack _callBack;
};

}  // namespace m3::team
