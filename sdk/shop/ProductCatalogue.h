#pragma once

// IAPProductionAspect: the purchase service's product catalogue. It asks the shop service for the
// product list on its first one-second tick (again 30 ticks after a failed answer), keeps a good
// answer for the run and as a stored copy for the next start, and answers lookups from the
// service's list, else from the stored copy, else from the built-in catalogue. Prices are the
// store's own text when the store has one, else the catalogue's tag and number. Main thread only.

#include "sdk/shop/NetworkManager.h"
#include "sdk/shop/ProductionInfo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {
class Prefs;
namespace sdk {
class StoreHandlerSdk;
}
}  // namespace m3::plat

namespace m3::shop {

class IAP;

enum class PriceTypes : std::int32_t { USD = 0, CNY = 1 };

class IAPAspect {
public:
    explicit IAPAspect(IAP& iap) : m_iap(iap) {}
    virtual ~IAPAspect() = default;
    IAPAspect(const IAPAspect&) = delete;
    IAPAspect& operator=(const IAPAspect&) = delete;

protected:
    IAP& m_iap;
};

class IAPProductionAspect : public IAPAspect {
public:
    static constexpr std::string_view TMP_PRODUCTION_KEY = "IAP.TmpProductionKey";
    static constexpr std::int32_t kRetryTicks = 30;

    using IAPAspect::IAPAspect;

    void Start();
    void UpdateBySec();
    void RequestProductionInfo();
    void ResponseProductionInfo(const ResponseData& reply, const RequestData& request);
    void SaveTmpProductionData(const GetShopInfoReceiveData& reply);
    std::optional<std::vector<ProductionInfo>> LoadTmpProductionData();
    std::optional<std::vector<ProductionInfo>> LoadDefaultProductionData();
    void SetupLocalProductionData();

    const std::vector<ProductionInfo>& GetProductions();
    std::optional<std::string> GetProductionPrice(std::string_view productionID, PriceTypes priceType);
    double GetProductionServerPrice(std::string_view productionID, PriceTypes priceType);
    static const std::string& GetPriceTag(const ProductionInfo& info, PriceTypes priceType);
    static double GetPrice(const ProductionInfo& info, PriceTypes priceType);
    // "{tag} {number}": the number with group separators and two decimals.
    static std::string FormatPrice(std::string_view tag, double price);

    bool HasProductionData() const { return m_productionList.has_value(); }
    const std::optional<std::vector<ProductionInfo>>& ProductionList() const { return m_productionList; }
    std::int32_t Timer() const { return m_timer; }

private:
    enum class PriceLogCause : std::uint8_t { NoStore = 0, NoStorePrice = 1, NoPrice = 2 };
    static constexpr std::size_t kPriceLogLimit = 1024;  // products whose price fall-back is remembered

    const ProductionInfo* Find(std::string_view productionID);
    // True the first time this product's price falls back for this cause.
    bool FirstPriceLog(std::string_view productionID, PriceLogCause cause);
    static std::map<std::string, std::size_t, std::less<>> IndexOf(const std::vector<ProductionInfo>& list);

    std::optional<std::vector<ProductionInfo>> m_productionList;
    std::map<std::string, std::size_t, std::less<>> m_productionID2Info;
    std::optional<std::vector<ProductionInfo>> m_localProductionList;
    std::map<std::string, std::size_t, std::less<>> m_localProductionID2Info;
    std::int32_t m_timer = -1;
    std::map<std::string, std::uint8_t, std::less<>> m_priceLogged;  // causes said, by product
};

}  // namespace m3::shop
