/*
 * Drives HTTP, HTTPS and file transfers side by side on one libcurl multi handle. send() hands a
 * fresh request to start(), which checks the address, configures an easy handle and puts the
 * request in active_. Each pump() ends the requests past their limits, then lets libcurl work,
 * which calls back into WebCallbacks to store headers and body in the request. Transfers that
 * libcurl reports as done go to complete(), which turns its code and the HTTP status into a
 * WebResult. A running request leaves through end() before finish(), because finish() frees the
 * easy handle that end() must take off the multi handle.
 */
#include "platform/net/WebClient.h"

#include "platform/base/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/net/WebTransfer.h"
#include "platform/time/ClockSource.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

namespace m3::plat {

// libcurl wants the easy handles taken off before this cleanup; ~WebClient sees to that by
// aborting the running requests first.
struct CurlMultiFree {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Keeps curl types out of the header. The wrapper exists from construction on, while its handle
// stays null until start() first needs it.
struct WebClient::Multi {
    std::unique_ptr<CURLM, CurlMultiFree> handle;
};

namespace {

#ifdef NDEBUG
std::atomic<bool> plainHttp{false};
#else
std::atomic<bool> plainHttp{true};
#endif

// Clients in one process share a single curl_global_init; call_once lets later calls pass straight
// through.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string text) {
    // tolower is undefined for negative values, so the lambda takes each char as unsigned: bytes
    // above 127 are negative where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // Returns a copy, so the text outlives the libcurl buffer that a header line points into.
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

// The scheme of an address in lower case ("" when it names none).
// The decoded path of a file:// address, as curl would open it; none for another host.
std::optional<std::filesystem::path> localPathOf(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* host = nullptr;
    // An address without a host may fail this call; it then counts as local and goes on to the
    // path.
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string_view name(host);
        // Decided before curl_free, since name only views the memory that host points to.
        const bool local = name.empty() || name == "localhost" || name == "127.0.0.1";
        curl_free(host);
        if (!local) return std::nullopt;
    }
    char* path = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK) return std::nullopt;
    std::filesystem::path result(path);
    curl_free(path);
    return result;
}

std::string schemeOf(std::string_view url) {
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return {};
    for (const char c : url.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    return lower(std::string(url.substr(0, colon)));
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
        // Set before the checks, so that the decision is made once per request, whether body()
        // asks at the first bytes or complete() asks for an answer without any.
        request.bodyStarted_ = true;
        CURL* easy = request.transfer_->easy.get();
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.responseCode_);
        // Stays -1 when the answer gives no length; downloadProgress() then reports 0 until the
        // request is done.
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        request.expected_ = length;
        const long code = request.responseCode_;
        // With no file open, body() gathers the bytes in data_, where maxBodyBytes_ applies.
        if (!request.downloadFile_ || code >= 400) return true;  // error pages stay in memory

        const char* mode = "ab";
        // Appending is right only if the answer begins at the asked byte. With 500 bytes on disk
        // and a range from 500, "bytes 500-999/1000" fits; a start of 400 would put 100 bytes in
        // the file twice, so it is refused, as is a missing or unreadable Content-Range.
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
        // A path that does not exist yet passes, because fopen creates the file in either mode. A
        // folder or a pipe is turned away before fopen, which could block on a pipe.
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

    // The upload body, read from its file a block at a time as the transfer asks for it.
    static size_t read(char* data, size_t size, size_t count, void* user) {
        auto& request = *static_cast<WebRequest*>(user);
        std::FILE* file = request.transfer_->upload.get();
        if (!file) return CURL_READFUNC_ABORT;
        // libcurl may offer a larger buffer; a smaller return is fine, and it asks again for the
        // rest.
        const size_t asked = std::min(size * count, WebRequest::kUploadBlockBytes);
        const size_t got = std::fread(data, 1, asked, file);
        // A short read is either the end of the file or an error, and only ferror tells them
        // apart. At the end, a return of 0 tells libcurl that the body is complete.
        if (got < asked && std::ferror(file)) {
            request.bodyFailure_ = "cannot read " + request.uploadFile_->string();
            return CURL_READFUNC_ABORT;
        }
        return got;
    }

    // Returning less than total makes libcurl end the transfer with a write error. complete() then
    // finds the precise reason in bodyFailure_, which is why it is set before each return of 0
    // here or in beginBody().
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
            // Checked before the append, so data_ does not grow past the limit. An answer of
            // exactly maxBodyBytes_ passes; one byte more ends it.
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

void WebClient::setPlainHttpAllowed(bool allow) {
    plainHttp = allow;
}

bool WebClient::plainHttpAllowed() {
    return plainHttp;
}

WebClient::WebClient(ClockSource& clock, Log& log)
    : clock_(clock), log_(log), multi_(std::make_unique<Multi>()) {}

WebClient::~WebClient() {
    // Walks a copy, because abort() calls end(), which erases from active_. This runs while multi_
    // is still alive, as taking an easy handle off needs it.
    for (auto& request : std::vector(active_)) request->abort();
}

void WebClient::send(const std::shared_ptr<WebRequest>& request) {
    // client_ and transfer_ are set while a request runs, and isDone() holds afterwards, so one
    // object serves one transfer. A refused second send leaves the request's state and result
    // untouched.
    if (!request || request->client_ || request->isDone() || request->transfer_) {
        log_.error("web request refused: it was sent before");
        return;
    }
    start(request);
}

// Refusals come first, before any curl setup. A request that fails on the way is finished at once
// and is not in active_, so pump() does not meet it and the caller sees isDone() right after
// send().
void WebClient::start(const std::shared_ptr<WebRequest>& request) {
    WebRequest& r = *request;
    // Read once, so the scheme check and both protocol lists below agree even if the switch
    // changes meanwhile.
    const bool allowPlain = plainHttp;
    const std::string scheme = schemeOf(r.url_);
    const bool plain = scheme == "http";
    if (scheme != "https" && scheme != "file" && !(plain && allowPlain)) {
        r.refused_ = true;
        r.finish(WebResult::ConnectionError,
                 plain ? std::string(kRefusedAddressText)
                       : "address refused: scheme \"" + scheme + "\" is not allowed");
        return;
    }
    if (scheme == "file" && r.method_ != WebMethod::Get) {
        r.refused_ = true;
        r.finish(WebResult::ConnectionError, "address refused: a local file is only read");
        return;
    }
    if (scheme == "file") {
        // curl reads a folder as an empty file and blocks on a pipe: only regular files are read.
        const std::optional<std::filesystem::path> path = localPathOf(r.url_);
        std::error_code ec;
        const auto status = path ? std::filesystem::status(*path, ec) : std::filesystem::file_status{};
        // A missing file passes this check and is left to curl, which reports the failure through
        // complete().
        if (!path || (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))) {
            r.refused_ = true;
            r.finish(WebResult::ConnectionError, path ? "not a regular file: " + path->string()
                                                      : std::string("address refused: not a local path"));
            return;
        }
    }
    if (plain && !r.user_.empty()) {
        r.refused_ = true;
        r.finish(WebResult::ConnectionError, "address refused: credentials go over HTTPS only");
        return;
    }
    // The web library is set up by the first request: a run that sends none never loads it.
    if (!multi_->handle) {
        initCurlOnce();
        // If this fails the handle stays null: this request ends below, and the next one tries
        // again.
        multi_->handle.reset(curl_multi_init());
    }
    auto transfer = std::make_unique<WebRequest::Transfer>();
    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();
    if (!easy || !multi_->handle) {
        r.finish(WebResult::ConnectionError, "cannot start a transfer");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, allowPlain ? "http,https,file" : "https,file");
    // A redirect never leaves the web, and never steps down from HTTPS.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, allowPlain && plain ? "http,https" : "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.followRedirects_ ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Keeps libcurl from using signals for its time-outs, which is unsuited to a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes the certificate's name match the host; the peer check alone accepts a valid
    // certificate issued for another host.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str());
    // The buffer lives in the heap-allocated Transfer, so its address still holds after the move
    // into r.transfer_.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebCallbacks::header);
    // A raw pointer: the shared_ptr in active_ keeps the request alive while libcurl can call
    // back.
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebCallbacks::body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    if (!r.user_.empty()) {
        // Sent with the first request, not after a challenge; never to another host.
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(easy, CURLOPT_USERNAME, r.user_.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, r.password_.c_str());
    }
    switch (r.method_) {
        case WebMethod::Get: break;
        case WebMethod::Head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
        case WebMethod::Post:
        case WebMethod::Put:
            if (r.method_ == WebMethod::Put && r.uploadFile_) {
                const std::filesystem::path& path = *r.uploadFile_;
                std::error_code ec;
                const bool regular = std::filesystem::is_regular_file(path, ec);
                const auto size = regular ? std::filesystem::file_size(path, ec) : 0;
                if (regular && !ec) transfer->upload.reset(std::fopen(path.c_str(), "rb"));
                // Also reached when the size could not be read, since the file is opened only
                // after both checks succeed.
                if (!transfer->upload) {
                    r.finish(WebResult::DataProcessingError,
                             (regular ? "cannot open " : "not a regular file: ") + path.string());
                    return;
                }
                curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
                curl_easy_setopt(easy, CURLOPT_READFUNCTION, &WebCallbacks::read);
                curl_easy_setopt(easy, CURLOPT_READDATA, &r);
                // The size is announced up front, so the file must keep its length while it is
                // sent.
                curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
                break;
            }
            // POSTFIELDS below makes the request a POST; this replaces only the verb, so PUT from
            // memory shares the same path.
            if (r.method_ == WebMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            // The explicit size lets the body hold zero bytes. libcurl does not copy POSTFIELDS,
            // so body_ must stay unchanged until the transfer ends.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body_.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body_.data());
            break;
    }
    std::map<std::string, std::string> headers = r.headers_;
    // Together with the empty-value rule below this sends no Expect header, so libcurl does not
    // wait for an interim 100 answer. emplace leaves an Expect set by the caller in place.
    if (transfer->upload) headers.emplace("Expect", "");  // the body follows at once
    for (const auto& [name, value] : headers) {
        // A line break would start another header or the body: such a header is not sent.
        if ((name + value).find_first_of("\r\n") != std::string::npos || name.empty()) {
            log_.error("web request header refused: it holds a line break");
            continue;
        }
        // "Name:" with nothing after it removes a header libcurl would add.
        const std::string line = value.empty() ? name + ":" : name + ": " + value;
        curl_slist* grown = curl_slist_append(transfer->headers.get(), line.c_str());
        // append returns the same head for a list that already exists, so release() must come
        // before reset(), which would otherwise free the list it is given. On failure the old list
        // is kept and this header is left out.
        if (grown) {
            transfer->headers.release();
            transfer->headers.reset(grown);
        }
    }
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers.get());
    if (r.range_) {
        // A first of 500 with a negative second gives "500-", to the end; 0 and 99 give "0-99".
        transfer->rangeText = std::to_string(r.range_->first) + "-";
        if (r.range_->second >= 0) transfer->rangeText += std::to_string(r.range_->second);
        curl_easy_setopt(easy, CURLOPT_RANGE, transfer->rangeText.c_str());
    }
    // The platform clock decides both limits; these only end a transfer whose clock stands still.
    const double backstop = r.timeoutSeconds_ + std::max(1.0, r.timeoutSeconds_);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min(backstop, 1e9) * 1000.0));
    const double slowFor = r.lowSpeedSeconds_ + std::max(1.0, r.lowSpeedSeconds_);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                     std::max(1L, static_cast<long>(r.lowSpeedBytesPerSecond_)));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::min(slowFor, 1e9)));
    transfer->startedAt = clock_.realSeconds();
    transfer->speedMarkAt = transfer->startedAt;
    r.transfer_ = std::move(transfer);
    if (curl_multi_add_handle(multi_->handle.get(), easy) != CURLM_OK) {
        r.finish(WebResult::ConnectionError, "cannot start a transfer");
        return;
    }
    // Set only once the handle is on the multi handle, so abort() calls end() just for requests
    // that have something to take off.
    r.client_ = this;
    active_.push_back(request);
}

