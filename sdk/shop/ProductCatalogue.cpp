/*
 * Fetches the shop's product list on a tick-driven timer and answers product and price lookups
 * from the best list at hand. A good reply is stored as text, becomes the current list, is indexed
 * by identifier and is then announced to the purchase callback. Until one arrives, lookups load a
 * local list on first need, from the stored text or else from a bundled resource. Each list and
 * its index are set together, because the index holds positions in that list.
 */
#include "sdk/shop/ProductCatalogue.h"

#include "sdk/shop/IAP.h"

#include "net/api/ReplyJson.h"

#include "core/log/LogUtil.h"

#include "platform/base/Ref.h"
#include "platform/sdk/StoreHandlerSdk.h"
#include "platform/storage/Prefs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace m3::shop {

namespace {

// Empty text counts as blank too, since all_of is true for an empty range. The cast is needed
// because isspace is undefined for negative char values.
bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// The product list of a catalogue text; none when it does not read or holds no list.
std::optional<std::vector<ProductionInfo>> catalogueOf(std::string_view text) {
    const nlohmann::json json = ReplyJson::Parse(text);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    std::unique_ptr<ResponseData> parsed = GetShopInfoReceiveData::Parse(json);
    if (!parsed) return std::nullopt;
    // Parse makes no other type than GetShopInfoReceiveData, which is what lets this cast go
    // unchecked.
    return std::move(static_cast<GetShopInfoReceiveData&>(*parsed).info);
}

}  // namespace

// Sets the timer so that the next tick sends a request, and drops the service's list with its
// index. The local list is left as it is.
void IAPProductionAspect::Start() {
    m_timer = 0;
    m_productionList.reset();
    m_productionID2Info.clear();
}

void IAPProductionAspect::UpdateBySec() {
    if (m_timer < 0) return;
    // The tick that finds the timer at 0 sends the request and leaves it at -1, where further
    // ticks do nothing. A failed reply sets it to kRetryTicks: from 30, thirty ticks bring it down
    // to 0 and the one after sends again. If a list has arrived by then, nothing is sent.
    const std::int32_t before = m_timer;
    m_timer -= 1;
    if (before == 0 && !HasProductionData()) RequestProductionInfo();
}

void IAPProductionAspect::RequestProductionInfo() {
    auto data = std::make_shared<GetShopInfoSendData>();
    data->api_version = m_iap.m_apiVersion;
    // The answer may come after the catalogue's component is gone (the channel outlives it).
    m_iap.Send(std::move(data),
               [iap = plat::Ref<IAP>(m_iap)](const ResponseData& reply, const RequestData& request) {
                   if (IAP* live = iap.get()) live->productionAspect.ResponseProductionInfo(reply, request);
               });
}

void IAPProductionAspect::ResponseProductionInfo(const ResponseData& reply, const RequestData& request) {
    (void)request;
    if (reply.status != NetworkErrorCodes::NO_ERROR) {
        m_timer = kRetryTicks;
        return;
    }
    const auto* catalogue = dynamic_cast<const GetShopInfoReceiveData*>(&reply);
    if (catalogue == nullptr || !catalogue->info) return;
    SaveTmpProductionData(*catalogue);
    m_productionList = *catalogue->info;
    m_productionID2Info = IndexOf(*m_productionList);
    // Called last, so a handler that looks up products or prices already finds the new list and
    // its index.
    if (IIAPCallback* callback = m_iap.PurchaseCallback()) callback->ProductionListReady(*m_productionList);
}

void IAPProductionAspect::SaveTmpProductionData(const GetShopInfoReceiveData& reply) {
    // Stores the whole reply, not just the list, so that catalogueOf can read the text back
    // through the same parser.
    m_iap.Prefs().setString(TMP_PRODUCTION_KEY, reply.ToJson().dump(2));
}

std::optional<std::vector<ProductionInfo>> IAPProductionAspect::LoadTmpProductionData() {
    const std::string stored = m_iap.Prefs().getString(TMP_PRODUCTION_KEY);
    if (blank(stored)) return std::nullopt;
    std::optional<std::vector<ProductionInfo>> list = catalogueOf(stored);
    if (!list) LogUtil::LogError("IAP stored catalogue does not read");
    return list;
}

std::optional<std::vector<ProductionInfo>> IAPProductionAspect::LoadDefaultProductionData() {
    std::optional<std::string> text = m_iap.LoadText(m_iap.m_localProductionResPath);
    // The configured path comes first; the store's own default is tried only when that text is
    // missing or empty, not when it fails to parse.
    if ((!text || text->empty()) && m_iap.Store() != nullptr)
        text = m_iap.LoadText(m_iap.Store()->defaultCatalogueResource());
    if (!text || text->empty()) return std::nullopt;
    std::optional<std::vector<ProductionInfo>> list = catalogueOf(*text);
    if (!list) LogUtil::LogError("平台提供的本地商品信息错误!请检查Resources/IAP下的json文件 \n");
    return list;
}

void IAPProductionAspect::SetupLocalProductionData() {
    if (m_localProductionList) return;
    std::optional<std::vector<ProductionInfo>> list = LoadTmpProductionData();
    if (!list) list = LoadDefaultProductionData();
    // When neither source reads, an empty list is kept, so the check at the top still ends later
    // calls and the sources are not read again. A copy saved after this point is not picked up by
    // this object.
    m_localProductionList = list ? std::move(*list) : std::vector<ProductionInfo>{};
    m_localProductionID2Info = IndexOf(*m_localProductionList);
}

