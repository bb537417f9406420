/*
 * Shows one chapter of the city map at a time, with its pictures, level buttons, gateways,
 * end-of-map panel and heads. A chapter load runs SetChapter, which computes the layout, then
 * LoadMapInfo, which fills pooled nodes and rebuilds the level-to-button table, then
 * AllLevelBtnsCheck. The heads read that layout and table, so refreshing them is of use only after
 * a load. Work that has to wait its turn is queued with the host as city actions, which must be
 * completed for the queue to go on. Timers, the endless-mode scroll and the heads' steps advance
 * in Tick.
 */
#include "pages/city/CityMap.h"

#include "pages/city/CityEffect.h"
#include "pages/city/CityLevelLooks.h"
#include "pages/city/Sol_CityEndlessMode.h"
#include "pages/city/Sol_CityMap.h"
#include "pages/city/Sol_JumpChapter.h"
#include "pages/city/Sol_Prop_Head_City.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/TeamWidgets.h"
#include "shell/ChapterHelper.h"
#include "shell/ShellServices.h"
#include "shell/UIController.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_AwardPreview.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/CityMarkKeys.h"
#include "core/storage/LiveEventKeys.h"
#include "core/storage/SettingsKeys.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <any>
#include <string_view>
#include <utility>

namespace m3 {

namespace {

// Orders below and above the page's own, from back to front.
constexpr int kBgOrder = -50;
// These are offsets to the host's sorting order. With the page at 100 the level buttons (-48) are
// drawn at 52 and the heads (-42) at 58, above them.
constexpr int kContentOrder = -49;
constexpr int kSpineOrder0 = -49;
constexpr int kStageOrder = -48;
constexpr int kSpineOrder1 = -47;
constexpr int kJumpOrder = -46;
constexpr int kHeadOrder = -42;
constexpr int kSpineOrder2 = -40;
constexpr int kComingsoonOrder = -38;
constexpr int kEndlessModeOrder = -30;

// The defaults are what the map works with while there is no user data: level 1 is open and no
// head move is waiting.
struct Progress {
    std::int32_t maxUnlock = 1;
    bool headMoves = false;
};

// Read anew at each call and not cached, because MoveMyHead and RefreshAllHeads clear the move
// flag while the map is up.
Progress progress() {
    UserDataManager* user = UserDataManager::instance();
    if (!user) return {};
    return {user->GetUserData().MaxUnlockLevelId(), user->GetNeedMoveHeadFlag()};
}

plat::Vec2 anchored(const plat::Node& node) {
    const plat::RectTransform* rect = node.getComponent<plat::RectTransform>();
    return rect ? rect->anchoredPosition() : plat::Vec2{};
}

// Accepts a null parent and an index past the end, so optional parts of the page can be passed in
// without a check.
plat::Node* childOrNull(plat::Node* parent, std::size_t index) {
    return parent && index < parent->childCount() ? &parent->child(index) : nullptr;
}

// Returns entry i, growing the pool by binding child i of the layer if it exists, else by loading
// the template. The pool grows only at its end, so callers ask for 0, 1, 2 and so on in order to
// keep entry i on child i. The result can be null.
template <class T>
T* pooled(std::vector<T*>& pool, std::size_t i, plat::Node* layer, const char* templateName) {
    if (i < pool.size()) return pool[i];
    T* made = nullptr;
    if (plat::Node* existing = childOrNull(layer, i)) {
        made = T::Bind(*existing);
    } else if (layer) {
        made = T::Initialization(templateName, layer);
    }
    if (made) pool.push_back(made);
    return made;
}

}  // namespace

// The hooks assigned here are defaults over the global services. They look the service up when
// called instead of capturing it, so one that is created later or already gone is coped with at
// that moment.
CityMap::CityMap(ICityMapHost& host, plat::Node& mapRoot) : _host(host), _root(mapRoot) {
    OpenLevelDetail = [](std::int32_t levelId) {
        UIController* controller = UIController::instance();
        if (!controller) {
            LogUtil::LogError("CityMap: no UIController to open level " + std::to_string(levelId));
            return;
        }
        controller->ShowLevelDetail(levelId, false, {}, false, "Sol_CityLevel");
    };
    // Without the controller or its service function the state is None, which EndlessShown treats
    // as no panel.
    EndlessState = [] {
        const UIController* controller = UIController::instance();
        return controller && controller->Services().GetEndlessModeActivityTimeState
                   ? controller->Services().GetEndlessModeActivityTimeState()
                   : EEndlessModeActivityTimeState::None;
    };
    // Yields the endless-mode level and whether the player has no score yet. A missing record or
    // room counts as score 0, so the second value is then true.
    EndlessProgress = [] {
        const UserDataManager* user = UserDataManager::instance();
        const HttpWrapper* http = HttpWrapper::instance();
        const auto& record = http ? http->EndlessModeActivityInfo : nullptr;
        const std::int32_t score = record && record->room ? record->room->GetSelfScore() : 0;
        return std::pair<std::int32_t, bool>{user ? user->GetEndlessModeLv() : 0, score <= 0};
    };
    // An empty optional means that no ranking is at hand: LoadFriendHeads then shows no friends,
    // and TryGetFriendHeads goes on to request the list.
    FriendRanks = []() -> std::optional<std::vector<RankData>> {
        const HttpWrapper* http = HttpWrapper::instance();
        if (!http || !SettingsKeys::IsBindFB()) return std::nullopt;
        return http->RankFriendListData;
    };
    RequestFriendRanks = [] {
        if (HttpWrapper* http = HttpWrapper::instance()) http->RequestGetFacebookFriendRank();
    };
    OpenEndlessEntry = [] {
        if (UIController* controller = UIController::instance()) controller->ShowLevelDetail();
    };
    const auto part = [&](const char* path) { return SolWidget::PartNode(mapRoot, path); };
    _content = part("SafePanel/Tran_Map/Scrr_Map/Viewport/Tran_MapContent");
    const char* layer = "SafePanel/Tran_Map/Scrr_Map/Viewport/Tran_MapContent/Tran_MapLayer/";
    _mapBg = part((std::string(layer) + "Tran_MapBg").c_str());
    _mapSpine = part((std::string(layer) + "Tran_MapSpine").c_str());
    _mapLevel = part((std::string(layer) + "Tran_MapLevel").c_str());
    _endless = part((std::string(layer) + "Tran_EndlessMode").c_str());
    _jumpBtns = part((std::string(layer) + "Tran_JumpBtns").c_str());
    _headMine = part((std::string(layer) + "Tran_HeadMine").c_str());
    _headFriends = part((std::string(layer) + "Tran_HeadFriends").c_str());
    ShowAwardPreview = [](const ui::PermanentAwardData& data) {
        if (ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance())
            preview->Show(&data);
    };
    // Keeps the root as a reference that can turn empty, because the hook may be called after the
    // node is gone. If no window can be opened, onClosed runs at once, since a city action waits
    // for it and the queue would stall otherwise.
    ShowAward = [root = plat::Ref<plat::Node>(mapRoot)](const std::string& award, const std::string& icon,
                                                        std::function<void()> onClosed) {
        UIController* controller = UIController::instance();
        plat::Node* owner = root.get();
        if (!controller || !owner) {
            onClosed();
            return;
        }
        const ERibbonType ribbon = icon == "1"   ? ERibbonType::Hong
                                   : icon == "2" ? ERibbonType::Zi
                                                 : ERibbonType::None;
        controller->ShowAwardWindow(
            award, ui::WindowCallback::bind(*owner, "CityMap.AwardClosed", std::move(onClosed)), 1.0f,
            ribbon);
    };
}

// Ends what the map still owes others. The message handlers capture this, so they are removed
// first. Then a running head move or endless-mode scroll gives input back and completes its
// action, without which the host's queue would wait for a map that no longer exists.
CityMap::~CityMap() {
    ReleaseLevelPanelMsg();
    // A map released mid-move gives input back and ends its action.
    if (_moveHeadAction) MoveHeadEnd();
    if (_endlessMove) {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(false);
        // Copied out first, because reset() destroys the stored action that still has to be
        // completed.
        CityActionData done = _endlessMove->action;
        _endlessMove.reset();
        _host.CompleteCityAction(done);
    }
}

// Null for a level without a button on the chapter shown. Buttons are pooled and take other levels
// on the next LoadMapInfo, so look one up again instead of keeping the pointer.
Sol_CityLevel* CityMap::LevelButton(std::int32_t levelId) const {
    const auto found = _levelList.find(levelId);
    return found == _levelList.end() ? nullptr : found->second;
}

std::size_t CityMap::OverlaysMade() const {
    std::size_t made = 0;
    for (const Sol_CityMapSpine* spine : _mapSpineListPool) made += spine ? spine->OverlaysMade() : 0;
    return made;
}

plat::Node* CityMap::Content() const {
    return _content.get();
}

void CityMap::SetOrder(plat::Node* node, int order) const {
    // With its own raycaster: the buttons and the scroll view's drag must still reach through.
    if (node) CityCanvasAt(*node, _host.SortingOrder() + order);
}

namespace {
const char* const kCityMapMessages[] = {"GET_CITY_CHAPTER_CHANGED", "RECIVEVE_RANK_FRIEND", "LOG_OUT"};
}  // namespace

// May be called again: the listeners are added once, guarded by _listening, while the scale, the
// mask and the gateways are set up afresh from the current canvas.
void CityMap::InitLevelPanel() {
    if (!_listening) {
        _listening = true;
        for (const char* name : kCityMapMessages)
            MessageDispatcher::AddListener(
                name, MessageHandler::Keyed(this, name, [this, name](const IMessage& m) {
                    // Both other messages lead to the same reload. LoadFriendHeads clears the
                    // heads first and asks FriendRanks what is left to show, so a log-out needs no
                    // path of its own.
                    if (std::string_view(name) != "GET_CITY_CHAPTER_CHANGED") {
                        LoadFriendHeads();
                        return;
                    }
                    // The pointer form of any_cast gives null for a payload of another type
                    // instead of throwing. OnReceiveChapterChange logs that case.
                    const auto* id = std::any_cast<std::int32_t>(&m.Data);
                    OnReceiveChapterChange(id ? std::optional<std::int32_t>(*id) : std::nullopt);
                }));
    }
    const plat::Vec2 canvas = _host.RootCanvasSize();
    _mapScale = canvas.x / CityMapLayout::kPictureWidth;
    // Written as a negated comparison so that NaN is caught along with zero and negative widths.
    // Later code divides by this scale.
    if (!(_mapScale > 0.0f)) {
        LogUtil::LogError("CityMap: the root canvas has no width; the map is drawn at scale 1");
        _mapScale = 1.0f;
    }
    if (plat::Node* mask = _host.LoadingMask()) {
        mask->setActive(false);
        SetOrder(mask, kBlackMaskOrder);
        // Takes the larger of the two ratios and never less than 1. A canvas of 1080 by 2400 gives
        // 0.75 and about 1.028, so the mask is scaled by 1.028 both ways.
        const float scale = std::max(std::max(canvas.x / 1440.0f, 1.0f), canvas.y / 2335.0f);
        mask->transform().setLocalScale({scale, scale, scale});
    }
    SetOrder(_content.get(), kContentOrder);
    InitMapUpAndDown();
}

// Listeners are matched by the key made of this and the message name, so the empty handler passed
// here only carries that key. Changing the key in InitLevelPanel means changing it here too.
void CityMap::ReleaseLevelPanelMsg() {
    if (!_listening) return;
    _listening = false;
    for (const char* name : kCityMapMessages)
        MessageDispatcher::RemoveListener(name, MessageHandler::Keyed(this, name, [](const IMessage&) {}));
}

// Keeps the address of the row, which therefore has to live in the config tables and not in a
// temporary. Nothing on screen changes yet: LoadMapInfo draws from the layout made here.
bool CityMap::SetChapter(const ConfigChapter& row) {
    _chapterConfig = &row;
    _endLevel = std::min(row.EndLevel, ChapterHelper::MaxLevelId());
    _layout.emplace(CityMapLayout::Make(row, row, ChapterHelper::MaxLevelId(), ChapterHelper::MaxChapterId(),
                                        ChapterHelper::MapInfos()));
    _endLevel = _layout->chapter().EndLevel;
    return true;
}

void CityMap::LoadLevelInfo(std::int32_t focusLevelId) {
    LogUtil::Log("LoadLevelInfo!!!");
    // At least 1, so that the range stays valid for std::clamp even when no levels are configured.
    const std::int32_t last = std::max(1, ChapterHelper::MaxLevelId());
    if (focusLevelId < 1 || focusLevelId > last) {
        LogUtil::LogError("CityMap: focus level " + std::to_string(focusLevelId) + " is outside 1.." +
                          std::to_string(last) + "; clamped");
        focusLevelId = std::clamp(focusLevelId, 1, last);
    }
    _focusLevelId = focusLevelId;
    const ConfigChapter* row = ChapterHelper::GetChapterCongfigWithLevelId(focusLevelId);
    // No chapter holds the level: fall back to the chapter with the lowest id, whatever the order
    // of the table.
    if (!row) {
        for (const ConfigChapter& any : ConfigUtil::ConfigChapterData())
            if (!row || any.Id < row->Id) row = &any;
    }
    if (!row) {
        LogUtil::LogError("CityMap: there are no chapters to show");
        return;
    }
    SetChapter(*row);
    // Binds and hides the gateways before LoadMapInfo, whose last step places them and switches
    // the needed ones on. In the opposite order they would end up hidden.
    InitMapUpAndDown();
    LoadMapInfo();
    AllLevelBtnsCheck();
    DoAllLevelCompleteCheck();
}

// Relies on the child order under the jump buttons: 0 is the way up, 1 the way down, 2 the
// coming-soon sign. All of them, and the endless-mode panel, are left inactive, and
// UpdateMapUpAndDownUI decides which to show.
void CityMap::InitMapUpAndDown() {
    plat::Node* up = childOrNull(_jumpBtns.get(), 0);
    plat::Node* down = childOrNull(_jumpBtns.get(), 1);
    plat::Node* soon = childOrNull(_jumpBtns.get(), 2);
    _upJumpChapter = up ? Sol_JumpChapter::Bind(*up) : nullptr;
    _downJumpChapter = down ? Sol_JumpChapter::Bind(*down) : nullptr;
    if (soon) Sol_Comingsoon::Bind(*soon);
    _comingSoon = soon ? plat::Ref<plat::Node>(*soon) : plat::Ref<plat::Node>();
    if (plat::Node* panel = childOrNull(_endless.get(), 0)) {
        panel->setActive(true);
        _solCityEndlessMode = Sol_CityEndlessMode::Bind(*panel);
        // The panel's background requests come back through the map, so that the black mask is
        // checked once the panel has its background name.
        _solCityEndlessMode->InitData(
            _host.SortingOrder() + kEndlessModeOrder,
            [this](LoadBgFromDiskData data) { LoadBgFromDiskByData(std::move(data)); });
        _solCityEndlessMode->HandleBtnClick = [this] { OnEndlessModeEnterBtnClick(); };
        panel->setActive(false);
        panel->setName("cityEndlessMode");
    } else {
        _solCityEndlessMode = nullptr;
    }
    if (soon) {
        SetOrder(soon, kStageOrder);
        soon->setActive(false);
        soon->setName("comingSoon");
    }
    if (up) {
        up->setActive(false);
        up->setName("upJumpChapter");
    }
    if (down) {
        down->setActive(false);
        down->setName("downJumpChapter");
    }
}

// Redraws the chapter from the current layout using pooled nodes. All pooled pictures are hidden
// first because the new chapter may need fewer: going from five pictures to three leaves the last
// two hidden. The level table is emptied too, as the same buttons are about to stand for other
// levels.
void CityMap::LoadMapInfo() {
    LogUtil::Log("LoadMapInfo!!!");
    if (!_layout || !_chapterConfig) return;
    const CityMapLayout& layout = *_layout;
    _levelList.clear();
    const int count = layout.PictureCount();
    for (Sol_CityMap* map : _mapListPool) {
        map->node().setActive(false);
        map->node().setName("ChapterMap_empty");
    }
    for (Sol_CityMapSpine* spine : _mapSpineListPool) {
        spine->node().setActive(false);
        spine->node().setName("ChapterMapSpine_empty");
    }
    for (Sol_CityMapBg* bg : _mapBgListPool) {
        bg->node().setActive(false);
        bg->node().setName("ChapterMapBg_empty");
    }
    const ConfigChapterDetail* detail = _chapterConfig->ChapterDetail();
    const int spineOrder = detail ? detail->SpineOrder : 0;
    // The chapter chooses how far forward its spines are drawn: 0 puts them behind the level
    // buttons (-49 against -48), 1 in front of the buttons but behind the heads (-47), 2 or more
    // in front of the heads as well (-40).
    SetOrder(_mapSpine.get(), spineOrder > 1 ? kSpineOrder2 : spineOrder == 1 ? kSpineOrder1 : kSpineOrder0);
    SetOrder(_mapLevel.get(), kStageOrder);
    SetOrder(_mapBg.get(), kBgOrder);
    SetOrder(_headMine.get(), kHeadOrder);
    SetOrder(_headFriends.get(), kHeadOrder);
    const std::string id = std::to_string(_chapterConfig->Id);
    _activePictures = 0;
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const float centre = layout.PictureCentreY(i);
        const std::string suffix = id + "_" + std::to_string(i);
        if (Sol_CityMap* map = pooled(_mapListPool, index, _mapLevel.get(), "Sol_CityMap")) {
            map->node().setName("ChapterMap_" + suffix);
            map->node().setActive(true);
            SolWidget::SetLocalPosition(map->node(), {0.0f, centre, 0.0f});
            map->HandleOnLevelBtnClick = [this](Sol_CityLevel& b) { OnLevelBtnClick(b); };
            map->HandleOnAwardBoxClick = [this](Sol_CityLevel& b) { OnLevelAwardBoxClick(b); };
            const auto [first, lastLevel] = layout.PictureLevels(i);
            map->InitData(layout.chapter().Slots, first, lastLevel);
            // Gathers the buttons of all pictures in one table, which LevelButton,
            // AllLevelBtnsCheck and the head code search by level id.
            for (const auto& [level, button] : map->LevelItems()) _levelList[level] = button;
            ++_activePictures;
        }
        if (Sol_CityMapSpine* spine = pooled(_mapSpineListPool, index, _mapSpine.get(), "Sol_CityMapSpine")) {
            spine->node().setName("ChapterMapSpine_" + suffix);
            spine->node().setActive(true);
            SolWidget::SetLocalPosition(spine->node(), {0.0f, centre, 0.0f});
            spine->InitData(detail ? detail->CitySpineName : std::string());
        }
        if (Sol_CityMapBg* bg = pooled(_mapBgListPool, index, _mapBg.get(), "Sol_CityMapBg")) {
            bg->node().setName("ChapterMapBg_" + suffix);
            bg->node().setActive(true);
            SolWidget::SetLocalPosition(bg->node(), {0.0f, centre, 0.0f});
            bg->InitData(detail ? detail->CityBgName : std::string());
        }
    }
    // The background is on every picture now, loaded or not: the mask may go.
    CheckLoadingCityBg();
    UpdateMapUpAndDownUI(true);
}

