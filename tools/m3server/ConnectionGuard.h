#pragma once

// ConnectionGuard: what one client may hold of the server. The HTTP library gives each connection
// a worker for its whole life and times out only each single read, so a client sending a byte
// now and then keeps its worker for ever. The guard runs the workers (a pool that grows to
// Workers, a bounded queue larger than it in front), counts the connections of each peer address
// (one past PerPeer is cut at once) and gives every connection a deadline: a whole request must
// come within RequestDeadline of the connection or of the last reply, and a reply must be taken
// within ReplyDeadline. A connection past its deadline is shut down under the worker, which then
// ends it. No deadline runs while a request is being answered.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
class TaskQueue;
}  // namespace httplib

namespace m3 {

struct ConnectionLimits {
    std::size_t Workers = 128;
    std::size_t Queued = 512;  // accepted connections waiting for a worker
    std::size_t PerPeer = 96;
    std::chrono::milliseconds RequestDeadline{10000};
    std::chrono::milliseconds ReplyDeadline{30000};
};

class ConnectionGuard {
public:
    explicit ConnectionGuard(ConnectionLimits limits);
    ~ConnectionGuard();  // stops the deadline watch
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // Runs the server's connections: its worker pool, and the hook that sees each connection's
    // socket as its TLS handshake starts. Before the server listens.
    void Attach(httplib::SSLServer& server);
    // A stopping server's listener must not wait for room in the queue, nor its workers for
    // requests that are still to come.
    void Stopping();

    // Told on the worker's thread, of the connection it serves.
    static void RequestRead();  // the request is in: it is being answered
    static void ReplyReady();   // its reply is being written
    static void ReplySent();    // waiting for the next request
    static void StopReading();  // the rest of the request is not read: the connection ends after the reply

    std::size_t Cut() const;      // connections shut down past their deadline
    std::size_t Refused() const;  // connections over their peer's count

    struct Connection;

private:
    class Pool;
    friend struct GuardAccess;
    void Enter(Connection& connection, int socket);
    void Leave(Connection& connection);
    void Watch();

    const ConnectionLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool closing_ = false;
    Pool* pool_ = nullptr;  // the running server's, while it runs
    std::set<Connection*> open_;
    std::map<std::string, std::size_t> perPeer_;
    std::size_t cut_ = 0;
    std::size_t refused_ = 0;
    std::thread watch_;
};

}  // namespace m3
