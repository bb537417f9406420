// The shop service's catalogue: "get_shop_info" answers the data folder's shop.json when it holds
// a readable catalogue, else the built-in one: the products the game's trackers know, with prices
// in dollars and yuan, and one subscription. The game server's shop requests live here too: the
// game switch, the check of a purchase's store receipt ("verify_purchase") and the VIP's daily
// award ("subscription").

#include "tools/m3server/ServerEndpoints.h"
#include "tools/m3server/ServiceStore.h"
#include "tools/m3server/StoreReceipt.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace m3 {

namespace {

using nlohmann::json;

// 1 MiB, 1048576 bytes. folderCatalogue compares the file's size with it before it allocates a
// buffer of that size.
constexpr std::uintmax_t kMaxShopFileBytes = std::uintmax_t{1} << 20;

// One row of the built-in catalogue. The views point at string literals, so rows can be constexpr
// and the views never dangle.
struct Product {
    std::string_view Id;
    double Usd;
    double Cny;
    // An award text: name=count items joined by '+', as in "Gold=600+Prop_1=2". multiplied()
    // parses this form, so a new row has to keep to it.
    std::string_view Content;
};

// clang-format off
constexpr std::array kProducts = {
    Product{"shop_jinbi_1", 1.99, 12, "Gold=200"},     Product{"shop_jinbi_2", 7.99, 48, "Gold=900"},
    Product{"shop_jinbi_3", 14.99, 98, "Gold=1800"},   Product{"shop_jinbi_4", 29.99, 198, "Gold=3800"},
    Product{"shop_jinbi_5", 54.99, 348, "Gold=7200"},  Product{"shop_jinbi_6", 99.99, 648, "Gold=14000"},
    Product{"endless_1", 2.99, 18, "Gold=300"},        Product{"endless_2", 4.99, 30, "Gold=550"},
    Product{"endless_3", 7.99, 48, "Gold=900"},        Product{"endless_4", 14.99, 98, "Gold=1800"},
    Product{"endless_5", 29.99, 198, "Gold=3800"},     Product{"endless_6", 54.99, 348, "Gold=7200"},
    Product{"endless_7", 99.99, 648, "Gold=14000"},    Product{"bundle_pack_2", 5.99, 38, "Gold=600+Prop_1=2"},
    Product{"bundle_pack_3", 9.99, 68, "Gold=1100+Prop_1=3"}, Product{"bundle_pack_4", 19.99, 128, "Gold=2400+Prop_1=5"},
    Product{"bundle_pack_5", 39.99, 258, "Gold=5000+Prop_1=8"}, Product{"bundle_pack_6", 99.99, 648, "Gold=13000+Prop_1=20"},
    Product{"bundle_pack_7", 79.99, 518, "Gold=10000+Prop_1=15"}, Product{"pass", 9.99, 68, "Pass=1"},
    Product{"special_offer", 1.99, 12, "Gold=400+Prop_1=1"}, Product{"activity_3", 0.99, 6, "Gold=150"},
    Product{"activity_4_1", 0.99, 6, "Gold=100"},
};
// clang-format on

bool isGoldPack(std::string_view id) {
    // Goes by the prefix alone, so a new id that starts with it also gets the doubled first
    // purchase. The endless_ packs don't, though some hold the same gold.
    return id.starts_with("shop_jinbi_");
}

// The kind of item the game's rules know it as.
std::string_view typeOf(std::string_view id) {
    // Hands back the caller's own view, valid only as long as the text behind id.
    if (id == "pass" || id == "special_offer" || id == "activity_3" || id == "activity_4_1") return id;
    return "in_shop";
}

// Builds a new array on each call, with entries of the shape that shop.json lists under "info", so
// callers treat both sources alike.
json builtInCatalogue() {
    json info = json::array();
    for (const Product& product : kProducts) {
        info.push_back({{"name", product.Id},
                        {"type", typeOf(product.Id)},
                        {"identifier", product.Id},
                        {"content", product.Content},
                        {"price", product.Usd},
                        {"price_tag", "$"},
                        {"price_cn", product.Cny},
                        {"price_tag_cn", "¥"},
                        {"first_multiple", isGoldPack(product.Id) ? 2 : 0}});
    }
    // Kept out of kProducts because typeOf has no "vip" case. The type "vip" is what makes
    // verifyPurchase mark the order as a VIP one, which subscription later asks for.
    info.push_back({{"name", "vip"},
                    {"type", "vip"},
                    {"identifier", "vip"},
                    {"content", "Vip=30"},
                    {"price", 4.99},
                    {"price_tag", "$"},
                    {"price_cn", 30},
                    {"price_tag_cn", "¥"},
                    {"first_multiple", 0}});
    return info;
}

// The folder's catalogue: a regular file, not a link, within the cap, holding a JSON object whose
// "info" is a list of objects. None otherwise.
std::optional<json> folderCatalogue(const std::filesystem::path& dataDir) {
    // With an empty folder the path would be a bare "shop.json", looked up in the working
    // directory.
    if (dataDir.empty()) return std::nullopt;
    const std::filesystem::path path = dataDir / "shop.json";
    std::error_code ec;
    // symlink_status doesn't follow a link, so a link shows as a link and is refused. On an error
    // the type isn't regular either, which is why ec needs no test here.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxShopFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that shrank since its size was taken gives a short read, which fails here rather than
    // leaving zero bytes at the end of the text.
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    std::optional<json> parsed = ParseBoundedJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto info = parsed->find("info");
    if (info == parsed->end() || !info->is_array()) return std::nullopt;
    // One entry that isn't an object refuses the whole file. An empty list passes, and then the
    // shop sells nothing: the built-in products don't step in.
    for (const json& entry : *info)
        if (!entry.is_object()) return std::nullopt;
    return std::move(*info);
}

// Only the type of api_version matters: absent, null and any integer all get the same answer. The
// file is read again on each call, so an edited shop.json takes effect without a restart.
EndpointReply getShopInfo(const EndpointCall& call) {
    if (const auto version = call.Request.find("api_version");
        version != call.Request.end() && !version->is_null() && !version->is_number_integer())
        return EndpointReply::Refuse(400, "api_version is not an integer");
    std::optional<json> info = folderCatalogue(call.DataDir);
    return EndpointReply::Answer(
        {{"status", 0}, {"errlog", ""}, {"info", info ? std::move(*info) : builtInCatalogue()}});
}

// ---- The game server's shop requests ----

constexpr std::string_view kVipDailyAward = "Gold=100+Prop_1=1";
// 24 * 60 * 60 * 1000 milliseconds.
constexpr std::int64_t kDayMs = 86400000;

// The catalogue's product of this identifier; none when it has none.
std::optional<json> findProduct(const std::filesystem::path& dataDir, std::string_view identifier) {
    // The folder's list replaces the built-in one and is never merged with it, so a product
    // missing from shop.json isn't found even when kProducts has it. Of entries with the same
    // identifier the first wins. The result is a copy, since the list dies with this call.
    std::optional<json> folder = folderCatalogue(dataDir);
    const json info = folder ? std::move(*folder) : builtInCatalogue();
    for (const json& product : info) {
        const auto id = product.find("identifier");
        if (id != product.end() && id->is_string() && id->get_ref<const std::string&>() == identifier)
            return product;
    }
    return std::nullopt;
}

// A missing member and one that isn't a string both come back as "". For "content" that means an
// empty award, which verifyPurchase keeps without a bonus.
std::string textOf(const json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Every item's count times `times` ("Gold=200" x 3 is "Gold=600"); none for a text that is not
// an award text or a count past the whole numbers.
std::optional<std::string> multiplied(std::string_view awards, std::int64_t times) {
    // Cuts one item off the front per round. "Gold=600+Prop_1=2" times 2 gives "Gold=1200", then
    // "Prop_1=4", joined again with '+'. An empty text gives an empty text, not none.
    std::string out;
    while (!awards.empty()) {
        const auto plus = awards.find('+');
        const std::string_view item = awards.substr(0, plus);
        // Without a further '+' the rest becomes empty, which ends the loop.
        awards = plus == std::string_view::npos ? std::string_view() : awards.substr(plus + 1);
        const auto equals = item.find('=');
        // Refuses "Gold", which has no count, and "=5", which has no name.
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        double count = 0.0;
        const std::string_view number = item.substr(equals + 1);
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), count);
        // The number must use up the whole item, so "5x" fails. from_chars also reads "inf" and
        // "nan", hence the isfinite test.
        if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(count) || count < 0)
            return std::nullopt;
        const double product = count * static_cast<double>(times);
        // The largest 32-bit signed integer. The product is a double, so a huge count is caught
        // here instead of wrapping round.
        if (product > 2147483647.0) return std::nullopt;
        char text[32];
        const auto [textEnd, textEc] = std::to_chars(text, text + sizeof text, product);
        if (textEc != std::errc()) return std::nullopt;
        if (!out.empty()) out += '+';
        out.append(item.substr(0, equals + 1)).append(text, textEnd);
    }
    return out;
}

