#pragma once

// UpdateServerKit: a loopback update server for the launcher's tests (cpp-httplib on 127.0.0.1).
// It answers "GetRouter" and "hot_update_check" in the request envelope, serves files with byte
// ranges under "/files/", and has switches to fail check attempts, stall or cut a file's body,
// and to name the version and address the check answers.

#include "net/api/MyHttpClient.h"

#include "platform/tests/LoopbackHttpServer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace m3::launcher::test {

class UpdateServerKit {
public:
    UpdateServerKit()
        : http_([this](httplib::Server& server) { routes(server); }, std::chrono::seconds(60)) {}
    // Over TLS with the given certificate and key (PEM files).
    UpdateServerKit(const std::string& certFile, const std::string& keyFile)
        : http_(
              certFile, keyFile, [this](httplib::Server& server) { routes(server); },
              std::chrono::seconds(60)) {}
    ~UpdateServerKit() { releaseStalls(); }

    std::string url(const std::string& path) const { return http_.url(path); }

    // ---- Switches (any thread) ----
    void setFile(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[name] = std::move(bytes);
    }
    void removeFile(const std::string& name) {
        std::lock_guard lock(mutex_);
        files_.erase(name);
    }
    void setCheck(std::string resVersion, bool forceUpdate = false, std::string url = {}) {
        std::lock_guard lock(mutex_);
        resVersion_ = std::move(resVersion);
        force_ = forceUpdate;
        checkUrl_ = url.empty() ? http_.url("/files") : std::move(url);
    }
    void setRouterList(nlohmann::json list) {
        std::lock_guard lock(mutex_);
        routerList_ = std::move(list);
    }
    void failNextChecks(int count) { failChecks_ = count; }
    // Check answers wait this long before they are sent.
    void setCheckDelay(std::chrono::milliseconds delay) { checkDelay_ = delay; }
    // Answers of these files hold until releaseStalls (or the server's end).
    void stall(const std::string& name) {
        std::lock_guard lock(mutex_);
        stalled_.insert(name);
    }
    void releaseStalls() {
        {
            std::lock_guard lock(mutex_);
            stalled_.clear();
        }
        wake_.notify_all();
    }
    // The next answer of this file sends only its first `bytes` bytes, then drops the connection.
    void cutOnce(const std::string& name, std::size_t bytes) {
        std::lock_guard lock(mutex_);
        cuts_[name] = bytes;
    }

    // ---- What was asked ----
    std::vector<std::string> fileRequests() {
        std::lock_guard lock(mutex_);
        return fileRequests_;
    }
    void clearRequests() {
        std::lock_guard lock(mutex_);
        fileRequests_.clear();
        ranges_.clear();
    }
    // The Range header of each request of that file, in order ("" for none).
    std::vector<std::string> rangesOf(const std::string& name) {
        std::lock_guard lock(mutex_);
        return ranges_[name];
    }
    int checks() const { return checks_; }
    std::vector<std::string> checkVersions() {
        std::lock_guard lock(mutex_);
        return checkVersions_;
    }
    int routers() const { return routers_; }

private:
    static std::string envelope(const nlohmann::json& reply) {
        return m3::MyHttpClient::GZipCompressString(reply.dump());
    }

    void routes(httplib::Server& server) {
        server.Post("/router", [this](const httplib::Request&, httplib::Response& res) {
            ++routers_;
            nlohmann::json list;
            {
                std::lock_guard lock(mutex_);
                list =
                    routerList_.is_null()
                        ? nlohmann::json::array({{{"key", "hot_update_check"}, {"url", http_.url("/check")}}})
                        : routerList_;
            }
            res.set_content(envelope({{"status", 0}, {"router_list", list}}), "text/plain");
        });
        server.Post("/check", [this](const httplib::Request& req, httplib::Response& res) {
            ++checks_;
            noteCheckVersion(req.body);
            if (failChecks_ > 0) {
                --failChecks_;
                res.status = 500;
                return;
            }
            std::this_thread::sleep_for(checkDelay_.load());
            std::lock_guard lock(mutex_);
            res.set_content(envelope({{"status", 0},
                                      {"errlog", ""},
                                      {"is_force_update", force_},
                                      {"res_version", resVersion_},
                                      {"url", checkUrl_}}),
                            "text/plain");
        });
        server.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            std::string body;
            std::size_t cut = std::string::npos;
            {
                std::unique_lock lock(mutex_);
                fileRequests_.push_back(name);
                ranges_[name].push_back(req.get_header_value("Range"));
                wake_.wait_for(lock, std::chrono::seconds(20), [&] { return stalled_.count(name) == 0; });
                const auto found = files_.find(name);
                if (found == files_.end()) {
                    res.status = 404;
                    return;
                }
                body = found->second;
                if (const auto c = cuts_.find(name); c != cuts_.end()) {
                    cut = c->second;
                    cuts_.erase(c);
                }
            }
            plat::test::serveBody(req, res, std::move(body), cut);
        });
    }

    // The res_version the check's envelope named ("<none>" when it does not open).
    void noteCheckVersion(const std::string& body) {
        std::string version = "<none>";
        const auto envelope = nlohmann::json::parse(body, nullptr, false);
        if (envelope.is_object() && envelope.contains("payload") && envelope["payload"].is_string()) {
            const auto opened =
                m3::MyHttpClient::GZipDecompressString(envelope["payload"].get<std::string>());
            const auto request =
                opened ? nlohmann::json::parse(opened.value(), nullptr, false) : nlohmann::json();
            if (request.is_object() && request.contains("res_version") && request["res_version"].is_string())
                version = request["res_version"].get<std::string>();
        }
        std::lock_guard lock(mutex_);
        checkVersions_.push_back(version);
    }

    std::mutex mutex_;
    std::vector<std::string> checkVersions_;
    std::condition_variable wake_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::size_t> cuts_;
    std::set<std::string> stalled_;
    std::vector<std::string> fileRequests_;
    std::map<std::string, std::vector<std::string>> ranges_;
    std::string resVersion_ = "0";
    bool force_ = false;
    std::string checkUrl_;
    nlohmann::json routerList_;
    std::atomic<int> failChecks_{0};
    std::atomic<std::chrono::milliseconds> checkDelay_{std::chrono::milliseconds(0)};
    std::atomic<int> checks_{0};
    std::atomic<int> routers_{0};
    plat::test::LoopbackHttpServer http_;
};

}  // namespace m3::launcher::test
