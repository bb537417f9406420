/*
 * Settles which archive goes on, the device's or the server's, through a chain of callbacks. Both
 * choices report a player id with SendResolve and then pass archive text to SendUpload; the local
 * choice ends with a new log-in, the server choice replaces the device's data and returns to the
 * log-in scene. The flag _choosing is raised before the first request, refuses a second choice,
 * and lets the resolve and upload answers through only while it is up. The callbacks hold the page
 * by a plat::Ref and look the managers up again, since either may be gone when an answer arrives.
 */
#include "shell/Page_ArchieveConflict.h"

#include "shell/PageHelpers.h"
#include "shell/SceneLoader.h"

#include "data/UserDataManager.h"
#include "net/api/ArchiveKeeper.h"
#include "net/api/HttpWrapper.h"
#include "net/api/ProtoArchive.h"
#include "net/api/ProtoLogin.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

namespace m3 {

namespace {

// Works byte by byte. The unsigned char parameter matters: std::tolower is undefined for negative
// values other than EOF, which bytes above 127 would become where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Without a game manager or its localisation the key itself becomes the word to type, so the
// comparison still has a fixed text to match.
std::string ConfirmWord() {
    GameManager* game = GameManager::instance();
    return game && game->Localize() ? game->Localize()->GetLocalizeValue("common_confirm", {})
                                    : "common_confirm";
}

void SetNumber(const plat::Ref<plat::Text>& text, std::int64_t value) {
    if (text.alive()) DisplayExtensions::SetSimpleStr(*text, std::to_string(value));
}

// Both levels must agree: a request that succeeded but carries status 3 is still a refusal.
bool Answered(const ProtoResponseBase& resp) {
    return resp.RequestResult == EHttpRequestResult::Success && resp.status == 0;
}

}  // namespace

Page_ArchieveConflict::Page_ArchieveConflict() {
    CacheRepeat = true;
    IsHideSameWindowTypeWindow = false;
    CacheAssets = {GIRL_SPINE};
    IsPlayCommonInAnimation = true;
    IsPlayCommonOutAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsPlayShadeOutAnimation = true;
    // The paths follow the page's node tree, so a node that is moved or renamed in the layout
    // needs its path changed here as well.
    DeclareView("Tran_Frame", "Tran_Frame", Tran_Frame);
    DeclareView("Btn_Close", "Tran_Frame/Btn_Close", Btn_Close);
    DeclareView("Txt_Title", "Tran_Frame/Txt_Title", Txt_Title);
    DeclareView("Tran_Main", "Tran_Frame/Tran_Main", Tran_Main);
    DeclareView("Txt_OldLevel", "Tran_Frame/Tran_Main/Txt_OldLevel", Txt_OldLevel);
    DeclareView("Txt_OldGold", "Tran_Frame/Tran_Main/Txt_OldGold", Txt_OldGold);
    DeclareView("Txt_CurrentLevel", "Tran_Frame/Tran_Main/Txt_CurrentLevel", Txt_CurrentLevel);
    DeclareView("Txt_CurrentGold", "Tran_Frame/Tran_Main/Txt_CurrentGold", Txt_CurrentGold);
    DeclareView("Btn_Cancel", "Tran_Frame/Tran_Main/Btn_Cancel", Btn_Cancel);
    DeclareView("Btn_LoadGame", "Tran_Frame/Tran_Main/Btn_LoadGame", Btn_LoadGame);
    DeclareView("Tran_LoadGame", "Tran_Frame/Tran_LoadGame", Tran_LoadGame);
    DeclareView("Ipt_Confirm", "Tran_Frame/Tran_LoadGame/Ipt_Confirm", Ipt_Confirm);
    DeclareView("Txt_Placeholder", "Tran_Frame/Tran_LoadGame/Ipt_Confirm/Txt_Placeholder", Txt_Placeholder);
    DeclareView("Txt_Confirm", "Tran_Frame/Tran_LoadGame/Ipt_Confirm/Txt_Confirm", Txt_Confirm);
    DeclareView("Btn_CloseLoadGame", "Tran_Frame/Tran_LoadGame/Btn_CloseLoadGame", Btn_CloseLoadGame);
    DeclareView("Btn_Ok_LoadGame", "Tran_Frame/Tran_LoadGame/Btn_Ok_LoadGame", Btn_Ok_LoadGame);
    DeclareView("Tran_InputFail", "Tran_Frame/Tran_LoadGame/Tran_InputFail", Tran_InputFail);
    DeclareView("Tran_Spine_Girl", "Tran_Spine_Girl", Tran_Spine_Girl);
}

plat::Node* Page_ArchieveConflict::PlayCommonAnimationObj() const {
    // Falls back to the page's own node when the frame is not bound, so the animation still has a
    // target.
    return Tran_Frame.alive() ? Tran_Frame.get() : &node();
}

void Page_ArchieveConflict::OnAutoLoadedUIObj() {
    BindClick(Btn_Cancel, *this, &Page_ArchieveConflict::ChooseLocalArchive);
    BindClick(Btn_LoadGame, *this, &Page_ArchieveConflict::OnLoadGameBtnClick);
    BindClick(Btn_Close, *this, &Page_ArchieveConflict::OnCloseBtnClick);
    BindClick(Btn_CloseLoadGame, *this, &Page_ArchieveConflict::OnCloseLoadGameBtnClick);
    BindClick(Btn_Ok_LoadGame, *this, &Page_ArchieveConflict::OnLoadGameOKBtnClick);
    // Sets both views to their starting state: the main view shown, and the confirmation view
    // hidden with its OK button off, as no word has been typed yet.
    SetFrameHeight(FRAME_MAIN_HEIGHT);
    SetActive(Tran_Main, true);
    SetActive(Tran_LoadGame, false);
    SetActive(Btn_Ok_LoadGame, false);
    SetActive(Tran_InputFail, true);
    DisplayExtensions::SetCurrentFont(Txt_Placeholder.get());
    DisplayExtensions::SetCurrentFont(Txt_Confirm.get());
    if (Ipt_Confirm.alive())
        Ipt_Confirm->onValueChanged().add(
            plat::Delegate<std::string>::bind(*this, "Page_ArchieveConflict.OnConfirmValueChanged",
                                              [this](std::string value) { OnConfirmValueChanged(value); }));
    CreateSpine(Tran_Spine_Girl, GIRL_SPINE, "jieshao");
}

void Page_ArchieveConflict::InitData(const ui::WindowArgs& args) {
    // Cleared before the arguments are read, so a missing or wrongly typed argument cannot leave
    // data from an earlier call in place.
    _serverUserData.reset();
    _serverUserId.clear();
    _choosing = false;
    if (!args.empty()) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing. The
        // order is fixed: the UserData first, then the id, which must be a std::string; a string
        // literal put into the argument would not match.
        if (const auto* data = std::any_cast<UserData>(&args[0])) _serverUserData = *data;
    }
    if (args.size() > 1) {
        if (const auto* id = std::any_cast<std::string>(&args[1])) _serverUserId = *id;
    }
    // Both parts are needed: the data to load and the id to save it under. With only one of them
    // the server button stays hidden.
    const bool haveServer = _serverUserData && !_serverUserId.empty();
    // Taking the server archive needs one.
    SetActive(Btn_LoadGame, haveServer);
    if (!haveServer) {
        LogUtil::LogError("服务器数据为空!!!");
        return;
    }
    UserDataManager* user = UserDataManager::instance();
    // The "Old" texts show the server's archive and the "Current" texts the device's.
    SetNumber(Txt_OldLevel, _serverUserData->MaxPassLevelId);
    SetNumber(Txt_OldGold, _serverUserData->Gold);
    if (user) {
        SetNumber(Txt_CurrentLevel, user->GetUserData().MaxPassLevelId);
        SetNumber(Txt_CurrentGold, user->GetUserData().Gold);
    }
}

