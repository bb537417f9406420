#pragma once

// CityMap: the map half of the city page: one chapter at a time as a tall stack of map pictures
// with their level buttons, the gateways to the next and previous chapters (or the coming-soon
// marker on the last one), the black mask over chapter changes and the scroll to the focus level.
// It sits over the subtree SafePanel/Tran_Map of the template Page_City_Map and talks to its page
// through ICityMapHost.
//
// Timed steps (the mask's waits) run on Tick, which the page calls every frame; the map owns them,
// so a map released mid-change leaves nothing running. The mask never stays up longer than
// kMaskLongest, whatever a background load does.
//
// Bad data gives a usable map and a log line: a focus level outside every chapter is clamped to
// 1..MaxLevelId; a chapter change naming no chapter changes nothing.
//
// Main thread only.

#include "pages/city/CityHeads.h"
#include "pages/city/CityMapLayout.h"
#include "pages/city/ICityMapHost.h"
#include "pages/city/Sol_CityEndlessMode.h"
#include "pages/city/Sol_CityLevel.h"

#include "data/ConfigTables.h"
#include "ui/overlays/Permanent_AwardPreview.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace m3::plat {
class Node;
class RectTransform;
}  // namespace m3::plat

namespace m3 {

class Sol_CityMap;
class Sol_CityMapBg;
class Sol_CityMapSpine;
class Sol_JumpChapter;
class Sol_Prop_Head_City;

class CityMap {
public:
    static constexpr int kBlackMaskOrder = 1000;
    static constexpr float kMaskTime = 0.25f;
    static constexpr float kMaskLongest = 2.0f;

    // mapRoot: the instance of Page_City_Map (its SafePanel/Tran_Map subtree is the map).
    CityMap(ICityMapHost& host, plat::Node& mapRoot);
    ~CityMap();
    CityMap(const CityMap&) = delete;
    CityMap& operator=(const CityMap&) = delete;

    // Starts listening to the chapter list's choice, the friend ranking's arrival and log-out;
    // ReleaseLevelPanelMsg (also run when the map goes) stops.
    void InitLevelPanel();
    void ReleaseLevelPanelMsg();
    void LoadLevelInfo(std::int32_t focusLevelId);
    void ChangeToChapter(std::int32_t chapterId);
    void ChangeToPreChapter();
    void ChangeToNextChapter();
    void OnReceiveChapterChange(std::optional<std::int32_t> chapterId);
    void ShowBlackMask(bool isTrue, float duration, std::function<void()> onComplete = {});
    void CheckLoadingCityBg();
    void UpdateMapUpAndDownUI(bool isUpdatePos);
    // A picture the endless panel asks for: set at once, as the map's own backgrounds are.
    void LoadBgFromDiskByData(LoadBgFromDiskData data);
    void Tick(double dt);

    // ---- The endless-mode panel on the last chapter ----
    static constexpr float kEndlessOpenMoveTime = 1.0f;
    // The event's state; by default the shell's.
    std::function<EEndlessModeActivityTimeState()> EndlessState;
    // The player's endless level and whether nothing is scored yet; by default the player's data
    // and the event's room.
    std::function<std::pair<std::int32_t, bool>()> EndlessProgress;
    // The panel's button: the level start page with its defaults, by default through UIController.
    std::function<void()> OpenEndlessEntry;
    void OnEndlessModeEnterBtnClick();
    bool EndlessShown() const;
    Sol_CityEndlessMode* EndlessPanel() const { return _solCityEndlessMode; }
    bool EndlessMoveRunning() const { return _endlessMove.has_value(); }

    plat::Vec2 GetLevelBtnPosWithLevelId(std::int32_t levelId) const;
    plat::Vec2 GetMapContentPosWithLevelId(std::int32_t levelId) const;

    // ---- Heads ----
    std::optional<plat::Vec2> CheckHeadPos(std::int32_t levelId) const;
    std::optional<plat::Vec2> CheckPreHeadPos(std::int32_t curLevelId) const;
    void RefreshAllHeads();
    void LoadMyHead();
    void LoadFriendHeads();
    void TryMoveMyHead();
    void MoveMyHead();
    void TryChangeLevelState(std::int32_t levelId, LevelState state);
    // The friends' ranking; none without a Facebook binding (then no friend shows). By default
    // the server client's list.
    std::function<std::optional<std::vector<RankData>>()> FriendRanks;
    // Asks for the ranking: the social log-in's friends and the player; by default the server
    // client's request, whose answer posts RECIVEVE_RANK_FRIEND.
    std::function<void()> RequestFriendRanks;
    void TryGetFriendHeads();
    // Opens the award page of a level's award, calling onClosed when it closes; by default UIController's.
    std::function<void(const std::string&, const std::string&, std::function<void()>)> ShowAward;
    Sol_Prop_Head_City* MyHead() const { return _myHead; }
    const std::map<std::int32_t, std::vector<Sol_Prop_Head_City*>>& FriendHeads() const {
        return _friendHeads;
    }
    bool HeadMoveRunning() const { return _moveHeadAction.has_value(); }
    static constexpr const char* kUnlockEffect = "fx_btn_unlock";  // on the level just reached
    static constexpr const char* kUnlockSound = "sfx_unlock_stage";
    static constexpr const char* kHeadInEffect = "fx_touxiang_in";  // at the up gateway, on a jump in
    plat::Node* UnlockEffect() const { return _unlockFx.get(); }
    plat::Node* HeadInEffect() const { return _headInFx.get(); }

