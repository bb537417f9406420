/*
 * Listens on a loopback port and gives each accepted TCP connection a thread of its own, on which
 * the test's script drives a Peer. The accept thread adds those threads to a list under a mutex,
 * and the destructor joins them, so it waits for running scripts to return. Socket calls are
 * synchronous, which is why the io_context is never run. A script normally calls upgrade() first
 * and then exchanges messages, or works on the raw socket instead.
 */
#pragma once

// LoopbackWebSocketServer: a wss (or ws) server on 127.0.0.1 and a free port for one test. Each
// accepted connection runs the test's script on its own thread with a Peer that can upgrade the
// link, read and write frames, or misbehave below the web-socket layer (stall, drop, raw bytes).

#include "platform/tests/LoopbackCertificate.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace m3::plat::test {

class LoopbackWebSocketServer {
public:
    using tcp = boost::asio::ip::tcp;
    using SecureStream = boost::beast::websocket::stream<boost::beast::ssl_stream<tcp::socket>>;
    using PlainStream = boost::beast::websocket::stream<tcp::socket>;

    // Holds the connection in one of three places: socket_ until upgrade(), then secure_ or
    // plain_, into which the socket is moved. When the script returns, the Peer's destruction
    // closes the TCP link without a close frame.
    class Peer {
    public:
        Peer(tcp::socket socket, boost::asio::ssl::context* tls) : socket_(std::move(socket)), tls_(tls) {}
        // Meant for use before upgrade(), for instance to send raw bytes; afterwards this socket
        // has been moved from.
        tcp::socket& socket() { return socket_; }
        // TLS (when secure) and the web-socket upgrade; false when the client gave up.
        bool upgrade() {
            boost::beast::error_code ec;
            if (tls_ != nullptr) {
                // The socket moves even if the handshake then fails, so the stream exists after a
                // false result as well and drop() finds the link there.
                secure_ = std::make_unique<SecureStream>(std::move(socket_), *tls_);
                secure_->next_layer().handshake(boost::asio::ssl::stream_base::server, ec);
                if (!ec) secure_->accept(ec);
            } else {
                plain_ = std::make_unique<PlainStream>(std::move(socket_));
                plain_->accept(ec);
            }
            return !ec;
        }
        // Runs act on whichever stream upgrade() made. Before upgrade() both pointers are null, so
        // the calls built on this need it first. Both stream types must give the same result type,
        // as the two branches form one expression.
        template <class Act>
        auto with(Act act) {
            return secure_ ? act(*secure_) : act(*plain_);
        }
        bool sendText(const std::string& text) {
            return with([&](auto& ws) {
                boost::beast::error_code ec;
                ws.text(true);
                ws.write(boost::asio::buffer(text), ec);
                return !ec;
            });
        }
        bool sendBinary(const std::string& bytes) {
            return with([&](auto& ws) {
                boost::beast::error_code ec;
                ws.binary(true);
                ws.write(boost::asio::buffer(bytes), ec);
                return !ec;
            });
        }
        // The next text frame; empty once the link ended.
        std::string read() {
            // An empty message also comes back as an empty string, so ended() is what tells it
            // from a finished link. A binary message is returned as its bytes, like text.
            return with([&](auto& ws) {
                boost::beast::flat_buffer buffer;
                boost::beast::error_code ec;
                ws.read(buffer, ec);
                if (ec) {
                    ended_ = true;
                    // The code comes from the client's close frame; it is 0 when the link broke
                    // without one.
                    lastCode_ = static_cast<std::uint16_t>(ws.reason().code);
                    return std::string();
                }
                return boost::beast::buffers_to_string(buffer.data());
            });
        }
        void close(std::uint16_t code) {
            with([&](auto& ws) {
                boost::beast::error_code ec;
                ws.close(boost::beast::websocket::close_reason(
                             static_cast<boost::beast::websocket::close_code>(code)),
                         ec);
                // Reads on and discards what arrives until a read fails, which it does once the
                // link is closed. If close() itself failed, the loop is skipped.
                boost::beast::flat_buffer buffer;
                while (!ec) ws.read(buffer, ec);
                return 0;
            });
        }
        void ping() {
            with([&](auto& ws) {
                boost::beast::error_code ec;
                // Does not wait for the pong, which the stream takes in during a later read().
                ws.ping({}, ec);
                return 0;
            });
        }
        // The TCP link ends at once, without a close frame.
        void drop() {
            boost::beast::error_code ec;
            // Goes beneath TLS and web-socket framing to whichever object now owns the TCP socket,
            // so neither layer can say goodbye first.
            tcp::socket& raw = secure_ ? boost::beast::get_lowest_layer(*secure_)
                                       : (plain_ ? plain_->next_layer() : socket_);
            raw.shutdown(tcp::socket::shutdown_both, ec);
            raw.close(ec);
        }
        bool ended() const { return ended_; }
        std::uint16_t lastCode() const { return lastCode_; }

    private:
        tcp::socket socket_;
        boost::asio::ssl::context* tls_;
        std::unique_ptr<SecureStream> secure_;
        std::unique_ptr<PlainStream> plain_;
        bool ended_ = false;
        std::uint16_t lastCode_ = 0;
    };

    using Script = std::function<void(Peer&)>;

    explicit LoopbackWebSocketServer(Script script, bool secure = true)
        : script_(std::move(script)), tls_(boost::asio::ssl::context::tls_server), acceptor_(ioc_) {
        if (secure) {
            tls_.use_certificate_chain_file(cert_.certFile());
            tls_.use_private_key_file(cert_.keyFile(), boost::asio::ssl::context::pem);
        }
        // Set before the accept thread starts, because the peer threads read it without a lock.
        secure_ = secure;
        tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(endpoint.protocol());
        acceptor_.bind(endpoint);
        // From here on the system queues incoming connections, so a client may connect as soon as
        // the constructor returns, even before the accept thread runs.
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        acceptThread_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackWebSocketServer() {
        stopping_ = true;
        boost::beast::error_code ec;
        acceptor_.close(ec);
        // Wake the accept with a connection of our own.
        {
            tcp::socket poke(ioc_);
            poke.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port_), ec);
        }
        if (acceptThread_.joinable()) acceptThread_.join();
        std::lock_guard lock(mutex_);
        for (std::thread& t : peers_)
            if (t.joinable()) t.join();
    }

    std::string url(const std::string& path = "/team") const {
        return std::string(secure_ ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The same file the TLS context loads as its chain, for the client to use as its trusted
    // authority.
    std::string caFile() const { return cert_.certFile(); }
    int accepted() const { return accepted_.load(); }

private:
    void acceptLoop() {
        while (!stopping_) {
            boost::beast::error_code ec;
            tcp::socket socket(ioc_);
            acceptor_.accept(socket, ec);
            if (ec || stopping_) return;
            // Counted before any upgrade, so a client that gives up during the handshake counts
            // too.
            ++accepted_;
            std::lock_guard lock(mutex_);
            // An exception that leaves the script ends the process, as nothing on this thread
            // catches it.
            peers_.emplace_back([this, s = std::move(socket)]() mutable {
                Peer peer(std::move(s), secure_ ? &tls_ : nullptr);
                script_(peer);
            });
        }
    }

    LoopbackCertificate cert_;
    Script script_;
    boost::asio::io_context ioc_;
    boost::asio::ssl::context tls_;
    tcp::acceptor acceptor_;
    bool secure_ = true;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::mutex mutex_;
    std::vector<std::thread> peers_;
    std::thread acceptThread_;
};

}  // namespace m3::plat::test