// Sizes and scrolls the content, then shows what belongs at the chapter's two ends. The size is
// set before the scroll because both scroll targets read the height back from the content's rect.
// With isUpdatePos false the player's scroll position is kept.
void CityMap::UpdateMapUpAndDownUI(bool isUpdatePos) {
    if (!_layout || !_chapterConfig) return;
    const CityMapLayout& layout = *_layout;
    const plat::Vec2 canvas = _host.RootCanvasSize();
    const bool endless = EndlessShown();
    const float height = layout.ContentHeight(endless, _host.IsCollectionBarShown(), canvas.y);
    if (plat::Node* content = _content.get()) {
        if (plat::RectTransform* rect = content->getComponent<plat::RectTransform>())
            rect->setSizeDelta({CityMapLayout::kPictureWidth, height});
        content->transform().setLocalScale({_mapScale, _mapScale, 1.0f});
        const bool moveShown = endless && LiveEventKeys::GetEndlessModeIsOpenMove();
        if (isUpdatePos) {
            // Once the opening scroll has been played the map opens at the endless-mode panel.
            // Before that it opens at the focus level, and the scroll to the panel is queued
            // below.
            const plat::Vec2 target =
                moveShown ? EndlessPanelScrollTarget() : GetMapContentPosWithLevelId(_focusLevelId);
            SolWidget::SetLocalPosition(*content, {target.x, target.y, 0.0f});
        }
        if (endless && !moveShown && !_endlessMove) {
            _host.AddCityAction(CityActionData(
                ECityActionId::EndlessModeOpenMove, ECityActionType::Normal, [this](CityActionData& action) {
                    LiveEventKeys::SetEndlessModeIsOpenMove(true);
                    // Checked again when the action starts, since the chapter or the activity may
                    // have changed while it sat in the queue. If so, the action completes without
                    // a scroll.
                    const bool stillThere = _layout && _layout->chapter().IsLast &&
                                            EndlessState() == EEndlessModeActivityTimeState::NoJoin;
                    plat::Node* c = _content.get();
                    if (!stillThere || !c) {
                        _host.CompleteCityAction(action);
                        return;
                    }
                    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
                        windows->BlockInteract(true);
                    // From here Tick drives the scroll, and FinishEndlessMove or the destructor
                    // gives input back and ends the action.
                    _endlessMove = EndlessMove{action, anchored(*c), EndlessPanelScrollTarget(), 0.0};
                }));
        }
    }
    const ConfigChapterDetail* detail = _chapterConfig->ChapterDetail();
    const auto offset = [&](int x, int y) {
        return detail ? plat::Vec2{static_cast<float>(x), static_cast<float>(y)} : plat::Vec2{};
    };
    const bool last = layout.chapter().IsLast;
    // Both are hidden first because the chapter shown before may have been the last one. At most
    // one of them is switched on again below.
    if (plat::Node* soon = _comingSoon.get()) soon->setActive(false);
    if (_solCityEndlessMode) _solCityEndlessMode->node().setActive(false);
    if (Sol_JumpChapter* up = _upJumpChapter) {
        up->node().setActive(!last);
        if (!last) {
            const plat::Vec2 at = layout.UpGatewayPos(
                offset(detail ? detail->GatewayUpOffsetX : 0, detail ? detail->GatewayUpOffsetY : 0));
            SolWidget::SetLocalPosition(up->node(), {at.x, at.y, 0.0f});
            up->InitData(_host.SortingOrder() + kJumpOrder, [this] { ChangeToNextChapter(); });
            // The way up opens once a level beyond this chapter is unlocked: with end level 20 it
            // stays shut at 20 and opens at 21.
            if (plat::Button* button = up->Btn_JumpChapter.get())
                button->setInteractable(_endLevel < progress().maxUnlock);
        }
    }
    if (last && endless) {
        if (Sol_CityEndlessMode* panel = _solCityEndlessMode) {
            panel->node().setActive(true);
            const plat::Vec2 at = layout.EndlessPanelPos();
            SolWidget::SetLocalPosition(panel->node(), {at.x, at.y, 0.0f});
            // Cancels the content's own scale so that the panel keeps its size on the canvas: a
            // map scale of 0.5 is answered with 2.
            panel->node().transform().setLocalScale({1.0f / _mapScale, 1.0f / _mapScale, 1.0f});
            const auto [level, noScore] =
                EndlessProgress ? EndlessProgress() : std::pair<std::int32_t, bool>{};
            panel->UpdateUI(EndlessState(), level, noScore);
        }
    } else if (last) {
        if (plat::Node* soon = _comingSoon.get()) {
            const plat::Vec2 at = layout.ComingSoonPos(
                offset(detail ? detail->ComingsoonOffsetX : 0, detail ? detail->ComingsoonOffsetY : 0));
            SolWidget::SetLocalPosition(*soon, {at.x, at.y, 0.0f});
            soon->setActive(true);
            AnimationHelper::PlayAnimation(soon, Sol_Comingsoon::kBreathAnimation);
            // Replaces the order that InitMapUpAndDown gave it, which lifts the sign above the
            // heads and all spine layers.
            SetOrder(soon, kComingsoonOrder);
        }
    }
    if (Sol_JumpChapter* down = _downJumpChapter) {
        // Chapter 1 has nothing before it. The gateways step by id, one up or one down, so
        // neighbouring chapters need consecutive ids.
        const bool first = _chapterConfig->Id == 1;
        down->node().setActive(!first);
        if (!first) {
            const plat::Vec2 at = layout.DownGatewayPos(
                offset(detail ? detail->GatewayDownOffsetX : 0, detail ? detail->GatewayDownOffsetY : 0));
            SolWidget::SetLocalPosition(down->node(), {at.x, at.y, 0.0f});
            down->InitData(_host.SortingOrder() + kJumpOrder, [this] { ChangeToPreChapter(); });
        }
    }
}

