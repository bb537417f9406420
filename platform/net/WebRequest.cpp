/*
 * Holds a request's settings, progress and final result, while WebClient moves the bytes. Setters
 * that check their input keep or clamp values, so start() can use them directly. finish() records
 * the outcome and frees the transfer, whether it is called by WebClient or by abort().
 */
#include "platform/net/WebRequest.h"

#include "platform/net/WebClient.h"
#include "platform/net/WebTransfer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace m3::plat {

WebRequest::WebRequest(std::string url, WebMethod method) : url_(std::move(url)), method_(method) {}

WebRequest::~WebRequest() = default;

void WebRequest::setTimeoutSeconds(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) timeoutSeconds_ = seconds;
}

void WebRequest::setLowSpeedLimit(double bytesPerSecond, double seconds) {
    // Both values must be valid, or neither is taken.
    if (std::isfinite(bytesPerSecond) && bytesPerSecond > 0.0 && std::isfinite(seconds) && seconds > 0.0) {
        lowSpeedBytesPerSecond_ = bytesPerSecond;
        lowSpeedSeconds_ = seconds;
    }
}

void WebRequest::setCredentials(std::string user, std::string password) {
    user_ = std::move(user);
    password_ = std::move(password);
}

void WebRequest::setRange(int64_t from, int64_t to) {
    // (10, 5) becomes 10 to 10, and (-3, 4) becomes 0 to 4.
    range_ = std::make_pair(std::max<int64_t>(0, from), to < 0 ? int64_t{-1} : std::max(to, from));
}

float WebRequest::downloadProgress() const {
    if (isDone()) return 1.0f;
    if (expected_ <= 0) return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(received_) / static_cast<double>(expected_)),
                      0.0f, 1.0f);
}

std::optional<std::string> WebRequest::responseHeader(std::string name) const {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = responseHeaders_.find(name);
    if (it == responseHeaders_.end()) return std::nullopt;
    return it->second;
}

void WebRequest::abort() {
    if (isDone()) return;
    // end() needs the easy handle that finish() frees, so it goes first.
    if (client_) client_->end(*this);
    finish(WebResult::ConnectionError, "Request aborted");
}

void WebRequest::finish(WebResult result, std::string error) {
    // The first result stands; later calls change nothing.
    if (isDone()) return;
    result_ = result;
    error_ = std::move(error);
    transfer_.reset();
}

}  // namespace m3::plat
