/*
 * Serves the game's timed events and draws the prizes of the advert wheel. The event list comes
 * from the file in the call's DataDir or, when there is none, from a sample built in code.
 * ServedActivities makes that choice for both the list reply and the wheel, so a spin follows the
 * same rules the list reply shows. The battle pass reply reads the file itself and, without one,
 * works out just the sample's end time. The file is read afresh on each call, while the number of
 * wheel turns per user and day is kept behind call.Services.
 */
#include "tools/m3server/ActivityEndpoints.h"

#include "tools/m3server/RoomEndpoints.h"
#include "tools/m3server/ServiceStore.h"
#include "tools/m3server/TaskEndpoints.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace m3 {

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Has three outcomes: list set means the file was served, error set means it was refused, and both
// empty means there is no file. Callers must test error first, since an empty list alone does not
// tell a refusal from an absent file.
struct EventList {
    std::optional<json> list;
    std::string error;  // why activities.json was refused; empty when served
};

// activities.json as written; none when the file is absent. A file that is there but does not
// read, or is not a JSON list, is an error: never the sample in its place.
EventList readActivities(const fs::path& dir) {
    const fs::path path = dir / kActivitiesFileName;
    std::error_code ec;
    // symlink_status looks at the entry itself and does not follow links, so a symbolic link fails
    // the regular-file test below, even one that points to a good file or to nothing.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) {
        // A missing file may also set ec, so that one code is let through as absence. Other
        // errors, such as a denied directory, must not pass for absence, or the sample would hide
        // them.
        if (ec && ec != std::errc::no_such_file_or_directory)
            return {std::nullopt, "activities.json does not read"};
        return {};
    }
    if (status.type() != fs::file_type::regular)
        return {std::nullopt, "activities.json is not a regular file"};
    // The size is checked before the read so that an oversized file is never loaded into memory.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return {std::nullopt, "activities.json does not read"};
    if (size > kMaxActivitiesBytes) return {std::nullopt, "activities.json is larger than 1 MiB"};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open leaves the stream neither good nor at its end, so it is caught here and not
    // passed on as empty text.
    if (!in.good() && !in.eof()) return {std::nullopt, "activities.json does not read"};
    std::optional<json> parsed = ParseBoundedJson(text.str());
    if (!parsed || !parsed->is_array()) return {std::nullopt, "activities.json is not a JSON list"};
    return {std::move(parsed), {}};
}

// The start of the sample's events, in seconds. When StartedMs is not set the start is the current
// time, so the sample's end moves along with the clock and its events do not run out.
std::int64_t startSeconds(const EndpointCall& call) {
    return (call.StartedMs > 0 ? call.StartedMs : call.NowMs) / 1000;
}

// The battle pass's end in the list the server serves; none without one.
std::optional<std::int64_t> battlePassEnd(const json& list) {
    for (const json& element : list) {
        if (!element.is_object()) continue;
        const auto id = element.find("event_id");
        if (id == element.end()) continue;
        // The id may be written as a number or as text, so 28 and "28" both match. isEvent accepts
        // the same two forms.
        const bool pass =
            (id->is_number_integer() && id->get<std::int64_t>() == 28) || (id->is_string() && *id == "28");
        if (!pass) continue;
        const auto end = element.find("end_ts");
        // The first battle pass found decides. If its end_ts is missing or not an integer the
        // result is none, and later entries are not tried.
        if (end != element.end() && end->is_number_integer()) return end->get<std::int64_t>();
        return std::nullopt;
    }
    return std::nullopt;
}

// Compares text ids exactly with the plain decimal form: for event 28, "28" matches but "028" does
// not. An element that is not an object, or has no event_id, is simply no match, so odd entries in
// the list do no harm to a search.
bool isEvent(const json& element, int event) {
    if (!element.is_object()) return false;
    const auto id = element.find("event_id");
    if (id == element.end()) return false;
    return (id->is_number_integer() && id->get<std::int64_t>() == event) ||
           (id->is_string() && *id == std::to_string(event));
}