void Page_ArchieveConflict::SetFrameHeight(float height) {
    plat::RectTransform* rect =
        Tran_Frame.alive() ? Tran_Frame->getComponent<plat::RectTransform>() : nullptr;
    // Only the height differs between the views: 1180 for the main one, 1020 for the confirmation,
    // with the width kept at 1028.
    if (rect) rect->setSizeDelta({FRAME_WIDTH, height});
}

void Page_ArchieveConflict::OnLoadGameBtnClick() {
    // Tests the data again instead of relying on the hidden button, as the method is public.
    if (!_serverUserData || _serverUserId.empty()) return;
    SetFrameHeight(FRAME_CONFIRM_HEIGHT);
    SetActive(Tran_Main, false);
    SetActive(Tran_LoadGame, true);
    if (Ipt_Confirm.alive()) Ipt_Confirm->select();
}

void Page_ArchieveConflict::OnCloseLoadGameBtnClick() {
    SetFrameHeight(FRAME_MAIN_HEIGHT);
    SetActive(Tran_Main, true);
    SetActive(Tran_LoadGame, false);
}

bool Page_ArchieveConflict::IsConfirmWord(const std::string& value) const {
    // Letter case is ignored but nothing is trimmed: if the word is "Confirm", then "CONFIRM"
    // matches and "confirm " with a trailing space does not.
    return Lower(value) == Lower(ConfirmWord());
}

