// HttpWrapper: the daily sign-in, its seven-day table and the award a player left uncollected.

#include "data/TableItemCatalog.h"
#include "device/TimeHelper.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/CommonHelper.h"

#include <chrono>

namespace m3 {

namespace {

// Serves both as the exact number of entries in the award table and as the highest valid day.
constexpr std::size_t kSignInDays = 7;
constexpr std::int64_t kDaySeconds = 86'400;
constexpr const char* kDailyRewardsMail = "dailyrewards_mail";

}  // namespace

// Mails an award left over from an earlier session, if the flag says there is one. Clearing the
// flag afterwards keeps the next start from going through this again.
void HttpWrapper::InitDailySign() {
    if (!MemoryHelper::GetHasDailySignLastAward()) return;
    DoLastDailySignAwardCheck();
    MemoryHelper::SetHasDailySignLastAward(false);
}

// Sends the stored time and streak along with the question; without a login nothing is sent.
void HttpWrapper::RequestDailySignInfo() {
    LogUtil::Log("RequestDailySignInfo!!!");
    if (!IsLogin()) return;
    auto req = std::make_shared<Proto_GetDailySignReq>();
    req->client_timestamp = MemoryHelper::GetDailySignTimestamp();
    req->continue_days = MemoryHelper::GetDailySignContinueDays();
    SendFlags flags;  // as the request's row says
    HttpRequest<Proto_GetDailySignResp>(
        req,
        [self = plat::Ref<HttpWrapper>(*this)](std::shared_ptr<Proto_GetDailySignResp> resp) {
            // The wrapper is looked up only when the reply arrives, and the reply is dropped if
            // the lookup gives null.
            if (HttpWrapper* wrapper = self.get()) wrapper->OnReceiveDailySignInfoMsg(*resp);
        },
        std::move(flags));
}

bool HttpWrapper::IsDailySignClaimedToday() const {
    // HandleDailySignAward sets this flag when it stores a claim. The timestamp alone proves
    // nothing, because an info reply also writes it before anything is claimed.
    if (!MemoryHelper::GetDailySignOpen()) return false;
    const plat::ClockSource& clock = const_cast<HttpWrapper*>(this)->platform().time().clock();
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(clock.utcNow().time_since_epoch()).count();
    return TimeHelper::CheckIsTheSameDay(clock, MemoryHelper::GetDailySignTimestamp(), now);
}

// Stores the streak and the seven-day table, then asks for today's award straight away. A failed
// status or a malformed table ends it before that second request.
void HttpWrapper::OnReceiveDailySignInfoMsg(const Proto_GetDailySignResp& resp) {
    LogUtil::LogFormat("收到每日签到信息回复:{0}", resp.status);
    if (resp.status != 0) return;
    // Taken before the reply's time replaces the stored one: the claim that follows must know
    // whether today's sign-in was handled already (the hourly ask comes back the same day).
    const bool claimedToday = IsDailySignClaimedToday();
    if (resp.continue_days == 0) MemoryHelper::DeleteAllDailySignInfo();
    if (resp.awards.empty()) {
        LogUtil::LogError("每日签到奖励为空!!!");
        return;
    }
    std::vector<std::string_view> parts;
    std::string_view rest = resp.awards;
    // Cuts the text at each '&' and stops after an eighth part, which is enough to know that there
    // are too many. The parts are views into the reply's text, so they must be converted before it
    // goes away.
    for (std::size_t amp = rest.find('&'); parts.size() <= kSignInDays; amp = rest.find('&')) {
        parts.push_back(rest.substr(0, amp));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    // Checked before the old table is cleared, so a reply with the wrong number of days leaves the
    // previous awards in place.
    if (parts.size() != kSignInDays) {
        LogUtil::LogError("每日签到奖励不为7个!!!");
        return;
    }
    _dailySignAwards.clear();
    for (std::string_view part : parts)
        _dailySignAwards.push_back({CommonHelper::ConvertAwards<Award>(part, TableItemCatalog())});
    // Once today is claimed, the claim's own time stays: it is what tells the next ask today.
    if (!claimedToday) MemoryHelper::SetDailySignTimestamp(std::to_string(resp.client_timestamp));
    // Has to be stored before the award request goes out: HandleDailySignAward takes the day from
    // storage, not from its reply.
    MemoryHelper::SetDailySignContinueDays(resp.continue_days);
    SendDailySignAward(resp.client_timestamp, resp.continue_days, claimedToday);
}

void HttpWrapper::RequestDailySignAward(std::int64_t timeStamp, std::int32_t continueDay) {
    SendDailySignAward(timeStamp, continueDay, IsDailySignClaimedToday());
}

// The answer about today is captured when the request is sent and travels with it, so timestamps
// stored in the meantime cannot change how the reply is treated.
void HttpWrapper::SendDailySignAward(std::int64_t timeStamp, std::int32_t continueDay, bool claimedToday) {
    auto req = std::make_shared<Proto_GetDailySignAwardReq>();
    req->client_timestamp = timeStamp;
    req->continue_days = continueDay;
    SendFlags flags;  // as the request's row says
    HttpRequest<Proto_GetDailySignAwardResp>(
        req,
        [self = plat::Ref<HttpWrapper>(*this),
         claimedToday](std::shared_ptr<Proto_GetDailySignAwardResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->HandleDailySignAward(*resp, claimedToday);
        },
        std::move(flags));
}

// For a reply that comes without a captured answer; today's state is read on arrival instead.
void HttpWrapper::OnReceiveDailySignAwardMsg(const Proto_GetDailySignAwardResp& resp) {
    HandleDailySignAward(resp, IsDailySignClaimedToday());
}

void HttpWrapper::HandleDailySignAward(const Proto_GetDailySignAwardResp& resp, bool claimedToday) {
    LogUtil::LogFormat("收到获取每日签到奖励信息回复:{0}", resp.status);
    if (resp.status != 0) return;
    if (claimedToday) {
        // Today's award is stored or collected already: storing it again would pay it twice.
        LogUtil::Log("OnReceiveDailySignAwardMsg: today's sign-in was claimed already");
        return;
    }
    // Must run before today's award is written below, because both use the same storage slot and
    // an uncollected earlier award would be overwritten unmailed.
    DoLastDailySignAwardCheck();
    // The earlier day's award is dealt with: the next start must not mail today's in its place.
    MemoryHelper::SetHasDailySignLastAward(false);
    const std::int32_t day = MemoryHelper::GetDailySignContinueDays();
    // Both the day and the table are checked, as day - 1 indexes the table: day 7 reads entry 6.
    // Stopping here leaves the stored time and the open flag untouched, so this reply does not
    // mark today as claimed.
    if (day < 1 || day > static_cast<std::int32_t>(kSignInDays) || _dailySignAwards.size() != kSignInDays) {
        LogUtil::LogFormat("每日签到奖励天数错误!!day = {0},index = {1}", day, day - 1);
        return;
    }
    const plat::ClockSource& clock = platform().time().clock();
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(clock.utcNow().time_since_epoch()).count();
    // Taken from the same clock that IsDailySignClaimedToday compares with, and together with the
    // open flag this is what makes today read as claimed.
    MemoryHelper::SetDailySignTimestamp(std::to_string(now));
    MemoryHelper::SetDailySignOpen(true);
    MemoryHelper::SetDailySignInfo(AwardsListJson(_dailySignAwards).dump());
    MemoryHelper::SetDailySignLastAwardInfo(
        AwardsJson(_dailySignAwards[static_cast<std::size_t>(day - 1)]).dump());
    // The page pays this, never the stored texts; the answer's next day names the server's day.
    if (resp.next_time > 0) {
        // The division gives whole days and the minus one steps back from the next sign-in day to
        // the claimed one: a next_time of 172800 is day 2, so the claim belongs to day 1.
        _dailySignClaim = DailySignClaim{_dailySignAwards, day, resp.next_time / kDaySeconds - 1};
    } else {
        LogUtil::LogError("每日签到领取回复没有 next_time");
    }
    if (services_ != nullptr) services_->RecordSignIn(day);
    MessageDispatcher::SendMessage("DAILY_SIGN_AWARD");
}

// Turns the pending award into a client mail and then empties the slot in every case, so the same
// award is not mailed twice. A text that does not read is logged and dropped, and an empty award
// list sends no mail.
void HttpWrapper::DoLastDailySignAwardCheck() {
    const std::string pending = MemoryHelper::GetDailySignLastAwardInfo().value_or("");
    if (!pending.empty()) {
        const std::optional<Awards> day = ReadAwards(pending);
        if (!day) {
            LogUtil::LogError("DoLastDailySignAwardCheck: the pending award does not read");
        } else if (!day->awards.empty()) {
            AddClientAwardEmail({kDailyRewardsMail, CommonHelper::ConvertAwardStr(day->awards)});
        }
    }
    MemoryHelper::SetDailySignLastAwardInfo("");
}

// Puts a chosen day into storage and opens the page without asking the server. The day is read
// back from storage before it is checked.
void HttpWrapper::TestSignin(std::int32_t dayIndex) {
    MemoryHelper::SetDailySignContinueDays(dayIndex);
    const std::int32_t day = MemoryHelper::GetDailySignContinueDays();
    if (day < 1 || day > static_cast<std::int32_t>(kSignInDays)) {
        LogUtil::LogFormat("每日签到奖励天数错误!!day = {0},index = {1}", day, day - 1);
        return;
    }
    // Only fills in when no table is loaded: days 1, 3 and 5 get the prop, days 2, 4 and 6 get
    // gold, and day 7 gets both.
    if (_dailySignAwards.empty()) {
        for (std::size_t i = 1; i < kSignInDays; ++i)
            _dailySignAwards.push_back({{i % 2 == 1 ? Award("Prop_3", 5) : Award("Gold", 10)}});
        _dailySignAwards.push_back({{Award("Gold", 10), Award("Prop_3", 5)}});
    }
    MemoryHelper::SetDailySignInfo(AwardsListJson(_dailySignAwards).dump());
    MemoryHelper::SetDailySignLastAwardInfo(
        AwardsJson(_dailySignAwards[static_cast<std::size_t>(day - 1)]).dump());
    if (services_ != nullptr) services_->OpenSignInPage();
}

}  // namespace m3
