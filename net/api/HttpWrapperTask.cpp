// HttpWrapper: the daily tasks: the task set the event list brings, its refresh countdown, and
// the claim of an activeness award, granted once per award payback id.

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/util/CommonHelper.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

namespace m3 {

namespace {

constexpr std::int32_t kTaskEvent = EventId(EActivityType::Task);
constexpr std::int32_t kTaskAwardSource = 2;  // ERecordSundryType: the daily-task award
constexpr const char* kMissionType = "每日任务";
constexpr const char* kUpdateMessage = "TASK_UPDATE";
constexpr const char* kEndMessage = "TASK_END";
constexpr const char* kTaskListRetryKey = "TaskRequestActivityList";

// Claim reply statuses besides 0.
constexpr std::int32_t kStatusTaskChanged = 5;
constexpr std::int32_t kStatusClaimed = 6;

// The whole text has to be one number: "12" gives 12, while "12a", an empty text and a number too
// large for 32 bits give no value.
std::optional<std::int32_t> decimal(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// ---- The task set ----

void HttpWrapper::SetTaskActivity(bool fromServer) {
    LogUtil::Log("SetTaskActivity!!");
    std::shared_ptr<Activity_Task> activity = FindActivity<Activity_Task>(kTaskEvent);
    if (!activity) {
        LogUtil::Log("活动任务数据为空!!!");
        return;
    }
    TaskActivity = activity;
    // Points into the activity and shares its ownership, so TaskInfo keeps the whole activity
    // alive, and a change made through it is a change to TaskActivity.
    TaskInfo = std::shared_ptr<m3::TaskInfo>(activity, &activity->info);
    const std::int64_t leftTime = GetActivityTime(kTaskCountdown, activity->info.left_time.day, fromServer);
    LogUtil::LogFormat("SetTaskActivity--leftTime = {0}", leftTime);
    // The set is already held at this point; OnTaskOver lets go of it again. A set that arrives
    // already over thus ends the same way as one whose countdown runs out later.
    if (leftTime < 1) {
        LogUtil::Log("任务已结束!");
        OnTaskOver();
        return;
    }
    SetActivityTimer(kTaskCountdown, leftTime, [this] { OnTaskOver(); });
    SetActivityDirty();
    RequestUpdateTaskInfo();
    MessageDispatcher::SendMessage(kUpdateMessage);
}

void HttpWrapper::OnTaskOver() {
    // Both pointers have to go: TaskInfo alone would keep the set alive, and the progress and
    // claim methods take it as the sign that a set exists. This happens before the end message
    // goes out.
    TaskActivity.reset();
    TaskInfo.reset();
    MessageDispatcher::SendMessage(kEndMessage);
    // Several ends before the list comes back still ask for it once.
    platform().calls().cancelInvoke(*this, kTaskListRetryKey);
    platform().calls().invoke(*this, kTaskListRetryKey, kTaskListRetrySeconds,
                              [this] { Slot(slots_.RequestActivityList); });
}

std::int64_t HttpWrapper::GetTaskLeftTime() const {
    return GetActivityTime(kTaskCountdown, 0, false);
}

namespace {

class TaskModule final : public HttpWrapperModule {
public:
    using HttpWrapperModule::HttpWrapperModule;
    void SetActivity(bool fromServer) override { wrapper_.SetTaskActivity(fromServer); }
};

}  // namespace

void HttpWrapper::UseTaskModules() {
    RegisterActivityModule(EActivityType::Task, std::make_unique<TaskModule>(*this));
}

// ---- Progress ----

std::int32_t HttpWrapper::GetTaskTotalActiveness() const {
    if (!TaskInfo) return 0;
    // Summed wide and clamped: the points come from the server.
    std::int64_t total = 0;
    // Only finished tasks count: with 20 and 30 points done and 50 still open, the total is 50.
    // RequestAwardsClaim sends this total along with the claim.
    for (const TaskData& task : TaskInfo->tasks)
        if (task.IsDone()) total += task.activeness;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::vector<UpdateTaskData> HttpWrapper::GetUpdateTaskData() const {
    std::vector<UpdateTaskData> list;
    if (!TaskInfo) return list;
    list.reserve(TaskInfo->tasks.size());
    for (const TaskData& task : TaskInfo->tasks) list.push_back({task.task_id, task.count});
    return list;
}

// Merges counts from another copy of the set without lowering progress. Tasks found only in the
// other copy are not added, and tasks found only here stay as they are.
bool HttpWrapper::MergeTaskActivity(const Activity_Task& activity) {
    if (!TaskInfo) return false;
    // Indexed once, so a long list merges in one pass; the first task of an id counts.
    std::map<std::string_view, const TaskData*> others;
    // The keys and pointers refer into activity, so the map must not outlive it.
    for (const TaskData& task : activity.info.tasks) others.emplace(task.task_id, &task);
    bool changed = false;
    for (TaskData& task : TaskInfo->tasks) {
        const auto found = others.find(task.task_id);
        if (found == others.end()) continue;
        const TaskData& other = *found->second;
        // Compared before the count is overwritten. Any difference is reported, even one that
        // changes nothing here: 5 held against 3 stays 5 and still returns true.
        changed = changed || task.count != other.count;
        task.count = std::max(task.count, other.count);
        task.target = other.target;
        LogUtil::LogFormat("合并任务,{0}--{1},{2}", task.task_id, task.count, other.count);
    }
    return changed;
}

void HttpWrapper::UpdateTask(const std::string& flag, std::int32_t count, bool isForceUpload) {
    UpdateTask(std::vector<TaskCountData>{{flag, count}}, isForceUpload);
}

void HttpWrapper::UpdateTask(const std::vector<TaskCountData>& /*taskList*/, bool /*isForceUpload*/) {}

void HttpWrapper::UpdateBattleTask(const std::vector<std::string>& flags, std::int32_t count) {
    if (flags.empty()) return;
    std::vector<TaskCountData> list;
    list.reserve(flags.size());
    for (const std::string& flag : flags) list.push_back({flag, count});
    UpdateTask(list);
}

void HttpWrapper::OnTaskComplete(TaskData& data) {
    // The id is listed and the tip flag set before the number check, so a task whose id is not a
    // number still counts as finished here; only the mission record is left out.
    FinishTask.push_back(data.task_id);
    data.isShowTips = true;
    SetActivityDirty();
    const std::optional<std::int32_t> id = decimal(data.task_id);
    if (!id) {
        LogUtil::LogError("OnTaskComplete: a task id that is not a number is not recorded");
        return;
    }
    if (services_ != nullptr) services_->RecordMissionEnd(kMissionType, *id, data.desc, 0);
}

// ---- The award claim ----

void HttpWrapper::RequestAwardsClaim(std::int32_t id, std::function<void(const std::string&)> complete) {
    // Without a set there is no day or progress to send, so nothing goes out and complete is not
    // called.
    if (!TaskInfo) {
        LogUtil::LogWarning("RequestAwardsClaim: no task set, nothing is claimed");
        return;
    }
    auto req = std::make_shared<Proto_ClaimAwardReq>();
    req->award_id = std::to_string(id);
    req->cur_day = TaskInfo->cur_day;
    req->activeness = GetTaskTotalActiveness();
    req->tasks = GetUpdateTaskData();
    SendFlags flags;  // as the request's row says
    // The callback holds a Ref and not a bare this, and tests it when the answer arrives. An
    // answer that comes after the wrapper is gone is dropped.
    HttpRequest<Proto_ClaimAwardResp>(
        req,
        [self = plat::Ref<HttpWrapper>(*this), id,
         complete = std::move(complete)](std::shared_ptr<Proto_ClaimAwardResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->OnAwardsClaimResp(*resp, id, complete);
        },
        std::move(flags));
}

// Statuses 0 and 6 both mark the award as claimed, but only status 0 can pay. Whatever the status,
// the update message at the end lets listeners read the new state.
void HttpWrapper::OnAwardsClaimResp(const Proto_ClaimAwardResp& resp, std::int32_t id,
                                    const std::function<void(const std::string&)>& complete) {
    LogUtil::LogFormat("每日任务奖励领取状态:{0}", resp.status);
    // The set may have ended while the claim was out; the award is the server's word all the same.
    const auto markClaimed = [this, id] {
        if (TaskAwardData* award = TaskInfo ? TaskInfo->FindDayAward(id) : nullptr) award->is_claim = true;
        SetActivityDirty();
    };
    if (resp.status == 0) {
        // Marked before the award id is looked at, so an award that is passed over below still
        // shows as claimed.
        markClaimed();
        // Paid once per award id: an answer given again grants nothing more.
        if (resp.ap_id.empty() || resp.ap_id.size() > kMaxAwardIdBytes ||
            resp.ap_id.find('|') != std::string::npos || IsGrantedAwardId(resp.ap_id)) {
            // Reached with an id that is empty, too long, contains '|' or was granted before.
            // Nothing is paid, synced or recorded, and complete is not called.
            LogUtil::LogWarning("RequestAwardsClaim: an award without a new award id is passed over");
        } else {
            // Conversion is for the player's props only; complete gets the award text as the
            // server sent it.
            std::vector<Award> awards = CommonHelper::ConvertAwards<Award>(resp.awards, TableItemCatalog());
            if (UserDataManager* player = UserDataManager::instance())
                player->ChangePropCount(&awards, kTaskAwardSource, true);
            RequestAwardSync(resp.ap_id);
            if (complete) complete(resp.awards);
            if (services_ != nullptr) services_->RecordMissionReward(kMissionType, id, "", 0);
        }
    } else if (resp.status == kStatusTaskChanged) {
        // The claim was made against a set that has changed, so a new one is requested and the
        // award stays unclaimed.
        RequestUpdateTaskInfo();
    } else if (resp.status == kStatusClaimed) {
        // The award was taken earlier: the local mark catches up with the server, and nothing is
        // paid.
        markClaimed();
        if (services_ != nullptr)
            services_->ShowPermanentTips("common_notice", "quest_claimed", "common_ok", nullptr);
    } else if (services_ != nullptr) {
        services_->ShowPermanentTips("common_notice", "quest_net_problem", "common_ok", nullptr);
    }
    MessageDispatcher::SendMessage(kUpdateMessage);
}

}  // namespace m3
