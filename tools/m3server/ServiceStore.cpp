/*
 * Turns player-service requests into SQL on one SQLite connection guarded by one mutex. Open
 * checks the file, opens the connection and can create the tables; the query methods then lock,
 * bind, step, and turn a SQLite failure into an error carrying its message. Once-only rules rest
 * on primary keys and conditional writes: a claiming method tells success from refusal by whether
 * sqlite3_changes reports one row, so the lock has to cover both the write and that count. Where
 * several steps must land together, as in OpenMails or CheckPhoneCode, a Transaction holds them
 * and an early return leaves it uncommitted. The mutex is not recursive, so a method must release
 * it before calling another that locks.
 */
#include "tools/m3server/ServiceStore.h"

#include "tools/m3server/SqliteStatement.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>

namespace m3 {

namespace {

namespace fs = std::filesystem;
using sqlite::Statement;
using sqlite::Transaction;

// Each statement says IF NOT EXISTS, so running this on a file already set up keeps its rows, but
// a column changed here does not reach a table that exists. Several keys carry rules the methods
// depend on: cdkey_uses, task_claims and vip_claims allow one row per claim, and purchases one per
// order. sign_ins, wheel_turns and video_awards hold a single row per player, with the latest day
// written over the one before. The accounts table that AddMail and the rank queries read is not
// created here.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS mails(num INTEGER PRIMARY KEY AUTOINCREMENT, mail_id TEXT UNIQUE NOT NULL,
                                 user_id TEXT NOT NULL, type INTEGER NOT NULL, title TEXT NOT NULL,
                                 content TEXT NOT NULL, awards TEXT NOT NULL, from_name TEXT NOT NULL,
                                 created_at INTEGER NOT NULL, opened INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS mails_user ON mails(user_id, opened);
CREATE TABLE IF NOT EXISTS sign_ins(user_id TEXT PRIMARY KEY, last_day INTEGER NOT NULL,
                                    streak INTEGER NOT NULL, last_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS cdkeys(code TEXT PRIMARY KEY, award TEXT NOT NULL, level INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS cdkey_uses(code TEXT NOT NULL, user_id TEXT NOT NULL, ap_id TEXT NOT NULL,
                                      PRIMARY KEY(code, user_id));
CREATE TABLE IF NOT EXISTS profiles(user_id TEXT PRIMARY KEY, name TEXT NOT NULL, avatar TEXT NOT NULL,
                                    social_id TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS profiles_social ON profiles(social_id);
CREATE TABLE IF NOT EXISTS phone_codes(phone TEXT PRIMARY KEY, code_hash BLOB NOT NULL,
                                       created_at INTEGER NOT NULL, tries INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS event_records(num INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,
                                         kind TEXT NOT NULL, client_time INTEGER NOT NULL,
                                         body TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS event_records_user ON event_records(user_id);
CREATE TABLE IF NOT EXISTS task_claims(user_id TEXT NOT NULL, cur_day INTEGER NOT NULL,
                                       award_id INTEGER NOT NULL, ap_id TEXT NOT NULL,
                                       PRIMARY KEY(user_id, cur_day, award_id));
CREATE TABLE IF NOT EXISTS purchases(order_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, product TEXT NOT NULL,
                                     awards TEXT NOT NULL, ap_id TEXT NOT NULL, vip INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS purchases_user ON purchases(user_id, product);
CREATE TABLE IF NOT EXISTS vip_claims(user_id TEXT NOT NULL, day INTEGER NOT NULL, PRIMARY KEY(user_id, day));
CREATE TABLE IF NOT EXISTS wheel_turns(user_id TEXT PRIMARY KEY, day INTEGER NOT NULL, turns INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS video_awards(user_id TEXT PRIMARY KEY, day INTEGER NOT NULL, gold INTEGER NOT NULL,
                                        energy INTEGER NOT NULL, energy_time INTEGER NOT NULL);
)";

// The level (kept as {"Value": n}) and star total of each account's archive, read inside SQLite
// so no archive is copied out; archives that are not JSON count as level 0 and no stars.
constexpr const char* kRankColumns = R"(
SELECT a.user_id,
       CASE WHEN NOT json_valid(a.archive) THEN 0
            WHEN json_type(a.archive, '$.MaxPassLevelId') = 'object'
                 THEN CAST(COALESCE(json_extract(a.archive, '$.MaxPassLevelId.Value'), 0) AS INTEGER)
            ELSE CAST(COALESCE(json_extract(a.archive, '$.MaxPassLevelId'), 0) AS INTEGER) END AS level,
       (SELECT CAST(COALESCE(SUM(CASE json_type(value)
                                     WHEN 'object' THEN CAST(json_extract(value, '$.StarCount') AS INTEGER)
                                     WHEN 'array' THEN CAST(json_extract(value, '$[1].StarCount') AS INTEGER) END), 0)
                    AS INTEGER)
          FROM json_each(CASE WHEN json_valid(a.archive) AND json_type(a.archive, '$.LevelDatas') IN ('object', 'array')
                              THEN json_extract(a.archive, '$.LevelDatas') ELSE '[]' END)) AS star,
       COALESCE(p.name, ''), COALESCE(p.avatar, ''), COALESCE(p.social_id, '')
  FROM accounts a LEFT JOIN profiles p ON p.user_id = a.user_id
)";

// The length is passed along because a string_view need not end in a zero byte.
std::array<unsigned char, SHA256_DIGEST_LENGTH> sha256(std::string_view text) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> hash{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), hash.data());
    return hash;
}

// SQLite integers have 64 bits and the structs' fields 32; a value out of range stops at the
// nearest limit instead of wrapping, so 5,000,000,000 becomes 2,147,483,647.
std::int32_t clampInt(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The column numbers follow the order of the SELECT list in kRankColumns: id, level, star, name,
// avatar, social id. A column added or moved there has to be moved here too.
RankRow readRank(const Statement& row) {
    return {row.text(0), clampInt(row.integer(1)), clampInt(row.integer(2)), row.text(3), row.text(4),
            row.text(5)};
}

}  // namespace

// Owns the connection. It is defined here, so the header needs no SQLite types.
struct ServiceStore::Db {
    sqlite3* handle = nullptr;
    // Also runs when opening failed: SQLite usually hands out a handle even then, which must still
    // be closed, and closing a null one does nothing.
    ~Db() { sqlite3_close_v2(handle); }

    // sqlite3_errmsg describes the connection's latest call, so this has to run before anything
    // else uses the handle. In a return statement it does: the message is built before the
    // method's local statements and transaction are destroyed and before the lock is released.
    plat::Error error(std::string_view what) const {
        return plat::makeError("server.db: " + std::string(what) + ": " + sqlite3_errmsg(handle));
    }
};

ServiceStore::ServiceStore(std::unique_ptr<Db> db, fs::path dataDir)
    : db_(std::move(db)), dataDir_(std::move(dataDir)) {}
// Defaulted here and not in the header, because unique_ptr can delete a Db only where the type is
// complete.
ServiceStore::~ServiceStore() = default;

// The file must exist already, even with create set: that flag concerns the tables, not the file.
// Without it the tables have to be there from an earlier run.
plat::Result<std::unique_ptr<ServiceStore>> ServiceStore::Open(const fs::path& file, bool create) {
    std::error_code ec;
    // symlink_status looks at the path itself, so a symbolic link is reported as a link and fails
    // the regular-file test below instead of being followed.
    const fs::file_status status = fs::symlink_status(file, ec);
    // Tested before ec, since a missing file may set ec as well and would then get the vaguer
    // message.
    if (status.type() == fs::file_type::not_found) return plat::makeError(file.string() + ": no such file");
    if (ec) return plat::makeError(file.string() + ": cannot be read: " + ec.message());
    if (status.type() != fs::file_type::regular)
        return plat::makeError(file.string() + ": not a regular file");
    // Made before the open call, so that each return below closes whatever handle SQLite gave out.
    auto db = std::make_unique<Db>();
    // Without SQLITE_OPEN_CREATE a file that vanished since the check is an error, not a new empty
    // database, and NOFOLLOW refuses a link that took its place meanwhile.
    if (sqlite3_open_v2(file.c_str(), &db->handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK)
        return db->error("cannot be opened");
    // Other connections write the same file. SQLite retries for up to 5,000 ms while one of them
    // holds the lock before it reports busy.
    sqlite3_busy_timeout(db->handle, 5000);
    sqlite3_extended_result_codes(db->handle, 1);
    // Tables and indexes are created in one transaction, so a failure halfway does not commit part
    // of the schema.
    if (create) {
        Transaction transaction(db->handle);
        if (!transaction.began() ||
            sqlite3_exec(db->handle, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
            !transaction.commit())
            return db->error("cannot be set up");
    }
    // Plain new, because make_unique cannot reach the private constructor. The data folder is the
    // path's parent as written: for a bare file name it is an empty path, not the absolute folder.
    return std::unique_ptr<ServiceStore>(new ServiceStore(std::move(db), file.parent_path()));
}

// The text is twice as long as bytes, two hex digits for each: NewId(8) gives 16 characters and
// the default 32.
std::string ServiceStore::NewId(std::size_t bytes) {
    std::string random(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(random.data()), static_cast<int>(bytes)) != 1)
        return {};  // callers refuse an empty id
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // The loop variable is unsigned on purpose: a char may be signed, and a byte of 0x80 or more
    // would then shift to a negative index. The byte 0xAF gives 'a' (10) and then 'f' (15).
    for (unsigned char c : random) {
        hex += kHex[c >> 4];
        hex += kHex[c & 0xF];
    }
    return hex;
}

// The id is made here and mail.Id is ignored; CreatedAt is stored as the caller set it.
plat::Result<std::string> ServiceStore::AddMail(std::string_view userId, const StoredMail& mail) {
    const std::string id = "mail-" + NewId(8);
    // "mail-" alone has 5 characters, so that size means NewId came back empty. A good id has 5 +
    // 16 = 21.
    if (id.size() == 5) return plat::makeError("no random bytes for a mail id");
    std::lock_guard lock(mutex_);
    // The SELECT gives its one row only if the account exists. For an unknown player the statement
    // still succeeds but inserts nothing, which the check of sqlite3_changes turns into an error.
    // Checking and inserting in one statement leaves no gap in which another connection could
    // delete the account.
    Statement insert(
        db_->handle,
        "INSERT INTO mails(mail_id, user_id, type, title, content, awards, from_name, created_at) "
        "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8 WHERE EXISTS (SELECT 1 FROM accounts WHERE user_id = ?2)");
    insert.bind(1, id);
    insert.bind(2, userId);
    insert.bind(3, std::int64_t{mail.Type});
    insert.bind(4, mail.Title);
    insert.bind(5, mail.Content);
    insert.bind(6, mail.Awards);
    insert.bind(7, mail.FromName);
    insert.bind(8, mail.CreatedAt);
    if (insert.step() != SQLITE_DONE) return db_->error("cannot add the mail");
    if (sqlite3_changes(db_->handle) != 1) return plat::makeError("server.db: no such player");
    return id;
}

// Sorted by num, the order of insertion, and not by created_at. With more than kMaxMailsPerReply
// unopened mails the later ones show up once earlier ones have been opened.
plat::Result<std::vector<StoredMail>> ServiceStore::Mails(std::string_view userId) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle,
                   "SELECT mail_id, type, title, content, awards, from_name, created_at FROM mails "
                   "WHERE user_id = ?1 AND opened = 0 ORDER BY num LIMIT ?2");
    find.bind(1, userId);
    find.bind(2, std::int64_t{kMaxMailsPerReply});
    std::vector<StoredMail> mails;
    int code = 0;
    while ((code = find.step()) == SQLITE_ROW)
        mails.push_back({find.text(0), clampInt(find.integer(1)), find.text(2), find.text(3), find.text(4),
                         find.text(5), find.integer(6)});
    // The loop ends on any code but a row, so a read that broke off must be told from one that
    // finished; otherwise a partial list would pass for the whole.
    if (code != SQLITE_DONE) return db_->error("cannot read the mails");
    return mails;
}

// Ids that are unknown, belong to another player or were opened before match no row and are
// skipped without an error. An id listed twice pays once, since the first pass has set opened to
// 1. Mails without awards are marked opened but left out of the answer.
plat::Result<std::vector<OpenedMail>> ServiceStore::OpenMails(std::string_view userId,
                                                              std::span<const std::string> ids) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("busy");
    // RETURNING hands back the awards from the very update that marks the mail, so reading and
    // marking cannot come apart. The user_id condition keeps a player from opening someone else's
    // mail by its id.
    Statement open(
        db_->handle,
        "UPDATE mails SET opened = 1 WHERE mail_id = ?1 AND user_id = ?2 AND opened = 0 RETURNING awards");
    std::vector<OpenedMail> opened;
    for (const std::string& id : ids) {
        open.bind(1, id);
        open.bind(2, userId);
        const int code = open.step();
        if (code == SQLITE_ROW) {
            const std::string awards = open.text(0);
            // The update returns its awards as a row, so a second step is needed to finish the
            // statement. mail_id is unique, so no second row can follow. The awards are read
            // before this step because it leaves the row.
            if (open.step() != SQLITE_DONE) return db_->error("cannot open the mail");
            if (!awards.empty()) {
                std::string apId = NewId();
                // Returning here skips the commit, so mails marked earlier in the loop are not
                // committed as opened while their awards go unanswered.
                if (apId.empty()) return plat::makeError("no random bytes for an award id");
                opened.push_back({id, awards, "ap-" + std::move(apId)});
            }
        } else if (code != SQLITE_DONE) {
            return db_->error("cannot open the mail");
        }
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        open.reset();
    }
    // The awards are answered only after the commit succeeds; granting them earlier could pay for
    // a mail that is still unopened in the file.
    if (!transaction.commit()) return db_->error("cannot open the mails");
    return opened;
}

plat::Result<SignInState> ServiceStore::SignIn(std::string_view userId) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, "SELECT last_day, streak, last_time FROM sign_ins WHERE user_id = ?1");
    find.bind(1, userId);
    const int code = find.step();
    // A player without a row gets the defaults, with LastDay -1 for no claim yet.
    if (code == SQLITE_DONE) return SignInState{};
    if (code != SQLITE_ROW) return db_->error("cannot read the sign-in");
    return SignInState{find.integer(0), clampInt(find.integer(1)), find.integer(2)};
}

// The caller works out the streak and it is stored as given; only the day is compared. With
// last_day 100, a claim for day 100 changes no row and gives false, while one for day 101 updates
// the row and gives true. A first claim inserts the row and gives true.
plat::Result<bool> ServiceStore::ClaimSignIn(std::string_view userId, std::int64_t day, std::int32_t streak,
                                             std::int64_t now) {
    std::lock_guard lock(mutex_);
    // One statement, so two claims at once cannot both pass the day check.
    Statement claim(db_->handle,
                    "INSERT INTO sign_ins(user_id, last_day, streak, last_time) VALUES(?1, ?2, ?3, ?4) "
                    "ON CONFLICT(user_id) DO UPDATE SET last_day = ?2, streak = ?3, last_time = ?4 "
                    "WHERE sign_ins.last_day <> ?2");
    claim.bind(1, userId);
    claim.bind(2, day);
    claim.bind(3, std::int64_t{streak});
    claim.bind(4, now);
    if (claim.step() != SQLITE_DONE) return db_->error("cannot store the sign-in");
    return sqlite3_changes(db_->handle) == 1;
}

// The day is part of the lookup, so a row left from another day counts as 0 turns without having
// to be reset first.
plat::Result<std::int32_t> ServiceStore::WheelTurns(std::string_view userId, std::int64_t day) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, "SELECT turns FROM wheel_turns WHERE user_id = ?1 AND day = ?2");
    find.bind(1, userId);
    find.bind(2, day);
    const int code = find.step();
    if (code == SQLITE_DONE) return 0;
    if (code != SQLITE_ROW) return db_->error("cannot read the wheel turns");
    return clampInt(find.integer(0));
}

