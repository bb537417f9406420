// The development server's player services: mail and announcements, level ranks, the daily
// sign-in, gift codes, profiles, the phone code, account deletion, the real-name check and the
// game's event records. No handler logs or answers with a gift code, a phone number or a code.

#include "tools/m3server/EventRecordTable.h"
#include "tools/m3server/ServerEndpoints.h"
#include "tools/m3server/ServiceStore.h"
#include "tools/m3server/SocialCredential.h"
#include "tools/m3server/TeamSocketServer.h"

#include "team/state/DirtyWordsFilter.h"

#include "net/api/AnnounceInfo.h"

#include "core/util/Util.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace m3 {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Lengths here are counted in bytes of UTF-8, not characters. This one bounds ids and also the
// text members of event records.
constexpr std::size_t kMaxIdBytes = 256;
constexpr std::size_t kMaxListEntries = 500;
constexpr std::size_t kMaxNameBytes = 128;
constexpr std::size_t kMaxCodeBytes = 64;
constexpr std::size_t kMaxAnnouncesBytes = std::size_t{256} << 10;
constexpr off_t kMaxSmsFileBytes = off_t{1} << 20;
// Dividing server milliseconds by this gives a day number since 1970, so sign-in days change at
// midnight UTC, not at the player's midnight.
constexpr std::int64_t kDayMs = 86'400'000;
// Sizes the award table and is also the modulus of the streak, so the two cannot drift apart.
constexpr std::int32_t kSignInDays = 7;

// The seven days of the sign-in, day 1 first.
constexpr std::array<std::string_view, kSignInDays> kSignInAwards = {
    "Gold=20", "Prop_1=1", "Gold=40", "Prop_3=1", "Gold=60", "Prop_fly=1", "Gold=100+InfiniteEnergy=1"};