// Applies the player's progress to the buttons that LoadMapInfo has just listed, so it has to run
// after it. With level 12 unlocked and the head still to move, levels up to 11 can be pressed.
// Award boxes are only hidden here, on levels that can be pressed.
void CityMap::AllLevelBtnsCheck() {
    const Progress p = progress();
    for (const auto& [level, button] : _levelList) {
        const bool pressable = CityLevelPressable(level, p.maxUnlock, p.headMoves);
        if (plat::Button* b = button->Btn_Level.get()) b->setInteractable(pressable);
        if (pressable)
            if (plat::Node* box = button->Tran_AwardBox.get()) box->setActive(false);
    }
}

void CityMap::DoAllLevelCompleteCheck() {
    if (!CityMarkKeys::GetAllLevelPassedTag()) return;
    plat::Node* owner = _root.get();
    _host.AddCityAction(CityActionData(
        ECityActionId::ShowAllCompleteWindow, ECityActionType::OpenWindow,
        [this, owner](CityActionData& action) {
            // The tag is deleted when the action starts, not when it is queued. A map that goes
            // away before its turn leaves the tag in storage for the next load.
            CityMarkKeys::DeleteAllLevelPassedTag();
            ui::WindowHandler* windows = ui::WindowHandler::Current();
            if (!windows || !owner) {
                _host.CompleteCityAction(action);
                return;
            }
            // The callback takes the host and a copy of the action instead of this, so closing the
            // window does not reach into the map. The action stays open until then, which holds
            // back the rest of the queue.
            CityActionData done = action;
            ICityMapHost* host = &_host;
            windows->ShowWindow(
                "Page_AllLevelPassed", {}, {},
                ui::WindowCallback::bind(*owner, "CityMap.AllPassedClosed",
                                         [host, done]() mutable { host->CompleteCityAction(done); }));
        }));
}