// Each status carries the same five members. Without a kept purchase they are empty strings, so a
// refusal never names an award.
json purchaseReply(std::int32_t status, const StoredPurchase* kept = nullptr) {
    return {{"status", status},
            {"order_id", kept != nullptr ? kept->OrderId : ""},
            {"production_id", kept != nullptr ? kept->Product : ""},
            {"awards", kept != nullptr ? kept->Awards : ""},
            {"ap_id", kept != nullptr ? kept->ApId : ""}};
}

// Statuses: 0 granted (the same answer for the same order of the same player), 2 a receipt that
// does not check or is not of this order, 3 a product the catalogue does not sell, 4 another
// player's order.
EndpointReply verifyPurchase(const EndpointCall& call) {
    // Runs from the cheap checks to the lasting one: request, receipt, earlier order, catalogue,
    // and only then KeepPurchase. Nothing is stored for a refused purchase. call.Account is used
    // without a null test, so it must be set before this runs.
    const auto receipt = TextMember(call.Request, "receipt");
    const auto product = TextMember(call.Request, "production_id");
    const auto order = TextMember(call.Request, "order_id");
    if (!receipt || !product || !order) return EndpointReply::Refuse(400, "a member of the wrong type");
    if (call.Services == nullptr) return EndpointReply::StoreFailed();
    // Makes the key when the folder has none, so the first purchase check can create store.key.
    auto key = StoreReceipt::KeyOf(call.DataDir);
    if (!key) return EndpointReply::StoreFailed();
    const std::optional<ReceiptFields> fields = StoreReceipt::Check(key.value(), *receipt);
    // The request must name what was signed. A receipt for endless_1 sent with production_id
    // endless_7 gets status 2.
    if (!fields || fields->Product != *product || fields->Order != *order)
        return EndpointReply::Answer(purchaseReply(2));
    auto kept = call.Services->FindPurchase(fields->Order);
    if (!kept) return EndpointReply::StoreFailed();
    // Two layers: the test above is for a store that failed, this one for an order not seen
    // before. An order already kept is answered from the store before the catalogue is read, so a
    // repeat gets its first awards even if the product has since changed or gone.
    if (kept.value()) {
        if (kept.value()->UserId != call.Account->UserId) return EndpointReply::Answer(purchaseReply(4));
        return EndpointReply::Answer(purchaseReply(0, &*kept.value()));
    }
    const std::optional<json> item = findProduct(call.DataDir, fields->Product);
    if (!item) return EndpointReply::Answer(purchaseReply(3));
    // The awards are fixed here from the catalogue as it now stands. ApId stays empty until every
    // check has passed.
    StoredPurchase purchase{fields->Order,
                            call.Account->UserId,
                            fields->Product,
                            textOf(*item, "content"),
                            "",
                            textOf(*item, "type") == "sub" || textOf(*item, "type") == "vip"};
    // A missing multiple, or one that isn't an integer such as 2.5, counts as 0 and gives no
    // bonus.
    const auto multiple = item->find("first_multiple");
    const std::int64_t m =
        multiple != item->end() && multiple->is_number_integer() ? multiple->get<std::int64_t>() : 0;
    // Has to come before KeepPurchase, which records this very purchase.
    auto bought = call.Services->HasBought(call.Account->UserId, fields->Product);
    if (!bought) return EndpointReply::StoreFailed();
    // A multiple of 0 or 1 adds nothing, and one above 100 is ignored rather than cut down to 100.
    if (m >= 2 && m <= 100 && !bought.value() && !purchase.Awards.empty()) {
        // The first purchase grants the award m times: the award, then the award times m - 1.
        const std::optional<std::string> bonus = multiplied(purchase.Awards, m - 1);
        // With "Gold=200" and m = 3 the award becomes "Gold=200+Gold=400", 600 in all. If the
        // content can't be multiplied, the plain award stands and the purchase still goes through.
        if (bonus) purchase.Awards += "+" + *bonus;
    }
    const std::string apId = ServiceStore::NewId();
    if (apId.empty()) return EndpointReply::StoreFailed();
    purchase.ApId = "ap-" + apId;
    auto stored = call.Services->KeepPurchase(purchase);
    if (!stored) return EndpointReply::StoreFailed();
    // Two answers at once for one order: the first kept wins and both answer it.
    if (stored.value().UserId != call.Account->UserId) return EndpointReply::Answer(purchaseReply(4));
    // Answers from what the store returned, not from the local purchase: if another call kept the
    // order first, its awards and ap_id are the ones that count.
    return EndpointReply::Answer(purchaseReply(0, &stored.value()));
}

