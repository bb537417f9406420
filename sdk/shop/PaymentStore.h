#pragma once

// PaymentStore: the platform store's purchase side on a desktop, where no store takes payments:
// each purchase answers as a test scripts it (completed with a receipt and an order id, failed
// with a code, cancelled, or not yet: held until the test answers it). A completed purchase stays an open
// transaction, kept in the store's file, until it is finished; Start delivers every open transaction again,
// as the real stores do after a restart. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace m3::shop {

struct StoreTransaction {
    std::string productId;
    std::string orderId;
    std::string receipt;
    bool isTest = false;
};

class PaymentStore {
public:
    static constexpr std::string_view kFileName = "store-transactions.json";
    static constexpr std::size_t kMaxOpen = 256;  // open transactions kept
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;
    static constexpr std::int32_t kCancelledCode = 1;

    enum class Outcome : std::uint8_t { Complete, Fail, Cancel, Silent };
    struct Script {
        Outcome outcome = Outcome::Fail;
        std::string orderId = {};  // Complete: the order and its receipt
        std::string receipt = {};
        bool isTest = false;
        std::int32_t code = 999;  // Fail
    };
    using Completed = std::function<void(const StoreTransaction&)>;
    using Failed = std::function<void(std::int32_t code)>;

    // folder: where the open transactions are kept (the game's persistent folder).
    explicit PaymentStore(std::filesystem::path folder);

    // The next purchase of this product; unscripted purchases fail with 999.
    void script(const std::string& productId, Script next);
    void purchase(const std::string& productId, Completed completed, Failed failed);
    // Answers the oldest held (Silent) purchase of this product as `answer` says; false when none
    // is held.
    bool answerHeld(const std::string& productId, const Script& answer);
    std::size_t heldCount() const { return held_.size(); }
    // Every open transaction, to the late handler, in the order they were made.
    void start(const Completed& late);
    void finish(const std::string& orderId);
    const std::vector<StoreTransaction>& open() const { return open_; }
    const std::string& lastError() const { return error_; }  // why the file did not read or write

private:
    struct Held {
        std::string productId;
        Completed completed;
        Failed failed;
    };
    void answer(const std::string& productId, const Script& next, const Completed& completed,
                const Failed& failed);
    void load();
    void save();

    std::filesystem::path file_;
    std::map<std::string, std::vector<Script>> scripts_;
    std::vector<StoreTransaction> open_;
    std::vector<Held> held_;  // at most kMaxOpen
    std::string error_;
};

}  // namespace m3::shop
