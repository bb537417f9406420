#include "tools/m3server/ConnectionGuard.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace m3 {

namespace {

std::int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string peerOf(int socket) {
    sockaddr_storage address{};
    socklen_t size = sizeof(address);
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return "?";
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes = nullptr;
    if (address.ss_family == AF_INET) bytes = &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr;
    if (address.ss_family == AF_INET6) bytes = &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr;
    if (bytes == nullptr || ::inet_ntop(address.ss_family, bytes, text, sizeof(text)) == nullptr) return "?";
    return text;
}

}  // namespace

struct ConnectionGuard::Connection {
    ConnectionGuard* Guard = nullptr;
    bool Seen = false;  // its socket has been looked at
    int Socket = -1;    // our own duplicate: the socket stays this connection's until we close it
    std::string Peer;
    std::atomic<std::int64_t> DeadlineMs{0};  // steady clock; 0: none
};

namespace {
thread_local ConnectionGuard::Connection* current = nullptr;
}  // namespace

struct GuardAccess {
    // The TLS handshake's first step runs on the worker, before anything is read.
    static void OnTlsState(const SSL* ssl, int /*where*/, int /*value*/) {
        ConnectionGuard::Connection* connection = current;
        if (connection == nullptr || connection->Seen) return;
        connection->Seen = true;
        connection->Guard->Enter(*connection, SSL_get_fd(ssl));
    }
    static void SetDeadline(std::chrono::milliseconds ConnectionLimits::*which) {
        ConnectionGuard::Connection* connection = current;
        if (connection == nullptr || connection->Socket < 0) return;
        connection->DeadlineMs = steadyMs() + (connection->Guard->limits_.*which).count();
    }
};

// httplib's own pool has a fixed size and no bound on its queue: this one grows to the limit as
// connections wait, and its listener waits for room (the kernel's backlog holds the rest).
class ConnectionGuard::Pool : public httplib::TaskQueue {
public:
    explicit Pool(ConnectionGuard& guard) : guard_(guard) {}
    ~Pool() override {
        shutdown();
        std::lock_guard lock(guard_.mutex_);
        if (guard_.pool_ == this) guard_.pool_ = nullptr;
    }

    void enqueue(std::function<void()> fn) override {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return jobs_.size() < guard_.limits_.Queued || stopping_ || shutdown_; });
        jobs_.push_back(std::move(fn));
        if (jobs_.size() > idle_ && threads_.size() < guard_.limits_.Workers)
            threads_.emplace_back([this] { Work(); });
        work_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            if (shutdown_) return;
            shutdown_ = true;
        }
        work_.notify_all();
        room_.notify_all();
        for (std::thread& thread : threads_)
            if (thread.joinable()) thread.join();
    }

    void Stopping() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        room_.notify_all();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                work_.wait(lock, [&] { return !jobs_.empty() || shutdown_; });
                --idle_;
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            room_.notify_one();
            Connection connection;
            connection.Guard = &guard_;
            current = &connection;
            job();
            current = nullptr;
            guard_.Leave(connection);
        }
    }

    ConnectionGuard& guard_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable room_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    bool shutdown_ = false;
};

ConnectionGuard::ConnectionGuard(ConnectionLimits limits) : limits_(limits) {
    watch_ = std::thread([this] { Watch(); });
}

ConnectionGuard::~ConnectionGuard() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    watch_.join();
}

void ConnectionGuard::Attach(httplib::SSLServer& server) {
    SSL_CTX_set_info_callback(server.ssl_context(), &GuardAccess::OnTlsState);
    server.new_task_queue = [this]() -> httplib::TaskQueue* {
        auto* pool = new Pool(*this);
        std::lock_guard lock(mutex_);
        pool_ = pool;
        if (stopping_) pool->Stopping();
        return pool;
    };
}

void ConnectionGuard::Stopping() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (pool_ != nullptr) pool_->Stopping();
    // Connections waiting for a request end now; those being answered finish.
    for (Connection* connection : open_)
        if (connection->DeadlineMs != 0) ::shutdown(connection->Socket, SHUT_RDWR);
}

void ConnectionGuard::RequestRead() {
    if (current != nullptr) current->DeadlineMs = 0;
}

void ConnectionGuard::ReplyReady() {
    GuardAccess::SetDeadline(&ConnectionLimits::ReplyDeadline);
}

void ConnectionGuard::ReplySent() {
    GuardAccess::SetDeadline(&ConnectionLimits::RequestDeadline);
}

void ConnectionGuard::StopReading() {
    if (current != nullptr && current->Socket >= 0) ::shutdown(current->Socket, SHUT_RD);
}

std::size_t ConnectionGuard::Cut() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

std::size_t ConnectionGuard::Refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

void ConnectionGuard::Enter(Connection& connection, int socket) {
    if (socket < 0) return;
    // Headers and body go out as two writes: without this each reply waits for a delayed ack.
    const int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    std::string peer = peerOf(socket);
    std::lock_guard lock(mutex_);
    std::size_t& count = perPeer_[peer];
    if (count >= limits_.PerPeer) {
        if (count == 0) perPeer_.erase(peer);
        ::shutdown(socket, SHUT_RDWR);
        ++refused_;
        return;
    }
    const int own = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        if (count == 0) perPeer_.erase(peer);
        ::shutdown(socket, SHUT_RDWR);  // not one we could watch
        ++refused_;
        return;
    }
    ++count;
    connection.Socket = own;
    connection.Peer = std::move(peer);
    connection.DeadlineMs = steadyMs() + limits_.RequestDeadline.count();
    open_.insert(&connection);
}

void ConnectionGuard::Leave(Connection& connection) {
    if (connection.Socket < 0) return;
    std::lock_guard lock(mutex_);
    open_.erase(&connection);
    if (const auto found = perPeer_.find(connection.Peer); found != perPeer_.end() && --found->second == 0)
        perPeer_.erase(found);
    ::close(connection.Socket);
    connection.Socket = -1;
}

void ConnectionGuard::Watch() {
    std::unique_lock lock(mutex_);
    while (!closing_) {
        wake_.wait_for(lock, std::chrono::milliseconds(50));
        const std::int64_t now = steadyMs();
        for (Connection* connection : open_) {
            const std::int64_t deadline = connection->DeadlineMs;
            if (deadline == 0 || now < deadline) continue;
            ::shutdown(connection->Socket, SHUT_RDWR);
            connection->DeadlineMs = 0;
            ++cut_;
        }
    }
}

}  // namespace m3
