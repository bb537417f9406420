/*
 * Passes each report to every SDK in the hub's list, or holds it until the player answers the
 * consent question. Hooks wrap their arguments in a closure and give it to Fan, which sends,
 * queues or discards it by consent_. A repeating timer adds up first-day online time and reports
 * it by the same route.
 */
#include "sdk/hub/RecordManager.h"

#include "data/UserData.h"

#include "core/log/LogUtil.h"

namespace m3 {

namespace {
RecordManager*& sharedRecorder() {
    static RecordManager* recorder = nullptr;
    return recorder;
}
}  // namespace

RecordManager* RecordManager::Instance() {
    return sharedRecorder();
}
void RecordManager::SetInstance(RecordManager* recorder) {
    sharedRecorder() = recorder;
}

RecordManager::RecordManager(SDKManager& hub) : hub_(hub) {
    FirstDayPass();
    ScheduleFirstDay();
}

RecordManager::~RecordManager() {
    // Clears the shared pointer only if it is still this object, so a recorder registered later
    // stays in place.
    if (sharedRecorder() == this) sharedRecorder() = nullptr;
}

void RecordManager::SetConsent(bool granted) {
    // Only the first answer counts.
    if (consent_ != EConsent::Waiting) return;
    // Set before the SDKs start, so a report made during the start or replay goes straight out and
    // does not land in the queue.
    consent_ = granted ? EConsent::Granted : EConsent::Refused;
    std::deque<Report> waiting;
    waiting.swap(queue_);
    if (!granted) {
        LogUtil::Log("RecordManager--consent refused,reports dropped: " + std::to_string(waiting.size()));
        return;
    }
    // Must come before the replay: an adapter such as GASDK drops events until its OnCreate has
    // run.
    hub_.StartConsentedSDKs();
    for (Report& report : waiting) {
        for (const auto& sdk : hub_.SDKList()) report(*sdk);
    }
}

void RecordManager::Fan(Report report) {
    switch (consent_) {
        case EConsent::Granted:
            for (const auto& sdk : hub_.SDKList()) report(*sdk);
            return;
        case EConsent::Refused: return;
        case EConsent::Waiting:
            // When full, the oldest report gives way to the newest and the loss is counted.
            if (queue_.size() >= kMaxQueued) {
                queue_.pop_front();
                ++dropped_;
            }
            queue_.push_back(std::move(report));
            return;
    }
}

void RecordManager::ScheduleFirstDay() {
    std::weak_ptr<bool> alive = alive_;
    hub_.Env().After(kFirstDayStepSeconds, [this, alive] {
        // The weak pointer expires with the recorder, so a late timer stops here before it touches
        // this.
        if (!alive.lock()) return;
        FirstDayPass();
        ScheduleFirstDay();
    });
}

void RecordManager::FirstDayPass() {
    SdkEnvironment& env = hub_.Env();
    UserData* user = env.User();
    if (user == nullptr) return;
    // Compares whole day numbers, not 24 hours: an account made at second 86399 has its first day
    // end at 86400.
    if (env.NowSeconds() / 86400 != user->UserCreateTime / 86400) return;
    if (user->FirstDayOnlineTime > INT32_MAX - 5) return;  // a day holds far fewer seconds
    user->FirstDayOnlineTime += 5;
    env.MarkUserChanged();
    const std::int32_t before = user->RecordFirstDayOnlineTime;
    // Carries the new and the last reported total, such as 30 and 25, so an SDK can tell which
    // threshold was just crossed.
    RecordSundry(ERecordSundryType::杂项统计_首日在线时间, {user->FirstDayOnlineTime, before});
    if (user->RecordFirstDayOnlineTime != user->FirstDayOnlineTime) {
        user->RecordFirstDayOnlineTime = user->FirstDayOnlineTime;
        env.MarkUserChanged();
    }
}

void RecordManager::RecordPurchase(const std::string& productId, const std::string& productName,
                                   std::int32_t count, bool isSuccess, double price, double price_cn,
                                   bool isTestOrder) {
    LogUtil::Log("RecordManager RecordPurchase productId=" + productId + ", count=" + std::to_string(count) +
                 ", isSuccess=" + (isSuccess ? "True" : "False") + ", price=" + GString::ToText(price) +
                 ",price_cn=" + GString::ToText(price_cn));
    // Captures by value because a queued report outlives the caller's arguments.
    Fan([=](SDKBase& sdk) {
        sdk.RecordPurchase(productId, productName, count, isSuccess, price, price_cn, isTestOrder);
    });
}

void RecordManager::RecordLoginSuccess(bool isNewUser) {
    LogUtil::Log(std::string("===>>> isNewUser:") + (isNewUser ? "True" : "False"));
    Fan([=](SDKBase& sdk) { sdk.RecordLoginSuccess(isNewUser); });
}

// Every other hook: the report goes out as it came.
#define M3_SDK_HOOK(name, params, args)            \
    void RecordManager::name params {              \
        Fan([=](SDKBase& sdk) { sdk.name args; }); \
    }
// Expands to nothing, so hooks listed this way need a handwritten body, and generating one as well
// would define them twice.
#define M3_SDK_HOOK_NOTED(name, params, args)
#include "sdk/hub/SdkHooks.def"
#undef M3_SDK_HOOK_NOTED
#undef M3_SDK_HOOK

}  // namespace m3
