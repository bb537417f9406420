/*
 * Writes and checks signed order receipts, with the key file and HMAC of SocialCredential. Make
 * and Check both sign the text that payload() builds, so a change there voids receipts already
 * made.
 */
#include "tools/m3server/StoreReceipt.h"

#include "tools/m3server/SocialCredential.h"

#include <openssl/crypto.h>

namespace m3 {

namespace {

constexpr std::string_view kPrefix = "m3r1:";

std::string payload(const ReceiptFields& fields) {
    // The test flag is signed too, so flipping it breaks the signature.
    return std::string(kPrefix) + fields.Product + ":" + fields.Order + ":" + (fields.Test ? "1" : "0");
}

}  // namespace

plat::Result<std::string> StoreReceipt::KeyOf(const std::filesystem::path& dataDir) {
    return SocialCredential::KeyOf(dataDir, kKeyFileName);
}

bool StoreReceipt::IsId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdBytes) return false;
    // Bytes above ASCII fail whether char is signed or not: they are negative or above '~'.
    for (char c : id)
        if (c <= ' ' || c > '~' || c == ':') return false;
    return true;
}

std::string StoreReceipt::Make(std::string_view key, const ReceiptFields& fields) {
    const std::string body = payload(fields);
    // The longest receipt with valid ids has 329 characters, within kMaxReceiptBytes.
    return body + ":" + SocialCredential::Sign(key, "store-receipt", body);
}

std::optional<ReceiptFields> StoreReceipt::Check(std::string_view key, std::string_view receipt) {
    if (key.empty() || receipt.size() > kMaxReceiptBytes || !receipt.starts_with(kPrefix))
        return std::nullopt;
    std::string_view rest = receipt.substr(kPrefix.size());
    std::string_view parts[4];
    for (int i = 0; i < 3; ++i) {
        const auto colon = rest.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        parts[i] = rest.substr(0, colon);
        rest.remove_prefix(colon + 1);
    }
    // Any further ':' stays in the signature part, which then can't match.
    parts[3] = rest;
    if (!IsId(parts[0]) || !IsId(parts[1]) || (parts[2] != "0" && parts[2] != "1")) return std::nullopt;
    ReceiptFields fields{std::string(parts[0]), std::string(parts[1]), parts[2] == "1"};
    // Signs the fields as parsed, not the text as received, so what is returned is exactly what
    // was proved.
    const std::string expected = SocialCredential::Sign(key, "store-receipt", payload(fields));
    if (parts[3].size() != expected.size() ||
        CRYPTO_memcmp(expected.data(), parts[3].data(), expected.size()) != 0)
        return std::nullopt;
    return fields;
}

}  // namespace m3
