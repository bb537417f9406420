/*
 * Keeps player accounts, their devices, log-ins, social bindings, sessions and queued awards in
 * one SQLite file. Open checks or creates the file, brings its tables up to date and hands the
 * connection to the new store; the other database methods share that connection and hold mutex_
 * while they use it. Writes that touch several rows or tables run in a transaction, so a failure
 * part way leaves the file as it was. Tokens are stored as hashes: NewSession returns the text
 * once, and UserOfToken and IsTokenOf hash what they are given and mark the session used through
 * MarkUsed. Device choices are apart from this: they live in memory under their own mutex and are
 * lost when the store goes.
 */
#include "tools/m3server/PlayerStore.h"

#include "tools/m3server/SqliteStatement.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <climits>
#include <fcntl.h>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace m3 {

namespace {

// Compared with the file's user_version: 0 is a file without tables yet, and a higher number than
// this is refused. The tables and the column that Open adds later do not raise it, so a file that
// has them still opens where only version 1 is known.
constexpr int kSchemaVersion = 1;

// accounts.user_id may be null because it is derived from num, which exists only after the insert.
// AUTOINCREMENT never hands out a num twice, so the id of a deleted account does not come back for
// a new player. The version is set by the same script as the tables, so inside Open's transaction
// both take effect or neither does.
constexpr const char* kSchema = R"(
CREATE TABLE accounts(num INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT UNIQUE, device_id TEXT NOT NULL,
                      archive TEXT NOT NULL, piece_type TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE devices(device_id TEXT PRIMARY KEY, user_id TEXT NOT NULL);
CREATE TABLE sessions(token_hash BLOB PRIMARY KEY, user_id TEXT NOT NULL, created_at INTEGER NOT NULL,
                      used INTEGER NOT NULL DEFAULT 0);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE awards(num INTEGER PRIMARY KEY AUTOINCREMENT, award_id TEXT UNIQUE NOT NULL,
                    user_id TEXT NOT NULL, award TEXT NOT NULL, from_key TEXT NOT NULL,
                    received INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL);
CREATE INDEX awards_user ON awards(user_id, received);
PRAGMA user_version = 1;
)";

// The first user id handed out; ids are decimal texts counting up from it.
constexpr std::int64_t kFirstUserNumber = 100000;

using Hash = std::array<unsigned char, 32>;
using sqlite::Statement;
using sqlite::Transaction;

// The 32 raw bytes are the key of the sessions table. A token cannot be read back from them, so a
// lost token can only be replaced by a new session.
Hash sha256(std::string_view text) {
    Hash hash{};
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), hash.data(), &size, EVP_sha256(), nullptr);
    return hash;
}

// The text is twice as long as the byte count: 16 bytes give 32 characters. Each byte gives its
// high half first, so 0xAF becomes "af" (0xAF >> 4 is 10, 0xAF & 15 is 15).
plat::Result<std::string> randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1)
        return plat::makeError("server.db: no random bytes for a new id");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char b : raw) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// A stored token hash equals this one, compared in constant time.
bool blobEquals(const Statement& row, int column, const Hash& hash) {
    const std::string_view stored = row.blob(column);
    // The size is checked first because CRYPTO_memcmp reads 32 bytes from both sides; a shorter
    // blob would be read past its end.
    return stored.size() == hash.size() && CRYPTO_memcmp(stored.data(), hash.data(), hash.size()) == 0;
}

}  // namespace

// Owns the connection. Closing a null handle does nothing, so a Db whose open failed early can
// still be destroyed.
struct PlayerStore::Db {
    sqlite3* handle = nullptr;
    ~Db() { sqlite3_close_v2(handle); }

    // sqlite3_errmsg tells of the latest call on the connection, so this must run right after the
    // failed call and, once the store is shared, under mutex_. In a return statement the text is
    // built before the local statements and transaction are destroyed, so their clean-up cannot
    // replace it.
    plat::Error error(std::string_view what) const {
        return plat::makeError("server.db: " + std::string(what) + ": " + sqlite3_errmsg(handle));
    }
    bool exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

namespace {

// Reads by position: the column order in kAccountColumns and the member order of PlayerAccount
// must change together with this.
PlayerAccount readAccount(const Statement& row) {
    return PlayerAccount{row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4)};
}

// Ends in a space because the callers append their WHERE clause directly.
constexpr const char* kAccountColumns =
    "SELECT user_id, device_id, archive, piece_type, created_at FROM accounts ";

}  // namespace

