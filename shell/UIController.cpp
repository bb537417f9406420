/*
 * Opens the game's pages by name and decides which page, notice or immediate callback a request
 * leads to. Every page goes through Open, which hands the name and positional arguments to the
 * current window handler, while short notices go through ShowNotice to the tips overlay. Questions
 * about network, log-in, channel and endless mode go to the ShellServices set from outside; until
 * then an empty set answers, so optional calls are tested before use. ShowLevelDetail holds most
 * of the decisions, and ICheckShopLevel waits for server data before it passes on to it.
 */
#include "shell/UIController.h"

#include "shell/ChapterHelper.h"

#include "data/ConfigUtil.h"
#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_CircleLoading.h"
#include "ui/overlays/Permanent_Tips.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"

#include "platform/loop/Task.h"

#include <any>
#include <utility>

namespace m3 {

namespace {

// A HardLevel of 2 gives SuperHard and 1 gives Difficult. Any other value, and a level without a
// table row, counts as Normal.
ELevelType LevelTypeOf(std::int32_t levelId) {
    const ConfigLevel* row = ConfigUtil::ConfigLevelData().Find(levelId);
    switch (row ? row->HardLevel : 0) {
        case 2: return ELevelType::SuperHard;
        case 1: return ELevelType::Difficult;
        default: return ELevelType::Normal;
    }
}

}  // namespace

const ShellServices& UIController::Services() const {
    // A static object, so the returned reference stays valid when no services have been set. Its
    // slots are empty functions, and calling an empty std::function throws, which is why callers
    // test a slot first.
    static const ShellServices none;
    return services_ ? *services_ : none;
}

// When no window handler exists the request is logged and dropped, and onClosed is not called. Do
// not rely on it for steps that must happen either way.
void UIController::Open(const std::string& name, ui::WindowArgs args, ui::WindowCallback onClosed) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) {
        LogUtil::LogError("UIController: no window handler, " + name + " is not opened");
        return;
    }
    windows->ShowWindow(name, std::move(args), {}, std::move(onClosed));
}

void UIController::ShowNotice(const std::string& title, const std::string& key, Callback action,
                              const LocalizeParams& params) {
    if (ui::Permanent_Tips* tips = ui::Permanent_Tips::instance()) {
        // Title and text are passed as keys together with their parameters, and the button is the
        // common OK. Without the overlay the action does not run.
        tips->Show(title, key, std::move(action), "common_ok", params);
    } else {
        LogUtil::LogError("UIController: no tips overlay for " + key);
    }
}

// ---- Level start screen ----

void UIController::ShowLevelDetail() {
    UserDataManager* user = UserDataManager::instance();
    // Without player data the first level is used.
    const std::int32_t highest = user ? user->GetUserData().MaxUnlockLevelId() : 1;
    ShowLevelDetail(highest, false, {}, false, "");
}

