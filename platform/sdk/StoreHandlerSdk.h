#pragma once

// StoreHandlerSdk: the store handler's catalogue side on a desktop, where no platform store
// answers product queries: whether the store has started, the store's own price text of a
// product, and which built-in default catalogue the current store ships. Prices are what a test
// scripts, and the store starts only when a test says so, so the game falls back to its own
// catalogue texts. Records every call. Main thread only.

#include "platform/sdk/SdkRecorder.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace m3::plat::sdk {

enum class StoreKind : std::uint8_t { Editor = 0, GooglePlay = 1, Amazon = 2, China = 3 };

class StoreHandlerSdk : public SdkRecorder {
public:
    bool isInitialized() {
        record("isInitialized");
        return initialized_;
    }
    // The store's price text of a product; none when the store does not know it.
    std::optional<std::string> localizedPrice(const std::string& productId) {
        record("localizedPrice", {productId});
        const auto found = prices_.find(productId);
        if (found == prices_.end()) return std::nullopt;
        return found->second;
    }
    StoreKind kind() const { return kind_; }
    // The built-in text resource holding the current store's default catalogue.
    std::string_view defaultCatalogueResource() const {
        switch (kind_) {
            case StoreKind::Amazon: return "IAPConfig/defaultProductionData_amazon";
            case StoreKind::China: return "IAPConfig/defaultProductionData_yunbu";
            case StoreKind::Editor:
            case StoreKind::GooglePlay: break;
        }
        return "IAPConfig/defaultProductionData_gp";
    }

    // ---- Scripting ----
    void setInitialized(bool on) { initialized_ = on; }
    void setKind(StoreKind kind) { kind_ = kind; }
    void setStorePrice(const std::string& productId, std::string text) {
        prices_[productId] = std::move(text);
    }
    void clearStorePrices() { prices_.clear(); }

private:
    bool initialized_ = false;
    StoreKind kind_ = StoreKind::Editor;
    std::map<std::string, std::string, std::less<>> prices_;
};

}  // namespace m3::plat::sdk
