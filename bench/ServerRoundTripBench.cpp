// One request to the development server and its answer on a kept-alive HTTPS connection over
// loopback: a logged-in player's server-time request, in the game's envelope, the token checked
// against the store. The handshake is made once, before timing.

#include "tools/m3server/GameServer.h"

#include "net/api/MyHttpClient.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An empty id or token leaves its key out, so the log-in request carries neither and the timed
// request carries both.
json header(const std::string& userId = {}, const std::string& token = {}) {
    json request = {{"Priority", 2}, {"device_id", "bench-device"}, {"client_time", 1700000000}};
    if (!userId.empty()) request["user_id"] = userId;
    if (!token.empty()) request["session_token"] = token;
    return request;
}

void BM_ServerKeepAliveRoundTrip(benchmark::State& state) {
    // The process id gives each running process a folder of its own; the removal clears what an
    // earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("m3_bench_server_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        m3::GameServerOptions options;
        options.DataDir = dir;
        options.RecordRequests = false;
        auto server = m3::GameServer::Open(options);
        if (!server || !server.value()->Start()) {
            state.SkipWithError("the server does not start");
            return;
        }
        // The port and the CA file are asked for only once Start has succeeded.
        httplib::SSLClient https("127.0.0.1", server.value()->Port());
        https.set_ca_cert_path(server.value()->CaFile().c_str());
        https.enable_server_certificate_verification(true);
        https.set_keep_alive(true);
        https.set_tcp_nodelay(true);  // as the game's client does
        json login = header();
        // The archive is JSON text held in a string, not a nested object.
        login["archive"] = R"({"UserId":"","ORRD":0})";
        const auto in =
            https.Post("/login", m3::MyHttpClient::EnvelopeBody(login.dump()), "application/json");
        if (!in || in->status != 200) {
            state.SkipWithError("the log-in is not answered");
            return;
        }
        const auto opened = m3::MyHttpClient::GZipDecompressString(in->body);
        const json reply = opened ? json::parse(opened.value(), nullptr, false) : json();
        // The body is packed once, before the loop, so the timing holds no envelope work on the
        // client's side; the answer is likewise left packed.
        const std::string body = m3::MyHttpClient::EnvelopeBody(
            header(reply.value("user_id", ""), reply.value("session_token", "")).dump());
        for (auto _ : state) {
            const auto answer = https.Post("/get_server_timestamp", body, "application/json");
            if (!answer || answer->status != 200) {
                state.SkipWithError("a request is not answered");
                break;
            }
            benchmark::DoNotOptimize(answer->body.data());
        }
    }
    // The inner block has ended here, so the client and then the server are destroyed before their
    // folder is deleted.
    fs::remove_all(dir);
}
// Wall time is the measure because the calling thread mostly waits on the socket, and its CPU time
// would leave that wait out.
BENCHMARK(BM_ServerKeepAliveRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