plat::Vec2 CityMap::GetLevelBtnPosWithLevelId(std::int32_t levelId) const {
    return _layout ? _layout->ButtonPos(levelId) : plat::Vec2{};
}

// Where the content must stand to bring a level's button into view. It keeps the current x and
// takes the height from the content's rect, so the content has to be sized for this chapter
// beforehand. Without a layout the button counts as being at zero.
plat::Vec2 CityMap::GetMapContentPosWithLevelId(std::int32_t levelId) const {
    float x = 0.0f;
    float height = 0.0f;
    if (plat::Node* content = _content.get()) {
        if (plat::RectTransform* rect = content->getComponent<plat::RectTransform>()) {
            x = rect->anchoredPosition().x;
            height = rect->sizeDelta().y;
        }
    }
    const float halfView = _host.RootCanvasSize().y * 0.5f;
    return {x,
            CityMapLayout::ScrollTarget(GetLevelBtnPosWithLevelId(levelId).y, height, _mapScale, halfView)};
}

// Switches chapters behind the black mask. An unknown id or a pack that is not enabled is turned
// away before the mask goes up, so the map on screen stays as it is.
void CityMap::ChangeToChapter(std::int32_t chapterId) {
    LogUtil::Log("ChangeToChapter chapterId=" + std::to_string(chapterId) + "!!!");
    const ConfigChapter* row = ConfigUtil::ConfigChapterData().Find(chapterId);
    if (!row) {
        LogUtil::LogError("CityMap: there is no chapter " + std::to_string(chapterId) + " to change to");
        return;
    }
    if (CommonHelper::CheckDlcRes(chapterId) && !CommonHelper::CheckDlcEnable(chapterId)) {
        // A pack chapter without its pack: the tips page, and the map stays.
        if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow("Page_DlcTips");
        return;
    }
    ShowBlackMask(true, kMaskTime, [this, chapterId] {
        // Looked up again by id, since this runs from Tick after the mask time and not within the
        // call that checked it.
        const ConfigChapter* next = ConfigUtil::ConfigChapterData().Find(chapterId);
        if (!next) return;
        SetChapter(*next);
        const std::int32_t unlocked = progress().maxUnlock;
        // Focuses on the unlocked level, held within the chapter. For levels 21 to 40, an unlocked
        // level of 15 gives 21, 30 gives 30 and 55 gives 40. _endLevel already belongs to the new
        // chapter, because SetChapter ran first.
        if (unlocked < next->StartLevel) {
            _focusLevelId = next->StartLevel;
        } else if (unlocked > _endLevel) {
            _focusLevelId = _endLevel;
        } else {
            _focusLevelId = unlocked;
        }
        // This also takes the mask down again, through CheckLoadingCityBg.
        LoadMapInfo();
        AllLevelBtnsCheck();
    });
}

