#pragma once

// WebClient: runs every sent WebRequest over one libcurl multi handle, advanced once per frame in
// the network phase. Time-outs are measured on the platform clock, so a test on a virtual clock
// decides when a request times out; a libcurl time-out a little later stops a request in real
// time when that clock stands still. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::plat {

class ClockSource;
class Log;
class WebRequest;

enum class NetworkReachability : uint8_t {
    NotReachable = 0,
    ViaCarrierDataNetwork = 1,
    ViaLocalAreaNetwork = 2
};

class WebClient {
public:
    WebClient(ClockSource& clock, Log& log);
    ~WebClient();  // aborts every request still running
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts the request; it advances from the next pump on. A request already sent is refused.
    void send(const std::shared_ptr<WebRequest>& request);
    // Advances every transfer, ends those finished, timed out or aborted. With a poll wait set,
    // waits up to that long for socket activity first.
    void pump();
    std::size_t activeCount() const { return active_.size(); }

    void setPollMillis(int millis) { pollMillis_ = millis; }
    int pollMillis() const { return pollMillis_; }
    void setCaFile(std::filesystem::path path) { caFile_ = std::move(path); }  // empty: the system's
    const std::filesystem::path& caFile() const { return caFile_; }

    // Which addresses a request may reach, on its first hop and on every redirect: HTTPS always,
    // plain HTTP only while allowed (by default in debug builds only) and never after HTTPS, and
    // a local file only as the first address. A refused hop ends the request as refused. One
    // switch for the process, read when a request starts.
    static void setPlainHttpAllowed(bool allow);
    static bool plainHttpAllowed();

    NetworkReachability reachability() const { return reachability_; }
    void setReachability(NetworkReachability value) { reachability_ = value; }

private:
    friend class WebRequest;
    struct Multi;

    void start(const std::shared_ptr<WebRequest>& request);
    void end(WebRequest& request);
    void complete(WebRequest& request, int curlCode);

    ClockSource& clock_;
    Log& log_;
    std::unique_ptr<Multi> multi_;
    std::vector<std::shared_ptr<WebRequest>> active_;  // in sending order
    int pollMillis_ = 0;
    std::filesystem::path caFile_;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalAreaNetwork;
};

}  // namespace m3::plat
