// HttpWrapper: the list of live events: its request, install and dispatch to the event modules,
// its stored copy, the events' countdowns and the level hooks.

#include "data/ServerTimeManager.h"
#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include "core/app/GameManager.h"
#include "core/app/Loom.h"
#include "core/app/MessageDispatcher.h"
#include "core/json/JsonHelper.h"
#include "core/storage/MemoryHelper.h"

#include <array>
#include <exception>
#include <utility>

namespace m3 {

namespace {

constexpr int kMaxStoredDepth = 64;  // the stored copy is ours, but a damaged one must not crash

// Turns a missing host into one shared default object, so callers can use the result without a
// null test.
ActivityHost* hostOf(ActivityHost* host) {
    static ActivityHost none;
    return host != nullptr ? host : &none;
}

// The ladders, the shop's offers and the advert records: the wrapper applies them.
class OwnModule final : public IActivityModule {
public:
    using Call = void (*)(HttpWrapper&, bool fromServer);
    // The wrapper owns this module through activityModules_, which is why a plain reference back
    // to it is enough. Call is a bare function pointer, so the lambdas given to it cannot capture
    // anything.
    OwnModule(HttpWrapper& wrapper, Call call) : wrapper_(wrapper), call_(call) {}
    void SetActivity(bool fromServer) override { call_(wrapper_, fromServer); }

private:
    HttpWrapper& wrapper_;
    Call call_;
};

// Names the closing call to the player's data in LoadActivity, which belongs to no event kind and
// so has no row in ActivityKinds.
constexpr std::string_view kListLoadedStep = "OnActivityListLoaded";

}  // namespace

HttpWrapper::HttpWrapper() {
    UseOwnModules();
}

HttpWrapper::~HttpWrapper() = default;

// Registering a kind again replaces its module, so if two of these groups named the same kind, the
// later one would win.
void HttpWrapper::UseOwnModules() {
    UseHostModules();
    UseSmallEventModules();
    UseCollectionModules();
    UseBattlePassModules();
}

void HttpWrapper::UseHostModules() {
    using E = EActivityType;
    // Wraps a captureless lambda in a module for one kind; the wrapper reaches the lambda as an
    // argument when the list is dispatched.
    const auto own = [this](E kind, OwnModule::Call call) {
        RegisterActivityModule(kind, std::make_unique<OwnModule>(*this, call));
    };
    own(E::EndlessTreasure, [](HttpWrapper& w, bool s) { w.SetEndlessTreasureActivity(s); });
    own(E::EndlessAds, [](HttpWrapper& w, bool s) { w.SetEndlessAdsActivity(s); });
    // The origin of the list is ignored here, because SetAdsData takes no such flag.
    own(E::FreeGift, [](HttpWrapper& w, bool) { w.SetAdsData(); });
    own(E::RebornGift, [](HttpWrapper& w, bool s) { w.SetRebornActivity(s); });
    own(E::NoobLimitPack, [](HttpWrapper& w, bool s) { w.SetNoobLimitPackActivity(s); });
    // Always as a cached list: the shop's order never clears itself.
    own(E::ShopSorting, [](HttpWrapper& w, bool) { w.SetShopSortingActivity(false); });
    own(E::DailyLimitPack, [](HttpWrapper& w, bool s) { w.SetDailyLimitPackActivity(s); });
    own(E::WelcomeGift, [](HttpWrapper& w, bool s) { w.SetWelcomeGiftActivity(s); });
}

// A null module removes the kind. A new one destroys the module it replaces, so a pointer obtained
// earlier from FindActivityModule for that kind no longer holds.
void HttpWrapper::RegisterActivityModule(std::int32_t kind, std::unique_ptr<IActivityModule> module) {
    if (module)
        activityModules_[kind] = std::move(module);
    else
        activityModules_.erase(kind);
}

// Null means that no module is registered for the kind, and callers must test for it. The map
// keeps ownership.
IActivityModule* HttpWrapper::FindActivityModule(std::int32_t kind) const {
    const auto found = activityModules_.find(kind);
    return found != activityModules_.end() ? found->second.get() : nullptr;
}

ActivityHost& HttpWrapper::ActivityHostOrNone() const {
    return *hostOf(activityHost_);
}

// Walks the kinds as LoadActivity does and skips those without a step. It does not ask whether a
// module is registered, so a name can appear here for a kind that LoadActivity passes over.
std::vector<std::string_view> HttpWrapper::ActivityDispatchOrder() {
    std::vector<std::string_view> names;
    for (const ActivityKind& kind : ActivityKinds::All())
        if (!kind.step.empty()) names.push_back(kind.step);
    names.push_back(kListLoadedStep);
    return names;
}

// ---- Requesting and installing ----

void HttpWrapper::RequestActivityList() {
    LogUtil::Log("RequestActivityList!!!");
    const GameManager* game = GameManager::instance();
    // The list is not asked for during a battle. A missing game manager or scene does not hold the
    // request back.
    if (game != nullptr && game->Scene() != nullptr &&
        game->Scene()->CurrentSceneType == ESceneType::BattleScene)
        return;
    if (!IsLogin() || !MemoryHelper::GetActivityState()) return;
    SendFlags flags;  // as the request's row says
    HttpRequest<Proto_ActivityListResp>(
        MakeActivityListReq(),
        [self = plat::Ref<HttpWrapper>(*this)](std::shared_ptr<Proto_ActivityListResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->OnReceiveActivityList(*resp);
        },
        std::move(flags));
}

// Entries follow ListOrder, which is separate from the dispatch order. A kind without a module, or
// whose module returns no entry, is left out of user_data; the others are keyed by their id in
// decimal text.
std::shared_ptr<Proto_ActivityListReq> HttpWrapper::MakeActivityListReq() const {
    auto req = std::make_shared<Proto_ActivityListReq>();
    if (services_ != nullptr) {
        req->adjust_network = services_->AdjustNetwork();
        req->adjust_adgroup = services_->AdjustAdgroup();
        req->adjust_campaign = services_->AdjustCampaign();
    }
    for (const ActivityKind* kind : ActivityKinds::ListOrder()) {
        const IActivityModule* module = FindActivityModule(kind->id);
        if (module == nullptr) continue;
        if (std::shared_ptr<ActivityUserData> entry = module->ListEntry())
            req->user_data.emplace_back(std::to_string(kind->id), std::move(entry));
    }
    return req;
}

void HttpWrapper::OnReceiveActivityList(const Proto_ActivityListResp& resp) {
    LogUtil::LogFormat("OnReceiveActivityList,status = {0}", resp.status);
    // A failed attempt's made-up reply, or a refusal, says nothing about the events: the list
    // and its stored copy stay as they are.
    if (resp.status != 0 || resp.RequestResult != EHttpRequestResult::Success) return;
    // Dropped elements are reported, but the elements that were read are still installed.
    if (resp.dropped > 0)
        LogUtil::LogError("OnReceiveActivityList: " + std::to_string(resp.dropped) + " elements dropped");
    LoadActivityList(resp.valid_list, true);
}

void HttpWrapper::LoadActivityList(ActivityInfoList list, bool fromServer) {
    // Counted on every install, even of an empty list, because LoadActivityFromCache compares this
    // number to notice that another list came in while it was reading.
    ++activityInstallSequence_;
    ActivityList = std::move(list);
    LoadActivity(fromServer);
    // Only a server list is marked for saving; one that came from the stored copy is already
    // there. The message goes out last, so its listeners find the modules up to date.
    if (fromServer) SetActivityDirty();
    MessageDispatcher::SendMessage("GET_ACTIVITY_LIST");
}

void HttpWrapper::LoadActivity(bool fromServer) {
    // An empty list reaches no module, so the modules keep what they had, and the player's data is
    // not told either.
    if (ActivityList.empty()) return;
    for (const ActivityKind& kind : ActivityKinds::All()) {
        if (kind.step.empty()) continue;
        if (IActivityModule* module = FindActivityModule(kind.id)) module->SetActivity(fromServer);
    }
    if (UserDataManager* player = UserDataManager::instance()) player->OnActivityListLoaded();
}

// ---- The stored copy ----

void HttpWrapper::DoSaveActivityListCheck() {
    if (_isActivityDirty) SaveActivity();
}

void HttpWrapper::SaveActivity() {
    if (!_isActivityDirty) return;
    // Numbers the saves so that a slow one cannot overwrite a later one. If saves 1 and 2 are both
    // running and 2 stores first, 1 comes back to find 2 stored and drops its text.
    const std::uint64_t sequence = ++activitySaveSequence_;
    // Cleared before the work starts, so a list installed while the text is being written sets the
    // flag again and gets its own save.
    _isActivityDirty = false;
    if (ActivityList.empty()) {
        // Stored at once, without the worker. Noting the sequence below also stops an earlier save
        // still under way from bringing the old list back. LoadActivityFromCache takes an empty
        // text as no copy.
        MemoryHelper::SetActivityInfo("");
        activityStoredSequence_ = sequence;
        return;
    }
    // The worker writes its own copy: the list may be replaced or shortened meanwhile.
    auto copy = std::make_shared<const ActivityInfoList>(ActivityDataConverter::CloneList(ActivityList));
    auto text = std::make_shared<std::string>();
    // Touches only the two shared objects and not the wrapper, since it may run off the main
    // thread.
    auto write = [copy, text] {
        *text = JsonHelper::Dump(ActivityDataConverter::WriteList(*copy), JsonFormatting::None);
    };
    auto store = [this, sequence, text] {
        // A text that comes back after a later save started is older than what that save stores.
        if (sequence < activityStoredSequence_) {
            LogUtil::Log("SaveActivity: an older list's text dropped");
            return;
        }
        activityStoredSequence_ = sequence;
        MemoryHelper::SetActivityInfo(*text);
        LogUtil::Log("保存活动数据!!!value size = " + std::to_string(text->size()));
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, std::move(write), std::move(store));
    } else {
        // Without a Loom both halves run here, in the same order, so the text is stored before the
        // method returns.
        write();
        store();
    }
}

