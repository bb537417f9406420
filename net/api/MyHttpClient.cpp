/*
 * Packs JSON requests as gzip, then as Base64-like text inside a small JSON envelope, and opens
 * replies by the reverse steps into typed records. HandleOnRequestStart picks the request's
 * content and fills the message's body, leaving the packing to RunWork. When a reply comes,
 * AcceptReplyBody must judge it first: it parks the opened record in opened_, from where
 * HandleOnRequestComplete takes it and delivers it. A failed request, or one with no parked
 * record, goes through Failed and delivers null. Both records_ and opened_ are keyed by the
 * message's address.
 */
#include "net/api/MyHttpClient.h"

#include "net/api/ProtoReqBase.h"
#include "net/api/ReplyJson.h"
#include "net/api/RequestJson.h"
#include "net/api/ServerClientServices.h"

#include "core/log/LogUtil.h"

#include "platform/loop/Task.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

namespace m3 {

namespace {

// The envelope's alphabet: Base64's, with "+" and "/" written "." and "{"; "=" pads as "}".
constexpr std::string_view kEnvelopeAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.{";
constexpr char kEnvelopePad = '}';

// Four characters for every three bytes begun: 0 bytes need 0, 1 to 3 need 4, and 4 need 8.
std::size_t encodedSize(std::size_t bytes) {
    return (bytes + 2) / 3 * 4;
}

// Writes the envelope's Base64 of the bytes at `out`, which holds encodedSize(bytes) characters:
// one pass, no appends.
void encodeInto(std::span<const std::uint8_t> bytes, char* out) {
    const char* alphabet = kEnvelopeAlphabet.data();
    const std::uint8_t* in = bytes.data();
    // The loop takes only full groups of three; the one or two bytes left over are padded below.
    const std::size_t whole = bytes.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3, out += 4) {
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        out[0] = alphabet[(v >> 18) & 63];
        out[1] = alphabet[(v >> 12) & 63];
        out[2] = alphabet[(v >> 6) & 63];
        out[3] = alphabet[v & 63];
    }
    const std::size_t left = bytes.size() - whole;
    if (left == 0) return;
    // One byte left gives two characters and two pads, two bytes give three and one. The single
    // byte 0x4D splits into 19 and 16, which is written "TQ}}".
    std::uint32_t v = std::uint32_t{in[whole]} << 16;
    if (left == 2) v |= std::uint32_t{in[whole + 1]} << 8;
    out[0] = alphabet[(v >> 18) & 63];
    out[1] = alphabet[(v >> 12) & 63];
    out[2] = left == 2 ? alphabet[(v >> 6) & 63] : kEnvelopePad;
    out[3] = kEnvelopePad;
}

// The value of one character of the envelope's alphabet, -1 for any other.
constexpr std::array<int, 256> decodeTable() {
    std::array<int, 256> table{};
    for (int& v : table) v = -1;
    // The cast matters where char is signed: a negative character would index before the table.
    // decodeText casts the same way when it looks up.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kEnvelopeAlphabet[i])] = i;
    return table;
}

plat::Result<std::vector<std::uint8_t>> decodeText(std::string_view text) {
    static constexpr std::array<int, 256> table = decodeTable();
    // Whole groups of four are a precondition of the loop below, which reads text[i + 3] without a
    // check of its own.
    if (text.size() % 4 != 0) return plat::makeError("not Base64: length " + std::to_string(text.size()));
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '}') ++pad;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        const bool last = i + 4 == text.size();
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // A pad is accepted only in the last group and only in the places counted above.
            // Elsewhere "}" has no value in the table and is refused, so "}}}}" fails at its first
            // character.
            if (last && c == '}' && k >= 4 - pad) {
                v <<= 6;
                continue;
            }
            const int d = table[static_cast<unsigned char>(c)];
            if (d < 0) return plat::makeError("not Base64: character at " + std::to_string(i + k));
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // v holds 24 bits and each cast keeps the low 8. Two pads yield one byte and one pad
        // yields two, so "TQ}}" gives back 0x4D alone.
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (!last || pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (!last || pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr int kGzipWindowBits = 15 + 16;  // zlib's marker for a gzip wrapper

}  // namespace

// Returns an empty vector on failure. That cannot be mistaken for a result, since even empty input
// packs to a gzip header and trailer.
std::vector<std::uint8_t> MyHttpClient::Compress(std::span<const std::uint8_t> bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    // deflateBound is the most the stream can need, so the single deflate call with Z_FINISH has
    // room to end it. The buffer is cut to the real size afterwards.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (code != Z_STREAM_END) return {};
    return out;
}

plat::Result<std::vector<std::uint8_t>> MyHttpClient::Decompress(std::span<const std::uint8_t> bytes,
                                                                 std::size_t maxBytes) {
    if (bytes.empty()) return std::vector<std::uint8_t>{};
    // zlib counts input in uInt, so a larger size would be cut short by the cast below.
    if (bytes.size() > std::numeric_limits<uInt>::max()) return plat::makeError("gzip: input too large");
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return plat::makeError("gzip: no inflater");
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::vector<std::uint8_t> out;
    // The trailer's size (modulo 2^32) saves the copies of a growing buffer; a false one costs
    // at most the cap.
    if (bytes.size() >= 18) {
        // The last four bytes are the unpacked size, low byte first: 00 01 00 00 reads as 256.
        // Eighteen bytes are the 10 of a gzip header and the 8 of its trailer.
        const std::size_t n = bytes.size();
        const std::size_t told = std::size_t{bytes[n - 4]} | std::size_t{bytes[n - 3]} << 8 |
                                 std::size_t{bytes[n - 2]} << 16 | std::size_t{bytes[n - 1]} << 24;
        out.reserve(std::min(told, maxBytes));
    }
    std::array<std::uint8_t, 16384> block{};
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        stream.next_out = block.data();
        stream.avail_out = static_cast<uInt>(block.size());
        code = inflate(&stream, Z_NO_FLUSH);
        // Any other code leaves the loop and is reported as a damaged stream after inflateEnd has
        // run.
        if (code != Z_OK && code != Z_STREAM_END) break;
        const std::size_t produced = block.size() - stream.avail_out;
        // Checked before the block is appended, so the output never passes maxBytes, whatever the
        // trailer claims. This return leaves the loop early and so has to free the inflater
        // itself.
        if (out.size() + produced > maxBytes) {
            inflateEnd(&stream);
            return plat::makeError("gzip: unpacks to more than " + std::to_string(maxBytes) + " bytes");
        }
        out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(produced));
        // No progress with input left means the stream ends early.
        if (code == Z_OK && produced == 0 && stream.avail_in == 0) {
            code = Z_BUF_ERROR;
            break;
        }
    }
    // Input left after the stream's end is an error, which also refuses a second gzip member
    // joined to the first.
    const bool trailing = stream.avail_in != 0;
    inflateEnd(&stream);
    if (code != Z_STREAM_END) return plat::makeError("gzip: truncated or damaged stream");
    if (trailing) return plat::makeError("gzip: bytes after the stream");
    return out;
}

std::string MyHttpClient::GZipCompressString(std::string_view text) {
    // Empty text stays empty both here and in GZipDecompressString, so the two remain inverses. A
    // failed Compress also ends as empty text.
    if (text.empty()) return {};
    const std::vector<std::uint8_t> packed = Compress(bytesOf(text));
    std::string out(encodedSize(packed.size()), '\0');
    encodeInto(packed, out.data());
    return out;
}

plat::Result<std::string> MyHttpClient::GZipDecompressString(std::string_view text) {
    if (text.empty()) return std::string();
    auto packed = decodeText(text);
    if (!packed) return plat::makeError(packed.error());
    auto bytes = Decompress(packed.value());
    if (!bytes) return plat::makeError(bytes.error());
    return std::string(bytes.value().begin(), bytes.value().end());
}

std::string MyHttpClient::EnvelopeBody(std::string_view requestJson) {
    // The encoded text holds no character that JSON escapes, so the envelope is written around it
    // as is, the text encoded straight into its place.
    constexpr std::string_view head = "{\"payload\":\"";
    // With 30 packed bytes the body is 12 characters of head, 40 of encoded text and 2 of tail, 54
    // in all. An empty request, or one that fails to compress, leaves the payload empty.
    constexpr std::string_view tail = "\"}";
    const std::vector<std::uint8_t> packed =
        requestJson.empty() ? std::vector<std::uint8_t>{} : Compress(bytesOf(requestJson));
    const std::size_t encoded = encodedSize(packed.size());
    std::string body(head.size() + encoded + tail.size(), '\0');
    head.copy(body.data(), head.size());
    encodeInto(packed, body.data() + head.size());
    tail.copy(body.data() + head.size() + encoded, tail.size());
    return body;
}

// Turns each fault in the reply into an error result, from its size through to its shape. The size
// is tested first, before anything is copied or unpacked.
plat::Result<std::shared_ptr<ProtoResponseBase>> MyHttpClient::OpenReply(std::string_view text,
                                                                         const ResponseTypeInfo& type) {
    if (text.size() > kMaxReplyBytes)
        return plat::makeError("reply larger than " + std::to_string(kMaxReplyBytes));
    // The server may send the text bare or as a JSON string; only the quoted form is copied.
    std::string bare;
    std::string_view code = text;
    // Quotes are dropped wherever they stand. None belongs to the envelope's alphabet, so no data
    // is lost. The view then points into bare, which has to outlive it.
    if (text.find('"') != std::string_view::npos) {
        bare.reserve(text.size());
        std::copy_if(text.begin(), text.end(), std::back_inserter(bare), [](char c) { return c != '"'; });
        code = bare;
    }
    if (code.empty()) return plat::makeError("empty reply");
    auto opened = GZipDecompressString(code);
    if (!opened) return plat::makeError(opened.error());
    const std::string& plain = opened.value();
    if (plain.empty()) return plat::makeError("reply opens to nothing");
    const nlohmann::json json = ReplyJson::Parse(plain);
    if (json.is_discarded()) return plat::makeError("reply is not JSON");
    if (!json.is_object()) return plat::makeError("reply is not a JSON object");
    // Kept when the reply has no status or a null one, so callers can tell that from a status of
    // 0.
    std::int32_t status = kNoReplyStatus;
    if (const auto found = json.find("status"); found != json.end() && !found->is_null()) {
        if (!found->is_number_integer()) return plat::makeError("reply status is not an integer");
        // Unsigned values are compared as such, because one above the int64 range would turn
        // negative when read as signed. 2147483647 and -1 pass, 2147483648 is refused.
        const bool fits =
            found->is_number_unsigned()
                ? found->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                : found->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      found->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) return plat::makeError("reply status out of range");
        status = found->get<std::int32_t>();
    }
    std::shared_ptr<ProtoResponseBase> record;
    try {
        // A type without a decoder leaves the record null, which ends in the same error as a
        // decoder that gives up.
        if (type.decode) record = type.decode(json);
    } catch (const std::exception&) {
        record = nullptr;  // a reader's own failure is a reply of the wrong shape, never a crash
    }
    if (!record) return plat::makeError("reply does not read as " + type.name);
    // Set after decoding, so the checked status replaces whatever the decoder left in that field.
    record->status = status;
    return record;
}

