#include "data/NTPDate.h"

#include "platform/base/Log.h"
#include "platform/net/UdpSocket.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <utility>

namespace m3 {

namespace {
constexpr int64_t kNtpToUnix = 2208988800;          // seconds from 1900-01-01 to 1970-01-01
constexpr int64_t kFirstAcceptedUnix = 1640995200;  // 2022-01-01 00:00 UTC

uint32_t readBig32(const std::vector<uint8_t>& bytes, std::size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

std::string dateText(plat::UtcTime time) {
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
}  // namespace

// What one query's worker shares with the main thread; the worker holds it as long as it runs.
struct NTPDate::Query {
    std::vector<uint8_t> request;
    plat::UdpSocket socket;
    std::atomic<bool> threadRunning{true};
    std::mutex mutex;
    std::optional<std::vector<uint8_t>> recivedTimeData;
};

NTPDate::NTPDate(const plat::ClockSource& clock, plat::Log& log, std::string server, uint16_t port)
    : clock_(clock), log_(log), server_(std::move(server)), port_(port) {}

NTPDate::~NTPDate() {
    for (auto& [query, worker] : workers_) {
        query->socket.close();
        worker.join();
    }
}

void NTPDate::SetServer(std::string server, uint16_t port) {
    server_ = std::move(server);
    port_ = port;
}

void NTPDate::RefreshNetworkTimeAsync() {
    // Workers that have finished are joined here; one still waiting keeps its own state.
    std::erase_if(workers_, [](auto& entry) {
        if (entry.first->threadRunning.load()) return false;
        entry.second.join();
        return true;
    });
    auto query = std::make_shared<Query>();
    query->request.assign(NTP_BUFFER_SIZE, 0);
    query->request[0] = NTP_HEADER;
    std::random_device random;
    for (std::size_t i = 40; i < NTP_BUFFER_SIZE; ++i) query->request[i] = static_cast<uint8_t>(random());
    query_ = query;
    startedAt_ = clock_.realSeconds();
    workers_.emplace_back(query, std::thread([query, this, server = server_, port = port_] {
                              if (auto opened = query->socket.connect(server, port); !opened) {
                                  log_.warning("Cannot open UDP port: " + opened.error());
                              } else if (auto sent = query->socket.send(query->request); !sent) {
                                  log_.warning("Cannot get time via NTP: " + sent.error());
                              } else {
                                  auto answer = query->socket.receive(std::chrono::milliseconds(3000));
                                  if (answer) {
                                      std::lock_guard lock(query->mutex);
                                      query->recivedTimeData = std::move(answer).value();
                                  } else {
                                      log_.warning("Cannot get time via NTP: " + answer.error());
                                  }
                              }
                              query->socket.close();
                              query->threadRunning.store(false);
                          }));
}

void NTPDate::Update() {
    if (!query_) return;
    const bool running = query_->threadRunning.load();
    if (running && clock_.realSeconds() - startedAt_ < NTP_TIMEOUT) return;
    const std::shared_ptr<Query> query = std::exchange(query_, nullptr);
    std::optional<std::vector<uint8_t>> answer;
    if (!running) {
        std::lock_guard lock(query->mutex);
        answer = query->recivedTimeData;
    }
    std::string why = "no answer in time";
    std::optional<plat::UtcTime> time = answer ? ReadAnswer(*answer, query->request, why) : std::nullopt;
    if (!time) {
        log_.error("NTPDate--" + why);
        if (OnTimeRequestError) OnTimeRequestError();
        return;
    }
    updateTime_ = clock_.realSeconds();
    ntpDate_ = *time;
    if (!isTimeInitialized_) {
        isTimeInitialized_ = true;
        if (OnTimeInitialized) OnTimeInitialized();
    }
}

plat::UtcTime NTPDate::Date() const {
    const auto since = std::chrono::duration<double>(clock_.realSeconds() - updateTime_);
    return ntpDate_ + std::chrono::duration_cast<std::chrono::milliseconds>(since);
}

std::optional<plat::UtcTime> NTPDate::ReadAnswer(const std::vector<uint8_t>& answer,
                                                 const std::vector<uint8_t>& request, std::string& why) {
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
    if (ntpSeconds < (int64_t{1} << 31)) ntpSeconds += int64_t{1} << 32;
    const int64_t unix = ntpSeconds - kNtpToUnix;
    const double fraction = readBig32(answer, 44) / 4294967295.0;
    const plat::UtcTime time{std::chrono::seconds(unix) +
                             std::chrono::milliseconds(static_cast<int64_t>(fraction * 1000.0))};
    if (unix < kFirstAcceptedUnix) {
        why = "Get wrong ntp time,date = " + dateText(time);
        return std::nullopt;
    }
    return time;
}

}  // namespace m3
