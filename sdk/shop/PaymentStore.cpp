/*
 * Answers purchases from per-product queues of scripted outcomes and keeps the completed ones in a
 * JSON file. A purchase takes the next script and either reports through its callbacks at once or
 * waits in held_ for answerHeld; both ways end in answer. Completed orders enter open_, and answer
 * and finish rewrite the file when they change that list. The constructor reads the file back, so
 * start can deliver what an earlier run left unfinished.
 */
#include "sdk/shop/PaymentStore.h"

#include "platform/storage/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

namespace m3::shop {

PaymentStore::PaymentStore(std::filesystem::path folder) : file_(std::move(folder) / std::string(kFileName)) {
    load();
}

void PaymentStore::script(const std::string& productId, Script next) {
    scripts_[productId].push_back(std::move(next));
}

void PaymentStore::purchase(const std::string& productId, Completed completed, Failed failed) {
    auto found = scripts_.find(productId);
    if (found == scripts_.end() || found->second.empty()) {
        if (failed) failed(999);
        return;
    }
    // Copied out before the erase, which destroys the queued element. Scripts are used once, in
    // the order they were added: after scripting Fail and then Complete, the first purchase fails,
    // the second completes and a third gets 999.
    const Script next = found->second.front();
    found->second.erase(found->second.begin());
    if (next.outcome == Outcome::Silent) {
        if (held_.size() < kMaxOpen) held_.push_back({productId, std::move(completed), std::move(failed)});
        return;
    }
    answer(productId, next, completed, failed);
}

// A Silent answer also returns false and leaves the purchase held.
bool PaymentStore::answerHeld(const std::string& productId, const Script& next) {
    const auto found = std::find_if(held_.begin(), held_.end(),
                                    [&](const Held& held) { return held.productId == productId; });
    if (found == held_.end() || next.outcome == Outcome::Silent) return false;
    // Taken out of held_ before the callbacks run, so a handler that buys again or answers another
    // held purchase can change the list.
    const Held held = std::move(*found);
    held_.erase(found);
    answer(productId, next, held.completed, held.failed);
    return true;
}

void PaymentStore::answer(const std::string& productId, const Script& next, const Completed& completed,
                          const Failed& failed) {
    switch (next.outcome) {
        case Outcome::Complete: {
            StoreTransaction made{productId, next.orderId, next.receipt, next.isTest};
            // An order id that is already open is reported again but not stored twice.
            const bool known = std::any_of(open_.begin(), open_.end(), [&](const StoreTransaction& t) {
                return t.orderId == made.orderId;
            });
            // Kept before it is reported: a game that stops now gets it again at its next start.
            if (!known && open_.size() < kMaxOpen) {
                open_.push_back(made);
                save();
            }
            // Passes the local copy, not the element in open_: the handler may call finish, which
            // erases that element.
            if (completed) completed(made);
            return;
        }
        case Outcome::Fail:
            if (failed) failed(next.code);
            return;
        case Outcome::Cancel:
            if (failed) failed(kCancelledCode);
            return;
        // Both callers deal with Silent before they get here.
        case Outcome::Silent: return;
    }
}

void PaymentStore::start(const Completed& late) {
    if (!late) return;
    const std::vector<StoreTransaction> pending = open_;  // finishing changes the list
    for (const StoreTransaction& transaction : pending) late(transaction);
}

void PaymentStore::finish(const std::string& orderId) {
    const auto before = open_.size();
    std::erase_if(open_, [&](const StoreTransaction& t) { return t.orderId == orderId; });
    // An unknown order id removes nothing, so the file is left alone.
    if (open_.size() != before) save();
}

void PaymentStore::load() {
    std::error_code ec;
    // Does not follow a symbolic link, so a link at this path is refused below as not a regular
    // file. A missing file is the normal empty start and sets no error.
    const auto status = std::filesystem::symlink_status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;
    if (status.type() != std::filesystem::file_type::regular) {
        error_ = file_.string() + ": not a regular file";
        return;
    }
    if (std::filesystem::file_size(file_, ec) > kMaxFileBytes || ec) {
        error_ = file_.string() + ": too large";
        return;
    }
    auto text = plat::Files::readText(file_);
    if (!text) {
        error_ = text.error();
        return;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an array and so
    // ends in the error below.
    const nlohmann::json json = nlohmann::json::parse(text.value(), nullptr, false);
    if (!json.is_array()) {
        error_ = file_.string() + ": not a list of transactions";
        return;
    }
    for (const nlohmann::json& item : json) {
        if (open_.size() >= kMaxOpen) break;
        if (!item.is_object()) continue;
        const auto text = [&item](const char* key) {
            const auto found = item.find(key);
            return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        StoreTransaction transaction{text("product"), text("order"), text("receipt"), false};
        if (const auto test = item.find("test"); test != item.end() && test->is_boolean())
            transaction.isTest = test->get<bool>();
        // Both ids are required, and an entry lacking one is skipped while the others still load.
        // An empty receipt is accepted.
        if (!transaction.productId.empty() && !transaction.orderId.empty())
            open_.push_back(std::move(transaction));
    }
}

void PaymentStore::save() {
    nlohmann::json list = nlohmann::json::array();
    for (const StoreTransaction& t : open_)
        list.push_back(
            {{"product", t.productId}, {"order", t.orderId}, {"receipt", t.receipt}, {"test", t.isTest}});
    auto written = plat::Files::writeAtomic(file_, list.dump());
    error_ = written ? std::string() : written.error();
}

}  // namespace m3::shop