void MyHttpClient::AttachRecord(const MsgPtr& msg, std::shared_ptr<ProtoReqBase> record) {
    if (!msg) return;
    // The map holds messages weakly and does not keep them alive. Entries of dead messages are
    // swept at each attach, so they do not pile up.
    std::erase_if(records_, [](const auto& entry) { return entry.second.msg.expired(); });
    records_[msg.get()] = HeldRecord{msg, std::move(record)};
}

std::shared_ptr<ProtoReqBase> MyHttpClient::RecordOf(const HttpRequestMsg& msg) const {
    const auto found = records_.find(&msg);
    if (found == records_.end()) return nullptr;
    // A new message can be given the address of a dead one. The lock yields null for the dead one,
    // so its record is not handed to the newcomer.
    const MsgPtr held = found->second.msg.lock();
    return held.get() == &msg ? found->second.record : nullptr;
}

bool MyHttpClient::AcceptReplyBody(HttpRequestMsg& msg) {
    // Without a type of its own, the message's reply is read as the base response.
    const ResponseTypeInfo& type = msg.ResponseType != nullptr ? *msg.ResponseType : ResponseTypes::Base();
    auto record = OpenReply(msg.ResponseStr, type);
    if (!record) {
        // Removes a record left by an earlier reply to the same message, so
        // HandleOnRequestComplete cannot deliver a stale one.
        opened_.erase(&msg);
        LogUtil::LogError("HandleOnRequestComplete error, ProtoId = " + msg.ProtoId +
                          ", reply size = " + std::to_string(msg.ResponseStr.size()) + ", " + record.error());
        return false;
    }
    opened_[&msg] = std::move(record).value();
    return true;
}

