/*
 * Turns the engine's game-over message into a defeat or a victory. HandleMsg checks the battle
 * status, copies the message and picks a branch; both branches set a new status before they end
 * the battle, and that status is what turns a repeated message away. A victory stores its level
 * result straight away, but the result pages are opened from the board fade's callback,
 * AfterVictoryFade, which works from values captured beforehand and looks the battle up again.
 */
#include "battle/MsgGameOverControl.h"

#include "battle/BattleEventHooks.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePages.h"
#include "battle/BattleRecords.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"
#include "core/storage/LiveEventKeys.h"
#include "core/util/CommonHelper.h"

#include "engine/director/GameDirector.h"

#include <string>

namespace m3 {
namespace {

constexpr std::int32_t kRecordVictory = 88;

// No user data, no record and a record with zero stars all count as new, so a level needs at least
// one stored star to stop being new.
bool isNewForPlayer(const UserDataManager* user, std::int32_t levelId) {
    const LevelData* record = user != nullptr ? user->GetLevelData(levelId) : nullptr;
    return record == nullptr || record->StarCount == 0;
}

}  // namespace

void MsgGameOverControl::HandleMsg(const MsgBase& msgData) {
    BattleManager* battle = BattleManager::getInstance();
    const auto* over = dynamic_cast<const MsgGameOver*>(&msgData);
    if (battle == nullptr || over == nullptr) return;
    LogUtil::Log("Msg_GameOver!!!" + std::to_string(static_cast<int>(battle->BattleStatus)));
    // Waiting for a continue counts as ended too, so a second message cannot run the defeat steps
    // again while the player decides.
    if (battle->BattleStatus == EBattleStatus::BattleStatus_GameOver ||
        battle->BattleStatus == EBattleStatus::BattleStatus_WaitForReborn) {
        LogUtil::Log("处理游戏结束消息失败,游戏状态已经结束!!!");
        return;
    }
    // The message arrives const, and the star count may be raised below, so the changes go into a
    // copy.
    MsgGameOver result = *over;
    LogUtil::Log("游戏结束,victory = " + std::string(result.victory ? "True" : "False") + ",finalScore = " +
                 std::to_string(result.finalScore) + ",getStar = " + std::to_string(result.getStar) +
                 ",notGetOneStarScore = " + std::to_string(result.notGetOneStarScore) +
                 ",useStep = " + std::to_string(result.useStep));
    if (!result.victory) {
        GameDefeat();
        return;
    }
    if (result.getStar == 0) result.getStar = 1;  // a won level has at least one star
    GameVictory(result);
}

// Needs a live battle: the instance is dereferenced without a check, which HandleMsg has already
// made for its own call.
void MsgGameOverControl::GameDefeat() {
    BattleManager& battle = *BattleManager::getInstance();
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_USEUP);
    battle.SetBattleStatus(GameDirector::getInstance().checkHaveRebornCondition()
                               ? EBattleStatus::BattleStatus_WaitForReborn
                               : EBattleStatus::BattleStatus_GameOver);
    battle.BattleGameOver();
    MessageDispatcher::SendMessage(DispatcherName::MISSION_FAILD);
}

