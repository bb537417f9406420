#pragma once

// StoreReceipt: the development store's proof of an order, which "verify_purchase" checks before
// anything is granted: "m3r1:<product>:<order>:<0|1 test>:<hex HMAC-SHA256>" under the data
// folder's store key (store.key, made once with mode 0600, shared by the running server and the
// receipt command). Product and order are plain ids without ":".

#include "platform/base/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace m3 {

struct ReceiptFields {
    std::string Product;
    std::string Order;
    bool Test = false;
};

class StoreReceipt {
public:
    static constexpr std::string_view kKeyFileName = "store.key";
    static constexpr std::size_t kMaxReceiptBytes = 512;
    static constexpr std::size_t kMaxIdBytes = 128;

    static plat::Result<std::string> KeyOf(const std::filesystem::path& dataDir);
    // Ids: 1 to kMaxIdBytes printable ASCII characters other than ':' and space.
    static bool IsId(std::string_view id);
    static std::string Make(std::string_view key, const ReceiptFields& fields);
    // The receipt's fields when its form and signature check (the signature in constant time).
    static std::optional<ReceiptFields> Check(std::string_view key, std::string_view receipt);
};

}  // namespace m3
