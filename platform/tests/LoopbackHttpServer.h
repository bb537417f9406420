#pragma once

// LoopbackHttpServer: an HTTP server on 127.0.0.1 and a free port for one test. Routes are set
// before it listens; it stops when dropped, or by itself once its life is over.

#include "platform/net/WebClient.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
        server_.new_task_queue = [this] { return new SettledPool(workers_, *this); };
        port_ = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        guard_ = std::thread([this, life] {
            std::unique_lock lock(mutex_);
            ++settled_;
            settledChanged_.notify_all();
            wake_.wait_for(lock, life, [this] { return stopping_; });
            server_.stop();
        });
        // Every thread of the server waits before the test goes on: stop() does nothing before
        // the server runs, and a test that forks must not copy a thread's half-taken heap lock
        // (under the sanitizers the child then hangs on its first allocation). Bounded.
        std::unique_lock lock(mutex_);
        settledChanged_.wait_for(lock, std::chrono::seconds(10),
                                 [this] { return settled_ == workers_ + 1 && server_.is_running(); });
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
    const int workers_ = static_cast<int>(CPPHTTPLIB_THREAD_POOL_COUNT);
    // httplib's pool, but each worker says when it first waits for work.
    class SettledPool : public httplib::TaskQueue {
    public:
        SettledPool(int workers, LoopbackHttpServer& owner) {
            for (int i = 0; i < workers; ++i) threads_.emplace_back([this, &owner] { work(owner); });
        }
        void enqueue(std::function<void()> fn) override {
            {
                std::lock_guard lock(mutex_);
                jobs_.push_back(std::move(fn));
            }
            cond_.notify_one();
        }
        void shutdown() override {
            {
                std::lock_guard lock(mutex_);
                shutdown_ = true;
            }
            cond_.notify_all();
            for (std::thread& t : threads_) t.join();
        }

    private:
        void work(LoopbackHttpServer& owner) {
            {
                std::lock_guard lock(owner.mutex_);
                ++owner.settled_;
            }
            owner.settledChanged_.notify_all();
            for (;;) {
                std::function<void()> fn;
                {
                    std::unique_lock lock(mutex_);
                    cond_.wait(lock, [this] { return !jobs_.empty() || shutdown_; });
                    if (shutdown_ && jobs_.empty()) return;
                    fn = std::move(jobs_.front());
                    jobs_.pop_front();
                }
                fn();
            }
        }
        std::vector<std::thread> threads_;
        std::deque<std::function<void()>> jobs_;
        std::mutex mutex_;
        std::condition_variable cond_;
        bool shutdown_ = false;
    };

    std::unique_ptr<httplib::Server> owned_;
    httplib::Server& server_;
    bool tls_ = dynamic_cast<httplib::SSLServer*>(owned_.get()) != nullptr;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::condition_variable settledChanged_;
    int settled_ = 0;  // threads of the server that have reached their wait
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
