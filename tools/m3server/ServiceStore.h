#pragma once

// ServiceStore: what the development server keeps for the player services beside the accounts:
// mails, the daily sign-in streaks, gift codes and who used them, the profiles ranks show,
// phone verification codes (only their SHA-256), the players' event records and the daily
// task awards they claimed. Its tables live
// in the same server.db as the accounts, on a connection of its own; every statement is prepared
// and outside text reaches it only as a bound value. Used under a lock by the request threads;
// the mail and gift-code commands may write the same file from another process.

#include "platform/base/Result.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

struct StoredMail {
    std::string Id;
    std::int32_t Type = 0;  // 1: a life from a team member
    std::string Title;
    std::string Content;
    std::string Awards;  // a reward string; empty for none
    std::string FromName;
    std::int64_t CreatedAt = 0;  // Unix seconds
};

// An opened mail's awards, under a fresh award payback id.
struct OpenedMail {
    std::string Id;
    std::string Award;
    std::string ApId;
};

struct SignInState {
    std::int64_t LastDay = -1;  // the server day of the last claim; -1: never
    std::int32_t Streak = 0;    // days in a row up to the last claim, 1 to 7
    std::int64_t LastTime = 0;  // Unix seconds of the last claim
};

struct CDKeyRow {
    std::string Award;
    std::int32_t Level = 0;  // the highest passed level the code asks for
};

struct RankRow {
    std::string UserId;
    std::int32_t Level = 0;
    std::int32_t Star = 0;
    std::string Name;
    std::string Avatar;
    std::string SocialId;
};

// A verified store order as granted: always answered alike.
struct StoredPurchase {
    std::string OrderId;
    std::string UserId;
    std::string Product;
    std::string Awards;
    std::string ApId;
    bool Vip = false;
};

// One player's advert awards of one server day.
struct VideoAwardDay {
    std::int32_t Gold = 0;
    std::int32_t Energy = 0;
    std::int64_t LastEnergy = 0;  // Unix seconds of the day's last energy award; 0: none
};

class ServiceStore {
public:
    static constexpr int kMaxMailsPerReply = 100;  // oldest first
    static constexpr int kMaxRankRows = 100;
    static constexpr int kMaxCodeTries = 5;                // wrong codes before a number's codes stop holding
    static constexpr std::int64_t kCodeSeconds = 600;      // how long a phone code (and its tries) holds
    static constexpr std::int64_t kResendSeconds = 60;     // between two codes for one number
    static constexpr std::size_t kMaxCodesPerMinute = 30;  // for all numbers together

    // Opens the tables in `file` (the accounts' server.db), creating them when `create` is set.
    static plat::Result<std::unique_ptr<ServiceStore>> Open(const std::filesystem::path& file, bool create);
    ~ServiceStore();
    ServiceStore(const ServiceStore&) = delete;
    ServiceStore& operator=(const ServiceStore&) = delete;

    // The folder server.db lies in (the server's data folder).
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // A fresh random id (hex), for award payback ids, mail ids and codes; empty when the system
    // has no random bytes.
    static std::string NewId(std::size_t bytes = 16);

    // ---- Mail ----
    plat::Result<std::string> AddMail(std::string_view userId, const StoredMail& mail);  // answers its id
    plat::Result<std::vector<StoredMail>> Mails(std::string_view userId);                // not opened yet
    // Marks the player's listed mails opened; answers those that were not, with their awards.
    plat::Result<std::vector<OpenedMail>> OpenMails(std::string_view userId,
                                                    std::span<const std::string> ids);

    // ---- Daily sign-in ----
    plat::Result<SignInState> SignIn(std::string_view userId);
    // Stores today's claim unless the player claimed on this server day already (then false).
    plat::Result<bool> ClaimSignIn(std::string_view userId, std::int64_t day, std::int32_t streak,
                                   std::int64_t now);

