// The game's team socket (WebSocketWrapper over the Beast client) against the development server's
// team socket, over wss on loopback, with two and three players at once. Each player has its own
// wrapper, host and team state; the frames of all of them are pumped on this thread until what a
// case waits for has happened, or a bounded wait ends.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/TeamSocketServer.h"
#include "tools/m3server/tests/ServerStartKit.h"

#include "team/net/WebSocketWrapper.h"
#include "team/state/TeamManager.h"

#include "net/api/ProtoHeaderSource.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace m3 {
namespace team_socket_wrapper_end_to_end_test {

using team::ChatWordsData;
using team::WebSocketWrapper;

// A player's facts and its header (the HTTP log-in's token among them).
class PlayerHost : public team::TeamSocketHost, public ProtoHeaderSource {
public:
    // The device and the token are kept in the header alone; the id and the name have fields of
    // their own because the socket asks for them separately. The body reads id_ and not id, which
    // has been moved from by then.
    PlayerHost(std::string id, std::string token, std::string device, std::string name,
               std::filesystem::path caFile)
        : id_(std::move(id)), name_(std::move(name)), caFile_(std::move(caFile)) {
        header_.user_id = id_;
        header_.device_id = std::move(device);
        header_.session_token = std::move(token);
    }

    // A steady clock, so intervals measured with it don't jump when the system time is set.
    // UnixSeconds() uses the system clock because it has to answer calendar time.
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    std::int64_t UnixSeconds() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    plat::WebSocketOptions SocketOptions() const override {
        plat::WebSocketOptions options;
        options.caFile = caFile_;
        return options;
    }
    // The platform client logs from its own thread.
    void Log(bool error, const std::string& line) override {
        // errors_ is shared between threads, so it is touched under the mutex, here and in
        // Errors(), which hands out a copy and leaves the caller no reference into the list.
        std::lock_guard lock(mutex_);
        if (error) errors_.push_back(line);
    }
    // Keeps the event's name and drops its data. Repeats are kept too, so CountPublished() can
    // tell how often an event was raised.
    void Publish(std::string_view name, std::any) override { published.emplace_back(name); }
    // There is no HTTP log-in in these tests; the token put into the header by the fixture stands
    // in for one.
    bool IsHttpLoggedIn() const override { return true; }
    std::string PlayerId() const override { return id_; }
    std::string PlayerName() const override { return name_; }
    void ShowFloatTip(const std::string& key) override { tips.push_back(key); }
    void RequestGetEmail() override { ++mailRequests; }
    // Adds up instead of storing the last amount, so a helper paid twice would show 10 and not 5.
    void AddGold(std::int32_t amount, std::int32_t) override { gold += amount; }
    // One string per grant, box id first and the award after a space, which is the form the gift
    // box check compares with. A second grant would add a second entry.
    void GrantAward(const std::string& award, const std::string& boxId) override {
        awards.push_back(boxId + " " + award);
    }
    // Answers this player's own header. It is consulted while this host is the installed source,
    // which the fixture's as() sees to.
    ProtoHeaderValues Read() const override { return header_; }

    std::size_t CountPublished(const std::string& name) const {
        return static_cast<std::size_t>(std::count(published.begin(), published.end(), name));
    }
    std::vector<std::string> Errors() const {
        std::lock_guard lock(mutex_);
        return errors_;
    }

    std::vector<std::string> published;
    std::vector<std::string> tips;
    std::vector<std::string> awards;
    std::int32_t gold = 0;
    int mailRequests = 0;

private:
    std::string id_;
    std::string name_;
    std::filesystem::path caFile_;
    ProtoHeaderValues header_;
    mutable std::mutex mutex_;
    std::vector<std::string> errors_;
};

// The team manager's stores in memory, the rest as a game without pages has it.
class MemoryTeamHost : public team::TeamManagerHost {
public:
    std::int64_t UnixSeconds() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    // The saved chat history is plain text held here; Player::savedIndexes() reads it back from
    // chatInfo after a save.
    std::string GetChatInfo() const override { return chatInfo; }
    void SetChatInfo(const std::string& text) override { chatInfo = text; }
    void SetChatIndex(std::int32_t index) override { chatIndex = index; }
    void SetRequestLifeTime(std::int64_t) override {}