// The order of the checks decides the page. An explicit endless request wins; then, unless the
// call came from the city level button, the endless activity and the end of the level list are
// checked; what remains opens the normal level page. A retry skips the activity pages but not the
// check for the last level.
void UIController::ShowLevelDetail(std::int32_t levelId, bool isRetry, std::vector<std::string> selectedProps,
                                   bool isEndlessMode, const std::string& fromPage) {
    LevelDetailData data;
    data.LevelId = levelId;
    data.IsRetry = isRetry;
    data.InitSelectedProps = std::move(selectedProps);
    data.FromPage = fromPage;
    const ShellServices& server = Services();
    if (isEndlessMode) {
        data.LevelType = ELevelType::EndlessMode;
        data.OffsetStep = server.GetEndlessModeLevelDataOffsetStepByLevelId
                              ? server.GetEndlessModeLevelDataOffsetStepByLevelId(levelId)
                              : 0;
        Open("Page_LevelDetail", {data});
        return;
    }
    if (fromPage != CITY_LEVEL_BUTTON) {
        const EEndlessModeActivityTimeState state = server.GetEndlessModeActivityTimeState
                                                        ? server.GetEndlessModeActivityTimeState()
                                                        : EEndlessModeActivityTimeState::None;
        if (state == EEndlessModeActivityTimeState::Join && !isRetry) {
            UserDataManager* user = UserDataManager::instance();
            const std::int32_t lv = user ? user->GetEndlessModeLv() : 0;
            // In a joined activity the player's endless level picks the row, and the row's id
            // replaces the levelId passed in. With no player the level is 0. If no row is found,
            // the coming-soon page opens instead of a level.
            const std::optional<EndlessModeLevelData> row =
                server.GetEndlessModeLevelDataByLv ? server.GetEndlessModeLevelDataByLv(lv) : std::nullopt;
            if (row) {
                data.LevelType = ELevelType::EndlessMode;
                data.LevelId = row->id;
                data.OffsetStep = row->step;
                Open("Page_LevelDetail", {data});
            } else {
                Open("Page_ComingSoon", {std::string("endlessmode_010")});
            }
            return;
        }
        if (state == EEndlessModeActivityTimeState::NoJoin && !isRetry) {
            Open("Page_EndlessModeActivityOpen");
            return;
        }
        // With a last level of 500, a request for 500 goes on to the level page and 501 ends here.
        // The Android China channel gets the all-passed page without the update question;
        // elsewhere the update page appears only if the player data reports a new package.
        if (levelId > ChapterHelper::MaxLevelId()) {
            UserDataManager* user = UserDataManager::instance();
            if (server.CallIsChinaChannel() && server.CallIsAndroid()) {
                Open("Page_AllLevelPassed");
            } else if (user && user->IsCanUpdateNewPackage()) {
                Open("Page_EndlessModeUpdate");
            } else {
                Open("Page_AllLevelPassed");
            }
            return;
        }
    }
    data.LevelType = LevelTypeOf(levelId);
    Open("Page_LevelDetail", {data});
}

// ---- Awards ----

void UIController::ShowAwardWindow(const std::string& awardStr, ui::WindowCallback onClose, float multiple,
                                   ERibbonType ribbon) {
    // An empty award string opens no page, and onClose is not called either.
    if (awardStr.empty()) return;
    const TableItemCatalog items;
    ShowAwardWindow(CommonHelper::ConvertAwards<Award>(awardStr, items), std::move(onClose), multiple,
                    ribbon);
}

void UIController::ShowAwardWindow(const std::vector<Award>& awards, ui::WindowCallback onClose,
                                   float multiple, ERibbonType ribbon) {
    // A copy: callers keep their own award lists (a doubled reward must not double theirs).
    std::vector<Award> shown = awards;
    // Scales the copy only: a Count of 10 with multiple 1.5 is shown as 15.
    for (Award& award : shown) award.Count *= multiple;
    // The close callback travels as the page's second argument, not as Open's own onClosed, so it
    // is the award page that has to call it.
    Open("Page_Award", {std::move(shown), std::move(onClose), ribbon});
}

void UIController::ShowAwardWindow(const Award& award, ui::WindowCallback onClose, float multiple,
                                   ERibbonType ribbon) {
    ShowAwardWindow(std::vector<Award>{award}, std::move(onClose), multiple, ribbon);
}

// ---- Other pages ----

void UIController::ShowArchiveConflictWindow(std::any serverUserData, const std::string& serverUserId) {
    Open("Page_ArchieveConflict", {std::move(serverUserData), serverUserId});
}

void UIController::ShowAnnouncementWindow(std::any info, ui::WindowCallback onClose) {
    Open("Page_Announcement", {std::move(info)}, std::move(onClose));
}

void UIController::ShowDailySignWindow() {
    Open("Page_SignIn");
}