// A coroutine: msg is taken by value so that the message lives through the wait for the packing.
// The content comes from the cached request first, then the attached record, then RequestData, and
// last the plain string.
plat::Task MyHttpClient::HandleOnRequestStart(MsgPtr msg) {
    if (msg->IsShowLoading && services_ != nullptr) services_->ShowCircleLoading(kLoadingDelaySeconds);
    std::optional<nlohmann::json> request;
    const std::shared_ptr<ProtoReqBase> record = RecordOf(*msg);
    if (msg->IsCached && msg->RequestData) {
        // A stored request keeps the header it was made with; only the player id and the
        // personal members it was stored without are filled at sending.
        request = *msg->RequestData;
        if (const ProtoHeaderSource* source = ProtoHeaderSource::Current())
            ProtoReqBase::RefillPersonalMembers(*request, source->Read());
    } else if (record) {
        // Reloaded just before writing, so the request carries the basic info of the moment it is
        // sent, not of when it was made.
        record->ReloadBasicInfo();
        request = record->ToJson();
    } else if (msg->RequestData) {
        request = *msg->RequestData;
    }
    // The lookup only fills a missing address; one set by the caller stays.
    if (msg->Url.empty() && urlLookup_) msg->Url = urlLookup_(msg->ProtoId);

    // The body and the flag are shared with the callbacks given to RunWork, so both remain valid
    // even if this coroutine is destroyed before the work ends.
    auto body = std::make_shared<std::string>();
    auto done = std::make_shared<bool>(false);
    if (request) {
        RunWork([body, json = std::move(*request)] { *body = EnvelopeBody(RequestJson::Dump(json)); },
                [done] { *done = true; });
        const bool* finished = done.get();
        // The body may be read only once the flag is set, since until then the work may still be
        // writing it.
        co_await plat::until([finished] { return *finished; });
    } else if (msg->RequestDataStr && !msg->RequestDataStr->empty()) {
        *body = *msg->RequestDataStr;
    } else {
        // Only logged: the message goes on with an empty body.
        LogUtil::LogError("MyHttpClient,HandleOnRequestStart error,Request content is empty!");
    }
    msg->RequestDatas.assign(body->begin(), body->end());
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("ProtoId = {0},requestMsg.State = {1},RequestUrl = {2},size = {3}", msg->ProtoId,
                           m3::ToString(msg->ResultCode), msg->Url, msg->RequestDatas.size());
}