// There is no range check here: an id without a chapter is logged and ignored by ChangeToChapter.
void CityMap::ChangeToPreChapter() {
    if (_chapterConfig) ChangeToChapter(_chapterConfig->Id - 1);
}

void CityMap::ChangeToNextChapter() {
    if (_chapterConfig) ChangeToChapter(_chapterConfig->Id + 1);
}

void CityMap::OnReceiveChapterChange(std::optional<std::int32_t> chapterId) {
    if (!chapterId) {
        LogUtil::LogError("CityMap: GET_CITY_CHAPTER_CHANGED came without a chapter id");
        return;
    }
    ChangeToChapter(*chapterId);
}

// Showing is immediate and onComplete follows after duration. Hiding takes effect only after
// duration, though the flag changes at once. The serial ties a delayed hide to its call: if a hide
// has serial 5 and the mask is shown again as 6, the timer leaves the mask up but still runs its
// callback.
void CityMap::ShowBlackMask(bool isTrue, float duration, std::function<void()> onComplete) {
    _isBlackMaskShow = isTrue;
    plat::Node* mask = _host.LoadingMask();
    const std::uint64_t serial = ++_maskSerial;
    if (isTrue) {
        // Restarts the time limit that Tick applies to the mask.
        _maskShownFor = 0.0;
        if (mask) mask->setActive(true);
        After(duration, std::move(onComplete));
        return;
    }
    After(duration, [this, serial, done = std::move(onComplete)] {
        // A mask shown again meanwhile stays up.
        if (serial == _maskSerial)
            if (plat::Node* m = _host.LoadingMask()) m->setActive(false);
        if (done) done();
    });
}

// The flag drops as soon as hiding is asked for, so further backgrounds that arrive during the
// delay do not start another hide.
void CityMap::CheckLoadingCityBg() {
    if (_isBlackMaskShow) ShowBlackMask(false, kMaskTime);
}

void CityMap::LoadBgFromDiskByData(LoadBgFromDiskData data) {
    // The requester gets its background name before the mask is checked, so the mask does not
    // start to go first.
    if (data.CallBack) data.CallBack(data.Name);
    CheckLoadingCityBg();
}