void UIController::ShowGoldStoreWindow(ELevelType levelType, std::int32_t pageIndex) {
    // Offline, the player gets a notice in place of the store, and both arguments are dropped.
    if (!Services().CallHasNetwork()) {
        ShowNotice("shop_disconnect_title", "shop_disconnect_text", {});
        return;
    }
    Open("Page_GoldStore", {levelType, pageIndex});
}

void UIController::ShowCommonNoNetworkTips(Callback confirm) {
    const ShellServices& server = Services();
    // Online and logged in there is nothing to tell, so confirm is not called in that case.
    if (server.CallHasNetwork() && server.CallIsLogin()) return;
    ShowNotice("common_notice", "common_no_network", std::move(confirm));
}

void UIController::CheckShowNameEditPage(bool mustCreate, Callback callback) {
    UserDataManager* user = UserDataManager::instance();
    // The callback takes one of two roads: the name page receives it while the name is unchanged,
    // otherwise it runs at once. Missing player data also counts as nothing to edit, so the
    // caller's flow goes on.
    if (user && !user->GetUserData().IsChangedUserName) {
        Open("Page_TeamCreateName", {mustCreate, std::move(callback)});
    } else if (callback) {
        callback();
    }
}

void UIController::ShowNotUnlock(const std::string& systemName) {
    if (systemName.empty()) {
        LogUtil::LogError("ShowNotUnlock失败!systemName为空!");
        return;
    }
    // A missing row and an empty lock text are logged apart and show nothing. Otherwise the unlock
    // level fills the parameter of the lock text.
    const ConfigSystemUnlock* row = ConfigUtil::ConfigSystemUnlockData().Find(systemName);
    if (!row) {
        LogUtil::LogError("ShowNotUnlock失败!systemName = " + systemName);
        return;
    }
    if (row->LockTips.empty()) {
        LogUtil::LogError("ShowNotUnlock: no lock text for systemName = " + systemName);
        return;
    }
    // The overlay takes the key: it looks the text up itself, in whatever language is current.
    ShowNotice("common_notice", row->LockTips, {}, {LocalizeArg(row->UnlockLevelId)});
}

// The parameters are taken by value because the coroutine outlives the call that starts it; the
// controller itself must stay alive until it ends.
plat::Task UIController::ICheckShopLevel(std::int32_t levelId, bool isRetry,
                                         std::vector<std::string> selectedProps) {
    LogUtil::Log("ICheckShopLevel 开始检测拉到服务器最商店大关卡数");
    const ShellServices& server = Services();
    if (server.RequestShopMaxLevelInfo) server.RequestShopMaxLevelInfo();
    ui::Permanent_CircleLoading* loading = ui::Permanent_CircleLoading::instance();
    if (loading) loading->Show();
    const auto arrived = [this] {
        return Services().IsUpdateShopMaxLevel && Services().IsUpdateShopMaxLevel();
    };
    float waited = 0.0f;
    // If the data is already there, no frame is waited. Otherwise each turn adds one frame's time,
    // so at 0.02 seconds a frame 50 turns make one second, until SHOP_LEVEL_WAIT is reached.
    while (!arrived() && waited < SHOP_LEVEL_WAIT) {
        co_await plat::nextFrame();
        waited += platform().time().deltaTime();
    }
    // Looked up again because the overlay may have gone during the waited frames, which would
    // leave the earlier pointer dangling.
    if ((loading = ui::Permanent_CircleLoading::instance())) loading->Close();
    // Asks for the data and not for the time waited, so an arrival in the very last frame still
    // opens the level page.
    if (arrived()) {
        LogUtil::Log("ICheckShopLevel 拉到服务器最商店大关卡数");
        ShowLevelDetail(levelId, isRetry, std::move(selectedProps), false, "");
    } else {
        LogUtil::Log("ICheckShopLevel 没拉到服务器最商店大关卡数 弹出超时");
        ShowNotice("common_notice", "common_no_network", {});
    }
}

}  // namespace m3
