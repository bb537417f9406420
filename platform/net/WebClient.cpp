#include "platform/net/WebClient.h"

#include "platform/base/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/net/WebTransfer.h"
#include "platform/time/ClockSource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <system_error>

namespace m3::plat {

struct CurlMultiFree {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

struct WebClient::Multi {
    std::unique_ptr<CURLM, CurlMultiFree> handle;
};

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// The first byte of "bytes a-b/total", or nothing when the text is not of that form.
std::optional<int64_t> contentRangeStart(std::string_view text) {
    constexpr std::string_view prefix = "bytes ";
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    text.remove_prefix(prefix.size());
    int64_t start = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), start);
    if (ec != std::errc() || end == text.data() + text.size() || *end != '-') return std::nullopt;
    return start;
}

}  // namespace

// The libcurl callbacks reach the request through these, so WebRequest keeps them private.
struct WebCallbacks {
    static size_t header(char* data, size_t size, size_t count, void* user) {
        auto& request = *static_cast<WebRequest*>(user);
        const size_t total = size * count;
        std::string_view line(data, total);
        if (line.substr(0, 5) == "HTTP/") {
            request.responseHeaders_.clear();  // a new answer: a redirect or an interim status
            return total;
        }
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0)
            request.responseHeaders_[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
        return total;
    }

    // Decides where the answer goes, once its status and headers are in. False refuses it.
    static bool beginBody(WebRequest& request) {
        request.bodyStarted_ = true;
        CURL* easy = request.transfer_->easy.get();
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.responseCode_);
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        request.expected_ = length;
        const long code = request.responseCode_;
        if (!request.downloadFile_ || code >= 400) return true;  // error pages stay in memory

        const char* mode = "ab";
        if (request.range_ && code == 206) {
            auto given = request.responseHeader("content-range");
            auto start = given ? contentRangeStart(*given) : std::nullopt;
            if (!start || *start != request.range_->first) {
                request.bodyFailure_ = "the answer's Content-Range does not match the asked range";
                return false;
            }
        } else if (request.range_ && code == 200) {
            mode = "wb";  // the server ignored the range: the whole file comes again
        }
        const std::filesystem::path& path = *request.downloadFile_;
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            request.bodyFailure_ = "not a regular file: " + path.string();
            return false;
        }
        request.transfer_->file.reset(std::fopen(path.c_str(), mode));
        if (!request.transfer_->file) {
            request.bodyFailure_ = "cannot open " + path.string();
            return false;
        }
        return true;
    }

    static size_t body(char* data, size_t size, size_t count, void* user) {
        auto& request = *static_cast<WebRequest*>(user);
        const size_t total = size * count;
        if (!request.bodyStarted_ && !beginBody(request)) return 0;
        if (std::FILE* file = request.transfer_->file.get()) {
            if (std::fwrite(data, 1, total, file) != total) {
                request.bodyFailure_ = "cannot write " + request.downloadFile_->string();
                return 0;
            }
        } else {
            if (static_cast<int64_t>(request.data_.size() + total) > request.maxBodyBytes_) {
                request.bodyFailure_ =
                    "the answer is larger than " + std::to_string(request.maxBodyBytes_) + " bytes";
                return 0;
            }
            request.data_.append(data, total);
        }
        request.received_ += static_cast<int64_t>(total);
        return total;
    }
};

WebClient::WebClient(ClockSource& clock, Log& log)
    : clock_(clock), log_(log), multi_(std::make_unique<Multi>()) {
    initCurlOnce();
    multi_->handle.reset(curl_multi_init());
}

WebClient::~WebClient() {
    for (auto& request : std::vector(active_)) request->abort();
}

void WebClient::send(const std::shared_ptr<WebRequest>& request) {
    if (!request || request->client_ || request->isDone() || request->transfer_) {
        log_.error("web request refused: it was sent before");
        return;
    }
    start(request);
}