// Must run before finish(), which frees the easy handle. The erase drops the reference held by
// active_, so pump() and the destructor keep a shared_ptr of their own across the call.
void WebClient::end(WebRequest& request) {
    if (request.transfer_ && request.transfer_->easy)
        curl_multi_remove_handle(multi_->handle.get(), request.transfer_->easy.get());
    request.client_ = nullptr;
    std::erase_if(active_, [&](const auto& held) { return held.get() == &request; });
}

void WebClient::pump() {
    if (active_.empty()) return;
    const double now = clock_.realSeconds();
    // A copy again, since end() erases from active_ inside the loop. Limits are checked before
    // libcurl runs, so a request whose time is up ends even if its answer is waiting in the
    // socket.
    for (auto& request : std::vector(active_)) {
        WebRequest& r = *request;
        WebRequest::Transfer& t = *r.transfer_;
        curl_off_t sent = 0;
        if (curl_easy_getinfo(t.easy.get(), CURLINFO_SIZE_UPLOAD_T, &sent) == CURLE_OK)
            r.sent_ = std::max<int64_t>(r.sent_, static_cast<int64_t>(sent));
        bool slow = false;
        // Speed is judged over windows laid end to end, each as long as the limit or a little
        // longer when a frame comes late. With the defaults, a 30 s window needs 64 * 30 = 1920
        // bytes, sent and received together: 1900 ends the request, 1920 does not.
        if (now - t.speedMarkAt >= r.lowSpeedSeconds_) {
            const int64_t moved = r.received_ + r.sent_ - t.speedMarkBytes;
            slow = static_cast<double>(moved) < r.lowSpeedBytesPerSecond_ * (now - t.speedMarkAt);
            t.speedMarkAt = now;
            t.speedMarkBytes = r.received_ + r.sent_;
        }
        if (slow || now - t.startedAt >= r.timeoutSeconds_) {
            end(r);
            r.timedOut_ = true;
            r.finish(WebResult::ConnectionError, kRequestTimeoutText);
        }
    }
    // The loop above may have ended the last request; polling would then wait for nothing.
    if (active_.empty()) return;
    CURLM* multi = multi_->handle.get();
    if (pollMillis_ > 0) curl_multi_poll(multi, nullptr, 0, pollMillis_, nullptr);
    int running = 0;
    // The WebCallbacks functions run inside this call, on this thread.
    curl_multi_perform(multi, &running);

    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = std::find_if(active_.begin(), active_.end(), [&](const auto& held) {
            return held->transfer_->easy.get() == message->easy_handle;
        });
        if (found == active_.end()) continue;
        // Holds the request through complete(), which erases the slot that found points to.
        std::shared_ptr<WebRequest> request = *found;
        complete(*request, message->data.result);
    }
}

