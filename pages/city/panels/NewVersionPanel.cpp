// The new-version button of the China channel: it follows the app package's download.

#include "pages/city/Page_City.h"
#include "pages/city/panels/PanelBadge.h"
#include "shell/PageHelpers.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

// Maps the package's download state to a label and a badge, and redraws the button from that. The
// message serves only as a signal: its content is ignored and the state is read from Panels. The
// button stays hidden outside the China channel and for states that have no look.
constexpr std::string_view kDownloadState = "DOWNLOADAPK_STATE_CHANGE";

struct NewVersionLook {
    const char* label;
    bool badge;
};

// The label and badge of a download state; none while nothing is known of a newer package.
std::optional<NewVersionLook> lookOf(std::int32_t state) {
    // The number is cast without a range check, so a value that matches no listed state falls to
    // the default and gives no look. The badge marks the states where the download has stopped or
    // finished, not those where it can start or is running.
    switch (static_cast<ECityApkState>(state)) {
        case ECityApkState::CanDownload: return NewVersionLook{"版本更新", false};
        case ECityApkState::Start:
        case ECityApkState::Downloading: return NewVersionLook{"下载中", false};
        case ECityApkState::Stop:
        case ECityApkState::NotEnoughSpace: return NewVersionLook{"已暂停", true};
        case ECityApkState::Complete: return NewVersionLook{"下载完成", true};
        default: return std::nullopt;
    }
}

}  // namespace

void Page_City::InitNewVersionPanel() {
    BindClick(Buttons[21], *this, &Page_City::OnNewVersionBtnClick);
    ListenPanel(kDownloadState, [this](const IMessage&) { LoadNewVersionInfo(); });
}

void Page_City::ReleaseNewVersionMsg() {
    UnlistenPanel(kDownloadState);
}

void Page_City::LoadNewVersionInfo() {
    plat::Node* button = Buttons[21].get();
    if (!button) return;
    // Hidden before the checks, so each early return below leaves the button off, even if an
    // earlier state had shown it.
    button->setActive(false);
    if (!Services.IsChinaChannel || !Services.IsChinaChannel() || !Panels) return;
    const std::optional<NewVersionLook> look = lookOf(Panels->ApkDownloadState());
    if (!look) return;
    button->setActive(true);
    plat::Node* label = View("Txt_NewVersion");
    if (plat::Text* text = label ? label->getComponent<plat::Text>() : nullptr)
        DisplayExtensions::SetStr(*text, look->label);
    ShowTipOrHide(Badge("NewVersion"), look->badge);
}

void Page_City::OnNewVersionBtnClick() {
    if (Services.OpenPage) Services.OpenPage("Page_NewVersion", {});
}

}  // namespace m3
