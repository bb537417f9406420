#pragma once

// Sol_CityLevel: one level button of the city map: its picture, number, stars and award box by the
// level's difficulty and the player's progress. A map picture pools and refills these; a refill
// takes the new level's looks, state and award row whole.
//
// Main thread only.

#include "pages/city/CityLevelLooks.h"

#include "data/ConfigTables.h"
#include "data/UserData.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_CityLevel : public plat::Cloneable<Sol_CityLevel> {
public:
    using Handler = std::function<void(Sol_CityLevel&)>;

    static Sol_CityLevel* Initialization(const std::string& assetName, plat::Node* parent,
                                         bool setDefaultTransformInfo = true, bool active = true,
                                         const std::string& groupName = {}, bool isPermanent = false);

    void InitializeUI();  // binds the parts once
    void InitData(std::int32_t levelId, plat::Vec2 localPos);
    void LoadLevelState(LevelState state);

    std::int32_t LevelId() const { return Config_.Id; }
    const ConfigLevel& Config() const { return Config_; }
    const std::optional<ConfigStageAward>& AwardConfig() const { return AwardConfig_; }
    const std::optional<LevelData>& Data() const { return Data_; }
    const std::string& AniName() const { return Looks_.AniName; }
    LevelState State() const { return State_; }
    plat::Vec2 LocalPos() const { return _localPos; }

    Handler HandleOnLevelBtnClick;
    Handler HandleOnAwardBoxClick;

    plat::Ref<plat::Button> Btn_Level;  // on the button's own object
    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Image> Img_Bg;
    plat::Ref<plat::Node> Tran_Current;
    plat::Ref<plat::Node> Tran_Stars;
    plat::Ref<plat::Image> Img_Star1;
    plat::Ref<plat::Image> Img_Star2;
    plat::Ref<plat::Image> Img_Star3;
    plat::Ref<plat::Text> Txt_LevelId;
    plat::Ref<plat::Node> Tran_AwardBox;

private:
    void LoadUiInfo();
    void LoadPosInfo();
    void LoadStarInfo();
    void LoadLevelIdText();
    void LoadLevelState();
    void LoadAwardBoxInfo();
    void Paint(const LevelUiInfo& look);
    void OnLevelClick();
    void OnAwardBoxClick();

    ConfigLevel Config_;
    std::optional<ConfigStageAward> AwardConfig_;
    std::optional<LevelData> Data_;
    CityLevelLooks Looks_ = CityLevelLooks::ForHardLevel(0);
    LevelState State_ = LevelState::None;
    plat::Vec2 _localPos;
    plat::Ref<plat::Node> _awardBoxSkeleton;
    bool _hasLoadUI = false;
};

}  // namespace m3