// Empty parts are kept, so "a&&b" gives three parts and an empty text gives one empty part;
// WheelWeights relies on this to compare counts. The parts are views into the caller's text, which
// must outlive them.
std::vector<std::string_view> splitOn(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    for (std::size_t at = text.find(sep);; at = text.find(sep)) {
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

// A whole number in [1, sum] for the wheel's draw.
std::uint64_t drawUpTo(std::uint64_t sum) {
    // One generator serves all calls, and drawing changes its state, so the lock must cover the
    // draw. The sum must be at least 1, because the distribution needs its lower bound not to
    // exceed its upper one; WheelWeights refuses a zero sum for that reason.
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(mutex);
    return std::uniform_int_distribution<std::uint64_t>(1, sum)(random);
}

json step(int level, int count, const std::string& award) {
    return {{"award_type", "Normal"}, {"award", award}, {"level", level}, {"count", count}};
}

// The advert rules, the limited packs and the shop's order, on the built-in catalogue's products.
template <class Base>
json sampleShopEvents(const Base& base) {
    // A list of one row, given to the events made by ads below. json::array says outright that
    // this is a list; with bare braces a single element can be taken for the element itself,
    // depending on the compiler.
    const json levelRows = json::array({{{"min_level", 1},
                                         {"max_level", 9999},
                                         {"cd_level", 2},
                                         {"max_count", 5},
                                         {"reward", "Gold=10"},
                                         {"reward_list", {"Gold=10", "Prop_1=1"}},
                                         {"trigger_level_failed", true},
                                         {"trigger_level_win", true}}});
    // Starts from the common fields of base and adds the advert rules. It returns a fresh object,
    // so the fields that reborn adverts, stars and the gift add afterwards stay on their own
    // event.
    const auto ads = [&](int id) {
        json e = base(id);
        e["data_split_by_level"] = levelRows;
        e["paid_free"] = 9.99;
        e["total_paid"] = 0;
        return e;
    };
    json freeGift = base(2);
    freeGift["limit_video_gold"] = 5;
    freeGift["award_video_get_gold"] = "Gold=20";
    freeGift["award_video_get_energy"] = "Energy=1";
    freeGift["cd_video_energy"] = 300;
    json reborn = base(4);
    reborn["cur_charge_level"] = 1;
    reborn["discount"] = 50;
    json rebornAds = ads(5);
    rebornAds["gold_enough_free"] = true;
    json stars = ads(7);
    stars["gift_ad_count"] = 5;
    json inGift = ads(12);
    inGift["reward"] = "Gold=10:3,Prop_1=1:1";
    inGift["config"] = json::array({{{"step", 5}, {"probability", 0.3}}});
    json noob = base(33);
    noob["config"] = {{"id", 1}, {"price", 0.99}, {"name", "activity_3"}, {"discount", 80}};
    json energy = base(35);
    energy["paid_free"] = 9.99;
    energy["energy_interval"] = 600;
    json treasure = base(37);
    treasure["config"] = json::array({{{"iap_name", ""}, {"award_type", "Gold"}, {"award1", "Gold=10"}},
                                      {{"iap_name", "endless_1"},
                                       {"award_type", "Gold"},
                                       {"award1", "Gold=300"},
                                       {"award2", "Prop_1=1"}}});
    json welcome = base(42);
    welcome["created_at"] = welcome["start_ts"];
    welcome["config"] = {
        {"duration", 259200}, {"iap_name", "special_offer"}, {"discount", 60}, {"old_price", "$4.99"}};
    json sorting = base(43);
    // Braces turn into an object when each inner item is a pair that starts with a string, and
    // into a list otherwise. So "tag" with its one pair is an object, while "coin" with three
    // plain strings is a list. Keep this in mind when adding entries.
    sorting["config"] = {
        {"shop_list",
         {{"default", {"free_gift", "shop_jinbi_1", "shop_jinbi_2", "shop_jinbi_3"}},
          {"purchase_more_0.99", {"bundle_pack_2", "shop_jinbi_1", "shop_jinbi_2"}}}},
        {"free_gift", {{"enable_after", json::array()}, {"disable_after", {"shop_jinbi_1"}}}},
        {"tag", {{"shop_jinbi_3", "best_value"}}},
        {"coin", {"shop_jinbi_1", "shop_jinbi_2", "shop_jinbi_3"}},
        {"gift", {"bundle_pack_2"}}};
    json endlessAds = base(48);
    endlessAds["paid_free"] = 9.99;
    endlessAds["config"] =
        json::array({{{"iap_name", ""}, {"award_type", "Gold"}, {"award1", "Gold=5"}},
                     {{"iap_name", ""}, {"award_type", "Prop_1"}, {"award1", "Prop_1=1"}}});
    json daily = base(49);
    daily["config"] = {
        {"duration_time", 86400},
        {"levels",
         {{"10", {{"name", "bundle_pack_2"}, {"price", 5.99}, {"discount", 40}, {"old_price", "$9.99"}}},
          {"20", {{"name", "bundle_pack_3"}, {"price", 9.99}, {"discount", 50}, {"old_price", "$19.99"}}}}}};
    return json::array({freeGift, reborn, rebornAds, ads(6), stars, inGift, ads(15), noob, energy, treasure,
                        welcome, sorting, endlessAds, daily});
}

}  // namespace

json SampleActivities(std::int64_t start, std::int64_t now, const std::string& appVersion) {
    const std::int64_t end = start + kSampleEventSeconds;
    // Fields common to the sample events built with it. left_time stops at 0 once the end has
    // passed, so it is never negative; start, end and now are all in seconds.
    const auto base = [&](int id) {
        return json{{"event_id", id},    {"cycling", 1},
                    {"start_ts", start}, {"end_ts", end},
                    {"limit_level", 0},  {"left_time", std::max<std::int64_t>(0, end - now)}};
    };
    json streak = base(1);
    streak["buff"] = {"Prop_1=1", "Prop_1=1+Prop_3=1", "Prop_1=1+Prop_3=1+Prop_fly=1"};
    json pass = base(28);
    json free = json::array();
    json paid = json::array();
    const int counts[] = {0, 5, 5, 10, 10};
    // Both award rows run over the same levels and counts. Level 2, for example, has count 5 and
    // gives Gold=30 on the free row and Prop_1=3 on the paid one.
    for (int level = 0; level < 5; ++level) {
        free.push_back(step(level, counts[level], "Gold=" + std::to_string(10 * (level + 1))));
        paid.push_back(step(level, counts[level], "Prop_1=" + std::to_string(level + 1)));
    }
    pass["battlepass_config"] = {{"battlepass_award_free", free},
                                 {"battlepass_award_battlepass", paid},
                                 {"final_award",
                                  {{"award_type", "Gold"},
                                   {"award", "Gold=10"},
                                   {"max_gold", 100},
                                   {"cost_key", 5},
                                   {"get_gold", 10}}},
                                 {"price", 4.99}};
    pass["battlepass_data"] = {{"cycling", 1}, {"final_award", 0}, {"is_pass", false}};
    // These two repeat the values held inside battlepass_data, so a change to one place needs the
    // same change in the other.
    pass["final_award"] = 0;
    pass["is_pass"] = false;
    json fish = base(38);
    json targets = json::array();
    const int needs[] = {5, 10, 20};
    for (int i = 0; i < 3; ++i)
        targets.push_back({{"award_type", "Normal"},
                           {"award", "Gold=" + std::to_string(20 * (i + 1))},
                           {"collection_count", needs[i]},
                           {"collection_type", "Fish"},
                           {"level", i + 1},
                           {"index", i}});
    fish["collection_config"] = {{"collection_targets", targets}};
    json version = base(44);
    // The app's own version and no package: nothing to update to.
    version["config"] = {
        {"package_name", ""}, {"channel", ""}, {"md5", ""}, {"url", ""}, {"max_version", appVersion}};
    // Three tiers of seven stages, each a few more won levels apart than the last.
    json dog = base(50);
    json tiers = json::array();
    for (int tier = 0; tier < 3; ++tier) {
        json stages = json::array();
        int level = 0;
        for (int stage = 0; stage < 7; ++stage) {
            // The gap between stages is tier + 1 and grows by one after every three stages. Tier 0
            // therefore asks for levels 1, 2, 3, 5, 7, 9 and 12, and tier 2 for 3, 6, 9, 13, 17,
            // 21 and 26. The running level starts again from 0 in each tier.
            level += tier + 1 + stage / 3;
            stages.push_back(
                {{"level", level}, {"reward", "Gold=" + std::to_string(10 * (tier + 1) * (stage + 1))}});
        }
        tiers.push_back(stages);
    }
    dog["level_reward"] = tiers;
    dog["max_claim_time"] = 3;
    dog["version"] = "1";
    // One box per map of the game's map table (five rows), a pack of ten hammers, three per cycle.
    json sweeper = base(57);
    json maps = json::array();
    for (int map = 1; map <= kSampleGemSweeperMaps; ++map)
        maps.push_back({{"id", map}, {"award", "Gold=" + std::to_string(20 * map)}});
    sweeper["level_infos"] = maps;
    sweeper["first_hummer"] = 10;
    sweeper["second_hummer"] = 5;
    sweeper["buy_hummer"] = 10;
    sweeper["buy_time_limit"] = 3;
    sweeper["version"] = "1";
    // Eight wheel steps, the first free, each later one a coin or two dearer.
    json party = base(58);
    json steps = json::array();
    const int coins[] = {0, 1, 2, 3, 4, 6, 8, 10};
    // Spins count from 1 but the coins array from 0. Odd spins give gold and even ones props: spin
    // 3 costs 2 coins for Gold=30, and spin 4 costs 3 coins for Prop_1=2.
    for (int spin = 1; spin <= 8; ++spin)
        steps.push_back({{"time", spin},
                         {"coins", coins[spin - 1]},
                         {"award_type", "Normal"},
                         {"award", spin % 2 == 0 ? "Prop_1=" + std::to_string(spin / 2)
                                                 : "Gold=" + std::to_string(10 * spin)}});
    party["configs"] = steps;
    // The advert wheel: three spins a day, eight pieces a turn; the first piece is never drawn.
    json wheel = base(kWheelEventId);
    wheel["total_paid"] = 0;
    wheel["paid_free"] = 100;
    wheel["day_max_count"] = 3;
    json turns = json::array();
    // award and weight are matched by position and must hold the same number of parts, or
    // WheelSpin answers status 3. The weights here add up to 100, so each one reads as a
    // percentage. WheelSpin picks a turn by its place in the list and does not look at
    // count_range.
    for (int turn = 1; turn <= 3; ++turn)
        turns.push_back(
            {{"count_range", std::to_string(turn)},
             {"award", "Gold=" + std::to_string(500 * turn) + "&Gold=" + std::to_string(10 * turn) +
                           "&Prop_1=1&Gold=" + std::to_string(20 * turn) + "&InfiniteEnergy=1800&Gold=" +
                           std::to_string(50 * turn) + "&Prop_1=2&Gold=" + std::to_string(100 * turn)},
             {"weight", "0&30&15&20&5&15&10&5"}});
    wheel["spin_config"] = turns;
    // Keep event ids unique when adding to this list: battlePassEnd would use the first of two
    // equal ids, FindServedEvent the last.
    json list = json::array({streak, pass, fish, version, dog, sweeper, party});
    for (json& room : SampleRoomActivities(start, now)) list.push_back(std::move(room));
    list.push_back(SampleTaskEvent(base(9), now));
    for (json& shop : sampleShopEvents(base)) list.push_back(std::move(shop));
    list.push_back(std::move(wheel));
    return list;
}

// Sets error only when it returns none; on success the caller's string is left as it was.
std::optional<json> ServedActivities(const EndpointCall& call, std::string& error) {
    EventList events = readActivities(call.DataDir);
    if (!events.error.empty()) {
        error = std::move(events.error);
        return std::nullopt;
    }
    // A file holding an empty list is served as that empty list; the sample stands in only for an
    // absent file.
    if (events.list) return std::move(events.list);
    // A missing or non-text appversion becomes an empty string in the sample's version event and
    // does not fail the call.
    const auto version = call.Request.find("appversion");
    return SampleActivities(
        startSeconds(call), call.NowMs / 1000,
        version != call.Request.end() && version->is_string() ? version->get<std::string>() : std::string());
}

EndpointReply GetValidActivity(const EndpointCall& call) {
    // user_data may be left out or null. Only its shape is checked, and its contents have no
    // effect on the list.
    if (const auto entries = call.Request.find("user_data");
        entries != call.Request.end() && !entries->is_null() && !entries->is_object())
        return EndpointReply::Refuse(400, "user_data is not an object");
    std::string error;
    std::optional<json> list = ServedActivities(call, error);
    if (!list) return EndpointReply::Refuse(500, error);
    return EndpointReply::Answer(
        {{"status", 0}, {"valid_list", std::move(*list)}, {"current_ts", call.NowMs / 1000}});
}

EndpointReply BattlePassActivity(const EndpointCall& call) {
    const auto action = call.Request.find("action");
    if (action == call.Request.end() || !action->is_string() ||
        (*action != "update_data" && *action != "status"))
        return EndpointReply::Refuse(400, "no such battle pass action");
    EventList events = readActivities(call.DataDir);
    if (!events.error.empty()) return EndpointReply::Refuse(500, events.error);
    // The sample's end is worked out here with the same sum as in SampleActivities, without
    // building the whole list. The two must stay equal, or this reply would disagree with the
    // end_ts the app was sent.
    const std::optional<std::int64_t> end =
        events.list ? battlePassEnd(*events.list)
                    : std::optional<std::int64_t>(startSeconds(call) + kSampleEventSeconds);
    // The end itself is already closed: with end 1000, second 999 is open and second 1000 is not.
    // A served list without a battle pass also counts as closed.
    const bool open = end && call.NowMs / 1000 < *end;
    return EndpointReply::Answer(
        {{"status", 0}, {"action", *action}, {"is_pass", false}, {"final_award", open ? 1 : 0}});
}

// Reads one weight per piece, and a single bad part refuses the whole text. "0&30&15" is good for
// three pieces but refused for two or four, and "0&0&0" is refused because nothing could be drawn.
std::optional<std::vector<std::uint64_t>> WheelWeights(std::string_view text, std::size_t items) {
    if (items == 0 || items > kMaxWheelPieces) return std::nullopt;
    const std::vector<std::string_view> parts = splitOn(text, '&');
    if (parts.size() != items) return std::nullopt;
    std::vector<std::uint64_t> weights;
    std::uint64_t sum = 0;
    for (std::string_view part : parts) {
        std::uint64_t w = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), w);
        // from_chars may stop early and still succeed, as on "3x", so the end position is compared
        // as well. For an unsigned target it also takes no sign and no leading space.
        if (ec != std::errc() || end != part.data() + part.size() || part.empty() || w > kMaxWheelWeight)
            return std::nullopt;
        sum += w;  // at most kMaxWheelPieces * kMaxWheelWeight
        weights.push_back(w);
    }
    if (sum == 0) return std::nullopt;
    return weights;
}

