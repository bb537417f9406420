#include "tools/m3server/AdvertEndpoints.h"

#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/ServiceStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace m3 {

namespace {

using json = nlohmann::json;

std::int64_t integer(const json& event, const char* name) {
    const auto found = event.find(name);
    return found != event.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

std::string text(const json& event, const char* name) {
    const auto found = event.find(name);
    return found != event.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

EndpointReply VideoAward(const EndpointCall& call) {
    constexpr std::int64_t kDaySeconds = 86'400;
    const std::int64_t now = call.NowMs / 1000;
    const std::int64_t today = now / kDaySeconds;
    const auto refused = [](int status) {
        return EndpointReply::Answer({{"status", status}, {"ap_id", ""}});
    };
    if (call.Services == nullptr || call.Account == nullptr)
        return EndpointReply::Refuse(503, "no service store");
    const auto action = TextMember(call.Request, "action");
    if (!action) return EndpointReply::Refuse(400, "action is not a text");
    const bool gold = *action == "get_gold";
    if (!gold && *action != "get_energy") return refused(kVideoAwardBadAsk);
    std::string error;
    const std::optional<json> list = ServedActivities(call, error);
    if (!list) return EndpointReply::Refuse(500, error);
    const json* gift = FindServedEvent(*list, kFreeGiftEventId);
    if (gift == nullptr || !gift->is_object()) return refused(kVideoAwardNoEvent);
    const std::string award = text(*gift, gold ? "award_video_get_gold" : "award_video_get_energy");
    if (award.empty()) return refused(kVideoAwardBadAsk);
    const std::int64_t limit = integer(*gift, "limit_video_gold");
    const std::int64_t coolDown = integer(*gift, "cd_video_energy");
    const auto taken =
        call.Services->TakeVideoAward(call.Account->UserId, today, gold, now, [&](const VideoAwardDay& day) {
            if (gold) return day.Gold < limit;
            return coolDown <= 0 || day.LastEnergy == 0 || now - day.LastEnergy >= coolDown;
        });
    if (!taken) return EndpointReply::StoreFailed();
    if (!taken.value()) return refused(kVideoAwardOverLimit);
    const std::string apId = ServiceStore::NewId();
    if (apId.empty()) return EndpointReply::StoreFailed();
    const VideoAwardDay& counts = *taken.value();
    return EndpointReply::Answer({{"status", 0},
                                  {"count_video_gold", counts.Gold},
                                  {"count_video_energy", counts.Energy},
                                  {"gift_package_received", integer(*gift, "gift_package_received")},
                                  {"limit_gift_package", integer(*gift, "limit_gift_package")},
                                  {"gift_package_content", text(*gift, "gift_package_content")},
                                  {"time_to_next_reset", (today + 1) * kDaySeconds - now},
                                  {"cd_video_energy", coolDown},
                                  {"award_video_get_energy", text(*gift, "award_video_get_energy")},
                                  {"award_video_get_gold", text(*gift, "award_video_get_gold")},
                                  {"ap_id", "ap-" + apId}});
}

}  // namespace m3
