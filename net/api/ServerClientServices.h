#pragma once

// ServerClientServices: what the game server client asks of the layers above it (overlays and
// pages, scene state and change, content packs, the team socket, shop rules, analytics), so that
// it never includes them. The game passes its implementation at start-up; tests pass a recorder.
// The operations below the first four do nothing by default: the layers that answer them come
// later. Main thread.

#include "data/UserData.h"
#include "net/api/EmailInfo.h"
#include "net/api/GeneralAwardData.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

class ServerClientServices {
public:
    virtual ~ServerClientServices() = default;

    // The busy spinner overlay: shown after delaySeconds unless closed first.
    virtual void ShowCircleLoading(float delaySeconds) = 0;
    virtual void CloseCircleLoading() = 0;
    // The no-network tips page with its title, text and button keys; onConfirm may be empty.
    virtual void OpenNoNetTips(const std::string& titleKey, const std::string& textKey,
                               const std::string& buttonKey, std::function<void()> onConfirm) = 0;
    // The team socket's address; none when the router gave none.
    virtual void SetWebSocketUrl(const std::optional<std::string>& url) = 0;

    // ---- Scenes ----
    virtual bool IsInLoginScene() const { return false; }
    // The city scene is shown and no scene is loading: the moment a waiting log-in step may act.
    virtual bool IsCityShownAndIdle() const { return false; }
    // The overlay with one button; onPress runs when the player presses it.
    virtual void ShowPermanentTips(const std::string& /*titleKey*/, const std::string& /*textKey*/,
                                   const std::string& /*buttonKey*/, std::function<void()> /*onPress*/) {}
    virtual void ShowArchiveConflictWindow(const UserData& /*server*/, const std::string& /*serverUserId*/) {}
    // The game's log-out, then the log-in scene behind the slider loading screen.
    virtual void GameLogout() {}
    virtual void ChangeScene2Luanch(float /*seconds*/) {}

    // ---- Other subsystems ----
    virtual void RequestAllDLCInfo() {}
    virtual void DoConnectServerCheck() {}  // the team socket, when due
    virtual void RecordLoginSuccess(bool /*isNewUser*/) {}
    // The anti-addiction payment limit of the SDK hub: the player's user type, and whether an
    // amount in cents may be paid.
    virtual std::int32_t AntiAddictionUserType() const { return 0; }
    virtual bool AntiAddictionCheckPay(std::int32_t /*priceCents*/) const { return true; }
    // The analytics of a purchase: its start with the pressed button, and its end.
    virtual void RecordPurchaseStart(const std::string& /*identifier*/, const std::string& /*title*/,
                                     double /*price*/) {}
    virtual void RecordPurchase(const std::string& /*identifier*/, bool /*success*/, double /*price*/,
                                double /*priceCn*/, bool /*isTest*/) {}
    virtual void RecordFuctionBtnClick(std::int32_t /*recordType*/, std::int32_t /*data*/,
                                       const std::string& /*identifier*/) {}
    // The attribution SDK's ids, network, ad group and campaign, the social SDK's profile and the
    // resource version the updater holds; none while they have none.
    virtual std::optional<std::string> AdjustAdid() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustGpsAdid() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustIdfa() const { return std::nullopt; }
    virtual std::optional<std::string> FacebookUserName() const { return std::nullopt; }
    virtual std::optional<std::string> FacebookUserEmail() const { return std::nullopt; }
    virtual std::optional<std::string> FacebookUserGender() const { return std::nullopt; }
    virtual std::optional<std::int32_t> FacebookUserAge() const { return std::nullopt; }
    virtual std::optional<std::string> ResVersion() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustNetwork() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustAdgroup() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustCampaign() const { return std::nullopt; }

    // ---- Mail, sign-in, gift codes, ranks ----
    // The teams feature: lives received by mail; the player's member record refreshed.
    virtual void UpDateEnergyListData(const std::vector<EnergyData>& /*lives*/) {}
    virtual void SetMyMemberInfo() {}
    // The award page for these awards, shown `multiple` times over, with or without the red ribbon.
    virtual void ShowAwardWindow(const std::vector<Award>& /*awards*/, std::int32_t /*multiple*/,
                                 bool /*redRibbon*/) {}
    virtual void OpenAwardGeneral(GeneralAwardData /*data*/) {}
    // The tips overlay with a localized text (its {0} filled with param when given) and one button.
    virtual void ShowTips(const std::string& /*textKey*/, const std::optional<std::string>& /*param*/,
                          const std::string& /*buttonKey*/) {}
    virtual void OpenSignInPage() {}
    // The social SDK's friends (their ids); never answers when it has none.
    virtual void GetFriends(std::function<void(std::vector<std::string>)> /*onFriends*/) {}
    virtual void RecordSignIn(std::int32_t /*day*/) {}

    // ---- Room events ----
    // The teams feature: whether the player is in a team; the socket's player-data refresh.
    virtual bool IsInTeam() const { return false; }
    virtual void RefreshSocketPlayerData() {}
    // Whether a newer content package can be installed.
    virtual bool IsCanUpdateNewPackage() const { return false; }
    // The battle's one-hour PK count at game over (collect-item count times the PK items, plus
    // five per move left).
    virtual std::int32_t GetAnHourPKBattleCount() const { return 0; }
    // Analytics of the daily tasks: a task done, an activeness award claimed.
    virtual void RecordMissionEnd(const std::string& /*missionType*/, std::int32_t /*missionId*/,
                                  const std::string& /*missionName*/, std::int32_t /*missionLev*/) {}
    virtual void RecordMissionReward(const std::string& /*missionType*/, std::int32_t /*missionId*/,
                                     const std::string& /*missionName*/, std::int32_t /*missionLev*/) {}
};

}  // namespace m3