// Three outcomes: an absent or null member reads as `missing`, an integer as itself, and any other
// type as none. A value written 3.0 is a floating number in JSON and gives none.
std::optional<std::int64_t> integerMember(const json& object, const char* name, std::int64_t missing = 0) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return missing;
    if (!found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

// A list of texts of bounded count and size; none when it is anything else.
std::optional<std::vector<std::string>> textList(const json& list) {
    if (!list.is_array() || list.size() > kMaxListEntries) return std::nullopt;
    std::vector<std::string> out;
    for (const json& item : list) {
        // One bad entry spoils the whole list; nothing is skipped or cut short, so the caller can
        // answer 400 without guessing what was meant.
        if (!item.is_string() || item.get_ref<const std::string&>().size() > kMaxIdBytes) return std::nullopt;
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Returns a narrower view of the same characters, so the result lives only as long as the caller's
// text. Spaces inside the text stay.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// ---- Mail ----

// DIR/announces.json: a list of announcements; absent means none.
std::optional<json> readAnnounces(const fs::path& dir, std::string& problem) {
    const fs::path file = dir / "announces.json";
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    // This test has to come before the one on ec, since a missing file can set ec too. Swapped, a
    // server without announcements would fail every get_email.
    if (status.type() == fs::file_type::not_found) return json::array();
    if (ec || status.type() != fs::file_type::regular) {
        problem = "announces.json is not a regular file";
        return std::nullopt;
    }
    const auto size = fs::file_size(file, ec);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (ec || size > kMaxAnnouncesBytes) {
        problem = "announces.json cannot be read or is larger than 256 KiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, so it is reported here as
    // unreadable rather than further down as bad JSON.
    if (!in && !in.eof()) {
        problem = "announces.json cannot be read";
        return std::nullopt;
    }
    const std::optional<json> parsed = ParseBoundedJson(text);
    if (!parsed || !parsed->is_array()) {
        problem = "announces.json is not a JSON list";
        return std::nullopt;
    }
    json list = json::array();
    try {
        // Each entry goes through AnnounceInfo and back to JSON, so a member of the wrong type
        // throws here on the server. One bad entry refuses the whole list.
        for (const json& item : *parsed) list.push_back(item.get<AnnounceInfo>());
    } catch (const json::exception&) {
        problem = "announces.json holds an entry that is not an announcement";
        return std::nullopt;
    }
    return list;
}

// The announcements are read before the mails, and a fault in their file refuses the whole request
// with 500, the player's own mails included. Only an absent file counts as an empty list.
EndpointReply getEmail(const EndpointCall& call) {
    std::string problem;
    std::optional<json> announces = readAnnounces(call.Services->DataDir(), problem);
    if (!announces) return EndpointReply::Refuse(500, problem);
    auto mails = call.Services->Mails(call.Account->UserId);
    if (!mails) return EndpointReply::StoreFailed();
    json emails = json::array();
    for (const StoredMail& mail : mails.value())
        emails.push_back({{"id", mail.Id},
                          {"type", mail.Type},
                          {"title", mail.Title},
                          {"title_key", ""},
                          {"content", mail.Content},
                          {"content_key", ""},
                          {"send_date", std::to_string(mail.CreatedAt)},
                          {"created_at", mail.CreatedAt},
                          {"awards", mail.Awards},
                          {"from_name", mail.FromName},
                          {"badge", ""}});
    return EndpointReply::Answer(
        {{"status", 0}, {"emails", std::move(emails)}, {"announces", std::move(*announces)}});
}

// The whole list is checked before the store is asked, so a bad entry refuses the request with no
// mail opened. An absent or null open_list passes an empty list on to OpenMails. The reply is
// built from what the store returns, not from the ids asked for, so the two can differ in length.
EndpointReply openEmail(const EndpointCall& call) {
    std::vector<std::string> ids;
    const auto list = call.Request.find("open_list");
    if (list != call.Request.end() && !list->is_null()) {
        if (!list->is_array() || list->size() > kMaxListEntries)
            return EndpointReply::Refuse(400, "open_list is not a list");
        for (const json& entry : *list) {
            // The is_object test goes first because TextMember looks up a member, which an entry
            // such as a bare string does not have.
            const auto id = entry.is_object() ? TextMember(entry, "id") : std::nullopt;
            if (!id || id->size() > kMaxIdBytes)
                return EndpointReply::Refuse(400, "open_list entry without an id");
            ids.emplace_back(*id);
        }
    }
    auto opened = call.Services->OpenMails(call.Account->UserId, ids);
    if (!opened) return EndpointReply::StoreFailed();
    json awards = json::array();
    for (const OpenedMail& mail : opened.value())
        awards.push_back({{"id", mail.Id}, {"award", mail.Award}, {"ap_id", mail.ApId}});
    return EndpointReply::Answer({{"status", 0}, {"award_list", std::move(awards)}});
}

// ---- Ranks ----

json rankList(const std::vector<RankRow>& rows, std::string_view self) {
    // Members such as team_name, badge and head_frame get fixed empty values, since a RankRow is
    // not asked for them here. "self" is worked out for each row by comparing user ids, so one
    // stored ranking serves whoever asks.
    json list = json::array();
    for (const RankRow& row : rows)
        list.push_back({{"level", row.Level},
                        {"star", row.Star},
                        {"name", row.Name},
                        {"avatar", row.Avatar},
                        {"avatar_url", ""},
                        {"self", row.UserId == self},
                        {"social_id", row.SocialId},
                        {"team_name", ""},
                        {"badge", 0},
                        {"team_id", ""},
                        {"head_frame", ""},
                        {"user_tag", 0}});
    return list;
}

EndpointReply getLvRank(const EndpointCall& call) {
    // A rank_type of the wrong type is none and an absent one is empty text. Neither equals
    // "global" or "friend", so both end in the 400 below.
    const auto type = TextMember(call.Request, "rank_type");
    const std::string& self = call.Account->UserId;
    if (type == std::optional<std::string_view>("global")) {
        // The two global lists are separate queries instead of one list sorted twice, because rows
        // leading by stars need not be among those leading by level.
        auto byLevel = call.Services->GlobalRanks(false);
        auto byStar = call.Services->GlobalRanks(true);
        if (!byLevel || !byStar) return EndpointReply::StoreFailed();
        return EndpointReply::Answer({{"status", 0},
                                      {"level", rankList(byLevel.value(), self)},
                                      {"star", rankList(byStar.value(), self)}});
    }
    if (type != std::optional<std::string_view>("friend"))
        return EndpointReply::Refuse(400, "rank_type is not global or friend");
    std::vector<std::string> friends;
    // Absent or null friends mean an empty list, and FriendRanks is still asked with the player's
    // own id.
    if (const auto list = call.Request.find("friends"); list != call.Request.end() && !list->is_null()) {
        auto read = textList(*list);
        if (!read) return EndpointReply::Refuse(400, "friends is not a list of ids");
        friends = std::move(*read);
    }
    auto rows = call.Services->FriendRanks(self, friends);
    if (!rows) return EndpointReply::StoreFailed();
    // Sorts a copy, because `rows` is sent as the level list in the store's order. The stable sort
    // keeps that order among equal stars: rows A 30, B 45, C 30 become B, A, C.
    std::vector<RankRow> byStar = rows.value();
    std::stable_sort(byStar.begin(), byStar.end(),
                     [](const RankRow& a, const RankRow& b) { return a.Star > b.Star; });
    return EndpointReply::Answer(
        {{"status", 0}, {"level", rankList(rows.value(), self)}, {"star", rankList(byStar, self)}});
}

// ---- Daily sign-in ----

// The streak a claim today makes: one more than yesterday's (after day 7, day 1 again), else 1.
std::int32_t streakToday(const SignInState& state, std::int64_t today) {
    // After today's claim the saved streak is returned unchanged, so asking again does not move
    // the player a day on. With LastDay 100 and Streak 3, day 100 gives 3, day 101 gives 3 % 7 + 1
    // = 4, and day 102 gives 1. A Streak of 7 gives 7 % 7 + 1 = 1 on the next day.
    if (state.LastDay == today) return state.Streak;
    if (state.LastDay == today - 1) return state.Streak % kSignInDays + 1;
    return 1;
}

// Days are joined by "&" because "+" already joins the items within one day, as in day 7:
// "Gold=20&Prop_1=1&...&Gold=100+InfiniteEnergy=1".
std::string signInTable() {
    std::string table;
    for (std::string_view day : kSignInAwards) {
        if (!table.empty()) table += '&';
        table += day;
    }
    return table;
}

// Only reads: continue_days is the streak a claim today would make, or has made, and nothing is
// saved until daily_award_claim. next_time is the start of the next server day in seconds: a NowMs
// of 100,000,000 is day 1, so next_time is 2 * 86,400 = 172,800.
EndpointReply dailyAwardGetInfo(const EndpointCall& call) {
    auto state = call.Services->SignIn(call.Account->UserId);
    if (!state) return EndpointReply::StoreFailed();
    const std::int64_t today = call.NowMs / kDayMs;
    return EndpointReply::Answer({{"status", 0},
                                  {"awards", signInTable()},
                                  {"continue_days", streakToday(state.value(), today)},
                                  {"client_timestamp", state.value().LastTime},
                                  {"next_time", (today + 1) * (kDayMs / 1000)}});
}

// A second claim on one server day is refused with status 1.
EndpointReply dailyAwardClaim(const EndpointCall& call) {
    auto state = call.Services->SignIn(call.Account->UserId);
    if (!state) return EndpointReply::StoreFailed();
    // The day comes from the server's clock and nothing is read from the request, so a changed
    // clock on the device cannot bring a claim forward.
    const std::int64_t today = call.NowMs / kDayMs;
    const json next = (today + 1) * (kDayMs / 1000);
    if (state.value().LastDay == today) return EndpointReply::Answer({{"status", 1}, {"next_time", next}});
    auto claimed = call.Services->ClaimSignIn(call.Account->UserId, today, streakToday(state.value(), today),
                                              call.NowMs / 1000);
    if (!claimed) return EndpointReply::StoreFailed();
    // The store has the last word: if ClaimSignIn answers false although the check above passed,
    // the player gets the same status 1 as for a second claim.
    return EndpointReply::Answer({{"status", claimed.value() ? 0 : 1}, {"next_time", next}});
}

// ---- Gift codes, profile, phone, account ----

// The level the server knows the player has: its kept archive's, never the one a request names.
std::int64_t keptLevel(const PlayerAccount& account) {
    // An archive that does not read, or that names another player, counts as level 0, so such a
    // player can still use codes whose level is 0.
    const std::optional<ArchiveProgress> progress = ReadArchiveProgress(account.Archive, account.UserId);
    return progress ? progress->MaxPassLevel : 0;
}

// Status 2: no such code; 4: this player used it; 7: the player's level (of the kept archive)
// is below the code's.
EndpointReply cdkey(const EndpointCall& call) {
    const auto key = TextMember(call.Request, "key");
    // The level sent is checked for its type only; the decision below uses keptLevel, so a request
    // cannot claim a higher level.
    const auto sentLevel = integerMember(call.Request, "level");
    if (!key || !sentLevel) return EndpointReply::Refuse(400, "key or level of the wrong type");
    const std::int64_t level = keptLevel(*call.Account);
    const std::string_view code = trimmed(*key);
    // Refusals share one shape with an empty award and ap_id. Only status 7 fills in `level`,
    // which tells the client what the code needs.
    const auto refused = [](std::int32_t status, std::int32_t needs = 0) {
        return EndpointReply::Answer({{"status", status}, {"award", ""}, {"ap_id", ""}, {"level", needs}});
    };
    if (code.empty() || code.size() > kMaxCodeBytes) return refused(2);
    auto row = call.Services->FindCDKey(code);
    if (!row) return EndpointReply::StoreFailed();
    if (!row.value()) return refused(2);
    const CDKeyRow found = *row.value();
    // Tested before UseCDKey so that a player who is too low does not spend the code: with a code
    // for level 30 and an archive at 12 the answer is status 7 with level 30, and the player can
    // try again later.
    if (level < found.Level) return refused(7, found.Level);
    // The id is made before the code is marked as used; if none can be made, the request fails
    // with the code unspent.
    const std::string apId = ServiceStore::NewId();
    if (apId.empty()) return EndpointReply::StoreFailed();
    // The id saved with the use is the one sent in the reply below, so the "ap-" prefix has to be
    // the same in both places.
    auto used = call.Services->UseCDKey(code, call.Account->UserId, "ap-" + apId);
    if (!used) return EndpointReply::StoreFailed();
    if (!used.value()) return refused(4);
    return EndpointReply::Answer(
        {{"status", 0}, {"award", found.Award}, {"ap_id", "ap-" + apId}, {"level", found.Level}});
}

// The name rules of the game's name editor, kept here too since a changed client may skip them.
constexpr int kMinNameUnits = 4;
// Counted in the units of Util::StrLength, separately from the byte limit kMaxNameBytes, which is
// tested first in updateUserInfo.
constexpr int kMaxNameUnits = 16;

// The filter is built once, on the first named profile that passes the length test, and then
// shared. Initialising a function's static is thread-safe in C++, and the filter is const
// afterwards, so Build must be the last change to it.
const team::DirtyWordsFilter& shippedWords() {
    static const team::DirtyWordsFilter words = [] {
        team::DirtyWordsFilter built;
        built.AddList(ShippedDirtyWords());
        built.Build();
        return built;
    }();
    return words;
}

// A player without a name keeps none; a name is 4 to 16 units without a forbidden word.
bool isAcceptedName(std::string_view name) {
    // The empty name has to pass before the unit count, which would refuse it as shorter than 4.
    if (name.empty()) return true;
    const int units = Util::StrLength(name);
    return units >= kMinNameUnits && units <= kMaxNameUnits && !shippedWords().IsForbidden(name);
}

// Two kinds of refusal: a member of the wrong type or too many bytes is a malformed request and
// gets 400, while a well-formed name that breaks the name rules gets status 1. An absent member
// reads as empty text and is handed to SaveProfile as such. The reply repeats name and avatar but
// not the social id.
EndpointReply updateUserInfo(const EndpointCall& call) {
    const auto name = TextMember(call.Request, "name");
    const auto avatar = TextMember(call.Request, "avatar");
    const auto social = TextMember(call.Request, "social_id");
    if (!name || !avatar || !social || name->size() > kMaxNameBytes || avatar->size() > kMaxNameBytes ||
        social->size() > kMaxIdBytes)
        return EndpointReply::Refuse(400, "name, avatar or social_id is not a short text");
    // A refused name keeps the stored profile as it was.
    if (!isAcceptedName(*name)) return EndpointReply::Answer({{"status", 1}});
    // A player of a device log-in has no social id: it is stored as the empty text, never as null.
    const std::string socialId(*social);
    if (!call.Services->SaveProfile(call.Account->UserId, std::string(*name), std::string(*avatar), socialId))
        return EndpointReply::StoreFailed();
    return EndpointReply::Answer({{"status", 0}, {"user_info", {{"name", *name}, {"avatar", *avatar}}}});
}

// One leading "+" is allowed and not counted: "+12345" passes with five digits, "+1234" does not.
// The view is a copy, so the caller's number keeps its plus. With only digits left, the number
// cannot break the line format of sms-codes.
bool isPhoneNumber(std::string_view number) {
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    if (number.size() < 5 || number.size() > 20) return false;
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Nothing is sent: the number and its code go to DIR/sms-codes, which only the owner may read.
bool writeSmsCode(const fs::path& dir, std::string_view number, std::string_view code) {
    const fs::path file = dir / "sms-codes";
    // O_NOFOLLOW makes the open fail when sms-codes is itself a link. The mode 0600 applies only
    // when the file is created here, hence the fchmod below for one that already exists.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat info {};
    // The order matters: info may be read only after fstat succeeded, and the mode is changed only
    // on a regular file. Each later step runs only while ok holds, yet the file is closed on every
    // path.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fchmod(fd, 0600) == 0;
    // Only the newest codes matter: the file starts again past its bound.
    if (ok && info.st_size > kMaxSmsFileBytes) ok = ::ftruncate(fd, 0) == 0;
    const std::string line = std::string(number) + " " + std::string(code) + "\n";
    // A short write counts as a failure, since half a line would hold a cut code. O_APPEND puts
    // the line at the current end, which is the start after a truncation.
    ok = ok && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return ok;
}

// Asking for a code: status 2 for a number that is not one, 1 when asked again within a minute
// or too many codes went out in the last minute. Logging in: status 3 for a code that is wrong,
// used, older than ten minutes or past the number's five wrong tries; a right one answers the
// number's social credential, which the log-in that binds it carries.
EndpointReply getSmsCode(const EndpointCall& call) {
    // One request id serves two steps, told apart by verify_code: absent or null asks for a code,
    // any text logs in with one. It is answered before a session exists, so call.Account may be
    // null and must not be used here.
    const auto number = TextMember(call.Request, "phone_num");
    const auto verify = TextMember(call.Request, "verify_code");
    if (!number || !verify || verify->size() > kMaxCodeBytes)
        return EndpointReply::Refuse(400, "phone_num or verify_code is not a text");
    if (!isPhoneNumber(*number)) return EndpointReply::Answer({{"status", 2}, {"phone_num", ""}});
    const std::int64_t now = call.NowMs / 1000;
    const auto codeMember = call.Request.find("verify_code");
    // The member is looked up again because TextMember reads an absent one as empty text. A
    // verify_code sent as "" therefore goes to the check and does not ask for a new code.
    if (codeMember == call.Request.end() || codeMember->is_null()) {
        const std::string random = ServiceStore::NewId(4);
        if (random.empty()) return EndpointReply::StoreFailed();
        // Adding 1,000,000 and dropping the first digit keeps leading zeros, so the code has six
        // digits in every case: a random value of 1,000,037 leaves 37, becomes 1000037 and gives
        // "000037".
        const std::string code =
            std::to_string(std::stoul(random, nullptr, 16) % 1'000'000 + 1'000'000).substr(1);
        auto kept = call.Services->SavePhoneCode(*number, code, now);
        if (!kept) return EndpointReply::StoreFailed();
        // The store applies the limits on asking, so it comes before the file: a request turned
        // down here adds no line to sms-codes.
        if (!kept.value()) return EndpointReply::Answer({{"status", 1}, {"phone_num", ""}});
        if (!writeSmsCode(call.Services->DataDir(), *number, code))
            return EndpointReply::Refuse(500, "sms-codes cannot be written");
        return EndpointReply::Answer({{"status", 0}, {"phone_num", *number}});
    }
    auto matches = call.Services->CheckPhoneCode(*number, *verify, now);
    if (!matches) return EndpointReply::StoreFailed();
    if (!matches.value()) return EndpointReply::Answer({{"status", 3}, {"phone_num", ""}});
    // The key is read only once the code has matched, so a wrong code gets status 3 whatever the
    // state of the key.
    auto key = SocialCredential::KeyOf(call.DataDir);
    if (!key) return EndpointReply::Refuse(500, "the signing key cannot be read");
    return EndpointReply::Answer(
        {{"status", 0},
         {"phone_num", *number},
         {"social_token", SocialCredential::Sign(key.value(), "PhoneNumber", *number)}});
}

EndpointReply deleteAccount(const EndpointCall& call) {
    // The service rows go first and the account last. If either step fails the account is still
    // there, so the player can ask again; the other way round, a fault could leave rows whose
    // owner no longer exists.
    if (!call.Services->DeletePlayer(call.Account->UserId)) return EndpointReply::StoreFailed();
    if (!call.Store.DeleteAccount(call.Account->UserId)) return EndpointReply::StoreFailed();
    return EndpointReply::Answer({{"status", 0}});
}

// Answers a fresh random id and looks at nothing in the request. Its row needs no token, so an
// account must not be expected here.
EndpointReply idAuth(const EndpointCall& /*call*/) {
    const std::string id = ServiceStore::NewId();
    if (id.empty()) return EndpointReply::StoreFailed();
    return EndpointReply::Answer({{"status", 0}, {"auth_id", id}});
}

// ---- Event records ----

bool fits(const json& value, RecordMemberType type) {
    // Integer refuses 3.0, while Number takes 3 and 3.5 alike. A JSON null fits none of the types,
    // so a null member is refused like a missing one.
    switch (type) {
        case RecordMemberType::Integer: return value.is_number_integer();
        case RecordMemberType::Text:
            return value.is_string() && value.get_ref<const std::string&>().size() <= kMaxIdBytes;
        case RecordMemberType::Flag: return value.is_boolean();
        case RecordMemberType::Number: return value.is_number();
    }
    return false;
}

// A record of a known kind with every member of its type is stored (its own members only);
// anything else is refused with 400.
EndpointReply backgroundLog(const EndpointCall& call) {
    const auto id = TextMember(call.Request, "id");
    // FindEventRecordKind is asked only when id is a text; an id of another type ends in the same
    // 400 as an unknown one.
    const EventRecordKind* kind = id ? FindEventRecordKind(*id) : nullptr;
    if (kind == nullptr) return EndpointReply::Refuse(400, "no such record id");
    json body = json::object();
    // The body is built from the kind's own list, not copied from the request, so extra members a
    // client sends are dropped and the stored size stays bounded by the kind.
    body["id"] = kind->Id;
    for (const RecordMember& member : kind->Members) {
        const auto found = call.Request.find(member.Name);
        if (found == call.Request.end() || !fits(*found, member.Type))
            return EndpointReply::Refuse(400, "record member missing or of the wrong type");
        body[std::string(member.Name)] = *found;
    }
    // client_time is optional: absent, null or of the wrong type, it is stored as 0 and never
    // refuses the record. The server's own time in seconds is passed beside it.
    const auto clientTime = integerMember(call.Request, "client_time");
    if (!call.Services->AddEventRecord(call.Account->UserId, kind->Id, clientTime.value_or(0), body.dump(),
                                       call.NowMs / 1000))
        return EndpointReply::StoreFailed();
    return EndpointReply::Answer({{"status", 0}});
}

// clang-format off
const std::array kServiceEndpoints = {
    Endpoint{"get_email", true, getEmail},
    Endpoint{"open_email", true, openEmail},
    Endpoint{"get_lv_rank", true, getLvRank},
    Endpoint{"daily_award_get_info", true, dailyAwardGetInfo},
    Endpoint{"daily_award_claim", true, dailyAwardClaim},
    Endpoint{"cdkey", true, cdkey},
    Endpoint{"update_user_info", true, updateUserInfo},
    // Asked for on the log-in page, before a session exists.
    Endpoint{"get_sms_code", false, getSmsCode},
    Endpoint{"delete_account", true, deleteAccount},
    Endpoint{"id_auth", false, idAuth},
    Endpoint{"background_log", true, backgroundLog},
};
// clang-format on

}  // namespace

std::span<const Endpoint> ServiceEndpoints() {
    // The span points at an array that lives as long as the program, so callers may keep it. The
    // flag in a row is a contract with its handler: those marked true use call.Account without
    // testing it, so turning one to false would hand them null. Apart from idAuth, the handlers
    // also need call.Services to be set.
    return kServiceEndpoints;
}

}  // namespace m3
