#pragma once

// Sol_GiveUpTips: what giving up a level would throw away, shown step by step: the owner page's
// own message first, then the event progress that would be lost (one row each), then an event
// reward that was within reach. Each ShowGiveUpTipsPanel moves on to the next step that has
// something to show; when none is left the owner gives up. The continue offer also hands it its
// items, whose move booster's picture and moves the offer animates.
//
// Main thread only.

#include "data/UserData.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Target_Resurgence;

struct SolGiveUpTipsData {
    std::string PageName;                       // "Page_GiveUpConfirm" or "Page_BattleResurgence"
    std::vector<Award> BattleResurgenceAwards;  // the continue offer's items
};

class Sol_GiveUpTips : public plat::Cloneable<Sol_GiveUpTips> {
public:
    enum class EQuitType : std::int32_t { Default = 0, CollectTarget = 1, ClaimAward = 2, Max = 3 };

    static constexpr std::int32_t MAX_BALLOONS = 3;  // pool objects Tran_BalloonDog_1..3
    static constexpr float WIDE_SPACING = 180.0f;    // up to three rows
    static constexpr float NARROW_SPACING = 100.0f;  // four or more

    static Sol_GiveUpTips* Initialization(const std::string& assetName, plat::Node* parent,
                                          bool setDefaultTransformInfo = true, bool active = true,
                                          const std::string& groupName = {}, bool isPermanent = false);
    // The extra moves a continue-offer item brings: 0 for an item that is not a move booster.
    static std::int32_t StepsOfProp(const std::string& propId);

    void InitializeUI();  // binds the parts once; the step back to Default
    void InitData(const SolGiveUpTipsData& data);
    // The next step with something to show, shown; false when nothing is left.
    bool ShowGiveUpTipsPanel();

    EQuitType NextQuitType() const { return _nextQuitType; }
    plat::Image* GetStepsImage() const { return _stepsImage.get(); }
    std::int32_t GetStepsCount() const { return _stepsCount; }
    std::int32_t TargetCount() const { return _targetCount; }  // row slots in use
    std::int32_t LossRowCount() const { return _lossRows; }    // rows of the last loss list
    const std::vector<std::string>& LossKeys() const { return _lossKeys; }

    plat::Ref<plat::Node> Tran_GiveUpConfirm;
    plat::Ref<plat::Node> Tran_BattleResurgence;
    plat::Ref<plat::Text> Txt_Tips;
    plat::Ref<plat::Node> Tran_BattleResurgenceIcons;
    plat::Ref<plat::Node> Tran_Action;
    plat::Ref<plat::Text> Txt_Action_Tips;
    plat::Ref<plat::Node> Tran_ActiontList;
    plat::Ref<plat::Node> Tran_ActiontListPool;
    plat::Ref<plat::Node> Tran_FireBalloon;
    plat::Ref<plat::Node> Tran_BalloonDog_1;
    plat::Ref<plat::Node> Tran_BalloonDog_2;
    plat::Ref<plat::Node> Tran_BalloonDog_3;
    plat::Ref<plat::Node> Tran_Collection;
    plat::Ref<plat::Text> Txt_Collection_Tips;
    plat::Ref<plat::Image> Img_CollectionTarget;
    plat::Ref<plat::Node> Tran_CollectionAward;
    plat::Ref<plat::Text> Txt_CollectionProgress;
    plat::Ref<plat::Node> Tran_BattlePass;
    plat::Ref<plat::Text> Txt_BattlePass_Tips;
    plat::Ref<plat::Image> Img_Target;
    plat::Ref<plat::Text> Txt_BattlePassProgress;
    plat::Ref<plat::Node> Tran_Award;
    plat::Ref<plat::Image> Img_BattlePassAwardGold;
    plat::Ref<plat::Text> Txt_BattlePassAwardGold;
    plat::Ref<plat::Node> Tran_BattlePassProgressAward;

private:
    bool ShowQuitPanel_CollectTarget();
    bool ShowQuitPanel_CollectAward();
    void HideAllGroups();
    void ResetLossList();
    Sol_Target_Resurgence* NextSlot();

    EQuitType _nextQuitType = EQuitType::Default;
    SolGiveUpTipsData _data;
    plat::Ref<plat::Image> _stepsImage;
    std::int32_t _stepsCount = 0;
    std::int32_t _targetCount = 0;
    std::int32_t _lossRows = 0;
    std::vector<std::string> _lossKeys;
    bool _hasLoadUI = false;
};

}  // namespace m3
