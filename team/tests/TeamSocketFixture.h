/*
 * Lets tests drive a WebSocketWrapper by hand, with no network and no real waiting. Time moves
 * when a test advances the virtual clock and calls Update, through frame() or run(), while
 * answer() delivers a frame and updates without moving the clock. The wrapper's effects land in
 * two recorders, the host and the team state, whose public fields tests read, preset and clear. A
 * test opens the link and logs in first, then sends requests and feeds answers.
 */
#pragma once

// TeamSocketFixture: a WebSocketWrapper on a virtual clock with fake sockets, a host that records
// what the socket layer shows, publishes and stores, and the recording team state.

#include "team/net/RecordingTeamState.h"
#include "team/net/WebSocketWrapper.h"

#include "platform/net/FakeWebSocket.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

namespace m3::team::test {

// Stands in for the application around the socket layer. Calls are appended to public lists or
// counters, and the answers to queries come from plain fields a test can change at any point. The
// stores behind setChatIndex, storedUsedLives and storedLives are inherited from TeamSocketHost.
class RecordingHost : public TeamSocketHost {
public:
    explicit RecordingHost(plat::VirtualClock& clock) : clock_(clock) {}

    double Now() const override { return clock_.realSeconds(); }
    // Whole seconds, with the fraction cut off: after 12.95 virtual seconds this gives 1700000012.
    std::int64_t UnixSeconds() const override {
        return 1700000000 + static_cast<std::int64_t>(clock_.realSeconds());
    }
    // Ownership of the socket goes to the caller, so the raw pointer kept here dangles once the
    // wrapper drops that socket. The journal is shared and outlives it, which lets tests read what
    // an earlier connection sent.
    std::unique_ptr<plat::IWebSocketClient> CreateSocket(const std::string& url) override {
        auto fake = std::make_unique<plat::FakeWebSocket>(url);
        sockets.push_back(fake.get());
        journals.push_back(fake->journal());
        return fake;
    }
    void Log(bool error, const std::string& line) override { logs.push_back((error ? "E " : "I ") + line); }
    bool LogFrames() const override { return logFrames; }
    // Names and payloads share an index, so a test that wants to pair them has to clear both lists
    // together.
    void Publish(std::string_view name, std::any payload) override {
        published.emplace_back(name);
        payloads.push_back(std::move(payload));
    }
    bool IsSceneLoading() const override { return loading; }
    bool IsHttpLoggedIn() const override { return httpLoggedIn; }
    std::string PlayerId() const override { return "u-1"; }
    std::string PlayerName() const override { return playerName; }
    std::int32_t EndlessScore() const override { return endlessScore; }
    std::string StoredSocialId() const override { return socialId; }
    void OpenAccountClashPage() override { ++clashPages; }
    void ShowFloatTip(const std::string& key) override { tips.push_back(key); }
    // Keeps the middle argument alone; the other two texts of the box cannot be checked through
    // this recorder.
    void ShowNoticeBox(const std::string&, const std::string& text, const std::string&) override {
        notices.push_back(text);
    }
    void RequestGetEmail() override { ++mailRequests; }
    // Amounts add up, while the source is overwritten and so shows the last payment.
    void AddGold(std::int32_t amount, std::int32_t source) override {
        gold += amount;
        goldSource = source;
    }
    void GrantAward(const std::string& award, const std::string& boxId) override {
        awards.push_back(boxId + " " + award);
    }
    void RecordSundryEvent(std::int32_t id) override { sundry.push_back(id); }

