#pragma once

// MyHttpClient: the game's transport. Before each attempt it fills the request's header afresh
// and wraps the record in the envelope {"payload": TEXT}, TEXT being the request JSON gzipped,
// in Base64 with "+", "/" and "=" written ".", "{" and "}"; after each attempt it opens the
// reply the same way and reads it into the reply type its sender asked for. A 200 whose body
// does not open is a failed attempt like any other: the transport asks this client, as its
// judge, before the attempt counts. Logs carry ids, results, sizes and
// statuses, never a body. Main thread, apart from the encoding on a worker.

#include "net/api/ReplyBodyJudge.h"

#include "core/app/HttpClient.h"

#include "platform/base/Result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace m3 {

class ProtoReqBase;
class ServerClientServices;

class MyHttpClient : public HttpClient, public IReplyBodyJudge {
public:
    static constexpr std::size_t kMaxReplyBytes = std::size_t{8} << 20;    // a reply's text
    static constexpr std::size_t kMaxOpenedBytes = std::size_t{16} << 20;  // a reply's JSON, unpacked
    static constexpr float kLoadingDelaySeconds = 0.5F;

    MyHttpClient() { SetReplyBodyJudge(this); }

    // ---- The codec ----
    // Empty text gives empty text both ways. Opening fails on a text that is not the Base64 of
    // one whole gzip stream that passes its check, or that unpacks to more than kMaxOpenedBytes.
    static std::string GZipCompressString(std::string_view text);
    static plat::Result<std::string> GZipDecompressString(std::string_view text);
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> bytes);
    static plat::Result<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> bytes,
                                                              std::size_t maxBytes = kMaxOpenedBytes);
    // The body of a request: the envelope around the encoded JSON text.
    static std::string EnvelopeBody(std::string_view requestJson);

    // A reply text read into `type`: quotes dropped, opened, parsed. Fails (with the reason, never
    // the text) on an empty or oversized text, a text that does not open, JSON that is not an
    // object, a "status" that is not a 32-bit integer or null, or members of the wrong types.
    // A reply without "status", or with "status": null, holds -1.
    static plat::Result<std::shared_ptr<ProtoResponseBase>> OpenReply(std::string_view text,
                                                                      const ResponseTypeInfo& type);

    // Borrowed; null: no spinner and no tips page.
    void SetServices(ServerClientServices* services) { services_ = services; }
    // The address of a request id, asked when a message has none (the server client's map).
    void SetUrlLookup(std::function<std::string(std::string_view)> lookup) { urlLookup_ = std::move(lookup); }

    // The record a message was made from, so each attempt fills its header afresh; held while
    // the message lives. A message without one (restored from the cache) sends its stored JSON.
    void AttachRecord(const MsgPtr& msg, std::shared_ptr<ProtoReqBase> record);
    std::shared_ptr<ProtoReqBase> RecordOf(const HttpRequestMsg& msg) const;

    bool AcceptReplyBody(HttpRequestMsg& msg) override;

protected:
    plat::Task HandleOnRequestStart(MsgPtr msg) override;
    void HandleOnRequestComplete(MsgPtr msg) override;

private:
    void Failed(const MsgPtr& msg);

    ServerClientServices* services_ = nullptr;
    std::function<std::string(std::string_view)> urlLookup_;
    std::unordered_map<const HttpRequestMsg*, std::shared_ptr<ProtoResponseBase>> opened_;
    struct HeldRecord {
        std::weak_ptr<HttpRequestMsg> msg;
        std::shared_ptr<ProtoReqBase> record;
    };
    std::unordered_map<const HttpRequestMsg*, HeldRecord> records_;
};

}  // namespace m3
