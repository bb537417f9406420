#pragma once

// LoopbackHttpServer: an HTTP server on 127.0.0.1 and a free port for one test. Routes are set
// before it listens; it stops when dropped, or by itself once its life is over.

#include "platform/net/WebClient.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace m3::plat::test {

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes,
                                std::chrono::seconds life = std::chrono::seconds(30))
        : LoopbackHttpServer(std::make_unique<httplib::Server>(), routes, life) {}
    // Over TLS with the given certificate and key (PEM files).
    LoopbackHttpServer(const std::string& certFile, const std::string& keyFile,
                       const std::function<void(httplib::Server&)>& routes,
                       std::chrono::seconds life = std::chrono::seconds(30))
        : LoopbackHttpServer(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str()), routes,
                             life) {}
    LoopbackHttpServer(std::unique_ptr<httplib::Server> server,
                       const std::function<void(httplib::Server&)>& routes, std::chrono::seconds life)
        : owned_(std::move(server)), server_(*owned_) {
        routes(server_);
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing before the server runs, so wait for it (bounded).
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        guard_ = std::thread([this, life] {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, life, [this] { return stopping_; });
            server_.stop();
        });
    }
    ~LoopbackHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        guard_.join();
        server_.stop();
        listener_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return (tls_ ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> owned_;
    httplib::Server& server_;
    bool tls_ = dynamic_cast<httplib::SSLServer*>(owned_.get()) != nullptr;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread listener_;
    std::thread guard_;
};

// Lets requests reach the plain-HTTP loopback servers for one test, also in release builds.
// Answers with body, or, when cut is not npos, with its first cut bytes and then a dropped
// connection (ranges ignored), as a download broken off mid-way.
inline void serveBody(const httplib::Request& req, httplib::Response& res, std::string body,
                      std::size_t cut = std::string::npos) {
    if (cut == std::string::npos) {
        res.set_content(body, "application/octet-stream");
        return;
    }
    const_cast<httplib::Request&>(req).ranges.clear();
    const std::size_t size = body.size();
    res.set_content_provider(size, "application/octet-stream",
                             [body = std::move(body), cut](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < cut) sink.write(body.data() + offset, cut - offset);
                                 return offset < cut;  // then the connection drops
                             });
}

class PlainHttpAllowed {
public:
    PlainHttpAllowed() : before_(WebClient::plainHttpAllowed()) { WebClient::setPlainHttpAllowed(true); }
    ~PlainHttpAllowed() { WebClient::setPlainHttpAllowed(before_); }
    PlainHttpAllowed(const PlainHttpAllowed&) = delete;
    PlainHttpAllowed& operator=(const PlainHttpAllowed&) = delete;

private:
    bool before_;
};

}  // namespace m3::plat::test