void MsgGameOverControl::GameVictory(const MsgGameOver& result) {
    BattleManager& battle = *BattleManager::getInstance();
    const std::int32_t levelId = battle.CurrentLevelId;
    const ELevelType levelType = battle.BattleData.LevelType;
    UserDataManager* user = UserDataManager::instance();
    // Must be read before UpdateLevelData stores this win's stars; read afterwards, a first win
    // would look like a replay.
    const bool newForPlayer = isNewForPlayer(user, levelId);
    const bool firstWin = levelType == ELevelType::EndlessMode || newForPlayer;
    const bool rankedKind = levelType == ELevelType::Normal || levelType == ELevelType::Difficult ||
                            levelType == ELevelType::SuperHard;
    // Differs from firstWin outside the three ranked kinds. Replaying a starred Normal level gives
    // false for both, an EndlessMode replay gives true for both, and a replay of any other kind
    // gives firstWin false but firstVictory true.
    const bool firstVictory = !rankedKind || newForPlayer;
    if (BattleKeys::GetBattleEnergyFlag()) BattleKeys::DeleteBattleEnergyFlag();  // the life is not lost
    if (user != nullptr) {
        user->RecoredNewChallengeLevelSuccess(levelId);
        // The switch holds back only the score and star update; the challenge success above is
        // recorded either way.
        if (!DeveloperSwitchKeys::GetDontChangeLevelState()) {
            user->UpdateLevelData(levelId, result.finalScore, result.getStar,
                                  static_cast<UserDataManager::ELevelType>(levelType));
        }
    }
    const std::int32_t kind = static_cast<std::int32_t>(levelType);
    // The lambda captures plain values, not the result reference or this control, so it depends on
    // neither still existing when it runs.
    battle.DoBoardAlphaAnimation(battle.CurrentBattleUIData.SortingOrder + 25,
                                 [levelId, kind, firstWin] { AfterVictoryFade(levelId, kind, firstWin); });
    BattleKeys::DeleteEnterBattleFlag();
    battle.SetBattleStatus(EBattleStatus::BattleStatus_GameOver);
    battle.BattleGameOver();
    battle.DoGameOverRecord(kRecordVictory, result.getStar, result.finalScore, firstVictory);
}

void MsgGameOverControl::AfterVictoryFade(std::int32_t levelId, std::int32_t levelType, bool firstWin) {
    // The battle may have been left during the fade; then no hook runs and no page opens.
    BattleManager* battle = BattleManager::getInstance();
    if (battle == nullptr) return;
    battle->ShowPieceBoard(false);
    const bool endless = levelType == static_cast<std::int32_t>(ELevelType::EndlessMode);
    const BattleServices& services = BattleManager::Services();
    if (firstWin) {
        // The hook counts the win streak itself (the activity engine's victory entry does), so
        // the battle leaves it alone: counted here too it would rise by two per win.
        const std::int32_t count = endless ? 1 : CommonHelper::GetCollectItemCount(levelId);
        if (services.hooks != nullptr)
            services.hooks->OnFirstWin(battle->BattleData, count, LiveEventKeys::GetBalloonDogInBattleFlag());
    }
    UserDataManager* user = UserDataManager::instance();
    // If the two settings give no range, challenge stays false and the success page opens
    // directly.
    const std::optional<BattleHelper::GoldStageRange> range = BattleHelper::ParseGoldStageRange(
        ConfigUtil::GlobalValue("GoldStage3Start"), ConfigUtil::GlobalValue("GoldStage3End"));
    const bool challenge = range.has_value() && range->contains(levelId) && user != nullptr &&
                           user->CheckNewChallengeLeve(levelId);
    // Comes after the challenge check, which has to see this level's entry before it is deleted.
    if (!endless && user != nullptr) user->DeleteNewChallengeLevel(levelId);
    BattlePages* pages = services.pages;
    if (pages == nullptr) return;
    const std::vector<std::int32_t> successArgs{firstWin ? 1 : 0};
    // The award page also needs a zero loss count and a next level without stars: winning level 40
    // asks whether 41 is still new. Testing challenge first guarantees that user is not null here.
    if (challenge && user->GetLevelLossCount(levelId) == 0 && !endless && isNewForPlayer(user, levelId + 1)) {
        pages->OpenPage("Page_Award_GoldStage", {levelType, levelId}, [successArgs] {
            // The services are fetched again because the pages pointer held now may no longer be
            // valid when this callback runs.
            if (BattlePages* later = BattleManager::Services().pages)
                later->OpenPage("Page_BattleSuccess", successArgs, {});
        });
        return;
    }
    pages->OpenPage("Page_BattleSuccess", successArgs, {});
}

}  // namespace m3