PlayerStore::PlayerStore(std::unique_ptr<Db> db) : db_(std::move(db)) {}
// Defined here, where Db is a complete type, because the unique_ptr needs its destructor.
PlayerStore::~PlayerStore() = default;

// Expired choices are dropped first, so they do not count towards kMaxChoices. When the map is
// still full, a user without an entry is silently not noted, while a user who has one gets it
// replaced with the new device and a new deadline.
void PlayerStore::NoteChoice(std::string_view userId, std::string_view deviceId, std::int64_t nowMs) {
    std::lock_guard lock(choicesMutex_);
    std::erase_if(choices_, [nowMs](const auto& entry) { return entry.second.UntilMs <= nowMs; });
    if (choices_.size() >= kMaxChoices && choices_.find(userId) == choices_.end()) return;
    choices_[std::string(userId)] = Choice{std::string(deviceId), nowMs + kChoiceMs};
}

// A choice works once: a match before the deadline erases it and answers true. The deadline itself
// is already too late: with UntilMs 5000, a call at 4999 succeeds and one at 5000 fails. Another
// device's attempt leaves a live choice in place for the right device, but an expired one is
// erased whoever asks.
bool PlayerStore::TakeChoice(std::string_view userId, std::string_view deviceId, std::int64_t nowMs) {
    std::lock_guard lock(choicesMutex_);
    const auto found = choices_.find(userId);
    if (found == choices_.end()) return false;
    const bool taken = found->second.DeviceId == deviceId && found->second.UntilMs > nowMs;
    if (taken || found->second.UntilMs <= nowMs) choices_.erase(found);
    return taken;
}

plat::Result<std::unique_ptr<PlayerStore>> PlayerStore::Open(const std::filesystem::path& file, bool create) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status looks at the path itself, so a link counts as "not a regular file" instead of
    // being followed. A missing file may also set the error code, which is why not_found is let
    // through the check below.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec && status.type() != fs::file_type::not_found)
        return plat::makeError(file.string() + ": cannot be read: " + ec.message());
    const bool exists = status.type() != fs::file_type::not_found;
    if (exists && status.type() != fs::file_type::regular)
        return plat::makeError(file.string() + ": not a regular file");
    // O_EXCL makes the creation fail if something took the path after the check above. The file is
    // left empty, which SQLite reads as a database with user_version 0, so the set-up further down
    // fills it.
    if (!exists) {
        if (!create) return plat::makeError(file.string() + ": no such file");
        // Archives are personal: the file is the owner's alone (its journal takes the same mode).
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return plat::makeError(file.string() +
                                   ": cannot be made: " + std::system_category().message(errno));
        ::close(fd);
    }
    auto db = std::make_unique<Db>();
    // Without SQLITE_OPEN_CREATE, SQLite cannot make the file itself with a mode of its own
    // choosing; it must exist by now.
    if (sqlite3_open_v2(file.c_str(), &db->handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK)
        return db->error("cannot be opened");
    // A lock held by another connection is waited for up to 5 seconds before a statement fails as
    // busy.
    sqlite3_busy_timeout(db->handle, 5000);
    sqlite3_extended_result_codes(db->handle, 1);
    int version = -1;
    {
        // Opening does not read the file, so this first read is where a file that is not a
        // database shows up. The block ends the statement before the journal mode is changed,
        // which SQLite does not allow during an open read.
        Statement read(db->handle, "PRAGMA user_version");
        if (read.step() != SQLITE_ROW) return db->error("not a store of players");
        version = static_cast<int>(read.integer(0));
    }
    if (version > kSchemaVersion) return plat::makeError(file.string() + ": made by a newer m3server");
    // Has to come before the transaction below, since SQLite cannot switch to WAL inside one.
    if (!db->exec("PRAGMA journal_mode = WAL")) return db->error("cannot be opened");
    if (version == 0) {
        Transaction transaction(db->handle);
        // If any step fails, nothing is committed and the file stays at version 0, so the next
        // Open tries the whole set-up again.
        if (!transaction.began() || !db->exec(kSchema) || !transaction.commit())
            return db->error("cannot be set up");
    }
    // Added after the first files were made; an older m3server reads the file as before.
    if (!db->exec("CREATE TABLE IF NOT EXISTS device_logins(device_id TEXT NOT NULL, user_id TEXT NOT NULL, "
                  "at INTEGER NOT NULL, PRIMARY KEY(device_id, user_id))"))
        return db->error("cannot be set up");
    // A social identity proven by its credential belongs to one account.
    if (!db->exec("CREATE TABLE IF NOT EXISTS social_bindings(kind TEXT NOT NULL, social_id TEXT NOT NULL, "
                  "user_id TEXT NOT NULL, PRIMARY KEY(kind, social_id))"))
        return db->error("cannot be set up");
    // Files made before sessions were marked once used get the mark (all unused).
    if (!Statement(db->handle, "SELECT used FROM sessions LIMIT 0").ok() &&
        !db->exec("ALTER TABLE sessions ADD COLUMN used INTEGER NOT NULL DEFAULT 0"))
        return db->error("cannot be set up");
    return std::unique_ptr<PlayerStore>(new PlayerStore(std::move(db)));
}