// A spin counts only if made still equals the stored number. The first statement handles made = 0:
// it inserts a row with 1 turn, or moves a row from another day to this day with 1 turn. For made
// = 3 its SELECT yields nothing, and the update further down raises 3 to 4, provided the row is of
// this day and still says 3.
plat::Result<bool> ServiceStore::TakeWheelTurn(std::string_view userId, std::int64_t day, std::int32_t made) {
    std::lock_guard lock(mutex_);
    // One statement: of two spins counted from the same number, one passes.
    Statement take(
        db_->handle,
        "INSERT INTO wheel_turns(user_id, day, turns) SELECT ?1, ?2, 1 WHERE ?3 = 0 "
        "ON CONFLICT(user_id) DO UPDATE SET day = ?2, "
        "turns = CASE WHEN wheel_turns.day = ?2 THEN wheel_turns.turns + 1 ELSE 1 END "
        "WHERE (wheel_turns.day = ?2 AND wheel_turns.turns = ?3) OR (wheel_turns.day <> ?2 AND ?3 = 0)");
    take.bind(1, userId);
    take.bind(2, day);
    take.bind(3, std::int64_t{made});
    if (take.step() != SQLITE_DONE) return db_->error("cannot store the wheel turn");
    if (sqlite3_changes(db_->handle) == 1) return true;
    // With made at 0 and nothing changed, the player's row is already of this day with another
    // count, so an earlier spin came first.
    if (made == 0) return false;
    // No row to update when the player has none: counted from a number the store never held.
    Statement update(
        db_->handle,
        "UPDATE wheel_turns SET turns = turns + 1 WHERE user_id = ?1 AND day = ?2 AND turns = ?3");
    update.bind(1, userId);
    update.bind(2, day);
    update.bind(3, std::int64_t{made});
    if (update.step() != SQLITE_DONE) return db_->error("cannot store the wheel turn");
    return sqlite3_changes(db_->handle) == 1;
}

