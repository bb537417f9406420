#pragma once

// The development server's own TLS certificate: a self-signed certificate for 127.0.0.1 (and the
// host it serves on) with its key, made once in the server's folder and kept there, so a client
// that trusts cert.pem keeps trusting the server across restarts. The key file is the owner's
// alone (0600); both files are written whole or not at all.

#include "platform/base/Result.h"

#include <filesystem>
#include <string_view>

namespace m3 {

struct ServerCertificateFiles {
    std::filesystem::path Cert;  // DIR/cert.pem, what a client trusts
    std::filesystem::path Key;   // DIR/key.pem
};

// A host fit for the certificate and the router's addresses: an IP address or a DNS name.
bool IsServerHostName(std::string_view host);

// The folder's certificate and key, made when either is missing. A name there that is not a
// regular file is refused.
plat::Result<ServerCertificateFiles> EnsureServerCertificate(const std::filesystem::path& dir,
                                                             std::string_view host);

}  // namespace m3
