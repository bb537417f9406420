#include "tools/m3server/AdvertEndpoints.h"
#include "tools/m3server/tests/ServicesClientKit.h"

#include "net/api/HttpWrapper.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace m3 {
namespace http_wrapper_ads_award_test {

using test::kDayOneMs;
using test::ServicesClientTest;

constexpr std::int64_t kDayMs = 86'400'000;

class HttpWrapperAdsAwardTest : public ServicesClientTest {
protected:
    void withFreeGift() {
        loggedIn();
        ASSERT_TRUE(waitFor([&] { return wrapper->FreeGiftAds != nullptr && client->QueueCount() == 0; }));
    }
    // One award asked over HTTPS: the server's answer, and what the caller was given (none: not called).
    struct Asked {
        std::optional<std::int32_t> status;
        std::optional<std::string> granted;
        std::vector<std::string> synced;  // ids the award sync reported after it
    };
    Asked ask(const std::string& action) {
        Asked out;
        const std::uint64_t since = mark();
        const std::size_t handled = logCount("RequestAdsAwardGet: status");
        wrapper->RequestAdsAwardGet(action, [&](const std::string& award) { out.granted = award; });
        EXPECT_TRUE(waitFor([&] { return logCount("RequestAdsAwardGet: status") == handled + 1; }));
        const std::vector<GameServerRequest> answered = served("video_award", since);
        if (!answered.empty()) out.status = answered.front().Status;
        // A grant reports its id to the award sync.
        if (out.granted) {
            EXPECT_TRUE(waitFor([&] { return !served("sync_award_payback", since).empty(); }));
        }
        for (const GameServerRequest& sync : served("sync_award_payback", since)) {
            const auto list = sync.Request.find("clist");
            if (list == sync.Request.end() || !list->is_array()) continue;
            for (const auto& entry : *list)
                if (entry.contains("id") && entry["id"].is_string()) out.synced.push_back(entry["id"]);
        }
        return out;
    }
    std::int32_t gold() const { return player->GetUserData().Gold; }
};

// The sample's five gold adverts a day are each paid once with a fresh award id, the free gift's
// counts taken from the answer; the sixth is refused by the server's own count (the device's count
// set back changes nothing) and pays nothing; the next server day pays again.
TEST_F(HttpWrapperAdsAwardTest, GoldAdvertsArePaidOnceEachUpToTheServersDailyLimit) {
    withFreeGift();
    std::set<std::string> ids;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::int32_t before = gold();
        const Asked asked = ask("get_gold");
        EXPECT_EQ(asked.status, std::optional<std::int32_t>(0));
        EXPECT_EQ(asked.granted, std::optional<std::string>("Gold=20"));
        EXPECT_EQ(gold(), before + 20);
        EXPECT_EQ(wrapper->FreeGiftAds->count_video_gold, n);
        EXPECT_EQ(wrapper->FreeGiftAds->limit_video_gold, 5)
            << "the limit is the event list's, not the answer's";
        EXPECT_EQ(wrapper->FreeGiftAds->time_to_next_reset, 14 * 3600);
        ASSERT_FALSE(asked.synced.empty());
        EXPECT_TRUE(HttpWrapper::IsGrantedAwardId(asked.synced.back()));
        EXPECT_TRUE(ids.insert(asked.synced.back()).second) << "a fresh id";
    }
    EXPECT_EQ(ids.size(), 5U) << "every award has its own id";

    wrapper->FreeGiftAds->count_video_gold = 0;
    const std::int32_t paid = gold();
    const Asked over = ask("get_gold");
    EXPECT_EQ(over.status, std::optional<std::int32_t>(kVideoAwardOverLimit));
    EXPECT_FALSE(over.granted.has_value());
    EXPECT_TRUE(over.synced.empty());
    EXPECT_EQ(gold(), paid);
    EXPECT_EQ(wrapper->FreeGiftAds->count_video_gold, 0) << "a refusal changes nothing";

    setNow(kDayOneMs + kDayMs + 3600 * 1000);
    const Asked next = ask("get_gold");
    EXPECT_EQ(next.status, std::optional<std::int32_t>(0));
    EXPECT_EQ(gold(), paid + 20);
    EXPECT_EQ(wrapper->FreeGiftAds->count_video_gold, 1);
}

// An answer that comes again (a replay, a retried request) pays nothing more; one with no award id
// pays nothing at all.
TEST_F(HttpWrapperAdsAwardTest, AnAnswerGivenAgainOrWithoutAnAwardIdPaysNothing) {
    withFreeGift();
    Proto_AdsAwardResp resp;
    resp.status = 0;
    resp.award_video_get_gold = "Gold=20";
    resp.count_video_gold = 1;
    resp.ap_id = "ap-replayed";
    int calls = 0;
    const std::int32_t before = gold();
    wrapper->OnAdsAwardResp(resp, "get_gold", [&](const std::string&) { ++calls; });
    wrapper->OnAdsAwardResp(resp, "get_gold", [&](const std::string&) { ++calls; });
    EXPECT_EQ(gold(), before + 20);
    EXPECT_EQ(calls, 1);
    resp.ap_id = "";
    resp.count_video_gold = 4;
    wrapper->OnAdsAwardResp(resp, "get_gold", [&](const std::string&) { ++calls; });
    EXPECT_EQ(gold(), before + 20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(wrapper->FreeGiftAds->count_video_gold, 1);
}

// Energy adverts are spaced by the event's cool-down on the server's clock; an unknown action is
// refused and grants nothing.
TEST_F(HttpWrapperAdsAwardTest, EnergyAdvertsWaitTheCoolDownAndAnUnknownActionGetsNothing) {
    withFreeGift();
    struct Case {
        const char* name;
        const char* action;
        std::int64_t afterSeconds;  // from the test's start
        std::int32_t status;
    };
    const Case cases[] = {{"first energy", "get_energy", 0, 0},
                          {"within the cool-down", "get_energy", 299, kVideoAwardOverLimit},
                          {"cool-down over", "get_energy", 300, 0},
                          {"unknown action", "get_lives", 900, kVideoAwardBadAsk},
                          {"empty action", "", 900, kVideoAwardBadAsk}};
    const std::int64_t start = kDayOneMs + 10 * 3600 * 1000;
    int granted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNow(start + c.afterSeconds * 1000);
        const Asked asked = ask(c.action);
        EXPECT_EQ(asked.status, std::optional<std::int32_t>(c.status));
        EXPECT_EQ(asked.granted.has_value(), c.status == 0);
        if (asked.granted) {
            EXPECT_EQ(*asked.granted, "Energy=1");
        }
        granted += c.status == 0;
        EXPECT_EQ(wrapper->FreeGiftAds->count_video_energy, granted);
        EXPECT_EQ(wrapper->FreeGiftAds->count_video_gold, 0);
    }
}

}  // namespace http_wrapper_ads_award_test
}  // namespace m3