// The callback runs while mutex_ is held, so it must not call a method of this store that locks:
// the thread would wait for itself. It should also be quick, since the other requests wait
// meanwhile.
plat::Result<std::optional<VideoAwardDay>> ServiceStore::TakeVideoAward(
    std::string_view userId, std::int64_t day, bool gold, std::int64_t now,
    const std::function<bool(const VideoAwardDay&)>& allowed) {
    std::lock_guard lock(mutex_);
    // Stays all zero when the player has no row for this day, so a new day starts from nothing and
    // the store below overwrites the older day's row, its energy time included.
    VideoAwardDay counts;
    {
        Statement find(db_->handle,
                       "SELECT gold, energy, energy_time FROM video_awards WHERE user_id = ?1 AND day = ?2");
        find.bind(1, userId);
        find.bind(2, day);
        const int code = find.step();
        if (code == SQLITE_ROW) {
            counts.Gold = clampInt(find.integer(0));
            counts.Energy = clampInt(find.integer(1));
            counts.LastEnergy = find.integer(2);
        } else if (code != SQLITE_DONE) {
            return db_->error("cannot read the advert awards");
        }
    }
    if (!allowed(counts)) return std::optional<VideoAwardDay>();
    std::int32_t& count = gold ? counts.Gold : counts.Energy;
    // One more would overflow the signed count, so a full one is answered like a refusal.
    if (count == std::numeric_limits<std::int32_t>::max()) return std::optional<VideoAwardDay>();
    ++count;
    // A gold award keeps the time of the last energy award; only energy moves it.
    if (!gold) counts.LastEnergy = now;
    // Only this connection writes the table and the lock is held since the read: nothing came between.
    Statement store(
        db_->handle,
        "INSERT INTO video_awards(user_id, day, gold, energy, energy_time) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(user_id) DO UPDATE SET day = ?2, gold = ?3, energy = ?4, energy_time = ?5");
    store.bind(1, userId);
    store.bind(2, day);
    store.bind(3, std::int64_t{counts.Gold});
    store.bind(4, std::int64_t{counts.Energy});
    store.bind(5, counts.LastEnergy);
    if (store.step() != SQLITE_DONE) return db_->error("cannot store the advert award");
    return std::optional<VideoAwardDay>(counts);
}

