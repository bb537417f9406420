/*
 * Shows one mail and opens it on the server, either at once or when its awards are claimed.
 * InitData copies the mail, and LoadData then fills the texts and either sends the open request
 * for a mail without awards or builds the award widgets and fits the text area to the award panel.
 * A claim sends the same request with a callback. The page then closes from that callback if it
 * still has the focus, or from OnRefocus once the window above it is gone; _claimed carries the
 * claim's success from one to the other.
 */
#include "pages/profile/Page_EmailContent.h"

#include "pages/profile/MailRules.h"
#include "pages/profile/MailSources.h"
#include "pages/profile/ProfileSupport.h"
#include "pages/rewards/WidgetLook.h"

#include "data/ConfigUtil.h"
#include "data/TableItemCatalog.h"

#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/Util.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <any>

namespace m3 {

// ---- One award ----

void Sol_Award_Email::InitializeUI() {
    // A repeated call keeps the parts found the first time.
    if (_hasLoadUI) return;
    Img_Icon = SolWidget::Part<plat::Image>(node(), "Img_Icon");
    Txt_Count = SolWidget::Part<plat::Text>(node(), "Txt_Count");
    _hasLoadUI = true;
}

void Sol_Award_Email::InitData(const Award& award) {
    if (plat::Text* count = Txt_Count.get()) CommonHelper::SetPropStr(*count, award.Id, award.Count);
    // An id without a config row still gets its count; the icon then stays as the asset has it.
    if (const ConfigItem* row = ConfigUtil::ConfigItemData().Find(award.Id))
        WidgetLook::SetSprite(Img_Icon.get(), Util::TransIconName(row->Icon, false));
}

// ---- The page ----

Page_EmailContent::Page_EmailContent() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Txt_EmailTitle", "SafePanel/Frame/Txt_EmailTitle", Txt_EmailTitle);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Tran_HaveAward", "SafePanel/Tran_HaveAward", Tran_HaveAward);
    DeclareView("Tran_AwardList", "SafePanel/Tran_HaveAward/Tran_AwardList", Tran_AwardList);
    DeclareView("Scrr_EmailContent", "SafePanel/Scrr_EmailContent", Scrr_EmailContent);
    DeclareView("Txt_Content", "SafePanel/Scrr_EmailContent/Viewport/Txt_Content", Txt_Content);
    DeclareView("Btn_ClaimAward", "SafePanel/Btns/Btn_ClaimAward", Btn_ClaimAward);
    DeclareView("Btn_Ok", "SafePanel/Btns/Btn_Ok", Btn_Ok);
}

void Page_EmailContent::OnLoadedUIObj() {
    // Listeners add up, so binding twice would make one press of the claim button run its handler
    // twice.
    if (_bound) return;
    _bound = true;
    if (plat::Button* b = Btn_ClaimAward.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_EmailContent::OnClaimAwardBtnClick));
    if (plat::Button* b = Btn_Ok.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_EmailContent::OnNoAwardOkBtnClick));
    if (plat::Button* b = Btn_Close.get())
        b->onClick().add(plat::Delegate<>::bind(*this, &Page_EmailContent::OnCloseBtnClick));
}

void Page_EmailContent::InitData(const ui::WindowArgs& args) {
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so a wrong
    // argument and a missing one end the same way: an empty mail with only the Ok button, and no
    // request sent because its id is empty.
    const auto* info = args.empty() ? nullptr : std::any_cast<EmailInfo>(&args[0]);
    if (!info) LogUtil::LogError("Page_EmailContent: opened without its mail");
    _emailInfo = info ? *info : EmailInfo{};
    LoadData();
    const bool awards = !_emailInfo.awards.empty();
    // One condition drives both buttons, so a mail offers either Ok or the claim, not both.
    if (plat::Button* ok = Btn_Ok.get()) ok->node().setActive(!awards);
    if (plat::Button* claim = Btn_ClaimAward.get()) claim->node().setActive(awards);
}