    void OnLevelBtnClick(Sol_CityLevel& button);
    void OnLevelAwardBoxClick(Sol_CityLevel& button);
    // The preview of a level's award at a button's world position.
    static ui::PermanentAwardData AwardPreviewFor(const std::string& award, plat::Vec3 worldPos);
    std::function<void(const ui::PermanentAwardData&)> ShowAwardPreview;  // by default the overlay's
    // Opens the level start page of an unlocked level; by default through UIController.
    std::function<void(std::int32_t)> OpenLevelDetail;

    // ---- What the page and tests read ----
    const ConfigChapter* Chapter() const { return _chapterConfig; }
    std::int32_t FocusLevelId() const { return _focusLevelId; }
    std::int32_t EndLevel() const { return _endLevel; }
    const CityMapLayout* Layout() const { return _layout ? &*_layout : nullptr; }
    Sol_CityLevel* LevelButton(std::int32_t levelId) const;
    const std::map<std::int32_t, Sol_CityLevel*>& LevelButtons() const { return _levelList; }
    std::size_t ActivePictures() const { return _activePictures; }
    std::size_t PooledPictures() const { return _mapListPool.size(); }
    std::size_t OverlaysMade() const;  // over every pooled overlay holder, since the map began
    Sol_JumpChapter* UpGateway() const { return _upJumpChapter; }
    Sol_JumpChapter* DownGateway() const { return _downJumpChapter; }
    plat::Node* ComingSoon() const { return _comingSoon.get(); }
    plat::Node* Content() const;
    bool IsBlackMaskShow() const { return _isBlackMaskShow; }
    float MapScale() const { return _mapScale; }

private:
    struct Timer {
        double left;
        std::function<void()> run;
    };

    bool SetChapter(const ConfigChapter& row);
    void InitMapUpAndDown();
    void LoadMapInfo();
    void AllLevelBtnsCheck();
    void DoAllLevelCompleteCheck();
    void After(double seconds, std::function<void()> run);
    void MoveHeadEnd();
    void ShowFriendHidenHeads();
    void SetOrder(plat::Node* node, int order) const;

    ICityMapHost& _host;
    plat::Ref<plat::Node> _root;
    plat::Ref<plat::Node> _content;
    plat::Ref<plat::Node> _mapBg, _mapSpine, _mapLevel, _endless, _jumpBtns;
    const ConfigChapter* _chapterConfig = nullptr;
    std::int32_t _focusLevelId = 1;
    std::int32_t _endLevel = 1;
    float _mapScale = 1.0f;
    std::optional<CityMapLayout> _layout;
    std::vector<Sol_CityMap*> _mapListPool;
    std::vector<Sol_CityMapSpine*> _mapSpineListPool;
    std::vector<Sol_CityMapBg*> _mapBgListPool;
    std::size_t _activePictures = 0;
    std::map<std::int32_t, Sol_CityLevel*> _levelList;
    struct EndlessMove {
        CityActionData action;
        plat::Vec2 from, to;
        double time = 0.0;
    };
    void FinishEndlessMove();
    plat::Vec2 EndlessPanelScrollTarget() const;

    Sol_CityEndlessMode* _solCityEndlessMode = nullptr;
    std::optional<EndlessMove> _endlessMove;
    Sol_JumpChapter* _upJumpChapter = nullptr;
    Sol_JumpChapter* _downJumpChapter = nullptr;
    plat::Ref<plat::Node> _comingSoon;
    bool _isBlackMaskShow = false;
    double _maskShownFor = 0.0;
    std::vector<Timer> _timers;
    plat::Ref<plat::Node> _headMine, _headFriends;
    Sol_Prop_Head_City* _myHead = nullptr;
    std::map<std::int32_t, std::vector<Sol_Prop_Head_City*>> _friendHeads;
    std::vector<Sol_Prop_Head_City*> _friendHidenHeads;
    std::vector<std::pair<Sol_Prop_Head_City*, double>> _growing;  // hidden friends growing back
    std::optional<CityActionData> _moveHeadAction;
    plat::Ref<plat::Node> _unlockFx, _headInFx;
    bool _inputBlocked = false;
    std::uint64_t _maskSerial = 0;  // a later mask call overrides an earlier one's hide
    bool _listening = false;
};

}  // namespace m3