void HttpWrapper::LoadActivityFromCache() {
    const std::optional<std::string> stored = MemoryHelper::GetActivityInfo();
    // With nothing stored, the present list stays and no GET_ACTIVITY_LIST message is sent.
    if (!stored || stored->empty()) return;
    // Taken before the reading starts. If it is 4 here and a server list raises it to 5 meanwhile,
    // install sees the difference and gives way.
    const std::uint64_t installed = activityInstallSequence_;
    auto text = std::make_shared<std::string>(*stored);
    auto list = std::make_shared<ActivityInfoList>();
    auto failure = std::make_shared<std::string>();
    // Hands its outcome on through shared objects: either list is filled, or failure holds the
    // reason and list stays empty.
    auto read = [text, list, failure] {
        if (JsonHelper::NestsDeeperThan(*text, kMaxStoredDepth)) {
            *failure = "nests too deep";
            return;
        }
        // The last argument turns exceptions off, so a damaged text comes back as a discarded
        // value and is tested below.
        const Json json = Json::parse(*text, nullptr, false);
        if (json.is_discarded() || !json.is_array()) {
            *failure = "not a JSON list";
            return;
        }
        *list = ActivityDataConverter::ReadList(json);
    };
    auto install = [this, installed, list, failure, size = text->size()] {
        // A list the server sent while the copy was read is newer than the copy.
        if (activityInstallSequence_ != installed) {
            LogUtil::Log("LoadActivityFromCache: a newer list came first, the stored copy is not installed");
            return;
        }
        if (!failure->empty())
            LogUtil::LogError("LoadActivityFromCache: the stored copy (" + std::to_string(size) +
                              " bytes) does not read: " + *failure);
        // After a failed read this installs an empty list: the modules are not called, but the
        // message is still sent.
        LoadActivityList(std::move(*list), false);
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, std::move(read), std::move(install));
    } else {
        read();
        install();
    }
}

