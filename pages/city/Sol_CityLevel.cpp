/*
 * Fills one level button from the level table, the award table and the player's data. InitData
 * copies the rows it needs and then runs the private Load steps in a fixed order, choosing the
 * looks first and applying them after. The button can be refilled for another level, so each pass
 * replaces the copies but keeps the bound parts and the award box skeleton. Clicks go to the two
 * public handlers with the button itself as argument.
 */
#include "pages/city/Sol_CityLevel.h"

#include "pages/rewards/SolWidget.h"
#include "pages/rewards/WidgetLook.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

constexpr const char* kAwardBoxSkeleton = "spine_ui_guankalibaodaiji";
constexpr const char* kBreathClip = "Sol_CityLevel_tran_ani_click_ani";

}  // namespace

Sol_CityLevel* Sol_CityLevel::Initialization(const std::string& assetName, plat::Node* parent,
                                             bool setDefaultTransformInfo, bool active,
                                             const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_CityLevel>(assetName, parent, setDefaultTransformInfo, active,
                                                    groupName, isPermanent);
}

void Sol_CityLevel::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    if (plat::Button* own = node().getComponent<plat::Button>()) {
        Btn_Level = plat::Ref<plat::Button>(*own);
        own->onClick().add(plat::Delegate<>::bind(*this, &Sol_CityLevel::OnLevelClick));
    }
    Tran_Ani = SolWidget::PartNode(node(), "Tran_Ani");
    Img_Bg = SolWidget::Part<plat::Image>(node(), "Tran_Ani/Img_Bg");
    Tran_Current = SolWidget::PartNode(node(), "Tran_Ani/Tran_Current");
    Tran_Stars = SolWidget::PartNode(node(), "Tran_Ani/Tran_Stars");
    Img_Star1 = SolWidget::Part<plat::Image>(node(), "Tran_Ani/Tran_Stars/Img_Star1");
    Img_Star2 = SolWidget::Part<plat::Image>(node(), "Tran_Ani/Tran_Stars/Img_Star2");
    Img_Star3 = SolWidget::Part<plat::Image>(node(), "Tran_Ani/Tran_Stars/Img_Star3");
    Txt_LevelId = SolWidget::Part<plat::Text>(node(), "Tran_Ani/Txt_LevelId");
    Tran_AwardBox = SolWidget::PartNode(node(), "Tran_Ani/Tran_AwardBox");
    if (plat::Node* box = Tran_AwardBox.get())
        if (plat::Button* button = box->getComponent<plat::Button>())
            button->onClick().add(plat::Delegate<>::bind(*this, &Sol_CityLevel::OnAwardBoxClick));
}

void Sol_CityLevel::InitData(std::int32_t levelId, plat::Vec2 localPos) {
    const ConfigLevel* row = ConfigUtil::ConfigLevelData().Find(levelId);
    // Falling back to a default row clears what a previous level left in Config_.
    Config_ = row ? *row : ConfigLevel{};
    Config_.Id = levelId;  // a level without a row still shows its number
    if (!row) LogUtil::LogError("Sol_CityLevel: no level row " + std::to_string(levelId));
    UserDataManager* user = UserDataManager::instance();
    const LevelData* data = user ? user->GetLevelData(levelId) : nullptr;
    // This is a snapshot: progress made later shows only after another InitData. A level without a
    // record gets an empty Data_, which counts as zero stars.
    Data_ = data ? std::optional<LevelData>(*data) : std::nullopt;
    _localPos = localPos;
    // Config_ and Data_ must be set before this point. LoadUiInfo comes first because
    // LoadLevelState paints from Looks_; run later, a reused button would take the previous
    // level's colours and picture.
    LoadUiInfo();
    LoadPosInfo();
    LoadStarInfo();
    LoadLevelIdText();
    LoadLevelState();
    LoadAwardBoxInfo();
}

void Sol_CityLevel::LoadUiInfo() {
    Looks_ = CityLevelLooks::ForHardLevel(Config_.HardLevel);
}

void Sol_CityLevel::LoadPosInfo() {
    SolWidget::SetLocalPosition(node(), {_localPos.x, _localPos.y, 0.0f});
}

