/*
 * Walks the player through up to three panels before a level is given up, with _nextQuitType as
 * the cursor. InitData shows the page's own message and sets the cursor to the loss list; each
 * ShowGiveUpTipsPanel call then tries the loss list and the award panel in that order. A panel
 * moves the cursor on before it looks for content, so it is tried once per InitData. The loss list
 * is built from reusable row slots and pool objects, which are reset before each build.
 */
#include "pages/level/Sol_GiveUpTips.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelLook.h"
#include "pages/level/Sol_FireBalloon.h"
#include "pages/level/Sol_Target_Resurgence.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/Sol_GoldStage.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/log/LogUtil.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/LiveEventKeys.h"
#include "core/util/BoosterKinds.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

#include <array>
#include <utility>

namespace m3 {

namespace {

// Turns a key into text for use as a parameter inside another message. The key also comes back
// when there is no GameManager or no localizer.
std::string Localized(const std::string& key) {
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    const std::string value = localize ? localize->GetLocalizeValue(key, {}) : std::string();
    return value.empty() ? key : value;  // a missing key shows as itself
}

// Takes a localization key and its parameters, while SetPlain below takes finished text such as a
// number. Both skip an unbound text.
void SetKey(const plat::Ref<plat::Text>& text, const std::string& key, const LocalizeParams& params = {}) {
    if (plat::Text* t = text.get()) DisplayExtensions::SetStr(*t, key, params);
}

void SetPlain(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (plat::Text* t = text.get()) DisplayExtensions::SetSimpleStr(*t, value);
}

void Show(const plat::Ref<plat::Node>& node, bool on) {
    if (plat::Node* n = node.get()) n->setActive(on);
}

// The collect item's target picture and name key; none for another item type.
std::optional<std::pair<std::string, std::string>> CollectLook(std::int32_t itemType) {
    // The red piece has two pictures, chosen by whether the new piece set is in use; the fish has
    // one.
    if (itemType == BattleManager::kCollectRedChess)
        return std::pair<std::string, std::string>{
            BattleHelper::UseNewPieces() ? "sj_icon_hongqizi_new" : "sj_icon_hongqizi",
            "collectactivity_006"};
    if (itemType == BattleManager::kCollectFish)
        return std::pair<std::string, std::string>{"bef_add_mix4", "collectactivity_007"};
    return std::nullopt;
}

// Puts the same value on both sides, so the bar reads as complete: 20 gives "20/20".
std::string Progress(std::int32_t value) {
    return std::to_string(value) + "/" + std::to_string(value);
}

}  // namespace

Sol_GiveUpTips* Sol_GiveUpTips::Initialization(const std::string& assetName, plat::Node* parent,
                                               bool setDefaultTransformInfo, bool active,
                                               const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_GiveUpTips>(assetName, parent, setDefaultTransformInfo, active,
                                                     groupName, isPermanent);
}

// The result is above 0 only for a booster kind whose operation is Steps. An unknown id and any
// other kind give 0, which InitData reads as "no moves to add".
std::int32_t Sol_GiveUpTips::StepsOfProp(const std::string& propId) {
    const BoosterKind* kind = FindNormalBoosterKind(propId);
    return kind != nullptr && kind->op == BoosterOp::Steps ? kind->steps : 0;
}

void Sol_GiveUpTips::InitializeUI() {
    // The guard also protects _nextQuitType: a repeated call returns before the reset below and so
    // does not disturb a walk already under way.
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    _nextQuitType = EQuitType::Default;
    plat::Node& root = node();
    Tran_GiveUpConfirm = SolWidget::PartNode(root, "Tran_GiveUpConfirm");
    Tran_BattleResurgence = SolWidget::PartNode(root, "Tran_BattleResurgence");
    Txt_Tips = SolWidget::Part<plat::Text>(root, "Tran_BattleResurgence/Txt_Tips");
    Tran_BattleResurgenceIcons =
        SolWidget::PartNode(root, "Tran_BattleResurgence/Tran_BattleResurgenceIcons");
    Tran_Action = SolWidget::PartNode(root, "Tran_Action");
    Txt_Action_Tips = SolWidget::Part<plat::Text>(root, "Tran_Action/Txt_Action_Tips");
    Tran_ActiontList = SolWidget::PartNode(root, "Tran_Action/Tran_ActiontList");
    Tran_ActiontListPool = SolWidget::PartNode(root, "Tran_Action/Tran_ActiontListPool");
    Tran_FireBalloon = SolWidget::PartNode(root, "Tran_Action/Tran_ActiontListPool/Tran_FireBalloon");
    Tran_BalloonDog_1 = SolWidget::PartNode(root, "Tran_Action/Tran_ActiontListPool/Tran_BalloonDog_1");
    Tran_BalloonDog_2 = SolWidget::PartNode(root, "Tran_Action/Tran_ActiontListPool/Tran_BalloonDog_2");
    Tran_BalloonDog_3 = SolWidget::PartNode(root, "Tran_Action/Tran_ActiontListPool/Tran_BalloonDog_3");
    Tran_Collection = SolWidget::PartNode(root, "Tran_Collection");
    Txt_Collection_Tips = SolWidget::Part<plat::Text>(root, "Tran_Collection/Txt_Collection_Tips");
    Img_CollectionTarget =
        SolWidget::Part<plat::Image>(root, "Tran_Collection/ProgressSlider/Img_CollectionTarget");
    Tran_CollectionAward = SolWidget::PartNode(root, "Tran_Collection/ProgressSlider/Tran_CollectionAward");
    Txt_CollectionProgress =
        SolWidget::Part<plat::Text>(root, "Tran_Collection/ProgressSlider/Txt_CollectionProgress");
    Tran_BattlePass = SolWidget::PartNode(root, "Tran_BattlePass");
    Txt_BattlePass_Tips = SolWidget::Part<plat::Text>(root, "Tran_BattlePass/Txt_BattlePass_Tips");
    Img_Target = SolWidget::Part<plat::Image>(root, "Tran_BattlePass/ProgressSlider/Img_Target");
    Txt_BattlePassProgress =
        SolWidget::Part<plat::Text>(root, "Tran_BattlePass/ProgressSlider/Txt_BattlePassProgress");
    Tran_Award = SolWidget::PartNode(root, "Tran_BattlePass/ProgressSlider/Tran_Award");
    Img_BattlePassAwardGold = SolWidget::Part<plat::Image>(
        root, "Tran_BattlePass/ProgressSlider/Tran_Award/Img_BattlePassAwardGold");
    Txt_BattlePassAwardGold = SolWidget::Part<plat::Text>(
        root, "Tran_BattlePass/ProgressSlider/Tran_Award/Img_BattlePassAwardGold/Txt_BattlePassAwardGold");
    Tran_BattlePassProgressAward =
        SolWidget::PartNode(root, "Tran_BattlePass/ProgressSlider/Tran_Award/Tran_BattlePassProgressAward");
}

// The five groups are alternatives, so each step hides them all and then shows its own. A step
// that finds nothing to show leaves them all hidden.
void Sol_GiveUpTips::HideAllGroups() {
    for (const plat::Ref<plat::Node>* group :
         {&Tran_GiveUpConfirm, &Tran_BattleResurgence, &Tran_Action, &Tran_Collection, &Tran_BattlePass})
        Show(*group, false);
}

void Sol_GiveUpTips::InitData(const SolGiveUpTipsData& data) {
    InitializeUI();
    _data = data;
    // Has to come after InitializeUI, whose first run sets the step to Default. In Default,
    // ShowGiveUpTipsPanel matches neither panel and returns false.
    _nextQuitType = EQuitType::CollectTarget;
    // Cleared on each call so that an offer without a move booster does not keep the picture and
    // moves of the one before; _stepsCount is also added to the tip below.
    _stepsImage = {};
    _stepsCount = 0;
    HideAllGroups();
    if (_data.PageName == "Page_BattleResurgence") {
        Show(Tran_BattleResurgence, true);
        if (plat::Node* icons = Tran_BattleResurgenceIcons.get()) {
            // Fills the icon nodes already present and creates none. With four nodes and two
            // awards, nodes 0 and 1 are filled and 2 and 3 are hidden; awards beyond the last node
            // get no icon.
            for (std::size_t k = 0; k < icons->childCount(); ++k) {
                plat::Node& child = icons->child(k);
                if (k >= _data.BattleResurgenceAwards.size()) {
                    child.setActive(false);
                    continue;
                }
                const std::string& id = _data.BattleResurgenceAwards[k].Id;
                const ConfigItem* row = ConfigUtil::ConfigItemData().Find(id);
                // An id without a config row hides its own node only, and the loop goes on with
                // the next award.
                if (!row) {
                    LogUtil::LogError("道具表里没有该道具 propId = " + id);
                    child.setActive(false);
                    continue;
                }
                child.setActive(true);
                plat::Image* icon = child.getComponent<plat::Image>();
                LevelLook::SetSprite(icon, Util::TransIconName(row->Icon, BattleHelper::UseNewPieces()));
                // Image and moves are stored together, so a non-zero GetStepsCount belongs to the
                // image in GetStepsImage. If several awards are move boosters, the last one is
                // kept.
                if (const std::int32_t steps = StepsOfProp(id); steps > 0 && icon) {
                    _stepsImage = plat::Ref<plat::Image>(*icon);
                    _stepsCount = steps;
                }
            }
        }
    } else {
        Show(Tran_GiveUpConfirm, true);
    }
    UserDataManager* user = UserDataManager::instance();
    // The moves shown are those the user data gives for this level plus the booster's: 5 and 3
    // show 8. Without user data only the booster's count is left.
    const std::int32_t next = user ? user->GetResurgenceLevelSteps(LevelLook::BattleLevelId()) : 0;
    SetKey(Txt_Tips, "level_continue_text01", {next + _stepsCount});
}

bool Sol_GiveUpTips::ShowGiveUpTipsPanel() {
    // These are two separate checks and not an else chain: when the loss list is empty,
    // ShowQuitPanel_CollectTarget has already set ClaimAward, so the same call goes straight on to
    // the award panel. After that the step is Max and further calls return false until InitData
    // runs again.
    if (_nextQuitType == EQuitType::CollectTarget && ShowQuitPanel_CollectTarget()) return true;
    if (_nextQuitType == EQuitType::ClaimAward && ShowQuitPanel_CollectAward()) return true;
    return false;
}

void Sol_GiveUpTips::ResetLossList() {
    // Pool objects go back to the pool, so a later list finds them there and no slot is taken
    // for one; a reused slot loses the widget a former row put in it.
    plat::Node* pool = Tran_ActiontListPool.get();
    for (const plat::Ref<plat::Node>* item :
         {&Tran_FireBalloon, &Tran_BalloonDog_1, &Tran_BalloonDog_2, &Tran_BalloonDog_3}) {
        // This loop must run before the one below, which destroys everything left under a slot's
        // holder; a pool object still in there would be lost for later lists. Passing false keeps
        // its local transform instead of its world one.
        if (plat::Node* n = item->get(); n && pool && n->parent() != pool) n->setParent(pool, false);
        Show(*item, false);
    }
    if (plat::Node* list = Tran_ActiontList.get()) {
        for (std::size_t k = 0; k < list->childCount(); ++k) {
            plat::Node& child = list->child(k);
            child.setActive(false);
            // A child without this component is only hidden. For a real slot, the icon and count
            // are switched back on, so that it can serve a plain InitData row again.
            Sol_Target_Resurgence* slot = child.getComponent<Sol_Target_Resurgence>();
            plat::Node* holder = slot ? slot->Tran_Item.get() : nullptr;
            if (holder) DisplayExtensions::DestroyAllChild(*holder);
            if (slot && slot->Img_Icon.alive()) slot->Img_Icon->node().setActive(true);
            if (slot && slot->Txt_Count.alive()) slot->Txt_Count->node().setActive(true);
        }
    }
    // From here NextSlot hands out slots from the first one again.
    _targetCount = 0;
}

// Gives the next free row slot, reusing the list's children before making a new one. Null means
// there is no list or the widget could not be made, and callers then leave the row out.
Sol_Target_Resurgence* Sol_GiveUpTips::NextSlot() {
    plat::Node* list = Tran_ActiontList.get();
    if (!list) return nullptr;
    std::int32_t seen = 0;
    for (std::size_t k = 0; k < list->childCount(); ++k) {
        plat::Node& child = list->child(k);
        Sol_Target_Resurgence* slot = child.getComponent<Sol_Target_Resurgence>();
        if (!slot) continue;
        // Counts only children that are slots, so a balloon dog sitting in the list does not shift
        // the numbering. With _targetCount at 2, the first two slots are passed over and the third
        // is switched on and returned.
        if (seen++ == _targetCount) {
            ++_targetCount;
            child.setActive(true);
            return slot;
        }
    }
    Sol_Target_Resurgence* made = Sol_Target_Resurgence::Initialization("Sol_Target_Resurgence", list);
    if (made) ++_targetCount;
    return made;
}

bool Sol_GiveUpTips::ShowQuitPanel_CollectTarget() {
    // Set before any work, so the next step is the award panel whether or not this one finds rows.
    _nextQuitType = EQuitType::ClaimAward;
    HideAllGroups();
    ResetLossList();
    _lossKeys.clear();
    _lossRows = 0;
    BattleManager* battle = BattleManager::getInstance();
    UserDataManager* user = UserDataManager::instance();
    LevelFlowServices& flow = LevelFlowServices::Current();
    const std::int32_t level = LevelLook::BattleLevelId();
    const bool endless = LevelLook::BattleLevelType() == ELevelType::EndlessMode;
    const std::int32_t highest = user ? user->GetUserData().MaxUnlockLevelId() : 0;
    // Gates the collection and win streak rows: they need endless mode or the highest unlocked
    // level. On a replay of level 12 with level 30 unlocked, both are left out.
    const bool onTop = endless || level == highest;
    // Only rows that are shown count; a step that adds none leaves the list as it was.
    const auto addRow = [this](const std::string& key) {
        // The keys become the parameters of the message, while the row count decides whether the
        // panel shows and how wide its spacing is.
        _lossKeys.push_back(key);
        ++_lossRows;
    };

    // 1. The gold stage, on its first try with a record of no stars (never in endless mode).
    const std::optional<BattleHelper::GoldStageRange> range = BattleHelper::ParseGoldStageRange(
        ConfigUtil::GlobalValue("GoldStage2Start"), ConfigUtil::GlobalValue("GoldStage2End"));
    const LevelData* record = user ? user->GetLevelData(level) : nullptr;
    // The range is empty when the config values cannot be parsed, and the record is null when the
    // user has none for this level; either one rules the row out.
    if (!endless && range && range->contains(level) && user && user->GetLevelLossCount(level) == 0 &&
        record && record->StarCount == 0) {
        if (Sol_Target_Resurgence* slot = NextSlot()) {
            plat::Node* holder = slot->Tran_Item.get();
            if (Sol_GoldStage* stage = Sol_GoldStage::Initialization("Sol_GoldStage", holder)) {
                stage->InitData(LevelLook::BattleLevelType().value_or(ELevelType::Normal), level);
                slot->ChangeItem(stage->node(), 0.0f, -10.0f, 0.0f, 1.0f);
            }
            addRow("Golden_level");
        }
    }
    // 2. The collection event's items of this battle.
    if (onTop && battle && battle->CheckIsInCollection()) {
        const std::int32_t collected = battle->GetCollectItemCount(false);
        if (collected > 0) {
            if (Sol_Target_Resurgence* slot = NextSlot()) {
                const auto look = CollectLook(battle->CollectItemType);
                slot->InitData(look ? look->first : std::string(), collected);
                if (look) {
                    addRow(look->second);
                } else {
                    ++_lossRows;  // a row with no icon and no key
                }
            }
        }
    }
    // 3. The win streak.
    const std::int32_t streak = BattleKeys::GetContinuousVictoryTimes();
    if (onTop && flow.IsContinuousVictoryActivityEnable() && streak > 0) {
        if (Sol_Target_Resurgence* slot = NextSlot()) {
            if (plat::Node* balloonNode = Tran_FireBalloon.get()) {
                Sol_FireBalloon* balloon = balloonNode->getComponent<Sol_FireBalloon>();
                // The pool node gets its component on first use and keeps it. InitializeUI binds
                // once, so calling it for each list is harmless.
                if (!balloon) balloon = &balloonNode->addComponent<Sol_FireBalloon>();
                balloon->InitializeUI();
                balloon->InitData(streak);
                balloonNode->setActive(true);
                slot->ChangeItem(*balloonNode, 0.0f, 0.0f, 0.0f, 1.0f);
            }
            addRow("fly_sure");
        }
    }
    // 4. The one-hour race's items of this battle.
    const std::int32_t raced = battle ? battle->GetAnHourPKItemCount(false) : 0;
    // The count alone is not enough: the race must also still accept a score.
    if (flow.AnHourPKIsCanUpdateScore() && raced > 0) {
        if (Sol_Target_Resurgence* slot = NextSlot()) {
            LogUtil::Log("1小时活动的二次确认");
            slot->InitData("pk_icon_shandian1", raced);
            addRow("magicshow_009");
        }
    }
    // 5. The balloon dog's balloons: a count without a pool object shows nothing.
    const std::int32_t balloons = LiveEventKeys::GetBalloonDogLastBalloonCount();
    if (flow.BalloonDogIsTwoConfirm() && balloons >= 1 && balloons <= MAX_BALLOONS) {
        const std::array<plat::Ref<plat::Node>*, 3> dogs{&Tran_BalloonDog_1, &Tran_BalloonDog_2,
                                                         &Tran_BalloonDog_3};
        // The count picks one ready-made object, not several: 2 balloons take index 1,
        // Tran_BalloonDog_2. The range check above keeps the index within the array.
        plat::Node* dog = dogs[static_cast<std::size_t>(balloons - 1)]->get();
        if (dog && Tran_ActiontList.alive()) {
            LogUtil::Log("气球狗活动的二次确认");
            dog->setActive(true);
            // The dog becomes a direct child of the list, not the content of a slot. It therefore
            // adds to _lossRows but not to _targetCount, and ResetLossList has to move it back to
            // the pool.
            dog->setParent(Tran_ActiontList.get(), false);
            addRow("balloonrise_08");
        }
    }

    // All groups are still hidden here, and false lets ShowGiveUpTipsPanel try the award panel in
    // the same call.
    if (_lossRows == 0) return false;
    Show(Tran_Action, true);
    LocalizeParams params;
    // Names are localized before they go in, in the order the rows were added. The number of keys
    // selects the message: a streak and a race row give "common_lose2" with two names.
    for (const std::string& key : _lossKeys) params.emplace_back(Localized(key));
    SetKey(Txt_Action_Tips, "common_lose" + std::to_string(_lossKeys.size()), params);
    // Rows move closer together once there are more than three: three rows use 180, four use 100.
    if (plat::Node* list = Tran_ActiontList.get())
        if (auto* layout = list->getComponent<plat::HorizontalLayoutGroup>())
            layout->spacing = _lossRows > 3 ? NARROW_SPACING : WIDE_SPACING;
    return true;
}

bool Sol_GiveUpTips::ShowQuitPanel_CollectAward() {
    // Ends the walk whatever happens below, so the award panel cannot come up a second time
    // without a new InitData.
    _nextQuitType = EQuitType::Max;
    HideAllGroups();
    BattleManager* battle = BattleManager::getInstance();
    UserDataManager* user = UserDataManager::instance();
    const std::int32_t level = LevelLook::BattleLevelId();
    // Unlike the loss list, this has no exception for endless mode: the level must be the highest
    // unlocked one, and without user data there is no panel.
    const bool onTop = user && level == user->GetUserData().MaxUnlockLevelId();
    if (!onTop) return false;

    // The collection award comes first and returns, so the pass award is looked at only when the
    // collection has none. At most one of the two groups is shown.
    if (const auto award = battle ? battle->GetCollectionProgress() : std::nullopt) {
        Show(Tran_Collection, true);
        if (const auto look = CollectLook(battle->CollectItemType)) {
            LevelLook::SetSprite(Img_CollectionTarget.get(), look->first);
            SetKey(Txt_Collection_Tips, "common_lose_award", {Localized(look->second)});
        }
        SetPlain(Txt_CollectionProgress, Progress(award->collection_count));
        LevelFlowServices::Current().LoadEventAwardWidget("Sol_Award_Collection", Tran_CollectionAward.get(),
                                                          award->award);
        return true;
    }
    if (const auto pass = LevelFlowServices::Current().PassLevelAwardInReach(level)) {
        Show(Tran_BattlePass, true);
        // Set both ways because the widget is reused: a gold image left on by an earlier call has
        // to go when the award is now an item.
        if (plat::Image* gold = Img_BattlePassAwardGold.get()) gold->node().setActive(pass->IsGoldProgress);
        if (pass->IsGoldProgress) {
            SetPlain(Txt_BattlePassAwardGold, std::to_string(pass->Gold));
        } else {
            LevelFlowServices::Current().LoadEventAwardWidget(
                "Sol_Award_BattlePass", Tran_BattlePassProgressAward.get(), pass->Award);
        }
        SetPlain(Txt_BattlePassProgress, Progress(pass->Progress));
        SetKey(Txt_BattlePass_Tips, "common_lose_award", {Localized("puppypass_027")});
        return true;
    }
    // With neither award in reach the walk is over, and the false passes through
    // ShowGiveUpTipsPanel to its caller.
    return false;
}

}  // namespace m3
