// The Boost.Beast web-socket client: one io_context and one I/O thread per client; every stream
// operation runs on that thread, so the session needs no locks of its own.

#include "platform/net/WebSocket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

namespace m3::plat {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

std::chrono::milliseconds toMillis(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0));
}

class SessionOwner {
public:
    virtual ~SessionOwner() = default;
    virtual void sessionOpened() = 0;
    virtual void sessionMessage(const std::string& text) = 0;
    virtual void sessionError(const std::string& text) = 0;
    virtual void sessionClosed(std::uint16_t code) = 0;
};

struct Outgoing {
    std::string data;
    bool text = true;
    std::function<void(bool)> done;
};

class SessionBase {
public:
    virtual ~SessionBase() = default;
    virtual void start() = 0;
    virtual void send(Outgoing frame) = 0;
    virtual void ping(std::string payload) = 0;
    virtual void close(std::uint16_t code, std::string reason) = 0;
};

template <bool Secure>
class Session final : public SessionBase, public std::enable_shared_from_this<Session<Secure>> {
public:
    using Lowest = beast::tcp_stream;
    using Stream =
        std::conditional_t<Secure, websocket::stream<beast::ssl_stream<Lowest>>, websocket::stream<Lowest>>;

    Session(asio::io_context& ioc, ssl::context* tls, WebSocketAddress address,
            const WebSocketOptions& options, SessionOwner& owner)
        : resolver_(ioc),
          stream_(makeStream(ioc, tls)),
          address_(std::move(address)),
          options_(options),
          owner_(owner) {}

    void start() override {
        auto self = this->shared_from_this();
        beast::get_lowest_layer(stream_).expires_after(toMillis(options_.connectTimeoutSeconds));
        resolver_.async_resolve(address_.host, address_.port,
                                [self](beast::error_code ec, const tcp::resolver::results_type& results) {
                                    if (ec) return self->fail("resolve", ec);
                                    self->connectTo(results);
                                });
    }

    void send(Outgoing frame) override {
        if (state_ != State::Open || closing_) {
            if (frame.done) frame.done(false);
            return;
        }
        if (queue_.size() >= options_.maxQueuedFrames ||
            queuedBytes_ + frame.data.size() > options_.maxQueuedBytes) {
            if (frame.done) frame.done(false);
            return;
        }
        queuedBytes_ += frame.data.size();
        queue_.push_back(std::move(frame));
        if (!writing_) writeNext();
    }

    void ping(std::string payload) override {
        if (state_ != State::Open || closing_ || pinging_) return;
        if (payload.size() > 125) payload.resize(125);
        pinging_ = true;
        auto self = this->shared_from_this();
        stream_.async_ping(websocket::ping_data(payload.c_str()),
                           [self](beast::error_code) { self->pinging_ = false; });
    }

    void close(std::uint16_t code, std::string reason) override {
        if (state_ == State::Ended) return;
        if (state_ != State::Open) {
            // Still connecting: end the attempt; the pending step reports the close.
            closeCode_ = code;
            beast::get_lowest_layer(stream_).close();
            return;
        }
        startClose(code, std::move(reason));
    }

private:
    enum class State { Connecting, Open, Ended };

    static Stream makeStream(asio::io_context& ioc, ssl::context* tls) {
        if constexpr (Secure) {
            return Stream(ioc, *tls);
        } else {
            (void)tls;
            return Stream(ioc);
        }
    }

    void connectTo(const tcp::resolver::results_type& results) {
        auto self = this->shared_from_this();
        beast::get_lowest_layer(stream_).async_connect(results,
                                                       [self](beast::error_code ec, const tcp::endpoint&) {
                                                           if (ec) return self->fail("connect", ec);
                                                           if constexpr (Secure) {
                                                               self->tlsHandshake();
                                                           } else {
                                                               self->upgrade();
                                                           }
                                                       });
    }