// Adding a code again replaces its award and level but leaves cdkey_uses alone, so players who
// used it before still count as having used it.
plat::Result<> ServiceStore::AddCDKey(std::string_view code, std::string_view award, std::int32_t level) {
    std::lock_guard lock(mutex_);
    Statement insert(db_->handle, "INSERT OR REPLACE INTO cdkeys(code, award, level) VALUES(?1, ?2, ?3)");
    insert.bind(1, code);
    insert.bind(2, award);
    insert.bind(3, std::int64_t{level});
    if (insert.step() != SQLITE_DONE) return db_->error("cannot add the gift code");
    return {};
}

// An empty optional means there is no such code; an error means the table could not be read.
plat::Result<std::optional<CDKeyRow>> ServiceStore::FindCDKey(std::string_view code) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, "SELECT award, level FROM cdkeys WHERE code = ?1");
    find.bind(1, code);
    const int step = find.step();
    if (step == SQLITE_DONE) return std::optional<CDKeyRow>();
    if (step != SQLITE_ROW) return db_->error("cannot read the gift code");
    return std::optional<CDKeyRow>(CDKeyRow{find.text(0), clampInt(find.integer(1))});
}

// The key (code, user_id) makes a second use by the same player an ignored insert: no row changes,
// the answer is false and the first apId stays stored. Whether the code exists is not checked
// here; FindCDKey answers that.
plat::Result<bool> ServiceStore::UseCDKey(std::string_view code, std::string_view userId,
                                          std::string_view apId) {
    std::lock_guard lock(mutex_);
    Statement use(db_->handle, "INSERT OR IGNORE INTO cdkey_uses(code, user_id, ap_id) VALUES(?1, ?2, ?3)");
    use.bind(1, code);
    use.bind(2, userId);
    use.bind(3, apId);
    if (use.step() != SQLITE_DONE) return db_->error("cannot record the gift code's use");
    return sqlite3_changes(db_->handle) == 1;
}

