#pragma once

// ServerTestClient: a plain HTTPS client for the development server's tests, the platform's own
// web client trusting the server's certificate. It posts bodies as they are given, or a request
// JSON in the game's envelope, and opens a reply with the game's codec.

#include "net/api/MyHttpClient.h"

#include "platform/base/Log.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"
#include "platform/time/VirtualClock.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace m3::test {

struct ServerReply {
    long Http = 0;  // 0: no answer
    plat::WebResult Result = plat::WebResult::InProgress;
    std::string Body;
    std::string Location;
    std::optional<nlohmann::json> Json;  // the body opened as the game opens it; none when it does not
};

class ServerTestClient {
public:
    explicit ServerTestClient(const std::filesystem::path& caFile)
        : log_(false, true), client_(clock_, log_) {
        client_.setCaFile(caFile);
        client_.setPollMillis(5);
    }

    ServerReply Post(const std::string& url, std::string body,
                     std::chrono::seconds limit = std::chrono::seconds(30)) {
        auto request = std::make_shared<plat::WebRequest>(url, plat::WebMethod::Post);
        request->setHeader("Content-Type", "application/json");
        request->setBody(std::move(body));
        request->setFollowRedirects(false);
        client_.send(request);
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!request->isDone() && std::chrono::steady_clock::now() < end) client_.pump();
        ServerReply reply;
        reply.Result = request->result();
        reply.Http = request->responseCode();
        reply.Body = request->text();
        reply.Location = request->responseHeader("Location").value_or("");
        reply.Json = Open(reply.Body);
        return reply;
    }

    // The request in the game's envelope.
    ServerReply Send(const std::string& url, const nlohmann::json& request) {
        return Post(url, MyHttpClient::EnvelopeBody(request.dump()));
    }

    static std::optional<nlohmann::json> Open(const std::string& body) {
        auto opened = MyHttpClient::GZipDecompressString(body);
        if (!opened || opened.value().empty()) return std::nullopt;
        nlohmann::json json = nlohmann::json::parse(opened.value(), nullptr, false);
        if (json.is_discarded()) return std::nullopt;
        return json;
    }

private:
    plat::VirtualClock clock_;
    plat::Log log_;
    plat::WebClient client_;
};

// A request with the common header as the game fills it.
inline nlohmann::json HeaderedRequest(const std::string& deviceId, const std::string& userId = "",
                                      const std::string& token = "") {
    nlohmann::json request = {{"Priority", 2},
                              {"user_id", userId.empty() ? nlohmann::json(nullptr) : nlohmann::json(userId)},
                              {"device_id", deviceId},
                              {"client_time", 1700000000},
                              {"packagename", "com.example.match3"},
                              {"appversion", "1.0.0"},
                              {"platform", ""},
                              {"onsignal_playerid", ""},
                              {"country", "NZ"},
                              {"fb_age", 0},
                              {"push_id", ""},
                              {"push_type", "Firebase"},
                              {"timezone_offset", 28800}};
    if (!token.empty()) request["session_token"] = token;
    return request;
}

}  // namespace m3::test