void Page_ArchieveConflict::OnConfirmValueChanged(const std::string& value) {
    if (value.empty()) {
        SetActive(Btn_Ok_LoadGame, false);
        SetActive(Tran_InputFail, true);
        return;
    }
    const bool isRight = IsConfirmWord(value);
    // The OK button and the failure mark are always set as opposites. With the word "Confirm",
    // typing "conf" shows the mark; completing it to "confirm" swaps the two.
    SetActive(Btn_Ok_LoadGame, isRight);
    SetActive(Tran_InputFail, !isRight);
    LogUtil::LogFormat("okStr = {0},confirmStr = {1},isRight = {2}", ConfirmWord(), value, isRight);
}

void Page_ArchieveConflict::OnLoadGameOKBtnClick() {
    // Reads the field itself and checks it once more, so the server's archive is taken for the
    // text present at the press, whatever state the button was in.
    const std::string input = Ipt_Confirm.alive() ? Ipt_Confirm->text() : std::string();
    if (input.empty()) return;
    if (!IsConfirmWord(input)) {
        LogUtil::Log("okStr = " + ConfirmWord() + ",confirmStr = " + input);
        return;
    }
    ChooseServerArchive();
}

void Page_ArchieveConflict::EndChoice(const char* why) {
    LogUtil::LogWarning(std::string("Page_ArchieveConflict: ") + why + "; the archive stays as it was");
    // Lowering the flag lets the player choose again, and answers still to come for this choice
    // find it down.
    _choosing = false;
}

// The caller must have raised _choosing first, because the answer is dropped while it is down.
// Without a client the choice ends here and answered never runs.
void Page_ArchieveConflict::SendResolve(const std::string& userId, std::function<void()> answered) {
    HttpWrapper* http = HttpWrapper::instance();
    if (!http) {
        EndChoice("no server client");
        return;
    }
    const plat::Ref<Page_ArchieveConflict> self(*this);
    http->SendConflictChoice(
        userId, [self, answered = std::move(answered)](std::shared_ptr<Proto_ResolveConflictResp> resp) {
            Page_ArchieveConflict* page = self.get();
            // Checked in this order: the page object still exists, it is still alive as a page,
            // and its choice is still open. Only then may the answer touch it.
            if (!page || !page->IsAlive() || !page->_choosing) return;
            if (!resp || !Answered(*resp)) {
                page->EndChoice("the choice was not accepted");
                return;
            }
            answered();
        });
}

void Page_ArchieveConflict::SendUpload(const std::string& userId, const std::string& archive, bool optional,
                                       std::function<void()> answered) {
    HttpWrapper* http = HttpWrapper::instance();
    if (!http) {
        EndChoice("no server client");
        return;
    }
    const plat::Ref<Page_ArchieveConflict> self(*this);
    // The callback is copied into the lambda, not moved, because the optional path below may still
    // have to call it when nothing was sent.
    const bool sent = http->RequestUploadChosenArchive(
        userId, archive, [self, answered](std::shared_ptr<Proto_UploadArchiveResp> resp) {
            Page_ArchieveConflict* page = self.get();
            if (!page || !page->IsAlive() || !page->_choosing) return;
            if (!resp || !Answered(*resp)) {
                page->EndChoice("the upload was not accepted");
                return;
            }
            answered();
        });
    if (sent) return;
    // Reached only when the client did not send the upload. An answer that refuses a sent upload
    // ends the choice even when it is optional.
    if (optional) {
        answered();
    } else {
        EndChoice("the upload could not be sent");
    }
}