// The reference may be to an empty list. One to the service's list lasts only until Start or the
// next good reply replaces it.
const std::vector<ProductionInfo>& IAPProductionAspect::GetProductions() {
    if (m_productionList) return *m_productionList;
    SetupLocalProductionData();
    return *m_localProductionList;
}

// Maps each identifier to its position in the list. With a duplicate identifier the first product
// is the one that lookups find.
std::map<std::string, std::size_t, std::less<>> IAPProductionAspect::IndexOf(
    const std::vector<ProductionInfo>& list) {
    std::map<std::string, std::size_t, std::less<>> index;
    for (std::size_t i = 0; i < list.size(); ++i)
        index.emplace(list[i].identifier, i);  // the first keeps its key
    return index;
}

// Once the service's list is there it alone decides: a product missing from it gives null, even if
// the local list has it. The pointer leads into the list, so use it before that list can be
// replaced.
const ProductionInfo* IAPProductionAspect::Find(std::string_view productionID) {
    if (m_productionList) {
        const auto found = m_productionID2Info.find(productionID);
        return found == m_productionID2Info.end() ? nullptr : &(*m_productionList)[found->second];
    }
    SetupLocalProductionData();
    const auto found = m_localProductionID2Info.find(productionID);
    return found == m_localProductionID2Info.end() ? nullptr : &(*m_localProductionList)[found->second];
}

const std::string& IAPProductionAspect::GetPriceTag(const ProductionInfo& info, PriceTypes priceType) {
    return priceType == PriceTypes::CNY ? info.price_tag_cn : info.price_tag;
}

double IAPProductionAspect::GetPrice(const ProductionInfo& info, PriceTypes priceType) {
    return priceType == PriceTypes::CNY ? info.price_cn : info.price;
}

std::string IAPProductionAspect::FormatPrice(std::string_view tag, double price) {
    std::string number;
    // Infinities, NaN and huge values skip the cents arithmetic, whose result must fit a long
    // long. Below 1e15 the cents stay below about 1e17, which fits.
    if (!std::isfinite(price) || std::fabs(price) >= 1e15) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", price);
        number = text;
    } else {
        // Cents, rounded half away from zero, then the whole part in groups of three.
        const auto cents = static_cast<long long>(std::llround(std::fabs(price) * 100.0));
        const std::string whole = std::to_string(cents / 100);
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // A comma goes before a digit when the digits from it to the end are a multiple of
            // three. For 1234.5 the cents are 123450 and the whole part is "1234", so the one
            // comma falls at i = 1 and the number becomes "1,234.50".
            if (i > 0 && (whole.size() - i) % 3 == 0) number += ',';
            number += whole[i];
        }
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%02lld", cents % 100);
        // The sign was dropped by fabs and returns only when some cents remain: -0.001 gives
        // "0.00", not "-0.00".
        number = (price < 0 && cents != 0 ? "-" : "") + number + fraction;
    }
    return std::string(tag) + " " + number;
}

std::optional<std::string> IAPProductionAspect::GetProductionPrice(std::string_view productionID,
                                                                   PriceTypes priceType) {
    if (productionID.empty()) return std::nullopt;
    plat::sdk::StoreHandlerSdk* store = m_iap.Store();
    const bool initialized = store != nullptr && store->isInitialized();
    std::optional<std::string> price;
    if (initialized) price = store->localizedPrice(std::string(productionID));
    // Blank store text counts as no price, so the catalogue is asked next.
    if (price && !blank(*price)) return price;
    PriceLogCause cause = initialized ? PriceLogCause::NoStorePrice : PriceLogCause::NoStore;
    if (const ProductionInfo* info = Find(productionID)) {
        price = FormatPrice(GetPriceTag(*info, priceType), GetPrice(*info, priceType));
    } else {
        cause = PriceLogCause::NoPrice;
    }
    // Pages ask on every refill: each product's fall-back is said once per cause.
    if (FirstPriceLog(productionID, cause))
        LogUtil::LogFormat("IAPCenter {0}: sdkInitialized={1}, hasProductionData={2}, price={3}",
                           productionID, initialized, HasProductionData(), price.value_or(""));
    return price;
}

bool IAPProductionAspect::FirstPriceLog(std::string_view productionID, PriceLogCause cause) {
    // One bit for each cause: NoStore is 1, NoStorePrice 2 and NoPrice 4. A product logged for the
    // first and the last holds 5.
    const auto bit = static_cast<std::uint8_t>(1U << static_cast<unsigned>(cause));
    auto found = m_priceLogged.find(productionID);
    if (found == m_priceLogged.end()) {
        // At the limit, products not seen before are no longer logged; known ones can still log a
        // new cause.
        if (m_priceLogged.size() >= kPriceLogLimit) return false;
        found = m_priceLogged.emplace(std::string(productionID), std::uint8_t{0}).first;
    }
    if ((found->second & bit) != 0) return false;
    found->second = static_cast<std::uint8_t>(found->second | bit);
    return true;
}

// An unknown product gives 0.0, the same as a product whose price is 0.
double IAPProductionAspect::GetProductionServerPrice(std::string_view productionID, PriceTypes priceType) {
    const ProductionInfo* info = Find(productionID);
    return info == nullptr ? 0.0 : GetPrice(*info, priceType);
}

}  // namespace m3::shop