    std::string chatInfo;
    std::int32_t chatIndex = 0;
};

// The real team manager, noting the calls the checks below wait for.
class NotingTeamManager : public team::TeamManager {
public:
    using TeamManager::TeamManager;
    // Matches the whole noted text, arguments included, such as "AddMember " followed by an id.
    // Notes are never removed, so this answers whether the call was made at some time, not whether
    // it was made since the last check.
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // This override and those after it note the call with its key argument and then run the real
    // method, so the manager behaves as it does in the game.
    void AddMember(const team::MemberData& m) override {
        note("AddMember " + m.member_id, [&] { TeamManager::AddMember(m); });
    }
    void SetCaptain(const std::string& id) override {
        note("SetCaptain " + id, [&] { TeamManager::SetCaptain(id); });
    }
    void AddTips(const team::TipsData& t) override {
        note("AddTips " + t.type + " " + t.team_name, [&] { TeamManager::AddTips(t); });
    }
    void OnJoinTeamReqSended(const std::string& id) override {
        note("OnJoinTeamReqSended " + id, [&] { TeamManager::OnJoinTeamReqSended(id); });
    }
    void AddEnergyRequestData(std::shared_ptr<team::EnergyRequestData> d) override {
        // The text is built in full before note() is entered, and d is moved from only when the
        // lambda runs inside it, so d->from_id is still good to read here.
        note("AddEnergyRequestData " + d->from_id, [&] { TeamManager::AddEnergyRequestData(std::move(d)); });
    }
    void AddRequestTeamData(std::shared_ptr<team::RequestJoinTeamData> d) override {
        note("AddRequestTeamData " + d->request_id, [&] { TeamManager::AddRequestTeamData(std::move(d)); });
    }
    std::vector<std::shared_ptr<team::ChatData>> chat() const {
        // A player without a team has no chat: an empty list is answered, so waits can poll this
        // before the team exists.
        return GetMyTeamData() ? GetMyTeamData()->ChatDatas : std::vector<std::shared_ptr<team::ChatData>>{};
    }
    std::vector<team::TeamRankData> teamRanks() const {
        return TeamRankDatas().value_or(std::vector<team::TeamRankData>{});
    }

private:
    // The note is made first and the real call follows at once on the same thread. Waits look at
    // the notes after the frame is over, so by the time they see one the manager's state has
    // changed as well.
    void note(std::string call, const std::function<void()>& run) {
        calls.push_back(std::move(call));
        run();
    }
    std::vector<std::string> calls;
};

struct Player {
    // The members are built in the order they are declared: the manager needs teamHost, and the
    // wrapper needs host and team, so both find their parts ready. Destruction runs backwards and
    // takes the wrapper down first. The id is copied into the host while the other strings are
    // moved.
    Player(std::string id, std::string token, std::string device, std::string name,
           const std::filesystem::path& caFile)
        : host(id, std::move(token), std::move(device), std::move(name), caFile),
          team(teamHost),
          wrapper(host, team) {}
    std::string id() const { return host.PlayerId(); }
    // Gift boxes and other entries share the list with chat lines; the cast picks out the lines
    // and keeps their order, so the result shows both the numbering and the place of each line.
    std::vector<std::int32_t> chatIndexes() const {
        std::vector<std::int32_t> indexes;
        for (const auto& entry : team.chat())
            if (const auto* words = dynamic_cast<const ChatWordsData*>(entry.get()))
                indexes.push_back(words->chat_index);
        return indexes;
    }

    // The saved history's indexes, highest first.
    std::vector<std::int32_t> savedIndexes() {
        // Forces a save and reads the text back through the manager's own parser, so the check
        // covers writing and reading together. That is why this one isn't const.
        team.SaveChatHistoryData();
        std::vector<std::int32_t> indexes;
        for (const auto& w : team::TeamManager::ReadChatInfo(teamHost.chatInfo))
            indexes.push_back(w.chat_index);
        return indexes;
    }

