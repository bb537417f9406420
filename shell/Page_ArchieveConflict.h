#pragma once

// Page_ArchieveConflict: the choice between the device's archive and the server's when the log-in
// answer finds them in conflict. It shows the highest passed level and the gold of both; keeping
// the device archive is one press (and every close of the page), taking the server archive needs
// the localised confirmation word typed in the confirmation view.
//
// Nothing is written before the server has agreed: the device archive stays on disk as it was
// (the server's copy waits in memory) until the choice is answered with status 0 and the upload
// after it is answered too. Only then does keeping the device archive adopt the server user id
// (a device that had none) and log in again, and taking the server archive load it, save it in
// one atomic replace, log out and open the log-in scene. A failed or unanswered request, a closed
// page or a killed app leave the archive file byte for byte as it was; the player can choose
// again. One choice is in flight at a time. Without server data the server choice is hidden.
//
// Main thread only.

#include "data/UserData.h"
#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace m3::plat {
class InputField;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Page_ArchieveConflict : public MyUIBase {
public:
    static constexpr float FRAME_WIDTH = 1028.0f;
    static constexpr float FRAME_MAIN_HEIGHT = 1180.0f;
    static constexpr float FRAME_CONFIRM_HEIGHT = 1020.0f;
    static constexpr const char* GIRL_SPINE = "spine_ui_girl";

    Page_ArchieveConflict();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Emergency; }
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnAutoLoadedUIObj() override;
    plat::Node* PlayCommonAnimationObj() const override;
    // The page's close keeps the device archive.
    void OnCloseBtnClick() override { ChooseLocalArchive(); }

    void OnLoadGameBtnClick();       // the confirmation view
    void OnCloseLoadGameBtnClick();  // back to the main view
    void OnConfirmValueChanged(const std::string& value);
    void OnLoadGameOKBtnClick();
    void ChooseLocalArchive();
    void ChooseServerArchive();

    bool IsChoosing() const { return _choosing; }
    const std::optional<UserData>& ServerUserData() const { return _serverUserData; }
    const std::string& ServerUserId() const { return _serverUserId; }

    plat::Ref<plat::Node> Tran_Frame;
    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Node> Tran_Main;
    plat::Ref<plat::Text> Txt_OldLevel;
    plat::Ref<plat::Text> Txt_OldGold;
    plat::Ref<plat::Text> Txt_CurrentLevel;
    plat::Ref<plat::Text> Txt_CurrentGold;
    plat::Ref<plat::Node> Btn_Cancel;
    plat::Ref<plat::Node> Btn_LoadGame;
    plat::Ref<plat::Node> Tran_LoadGame;
    plat::Ref<plat::InputField> Ipt_Confirm;
    plat::Ref<plat::Text> Txt_Placeholder;
    plat::Ref<plat::Text> Txt_Confirm;
    plat::Ref<plat::Node> Btn_CloseLoadGame;
    plat::Ref<plat::Node> Btn_Ok_LoadGame;
    plat::Ref<plat::Node> Tran_InputFail;
    plat::Ref<plat::Node> Tran_Spine_Girl;

private:
    void SetFrameHeight(float height);
    bool IsConfirmWord(const std::string& value) const;
    // The choice reported; answered runs only for an answer with status 0, else the choice ends.
    void SendResolve(const std::string& userId, std::function<void()> answered);
    // The archive text uploaded as `userId`'s; answered runs only for an answer with status 0. An
    // upload the client refuses goes on at once when `optional`, else ends the choice.
    void SendUpload(const std::string& userId, const std::string& archive, bool optional,
                    std::function<void()> answered);
    void EndChoice(const char* why);

    std::optional<UserData> _serverUserData;
    std::string _serverUserId;
    bool _choosing = false;
};

}  // namespace m3