// Replaces the whole row, so all three values must be passed each time; a profile cannot be
// updated in part.
plat::Result<> ServiceStore::SaveProfile(std::string_view userId, std::string_view name,
                                         std::string_view avatar, std::string_view socialId) {
    std::lock_guard lock(mutex_);
    Statement save(
        db_->handle,
        "INSERT OR REPLACE INTO profiles(user_id, name, avatar, social_id) VALUES(?1, ?2, ?3, ?4)");
    save.bind(1, userId);
    save.bind(2, name);
    save.bind(3, avatar);
    save.bind(4, socialId);
    if (save.step() != SQLITE_DONE) return db_->error("cannot save the profile");
    return {};
}

plat::Result<std::vector<RankRow>> ServiceStore::GlobalRanks(bool byStar) {
    std::lock_guard lock(mutex_);
    // Only fixed text goes into the query. Equal rows are ordered by a.num, which keeps the order
    // the same from call to call. Level 30 with 50 stars comes before level 28 with 70 by level,
    // and after it by stars.
    const std::string sql =
        std::string(kRankColumns) +
        (byStar ? " ORDER BY star DESC, level DESC, a.num" : " ORDER BY level DESC, star DESC, a.num") +
        " LIMIT ?1";
    Statement find(db_->handle, sql.c_str());
    find.bind(1, std::int64_t{kMaxRankRows});
    std::vector<RankRow> rows;
    int code = 0;
    while ((code = find.step()) == SQLITE_ROW) rows.push_back(readRank(find));
    if (code != SQLITE_DONE) return db_->error("cannot read the ranks");
    return rows;
}