// True only on the last chapter and while the activity is in NoJoin or Join. In other states that
// chapter shows the coming-soon sign instead, and the content height follows the same answer.
bool CityMap::EndlessShown() const {
    if (!_layout || !_layout->chapter().IsLast || !EndlessState) return false;
    const EEndlessModeActivityTimeState state = EndlessState();
    return state == EEndlessModeActivityTimeState::NoJoin || state == EEndlessModeActivityTimeState::Join;
}

plat::Vec2 CityMap::EndlessPanelScrollTarget() const {
    // The panel's foot in the middle of the view, kept inside the content like every scroll target.
    float x = 0.0f;
    float height = 0.0f;
    if (plat::Node* content = _content.get())
        if (const plat::RectTransform* rect = content->getComponent<plat::RectTransform>()) {
            x = rect->anchoredPosition().x;
            height = rect->sizeDelta().y;
        }
    const float y = _layout ? _layout->EndlessPanelPos().y : 0.0f;
    return {x, CityMapLayout::ScrollTarget(y, height, _mapScale, _host.RootCanvasSize().y * 0.5f)};
}

// Ends the opening scroll and shows the activity's window. The stored move is cleared first, so
// the destructor cannot complete the same action a second time, and input is given back before the
// window needs it. The action completes when the window closes, or right away if none can be
// shown.
void CityMap::FinishEndlessMove() {
    if (!_endlessMove) return;
    CityActionData done = _endlessMove->action;
    _endlessMove.reset();
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(false);
    plat::Node* owner = _root.get();
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows || !owner) {
        _host.CompleteCityAction(done);
        return;
    }
    ICityMapHost* host = &_host;
    windows->ShowWindow("Page_EndlessModeActivityOpen", {}, {},
                        ui::WindowCallback::bind(*owner, "CityMap.EndlessOpenClosed",
                                                 [host, done]() mutable { host->CompleteCityAction(done); }));
}

void CityMap::OnEndlessModeEnterBtnClick() {
    if (OpenEndlessEntry) OpenEndlessEntry();
}

// Runs a callback from a later Tick, not from within this call, even for zero or negative seconds.
// Empty callbacks are refused because Tick takes a timer without one as spent and drops it.
void CityMap::After(double seconds, std::function<void()> run) {
    if (!run) return;
    _timers.push_back({std::max(0.0, seconds), std::move(run)});
}

// Advances everything timed on the map by dt seconds. Due timers run last, so they see the scroll
// and the heads already moved for this frame.
void CityMap::Tick(double dt) {
    if (plat::Node* mask = _host.LoadingMask(); mask && mask->activeSelf()) {
        // Counts only while the mask is active. A mask that nothing takes down would hide the map
        // for good, so past kMaskLongest it is removed here.
        _maskShownFor += dt;
        if (_maskShownFor >= kMaskLongest) {
            LogUtil::LogError("CityMap: the black mask was up for 2 s; taken down");
            mask->setActive(false);
            _isBlackMaskShow = false;
        }
    }
    if (_endlessMove) {
        // Capped at the full time, so the last step has k = 1 and lands on the target however long
        // the frame was.
        _endlessMove->time = std::min(double{kEndlessOpenMoveTime}, _endlessMove->time + dt);
        const auto k = static_cast<float>(_endlessMove->time / kEndlessOpenMoveTime);
        const plat::Vec2 at = _endlessMove->from + (_endlessMove->to - _endlessMove->from) * k;
        if (plat::Node* content = _content.get()) SolWidget::SetLocalPosition(*content, {at.x, at.y, 0.0f});
        if (_endlessMove->time >= kEndlessOpenMoveTime) FinishEndlessMove();
    }
    if (_myHead) _myHead->Step(dt);
    for (auto& [head, time] : _growing) {
        // A friend's head is at half size after 0.15 s of the 0.3 s. The cap makes the final scale
        // exactly 1 before the entry is erased below.
        time = std::min(double{kCityFriendGrowTime}, time + dt);
        const auto k = static_cast<float>(time / kCityFriendGrowTime);
        head->node().transform().setLocalScale({k, k, k});
    }
    std::erase_if(_growing, [](const auto& g) { return g.second >= kCityFriendGrowTime; });
    // Due callbacks are collected first and run after the loop. They may call After, which adds to
    // _timers and would invalidate the loop's references.
    std::vector<std::function<void()>> due;
    for (Timer& t : _timers) {
        t.left -= dt;
        // The small tolerance absorbs rounding from many subtractions, which could otherwise delay
        // a timer by one frame.
        if (t.left <= 1e-9) due.push_back(std::move(t.run));
    }
    std::erase_if(_timers, [](const Timer& t) { return !t.run; });
    for (std::function<void()>& run : due) run();
}

void CityMap::OnLevelBtnClick(Sol_CityLevel& button) {
    const std::int32_t id = button.LevelId();
    LogUtil::Log("OnLevelBtnClick,点击关卡" + std::to_string(id));
    const UserDataManager* user = UserDataManager::instance();
    // Asks the user data again, because the button's interactable state dates from the last
    // AllLevelBtnsCheck.
    if (!user || !user->CheckIsLevelUnlock(id)) {
        LogUtil::Log("OnLevelBtnClick,关卡" + std::to_string(id) + "未解锁.");
        return;
    }
    if (OpenLevelDetail) OpenLevelDetail(id);
}

// Fills in the preview for a level's award and shifts it off the box. At y = -1 it opens upwards
// from -0.6. At y = 0 it counts as the upper half and opens downwards from 0.1.
ui::PermanentAwardData CityMap::AwardPreviewFor(const std::string& award, plat::Vec3 worldPos) {
    ui::PermanentAwardData data;
    data.Type = ui::EAwardPreviewType::LevelGift;
    data.AwardStr = award;
    data.WorldPos = worldPos;
    // In the lower half of the world it opens upwards, otherwise downwards.
    if (worldPos.y < 0.0f) {
        data.Dir = ui::EAwardPreviewPos::Up;
        data.WorldPos.y += 0.4f;
    } else {
        data.Dir = ui::EAwardPreviewPos::Down;
        data.WorldPos.y += 0.1f;
    }
    return data;
}

void CityMap::OnLevelAwardBoxClick(Sol_CityLevel& button) {
    LogUtil::Log("OnLevelAwardBoxClick,点击关卡" + std::to_string(button.LevelId()));
    if (!button.AwardConfig()) return;
    const ui::PermanentAwardData data =
        AwardPreviewFor(button.AwardConfig()->Award, button.node().transform().position());
    if (ShowAwardPreview) ShowAwardPreview(data);
}

}  // namespace m3