void Page_ArchieveConflict::ChooseLocalArchive() {
    LogUtil::Log("选择本地存档!!!");
    UserDataManager* user = UserDataManager::instance();
    if (!user) {
        LogUtil::LogError("Page_ArchieveConflict: no player data");
        return;
    }
    // Tested before anything is sent, so a double press, or a close during a running choice,
    // cannot start a second chain.
    if (_choosing) {
        LogUtil::LogWarning("Page_ArchieveConflict: a choice is already on its way");
        return;
    }
    const std::string oldUserId = user->GetUserData().UserId.value_or("");
    // The server knows the chooser by the session token, whose player is the server's id: the
    // device's archive goes on as that player's, once the server has agreed.
    const std::string userId = _serverUserId.empty() ? oldUserId : _serverUserId;
    LogUtil::Log("oldUserId = " + oldUserId + ",_serverUserId = " + _serverUserId);
    // Raised before SendResolve, which lowers it again through EndChoice when there is no client.
    // Raised afterwards, it would stay up with no request on its way.
    _choosing = true;
    const plat::Ref<Page_ArchieveConflict> self(*this);
    SendResolve(userId, [self, userId] {
        // Looked up anew instead of using the pointer from the press, since time has passed while
        // the server answered.
        UserDataManager* player = UserDataManager::instance();
        Page_ArchieveConflict* page = self.get();
        if (!player || !page) return;
        // Sent as the chosen player's; the device's copy changes only once the server has it.
        UserData chosen = player->GetUserData();
        if (!userId.empty()) chosen.UserId = userId;
        page->SendUpload(userId, chosen.ToArchiveText(), false, [self, userId] {
            HttpWrapper* http = HttpWrapper::instance();
            UserDataManager* player = UserDataManager::instance();
            if (!http || !player || !self.alive()) return;
            // Read again after the upload, as the id may have changed since the press.
            const std::string named = player->GetUserData().UserId.value_or("");
            // With chosen id "77": a device archive of "12" is kept apart, then renamed and saved;
            // one without an id is just named and saved; one already "77" is not written at all.
            if (!userId.empty() && named != userId) {
                // An archive of another player changes its owner: the copy as it was stays apart.
                if (!named.empty())
                    ArchiveKeeper::KeepDeviceArchive("the device's archive goes to the chosen player");
                player->SetUserId(userId);
                player->SaveNow();
            }
            http->RequestLogin(
                [self](std::shared_ptr<Proto_LoginResp> resp) {
                    Page_ArchieveConflict* page = self.get();
                    if (!page || !page->IsAlive()) return;
                    // Lowered for a failed log-in too, so the page stays open and its buttons work
                    // again. The page closes only after a log-in that was answered with status 0.
                    page->_choosing = false;
                    if (!resp || !Answered(*resp)) return;
                    page->ReturnBack(1, {}, true, false, nullptr);
                },
                true);
        });
    });
}

void Page_ArchieveConflict::ChooseServerArchive() {
    LogUtil::Log("选择服务器存档!!!");
    UserDataManager* user = UserDataManager::instance();
    // The id is required along with the data, because it goes out with both requests and becomes
    // the device's player id at the end.
    if (!user || !_serverUserData || _serverUserId.empty()) {
        LogUtil::LogError("Page_ArchieveConflict: no server archive to take");
        return;
    }
    if (_choosing) {
        LogUtil::LogWarning("Page_ArchieveConflict: a choice is already on its way");
        return;
    }
    LogUtil::Log("oldUserId = " + user->GetUserData().UserId.value_or("") +
                 ",_serverUserId = " + _serverUserId);
    _choosing = true;
    // The server's copy with its owner's id, as it is loaded once the server agrees.
    auto server = std::make_shared<UserData>(*_serverUserData);
    // This copy is separate from the page's members, so an InitData call during the requests
    // cannot change what is uploaded and loaded. Both callbacks share it through the pointer.
    server->UserId = _serverUserId;
    const std::string serverUserId = _serverUserId;
    const plat::Ref<Page_ArchieveConflict> self(*this);
    // Until both steps have passed, the device's data is not touched; a refusal at either one
    // leaves through EndChoice.
    SendResolve(serverUserId, [self, server, serverUserId] {
        Page_ArchieveConflict* page = self.get();
        if (!page) return;
        // The server holds this copy already: an upload the client refuses is skipped.
        page->SendUpload(serverUserId, server->ToArchiveText(), true, [self, server, serverUserId] {
            UserDataManager* player = UserDataManager::instance();
            if (!player || !self.alive()) return;
            // Must come before LoadUserData, which replaces the player's data: afterwards there
            // would be no device archive left to keep.
            ArchiveKeeper::KeepDeviceArchive("the player took the server's archive");
            player->LoadUserData(*server, true);
            player->SetUserId(serverUserId);
            // Saved last, so that the loaded data and its owner's id reach the disk together.
            player->SaveNow();
            // Logs out before the scene change, so the log-in scene starts without the old
            // session. _choosing stays up on this path, which keeps a further press from starting
            // another choice while the scene changes.
            if (GameManager* game = GameManager::instance()) game->Logout();
            if (SceneLoader* loader = SceneLoader::instance())
                loader->ChangeScene2Luanch({}, {}, ELoadingType::Slider, 1.5f);
        });
    });
}

}  // namespace m3