void WebClient::start(const std::shared_ptr<WebRequest>& request) {
    auto transfer = std::make_unique<WebRequest::Transfer>();
    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();
    if (!easy || !multi_->handle) {
        request->finish(WebResult::ConnectionError, "cannot start a transfer");
        return;
    }
    WebRequest& r = *request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebCallbacks::header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebCallbacks::body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    switch (r.method_) {
        case WebMethod::Get: break;
        case WebMethod::Head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
        case WebMethod::Post:
        case WebMethod::Put:
            if (r.method_ == WebMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body_.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body_.data());
            break;
    }
    for (const auto& [name, value] : r.headers_) {
        // A line break would start another header or the body: such a header is not sent.
        if ((name + value).find_first_of("\r\n") != std::string::npos || name.empty()) {
            log_.error("web request header refused: it holds a line break");
            continue;
        }
        curl_slist* grown = curl_slist_append(transfer->headers.get(), (name + ": " + value).c_str());
        if (grown) {
            transfer->headers.release();
            transfer->headers.reset(grown);
        }
    }
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers.get());
    if (r.range_) {
        transfer->rangeText = std::to_string(r.range_->first) + "-";
        if (r.range_->second >= 0) transfer->rangeText += std::to_string(r.range_->second);
        curl_easy_setopt(easy, CURLOPT_RANGE, transfer->rangeText.c_str());
    }
    if (r.timeoutSeconds_ > 0.0) {
        // The platform clock decides; this only ends a transfer whose clock stands still.
        const double backstop = r.timeoutSeconds_ + std::max(1.0, r.timeoutSeconds_);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(backstop * 1000.0));
    }
    transfer->startedAt = clock_.realSeconds();
    r.transfer_ = std::move(transfer);
    if (curl_multi_add_handle(multi_->handle.get(), easy) != CURLM_OK) {
        r.finish(WebResult::ConnectionError, "cannot start a transfer");
        return;
    }
    r.client_ = this;
    active_.push_back(request);
}

void WebClient::end(WebRequest& request) {
    if (request.transfer_ && request.transfer_->easy)
        curl_multi_remove_handle(multi_->handle.get(), request.transfer_->easy.get());
    request.client_ = nullptr;
    std::erase_if(active_, [&](const auto& held) { return held.get() == &request; });
}

void WebClient::pump() {
    if (active_.empty()) return;
    const double now = clock_.realSeconds();
    for (auto& request : std::vector(active_)) {
        const double limit = request->timeoutSeconds_;
        if (limit > 0.0 && now - request->transfer_->startedAt >= limit) {
            end(*request);
            request->timedOut_ = true;
            request->finish(WebResult::ConnectionError, kRequestTimeoutText);
        }
    }
    if (active_.empty()) return;
    CURLM* multi = multi_->handle.get();
    if (pollMillis_ > 0) curl_multi_poll(multi, nullptr, 0, pollMillis_, nullptr);
    int running = 0;
    curl_multi_perform(multi, &running);

    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = std::find_if(active_.begin(), active_.end(), [&](const auto& held) {
            return held->transfer_->easy.get() == message->easy_handle;
        });
        if (found == active_.end()) continue;
        std::shared_ptr<WebRequest> request = *found;
        const CURLcode code = message->data.result;
        WebRequest& r = *request;
        if (code == CURLE_OK && !r.bodyStarted_ && !WebCallbacks::beginBody(r)) {
            // An empty answer still creates or restarts the file; a refusal lands below.
        }
        curl_easy_getinfo(r.transfer_->easy.get(), CURLINFO_RESPONSE_CODE, &r.responseCode_);
        const std::string detail =
            r.transfer_->errorText[0] ? r.transfer_->errorText : curl_easy_strerror(code);
        end(r);
        if (!r.bodyFailure_.empty()) {
            r.finish(WebResult::DataProcessingError, r.bodyFailure_);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.timedOut_ = true;
            r.finish(WebResult::ConnectionError, kRequestTimeoutText);
        } else if (code != CURLE_OK) {
            r.finish(WebResult::ConnectionError, detail);
        } else if (r.responseCode_ >= 400) {
            r.finish(WebResult::ProtocolError, "HTTP/1.1 " + std::to_string(r.responseCode_));
        } else {
            r.finish(WebResult::Success, {});
        }
    }
}

}  // namespace m3::plat