namespace m3 {

namespace {
// Given to SetScale. Hiding and regrowing friends works on the node's local scale instead, which
// runs from 0 to 1.
constexpr plat::Vec3 kHeadScale{0.5f, 0.5f, 0.5f};
}  // namespace

// The head's spot over a level, or nothing if the level is outside the chapter shown or past the
// last level of the game. Missing user or level data counts as no stars, which leaves out the
// extra lift.
std::optional<plat::Vec2> CityMap::CheckHeadPos(std::int32_t levelId) const {
    if (!_layout || !_chapterConfig) return std::nullopt;
    if (levelId < _chapterConfig->StartLevel || levelId > _chapterConfig->EndLevel ||
        levelId > ChapterHelper::MaxLevelId())
        return std::nullopt;
    const UserDataManager* user = UserDataManager::instance();
    const LevelData* data = user ? user->GetLevelData(levelId) : nullptr;
    return CityHeadPos(_layout->ButtonPos(levelId), data ? data->StarCount : 0);
}

// Gives a spot only if both levels are on the chapter shown. For levels 21 to 40, level 30 yields
// the spot of 29, while 21 yields nothing as 20 belongs to the chapter before. MoveMyHead turns
// that into a jump instead of a walk.
std::optional<plat::Vec2> CityMap::CheckPreHeadPos(std::int32_t curLevelId) const {
    if (!CheckHeadPos(curLevelId)) return std::nullopt;
    return CheckHeadPos(curLevelId - 1);
}

// Drops the move flag when the unlocked level lies past the last one, as there is no button to
// travel to. This comes first because LoadMyHead and LoadFriendHeads both read the flag. Friends
// already known are shown now, and a ranking message runs LoadFriendHeads again.
void CityMap::RefreshAllHeads() {
    if (UserDataManager* user = UserDataManager::instance();
        user && user->GetUserData().MaxUnlockLevelId() > ChapterHelper::MaxLevelId())
        user->SetNeedMoveHeadFlag(false);
    LoadMyHead();
    TryGetFriendHeads();
    LoadFriendHeads();
}

void CityMap::TryGetFriendHeads() {
    // Only a Facebook player's friends are asked for, and only until their ranking is here.
    if (!SettingsKeys::IsBindFB()) return;
    if (FriendRanks && FriendRanks()) return;
    if (RequestFriendRanks) RequestFriendRanks();
}

// Places the player's head where it stands before a move: on the current level, or on the previous
// one while a move is waiting, so that MoveMyHead can start from there. If neither spot is on this
// chapter the head is hidden.
void CityMap::LoadMyHead() {
    if (!_myHead)
        if (plat::Node* slot = childOrNull(_headMine.get(), 0)) _myHead = Sol_Prop_Head_City::Bind(*slot);
    if (!_myHead) return;
    _myHead->node().setActive(true);
    UserDataManager* user = UserDataManager::instance();
    const Progress p = progress();
    const std::int32_t level = std::min(ChapterHelper::MaxLevelId(), p.maxUnlock);
    plat::Vec3 scale = kHeadScale;
    std::optional<plat::Vec2> at;
    if (p.headMoves) {
        at = CheckPreHeadPos(level);
        // With no previous level on this chapter the head starts at the way down, at scale 0.
        // MoveMyHead later passes the full scale to DoMoveHead. In chapter 1 that gateway is
        // inactive, so the head stays hidden until the move.
        if (!at && _downJumpChapter && _downJumpChapter->node().activeSelf()) {
            // Jumping in: from the way down, unseen.
            const plat::RectTransform* rect = _downJumpChapter->node().getComponent<plat::RectTransform>();
            at = rect ? std::optional<plat::Vec2>(rect->anchoredPosition()) : std::nullopt;
            scale = {0.0f, 0.0f, 0.0f};
        }
    } else {
        at = CheckHeadPos(level);
    }
    if (!at) {
        _myHead->node().setActive(false);
        return;
    }
    _myHead->InitData(user ? user->GetUserData().Head.CurrentHead : std::string(), {});
    SolWidget::SetLocalPosition(_myHead->node(), {at->x, at->y, 0.0f});
    _myHead->SetScale(scale);
    _myHead->SetEnable(false);
    if (!p.headMoves) _myHead->DoBreathAni();
}

// Rebuilds the friends' heads from the ranking. Slots are reused, so all are hidden and the three
// lists that point at heads are emptied before the ranking is even read. Without rows the map is
// therefore left with no friends on it.
void CityMap::LoadFriendHeads() {
    plat::Node* slots = _headFriends.get();
    if (slots)
        for (std::size_t i = 0; i < slots->childCount(); ++i) slots->child(i).setActive(false);
    _friendHeads.clear();
    _friendHidenHeads.clear();
    _growing.clear();
    const std::optional<std::vector<RankData>> rows = FriendRanks ? FriendRanks() : std::nullopt;
    if (!rows || !slots) return;
    UserDataManager* user = UserDataManager::instance();
    CityFriendRules rules;
    rules.MaxLevelId = ChapterHelper::MaxLevelId();
    rules.MaxUnlockLevel = progress().maxUnlock;
    rules.MaxPassLevel = user ? user->GetUserData().MaxPassLevelId : 0;
    rules.AllLevelsPassed = user && user->CheckIsAllLevelPassed();
    rules.HeadStillMoves = progress().headMoves;
    // Caps the placements at the number of slots, which is what keeps the child lookups below
    // within range.
    rules.Slots = slots->childCount();
    rules.SpotOf = [this](std::int32_t k) -> std::optional<plat::Vec2> {
        // A level also needs a button on the map, not just a place in the layout, or a head would
        // hover over nothing.
        if (!LevelButton(k)) return std::nullopt;
        return CheckHeadPos(k);
    };
    rules.HasEmptyAward = [this](std::int32_t k) {
        const Sol_CityLevel* button = LevelButton(k);
        return button && button->AwardConfig() && button->AwardConfig()->Award.empty();
    };
    std::size_t next = 0;
    for (const CityFriendPlacement& place : PlaceCityFriends(*rows, rules)) {
        Sol_Prop_Head_City* head = Sol_Prop_Head_City::Bind(slots->child(next++));
        head->node().setActive(true);
        const RankData& row = (*rows)[place.Row];
        head->InitData(row.avatar_url, (row.user_tag & 2) != 0 ? "set_face_k_3" : "set_face_k_2");
        head->SetScale(kHeadScale);
        head->SetEnable(false);
        head->node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
        _friendHeads[place.Level].push_back(head);
        if (place.Hidden) {
            // Scaled to nothing but left active, so that Tick can grow it back after
            // ShowFriendHidenHeads.
            head->node().transform().setLocalScale({0.0f, 0.0f, 0.0f});
            _friendHidenHeads.push_back(head);
        }
    }
    // Positions last: a second friend on a level moved the first aside.
    std::size_t i = 0;
    // The same rows and rules give the same list as above, so counting from 0 again meets each
    // head in its own slot.
    for (const CityFriendPlacement& place : PlaceCityFriends(*rows, rules)) {
        SolWidget::SetLocalPosition(slots->child(i++), {place.Pos.x, place.Pos.y, 0.0f});
    }
}

void CityMap::TryChangeLevelState(std::int32_t levelId, LevelState state) {
    if (Sol_CityLevel* button = LevelButton(levelId)) button->LoadLevelState(state);
}

// Queues what follows an unlocked level: the head's move, the award window if the level has an
// award, then the level's detail page. The level is fixed now, so all three concern the same one
// even if progress changes meanwhile. Without a waiting move the head just keeps breathing.
void CityMap::TryMoveMyHead() {
    if (!_myHead) return;
    const Progress p = progress();
    if (!p.headMoves) {
        if (_myHead->node().activeSelf()) _myHead->DoBreathAni();
        return;
    }
    const std::int32_t level = p.maxUnlock;
    _host.AddCityAction(CityActionData(
        ECityActionId::ShowLevelHeadMove, ECityActionType::Normal,
        [this, level](CityActionData& action) {
            // Kept because the move outlasts this callback: MoveHeadEnd completes it on arrival,
            // or the destructor does if the map goes first.
            _moveHeadAction = action;
            if (ui::WindowHandler* windows = ui::WindowHandler::Current()) {
                windows->BlockInteract(true);
                // Remembers that the block came from here, so MoveHeadEnd lifts it once and leaves
                // blocks set by others alone.
                _inputBlocked = true;
            }
            TryChangeLevelState(level, LevelState::Unlock);
            // The unlock effect and sound are for levels without an award row. A level with a
            // non-empty award gets its own window from the next action.
            if (Sol_CityLevel* button = LevelButton(level); button && !button->AwardConfig()) {
                CityEffectAt(_unlockFx, &button->node(), kUnlockEffect, _host.SortingOrder() + 1);
                if (GameManager* game = GameManager::instance(); game && game->Audio())
                    game->Audio()->PlayAudio(kUnlockSound);
            }
            After(kCityHeadWait, [this] { MoveMyHead(); });
        },
        false, {}, false, true));
    if (const Sol_CityLevel* button = LevelButton(level);
        button && button->AwardConfig() && !button->AwardConfig()->Award.empty()) {
        // Copied as strings while the button still shows this level, since a chapter change may
        // hand the button to another one before the action runs.
        const std::string award = button->AwardConfig()->Award;
        const std::string icon = button->AwardConfig()->Icon;
        _host.AddCityAction(CityActionData(
            ECityActionId::ShowLevelBox, ECityActionType::OpenWindow,
            [this, award, icon](CityActionData& action) {
                ICityMapHost* host = &_host;
                CityActionData done = action;
                // Without the hook there is no window whose closing could complete the action, so
                // it is completed here.
                if (!ShowAward) {
                    host->CompleteCityAction(done);
                    return;
                }
                ShowAward(award, icon, [host, done]() mutable { host->CompleteCityAction(done); });
            },
            false, {}, false, true));
    }
    _host.AddCityAction(CityActionData(
        ECityActionId::OpenLevelDetailWindow, ECityActionType::OpenWindow,
        [this, level](CityActionData& action) {
            if (OpenLevelDetail) OpenLevelDetail(level);
            _host.CompleteCityAction(action);
        },
        false, "Page_LevelDetail", true));
}

// Sends the head to the unlocked level, one kCityHeadWait after the unlock effect. The flag is
// cleared before the travel starts, so a map rebuilt midway puts the head at its goal and does not
// repeat the move.
void CityMap::MoveMyHead() {
    LogUtil::Log("MoveMyHead!!!");
    if (UserDataManager* user = UserDataManager::instance()) user->SetNeedMoveHeadFlag(false);
    const std::int32_t level = progress().maxUnlock;
    const std::optional<plat::Vec2> target = CheckHeadPos(level);
    if (!_myHead || !target) {
        // Nowhere to go: the level still opens and the queue goes on.
        TryChangeLevelState(level, LevelState::Breath);
        ShowFriendHidenHeads();
        MoveHeadEnd();
        return;
    }
    // A previous spot on this chapter gives a walk of 1 s, and none gives a jump of 0.6 s with a
    // height of 400.
    const CityHeadMove move = CityHeadMoveFor(CheckPreHeadPos(level).has_value());
    if (move.Jump && _upJumpChapter)
        CityEffectAt(_headInFx, &_upJumpChapter->node(), kHeadInEffect, _host.SortingOrder() + 1);
    _myHead->node().setActive(true);
    _myHead->DoIdleAni();
    // The arrival callback opens the level, brings the hidden friends back and ends the action.
    // Apart from the destructor nothing else ends it on this path, so input stays blocked until
    // DoMoveHead calls back.
    _myHead->DoMoveHead(move.Jump, *target, kHeadScale, move.Height, move.Duration, [this, level, move] {
        TryChangeLevelState(level, LevelState::Breath);
        if (!move.Jump && _myHead) _myHead->DoBreathAni();
        ShowFriendHidenHeads();
        MoveHeadEnd();
    });
}

// Hands the hidden heads over to _growing at time 0 and Tick does the rest. Clearing the list
// keeps a second call from starting them again.
void CityMap::ShowFriendHidenHeads() {
    for (Sol_Prop_Head_City* head : _friendHidenHeads) _growing.emplace_back(head, 0.0);
    _friendHidenHeads.clear();
}

// May be called when nothing is under way, as both halves check their own state. The action is
// copied and cleared before it is completed, so if the host calls back into the map from there, it
// finds no move pending.
void CityMap::MoveHeadEnd() {
    if (_inputBlocked) {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(false);
        _inputBlocked = false;
    }
    if (_moveHeadAction) {
        CityActionData done = *_moveHeadAction;
        _moveHeadAction.reset();
        _host.CompleteCityAction(done);
    }
}

}  // namespace m3
