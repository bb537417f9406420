#pragma once

// WebRequest: one HTTP, HTTPS or file transfer, driven by WebClient in frame phase 3. Its state is
// read by polling (isDone, result, responseCode, downloadProgress), as the game code expects; a
// request runs until it finishes, times out on the platform clock, or is aborted.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::plat {

class WebClient;

enum class WebMethod : uint8_t { Get = 0, Post = 1, Head = 2, Put = 3 };

enum class WebResult : uint8_t {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,     // no connection, TLS failure, time-out, abort
    ProtocolError = 3,       // the server answered with a status of 400 or more
    DataProcessingError = 4  // the answer could not be taken in (file, size, range mismatch)
};

inline constexpr const char* kRequestTimeoutText = "Request timeout";

class WebRequest {
public:
    explicit WebRequest(std::string url, WebMethod method = WebMethod::Get);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // ---- set before WebClient::send ----
    void setHeader(const std::string& name, const std::string& value) { headers_[name] = value; }
    void setBody(std::string body) { body_ = std::move(body); }
    void setTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds; }  // 0: none
    // The answer goes to the end of this file instead of memory; the file is opened only once the
    // answer's headers have arrived. A ranged request answered by 200 starts the file afresh.
    void setDownloadFile(std::filesystem::path path) { downloadFile_ = std::move(path); }
    // Asks for bytes from `from` to `to` inclusive ("bytes=a-b"), or to the end when to < 0.
    void setRange(int64_t from, int64_t to = -1);
    void setMaxBodyBytes(int64_t bytes) { maxBodyBytes_ = bytes; }  // memory answers only

    // ---- read at any time ----
    const std::string& url() const { return url_; }
    WebMethod method() const { return method_; }
    bool isDone() const { return result_ != WebResult::InProgress; }
    WebResult result() const { return result_; }
    long responseCode() const { return responseCode_; }
    bool timedOut() const { return timedOut_; }
    const std::string& error() const { return error_; }
    // Received bytes of the answer's Content-Length (or of the asked range); 1 once done.
    float downloadProgress() const;
    int64_t downloadedBytes() const { return received_; }
    const std::string& text() const { return data_; }  // the answer held in memory
    // Answer headers, names in lower case; the last of repeated names wins.
    const std::map<std::string, std::string>& responseHeaders() const { return responseHeaders_; }
    std::optional<std::string> responseHeader(std::string name) const;

    // Stops the transfer; the request ends as a ConnectionError "Request aborted".
    void abort();

private:
    friend class WebClient;
    friend struct WebCallbacks;
    struct Transfer;

    void finish(WebResult result, std::string error);

    std::string url_;
    WebMethod method_;
    std::map<std::string, std::string> headers_;
    std::string body_;
    double timeoutSeconds_ = 0.0;
    std::optional<std::filesystem::path> downloadFile_;
    std::optional<std::pair<int64_t, int64_t>> range_;
    int64_t maxBodyBytes_ = int64_t{256} << 20;

    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    bool timedOut_ = false;
    std::string error_;
    std::string data_;
    int64_t received_ = 0;
    int64_t expected_ = -1;
    bool bodyStarted_ = false;
    std::string bodyFailure_;  // why takeBody refused the answer
    std::map<std::string, std::string> responseHeaders_;
    bool abortAsked_ = false;
    WebClient* client_ = nullptr;  // while sent
    std::unique_ptr<Transfer> transfer_;
};

}  // namespace m3::plat