// An empty optional means there is no such account; an error means the database could not answer.
// Callers must keep the two apart, or a failed read would look like a new player.
plat::Result<std::optional<PlayerAccount>> PlayerStore::FindUser(std::string_view userId) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, (std::string(kAccountColumns) + "WHERE user_id = ?1").c_str());
    find.bind(1, userId);
    const int code = find.step();
    if (code == SQLITE_ROW) return std::optional<PlayerAccount>(readAccount(find));
    if (code == SQLITE_DONE) return std::optional<PlayerAccount>();
    return db_->error("reading an account");
}

// The devices table decides, not accounts.device_id, which holds only the device last bound to the
// account. After an account made on D1 is bound to D2, both devices lead to it, and asking for D1
// returns a record that names D2.
plat::Result<std::optional<PlayerAccount>> PlayerStore::FindDevice(std::string_view deviceId) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, (std::string(kAccountColumns) +
                                 "WHERE user_id = (SELECT user_id FROM devices WHERE device_id = ?1)")
                                    .c_str());
    find.bind(1, deviceId);
    const int code = find.step();
    if (code == SQLITE_ROW) return std::optional<PlayerAccount>(readAccount(find));
    if (code == SQLITE_DONE) return std::optional<PlayerAccount>();
    return db_->error("reading a device");
}

// Looking up and inserting share one lock and one transaction, so two calls for the same new
// device get one account between them. The flag in the result tells whether this call made it; for
// a known device the archive and piece type passed in are ignored and the stored ones returned.
plat::Result<PlayerStore::DeviceAccount> PlayerStore::AccountOfDevice(std::string_view deviceId,
                                                                      std::string_view archive,
                                                                      std::string_view pieceType,
                                                                      std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("making an account");
    {
        Statement find(db_->handle, (std::string(kAccountColumns) +
                                     "WHERE user_id = (SELECT user_id FROM devices WHERE device_id = ?1)")
                                        .c_str());
        find.bind(1, deviceId);
        const int code = find.step();
        if (code == SQLITE_ROW) return DeviceAccount{readAccount(find), false};
        if (code != SQLITE_DONE) return db_->error("reading a device");
    }
    Statement insert(
        db_->handle,
        "INSERT INTO accounts(device_id, archive, piece_type, created_at) VALUES(?1, ?2, ?3, ?4)");
    insert.bind(1, deviceId);
    insert.bind(2, archive);
    insert.bind(3, pieceType);
    insert.bind(4, now);
    if (insert.step() != SQLITE_DONE) return db_->error("making an account");
    // Must be read before the insert into devices, which would change the connection's last row
    // id. The lock keeps other methods' inserts from coming between.
    const std::int64_t number = sqlite3_last_insert_rowid(db_->handle);
    // The id is kFirstUserNumber plus the row number: num 1 becomes "100001".
    PlayerAccount account{std::to_string(kFirstUserNumber + number), std::string(deviceId),
                          std::string(archive), std::string(pieceType), now};
    Statement name(db_->handle, "UPDATE accounts SET user_id = ?1 WHERE num = ?2");
    name.bind(1, account.UserId);
    name.bind(2, number);
    // REPLACE also covers a device row that is still there but whose account was not found by the
    // lookup above.
    Statement bind(db_->handle, "INSERT OR REPLACE INTO devices(device_id, user_id) VALUES(?1, ?2)");
    bind.bind(1, deviceId);
    bind.bind(2, account.UserId);
    // The steps run left to right and stop at the first failure, so the commit is reached only
    // when both writes succeeded.
    if (name.step() != SQLITE_DONE || bind.step() != SQLITE_DONE || !transaction.commit())
        return db_->error("making an account");
    return DeviceAccount{std::move(account), true};
}

