#pragma once

// SocialCredential: the proof a social log-in hands the development server. A credential is the
// HMAC-SHA256 of the kind and the id under the data folder's signing key (social.key, made once
// with mode 0600, shared by the running server and the social-token command), in hex. The server
// binds an identity only when its credential checks; nothing here logs a credential or the key.

#include "platform/base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace m3 {

class SocialCredential {
public:
    static constexpr std::string_view kKeyFileName = "social.key";
    static constexpr std::size_t kMaxCredentialBytes = 256;

    // The folder's key, made when the folder has none. Refuses a key file that is not a regular
    // file of the expected form (a link included).
    // fileName: another key of the same form (the store's receipt key).
    static plat::Result<std::string> KeyOf(const std::filesystem::path& dataDir,
                                           std::string_view fileName = kKeyFileName);
    static std::string Sign(std::string_view key, std::string_view kind, std::string_view id);
    // In constant time over the credential's length.
    static bool Check(std::string_view key, std::string_view kind, std::string_view id,
                      std::string_view credential);
    // The kinds a credential may name.
    static bool IsKind(std::string_view kind);
};

}  // namespace m3