void MyHttpClient::HandleOnRequestComplete(MsgPtr msg) {
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("ProtoId = {0},ResultCode = {1},size = {2}", msg->ProtoId,
                           m3::ToString(msg->ResultCode), msg->ResponseStr.size());
    // Closed before any branch, so success and failure alike end the spinner that
    // HandleOnRequestStart opened.
    if (msg->IsShowLoading && services_ != nullptr) services_->CloseCircleLoading();
    if (msg->ResultCode != EHttpRequestResult::Success) {
        // A message that did not succeed may still have a parked record; it is dropped, since
        // Failed delivers null.
        opened_.erase(msg.get());
        Failed(msg);
        return;
    }
    const auto found = opened_.find(msg.get());
    if (found == opened_.end()) {
        // Only a transport that skipped its judge gets here: no record to give.
        LogUtil::LogError("HandleOnRequestComplete error, ProtoId = " + msg->ProtoId + ", reply not judged");
        msg->ResultCode = EHttpRequestResult::Failed;
        Failed(msg);
        return;
    }
    std::shared_ptr<ProtoResponseBase> record = std::move(found->second);
    // Taken out before Deliver, so a record is handed over once and the map no longer holds it
    // when the receiver runs.
    opened_.erase(found);
    // A status other than 0 is logged but still delivered as a success of the transport; the
    // receiver has to read the status itself.
    if (record->status != 0)
        LogUtil::LogFormat("消息返回错误,ProtoId = {0},status = {1}", msg->ProtoId, record->status);
    record->RequestResult = msg->ResultCode;
    Deliver(msg, std::move(record));
}

void MyHttpClient::Failed(const MsgPtr& msg) {
    if (msg->IsShowDefaultRequestFailedTips && services_ != nullptr) {
        services_->OpenNoNetTips(
            "quest_net_fail",
            msg->ResultCode == EHttpRequestResult::TimeOut ? "common_timed_out" : "quest_net_text",
            "common_ok", msg->HandleRequestFailedTipsConfirm);
    }
    // Delivered even without tips, so the receiver learns of the failure from a null record.
    Deliver(msg, nullptr);
}

}  // namespace m3