    PlayerHost host;
    MemoryTeamHost teamHost;
    NotingTeamManager team;
    WebSocketWrapper wrapper;
};

class TeamSocketWrapperEndToEndTest : public ::testing::Test {
protected:
    // An upper limit for one wait, not a delay: a wait returns in the first frame in which its
    // condition holds.
    static constexpr double kWaitSeconds = 20.0;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::StartServerIn(temp.path() / "data", server));
        ASSERT_NE(server->TeamSocket(), nullptr);
    }
    void TearDown() override {
        // The wrappers go while the server is still up, since the fixture's members are destroyed
        // after TearDown. The installed header source points into a player just destroyed, so it
        // is cleared next and can't leak into another test.
        players.clear();
        ProtoHeaderSource::Install(nullptr);
    }

    // Makes the account and session in the store, then connects with the player's own header in
    // place and pumps until the log-in is through. Players who joined earlier are pumped during
    // that wait as well, so their links stay served. The URL has to be set before Connect().
    Player& join(const std::string& device, const std::string& name) {
        auto account = server->Store().AccountOfDevice(device, "{}", name, 1700000000);
        EXPECT_TRUE(account);
        const std::string id = account.value().Account.UserId;
        auto token = server->Store().NewSession(id, 1700000000);
        EXPECT_TRUE(token);
        // Players are held by pointer so that the references this function returns stay good when
        // the vector grows with the next join.
        players.push_back(std::make_unique<Player>(id, token.value(), device, name, server->CaFile()));
        Player& p = *players.back();
        p.wrapper.WebSocketUrl = server->Url("websocket");
        as(p, [&] { p.wrapper.Connect(); });
        EXPECT_TRUE(pumpUntil([&] { return p.wrapper.IsLogined(); })) << name << " never logged in";
        return p;
    }
    // Requests are made with the player's own header installed, as each game has its own.
    void as(Player& p, const std::function<void()>& act) {
        // One source is installed for the whole process, so with several players in one test it
        // must be switched before any of them acts. It stays installed afterwards; the next as()
        // replaces it.
        ProtoHeaderSource::Install(&p.host);
        act();
    }
    // Frames of every player until done() holds; false when the bounded wait ended first.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // Update() also runs under the player's own header, in case handling a frame leads to
            // a request.
            for (auto& p : players) as(*p, [&] { p->wrapper.Update(); });
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // A few more frames, so that anything arriving twice would have arrived.
    void settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        pumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }
    std::string createTeam(Player& captain, const std::string& name, bool open) {
        // Empty until the callback has run, so a missing answer and a refusal can be told apart.
        std::optional<bool> created;
        as(captain,
           [&] { captain.wrapper.RequsetCreateTeam(name, "d", 3, 1, open, [&](bool ok) { created = ok; }); });
        EXPECT_TRUE(pumpUntil([&] { return created.has_value(); }));
        EXPECT_TRUE(created.value_or(false));
        // The id comes from the captain's own team state, not from the callback, so it also shows
        // that the manager has taken the new team in. It is empty if the creation failed.
        return captain.team.TeamId();
    }
    // Hands the line to the wrapper and doesn't wait; the caller pumps until the lines have come
    // back.
    void chat(Player& p, const std::string& line) {
        as(p, [&] { p.wrapper.RequestSendChat(line); });
    }

    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(TeamSocketWrapperEndToEndTest, TwoPlayersShareChatLivesAGiftBoxAndTheCaptaincy) {
    Player& ann = join("dev-a", "Ann");
    const std::string teamId = createTeam(ann, "Reds", true);
    ASSERT_FALSE(teamId.empty());
    Player& bob = join("dev-b", "Bob");
    as(bob, [&] { bob.wrapper.RequestJoinTeam(teamId); });
    // Both sides are awaited: Bob has to know his team and Ann has to count him, or the lines sent
    // next could meet a member list that isn't complete.
    ASSERT_TRUE(pumpUntil([&] { return bob.team.TeamId() == teamId && ann.team.MemberCount() == 2; }));
    EXPECT_EQ(bob.team.MemberCount(), 2U);
    EXPECT_TRUE(ann.team.Called("AddMember " + bob.id()));

    // Every line once on each member, in the server's numbering.
    for (int i = 1; i <= 6; ++i) chat(i % 2 ? ann : bob, "line " + std::to_string(i));
    ASSERT_TRUE(pumpUntil([&] { return ann.chatIndexes().size() >= 6 && bob.chatIndexes().size() >= 6; }));
    settle();
    const std::vector<std::int32_t> inOrder = {1, 2, 3, 4, 5, 6};
    // An exact comparison: a seventh entry, a gap or a swapped pair would fail, where the wait
    // above accepted anything from six lines up.
    EXPECT_EQ(ann.chatIndexes(), inOrder);
    EXPECT_EQ(bob.chatIndexes(), inOrder);
    const std::vector<std::int32_t> saved = {6, 5, 4, 3, 2, 1};
    EXPECT_EQ(ann.savedIndexes(), saved);
    EXPECT_EQ(bob.savedIndexes(), saved);

    // A life asked for and given: the helper is paid 5 gold once, the asker gets one life.
    as(bob, [&] { bob.wrapper.RequestEnergy(); });
    // Ann has to have the request before she can help with it, so the test waits for her manager
    // to take it in.
    ASSERT_TRUE(pumpUntil([&] { return ann.team.Called("AddEnergyRequestData " + bob.id()); }));
    as(ann, [&] { ann.wrapper.RequestSendEnergy(bob.id()); });
    // The helper's pay and the asker's life arrive on different links, so both are waited for
    // before the second attempt.
    ASSERT_TRUE(pumpUntil([&] { return ann.host.gold > 0 && !bob.wrapper.GetNoUsedEnergyData().empty(); }));
    as(ann, [&] { ann.wrapper.RequestSendEnergy(bob.id()); });  // one life per helper and request
    settle();
    // A second granted help would have raised this to 10 and given Bob a second life.
    EXPECT_EQ(ann.host.gold, 5);
    EXPECT_EQ(bob.wrapper.GetNoUsedEnergyData().size(), 1U);

    // A gift box claimed twice grants its award once.
    as(ann, [&] { ann.wrapper.RequestCheckBattlePassGift(); });
    std::shared_ptr<team::BattlePassGiftData> box;
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& entry : bob.team.chat())
            if (auto b = std::dynamic_pointer_cast<team::BattlePassGiftData>(entry)) box = b;
        return box != nullptr;
    }));
    int claimed = 0;
    for (int i = 0; i < 2; ++i) {
        as(bob, [&] { bob.wrapper.RequestClaimBattlePassGift(box->box_id, [&] { ++claimed; }); });
        // Waits for the pending answer to be settled and not for the callback, since the refused
        // second claim doesn't call it. The count therefore ends at 1 after two rounds.
        ASSERT_TRUE(pumpUntil([&] { return !bob.wrapper.HasPending("claim_iap_box_resp"); }));
    }
    EXPECT_EQ(claimed, 1);
    ASSERT_EQ(bob.host.awards.size(), 1U);
    EXPECT_EQ(bob.host.awards[0], box->box_id + " " + box->award);

    // A member's edit is refused and changes nothing; the captain's is granted.
    as(bob, [&] { bob.wrapper.RequsetEditTeam("mine", 9, 2, false, {}); });
    // The refused edit shows itself as a tip on Bob's screen, so the tip is what is waited for; no
    // callback was given.
    ASSERT_TRUE(pumpUntil([&] { return !bob.host.tips.empty(); }));
    EXPECT_EQ(bob.host.tips.back(), "team_request_failed");
    EXPECT_EQ(bob.team.TeamInfo()->des, "d");
    bool edited = false;
    as(ann, [&] { ann.wrapper.RequsetEditTeam("ours", 4, 1, true, [&] { edited = true; }); });
    // Ann's callback tells that her edit was granted, and Bob's text that it was passed on to the
    // other member. They come on different links, in no fixed order.
    ASSERT_TRUE(pumpUntil([&] { return edited && bob.team.TeamInfo()->des == "ours"; }));
    EXPECT_TRUE(ann.host.tips.empty());
    EXPECT_EQ(ann.team.TeamInfo()->des, "ours");

    // Hand-over, then the new captain expels the old one, then quits alone.
    std::optional<bool> handed;
    as(ann, [&] { ann.wrapper.RequsetChangeCaptain(bob.id(), [&](bool ok) { handed = ok; }); });
    // Bob must have learned that he is captain before he expels Ann. The note is a sure sign,
    // since until now the captain was Ann.
    ASSERT_TRUE(pumpUntil([&] { return handed.has_value() && bob.team.Called("SetCaptain " + bob.id()); }));
    EXPECT_TRUE(*handed);
    std::optional<bool> kicked;
    as(bob, [&] { bob.wrapper.RequsetKickMember(ann.id(), [&](bool ok) { kicked = ok; }); });
    // Bob's callback and Ann's loss of her team are separate events on two links, so both are
    // needed before the checks.
    ASSERT_TRUE(pumpUntil([&] { return kicked.has_value() && ann.team.TeamId().empty(); }));
    EXPECT_TRUE(*kicked);
    EXPECT_TRUE(ann.team.Called("AddTips be_kicked Reds"));
    bool quit = false;
    as(bob, [&] { bob.wrapper.RequestQuitTeam([&] { quit = true; }); });
    ASSERT_TRUE(pumpUntil([&] { return quit; }));
    EXPECT_TRUE(bob.team.TeamId().empty());
    // The one tip is the refused edit from earlier; a refusal on quitting would have made it two.
    EXPECT_TRUE(bob.host.tips.size() == 1U) << "a granted quit shows no refusal";
}