// A fixed answer that reads nothing from the call.
EndpointReply getGameSwitch(const EndpointCall&) {
    return EndpointReply::Answer(
        {{"status", 0}, {"switch_option", {{"shop_max_level", 0}, {"wx_ios_store_open", true}}}});
}

// Statuses: 0 today's award, 1 claimed today already, 2 not a VIP order of this player, 3 an
// action other than "award".
EndpointReply subscription(const EndpointCall& call) {
    const auto order = TextMember(call.Request, "subscription_id");
    const auto action = TextMember(call.Request, "action");
    if (!order || !action) return EndpointReply::Refuse(400, "a member of the wrong type");
    if (call.Services == nullptr) return EndpointReply::StoreFailed();
    // Statuses 0 and 1 both report an active VIP whose day is claimed. Only status 0 passes awards
    // and an ap_id; the rest leave them empty.
    const auto answer = [](std::int32_t status, std::string_view awards = {}, const std::string& apId = {}) {
        return EndpointReply::Answer({{"status", status},
                                      {"is_vip", status <= 1},
                                      {"claimed", status <= 1},
                                      {"awards", awards},
                                      {"ap_id", apId}});
    };
    if (*action != "award") return answer(3);
    // Orders are kept only under ids from a checked receipt, which all pass IsId, so other text
    // can't match and needs no lookup.
    if (!StoreReceipt::IsId(*order)) return answer(2);
    auto kept = call.Services->FindPurchase(*order);
    if (!kept) return EndpointReply::StoreFailed();
    // An unknown order, another player's order and one that isn't VIP share status 2, so the
    // answer doesn't tell which it was.
    if (!kept.value() || kept.value()->UserId != call.Account->UserId || !kept.value()->Vip) return answer(2);
    // Integer division numbers the days: 86399999 is still day 0 and 86400000 is day 1. The claim
    // goes by player and not by order, so two VIP orders don't give two awards a day.
    auto claimed = call.Services->ClaimVipDay(call.Account->UserId, call.NowMs / kDayMs);
    if (!claimed) return EndpointReply::StoreFailed();
    if (!claimed.value()) return answer(1);
    const std::string apId = ServiceStore::NewId();
    if (apId.empty()) return EndpointReply::StoreFailed();
    return answer(0, kVipDailyAward, "ap-" + apId);
}