plat::Result<> PlayerStore::SaveArchive(std::string_view userId, std::string_view archive) {
    std::lock_guard lock(mutex_);
    Statement save(db_->handle, "UPDATE accounts SET archive = ?2 WHERE user_id = ?1");
    save.bind(1, userId);
    save.bind(2, archive);
    if (save.step() != SQLITE_DONE) return db_->error("saving an archive");
    // SQLite counts a matched row as changed even when the new archive equals the old, so 0 can
    // only mean that no account has this id.
    if (sqlite3_changes(db_->handle) != 1) return plat::makeError("server.db: no such account");
    return {};
}

// Writes only if the stored archive is still the one the caller read. If two callers both read "A"
// and the first stores "B", the second finds no row with "A" and gets false, and "B" stays. False
// also means an unknown user, so it is not an error here.
plat::Result<bool> PlayerStore::ReplaceArchive(std::string_view userId, std::string_view kept,
                                               std::string_view archive) {
    std::lock_guard lock(mutex_);
    Statement save(db_->handle, "UPDATE accounts SET archive = ?2 WHERE user_id = ?1 AND archive = ?3");
    save.bind(1, userId);
    save.bind(2, archive);
    save.bind(3, kept);
    if (save.step() != SQLITE_DONE) return db_->error("saving an archive");
    return sqlite3_changes(db_->handle) == 1;
}

// The device is taken from whichever account it led to before, while the user's earlier devices
// keep leading to this account.
plat::Result<> PlayerStore::BindDevice(std::string_view userId, std::string_view deviceId) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("binding a device");
    Statement account(db_->handle, "UPDATE accounts SET device_id = ?2 WHERE user_id = ?1");
    account.bind(1, userId);
    account.bind(2, deviceId);
    if (account.step() != SQLITE_DONE) return db_->error("binding a device");
    // Checked before the devices row is written: an unknown user returns without a commit, so no
    // device is left pointing at an account that does not exist.
    if (sqlite3_changes(db_->handle) != 1) return plat::makeError("server.db: no such account");
    Statement device(db_->handle, "INSERT OR REPLACE INTO devices(device_id, user_id) VALUES(?1, ?2)");
    device.bind(1, deviceId);
    device.bind(2, userId);
    if (device.step() != SQLITE_DONE || !transaction.commit()) return db_->error("binding a device");
    return {};
}

plat::Result<std::optional<std::string>> PlayerStore::SocialOwner(std::string_view kind,
                                                                  std::string_view socialId) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, "SELECT user_id FROM social_bindings WHERE kind = ?1 AND social_id = ?2");
    find.bind(1, kind);
    find.bind(2, socialId);
    const int code = find.step();
    if (code == SQLITE_ROW) return std::optional<std::string>(find.text(0));
    if (code == SQLITE_DONE) return std::optional<std::string>();
    return db_->error("reading a social binding");
}

// The first binding stands. IGNORE leaves an existing row alone and changes nothing, so the answer
// is false even when the same user already holds the identity; SocialOwner tells whose it is.
plat::Result<bool> PlayerStore::BindSocial(std::string_view kind, std::string_view socialId,
                                           std::string_view userId) {
    std::lock_guard lock(mutex_);
    Statement bind(db_->handle,
                   "INSERT OR IGNORE INTO social_bindings(kind, social_id, user_id) VALUES(?1, ?2, ?3)");
    bind.bind(1, kind);
    bind.bind(2, socialId);
    bind.bind(3, userId);
    if (bind.step() != SQLITE_DONE) return db_->error("binding a social account");
    return sqlite3_changes(db_->handle) == 1;
}

// Logging in again replaces the pair's row, which renews its time and gives it a new rowid. The
// pruning runs after that insert and keeps the newest kMaxDeviceLogIns users of this device; rowid
// settles equal times in favour of the later write.
plat::Result<> PlayerStore::NoteLogIn(std::string_view deviceId, std::string_view userId, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("noting a log-in");
    Statement note(db_->handle,
                   "INSERT OR REPLACE INTO device_logins(device_id, user_id, at) VALUES(?1, ?2, ?3)");
    note.bind(1, deviceId);
    note.bind(2, userId);
    note.bind(3, now);
    Statement prune(db_->handle,
                    "DELETE FROM device_logins WHERE device_id = ?1 AND rowid NOT IN (SELECT rowid FROM "
                    "device_logins WHERE device_id = ?1 ORDER BY at DESC, rowid DESC LIMIT ?2)");
    prune.bind(1, deviceId);
    prune.bind(2, std::int64_t{kMaxDeviceLogIns});
    if (note.step() != SQLITE_DONE || prune.step() != SQLITE_DONE || !transaction.commit())
        return db_->error("noting a log-in");
    return {};
}

