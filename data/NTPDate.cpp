/*
 * Asks a time server for the current time on a detached worker thread and keeps a running UTC
 * clock from the last accepted answer. RefreshNetworkTimeAsync starts a query, and Update has to
 * be polled afterwards: it collects the result or gives up after NTP_TIMEOUT, has ReadAnswer
 * validate the bytes, and raises the callbacks on its own caller's thread. Worker and poller share
 * just the Query object. A failed query leaves the stored time as it was, so Date carries on from
 * the previous answer.
 */
#include "data/NTPDate.h"

#include "platform/base/Log.h"
#include "platform/net/UdpSocket.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace m3 {

namespace {
constexpr int64_t kNtpToUnix = 2208988800;          // seconds from 1900-01-01 to 1970-01-01
constexpr int64_t kFirstAcceptedUnix = 1640995200;  // 2022-01-01 00:00 UTC

uint32_t readBig32(const std::vector<uint8_t>& bytes, std::size_t at) {
    // Each byte is widened before the shift, because a plain uint8_t would be promoted to signed
    // int and 24 bits could overflow it. The caller guarantees four bytes from at.
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

}  // namespace

// What one query's worker shares with the main thread; the worker holds it as long as it runs.
struct NTPDate::Query {
    std::vector<uint8_t> request;
    std::atomic<bool> threadRunning{true};
    std::mutex mutex;
    std::optional<std::vector<uint8_t>> recivedTimeData;
    std::string warning;
};

NTPDate::NTPDate(const plat::ClockSource& clock, plat::Log& log, std::string server, uint16_t port,
                 Exchange exchange)
    : clock_(clock), log_(log), server_(std::move(server)), port_(port), exchange_(std::move(exchange)) {}

std::string NTPDate::DateText(plat::UtcTime time) {
    // Rounding down rather than towards zero keeps the time of day non-negative for dates before
    // 1970, which a rejected answer can carry.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day ymd(day);
    const std::chrono::hh_mm_ss clock(std::chrono::floor<std::chrono::seconds>(time - day));
    char text[40];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return text;
}

plat::Result<std::vector<uint8_t>> NTPDate::UdpExchange(const std::string& server, uint16_t port,
                                                        const std::vector<uint8_t>& request) {
    plat::UdpSocket socket;
    if (auto opened = socket.connect(server, port); !opened)
        return plat::makeError("Cannot open UDP port: " + opened.error());
    if (auto sent = socket.send(request); !sent)
        return plat::makeError("Cannot get time via NTP: " + sent.error());
    auto answer = socket.receive(std::chrono::milliseconds(static_cast<int64_t>(NTP_TIMEOUT * 1000.0)));
    if (!answer) return plat::makeError("Cannot get time via NTP: " + answer.error());
    return answer;
}

// A query already under way keeps its own copy of the old address, and its answer is still
// accepted; the new address counts from the next refresh.
void NTPDate::SetServer(std::string server, uint16_t port) {
    server_ = std::move(server);
    port_ = port;
}

void NTPDate::RefreshNetworkTimeAsync() {
    if (server_.empty()) return;
    auto query = std::make_shared<Query>();
    query->request.assign(NTP_BUFFER_SIZE, 0);
    query->request[0] = NTP_HEADER;
    std::random_device random;
    // These bytes are the request's transmit timestamp, which a server echoes in its answer.
    // Random content lets ReadAnswer tell the reply to this query from a stale or foreign one.
    for (std::size_t i = 40; i < NTP_BUFFER_SIZE; ++i) query->request[i] = static_cast<uint8_t>(random());
    // Replacing an unfinished query abandons it: its worker still writes into its own Query, but
    // Update no longer looks there.
    query_ = query;
    startedAt_ = clock_.realSeconds();
    // The worker gets copies of what it needs, so it may outlive this object.
    auto work = [query, exchange = exchange_, server = server_, port = port_] {
        std::optional<std::vector<uint8_t>> answer;
        std::string warning;
        // An exception leaving a thread function would end the process, so each one becomes a
        // warning text.
        try {
            auto got = exchange(server, port, query->request);
            if (got) {
                answer = std::move(got).value();
            } else {
                warning = got.error();
            }
        } catch (const std::exception& e) {
            warning = std::string("Cannot get time via NTP: ") + e.what();
        } catch (...) {
            warning = "Cannot get time via NTP: an unknown failure";
        }
        {
            std::lock_guard lock(query->mutex);
            query->recivedTimeData = std::move(answer);
            query->warning = std::move(warning);
        }
        // Cleared last, after the result is stored; otherwise Update could see a finished query
        // and take an empty answer.
        query->threadRunning.store(false);
    };
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error& e) {
        // With no worker to finish the query, it is marked finished here, and the next Update
        // reports it like any other failure.
        std::lock_guard lock(query->mutex);
        query->warning = std::string("Cannot get time via NTP: ") + e.what();
        query->threadRunning.store(false);
    }
}