constexpr std::array kShopEndpoints = {
    Endpoint{"get_shop_info", false, getShopInfo, false}, Endpoint{"verify_purchase", true, verifyPurchase},
    Endpoint{"get_game_switch", true, getGameSwitch}, Endpoint{"subscription", true, subscription}};

}  // namespace

// The span views a constexpr array of static lifetime, so callers may keep it.
std::span<const Endpoint> ShopEndpoints() {
    return kShopEndpoints;
}

// Signs with the same store.key that verifyPurchase checks against, so both must be given the same
// data folder. problem is written only when the result is none.
std::optional<std::string> MakeStoreReceipt(const std::filesystem::path& dataDir, std::string_view product,
                                            std::string_view order, bool test, std::string& problem) {
    // StoreReceipt::Make doesn't check its fields. An id with a ':' would shift the parts and give
    // a receipt that Check refuses.
    if (!StoreReceipt::IsId(product) || !StoreReceipt::IsId(order)) {
        problem = "product and order must be 1 to 128 printable characters without ':'";
        return std::nullopt;
    }
    auto key = StoreReceipt::KeyOf(dataDir);
    if (!key) {
        problem = key.error();
        return std::nullopt;
    }
    return StoreReceipt::Make(key.value(), {std::string(product), std::string(order), test});
}

}  // namespace m3
