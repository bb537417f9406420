#pragma once

// ContentServerKit: a loopback content host for the content-pack and self-update tests
// (cpp-httplib over TLS on 127.0.0.1, with the game server kit's certificate). It serves files by
// path with HEAD and byte ranges, logs every request with its method and range, and has switches
// to stall a body until released, cut it after some bytes, or corrupt it.

#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <openssl/evp.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace m3::launcher::test {

inline std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

class ContentServerKit {
public:
    struct Hit {
        std::string method;
        std::string path;
        std::string range;  // the Range header, or empty
    };

    explicit ContentServerKit(const plat::test::LoopbackCertificate& cert)
        : http_(
              cert.certFile(), cert.keyFile(), [this](httplib::Server& server) { routes(server); },
              std::chrono::seconds(120)) {}
    ~ContentServerKit() { release(); }

    std::string url(const std::string& path) const { return http_.url(path); }

    // ---- Switches (any thread) ----
    void put(const std::string& path, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(bytes);
    }
    std::string file(const std::string& path) {
        std::lock_guard lock(mutex_);
        const auto found = files_.find(path);
        return found != files_.end() ? found->second : std::string();
    }
    void remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        files_.erase(path);
    }
    void stall(const std::string& path) {
        std::lock_guard lock(mutex_);
        stalled_.insert(path);
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            stalled_.clear();
        }
        wake_.notify_all();
    }
    // Every answer of the path sends its bytes with the first one flipped.
    void corrupt(const std::string& path) {
        std::lock_guard lock(mutex_);
        corrupted_.insert(path);
    }
    // The next answer of the path sends only its first `bytes` bytes, then drops the connection.
    void cutOnce(const std::string& path, std::size_t bytes) {
        std::lock_guard lock(mutex_);
        cuts_[path] = bytes;
    }

    // ---- What was asked ----
    std::vector<Hit> hits() {
        std::lock_guard lock(mutex_);
        return hits_;
    }
    int count(const std::string& path, const std::string& method = "GET") {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const Hit& hit : hits_) n += hit.path == path && hit.method == method;
        return n;
    }
    int gets(const std::string& prefix) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const Hit& hit : hits_) n += hit.method == "GET" && hit.path.rfind(prefix, 0) == 0;
        return n;
    }
    void clearHits() {
        std::lock_guard lock(mutex_);
        hits_.clear();
    }

private:
    void routes(httplib::Server& server) {
        server.Get(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string body;
            std::size_t cut = std::string::npos;
            {
                std::unique_lock lock(mutex_);
                hits_.push_back({req.method, req.path, req.get_header_value("Range")});
                wake_.wait_for(lock, std::chrono::seconds(30), [&] { return stalled_.count(req.path) == 0; });
                const auto found = files_.find(req.path);
                if (found == files_.end()) {
                    res.status = 404;
                    return;
                }
                body = found->second;
                if (corrupted_.count(req.path) != 0 && !body.empty())
                    body[0] = static_cast<char>(body[0] ^ 0x5a);
                if (const auto c = cuts_.find(req.path); c != cuts_.end()) {
                    cut = c->second;
                    cuts_.erase(c);
                }
            }
            plat::test::serveBody(req, res, std::move(body), cut);
        });
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, std::string> files_;
    std::set<std::string> stalled_;
    std::set<std::string> corrupted_;
    std::map<std::string, std::size_t> cuts_;
    std::vector<Hit> hits_;
    plat::test::LoopbackHttpServer http_;
};

}  // namespace m3::launcher::test