// Whatever is needed from the easy handle is read and copied before end() and finish(), because
// finish() frees it. The checks after end() run from the most specific cause to the most general.
void WebClient::complete(WebRequest& r, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK && !r.bodyStarted_ && !WebCallbacks::beginBody(r)) {
        // An empty answer still creates or restarts the file; a refusal lands below.
    }
    CURL* easy = r.transfer_->easy.get();
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode_);
    curl_off_t sent = 0;
    if (curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent) == CURLE_OK)
        r.sent_ = std::max<int64_t>(r.sent_, static_cast<int64_t>(sent));
    const char* next = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next);
    // The address libcurl would have gone to next, or else the raw Location header. It is copied
    // now because next points into the easy handle.
    const std::string redirect = next ? next : r.responseHeader("location").value_or("");
    const std::string detail = r.transfer_->errorText[0] ? r.transfer_->errorText : curl_easy_strerror(code);
    end(r);
    const bool redirected = r.responseCode_ >= 300 && r.responseCode_ < 400;
    // Comes first because libcurl reports such a stop only as a general write or callback error.
    if (!r.bodyFailure_.empty()) {
        r.finish(WebResult::DataProcessingError, r.bodyFailure_);
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && redirected) {
        // The next hop was outside the allowed schemes: its answer is not taken.
        r.refused_ = true;
        const std::string scheme = schemeOf(redirect);
        r.finish(WebResult::ConnectionError,
                 scheme == "http" ? std::string("redirect refused: only HTTPS is allowed")
                 : scheme.empty() ? std::string("redirect refused: outside the allowed schemes")
                                  : "redirect refused: scheme \"" + scheme + "\" is not allowed");
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.timedOut_ = true;
        r.finish(WebResult::ConnectionError, kRequestTimeoutText);
    } else if (code != CURLE_OK) {
        r.finish(WebResult::ConnectionError, detail);
    } else if (r.responseCode_ >= 400 || (redirected && !r.followRedirects_)) {
        // The text is built from the number alone, so a 404 gives "HTTP/1.1 404" whichever HTTP
        // version was spoken.
        r.finish(WebResult::ProtocolError, "HTTP/1.1 " + std::to_string(r.responseCode_));
    } else {
        // A local file has no HTTP status, so its code stays 0 and it ends here too.
        r.finish(WebResult::Success, {});
    }
}

}  // namespace m3::plat
