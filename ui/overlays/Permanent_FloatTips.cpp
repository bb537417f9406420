/*
 * Places a toast, fills its text, restarts its animation and books its own closing. ShowFloatTips
 * does all of this in one pass, using the nodes that awake looked up. A view that was not found is
 * logged once there, and the steps that need it are skipped later.
 */
#include "ui/overlays/Permanent_FloatTips.h"

#include "ui/overlays/UiPlacement.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animator.h"
#include "platform/base/Services.h"
#include "platform/loop/CallScheduler.h"

namespace m3::ui {
namespace {

// Names the one pending close, so that a new toast can cancel the close booked by the one before.
constexpr const char* kCloseCall = "CloseFloatTips";

}  // namespace

// Line breaks become spaces. The reserve allows four UTF-8 bytes for each unit plus three for the
// ellipsis.
std::string Permanent_FloatTips::OneLine(const std::string& content) {
    bool cut = false;
    const std::u32string units = plat::decodeUtf8(content, kMaxUnits, &cut);
    std::string out;
    out.reserve(std::min(content.size(), kMaxUnits * 4 + 3));
    for (char32_t cp : units) out += cp == U'\n' ? std::string(" ") : plat::encodeUtf8(cp);
    return cut ? out + "…" : out;
}

void Permanent_FloatTips::awake() {
    SingletonWindow::awake();
    plat::Node* par = node().find("Tran_TipsPar");
    plat::Node* tips = node().find("Tran_TipsPar/Tran_Tips");
    plat::Node* text = node().find("Tran_TipsPar/Tran_Tips/Txt_tips");
    if (par) Tran_TipsPar = plat::Ref<plat::Node>(*par);
    if (tips) Tran_Tips = plat::Ref<plat::Node>(*tips);
    if (plat::Text* t = text ? text->getComponent<plat::Text>() : nullptr)
        Txt_tips = plat::Ref<plat::Text>(*t);
    if (!par || !tips || !Txt_tips.alive()) LogUtil::LogError("Permanent_FloatTips: a view is missing");
}

// Without an animator or a clip of that name the length is 0, so the close is booked with no
// delay.
float Permanent_FloatTips::AnimationLength() const {
    const plat::Animator* animator = Tran_Tips.alive() ? Tran_Tips->getComponent<plat::Animator>() : nullptr;
    if (animator) {
        for (const plat::AnimationClipInfo& clip : animator->clips())
            if (clip.name == kAnimation) return clip.length;
    }
    return 0.0f;
}

void Permanent_FloatTips::ShowFloatTips(const FloatTipsData& showData) {
    Show();
    if (Tran_TipsPar.alive()) {
        plat::Node& par = *Tran_TipsPar;
        // A target that is gone counts as none: the middle of the screen.
        if (showData.TargetTran.alive()) {
            UiPlacement::SetPosition(par, UiPlacement::Position(*showData.TargetTran));
        } else {
            UiPlacement::SetLocalPosition(par, {0, 0, 0});
        }
        plat::Vec3 p = par.transform().localPosition();
        // The target's x is dropped and only its height counts: a target at local (300, 50) with
        // Up gives (0, 250), with Left (-200, 50).
        p.x = 0.0f;
        switch (showData.Dir) {
            case EFloatTipsDirType::Up: p.y += kOffset; break;
            case EFloatTipsDirType::Down: p.y -= kOffset; break;
            case EFloatTipsDirType::Left: p.x -= kOffset; break;
            case EFloatTipsDirType::Right: p.x += kOffset; break;
            case EFloatTipsDirType::Center: break;
        }
        UiPlacement::SetLocalPosition(par, p);
    }
    if (Txt_tips.alive()) DisplayExtensions::SetSimpleStr(*Txt_tips, OneLine(showData.Content));
    if (plat::Animator* animator = Tran_Tips.alive() ? Tran_Tips->getComponent<plat::Animator>() : nullptr)
        animator->play(kAnimation, 0, 0.0f);
    // The toast stays for the animation's length, counted again from each restart.
    plat::CallScheduler& calls = platform().calls();
    // Without the cancel, the close booked for the earlier toast would cut this one short.
    calls.cancelInvoke(*this, kCloseCall);
    calls.invoke(*this, kCloseCall, AnimationLength(), [this] { Close(); });
}

void Permanent_FloatTips::AddFloatTips(const std::string&, const std::string& content) {
    ShowFloatTips({content, {}, EFloatTipsDirType::Center});
}

}  // namespace m3::ui