    // ---- Advert wheel ----
    plat::Result<std::int32_t> WheelTurns(std::string_view userId, std::int64_t day);  // 0: none that day
    // Counts one more spin on this server day when the player has made `made` so far; false when
    // another spin was counted first.
    plat::Result<bool> TakeWheelTurn(std::string_view userId, std::int64_t day, std::int32_t made);

    // ---- The free gift's advert awards ----
    // Counts one more advert award on this server day (gold, else energy) when `allowed` passes the
    // day's counts so far, all under one lock; answers the counts after, none when refused.
    plat::Result<std::optional<VideoAwardDay>> TakeVideoAward(
        std::string_view userId, std::int64_t day, bool gold, std::int64_t now,
        const std::function<bool(const VideoAwardDay&)>& allowed);

    // ---- Gift codes ----
    plat::Result<> AddCDKey(std::string_view code, std::string_view award, std::int32_t level);
    plat::Result<std::optional<CDKeyRow>> FindCDKey(std::string_view code);
    // Records the player's use of the code; false when the player used it before.
    plat::Result<bool> UseCDKey(std::string_view code, std::string_view userId, std::string_view apId);

    // ---- Profiles and ranks ----
    plat::Result<> SaveProfile(std::string_view userId, std::string_view name, std::string_view avatar,
                               std::string_view socialId);
    // The best kMaxRankRows by level (then stars), or by stars (then level), from the archives.
    plat::Result<std::vector<RankRow>> GlobalRanks(bool byStar);
    // The players whose social id is listed, and the asking player, best level first.
    plat::Result<std::vector<RankRow>> FriendRanks(std::string_view userId,
                                                   std::span<const std::string> socialIds);

    // ---- Phone codes ----
    // Keeps a new code for the number; false (nothing kept) when the number had one less than
    // kResendSeconds ago or kMaxCodesPerMinute went out in the last minute. A new code within
    // kCodeSeconds of the last keeps the number's count of wrong tries.
    plat::Result<bool> SavePhoneCode(std::string_view phone, std::string_view code, std::int64_t now);
    // Whether the code is the phone's and still holds; a right code is used up, a wrong one
    // counts towards kMaxCodeTries, past which no code of the number holds until kCodeSeconds
    // after its last.
    plat::Result<bool> CheckPhoneCode(std::string_view phone, std::string_view code, std::int64_t now);

    // ---- Event records ----
    plat::Result<> AddEventRecord(std::string_view userId, std::string_view kind, std::int64_t clientTime,
                                  std::string_view body, std::int64_t now);
    struct EventRecord {
        std::string Kind;
        std::int64_t ClientTime = 0;
        std::string Body;  // the record's own members as JSON
    };
    plat::Result<std::vector<EventRecord>> EventRecords(std::string_view userId);

    // ---- Daily tasks ----
    // Records the player's claim of a task set's award under apId; false when it was claimed before.
    // Keeps the order unless it is kept already; answers the order's row either way.
    plat::Result<StoredPurchase> KeepPurchase(const StoredPurchase& purchase);
    plat::Result<std::optional<StoredPurchase>> FindPurchase(std::string_view orderId);
    plat::Result<bool> HasBought(std::string_view userId, std::string_view product);
    plat::Result<std::vector<std::string>> BoughtProducts(std::string_view userId);  // at most 1,000
    // True the first time a player claims the VIP award on this server day.
    plat::Result<bool> ClaimVipDay(std::string_view userId, std::int64_t day);
    plat::Result<bool> ClaimTaskAward(std::string_view userId, std::int64_t curDay, std::int64_t awardId,
                                      std::string_view apId);

    // Every row of the player in these tables.
    plat::Result<> DeletePlayer(std::string_view userId);

private:
    struct Db;
    ServiceStore(std::unique_ptr<Db> db, std::filesystem::path dataDir);

    std::unique_ptr<Db> db_;
    std::filesystem::path dataDir_;
    std::mutex mutex_;
    std::deque<std::int64_t> codesSent_;  // when each code of the last minute went out
};

}  // namespace m3