    void tlsHandshake() {
        if constexpr (Secure) {
            SSL* native = stream_.next_layer().native_handle();
            beast::error_code ec;
            const auto ip = asio::ip::make_address(address_.host, ec);
            X509_VERIFY_PARAM* param = SSL_get0_param(native);
            if (!ec) {
                X509_VERIFY_PARAM_set1_ip_asc(param, address_.host.c_str());
            } else {
                SSL_set_tlsext_host_name(native, address_.host.c_str());
                X509_VERIFY_PARAM_set1_host(param, address_.host.c_str(), 0);
            }
            (void)ip;
            auto self = this->shared_from_this();
            stream_.next_layer().async_handshake(ssl::stream_base::client, [self](beast::error_code hec) {
                if (hec) return self->fail("TLS handshake", hec);
                self->upgrade();
            });
        }
    }

    void upgrade() {
        beast::get_lowest_layer(stream_).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = toMillis(options_.closeWaitSeconds);
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        stream_.set_option(timeout);
        stream_.read_message_max(options_.maxFrameBytes + 2 * kReadPiece);
        stream_.auto_fragment(false);
        std::string host = address_.host;
        const std::string defaultPort = address_.secure ? "443" : "80";
        if (address_.port != defaultPort) host += ":" + address_.port;
        auto self = this->shared_from_this();
        stream_.async_handshake(host, address_.target, [self](beast::error_code ec) {
            if (ec) return self->fail("upgrade", ec);
            if (self->closeCode_) return self->end(*self->closeCode_);
            self->state_ = State::Open;
            self->owner_.sessionOpened();
            self->readNext();
        });
    }