// Also false for a log-in that NoteLogIn has since pruned.
plat::Result<bool> PlayerStore::HasLoggedIn(std::string_view deviceId, std::string_view userId) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, "SELECT 1 FROM device_logins WHERE device_id = ?1 AND user_id = ?2");
    find.bind(1, deviceId);
    find.bind(2, userId);
    const int code = find.step();
    if (code != SQLITE_ROW && code != SQLITE_DONE) return db_->error("reading log-ins");
    return code == SQLITE_ROW;
}

// The hash is taken over the hex text, not the random bytes behind it, because the text is what
// comes back to UserOfToken and IsTokenOf. The new row starts unused and counts towards
// kMaxSessions, so a run of log-ins that are never followed by a request drops the oldest of them.
plat::Result<std::string> PlayerStore::NewSession(std::string_view userId, std::int64_t now) {
    auto token = randomHex(kTokenBytes);
    if (!token) return token;
    std::lock_guard lock(mutex_);
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("opening a session");
    Statement insert(db_->handle, "INSERT INTO sessions(token_hash, user_id, created_at) VALUES(?1, ?2, ?3)");
    const Hash tokenHash = sha256(token.value());
    insert.bindBlob(1, tokenHash.data(), tokenHash.size());
    insert.bind(2, userId);
    insert.bind(3, now);
    // Only sessions no request has carried yet make room: a log-in never ends one in use.
    Statement prune(db_->handle,
                    "DELETE FROM sessions WHERE user_id = ?1 AND used = 0 AND rowid NOT IN (SELECT rowid "
                    "FROM sessions WHERE user_id = ?1 AND used = 0 ORDER BY created_at DESC, rowid DESC "
                    "LIMIT ?2)");
    prune.bind(1, userId);
    prune.bind(2, std::int64_t{kMaxSessions});
    if (insert.step() != SQLITE_DONE || prune.step() != SQLITE_DONE || !transaction.commit())
        return db_->error("opening a session");
    return token;
}

// An unknown token gives an empty optional, not an error. The first successful lookup marks the
// session used, so this read can also write, and it fails if that write fails.
plat::Result<std::optional<std::string>> PlayerStore::UserOfToken(std::string_view token) {
    const Hash hash = sha256(token);
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, "SELECT user_id, token_hash, used FROM sessions WHERE token_hash = ?1");
    find.bindBlob(1, hash.data(), hash.size());
    const int code = find.step();
    if (code == SQLITE_DONE) return std::optional<std::string>();
    if (code != SQLITE_ROW) return db_->error("reading a session");
    if (!blobEquals(find, 1, hash)) return std::optional<std::string>();
    std::string userId = find.text(0);
    if (find.integer(2) == 0 && !MarkUsed(userId, hash)) return db_->error("marking a session");
    return std::optional<std::string>(std::move(userId));
}

plat::Result<bool> PlayerStore::IsTokenOf(std::string_view userId, std::string_view token) {
    const Hash hash = sha256(token);
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, "SELECT token_hash, used FROM sessions WHERE user_id = ?1");
    find.bind(1, userId);
    // Every stored hash is compared, so the time taken does not tell which one matched.
    bool match = false;
    // Set only by the matching row; other unused sessions of the user do not matter. MarkUsed
    // waits until the loop has read all rows.
    bool unused = false;
    int code = SQLITE_ROW;
    while ((code = find.step()) == SQLITE_ROW) {
        // Computed in a statement of its own so that the short-circuit in the next line cannot
        // skip a comparison once a match is found.
        const bool equal = blobEquals(find, 0, hash);
        match = equal || match;
        unused = (equal && find.integer(1) == 0) || unused;
    }
    if (code != SQLITE_DONE) return db_->error("reading a session");
    if (match && unused && !MarkUsed(userId, hash)) return db_->error("marking a session");
    return match;
}

