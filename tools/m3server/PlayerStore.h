#pragma once

// PlayerStore: the development game server's players in one SQLite file: each account with its
// archive and the device it is bound to, its session tokens (only their SHA-256 is kept, so the
// file never holds a token) and the compensation awards queued for it. Every statement is
// prepared and outside text only ever reaches it as a bound value. One connection, used under a
// lock, so the server's request threads share it; another process (the award command) may write
// the same file at the same time.

#include "platform/base/Result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

struct PlayerAccount {
    std::string UserId;
    std::string DeviceId;        // the device on file, answered as the log-in's "openudid"
    std::string Archive;         // the archive text as the client last sent it
    std::string PieceType;       // the A/B assignment, "A" or "B"
    std::int64_t CreatedAt = 0;  // Unix seconds
};

struct PendingAward {
    std::string Id;
    std::string Award;
    std::string From;
};

class PlayerStore {
public:
    // A new session ends the oldest of the account's sessions past kMaxSessions that no request
    // has carried yet; a session once used stays (up to kMaxKeptSessions are marked so), so log-ins
    // by the account's device elsewhere do not end its owner's.
    static constexpr int kMaxSessions = 16;
    static constexpr int kMaxKeptSessions = 64;
    static constexpr int kMaxAwardsPerReply = 100;  // oldest first
    static constexpr std::size_t kTokenBytes = 32;  // random bytes of a token, sent as hex

    // Opens the file, creating it and its tables only when `create` is set. A path that is not a
    // regular file (a folder, a link, a device) is refused.
    static plat::Result<std::unique_ptr<PlayerStore>> Open(const std::filesystem::path& file, bool create);
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    plat::Result<std::optional<PlayerAccount>> FindUser(std::string_view userId);
    // The account the device is bound to.
    plat::Result<std::optional<PlayerAccount>> FindDevice(std::string_view deviceId);
    // The account the device is bound to, or else a new one bound to it holding the archive, in
    // one transaction: two first log-ins of one device make one account.
    struct DeviceAccount {
        PlayerAccount Account;
        bool Created = false;
    };
    plat::Result<DeviceAccount> AccountOfDevice(std::string_view deviceId, std::string_view archive,
                                                std::string_view pieceType, std::int64_t now);
    plat::Result<> SaveArchive(std::string_view userId, std::string_view archive);
    // Saves the archive only while the kept one is still `kept`; answers whether it was saved.
    plat::Result<bool> ReplaceArchive(std::string_view userId, std::string_view kept,
                                      std::string_view archive);
    // The device logs in to this account from now on, and is the account's device on file.
    plat::Result<> BindDevice(std::string_view userId, std::string_view deviceId);

    // The device logged in (by itself or by a token) to the account; the newest kMaxDeviceLogIns
    // accounts of a device are kept.
    static constexpr int kMaxDeviceLogIns = 8;
    // The account a proven social identity belongs to; none while it is unbound.
    plat::Result<std::optional<std::string>> SocialOwner(std::string_view kind, std::string_view socialId);
    // Binds the identity to the account unless it is bound already; true when this call bound it.
    plat::Result<bool> BindSocial(std::string_view kind, std::string_view socialId, std::string_view userId);
    plat::Result<> NoteLogIn(std::string_view deviceId, std::string_view userId, std::int64_t now);
    plat::Result<bool> HasLoggedIn(std::string_view deviceId, std::string_view userId);

    // A fresh token for the account, returned once and never kept.
    plat::Result<std::string> NewSession(std::string_view userId, std::int64_t now);
    // The account whose token this is; none for a token no account holds.
    plat::Result<std::optional<std::string>> UserOfToken(std::string_view token);
    // Whether the token is one of the account's, compared in constant time.
    plat::Result<bool> IsTokenOf(std::string_view userId, std::string_view token);

    // Queues an award for the account; answers its new id. The account must exist.
    plat::Result<std::string> QueueAward(std::string_view userId, std::string_view award,
                                         std::string_view from, std::int64_t now);
    // The account's awards the client has not reported yet.
    plat::Result<std::vector<PendingAward>> PendingAwards(std::string_view userId);
    // Marks the account's awards of these ids as received; ids of other accounts are left alone.
    plat::Result<> MarkReceived(std::string_view userId, std::span<const std::string> ids);
    // The account with its devices, sessions and awards, in one transaction.
    plat::Result<> DeleteAccount(std::string_view userId);

    // The player chose on the device which archive the account keeps: the device's next upload to
    // the account (within kChoiceMs) is stored whatever the kept one holds. Held in memory only: a
    // restarted server forgets it and the player chooses again. One per account, at most kMaxChoices.
    static constexpr std::int64_t kChoiceMs = 10 * 60 * 1000;
    static constexpr std::size_t kMaxChoices = 4096;
    void NoteChoice(std::string_view userId, std::string_view deviceId, std::int64_t nowMs);
    // Whether this upload is the chosen one; a choice is taken once.
    bool TakeChoice(std::string_view userId, std::string_view deviceId, std::int64_t nowMs);

private:
    struct Db;
    explicit PlayerStore(std::unique_ptr<Db> db);
    bool MarkUsed(std::string_view userId, const std::array<unsigned char, 32>& tokenHash);  // under the lock

    std::unique_ptr<Db> db_;
    std::mutex mutex_;
    struct Choice {
        std::string DeviceId;
        std::int64_t UntilMs = 0;
    };
    std::mutex choicesMutex_;
    std::map<std::string, Choice, std::less<>> choices_;
};

}  // namespace m3