void Sol_CityLevel::LoadStarInfo() {
    const std::int32_t stars = Data_ ? Data_->StarCount : 0;
    const plat::Ref<plat::Image>* images[] = {&Img_Star1, &Img_Star2, &Img_Star3};
    // Each image stands for a whole count, not for one star: a count of 2 shows Img_Star2 alone,
    // and 0 hides all three.
    for (int i = 0; i < 3; ++i)
        if (plat::Image* image = images[i]->get()) image->node().setActive(stars == i + 1);
}

void Sol_CityLevel::LoadLevelIdText() {
    if (plat::Text* text = Txt_LevelId.get())
        DisplayExtensions::SetSimpleStr(*text, std::to_string(Config_.Id));
}

void Sol_CityLevel::LoadLevelState() {
    UserDataManager* user = UserDataManager::instance();
    // Without user data the state is worked out as for a player with level 1 unlocked and neither
    // flag set.
    const std::int32_t unlocked = user ? user->GetUserData().MaxUnlockLevelId() : 1;
    const bool allPassed = user && user->CheckIsAllLevelPassed();
    const bool headMoves = user && user->GetNeedMoveHeadFlag();
    LoadLevelState(CityLevelStateFor(Config_.Id, unlocked, allPassed, headMoves));
}

void Sol_CityLevel::Paint(const LevelUiInfo& look) {
    WidgetLook::SetSprite(Img_Bg.get(), look.SpriteName);
    WidgetLook::Paint(Txt_LevelId.get(), look.TextColor, look.OutlineColor);
}

void Sol_CityLevel::LoadLevelState(LevelState state) {
    State_ = state;
    plat::Button* button = Btn_Level.get();
    switch (state) {
        case LevelState::Breath:
            if (plat::Node* box = Tran_AwardBox.get()) box->setActive(false);
            Paint(Looks_.Unlock);
            if (button) button->setInteractable(true);
            if (plat::Node* ani = Tran_Ani.get()) AnimationHelper::PlayAnimation(ani, kBreathClip);
            return;
        case LevelState::Unlock: {
            UserDataManager* user = UserDataManager::instance();
            // The loss count is -1 when there is no user data. CityLevelIsGold gets it together
            // with the star count and decides only the look; State_ remains Unlock.
            const std::int32_t losses = user ? user->GetLevelLossCount(Config_.Id) : -1;
            const bool gold = CityLevelIsGold(losses, Data_ ? Data_->StarCount : 0);
            Paint(gold ? Looks_.Gold : Looks_.Unlock);
            if (button) button->setInteractable(true);
            return;
        }
        case LevelState::Lock:
            Paint(Looks_.Lock);
            if (button) button->setInteractable(false);
            return;
        case LevelState::None:
        // Gold is drawn as a look of an unlocked level, so as a state it ends in the error log
        // like None, with picture and button left as they were.
        case LevelState::Gold: break;
    }
    LogUtil::LogError("关卡状态错误 " + std::to_string(static_cast<int>(state)));
}

void Sol_CityLevel::LoadAwardBoxInfo() {
    const ConfigStageAward* award = ConfigUtil::ConfigStageAwardData().Find(Config_.Id);
    plat::Node* box = Tran_AwardBox.get();
    if (!award) {
        // A reused button must not keep the previous level's award.
        AwardConfig_.reset();
        if (box) box->setActive(false);
        return;
    }
    AwardConfig_ = *award;
    if (!box) return;
    box->setActive(true);
    // The skeleton is kept across refills, and a new one is made only when none is alive. The clip
    // is chosen on every fill: icon "2" plays breath_zi, any other value breath_huang.
    if (!_awardBoxSkeleton.alive())
        if (plat::Node* made = SolWidget::LoadTemplate(kAwardBoxSkeleton, box, {}, false))
            _awardBoxSkeleton = plat::Ref<plat::Node>(*made);
    if (plat::Node* skeleton = _awardBoxSkeleton.get())
        AnimationHelper::PlayGraphicSpine(skeleton, award->Icon == "2" ? "breath_zi" : "breath_huang", true);
}

void Sol_CityLevel::OnLevelClick() {
    if (HandleOnLevelBtnClick) HandleOnLevelBtnClick(*this);
}

void Sol_CityLevel::OnAwardBoxClick() {
    if (HandleOnAwardBoxClick) HandleOnAwardBoxClick(*this);
}

}  // namespace m3
