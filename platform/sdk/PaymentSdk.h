#pragma once

// PaymentSdk: the platform payment service's purchase side on a desktop, where no store takes
// money. A purchase by product identifier answers what a test scripted for that product (complete,
// fail with a code, cancel, or stay silent); unscripted products fail, so nothing waits for an
// answer that never comes. Orders nobody asked for (late or re-delivered) are scripted too. Every
// report is queued and handed over in pump(), which the game calls from its frame loop, so the
// listener runs on the main thread and never inside purchase(). Records every call. Main thread only.

#include "platform/sdk/SdkRecorder.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace m3::plat::sdk {

enum class PurchaseErrorCode : std::int32_t {
    NoNetwork = 1,
    HasUnfinishedPurchasing = 3,
    NeedPatch = 5,
    SDKPayError = 6,
    SDKPayCancel = 7,
    Timeout = 9,
    ProductionReceived = 10,
    ItemAlreadyOwned = 13,
    Unknown = 999,
};

// A completed order as the service hands it over.
struct PurchaseOrder {
    std::string orderId;
    std::string productionID;
    std::string rewards;  // award text, items joined by "+"
    bool isTest = false;
    bool isPatch = false;  // delivered for a purchase that was not finished when it started
};

// The service's reports.
class PaymentListener {
public:
    virtual ~PaymentListener() = default;
    virtual void PurchaseComplete(const PurchaseOrder& order) = 0;
    // identifier: the product the failure belongs to (empty when the service cannot tell).
    virtual void PurchaseError(const std::string& identifier, PurchaseErrorCode code) = 0;
    virtual void StartWaitting() = 0;
    virtual void EndWaitting() = 0;
};

class PaymentSdk : public SdkRecorder {
public:
    enum class Outcome : std::uint8_t { Complete, Fail, Cancel, Silent };
    static constexpr std::size_t kMaxQueued = 256;  // reports waiting for the next pump

    void connect(PaymentListener* listener) {
        record("connect", {listener ? "<set>" : "<none>"});
        listener_ = listener;
    }
    void purchase(const std::string& identifier) {
        record("purchase", {identifier});
        const auto found = scripts_.find(identifier);
        const Script script = found == scripts_.end()
                                  ? Script{Outcome::Fail, PurchaseErrorCode::SDKPayError, {}}
                                  : found->second;
        push({Report::Waiting, {}, {}, {}});
        if (script.outcome == Outcome::Silent) return;  // working, and never answering
        push({Report::WaitingEnd, {}, {}, {}});
        switch (script.outcome) {
            case Outcome::Complete:
                push({Report::Complete,
                      {"order-" + std::to_string(++orders_), identifier, script.rewards, false, false},
                      identifier,
                      {}});
                break;
            case Outcome::Cancel:
                push({Report::Error, {}, identifier, PurchaseErrorCode::SDKPayCancel});
                break;
            case Outcome::Fail: push({Report::Error, {}, identifier, script.code}); break;
            case Outcome::Silent: break;
        }
    }
    // Hands the queued reports to the listener, oldest first; reports queued meanwhile wait.
    void pump() {
        std::deque<Queued> now;
        now.swap(queue_);
        for (Queued& report : now) {
            if (!listener_) continue;
            switch (report.kind) {
                case Report::Waiting: listener_->StartWaitting(); break;
                case Report::WaitingEnd: listener_->EndWaitting(); break;
                case Report::Complete: listener_->PurchaseComplete(report.order); break;
                case Report::Error: listener_->PurchaseError(report.identifier, report.code); break;
            }
        }
    }

    // ---- Scripting ----
    void scriptComplete(const std::string& identifier, std::string rewards) {
        scripts_[identifier] = {Outcome::Complete, PurchaseErrorCode::Unknown, std::move(rewards)};
    }
    void scriptFail(const std::string& identifier, PurchaseErrorCode code) {
        scripts_[identifier] = {Outcome::Fail, code, {}};
    }
    void scriptCancel(const std::string& identifier) {
        scripts_[identifier] = {Outcome::Cancel, PurchaseErrorCode::SDKPayCancel, {}};
    }
    void scriptSilent(const std::string& identifier) {
        scripts_[identifier] = {Outcome::Silent, PurchaseErrorCode::Unknown, {}};
    }
    // A completion nobody is waiting for: a purchase of an earlier run, or one delivered twice.
    void deliver(PurchaseOrder order) { push({Report::Complete, std::move(order), {}, {}}); }
    void fail(const std::string& identifier, PurchaseErrorCode code) {
        push({Report::Error, {}, identifier, code});
    }
    void endWaiting() { push({Report::WaitingEnd, {}, {}, {}}); }
    std::size_t queued() const { return queue_.size(); }

private:
    enum class Report : std::uint8_t { Waiting, WaitingEnd, Complete, Error };
    struct Queued {
        Report kind;
        PurchaseOrder order;
        std::string identifier;
        PurchaseErrorCode code;
    };
    struct Script {
        Outcome outcome;
        PurchaseErrorCode code;
        std::string rewards;
    };
    void push(Queued report) {
        if (queue_.size() >= kMaxQueued) {
            record("dropped", {report.order.orderId});
            return;
        }
        queue_.push_back(std::move(report));
    }

    PaymentListener* listener_ = nullptr;
    std::map<std::string, Script, std::less<>> scripts_;
    std::deque<Queued> queue_;
    std::uint64_t orders_ = 0;
};

}  // namespace m3::plat::sdk