float Page_EmailContent::ContentHeight() const {
    const plat::Node* scroll = Scrr_EmailContent.get();
    const plat::RectTransform* rect = scroll ? scroll->getComponent<plat::RectTransform>() : nullptr;
    return rect ? rect->sizeDelta().y : 0.0f;
}

void Page_EmailContent::SetContentHeight(float height) {
    plat::Node* scroll = Scrr_EmailContent.get();
    if (plat::RectTransform* rect = scroll ? scroll->getComponent<plat::RectTransform>() : nullptr)
        rect->setSizeDelta({rect->sizeDelta().x, height});
}

void Page_EmailContent::LoadData() {
    profile::SetPlainText(Txt_EmailTitle.get(), _emailInfo.title);
    profile::SetPlainText(Txt_Content.get(), _emailInfo.content);
    profile::Show(Tran_HaveAward, !_emailInfo.awards.empty());
    if (_emailInfo.awards.empty()) {
        // Read is opened: nothing to claim, no answer awaited.
        if (!_emailInfo.id.empty()) MailSources::Current().RequestOpenEmail(_emailInfo.id, {});
        SetContentHeight(mail_rules::kContentHeightNoAward);
        return;
    }
    // Must run before the panel's position is read below, since it may move the panel to suit the
    // number of awards.
    LoadAwardList(_emailInfo.awards);
    const plat::Node* panel = Tran_HaveAward.get();
    const plat::RectTransform* rect = panel ? panel->getComponent<plat::RectTransform>() : nullptr;
    // A lower panel leaves more room for the text: at y = -100 the area becomes 100 taller than
    // the base height. Without a panel the base height is used as it is.
    SetContentHeight(mail_rules::kContentHeightBase - (rect ? rect->anchoredPosition().y : 0.0f));
}

void Page_EmailContent::LoadAwardList(const std::string& awardsStr) {
    plat::Node* list = Tran_AwardList.get();
    if (!list) return;
    // Detaching a child lowers childCount at once, so the loop ends no matter when destroy takes
    // effect. Clearing comes before the empty check, so an empty string also removes the old
    // widgets.
    while (list->childCount() > 0) {
        plat::Node& child = list->child(list->childCount() - 1);
        child.setParent(nullptr, false);
        child.destroy();
    }
    if (awardsStr.empty()) return;
    const std::vector<Award> awards = CommonHelper::ConvertAwards<Award>(awardsStr, TableItemCatalog());
    for (const Award& award : awards)
        if (Sol_Award_Email* w =
                Sol_Award_Email::Initialization(kAwardAsset, list, false, true, true, "", false))
            w->InitData(award);
    // Goes by the number of parsed awards, even if a widget could not be made. When the rule says
    // no, the panel stays where it is.
    if (!mail_rules::MovesAwardPanel(awards.size())) return;
    if (plat::Node* panel = Tran_HaveAward.get())
        if (plat::RectTransform* rect = panel->getComponent<plat::RectTransform>())
            rect->setAnchoredPosition({rect->anchoredPosition().x, mail_rules::AwardPanelY(awards.size())});
}

void Page_EmailContent::OnClaimAwardBtnClick() {
    plat::Button* claim = Btn_ClaimAward.get();
    // Switched off before the request goes out, so a second press cannot send another claim while
    // the first one runs.
    if (claim) claim->setInteractable(false);
    // The answer may come after the page is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    const plat::Ref<Page_EmailContent> self(*this);
    // The open grants the awards and shows them; a failed one leaves the claim to be pressed again.
    MailSources::Current().RequestOpenEmail(_emailInfo.id, [self](bool opened) {
        Page_EmailContent* page = self.get();
        if (!page) return;
        if (!opened) {
            if (plat::Button* b = page->Btn_ClaimAward.get()) b->setInteractable(true);
            return;
        }
        page->_claimed = true;
        // Without an award window above (nothing new was granted) the page closes at once.
        if (page->IsFocusWindow) page->CloseEmail();
    });
}

// Also runs when the page regains focus without a claim; the flag keeps an unclaimed mail open
// then.
void Page_EmailContent::OnRefocus(const ui::WindowArgs*) {
    if (_claimed) CloseEmail();
}

}  // namespace m3
