#pragma once

// The six small prompts other parts of the game open by name:
//   Page_Notification      turn notifications on for gold; the gold comes on the resume that finds
//                          them on, once per player
//   Page_NotificationTip   notifications are off at system level: to the system settings
//   Page_NewVersion        the newer package's download, pause, install and progress
//   Page_DlcTips           the chapter packs are downloading
//   Page_ComingSoon        a notice whose text key the opener gives
//   Page_EndlessModeUpdate to the application store for more levels
// What they ask of the device and the package download sits behind PromptServices; the game's
// answers reach the running services, a test puts its own in their place.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3::plat {
class Button;
class Node;
class Slider;
class Text;
}  // namespace m3::plat

namespace m3 {

// The package download's states, as its manager numbers them.
enum class EPromptApkState : std::int32_t {
    None = 0,
    GetApkSize = 1,
    CanDownload = 2,
    Start = 3,
    Downloading = 4,
    Stop = 5,
    Complete = 6,
    NotEnoughSpace = 7,
};

class PromptServices {
public:
    virtual ~PromptServices() = default;

    static PromptServices& Current();
    static void Set(PromptServices* services);  // borrowed; null: the game's again

    virtual bool IsNotificationEnabled() const;
    virtual void OpenNotificationSettings();
    // The gold for turning notifications on, shown in the award window; onClosed once it closes.
    virtual void ShowGoldAward(std::int32_t gold, std::function<void()> onClosed);
    virtual void JumpToApplicationStore();
    virtual void TryLoadDlcChapter();

    // The package download (the shell fills these in; by default there is none).
    virtual bool HasNewVersion() const { return false; }
    virtual EPromptApkState ApkState() const { return EPromptApkState::None; }
    virtual void ApkProgress(std::uint64_t& downloaded, std::uint64_t& total) const {
        downloaded = 0;
        total = 0;
    }
    virtual void DownloadApk() {}
    virtual void PauseApkDownload() {}
    virtual void InstallApk() {}
    // The page's progress callback (one at a time; empty clears it).
    virtual void SetProgressHandler(std::function<void()>) {}
};

// The progress bar's look for downloaded of total bytes: the slider jumps to 0.1 as soon as
// anything is there, the text counts whole per cent, the sizes whole mebibytes.
struct ApkProgressLook {
    float slider = 0.0f;
    std::string percent;
    std::string sizes;
};
ApkProgressLook ApkProgressOf(std::uint64_t downloaded, std::uint64_t total, bool complete);

class Page_Notification : public MyUIBase {
public:
    static constexpr std::int32_t kGoldReason = 34;

    Page_Notification();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs&) override { LoadData(); }
    void OnRelease() override;
    void LoadData();
    void OnOKBtnClick();
    void HandleOnResume();

    plat::Ref<plat::Text> Txt_Gold;
    plat::Ref<plat::Node> Img_Enabled;
    plat::Ref<plat::Button> Btn_Ok;
    plat::Ref<plat::Button> Btn_Close;

private:
    bool _bound = false;
    bool _resumeBound = false;
};

class Page_NotificationTip : public MyUIBase {
public:
    Page_NotificationTip();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
    void OnOKBtnClick();

    plat::Ref<plat::Button> Btn_Ok;
    plat::Ref<plat::Button> Btn_Close;

private:
    bool _bound = false;
};

class Page_NewVersion : public MyUIBase {
public:
    static constexpr const char* kSpine = "spine_ui_update";

    Page_NewVersion();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;
    void UpdateUI();
    void SetDefaultProgress();
    void RefreshProgress(std::uint64_t downloaded, std::uint64_t total);
    void UpdateRefreshProgress();
    void OnReciveDownloadStateChangeMsg(const IMessage&);
    void OnReciveDownloadMd5ErrorMsg(const IMessage&);
    EPromptApkState State() const { return _state; }

    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_Spine;
    plat::Ref<plat::Node> Tran_DownloadApk;
    plat::Ref<plat::Button> Btn_DownloadApk;
    plat::Ref<plat::Node> Tran_Downloading;
    plat::Ref<plat::Button> Btn_PauseDownload;
    plat::Ref<plat::Node> Tran_Pausing;
    plat::Ref<plat::Button> Btn_ContinueDownload;
    plat::Ref<plat::Node> Tran_InstallApk;
    plat::Ref<plat::Button> Btn_InstallApk;
    plat::Ref<plat::Node> Tran_MemoryPausing;
    plat::Ref<plat::Button> Btn_MemoryPausing;
    plat::Ref<plat::Node> Tran_Progress;
    plat::Ref<plat::Slider> Slider_Progress;
    plat::Ref<plat::Text> Txt_LoadProgress;
    plat::Ref<plat::Text> Txt_Progrecess;

private:
    void ShowProgress(const ApkProgressLook& look);

    EPromptApkState _state = EPromptApkState::None;
    plat::Ref<plat::Node> _iconSpine;
    bool _bound = false;
    bool _listening = false;
};

class Page_DlcTips : public MyUIBase {
public:
    Page_DlcTips();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs&) override { PromptServices::Current().TryLoadDlcChapter(); }
    void OnRelease() override {}

    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_Spine;
    plat::Ref<plat::Button> Btn_OK;

private:
    bool _bound = false;
};

class Page_ComingSoon : public MyUIBase {
public:
    Page_ComingSoon();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // args[0]: the text's key
    void OnRelease() override {}

    plat::Ref<plat::Node> Tran_LightSpine;
    plat::Ref<plat::Button> Btn_Continue;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Text> Txt_Des;

private:
    bool _bound = false;
};

class Page_EndlessModeUpdate : public MyUIBase {
public:
    Page_EndlessModeUpdate();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
    void OnUpdateBtnClick() { PromptServices::Current().JumpToApplicationStore(); }

    plat::Ref<plat::Node> Tran_LightSpine;
    plat::Ref<plat::Button> Btn_Update;
    plat::Ref<plat::Button> Btn_Close;

private:
    bool _bound = false;
};

}  // namespace m3