// Called with mutex_ already held; it does not lock. A user has at most kMaxKeptSessions marked
// sessions. With a limit of 2 and two marked, a third session's row is left at used = 0 and the
// answer is still true: its token goes on working, each request tries again to mark it, and until
// then NewSession may prune it. False means only that the database failed.
bool PlayerStore::MarkUsed(std::string_view userId, const std::array<unsigned char, 32>& tokenHash) {
    Statement mark(
        db_->handle,
        "UPDATE sessions SET used = 1 WHERE token_hash = ?1 AND used = 0 AND (SELECT count(*) FROM "
        "sessions WHERE user_id = ?2 AND used = 1) < ?3");
    mark.bindBlob(1, tokenHash.data(), tokenHash.size());
    mark.bind(2, userId);
    mark.bind(3, std::int64_t{kMaxKeptSessions});
    return mark.step() == SQLITE_DONE;
}

plat::Result<std::string> PlayerStore::QueueAward(std::string_view userId, std::string_view award,
                                                  std::string_view from, std::int64_t now) {
    auto id = randomHex(16);
    if (!id) return id;
    // FindUser takes mutex_ itself, so it is called before the lock below; one thread cannot lock
    // a plain mutex twice. The awards table has no foreign key, so this lookup is what turns an
    // unknown user into an error.
    auto account = FindUser(userId);
    if (!account) return plat::makeError(account.error());
    if (!account.value()) return plat::makeError("server.db: no such account");
    std::lock_guard lock(mutex_);
    Statement insert(
        db_->handle,
        "INSERT INTO awards(award_id, user_id, award, from_key, created_at) VALUES(?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, id.value());
    insert.bind(2, userId);
    insert.bind(3, award);
    insert.bind(4, from);
    insert.bind(5, now);
    if (insert.step() != SQLITE_DONE) return db_->error("queueing an award");
    return id;
}

// Oldest first, and reading does not mark anything: the same awards come back until MarkReceived
// names them. Those beyond kMaxAwardsPerReply appear once earlier ones are marked, so a caller
// repeats the two steps to empty the queue.
plat::Result<std::vector<PendingAward>> PlayerStore::PendingAwards(std::string_view userId) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle,
                   "SELECT award_id, award, from_key FROM awards WHERE user_id = ?1 AND received = 0 "
                   "ORDER BY num LIMIT ?2");
    find.bind(1, userId);
    find.bind(2, std::int64_t{kMaxAwardsPerReply});
    std::vector<PendingAward> awards;
    int code = SQLITE_ROW;
    while ((code = find.step()) == SQLITE_ROW) awards.push_back({find.text(0), find.text(1), find.text(2)});
    if (code != SQLITE_DONE) return db_->error("reading awards");
    return awards;
}

// The user id is part of the condition, so an id that belongs to another player changes nothing.
// Unknown and repeated ids are passed over without an error, which lets a client confirm the same
// awards again. If one update fails, none of the marks is kept.
plat::Result<> PlayerStore::MarkReceived(std::string_view userId, std::span<const std::string> ids) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("marking awards");
    Statement mark(db_->handle, "UPDATE awards SET received = 1 WHERE user_id = ?1 AND award_id = ?2");
    for (const std::string& id : ids) {
        mark.bind(1, userId);
        mark.bind(2, id);
        if (mark.step() != SQLITE_DONE) return db_->error("marking awards");
        // The statement is used again for the next id, and SQLite refuses new bindings on one that
        // has been stepped and not reset.
        mark.reset();
    }
    if (!transaction.commit()) return db_->error("marking awards");
    return {};
}

plat::Result<> PlayerStore::DeleteAccount(std::string_view userId) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("deleting the account");
    // Each statement uses ?1 alone, so one loop can bind them all. Deleting no rows counts as
    // success, so an unknown user id is not an error here.
    for (const char* sql :
         {"DELETE FROM devices WHERE user_id = ?1", "DELETE FROM device_logins WHERE user_id = ?1",
          "DELETE FROM sessions WHERE user_id = ?1", "DELETE FROM awards WHERE user_id = ?1",
          "DELETE FROM accounts WHERE user_id = ?1"}) {
        Statement remove(db_->handle, sql);
        remove.bind(1, userId);
        if (remove.step() != SQLITE_DONE) return db_->error("deleting the account");
    }
    if (!transaction.commit()) return db_->error("deleting the account");
    return {};
}

}  // namespace m3
