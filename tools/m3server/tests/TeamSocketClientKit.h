#pragma once

// TeamSocketClientKit: a hand-written wss client for the team socket tests. Every wait is bounded:
// a read that gets nothing in time answers none.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace m3::test {

class TeamSocketClient {
public:
    using tcp = boost::asio::ip::tcp;

    // receiveBuffer: the socket's receive buffer in bytes (0: the system's), small for a slow reader.
    TeamSocketClient(int port, const std::string& caFile, int receiveBuffer = 0)
        : tls_(boost::asio::ssl::context::tls_client), ws_(ioc_, tls_) {
        tls_.load_verify_file(caFile);
        tls_.set_verify_mode(boost::asio::ssl::verify_peer);
        boost::beast::error_code ec;
        tcp::socket& socket = boost::beast::get_lowest_layer(ws_).socket();
        socket.open(tcp::v4(), ec);
        if (!ec && receiveBuffer > 0)
            socket.set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer), ec);
        if (!ec)
            socket.connect(
                tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
                ec);
        if (!ec) ws_.next_layer().handshake(boost::asio::ssl::stream_base::client, ec);
        if (!ec) ws_.handshake("127.0.0.1:" + std::to_string(port), "/team", ec);
        open_ = !ec;
    }

    bool open() const { return open_; }
    bool send(const nlohmann::json& frame) { return sendText(frame.dump()); }
    bool sendText(const std::string& text) {
        boost::beast::error_code ec;
        ws_.text(true);
        ws_.write(boost::asio::buffer(text), ec);
        return !ec;
    }
    bool sendBinary(const std::string& bytes) {
        boost::beast::error_code ec;
        ws_.binary(true);
        ws_.write(boost::asio::buffer(bytes), ec);
        return !ec;
    }
    // The next frame as JSON; none on a time-out or once the link ended (closeCode() says how).
    std::optional<nlohmann::json> read(double seconds = 10.0) {
        if (ended_) return std::nullopt;
        boost::beast::flat_buffer buffer;
        bool done = false;
        boost::beast::error_code result;
        ws_.async_read(buffer, [&](boost::beast::error_code ec, std::size_t) {
            done = true;
            result = ec;
        });
        ioc_.restart();
        ioc_.run_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
        if (!done) {
            timedOut_ = true;
            boost::beast::get_lowest_layer(ws_).close();
            ioc_.restart();
            ioc_.run_for(std::chrono::milliseconds(200));
            ended_ = true;
            return std::nullopt;
        }
        if (result) {
            ended_ = true;
            closeCode_ = static_cast<std::uint16_t>(ws_.reason().code);
            return std::nullopt;
        }
        return nlohmann::json::parse(boost::beast::buffers_to_string(buffer.data()), nullptr, false);
    }
    // Frames until one of this action (others skipped), at most `limit` frames.
    std::optional<nlohmann::json> expect(const std::string& action, int limit = 64) {
        for (int i = 0; i < limit; ++i) {
            std::optional<nlohmann::json> frame = read();
            if (!frame) return std::nullopt;
            if (frame->value("action", "") == action) return frame;
        }
        return std::nullopt;
    }
    // Reads until the link ends; answers the server's close code (0 when none came in time).
    std::uint16_t waitClosed() {
        for (int i = 0; i < 64 && !ended_; ++i) read(5.0);
        return closeCode_;
    }
    // Frames read until the link ends (bounded); the count.
    int drainUntilClosed(int limit = 100000) {
        int frames = 0;
        while (frames < limit && read(10.0)) ++frames;
        return frames;
    }
    bool ended() const { return ended_; }
    // The server ended the link (not our own wait).
    bool endedByServer() const { return ended_ && !timedOut_; }
    // A text frame's bytes (masked, as a client's must be) written one at a time, `pauseMs` apart,
    // below the web-socket layer; false once a write fails.
    bool trickle(const std::string& text, int pauseMs) {
        std::string bytes;
        bytes.push_back(static_cast<char>(0x81));
        bytes.push_back(static_cast<char>(0x80 | text.size()));  // a short frame
        bytes.append(4, '\0');                                   // a zero mask leaves the payload as it is
        bytes += text;
        for (char byte : bytes) {
            boost::beast::error_code ec;
            boost::asio::write(ws_.next_layer(), boost::asio::buffer(&byte, 1), ec);
            if (ec) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        return true;
    }

    std::optional<nlohmann::json> login(const std::string& token, const std::string& device,
                                        const std::string& name, int chatIndex = 0) {
        send({{"action", "login_req"},
              {"session_token", token},
              {"device_id", device},
              {"member_name", name},
              {"chat_index", chatIndex},
              {"lv", 10}});
        return expect("login_resp");
    }

private:
    boost::asio::io_context ioc_;
    boost::asio::ssl::context tls_;
    boost::beast::websocket::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>> ws_;
    bool open_ = false;
    bool ended_ = false;
    bool timedOut_ = false;
    std::uint16_t closeCode_ = 0;
};

}  // namespace m3::test