TEST_F(TeamSocketWrapperEndToEndTest, ThreePlayersJoinAClosedTeamByTheCaptainsAnswerAndRankTogether) {
    Player& ann = join("dev-a", "Ann");
    const std::string teamId = createTeam(ann, "Blues", false);
    ASSERT_FALSE(teamId.empty());
    Player& bob = join("dev-b", "Bob");
    Player& cid = join("dev-c", "Cid");
    for (Player* asking : {&bob, &cid}) {
        as(*asking, [&] { asking->wrapper.RequestJoinTeam(teamId); });
        // Waits for both ends of the request: the asker's manager has marked it as sent and the
        // captain's holds it. Ann couldn't answer a request that hadn't reached her.
        ASSERT_TRUE(pumpUntil([&] {
            return asking->team.Called("OnJoinTeamReqSended " + teamId) &&
                   ann.team.Called("AddRequestTeamData " + asking->id());
        }));
        EXPECT_TRUE(asking->team.TeamId().empty()) << "a closed team waits for its captain";
    }
    for (Player* asking : {&bob, &cid}) {
        bool answered = false;
        as(ann, [&] { ann.wrapper.RequestAnswerJoinTeam(asking->id(), true, [&] { answered = true; }); });
        // The callback alone tells that Ann's answer was taken; the asker's team id shows that he
        // was really let in. One player is finished before the next is answered.
        ASSERT_TRUE(pumpUntil([&] { return answered && asking->team.TeamId() == teamId; }));
    }
    // An answer to a request already settled is refused with its tip.
    bool again = false;
    as(ann, [&] { ann.wrapper.RequestAnswerJoinTeam(cid.id(), true, [&] { again = true; }); });
    // The callback runs for a refused answer too, so it serves as the end of the wait, and the tip
    // below is what shows the refusal.
    ASSERT_TRUE(pumpUntil([&] { return again; }));
    // Compares the whole list, so it also shows that the two granted answers before it raised no
    // tip.
    EXPECT_EQ(ann.host.tips, std::vector<std::string>{"team_mess_text2"});
    // Bob is told of Cid's joining on his own link, perhaps later than Cid himself, so this is
    // awaited before the chat begins.
    ASSERT_TRUE(pumpUntil([&] { return bob.team.Called("AddMember " + cid.id()); }));

    for (int i = 1; i <= 9; ++i) chat(*players[static_cast<std::size_t>(i % 3)], "l" + std::to_string(i));
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(players.begin(), players.end(),
                           [](const auto& p) { return p->chatIndexes().size() >= 9; });
    }));
    settle();
    // Each player keeps a list of their own, so three equal results mean that the nine lines
    // reached every member once and in the server's order, the sender included.
    for (const auto& p : players) {
        EXPECT_EQ(p->chatIndexes(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(p->savedIndexes(), (std::vector<std::int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    }

    // Ranks once logged in: the team's row counts its three members.
    as(cid, [&] { cid.wrapper.RequestTeamRank(); });
    // An empty list stands both for no answer yet and for an answer without rows, so the wait ends
    // once there is a first row to look at.
    ASSERT_TRUE(pumpUntil([&] { return !cid.team.teamRanks().empty(); }));
    EXPECT_EQ(cid.team.teamRanks()[0].member_count, 3);
    EXPECT_EQ(cid.team.teamRanks()[0].Rank, 1);
    as(cid, [&] { cid.wrapper.RequestPlayerRank(); });
    // The name is spelled as the wrapper publishes it. Reading PlayerRankInfo has to wait for this
    // event, since the rows come with the answer.
    ASSERT_TRUE(pumpUntil([&] { return cid.host.CountPublished("RECIVEVE_RANK_PLAYER") > 0; }));
    const auto& rows = cid.wrapper.PlayerRankInfo->rank_info;
    // Exactly one row may be marked as the player's own: none would mean Cid was left out, and
    // more would mean the others were taken for him.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.is_self; }), 1);
}

}  // namespace team_socket_wrapper_end_to_end_test
}  // namespace m3