// The asking player is read first and by account, so the player appears even without a profile or
// social id. The friends are then looked up one social id at a time.
plat::Result<std::vector<RankRow>> ServiceStore::FriendRanks(std::string_view userId,
                                                             std::span<const std::string> socialIds) {
    std::lock_guard lock(mutex_);
    const std::string sql = std::string(kRankColumns) + " WHERE a.user_id = ?1";
    Statement self(db_->handle, sql.c_str());
    self.bind(1, userId);
    std::vector<RankRow> rows;
    int code = self.step();
    if (code == SQLITE_ROW)
        rows.push_back(readRank(self));
    else if (code != SQLITE_DONE)
        return db_->error("cannot read the ranks");
    // Leaves out empty social ids, or an empty entry in the list would match each profile saved
    // without one. Accounts without a profile have NULL here and match nothing. The asking player
    // is excluded, being in the list already.
    const std::string bySocial =
        std::string(kRankColumns) + " WHERE p.social_id = ?1 AND p.social_id <> '' AND a.user_id <> ?2";
    Statement find(db_->handle, bySocial.c_str());
    for (const std::string& socialId : socialIds) {
        find.bind(1, socialId);
        find.bind(2, userId);
        while ((code = find.step()) == SQLITE_ROW) {
            RankRow row = readRank(find);
            // The same social id may be listed twice and would bring its players in again.
            const bool seen = std::any_of(rows.begin(), rows.end(),
                                          [&row](const RankRow& r) { return r.UserId == row.UserId; });
            if (!seen) rows.push_back(std::move(row));
        }
        if (code != SQLITE_DONE) return db_->error("cannot read the ranks");
        find.reset();
    }
    // Stable, so players of equal level keep the order they were found in: the asking player
    // first, then friends in the order of the list.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RankRow& a, const RankRow& b) { return a.Level > b.Level; });
    return rows;
}

// Two limits apply, one for all numbers and one for this number. The first is counted in
// codesSent_, in memory, so it starts afresh with the process; the second comes from the stored
// row. Only the hash of the code is stored.
plat::Result<bool> ServiceStore::SavePhoneCode(std::string_view phone, std::string_view code,
                                               std::int64_t now) {
    const auto hash = sha256(code);
    std::lock_guard lock(mutex_);
    while (!codesSent_.empty() && codesSent_.front() <= now - 60) codesSent_.pop_front();
    // Entries of 60 seconds or older were just dropped: at now = 1000 one from 940 is gone and one
    // from 941 still counts.
    if (codesSent_.size() >= kMaxCodesPerMinute) return false;
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("busy");
    std::int64_t tries = 0;
    {
        Statement find(db_->handle, "SELECT created_at, tries FROM phone_codes WHERE phone = ?1");
        find.bind(1, phone);
        const int step = find.step();
        if (step != SQLITE_ROW && step != SQLITE_DONE) return db_->error("cannot read the code");
        if (step == SQLITE_ROW) {
            const std::int64_t age = now - find.integer(0);
            // An age of 59 is refused and 60 passes. A negative age, from a clock set back, does
            // not block, or the number might wait far longer than kResendSeconds.
            if (age >= 0 && age < kResendSeconds) return false;
            // Up to an age of 600 the count of wrong tries passes to the new code, so asking for
            // another code gives no fresh tries. From 601 it starts at 0.
            if (age <= kCodeSeconds) tries = find.integer(1);
        }
    }
    Statement save(
        db_->handle,
        "INSERT OR REPLACE INTO phone_codes(phone, code_hash, created_at, tries) VALUES(?1, ?2, ?3, ?4)");
    save.bind(1, phone);
    save.bindBlob(2, hash.data(), hash.size());
    save.bind(3, now);
    save.bind(4, tries);
    if (save.step() != SQLITE_DONE || !transaction.commit()) return db_->error("cannot save the code");
    // Noted only after the commit, so refused or failed codes do not use up the shared limit.
    codesSent_.push_back(now);
    return true;
}

