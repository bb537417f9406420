/*
 * Builds a sample set of daily tasks for a UTC day and settles claims on its awards.
 * SampleTaskEvent() writes the set into an event's "info", keyed by the day number.
 * EverydayTaskAwardsClaim() parses the request with readClaim(), fetches the served list again,
 * recomputes the activeness from the reported counts and asks the store to grant the award. The
 * served set decides targets and thresholds; the client supplies just the day, the award id and
 * its counts.
 */
#include "tools/m3server/TaskEndpoints.h"

#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/ServiceStore.h"

#include "net/api/ActivityDataConverter.h"
#include "net/api/Activity_Task.h"

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace m3 {

namespace {

using json = nlohmann::json;

// ServedActivities() returns a list of events, and the claim looks for the task set under this
// event_id.
constexpr std::int32_t kTaskEvent = 9;
constexpr std::size_t kMaxReportedTasks = 500;
constexpr std::size_t kMaxTaskIdBytes = 64;

// count is the progress shown in the sample; a claim is judged by the counts in its own request
// instead.
json task(const char* id, const char* type, int activeness, int target, int count, const char* desc) {
    return {{"task_id", id},    {"task_type", type},  {"activeness", activeness},
            {"target", target}, {"count", count},     {"icon", ""},
            {"desc", desc},     {"isShowTips", false}};
}

json award(int id, const char* reward, int require) {
    return {{"award_id", id}, {"award", reward}, {"activeness_require", require}, {"is_claim", false}};
}

// Rounds towards minus infinity, where C++ division rounds towards zero. For -1 / 86400 the
// quotient is 0 with remainder -1 and differing signs, so 1 is taken off and the result is day -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// What the claim reports: the set's day, the award and each task's count by id.
struct Claim {
    std::int64_t curDay = 0;
    std::optional<std::int32_t> awardId;  // none: not a decimal number
    std::map<std::string, std::int64_t> counts;
};

// An empty result means a malformed request, which becomes a 400. An award_id that is a string but
// no number is not malformed: awardId stays empty and the claim ends with status 2. Absent or null
// tasks count as no progress.
std::optional<Claim> readClaim(const json& request) {
    Claim claim;
    const auto day = request.find("cur_day");
    const auto id = request.find("award_id");
    const auto activeness = request.find("activeness");
    const auto tasks = request.find("tasks");
    if (day == request.end() || !day->is_number_integer()) return std::nullopt;
    if (id == request.end() || !id->is_string()) return std::nullopt;
    if (activeness != request.end() && !activeness->is_null() && !activeness->is_number_integer())
        return std::nullopt;
    claim.curDay = day->get<std::int64_t>();
    const std::string& text = id->get_ref<const std::string&>();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: "7x" parses without error but stops before the end, and a number
    // beyond 32 bits reports an error.
    if (error == std::errc() && end == text.data() + text.size()) claim.awardId = value;
    if (tasks == request.end() || tasks->is_null()) return claim;
    if (!tasks->is_array() || tasks->size() > kMaxReportedTasks) return std::nullopt;
    for (const json& item : *tasks) {
        if (!item.is_object()) return std::nullopt;
        const auto taskId = item.find("id");
        const auto count = item.find("count");
        if (taskId == item.end() || !taskId->is_string() ||
            taskId->get_ref<const std::string&>().size() > kMaxTaskIdBytes)
            return std::nullopt;
        if (count == item.end() || !count->is_number_integer()) return std::nullopt;
        claim.counts.emplace(taskId->get<std::string>(), count->get<std::int64_t>());  // the first counts
    }
    return claim;
}

// The activeness the reported counts reach on the served set's targets.
std::int64_t reachedActiveness(const TaskInfo& info, const std::map<std::string, std::int64_t>& counts) {
    std::int64_t total = 0;
    for (const TaskData& served : info.tasks) {
        // A task missing from the report adds nothing, and a reported id that is not in the served
        // set is ignored. Activeness is all or nothing: 2 of 3 levels give 0, 3 give the full 40.
        const auto found = counts.find(served.task_id);
        if (found != counts.end() && found->second >= served.target) total += served.activeness;
    }
    return total;
}

EndpointReply answer(std::int32_t status, const std::string& awards = {}, const std::string& apId = {}) {
    return EndpointReply::Answer({{"status", status}, {"awards", awards}, {"ap_id", apId}});
}

}  // namespace

json SampleTaskEvent(json base, std::int64_t now) {
    const std::int64_t day = floorDiv(now, kTaskDaySeconds);
    const std::int64_t intoDay = now - day * kTaskDaySeconds;
    // Day 0 was a Thursday: the week turns on Monday.
    const std::int64_t daysToMonday = 7 - ((day + 3) % 7 + 7) % 7;
    base["info"] = {
        {"tasks", json::array({task("1", "Login", 20, 1, 1, "Log in"),
                               task("2", "PassLevelCount", 40, 3, 0, "Pass 3 levels"),
                               task("3", "GetStarCount", 40, 5, 0, "Win 5 stars")})},
        {"awards",
         {{"day", json::array({award(1, "Gold=20", 20), award(2, "Gold=30+Prop_1=1", 60),
                               award(3, "Gold=50+Prop_3=1", 100)})}}},
        {"left_time",
         {{"day", kTaskDaySeconds - intoDay}, {"week", daysToMonday * kTaskDaySeconds - intoDay}}},
        {"player_get", json::object()},
        {"cur_day", day}};
    return base;
}

EndpointReply EverydayTaskAwardsClaim(const EndpointCall& call) {
    const std::optional<Claim> claim = readClaim(call.Request);
    if (!claim) return EndpointReply::Refuse(400, "cur_day, award_id, activeness or tasks of the wrong type");
    std::string error;
    const std::optional<json> list = ServedActivities(call, error);
    if (!list) return EndpointReply::Refuse(500, error);
    // Read as the client reads it: only the first element of the event counts.
    std::shared_ptr<Activity_Task> served;
    for (const auto& info : ActivityDataConverter::ReadList(Json(*list))) {
        if (info->event_id != kTaskEvent) continue;
        if (info->IsValid()) served = std::dynamic_pointer_cast<Activity_Task>(info);
        break;
    }
    if (!served || !claim->awardId) return answer(2);
    TaskInfo& info = served->info;
    const TaskAwardData* reward = info.FindDayAward(*claim->awardId);
    // Checked before the day, so an award id the served set lacks gives 2 even when cur_day is out
    // of date.
    if (reward == nullptr) return answer(2);
    if (claim->curDay != info.cur_day || reachedActiveness(info, claim->counts) < reward->activeness_require)
        return answer(5);
    const std::string apId = ServiceStore::NewId();
    if (apId.empty()) return EndpointReply::Refuse(500, "no random bytes for an award id");
    auto granted =
        call.Services->ClaimTaskAward(call.Account->UserId, info.cur_day, *claim->awardId, "ap-" + apId);
    // Two layers of failure: no result at all means the store failed, while a false value means
    // the award was claimed before.
    if (!granted) return EndpointReply::StoreFailed();
    if (!granted.value()) return answer(6);
    return answer(0, reward->award, "ap-" + apId);
}

}  // namespace m3