// ---- Time ----

std::int64_t HttpWrapper::GetCurrentTime() const {
    // activityClock_ takes the place of the server's time when it is set, and everything timed
    // through this method follows it.
    return activityClock_ ? activityClock_() : ServerTimeManager::NowSeconds();
}

// end_ts is in the same seconds as GetCurrentTime. An event ending at 1000 has 0 left at 1200, not
// -200.
std::int64_t HttpWrapper::GetActivityLeftTime(const ActivityInfo& info) const {
    return std::max<std::int64_t>(0, info.end_ts - GetCurrentTime());
}

std::int64_t HttpWrapper::GetActivityTime(const std::string& activityFlag, std::int64_t time,
                                          bool fromServer) const {
    // The time given counts only for a fresh list. For a stored one it may be out of date, so the
    // running countdown answers instead, or 0 when there are no countdowns.
    if (fromServer) return time;
    return countdowns_ != nullptr ? countdowns_->GetLeftTime(activityFlag) : 0;
}

void HttpWrapper::SetActivityTimer(const std::string& flag, std::int64_t leftTime,
                                   std::function<void()> onComplete,
                                   std::function<void(std::int64_t)> onTimeChanged) {
    LogUtil::LogFormat("设置活动计时器,{0}--{1}", flag, leftTime);
    // Without countdowns neither callback is kept or run.
    if (countdowns_ == nullptr) return;
    TimerData::Complete complete;
    // The prefixes keep the two listeners of one flag under different names. An empty callback
    // leaves its listener unbound.
    if (onComplete) complete = TimerData::Complete::bind(*this, "complete:" + flag, std::move(onComplete));
    TimerData::TimeChanged changed;
    if (onTimeChanged)
        changed = TimerData::TimeChanged::bind(*this, "changed:" + flag, std::move(onTimeChanged));
    countdowns_->SetTimerListener(flag, leftTime, std::move(complete), std::move(changed));
}

