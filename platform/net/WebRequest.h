#pragma once

// WebRequest: one HTTP, HTTPS or file transfer, driven by WebClient in frame phase 3. Its state is
// read by polling (isDone, result, responseCode, downloadProgress), as the game code expects; a
// request runs until it finishes, times out on the platform clock, or is aborted.

#include <cstddef>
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
    ProtocolError = 3,       // a status of 400 or more, or an unfollowed redirect
    DataProcessingError = 4  // the answer could not be taken in (file, size, range mismatch)
};

inline constexpr const char* kRequestTimeoutText = "Request timeout";
// Why an address or a redirect was not followed: a hop outside the allowed schemes.
inline constexpr const char* kRefusedAddressText = "address refused: only HTTPS is allowed";

class WebRequest {
public:
    explicit WebRequest(std::string url, WebMethod method = WebMethod::Get);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // ---- set before WebClient::send ----
    void setHeader(const std::string& name, const std::string& value) { headers_[name] = value; }
    void setBody(std::string body) { body_ = std::move(body); }
    // Every request ends by its time-out; a value that is not a positive number keeps the default.
    static constexpr double kDefaultTimeoutSeconds = 60.0;
    void setTimeoutSeconds(double seconds);
    double timeoutSeconds() const { return timeoutSeconds_; }
    // A transfer that moves fewer than bytesPerSecond on average over `seconds` (either way) ends
    // as timed out, so a trickling server cannot hold a long time-out to its end.
    static constexpr double kDefaultLowSpeedBytesPerSecond = 64.0;
    static constexpr double kDefaultLowSpeedSeconds = 30.0;
    void setLowSpeedLimit(double bytesPerSecond, double seconds);
    // The answer goes to the end of this file instead of memory; the file is opened only once the
    // answer's headers have arrived. A ranged request answered by 200 starts the file afresh.
    void setDownloadFile(std::filesystem::path path) { downloadFile_ = std::move(path); }
    // Asks for bytes from `from` to `to` inclusive ("bytes=a-b"), or to the end when to < 0.
    void setRange(int64_t from, int64_t to = -1);
    // The transfer ends as a DataProcessingError once more than this arrives; memory answers only.
    void setMaxBodyBytes(int64_t bytes) { maxBodyBytes_ = bytes; }
    // Off: a 3xx answer is not followed and ends as a ProtocolError with its status.
    void setFollowRedirects(bool follow) { followRedirects_ = follow; }
    bool followRedirects() const { return followRedirects_; }
    // The body is read from this regular file as it is sent (PUT), at most kUploadBlockBytes a read.
    static constexpr std::size_t kUploadBlockBytes = 1024;
    void setUploadFile(std::filesystem::path path) { uploadFile_ = std::move(path); }
    // Basic credentials, sent with the first request; refused over plain HTTP.
    void setCredentials(std::string user, std::string password);

    // ---- read at any time ----
    const std::string& url() const { return url_; }
    WebMethod method() const { return method_; }
    bool isDone() const { return result_ != WebResult::InProgress; }
    WebResult result() const { return result_; }
    long responseCode() const { return responseCode_; }
    bool timedOut() const { return timedOut_; }
    // The address, or a redirect on the way, was outside the allowed schemes: nothing was taken.
    bool refused() const { return refused_; }
    const std::string& error() const { return error_; }
    // Received bytes of the answer's Content-Length (or of the asked range); 1 once done.
    float downloadProgress() const;
    int64_t downloadedBytes() const { return received_; }
    int64_t uploadedBytes() const { return sent_; }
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
    double timeoutSeconds_ = kDefaultTimeoutSeconds;
    double lowSpeedBytesPerSecond_ = kDefaultLowSpeedBytesPerSecond;
    double lowSpeedSeconds_ = kDefaultLowSpeedSeconds;
    std::optional<std::filesystem::path> uploadFile_;
    std::string user_;
    std::string password_;
    std::optional<std::filesystem::path> downloadFile_;
    std::optional<std::pair<int64_t, int64_t>> range_;
    int64_t maxBodyBytes_ = int64_t{256} << 20;
    bool followRedirects_ = true;

    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    bool timedOut_ = false;
    bool refused_ = false;
    int64_t sent_ = 0;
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
