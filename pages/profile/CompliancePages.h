#pragma once

// Two of the China channel's compliance pages:
//   Page_Age_AppropriateTips  the age notice of its template; both buttons close it
//   Page_AntiAddictionGift    the real-name gift, granted once, only above level 14 and only while
//                             it was never claimed; the claim flag goes in the grant's saved step
//
// Main thread only.

#include "data/UserData.h"
#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Page_Age_AppropriateTips : public MyUIBase {
public:
    Page_Age_AppropriateTips();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}

    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Text> Txt_Content;
    plat::Ref<plat::Button> Btn_Ok;

private:
    bool _bound = false;
};

class Page_AntiAddictionGift : public MyUIBase {
public:
    static constexpr std::int32_t kLevelAbove = 14;  // the gift waits for level 15
    static constexpr std::int32_t kGiftReason = 53;
    static constexpr const char* kClaimedMessage = "CLAIMED_REALNAME_GIFT";

    Page_AntiAddictionGift();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs&) override;
    void OnRelease() override {}
    void OnBtnOKGrayClick();
    void OnBtnOKClick();
    static bool CanClaim();

    const std::vector<Award>& Awards() const { return _awards; }

    plat::Ref<plat::Text> Txt_Des;
    plat::Ref<plat::Node> Tran_Awards;
    plat::Ref<plat::Button> Btn_Ok;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Button> Btn_OkGray;

private:
    std::vector<Award> _awards;
    bool _bound = false;
};

}  // namespace m3