    void readNext() {
        auto self = this->shared_from_this();
        // In pieces, so a frame over the bound is refused by us with 1009 before it is all here.
        stream_.async_read_some(buffer_, kReadPiece,
                                [self](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    static constexpr std::size_t kReadPiece = 64 * 1024;

    void onRead(beast::error_code ec) {
        if (state_ == State::Ended || closing_) return;
        if (ec) {
            if (ec == websocket::error::closed) {
                const auto code = static_cast<std::uint16_t>(stream_.reason().code);
                return end(code == 0 ? static_cast<std::uint16_t>(WebSocketCloseStatus::Empty) : code);
            }
            if (ec == websocket::error::message_too_big || ec == websocket::error::buffer_overflow) {
                owner_.sessionError("frame over " + std::to_string(options_.maxFrameBytes) + " bytes");
                return end(static_cast<std::uint16_t>(WebSocketCloseStatus::MessageTooBig));
            }
            owner_.sessionError("read: " + ec.message());
            return end(static_cast<std::uint16_t>(WebSocketCloseStatus::Abnormal));
        }
        if (!stream_.got_text()) {
            buffer_.consume(buffer_.size());
            owner_.sessionError("binary frame refused");
            return startClose(static_cast<std::uint16_t>(WebSocketCloseStatus::InvalidMessageType),
                              "text only");
        }
        if (buffer_.size() > options_.maxFrameBytes) {
            buffer_.consume(buffer_.size());
            owner_.sessionError("frame over " + std::to_string(options_.maxFrameBytes) + " bytes");
            return startClose(static_cast<std::uint16_t>(WebSocketCloseStatus::MessageTooBig),
                              "frame too big");
        }
        if (!stream_.is_message_done()) return readNext();
        std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        owner_.sessionMessage(text);
        if (state_ == State::Open && !closing_) readNext();
    }

    void writeNext() {
        if (queue_.empty() || state_ != State::Open) return;
        writing_ = true;
        stream_.text(queue_.front().text);
        auto self = this->shared_from_this();
        stream_.async_write(asio::buffer(queue_.front().data), [self](beast::error_code ec, std::size_t) {
            self->writing_ = false;
            if (self->queue_.empty()) return;
            Outgoing frame = std::move(self->queue_.front());
            self->queue_.pop_front();
            self->queuedBytes_ -= frame.data.size();
            if (frame.done) frame.done(!ec);
            if (ec) return;
            self->writeNext();
        });
    }

    void startClose(std::uint16_t code, std::string reason) {
        if (closing_ || state_ == State::Ended) return;
        closing_ = true;
        websocket::close_reason why(static_cast<websocket::close_code>(code));
        if (!reason.empty()) why.reason = reason.substr(0, 120);
        auto self = this->shared_from_this();
        stream_.async_close(why, [self, code](beast::error_code) {
            beast::get_lowest_layer(self->stream_).close();
            self->end(code);
        });
    }

    void fail(const char* step, beast::error_code ec) {
        if (state_ == State::Ended) return;
        if (closeCode_) return end(*closeCode_);
        owner_.sessionError(std::string(step) + ": " + ec.message());
        end(static_cast<std::uint16_t>(WebSocketCloseStatus::Abnormal));
    }

    void end(std::uint16_t code) {
        if (state_ == State::Ended) return;
        state_ = State::Ended;
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().close(ignored);
        std::deque<Outgoing> left;
        left.swap(queue_);
        queuedBytes_ = 0;
        for (Outgoing& frame : left)
            if (frame.done) frame.done(false);
        owner_.sessionClosed(code);
    }

    tcp::resolver resolver_;
    Stream stream_;
    WebSocketAddress address_;
    WebSocketOptions options_;
    SessionOwner& owner_;
    beast::flat_buffer buffer_;
    std::deque<Outgoing> queue_;
    std::size_t queuedBytes_ = 0;
    State state_ = State::Connecting;
    bool writing_ = false;
    bool closing_ = false;
    bool pinging_ = false;
    std::optional<std::uint16_t> closeCode_;
};

class BeastWebSocketClient final : public IWebSocketClient, private SessionOwner {
public:
    BeastWebSocketClient(const std::string& url, WebSocketOptions options)
        : IWebSocketClient(url),
          options_(std::move(options)),
          work_(asio::make_work_guard(ioc_)),
          tls_(ssl::context::tls_client) {
        address_ = parseWebSocketAddress(url);
        if (address_ && !address_->secure && !options_.allowPlain) {
            refusal_ = "plain ws:// refused: only wss:// is allowed";
            address_.reset();
        } else if (!address_) {
            refusal_ = "not a web-socket address";
        }
        SSL_CTX_set_min_proto_version(tls_.native_handle(), TLS1_2_VERSION);
        tls_.set_verify_mode(ssl::verify_peer);
        beast::error_code ec;
        if (options_.caFile.empty()) {
            tls_.set_default_verify_paths(ec);
        } else {
            tls_.load_verify_file(options_.caFile.string(), ec);
        }
        if (ec) refusal_ = "CA file: " + ec.message();
        thread_ = std::thread([this] { ioc_.run(); });
    }

    ~BeastWebSocketClient() override {
        dispose();
        // The link ends at once: a destroyed client waits for no peer.
        asio::post(ioc_, [this] {
            if (session_)
                session_->close(static_cast<std::uint16_t>(WebSocketCloseStatus::NormalClosure), {});
            session_.reset();
        });
        work_.reset();
        ioc_.stop();
        if (thread_.joinable()) thread_.join();
    }

    void connectAsync(std::function<void()> onOpen) override {
        if (url().empty()) return;  // inert
        asio::post(ioc_, [this, onOpen = std::move(onOpen)]() mutable {
            if (session_ && (open_ || connecting_)) return;
            onOpen_ = std::move(onOpen);
            if (!address_ || !refusal_.empty()) {
                sessionError(refusal_);
                sessionClosed(static_cast<std::uint16_t>(WebSocketCloseStatus::Abnormal));
                return;
            }
            connecting_ = true;
            if (address_->secure) {
                session_ = std::make_shared<Session<true>>(ioc_, &tls_, *address_, options_,
                                                           static_cast<SessionOwner&>(*this));
            } else {
                session_ = std::make_shared<Session<false>>(ioc_, nullptr, *address_, options_,
                                                            static_cast<SessionOwner&>(*this));
            }
            session_->start();
        });
    }

    void connect() override {
        if (url().empty()) return;
        std::uint64_t endedBefore = 0;
        std::uint64_t openedBefore = 0;
        {
            std::lock_guard lock(waitMutex_);
            endedBefore = endings_;
            openedBefore = openings_;
        }
        connectAsync({});
        // Waits for the opened event itself, not the flag set before it: a caller that disposes
        // the client right after must not race the event still on its way.
        std::unique_lock lock(waitMutex_);
        waitCondition_.wait_for(lock,
                                toMillis(options_.connectTimeoutSeconds + options_.closeWaitSeconds + 1.0),
                                [&] { return openings_ > openedBefore || endings_ > endedBefore; });
    }

    void sendText(std::string text, std::function<void(bool)> done) override {
        sendFrame(Outgoing{std::move(text), true, std::move(done)});
    }

    void sendBinary(std::vector<std::uint8_t> bytes, std::function<void(bool)> done) override {
        sendFrame(Outgoing{std::string(bytes.begin(), bytes.end()), false, std::move(done)});
    }

    void ping(std::string payload) override {
        if (!isConnected()) return;
        asio::post(ioc_, [this, payload = std::move(payload)]() mutable {
            if (session_) session_->ping(std::move(payload));
        });
    }

    void close(std::uint16_t code, std::string reason) override {
        if (std::this_thread::get_id() == thread_.get_id()) return closeAsync(code, std::move(reason));
        const std::uint64_t before = endings();
        bool live = false;
        {
            std::lock_guard lock(waitMutex_);
            live = sessionLive_;
        }
        closeAsync(code, std::move(reason));
        if (!live) return;
        std::unique_lock lock(waitMutex_);
        waitCondition_.wait_for(lock, toMillis(options_.closeWaitSeconds + 1.0),
                                [&] { return endings_ > before; });
    }

    void closeAsync(std::uint16_t code, std::string reason) override {
        asio::post(ioc_, [this, code, reason = std::move(reason)]() mutable {
            if (session_) session_->close(code, std::move(reason));
        });
    }

private:
    void sendFrame(Outgoing frame) {
        if (!isConnected()) {
            if (frame.done) frame.done(false);
            return;
        }
        asio::post(ioc_, [this, frame = std::move(frame)]() mutable {
            if (session_) {
                session_->send(std::move(frame));
            } else if (frame.done) {
                frame.done(false);
            }
        });
    }

    std::uint64_t endings() {
        std::lock_guard lock(waitMutex_);
        return endings_;
    }

    void sessionOpened() override {
        connecting_ = false;
        open_ = true;
        {
            std::lock_guard lock(waitMutex_);
            sessionLive_ = true;
        }
        setConnected(true);
        fireOpened();
        auto onOpen = std::move(onOpen_);
        onOpen_ = nullptr;
        if (onOpen) onOpen();
        {
            std::lock_guard lock(waitMutex_);
            ++openings_;
        }
        waitCondition_.notify_all();
    }
    void sessionMessage(const std::string& text) override { fireMessage(text); }
    void sessionError(const std::string& text) override { fireError(text); }
    void sessionClosed(std::uint16_t code) override {
        connecting_ = false;
        open_ = false;
        onOpen_ = nullptr;
        setConnected(false);
        // The session object lives on in its own pending handlers until they finish.
        session_.reset();
        {
            std::lock_guard lock(waitMutex_);
            sessionLive_ = false;
            ++endings_;
        }
        waitCondition_.notify_all();
        fireClosed(code);
    }

    WebSocketOptions options_;
    asio::io_context ioc_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    ssl::context tls_;
    std::optional<WebSocketAddress> address_;
    std::string refusal_;
    // I/O thread only.
    std::shared_ptr<SessionBase> session_;
    std::function<void()> onOpen_;
    bool connecting_ = false;
    bool open_ = false;
    // What connect() and close() wait for.
    std::mutex waitMutex_;
    std::condition_variable waitCondition_;
    bool sessionLive_ = false;
    std::uint64_t openings_ = 0;  // opened events delivered
    std::uint64_t endings_ = 0;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<IWebSocketClient> createWebSocketClient(const std::string& url, WebSocketOptions options) {
    return std::make_unique<BeastWebSocketClient>(url, std::move(options));
}

}  // namespace m3::plat