    std::size_t CountPublished(const std::string& name) const {
        return static_cast<std::size_t>(std::count(published.begin(), published.end(), name));
    }
    // Matches a fragment anywhere in a line, including the "E " or "I " prefix that Log puts in
    // front.
    bool Logged(const std::string& fragment) const {
        return std::any_of(logs.begin(), logs.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    void setChatIndex(std::int32_t index) { chatIndex_ = index; }
    const std::vector<std::string>& storedUsedLives() const { return usedLives_; }
    const EnergyListData& storedLives() const { return energyList_; }
    void storeLives(EnergyListData list) { energyList_ = std::move(list); }

    std::vector<plat::FakeWebSocket*> sockets;  // only the newest may still be alive
    std::vector<std::shared_ptr<const plat::FakeWebSocket::Journal>> journals;
    std::vector<std::string> logs;
    std::vector<std::string> published;
    std::vector<std::any> payloads;
    std::vector<std::string> tips;
    std::vector<std::string> notices;
    std::vector<std::string> awards;
    std::vector<std::int32_t> sundry;
    std::string playerName = "Me";
    std::string socialId;
    std::int32_t endlessScore = 0;
    int clashPages = 0;
    int mailRequests = 0;
    std::int32_t gold = 0;
    std::int32_t goldSource = 0;
    bool loading = false;
    bool httpLoggedIn = true;
    bool logFrames = false;

private:
    plat::VirtualClock& clock_;
};

class TeamSocketFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.05;

    // The team member id is "me" while the host's PlayerId is "u-1", so a test can tell which of
    // the two ids a frame carries.
    TeamSocketFixture() : host(clock), wrapper(host, team) {
        team.myMemberId = "me";
        wrapper.WebSocketUrl = "wss://team.test/team";
    }

    // The newest socket. One must have been created already, since back() on an empty list is
    // undefined.
    plat::FakeWebSocket& socket() { return *host.sockets.back(); }
    // Frames of kFrame seconds until `seconds` have passed.
    void run(double seconds) {
        // Adding a half before the cast rounds to the nearest frame. 10.5 / 0.05 may come out just
        // under 210, and plain truncation would then run 209 frames.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) frame();
    }
    void frame(double seconds = kFrame) {
        // The clock moves first, so Update already sees the new time and timers due within this
        // frame can fire.
        clock.advance(seconds);
        wrapper.Update();
    }
    // The frames the fake socket carried with this action.
    std::vector<Json> sent(const std::string& action) {
        // Goes through the journals of all connections, oldest first. Counts therefore keep
        // growing across a reconnect, and back() is the latest frame.
        std::vector<Json> frames;
        for (const auto& journal : host.journals)
            for (const std::string& text : sentBy(*journal)) {
                Json json = Json::parse(text);
                if (json["action"] == action) frames.push_back(std::move(json));
            }
        return frames;
    }
    static std::vector<std::string> sentBy(const plat::FakeWebSocket::Journal& journal) {
        // The copy is made under the journal's lock, so the caller can walk the result without
        // holding it.
        std::lock_guard lock(journal.mutex);
        return journal.sent;
    }
    static std::vector<plat::FakeWebSocket::Close> closesOf(const plat::FakeWebSocket::Journal& journal) {
        std::lock_guard lock(journal.mutex);
        return journal.closes;
    }
    void openLink() {
        wrapper.Connect();
        socket().open();
        wrapper.Update();  // the log-in goes out
    }
    void answer(const std::string& json) {
        // Receiving alone is not enough: the test looks at results after Update has let the
        // wrapper handle the frame.
        socket().receive(json);
        wrapper.Update();
    }
    void logIn(const std::string& loginResp =
                   R"({"action":"login_resp","isok":true,"member_id":"me","team_id":"t1"})") {
        openLink();
        answer(loginResp);
        // A fatal assertion leaves this function but not the test that called it, so a failed
        // log-in is reported and the test body may still go on.
        ASSERT_TRUE(wrapper.IsLogined());
    }

    // Order matters: members are built from top to bottom and destroyed in reverse. The host
    // refers to the clock and the wrapper to host and team, so the wrapper has to come last.
    plat::VirtualClock clock;
    RecordingHost host;
    RecordingTeamState team;
    WebSocketWrapper wrapper;
};

}  // namespace m3::team::test
