#pragma once

// Page_EmailContent: one system or operation mail in full, as plain text. A mail without awards is
// opened on the server as soon as it shows; one with awards shows them four to a row with a claim
// button, and closing the award window after a claim closes this page too. A claim's button is
// off while its request runs; a failed one leaves the page as it was.
//
// Main thread only.

#include "pages/rewards/SolWidget.h"

#include "data/UserData.h"
#include "net/api/EmailInfo.h"
#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <string>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Award_Email : public plat::Cloneable<Sol_Award_Email, SolComponent> {
public:
    Sol_Award_Email() = default;
    Sol_Award_Email(const Sol_Award_Email& other) : plat::Cloneable<Sol_Award_Email, SolComponent>(other) {}

    static Sol_Award_Email* Initialization(const std::string& assetName, plat::Node* parent,
                                           bool setDefaultTransformInfo, bool active,
                                           bool isReferenceByParent, const std::string& groupName,
                                           bool isPermanent) {
        return SolWidget::Initialization<Sol_Award_Email>(assetName, parent, setDefaultTransformInfo, active,
                                                          isReferenceByParent, groupName, isPermanent);
    }
    void InitializeUI() override;
    void InitData(const Award& award);

    plat::Ref<plat::Image> Img_Icon;
    plat::Ref<plat::Text> Txt_Count;

private:
    bool _hasLoadUI = false;
};

class Page_EmailContent : public MyUIBase {
public:
    static constexpr const char* kAwardAsset = "Sol_Award_Email";

    Page_EmailContent();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    // Back on top once the award window closed: the claimed mail closes too.
    void OnRefocus(const ui::WindowArgs* args) override;

    void LoadData();
    void LoadAwardList(const std::string& awardsStr);
    void OnClaimAwardBtnClick();
    void OnNoAwardOkBtnClick() { OnCloseBtnClick(); }
    void CloseEmail() { OnCloseBtnClick(); }
    float ContentHeight() const;

    EmailInfo _emailInfo;

    plat::Ref<plat::Text> Txt_EmailTitle;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_HaveAward;
    plat::Ref<plat::Node> Tran_AwardList;
    plat::Ref<plat::Node> Scrr_EmailContent;
    plat::Ref<plat::Text> Txt_Content;
    plat::Ref<plat::Button> Btn_ClaimAward;
    plat::Ref<plat::Button> Btn_Ok;

private:
    void SetContentHeight(float height);
    bool _bound = false;
    bool _claimed = false;
};

}  // namespace m3
