/*
 * Drives the spinner of a touch-blocking window with two named scheduler calls, one closing the
 * window and one revealing the spinner; each is cancelled before it is set again, so at most one
 * of each kind is pending.
 */
#include "ui/overlays/Permanent_CircleLoading.h"

#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/loop/CallScheduler.h"

namespace m3::ui {
namespace {

constexpr const char* kAutoClose = "AutoClose";
constexpr const char* kReveal = "Reveal";

}  // namespace

void Permanent_CircleLoading::awake() {
    SingletonWindow::awake();
    if (plat::Node* content = node().find("Tran_Content")) {
        Tran_Content = plat::Ref<plat::Node>(*content);
    } else {
        LogUtil::LogError("Permanent_CircleLoading: no Tran_Content");
    }
    SetContent(true);
}

void Permanent_CircleLoading::SetContent(bool shown) {
    if (Tran_Content.alive()) Tran_Content->setActive(shown);
}

void Permanent_CircleLoading::ShowMaxTime(float maxTime) {
    Show();
    SetContent(true);
    plat::CallScheduler& calls = platform().calls();
    calls.cancelInvoke(*this, kAutoClose);
    calls.invoke(*this, kAutoClose, maxTime, [this] { Close(); });
}

void Permanent_CircleLoading::ShowDelay(float time) {
    Show();
    SetContent(false);
    plat::CallScheduler& calls = platform().calls();
    // Only the reveal is replaced; a pending automatic close runs on. After ShowMaxTime(10) and an
    // immediate ShowDelay(1), the spinner comes back at second 1 and the window still closes at
    // second 10.
    calls.cancelInvoke(*this, kReveal);
    calls.invoke(*this, kReveal, time, [this] { SetContent(true); });
}

void Permanent_CircleLoading::OnClose() {
    plat::CallScheduler& calls = platform().calls();
    calls.cancelInvoke(*this, kAutoClose);
    calls.cancelInvoke(*this, kReveal);
    SetContent(true);
}

}  // namespace m3::ui
