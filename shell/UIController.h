#pragma once

// UIController: opens the common pages with the right arguments and applies their entry rules.
// ShowLevelDetail is the one way to the level start screen: it sends the player to the level, to
// the endless-mode event, or to the pages shown once every level is passed. ShowNotUnlock is the
// window handler's notice for a locked feature. Award windows get a copy of the caller's awards
// with the counts multiplied; the caller's list stays as it was.
//
// Main thread only.

#include "battle/EnterBattleData.h"
#include "pages/level/LevelDetailData.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"
#include "shell/ShellServices.h"

#include "data/UserData.h"
#include "ui/framework/UIBase.h"

#include "core/app/LocalizeHandler.h"
#include "core/app/SingletonBehaviour.h"

#include "platform/loop/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3 {

// The ribbon colour of the award page: the ribbon widget's own, so the page reads what it is handed.
using ERibbonType = Sol_Spine_Ribbon::ERibbonType;

class UIController : public SingletonBehaviour<UIController> {
public:
    using Callback = std::function<void()>;
    static constexpr const char* CITY_LEVEL_BUTTON = "Sol_CityLevel";
    static constexpr float SHOP_LEVEL_WAIT = 30.0f;  // seconds of game time

    void SetServices(std::shared_ptr<const ShellServices> services) { services_ = std::move(services); }
    const ShellServices& Services() const;

    void ShowLevelDetail();
    void ShowLevelDetail(std::int32_t levelId, bool isRetry, std::vector<std::string> selectedProps,
                         bool isEndlessMode, const std::string& fromPage);

    void ShowAwardWindow(const std::string& awardStr, ui::WindowCallback onClose = {}, float multiple = 1.0f,
                         ERibbonType ribbon = ERibbonType::None);
    // The page gets a copy with each Count times multiple; the caller's list is not changed.
    void ShowAwardWindow(const std::vector<Award>& awards, ui::WindowCallback onClose = {},
                         float multiple = 1.0f, ERibbonType ribbon = ERibbonType::None);
    void ShowAwardWindow(const Award& award, ui::WindowCallback onClose = {}, float multiple = 1.0f,
                         ERibbonType ribbon = ERibbonType::None);

    void ShowArchiveConflictWindow(std::any serverUserData, const std::string& serverUserId);
    void ShowAnnouncementWindow(std::any info, ui::WindowCallback onClose);
    void ShowGoldStoreWindow(ELevelType levelType, std::int32_t pageIndex);
    void ShowCommonNoNetworkTips(Callback confirm);
    void CheckShowNameEditPage(bool mustCreate, Callback callback);
    void ShowNotUnlock(const std::string& systemName);
    plat::Task ICheckShopLevel(std::int32_t levelId, bool isRetry, std::vector<std::string> selectedProps);
    void ShowDailySignWindow();  // the sign-in page, by name

private:
    static void Open(const std::string& name, ui::WindowArgs args = {}, ui::WindowCallback onClosed = {});
    static void ShowNotice(const std::string& title, const std::string& key, Callback action,
                           const LocalizeParams& params = {});

    std::shared_ptr<const ShellServices> services_;
};

}  // namespace m3
