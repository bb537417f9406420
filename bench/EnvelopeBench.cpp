// The envelope both ways: a request JSON gzipped into its Base64 text, and a reply text opened and
// read into its record, for player archives of about 50 and 500 KB (carried as JSON text in an
// "archive" member, as the log-in and upload records carry them) and a 30-event activity list.

#include "net/api/MyHttpClient.h"
#include "net/api/ProtoArchive.h"
#include "net/api/RequestJson.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

namespace {

// An archive-like JSON text of about `bytes`: level records with scores, stars and times, props
// and a few texts, drawn from a fixed seed so each run packs the same bytes.
std::string archiveText(std::size_t bytes) {
    std::mt19937 random(7);
    nlohmann::json archive = {{"UserId", "u-1234567890"}, {"ORRD", 1700000000}, {"Gold", 12345}};
    nlohmann::json levels = nlohmann::json::array();
    for (int id = 1, size = 0; static_cast<std::size_t>(size) < bytes; ++id) {
        nlohmann::json level = {{"LevelId", id},
                                {"Score", random() % 200000},
                                {"Star", random() % 4},
                                {"PlayTimes", random() % 30},
                                {"LastPlayTs", 1700000000 + random() % 10000000},
                                {"Props", {{"Prop_1", random() % 9}, {"Prop_3", random() % 9}}}};
        size += static_cast<int>(level.dump().size()) + 1;
        levels.push_back(std::move(level));
    }
    archive["Levels"] = std::move(levels);
    return archive.dump();
}

std::string activityListText() {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 30; ++i) {
        list.push_back({{"event_id", 100 + i},
                        {"cycling", i % 3},
                        {"start_ts", 1700000000 + i * 3600},
                        {"end_ts", 1700600000 + i * 3600},
                        {"limit_level", 20 + i},
                        {"left_time", 86400 - i * 60},
                        {"config", {{"awards", "Gold=100+Prop_1=2"}, {"target", 50 + i}}}});
    }
    return nlohmann::json({{"status", 0}, {"activity_list", list}}).dump();
}

void BM_EnvelopeEncode(benchmark::State& state, const std::string& json) {
    for (auto _ : state) benchmark::DoNotOptimize(m3::MyHttpClient::EnvelopeBody(json));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

// The body of an upload as the transport makes it before each attempt: the record's JSON, its
// text and the envelope around it.
void BM_EnvelopeEncodeUploadRecord(benchmark::State& state, const std::string& archive) {
    m3::Proto_UploadArchiveReq record;
    record.archive = archive;
    for (auto _ : state)
        benchmark::DoNotOptimize(m3::MyHttpClient::EnvelopeBody(m3::RequestJson::Dump(record.ToJson())));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.archive.size()));
}

void BM_EnvelopeOpen(benchmark::State& state, const std::string& json) {
    const std::string reply = m3::MyHttpClient::GZipCompressString(json);
    for (auto _ : state) {
        auto record = m3::MyHttpClient::OpenReply(reply, m3::ResponseTypes::Base());
        if (!record) state.SkipWithError(record.error().c_str());
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

// A record with the common header's members and the archive text beside them.
std::string carrying(const std::string& archive) {
    nlohmann::json json = {{"status", 0},           {"Priority", 2},         {"user_id", "u-1234567890"},
                           {"device_id", "0f3a9c"}, {"client_time", 1e9},    {"packagename", "com.game"},
                           {"appversion", "1.0.0"}, {"platform", "android"}, {"timezone_offset", 28800},
                           {"archive", archive}};
    return json.dump();
}

const std::string& archive50() {
    static const std::string text = carrying(archiveText(50 * 1024));
    return text;
}
const std::string& archive500() {
    static const std::string text = carrying(archiveText(500 * 1024));
    return text;
}
const std::string& plainArchive50() {
    static const std::string text = archiveText(50 * 1024);
    return text;
}
const std::string& plainArchive500() {
    static const std::string text = archiveText(500 * 1024);
    return text;
}
const std::string& events30() {
    static const std::string text = activityListText();
    return text;
}

BENCHMARK_CAPTURE(BM_EnvelopeEncode, Archive50KB, archive50())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnvelopeEncode, Archive500KB, archive500())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnvelopeEncode, ActivityList30, events30())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnvelopeEncodeUploadRecord, Archive50KB, plainArchive50())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnvelopeEncodeUploadRecord, Archive500KB, plainArchive500())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnvelopeOpen, Archive50KB, archive50())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnvelopeOpen, Archive500KB, archive500())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnvelopeOpen, ActivityList30, events30())->Unit(benchmark::kMillisecond);

}  // namespace