void HttpWrapper::HandleOnResume() {
    RequestActivityList();
}

// ---- Shared by the event modules ----

bool HttpWrapper::IsActivitySwitchOn(EActivityType type) const {
    return MemoryHelper::GetActivityOpenState(type);
}

// Gives 0 when there is no user data.
std::int32_t HttpWrapper::MaxUnlockLevel() const {
    UserDataManager* player = UserDataManager::instance();
    return player != nullptr ? player->GetUserData().MaxUnlockLevelId() : 0;
}

// The first entry with the id decides. If it is invalid the answer is null, even when a valid
// entry with the same id follows; null entries are skipped.
std::shared_ptr<ActivityInfo> HttpWrapper::FirstActivity(std::int32_t eventId) const {
    for (const auto& info : ActivityList) {
        if (!info || info->event_id != eventId) continue;
        if (!info->IsValid()) {
            LogUtil::LogError("event " + std::to_string(eventId) + " ignored: " + info->Invalid());
            return nullptr;
        }
        return info;
    }
    return nullptr;
}

// ---- Level hooks ----

void HttpWrapper::OnActivityLevelStart(bool counts, std::int32_t add) {
    // Both fields are set before the modules are called, so a module that looks at them sees the
    // level that is starting. Modules are told of levels that do not count too, through the
    // argument.
    inLevel_ = true;
    playingLevelCounts_ = counts;
    for (const ActivityKind* kind : ActivityKinds::StartOrder())
        if (IActivityModule* module = FindActivityModule(kind->id)) module->OnLevelStart(counts, add);
}

// Kinds without a dispatch step are included here, unlike in LoadActivity.
void HttpWrapper::OnActivityMissionComplete(std::int32_t count, CollectionItemType itemType) {
    for (const ActivityKind& kind : ActivityKinds::All())
        if (IActivityModule* module = FindActivityModule(kind.id)) module->OnMissionComplete(count, itemType);
}

void HttpWrapper::OnActivityVictory(bool counts, std::int32_t add) {
    // A win that does not count reaches no module, yet the level still ends below. inLevel_ stays
    // true while the modules handle the win.
    if (counts)
        for (const ActivityKind* kind : ActivityKinds::WinOrder())
            if (IActivityModule* module = FindActivityModule(kind->id)) module->OnVictory(add);
    inLevel_ = false;
}

// Every registered module is told, whether or not the level counted, and inLevel_ falls only after
// they have run.
void HttpWrapper::OnActivityLevelGivenUp() {
    for (const ActivityKind& kind : ActivityKinds::All())
        if (IActivityModule* module = FindActivityModule(kind.id)) module->OnLevelGivenUp();
    inLevel_ = false;
}

void HttpWrapper::OnNewLevelPassed() {
    RefreshRankOnLevelInfoChanged();
}

// The three values go to the log alone; the rank refresh takes none of them.
void HttpWrapper::OnOldLevelInfoChanged(std::int32_t levelId, std::int32_t star, std::int32_t score) {
    LogUtil::LogFormat("OnOldLevelInfoChanged,levelId = {0},star = {1},score = {2}", levelId, star, score);
    RefreshRankOnLevelInfoChanged();
}

}  // namespace m3