// Reading the row and counting the try share a transaction and the lock, so two checks at once
// cannot both work from the same count or both use up one code.
plat::Result<bool> ServiceStore::CheckPhoneCode(std::string_view phone, std::string_view code,
                                                std::int64_t now) {
    const auto hash = sha256(code);
    std::lock_guard lock(mutex_);
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("busy");
    Statement find(db_->handle, "SELECT code_hash, created_at, tries FROM phone_codes WHERE phone = ?1");
    find.bind(1, phone);
    const int step = find.step();
    // No row means no code was kept, or it has been used or dropped as expired; the caller sees
    // the same false as for a wrong code.
    if (step == SQLITE_DONE) return false;
    if (step != SQLITE_ROW) return db_->error("cannot read the code");
    const std::string stored = find.text(0);
    const bool timely = now - find.integer(1) <= kCodeSeconds;
    // Tries of 0 to 4 still hold. The fifth wrong code brings the count to 5, and from then on
    // even the right code is answered false.
    const bool holds = timely && find.integer(2) < kMaxCodeTries;
    // The sizes are compared first because CRYPTO_memcmp reads hash.size() bytes from both sides.
    // Its running time does not depend on where the bytes differ.
    const bool matches =
        stored.size() == hash.size() && CRYPTO_memcmp(stored.data(), hash.data(), hash.size()) == 0;
    // A used or expired code goes; past its tries the row stays, so a new code keeps the count.
    Statement after(db_->handle, (matches && holds) || !timely
                                     ? "DELETE FROM phone_codes WHERE phone = ?1"
                                     : "UPDATE phone_codes SET tries = tries + 1 WHERE phone = ?1");
    // Both statements take the phone as their one parameter, so the same bind serves either. A
    // deleted row takes its count of tries and its resend wait with it.
    after.bind(1, phone);
    if (after.step() != SQLITE_DONE || !transaction.commit()) return db_->error("cannot update the code");
    return matches && holds;
}

// Appends without looking for duplicates, so a record sent twice is stored twice.
plat::Result<> ServiceStore::AddEventRecord(std::string_view userId, std::string_view kind,
                                            std::int64_t clientTime, std::string_view body,
                                            std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement insert(
        db_->handle,
        "INSERT INTO event_records(user_id, kind, client_time, body, created_at) VALUES(?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, userId);
    insert.bind(2, kind);
    insert.bind(3, clientTime);
    insert.bind(4, body);
    insert.bind(5, now);
    if (insert.step() != SQLITE_DONE) return db_->error("cannot store the record");
    return {};
}

// Sorted by num, the order in which the records arrived; client_time comes from the caller and
// does not affect it.
plat::Result<std::vector<ServiceStore::EventRecord>> ServiceStore::EventRecords(std::string_view userId) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle,
                   "SELECT kind, client_time, body FROM event_records WHERE user_id = ?1 ORDER BY num");
    find.bind(1, userId);
    std::vector<EventRecord> records;
    int code = 0;
    while ((code = find.step()) == SQLITE_ROW)
        records.push_back({find.text(0), find.integer(1), find.text(2)});
    if (code != SQLITE_DONE) return db_->error("cannot read the records");
    return records;
}

