#pragma once

// NTPDate: one time-server query at a time over UDP. A short-lived worker thread sends the
// request and waits for one answer; Update, called each frame on the main thread, watches it for
// NTP_TIMEOUT seconds of the real-time clock and checks the answer: it must come from a server
// (mode 4) with a valid stratum, echo our random transmit stamp as its originate stamp, and be
// dated after 2021. The time then runs on with the real-time clock.
//
// With no server set no query is made. A worker shares only its own query's state, never this
// object: one still waiting when the watch gives up, or when this object goes, is left to end by
// itself (its wait is bounded and it closes its own socket), so nothing here waits on the network.

#include "platform/base/Result.h"
#include "platform/scene/Component.h"
#include "platform/time/ClockSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace plat {
class Log;
}

class NTPDate : public plat::Component {
public:
    static constexpr uint16_t NTP_SERVER_PORT = 123;
    static constexpr std::size_t NTP_BUFFER_SIZE = 48;
    static constexpr uint8_t NTP_HEADER = 35;
    static constexpr double NTP_TIMEOUT = 3.0;

    // One round trip on the worker thread: the answer, or the warning to log.
    using Exchange = std::function<plat::Result<std::vector<uint8_t>>(
        const std::string& server, uint16_t port, const std::vector<uint8_t>& request)>;
    // The real one: a UDP socket on a free port, the name resolved each time, NTP_TIMEOUT to answer.
    static plat::Result<std::vector<uint8_t>> UdpExchange(const std::string& server, uint16_t port,
                                                          const std::vector<uint8_t>& request);

    NTPDate(const plat::ClockSource& clock, plat::Log& log, std::string server,
            uint16_t port = NTP_SERVER_PORT, Exchange exchange = UdpExchange);
    ~NTPDate() override = default;  // a worker still waiting is abandoned, not joined
    NTPDate(const NTPDate&) = delete;
    NTPDate& operator=(const NTPDate&) = delete;

    std::function<void()> OnTimeInitialized;  // the time was set for the first time
    std::function<void()> OnTimeRequestError;

    void SetServer(std::string server, uint16_t port);  // from the next query on
    const std::string& Server() const { return server_; }
    bool HasServer() const { return !server_.empty(); }
    void RefreshNetworkTimeAsync();  // nothing without a server
    void Update();                   // the watch, once per frame
    bool IsRequesting() const { return query_ != nullptr; }
    bool IsTimeInitialized() const { return isTimeInitialized_; }
    plat::UtcTime Date() const;

    // The Unix time of an answer, or nothing when it fails the checks above.
    static std::optional<plat::UtcTime> ReadAnswer(const std::vector<uint8_t>& answer,
                                                   const std::vector<uint8_t>& request, std::string& why);
    // "YYYY-MM-DD hh:mm:ss" in UTC, as the logs show a time.
    static std::string DateText(plat::UtcTime time);

protected:
    void update() override { Update(); }  // on a scene object the frame loop runs the watch

private:
    struct Query;

    const plat::ClockSource& clock_;
    plat::Log& log_;
    std::string server_;
    uint16_t port_;
    Exchange exchange_;
    std::shared_ptr<Query> query_;  // the query being watched
    double startedAt_ = 0.0;
    bool isTimeInitialized_ = false;
    bool failing_ = false;  // the last query failed: later failures are not logged again
    plat::UtcTime ntpDate_{};
    double updateTime_ = 0.0;
};

}  // namespace m3