void NTPDate::Update() {
    if (!query_) return;
    const bool running = query_->threadRunning.load();
    if (running && clock_.realSeconds() - startedAt_ < NTP_TIMEOUT) return;
    // The flag is read once and query_ is emptied before any callback runs, so a callback may
    // start a new query without losing it.
    const std::shared_ptr<Query> query = std::exchange(query_, nullptr);
    std::optional<std::vector<uint8_t>> answer;
    if (!running) {
        std::lock_guard lock(query->mutex);
        answer = std::move(query->recivedTimeData);
        if (!query->warning.empty() && !failing_) log_.warning(query->warning);
    }
    std::string why = running ? "no answer in time" : "no answer";
    std::optional<plat::UtcTime> time = answer ? ReadAnswer(*answer, query->request, why) : std::nullopt;
    if (!time) {
        // Queries repeat every few seconds while no server answers: the first failure is told,
        // the rest wait for the recovery.
        if (!failing_) log_.error("NTPDate--" + why);
        failing_ = true;
        if (OnTimeRequestError) OnTimeRequestError();
        return;
    }
    if (failing_) log_.info("NTPDate--the time server answers again");
    failing_ = false;
    // The server time and the local reading form a pair for Date, so they change together, and
    // before OnTimeInitialized, whose listener may already ask for the date.
    updateTime_ = clock_.realSeconds();
    ntpDate_ = *time;
    if (!isTimeInitialized_) {
        isTimeInitialized_ = true;
        if (OnTimeInitialized) OnTimeInitialized();
    }
}

plat::UtcTime NTPDate::Date() const {
    // If the answer said 12:00:00 at local reading 100.0, a reading of 102.5 gives 12:00:02.500.
    const auto since = std::chrono::duration<double>(clock_.realSeconds() - updateTime_);
    return ntpDate_ + std::chrono::duration_cast<std::chrono::milliseconds>(since);
}

std::optional<plat::UtcTime> NTPDate::ReadAnswer(const std::vector<uint8_t>& answer,
                                                 const std::vector<uint8_t>& request, std::string& why) {
    // Fields up to byte 47 are read below, so this check must stay first. Each rejection also
    // replaces why, which Update logs.
    if (answer.size() < NTP_BUFFER_SIZE || request.size() < NTP_BUFFER_SIZE) {
        why = "short answer of " + std::to_string(answer.size()) + " bytes";
        return std::nullopt;
    }
    const int mode = answer[0] & 0x7;
    const int stratum = answer[1];
    if (mode != 4) {
        why = "answer is not from a server (mode " + std::to_string(mode) + ")";
        return std::nullopt;
    }
    if (stratum < 1 || stratum > 15) {
        why = "server is not synchronised (stratum " + std::to_string(stratum) + ")";
        return std::nullopt;
    }
    if (!std::equal(answer.begin() + 24, answer.begin() + 32, request.begin() + 40)) {
        why = "answer does not match our request";
        return std::nullopt;
    }
    // The 32-bit seconds wrap in February 2036: without the top bit they count from then.
    int64_t ntpSeconds = readBig32(answer, 40);
    // A field value of 100 becomes 4294967396, which is 2085978596 in Unix seconds, in February
    // 2036. Values with the top bit set stay as they are and cover 1968 to 2036.
    if (ntpSeconds < (int64_t{1} << 31)) ntpSeconds += int64_t{1} << 32;
    const int64_t unix = ntpSeconds - kNtpToUnix;
    // The fraction counts parts of a second: 2147483648 gives 500 ms. The largest value gives a
    // full 1000 ms, which simply carries into the next second.
    const double fraction = readBig32(answer, 44) / 4294967295.0;
    const plat::UtcTime time{std::chrono::seconds(unix) +
                             std::chrono::milliseconds(static_cast<int64_t>(fraction * 1000.0))};
    if (unix < kFirstAcceptedUnix) {
        why = "Get wrong ntp time,date = " + DateText(time);
        return std::nullopt;
    }
    return time;
}

}  // namespace m3