// Returns the first piece whose running sum reaches r. With the sample's weights 0, 30, 15 and so
// on, r from 1 to 30 gives index 1 and r from 31 to 45 gives index 2. r must start at 1, since 0
// would pick the first piece despite its zero weight. The weights must not be empty.
std::size_t WheelPick(const std::vector<std::uint64_t>& weights, std::uint64_t r) {
    std::uint64_t running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running >= r) return i;
    }
    // Reached only when r is larger than the sum of the weights, which drawUpTo rules out when
    // given that sum.
    return weights.size() - 1;
}

// Status 1: no spin left today (or another spin was counted first); 2: no wheel event; 3: the
// turn's configuration does not read. The award is drawn here, never on the device.
const json* FindServedEvent(const json& list, int eventId) {
    // The search does not stop at a match, so the last one wins. The result points into the
    // caller's list and is valid only as long as that list is; it is null when nothing matches.
    const json* found = nullptr;
    if (list.is_array())
        for (const json& element : list)
            if (isEvent(element, eventId)) found = &element;
    return found;
}

EndpointReply WheelSpin(const EndpointCall& call) {
    constexpr std::int64_t kDayMs = 86'400'000;
    // Days are whole multiples of 24 hours on the NowMs clock, with no local time zone. For NowMs
    // 90,000,000 today is 1 and left is 172,800 - 90,000 = 82,800 seconds until the next day.
    const std::int64_t today = call.NowMs / kDayMs;
    const std::int64_t left = (today + 1) * (kDayMs / 1000) - call.NowMs / 1000;
    // These outcomes go out as ordinary answers with a status code and an empty award, so
    // left_time reaches the app even when no spin is given. An unreadable event file or a store
    // failure takes the other paths.
    const auto refused = [left](std::int32_t status, std::int32_t turn) {
        return EndpointReply::Answer(
            {{"status", status}, {"cur_turn", turn}, {"get_awards", ""}, {"ap_id", ""}, {"left_time", left}});
    };
    std::string error;
    const std::optional<json> list = ServedActivities(call, error);
    if (!list) return EndpointReply::Refuse(500, error);
    const json* wheel = FindServedEvent(*list, kWheelEventId);
    if (!wheel) return refused(2, 0);
    const auto max = wheel->find("day_max_count");
    const auto configs = wheel->find("spin_config");
    if (max == wheel->end() || !max->is_number_integer() || configs == wheel->end() || !configs->is_array() ||
        configs->empty())
        return refused(3, 0);
    const auto made = call.Services->WheelTurns(call.Account->UserId, today);
    if (!made) return EndpointReply::StoreFailed();
    // made counts the turns already taken, so with a limit of 3 the spin is refused once made is
    // 3.
    if (made.value() >= max->get<std::int64_t>()) return refused(1, made.value());
    // The turns taken so far serve as the index, held to the last entry. With three entries and a
    // limit of 5, the fourth and fifth spins both reuse the third one.
    const json& config =
        (*configs)[std::min<std::size_t>(static_cast<std::size_t>(made.value()), configs->size() - 1)];
    const auto award = config.is_object() ? config.find("award") : config.end();
    const auto weight = config.is_object() ? config.find("weight") : config.end();
    if (award == config.end() || weight == config.end() || !award->is_string() || !weight->is_string())
        return refused(3, made.value());
    // items holds views into this string, so it must stay a named variable until the reply has
    // been built.
    const std::string awards = award->get<std::string>();
    const std::vector<std::string_view> items = splitOn(awards, '&');
    const auto weights = WheelWeights(weight->get<std::string>(), items.size());
    if (!weights) return refused(3, made.value());
    std::uint64_t sum = 0;
    for (std::uint64_t w : *weights) sum += w;
    const std::size_t picked = WheelPick(*weights, drawUpTo(sum));
    // The turn is taken only after the configuration has been read and the prize drawn, so a
    // status 3 costs the player no spin. The count read earlier is passed along, and a false
    // result means the turn was not granted: the drawn prize is dropped and status 1 goes out.
    const auto taken = call.Services->TakeWheelTurn(call.Account->UserId, today, made.value());
    if (!taken) return EndpointReply::StoreFailed();
    if (!taken.value()) return refused(1, made.value());
    const std::string apId = ServiceStore::NewId();
    if (apId.empty()) return EndpointReply::StoreFailed();
    // cur_turn includes this spin, so the first of the day reports 1. The chosen piece is copied
    // out of its view into a string that the reply can keep.
    return EndpointReply::Answer({{"status", 0},
                                  {"cur_turn", made.value() + 1},
                                  {"get_awards", std::string(items[picked])},
                                  {"ap_id", "ap-" + apId},
                                  {"left_time", left}});
}

}  // namespace m3