// The first row kept for an order wins. If an order was kept with one ApId and comes again with
// another, the insert is ignored and the first ApId and awards are answered, so a repeated request
// gets the same grant. The row may name another UserId than the one passed in, if the order was
// first kept for that player.
plat::Result<StoredPurchase> ServiceStore::KeepPurchase(const StoredPurchase& purchase) {
    {
        // The inner block releases the lock before FindPurchase takes it again; holding it across
        // the call would deadlock.
        std::lock_guard lock(mutex_);
        Statement keep(db_->handle,
                       "INSERT OR IGNORE INTO purchases(order_id, user_id, product, awards, ap_id, vip) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        keep.bind(1, purchase.OrderId);
        keep.bind(2, purchase.UserId);
        keep.bind(3, purchase.Product);
        keep.bind(4, purchase.Awards);
        keep.bind(5, purchase.ApId);
        keep.bind(6, std::int64_t{purchase.Vip ? 1 : 0});
        if (keep.step() != SQLITE_DONE) return db_->error("cannot keep the purchase");
    }
    auto kept = FindPurchase(purchase.OrderId);
    if (!kept) return plat::makeError(kept.error());
    // Keeps the line below from dereferencing an empty optional.
    if (!kept.value()) return plat::makeError("the purchase is gone");
    return *kept.value();
}

plat::Result<std::optional<StoredPurchase>> ServiceStore::FindPurchase(std::string_view orderId) {
    std::lock_guard lock(mutex_);
    Statement find(
        db_->handle,
        "SELECT order_id, user_id, product, awards, ap_id, vip FROM purchases WHERE order_id = ?1");
    find.bind(1, orderId);
    const int code = find.step();
    if (code == SQLITE_DONE) return std::optional<StoredPurchase>();
    if (code != SQLITE_ROW) return db_->error("cannot read the purchase");
    return std::optional<StoredPurchase>(StoredPurchase{find.text(0), find.text(1), find.text(2),
                                                        find.text(3), find.text(4), find.integer(5) != 0});
}

// A row or no row are both good answers here; any other code is a failure and must not be read as
// "not bought".
plat::Result<bool> ServiceStore::HasBought(std::string_view userId, std::string_view product) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle, "SELECT 1 FROM purchases WHERE user_id = ?1 AND product = ?2 LIMIT 1");
    find.bind(1, userId);
    find.bind(2, product);
    const int code = find.step();
    if (code != SQLITE_ROW && code != SQLITE_DONE) return db_->error("cannot read the purchases");
    return code == SQLITE_ROW;
}

// DISTINCT lists a product once however many orders it has.
plat::Result<std::vector<std::string>> ServiceStore::BoughtProducts(std::string_view userId) {
    std::lock_guard lock(mutex_);
    Statement find(db_->handle,
                   "SELECT DISTINCT product FROM purchases WHERE user_id = ?1 ORDER BY product LIMIT 1000");
    find.bind(1, userId);
    std::vector<std::string> products;
    int code = 0;
    while ((code = find.step()) == SQLITE_ROW) products.push_back(find.text(0));
    if (code != SQLITE_DONE) return db_->error("cannot read the purchases");
    return products;
}

// The key (user_id, day) lets one insert through; a repeat is ignored, changes no row and gives
// false.
plat::Result<bool> ServiceStore::ClaimVipDay(std::string_view userId, std::int64_t day) {
    std::lock_guard lock(mutex_);
    Statement claim(db_->handle, "INSERT OR IGNORE INTO vip_claims(user_id, day) VALUES(?1, ?2)");
    claim.bind(1, userId);
    claim.bind(2, day);
    if (claim.step() != SQLITE_DONE) return db_->error("cannot record the VIP claim");
    return sqlite3_changes(db_->handle) == 1;
}

// A claim is told apart by player, curDay and awardId together, so the same award can be claimed
// again under another curDay. The apId is not part of the key: a repeat under a new one is still
// refused, and the first stays stored.
plat::Result<bool> ServiceStore::ClaimTaskAward(std::string_view userId, std::int64_t curDay,
                                                std::int64_t awardId, std::string_view apId) {
    std::lock_guard lock(mutex_);
    // One statement, so two claims at once cannot both be granted.
    Statement claim(
        db_->handle,
        "INSERT OR IGNORE INTO task_claims(user_id, cur_day, award_id, ap_id) VALUES(?1, ?2, ?3, ?4)");
    claim.bind(1, userId);
    claim.bind(2, curDay);
    claim.bind(3, awardId);
    claim.bind(4, apId);
    if (claim.step() != SQLITE_DONE) return db_->error("cannot record the task award's claim");
    return sqlite3_changes(db_->handle) == 1;
}

// The deletes share one transaction, so a failure partway returns before the commit and the player
// is not left with half of these tables emptied. Deleting from a table without rows of the player
// succeeds, so a repeated call does no harm.
plat::Result<> ServiceStore::DeletePlayer(std::string_view userId) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_->handle);
    if (!transaction.began()) return db_->error("busy");
    for (const char* sql :
         {"DELETE FROM mails WHERE user_id = ?1", "DELETE FROM sign_ins WHERE user_id = ?1",
          "DELETE FROM cdkey_uses WHERE user_id = ?1", "DELETE FROM profiles WHERE user_id = ?1",
          "DELETE FROM event_records WHERE user_id = ?1", "DELETE FROM task_claims WHERE user_id = ?1",
          "DELETE FROM vip_claims WHERE user_id = ?1"}) {
        Statement remove(db_->handle, sql);
        remove.bind(1, userId);
        if (remove.step() != SQLITE_DONE) return db_->error("cannot delete the player's rows");
    }
    if (!transaction.commit()) return db_->error("cannot delete the player's rows");
    return {};
}

}  // namespace m3
