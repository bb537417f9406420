/*
 * Runs a wss server on which players form teams, chat, ask for and give lives, share boxes and
 * read rankings. A Link per connection reads text frames; Impl::onFrame() checks them against a
 * table of actions, then handle() changes the maps in memory, answers on the link and broadcasts
 * to teammates through byUser. Teams, members and chat lines are also written to SQLite, and
 * load() brings them back; join requests, life requests and boxes live in memory alone. After
 * Start() the maps belong to the one io_context thread, which is why they have no lock.
 */
#include "tools/m3server/TeamSocketServer.h"

#include "tools/m3server/SqliteStatement.h"

#include "team/state/DirtyWordsFilter.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>

#include <deque>
#include <map>
#include <set>
#include <thread>

namespace m3 {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using json = nlohmann::json;

// Bounds one async_read_some, so read() checks the size after at most 16 KiB more, and a message
// can pass kMaxFrameBytes by no more than one piece before it is refused.
constexpr std::size_t kReadPiece = 16 * 1024;
constexpr std::size_t kMaxTextBytes = 512;  // a name, a word, an id
// Together with kMaxTextBytes this limits a list member to 256 * 512 = 131072 bytes of text.
constexpr std::size_t kMaxListItems = 256;

// Text and Words differ in their size limit alone.
enum class Kind { Text, Words, Int, Bool, TextList };
constexpr std::size_t kMaxWordsBytes = 4096;  // a chat line

// The members an action may carry and their kinds; anything else in a frame is ignored.
const std::map<std::string, std::vector<std::pair<const char*, Kind>>>& actionMembers() {
    // Built on first use and shared afterwards. A new action needs an entry here as well as a
    // branch in handle(): without the entry, onFrame() closes the link with 1007 before handle()
    // sees the frame.
    static const std::map<std::string, std::vector<std::pair<const char*, Kind>>> table = {
        {"ping", {}},
        {"login_req",
         {{"user_id", Kind::Text},
          {"lv", Kind::Int},
          {"chat_index", Kind::Int},
          {"device_id", Kind::Text},
          {"member_name", Kind::Text},
          {"avatar", Kind::Text},
          {"session_token", Kind::Text}}},
        {"create_team_req",
         {{"name", Kind::Text},
          {"des", Kind::Text},
          {"badge", Kind::Int},
          {"min_lv", Kind::Int},
          {"isopen", Kind::Bool}}},
        {"team_info_req", {{"team_id", Kind::Text}}},
        {"search_team_req", {{"search_word", Kind::Text}, {"start", Kind::Int}, {"end", Kind::Int}}},
        {"recommend_team_req", {}},
        {"join_team_req", {{"team_id", Kind::Text}}},
        {"join_team_answer_req", {{"answer", Kind::Bool}, {"request_id", Kind::Text}}},
        {"change_team_req", {{"target_team_id", Kind::Text}}},
        {"quit_team_req", {}},
        {"edit_team_info_req",
         {{"des", Kind::Text}, {"isopen", Kind::Bool}, {"min_lv", Kind::Int}, {"badge", Kind::Int}}},
        {"kick_req", {{"member_id", Kind::Text}}},
        {"change_manager_req", {{"change_member_id", Kind::Text}}},
        {"update_member_info_req", {{"member_name", Kind::Text}, {"lv", Kind::Int}, {"avatar", Kind::Text}}},
        {"chat_req", {{"content", Kind::Words}}},
        {"energy_request_req", {}},
        {"energy_help_req", {{"to_help_member_id", Kind::Text}}},
        {"consume_energy_req", {{"energy_list", Kind::TextList}}},
        {"check_iap_box_req", {}},
        {"claim_iap_box_req", {{"box_id", Kind::Text}}},
        {"user_rank_req", {}},
        {"team_rank_req", {}},
        {"friends_rank_req", {{"friends", Kind::TextList}}},
    };
    return table;
}

// Null passes for every kind because text(), integer() and flag() read it like an absent member.
// Text sizes are counted in bytes, so a name in a multi-byte script reaches the limit with fewer
// characters.
bool hasKind(const json& value, Kind kind) {
    if (value.is_null()) return true;
    switch (kind) {
        case Kind::Text:
            return value.is_string() && value.get_ref<const std::string&>().size() <= kMaxTextBytes;
        case Kind::Words:
            return value.is_string() && value.get_ref<const std::string&>().size() <= kMaxWordsBytes;
        case Kind::Int:
            // The range is tested at 64 bits because integer() narrows to 32 later: 3000000000 is
            // refused here, where the narrowing would have turned it into a negative number.
            return value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                   value.get<std::int64_t>() <= INT32_MAX;
        case Kind::Bool: return value.is_boolean();
        case Kind::TextList:
            if (!value.is_array() || value.size() > kMaxListItems) return false;
            // One unsuitable element refuses the whole list, and with it the frame.
            for (const json& item : value)
                if (!item.is_string() || item.get_ref<const std::string&>().size() > kMaxTextBytes)
                    return false;
            return true;
    }
    return false;
}

// An absent, null or non-string member gives an empty string, so callers cannot tell a member left
// out from one sent empty.
std::string text(const json& frame, const char* key) {
    const auto it = frame.find(key);
    return it != frame.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Zero also stands for "not sent", which is why login and update_member_info_req take a level only
// when it is above zero.
std::int32_t integer(const json& frame, const char* key) {
    const auto it = frame.find(key);
    return it != frame.end() && it->is_number_integer() ? it->get<std::int32_t>() : 0;
}
// Absent reads as false: a create_team_req without "isopen" makes a closed team.
bool flag(const json& frame, const char* key) {
    const auto it = frame.find(key);
    return it != frame.end() && it->is_boolean() && it->get<bool>();
}

// Brace-initialised by position in load() and handle(). The three leading strings have the same
// type, so changing their order would still compile and swap their values. A pending join request
// is kept as a Member too.
struct Member {
    std::string id, name, avatar;
    std::int32_t lv = 1;
    // create_team_req sets it for the founder, change_manager_req moves it and leave() hands it
    // on, so these paths keep one captain in a team.
    bool captain = false;
    std::int64_t joinedTs = 0;
};
struct ChatLine {
    // Grows by one per line within a team. Clients send back the last one they hold as chat_index
    // to receive just what is newer.
    std::int32_t index = 0;
    // The name is the sender's at the time of writing; a later rename leaves old lines as they
    // were.
    std::string from, name, content;
    std::int64_t ts = 0;
};
// A member has at most one open request, as Team::lives is keyed by the asker. It disappears when
// enough helpers are in or when the asker leaves.
struct LifeRequest {
    std::string from, name;
    std::int64_t ts = 0;
    std::vector<std::pair<std::string, std::string>> helpers;  // id, name in order of help
};
struct Box {
    std::string id, from, name, award;
    // Both in milliseconds, as now() gives them.
    std::int64_t ts = 0, expires = 0;
    // Holds the players who took their share, so that a second claim by the same player is refused
    // while teammates can still claim.
    std::set<std::string> claimedBy;
};
// The members vector is kept in joining order, and its front is the one who becomes captain when
// the captain leaves.
struct Team {
    std::string id, name, des;
    std::int32_t badge = 0, minLv = 0;
    bool open = true;
    std::vector<Member> members;
    // Starts at 1 so that chatHistory() with after = 0 covers every kept line.
    std::int32_t nextChat = 1;
    std::deque<ChatLine> chat;
    std::map<std::string, Member> requests;    // join requests of a closed team, by player
    std::map<std::string, LifeRequest> lives;  // by asking member
    std::map<std::string, Box> boxes;
    // The pointer goes stale as soon as members gains or loses an entry, so use it before join()
    // or leave() touches the team.
    Member* find(const std::string& user) {
        for (Member& m : members)
            if (m.id == user) return &m;
        return nullptr;
    }
    std::int32_t sumLv() const {
        // Added up in 64 bits and then capped: two members at level 2000000000 make 4000000000,
        // which is reported as 2147483647.
        std::int64_t sum = 0;
        for (const Member& m : members) sum += m.lv;
        return static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
    }
};

}  // namespace

// Declared ahead because Impl holds links, while Link's inline bodies need the complete Impl.
struct Link;

// Links hold a plain reference to this object, so the loop thread has to be stopped and joined
// before it is destroyed; ~TeamSocketServer() does so through Stop().
struct TeamSocketServer::Impl {
    TeamSocketOptions options;
    PlayerStore& players;
    sqlite3* db = nullptr;
    // Declared before the acceptor and the links: members are destroyed in reverse order, so
    // sockets go before the context they run on.
    asio::io_context ioc;
    ssl::context tls{ssl::context::tls_server};
    std::unique_ptr<tcp::acceptor> acceptor;
    std::thread thread;
    int port = 0;
    // Holds connections from accept to end(), including those that have not logged in; its size is
    // what kMaxLinks limits.
    std::set<std::shared_ptr<Link>> links;
    // The link on which a player is logged in. The presence of a key is what memberList() reports
    // as is_online, so entries must go when that link ends.
    std::map<std::string, std::weak_ptr<Link>> byUser;
    // A std::map keeps references to a Team valid while other teams are added or erased; handle()
    // relies on this when a player changes teams.
    std::map<std::string, Team> teams;
    // The reverse of Team::members, with one team per player. join(), leave(), create_team_req and
    // load() change both together; one without the other would leave a player half in a team.
    std::map<std::string, std::string> teamOf;
    // load() raises it above the numbers in stored ids so that a new team does not take over an
    // existing id.
    std::int64_t nextTeam = 1;
    std::int64_t nextBox = 1;
    team::DirtyWordsFilter words;  // the game's list: a changed client may skip its own check

    // The player store is kept by reference and has to outlive the server.
    Impl(TeamSocketOptions o, PlayerStore& p) : options(std::move(o)), players(p) {
        words.AddList(options.DirtyWords);
        words.Build();
    }
    ~Impl() {
        // SQLite can hand out a handle even when opening fails, so this tests the pointer and not
        // the success of openDb(). Statements are local to the methods, so none is still open
        // here.
        if (db != nullptr) sqlite3_close(db);
    }

    void log(const std::string& line) const {
        if (options.Log) options.Log("team socket: " + line);
    }
    // Milliseconds. Without a clock in the options, timestamps are 0.
    std::int64_t now() const { return options.NowMs ? options.NowMs() : 0; }

    bool openDb();
    void load();
    void saveTeam(const Team& team);
    void saveMember(const std::string& teamId, const Member& m);
    void dropMember(const std::string& userId);
    void dropTeam(const std::string& teamId);
    void saveChat(const std::string& teamId, const ChatLine& line);

    void accept();
    void onFrame(const std::shared_ptr<Link>& link, const std::string& text);
    void onLinkEnded(const std::shared_ptr<Link>& link);
    void handle(const std::shared_ptr<Link>& link, const std::string& action, const json& frame);
    void login(const std::shared_ptr<Link>& link, const json& frame);
    void toTeam(const Team& team, const json& message, const std::string& except = {});
    void toUser(const std::string& user, const json& message);
    json teamRecord(const Team& team) const;
    json memberList(const Team& team) const;
    json joinAnswer(const Team& team, const std::string& user, const char* action) const;
    json chatHistory(const Team& team, std::int32_t after) const;
    json lifeRecord(const LifeRequest& life, std::int32_t max) const;
    void leave(const std::string& user, const char* why);
    void join(Team& team, const Member& member);
};

// One wss link. Its operations run on the server's one thread.
struct Link : std::enable_shared_from_this<Link> {
    using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

    // The timer takes the stream's executor, so its handler runs on the same loop as the reads and
    // writes.
    Link(TeamSocketServer::Impl& server, tcp::socket socket)
        : server(server), ws(std::move(socket), server.tls), deadline(ws.get_executor()) {}

    // Negative settings count as zero; 2.5 seconds become 2500.
    static std::chrono::milliseconds millis(double seconds) {
        return std::chrono::milliseconds(static_cast<std::int64_t>(std::max(0.0, seconds) * 1000.0));
    }
    // Runs TLS, then the WebSocket upgrade, then the read loop, each started by the handler of the
    // one before. The handlers hold self, which keeps the Link alive while an operation is pending
    // even after it has left the links set.
    void start() {
        auto self = shared_from_this();
        const auto handshake = millis(server.options.HandshakeSeconds);
        // One time-out for TLS and the upgrade together: a stalled or trickled handshake ends.
        expectWithin(handshake, "a handshake stalled");
        ws.next_layer().async_handshake(ssl::stream_base::server, [self, handshake](beast::error_code ec) {
            if (ec) return self->end();
            websocket::stream_base::timeout timeout =
                websocket::stream_base::timeout::suggested(beast::role_type::server);
            timeout.handshake_timeout = handshake;
            // Counts silence on the wire, which pongs can break. The deadline timer is separate:
            // it asks for a whole message, so a peer that merely answers pings still runs into it.
            timeout.idle_timeout = std::chrono::seconds(60);
            self->ws.set_option(timeout);
            // Set above the limit checked in read(): at that check the buffer holds at most
            // kMaxFrameBytes + 16384 bytes, which is still under this bound, so read() can answer
            // with its own close reason.
            self->ws.read_message_max(TeamSocketServer::kMaxFrameBytes + 2 * kReadPiece);
            self->ws.async_accept([self](beast::error_code aec) {
                if (aec) return self->end();
                // Replaces the handshake limit with the frame limit; the first message has to
                // arrive within it.
                self->expectFrame();
                self->read();
            });
        });
    }
    // The link ends unless the next step (the handshake, or a whole frame) comes in time.
    void expectWithin(std::chrono::milliseconds limit, const char* why) {
        // Setting a new expiry cancels the pending wait, whose handler then gets an error and
        // returns. One timer thus serves each step in turn.
        deadline.expires_after(limit);
        auto self = shared_from_this();
        deadline.async_wait([self, why](beast::error_code ec) {
            if (ec || self->ended) return;
            self->server.log(why);
            self->end();
        });
    }
    // Called after the upgrade and again for each complete message, so a client with nothing to
    // say has to send "ping" to stay connected.
    void expectFrame() { expectWithin(millis(server.options.FrameSeconds), "a frame came too slowly"); }
    // Appends pieces to buffer until the message is complete, then hands it to onFrame(). The next
    // read starts from the handler, so there is at most one read outstanding.
    void read() {
        auto self = shared_from_this();
        ws.async_read_some(buffer, kReadPiece, [self](beast::error_code ec, std::size_t) {
            if (ec) return self->end();
            // Input that arrives after close() was called is dropped, and reading is not resumed.
            if (self->closing) return;
            if (!self->ws.got_text()) return self->close(1003, "text only");
            if (self->buffer.size() > TeamSocketServer::kMaxFrameBytes)
                return self->close(1009, "frame too big");
            if (!self->ws.is_message_done()) return self->read();
            // Copied out and cleared before onFrame() so that the next message starts in an empty
            // buffer.
            std::string text = beast::buffers_to_string(self->buffer.data());
            self->buffer.consume(self->buffer.size());
            self->expectFrame();
            self->server.onFrame(self, text);
            // onFrame() may have closed or ended this very link, for instance after a refused
            // log-in.
            if (!self->closing && !self->ended) self->read();
        });
    }
    // Queues the text and starts writing if nothing is being written. The stream allows one write
    // at a time, so frames leave in the order of the send() calls. On a closing or ended link the
    // message is dropped silently.
    void send(const json& message) {
        if (closing || ended) return;
        std::string text = message.dump();
        // The frame being written still counts, as outBytes falls only when its write completes.
        // With a limit of 1000 and 900 waiting, a text of 100 bytes passes and one of 101 drops
        // the link.
        if (outBytes + text.size() > server.options.MaxOutgoingBytes) {
            // Its write is stuck behind what it does not read: no close frame could pass either.
            server.log("a reader fell behind: link dropped");
            // This can happen inside toTeam()'s loop. end() then broadcasts the log-out, but
            // changes no member list, so the outer loop stays valid.
            return end();
        }
        outBytes += text.size();
        out.push_back(std::move(text));
        if (!writing) write();
    }
    void write() {
        if (out.empty() || ended) return;
        writing = true;
        ws.text(true);
        auto self = shared_from_this();
        // The buffer refers to the string inside the queue. It must stay there until the handler
        // runs; push_back on a deque does not move existing elements.
        ws.async_write(asio::buffer(out.front()), [self](beast::error_code ec, std::size_t) {
            self->writing = false;
            if (self->out.empty()) return;
            self->outBytes -= self->out.front().size();
            self->out.pop_front();
            // The entry is removed first, so a failed frame is not sent again.
            if (ec) return self->end();
            // The close that was held back in close() starts once the last queued frame is out.
            if (self->closing && self->out.empty()) return self->startClose();
            self->write();
        });
    }
    // The first call decides code and reason; later ones return at once. From here send() takes no
    // new frames. The deadline timer keeps running and still ends the link if the peer stalls the
    // closing.
    void close(std::uint16_t code, const char* why) {
        if (closing || ended) return;
        closing = true;
        closeCode = code;
        closeWhy = why;
        // Frames already queued (a refused log-in's answer) go out first.
        if (!writing) startClose();
    }
    void startClose() {
        auto self = shared_from_this();
        // Reached only with no write under way, so clearing the queue cannot pull a buffer from
        // under async_write.
        out.clear();
        outBytes = 0;
        // The outcome of the close handshake does not matter: the link ends either way.
        ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(closeCode), closeWhy),
                       [self](beast::error_code) { self->end(); });
    }
    // The one way out for a link. Closing the socket makes pending operations fail, and their
    // handlers call end() again, so the flag keeps the removal and the log-out broadcast from
    // running twice.
    void end() {
        if (ended) return;
        ended = true;
        deadline.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
        // The temporary shared_ptr keeps this object alive while onLinkEnded() takes it out of the
        // set that owns it.
        server.onLinkEnded(shared_from_this());
    }

    TeamSocketServer::Impl& server;
    Stream ws;
    asio::steady_timer deadline;
    beast::flat_buffer buffer;
    std::deque<std::string> out;
    std::size_t outBytes = 0;
    bool writing = false;
    bool closing = false;
    bool ended = false;
    std::uint16_t closeCode = 1000;
    std::string closeWhy;
    // Empty until a log-in succeeds. onFrame() uses it to tell whether the link may act, and
    // onLinkEnded() to tell whether a log-out is to be announced.
    std::string user;
    // Compared in login() when the same player connects again: the same device replaces the old
    // link, another one is refused.
    std::string device;
};

// ---- Storage ----

bool TeamSocketServer::Impl::openDb() {
    if (sqlite3_open_v2(options.Database.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    // A statement that meets another connection's lock waits up to five seconds. Once the server
    // runs, that wait holds up the loop thread and thus all links.
    sqlite3_busy_timeout(db, 5000);
    // The save methods insert with bare VALUES lists, so the column order here has to match their
    // parameters. IF NOT EXISTS leaves an existing table as it is; a new column here would not
    // reach old databases.
    const char* schema =
        "CREATE TABLE IF NOT EXISTS team_teams (team_id TEXT PRIMARY KEY, name TEXT, des TEXT, badge INTEGER,"
        " min_lv INTEGER, isopen INTEGER, next_chat INTEGER);"
        "CREATE TABLE IF NOT EXISTS team_members (user_id TEXT PRIMARY KEY, team_id TEXT, name TEXT, avatar "
        "TEXT,"
        " lv INTEGER, captain INTEGER, joined_ts INTEGER, seq INTEGER);"
        "CREATE TABLE IF NOT EXISTS team_chat (team_id TEXT, chat_index INTEGER, from_id TEXT, from_name "
        "TEXT,"
        " content TEXT, ts INTEGER, PRIMARY KEY (team_id, chat_index));";
    return sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Teams come first because members and chat lines attach to them by team id; rows naming a team
// that was not loaded are skipped.
void TeamSocketServer::Impl::load() {
    sqlite::Statement t(db, "SELECT team_id, name, des, badge, min_lv, isopen, next_chat FROM team_teams");
    while (t.step() == SQLITE_ROW) {
        Team team;
        team.id = t.text(0);
        team.name = t.text(1);
        team.des = t.text(2);
        team.badge = static_cast<std::int32_t>(t.integer(3));
        team.minLv = static_cast<std::int32_t>(t.integer(4));
        team.open = t.integer(5) != 0;
        team.nextChat = static_cast<std::int32_t>(t.integer(6));
        // Takes the id from its first digit on: "t41" gives "41" and makes nextTeam at least 42.
        // An id without digits gives an empty string and leaves the counter alone.
        const std::string digits = team.id.substr(team.id.find_first_of("0123456789") == std::string::npos
                                                      ? team.id.size()
                                                      : team.id.find_first_of("0123456789"));
        // Fewer than 12 digits keeps std::stoll within range; longer ones are not used for the
        // counter.
        if (!digits.empty() && digits.size() < 12)
            nextTeam = std::max<std::int64_t>(nextTeam, std::stoll(digits) + 1);
        // The key is copied from team.id before the moved team fills the value, as a pair builds
        // its first part first.
        teams.emplace(team.id, std::move(team));
    }
    // The order by seq restores the joining order on which the succession in leave() depends.
    sqlite::Statement m(
        db, "SELECT user_id, team_id, name, avatar, lv, captain, joined_ts FROM team_members ORDER BY seq");
    while (m.step() == SQLITE_ROW) {
        const auto it = teams.find(m.text(1));
        if (it == teams.end()) continue;
        Member member{m.text(0),         m.text(2),   m.text(3), static_cast<std::int32_t>(m.integer(4)),
                      m.integer(5) != 0, m.integer(6)};
        // Has to come before the push_back, which moves member and its id away.
        teamOf[member.id] = it->first;
        it->second.members.push_back(std::move(member));
    }
    sqlite::Statement c(
        db, "SELECT team_id, chat_index, from_id, from_name, content, ts FROM team_chat ORDER BY chat_index");
    while (c.step() == SQLITE_ROW) {
        const auto it = teams.find(c.text(0));
        if (it == teams.end()) continue;
        it->second.chat.push_back(
            {static_cast<std::int32_t>(c.integer(1)), c.text(2), c.text(3), c.text(4), c.integer(5)});
        // Rows arrive oldest first, so dropping from the front leaves the newest lines.
        if (it->second.chat.size() > kMaxChatHistory) it->second.chat.pop_front();
    }
}

// Writes the complete row, replacing an older one with the same id. Members and chat have their
// own tables and are not touched.
void TeamSocketServer::Impl::saveTeam(const Team& team) {
    sqlite::Statement s(db, "INSERT OR REPLACE INTO team_teams VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.bind(1, team.id);
    s.bind(2, team.name);
    s.bind(3, team.des);
    s.bind(4, std::int64_t{team.badge});
    s.bind(5, std::int64_t{team.minLv});
    s.bind(6, std::int64_t{team.open ? 1 : 0});
    s.bind(7, std::int64_t{team.nextChat});
    if (s.step() != SQLITE_DONE) log("team not stored");
}

// Inserts or updates by player id. The subselects keep the seq of an existing row and otherwise
// take the highest plus one: with 1, 2 and 5 stored, a newcomer gets 6, while saving member 2
// again leaves it at 2. Without this, a plain rename would move a member to the end of the
// succession.
void TeamSocketServer::Impl::saveMember(const std::string& teamId, const Member& m) {
    sqlite::Statement s(db,
                        "INSERT OR REPLACE INTO team_members VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7,"
                        " COALESCE((SELECT seq FROM team_members WHERE user_id = ?1),"
                        " (SELECT COALESCE(MAX(seq), 0) + 1 FROM team_members)))");
    s.bind(1, m.id);
    s.bind(2, teamId);
    s.bind(3, m.name);
    s.bind(4, m.avatar);
    s.bind(5, std::int64_t{m.lv});
    s.bind(6, std::int64_t{m.captain ? 1 : 0});
    s.bind(7, m.joinedTs);
    if (s.step() != SQLITE_DONE) log("member not stored");
}

// Removing the row also gives up its seq, so a player who joins again counts as the newest member.
void TeamSocketServer::Impl::dropMember(const std::string& userId) {
    sqlite::Statement s(db, "DELETE FROM team_members WHERE user_id = ?1");
    s.bind(1, userId);
    s.step();
}

// Leaves team_members alone, because leave() calls it after the last member's row has been
// deleted.
void TeamSocketServer::Impl::dropTeam(const std::string& teamId) {
    for (const char* sql :
         {"DELETE FROM team_teams WHERE team_id = ?1", "DELETE FROM team_chat WHERE team_id = ?1"}) {
        sqlite::Statement s(db, sql);
        s.bind(1, teamId);
        s.step();
    }
}

// Inserts the line, trims old ones and stores the counter in one transaction, so that after a
// restart the counter does not lag behind the stored lines and reuse an index.
void TeamSocketServer::Impl::saveChat(const std::string& teamId, const ChatLine& line) {
    sqlite::Transaction transaction(db);
    sqlite::Statement s(db, "INSERT OR REPLACE INTO team_chat VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s.bind(1, teamId);
    s.bind(2, std::int64_t{line.index});
    s.bind(3, line.from);
    s.bind(4, line.name);
    s.bind(5, line.content);
    s.bind(6, line.ts);
    s.step();
    // Only the newest lines are kept: a log-in sends at most that many.
    sqlite::Statement trim(db, "DELETE FROM team_chat WHERE team_id = ?1 AND chat_index <= ?2");
    trim.bind(1, teamId);
    trim.bind(2, std::int64_t{line.index} - static_cast<std::int64_t>(kMaxChatHistory));
    trim.step();
    // The team has to exist, as operator[] would otherwise create an empty one. handle() has
    // already advanced nextChat, so the value stored is the index after this line.
    Team& team = teams[teamId];
    sqlite::Statement next(db, "UPDATE team_teams SET next_chat = ?2 WHERE team_id = ?1");
    next.bind(1, teamId);
    next.bind(2, std::int64_t{team.nextChat});
    next.step();
    if (!transaction.commit()) log("chat line not stored");
}

// ---- Links ----

void TeamSocketServer::Impl::accept() {
    acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
        // Stop() closes the acceptor, which completes the wait with this error; returning without
        // a new accept() ends the chain.
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            // Turned away before any TLS work is done. Links still in their handshake count
            // towards the limit.
            if (links.size() >= kMaxLinks) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                // Zero or less keeps the system's default. A failure is ignored, since the link
                // works with either size.
                if (options.SendBufferBytes > 0) {
                    beast::error_code ignored;
                    socket.set_option(asio::socket_base::send_buffer_size(options.SendBufferBytes), ignored);
                }
                auto link = std::make_shared<Link>(*this, std::move(socket));
                // Registered before start(), so that end() finds it in the set however early it
                // comes.
                links.insert(link);
                link->start();
            }
        }
        // Waits for the next connection, also after an error or a refused one.
        accept();
    });
}

void TeamSocketServer::Impl::onLinkEnded(const std::shared_ptr<Link>& link) {
    links.erase(link);
    // Nothing to announce: the link never logged in, or login() cleared its user when a newer link
    // took over.
    if (link->user.empty()) return;
    const auto it = byUser.find(link->user);
    // Acts only if this link is still the player's current one; otherwise it would log out the
    // successor.
    if (it == byUser.end() || it->second.lock() != link) return;
    // Erased before the broadcast, so the player counts as offline from here on.
    byUser.erase(it);
    if (const auto team = teamOf.find(link->user); team != teamOf.end())
        toTeam(teams[team->second],
               {{"action", "logout_broadcast"}, {"isok", true}, {"member_id", link->user}}, link->user);
}

// Gatekeeper for handle(): the text must be a JSON object with a known action, and its listed
// members must have the right kind. A violation closes the link with 1007, or with 1008 when the
// log-in is missing. Listed members may be absent, so handlers must cope with empty and zero
// values.
void TeamSocketServer::Impl::onFrame(const std::shared_ptr<Link>& link, const std::string& textFrame) {
    // The false turns exceptions off: malformed text comes back as a discarded value.
    json frame = json::parse(textFrame, nullptr, false);
    if (frame.is_discarded() || !frame.is_object()) return link->close(1007, "not a JSON object");
    const auto actionIt = frame.find("action");
    if (actionIt == frame.end() || !actionIt->is_string()) return link->close(1007, "no action");
    const std::string action = actionIt->get<std::string>();
    const auto& table = actionMembers();
    const auto entry = table.find(action);
    if (entry == table.end()) return link->close(1007, "unknown action");
    for (const auto& [key, kind] : entry->second)
        if (const auto it = frame.find(key); it != frame.end() && !hasKind(*it, kind))
            return link->close(1007, "a member of the wrong type");
    // Only the action's name and the size are logged, which keeps session tokens and chat text out
    // of the log.
    log(action + " " + std::to_string(textFrame.size()) + " bytes");
    if (link->user.empty() && action != "login_req" && action != "ping")
        return link->close(1008, "log in first");
    handle(link, action, frame);
}

// Also reaches the player who caused the event, unless the caller names that player in except.
void TeamSocketServer::Impl::toTeam(const Team& team, const json& message, const std::string& except) {
    for (const Member& m : team.members)
        if (m.id != except) toUser(m.id, message);
}

// A player who is not connected is skipped and nothing is kept for later; login() delivers the
// team's state instead.
void TeamSocketServer::Impl::toUser(const std::string& user, const json& message) {
    const auto it = byUser.find(user);
    if (it == byUser.end()) return;
    if (auto link = it->second.lock()) link->send(message);
}

// The level sum and member count are worked out on each call, so they cannot drift from the member
// list.
json TeamSocketServer::Impl::teamRecord(const Team& team) const {
    return {{"team_id", team.id},     {"name", team.name},    {"des", team.des},
            {"sum_lv", team.sumLv()}, {"week_help_count", 0}, {"badge", team.badge},
            {"min_lv", team.minLv},   {"isopen", team.open},  {"member_num", team.members.size()}};
}

// is_online comes from byUser. login() therefore enters the player there before it asks for this
// list.
json TeamSocketServer::Impl::memberList(const Team& team) const {
    json list = json::array();
    for (const Member& m : team.members)
        list.push_back({{"member_id", m.id},
                        {"name", m.name},
                        {"lv", m.lv},
                        {"is_mg", m.captain},
                        {"avatar", m.avatar},
                        {"is_online", byUser.count(m.id) > 0}});
    return list;
}

json TeamSocketServer::Impl::chatHistory(const Team& team, std::int32_t after) const {
    json list = json::array();
    for (auto it = team.chat.rbegin(); it != team.chat.rend() && list.size() < kMaxChatHistory; ++it) {
        if (it->index <= after) break;
        list.push_back({{"content", it->content},
                        {"chat_index", it->index},
                        {"from_id", it->from},
                        {"from_name", it->name},
                        {"ts", it->ts}});
    }
    return list;
}

json TeamSocketServer::Impl::lifeRecord(const LifeRequest& life, std::int32_t max) const {
    json record = {{"from_id", life.from},
                   {"from_name", life.name},
                   {"ts", life.ts},
                   {"count", life.helpers.size()},
                   {"max_count", max}};
    // Helpers become numbered members counted from 1: the first gives "helper1" and
    // "helper1_name". At most eight are written, while count states the full number.
    for (std::size_t i = 0; i < life.helpers.size() && i < 8; ++i) {
        record["helper" + std::to_string(i + 1)] = life.helpers[i].first;
        record["helper" + std::to_string(i + 1) + "_name"] = life.helpers[i].second;
    }
    return record;
}

// Used for the answer to the joining player and for the push after a captain's approval, hence the
// action parameter. It must run after join(), or the list would lack the new member.
json TeamSocketServer::Impl::joinAnswer(const Team& team, const std::string& user, const char* action) const {
    json answer = teamRecord(team);
    // In this message the team's name travels as "team_name", since a plain "name" belongs to team
    // records.
    answer.erase("name");
    answer["action"] = action;
    answer["isok"] = true;
    answer["is_waiting"] = false;
    answer["member_id"] = user;
    answer["team_name"] = team.name;
    answer["chat_history"] = chatHistory(team, 0);
    answer["member_list"] = memberList(team);
    return answer;
}

// Expects a player without a team; handle() checks that or calls leave() first. The newcomer is
// left out of the broadcast and gets joinAnswer() from the caller. The Member is copied to the end
// of the vector, which may invalidate earlier pointers from find().
void TeamSocketServer::Impl::join(Team& team, const Member& member) {
    team.members.push_back(member);
    teamOf[member.id] = team.id;
    saveMember(team.id, member);
    toTeam(team,
           {{"action", "join_team_broadcast"},
            {"isok", true},
            {"member_id", member.id},
            {"name", member.name},
            {"lv", member.lv},
            {"ts", now()},
            {"avatar", member.avatar}},
           member.id);
}

// Takes a player out of memory, index and storage, then tells those who remain. user must not
// refer to a string inside the team, because the member is erased while the name is still needed.
void TeamSocketServer::Impl::leave(const std::string& user, const char* why) {
    const auto it = teamOf.find(user);
    if (it == teamOf.end()) return;
    Team& team = teams[it->second];
    // Read before the erase, after which the rank is gone.
    const bool wasCaptain = team.find(user) != nullptr && team.find(user)->captain;
    std::erase_if(team.members, [&](const Member& m) { return m.id == user; });
    team.lives.erase(user);
    teamOf.erase(it);
    dropMember(user);
    // With the last member the team itself goes, along with its stored chat. Nobody is left to
    // tell, and the team reference is dead after the erase, hence the return.
    if (team.members.empty()) {
        dropTeam(team.id);
        teams.erase(team.id);
        return;
    }
    std::string newCaptain;
    if (wasCaptain) {
        // The front is the member who joined earliest. The new rank is saved at once so that a
        // restart finds a captain.
        team.members.front().captain = true;
        newCaptain = team.members.front().id;
        saveMember(team.id, team.members.front());
    }
    // No successor is named in this message: handle() lets nobody kick himself, and only captains
    // kick, so a kicked member is never the captain.
    if (std::string(why) == "kick") {
        toTeam(team, {{"action", "kick_broadcast"}, {"isok", true}, {"member_id", user}});
    } else {
        // new_mg_member_id stays empty unless the captain was the one who left.
        toTeam(team, {{"action", "quit_team_broadcast"},
                      {"isok", true},
                      {"member_id", user},
                      {"new_mg_member_id", newCaptain},
                      {"ts", now()}});
    }
}

// Binds a link to the player whose session token it presents. The order matters: check the token,
// settle a conflict with an older link, register the new one, then build the answer, whose member
// list already shows the player online.
void TeamSocketServer::Impl::login(const std::shared_ptr<Link>& link, const json& frame) {
    const std::string token = text(frame, "session_token");
    // Without a token the store is not asked; the empty optional takes the same refusal path as an
    // unknown token.
    auto owner = token.empty() ? plat::Result<std::optional<std::string>>(std::optional<std::string>())
                               : players.UserOfToken(token);
    const std::string claimed = text(frame, "user_id");
    // Refuses on a store failure, an unknown token or a user_id that is not the token's owner. The
    // id may be left out, as the token alone decides who the player is. The order of the tests
    // keeps the dereference behind the check for a value.
    if (!owner || !owner.value() || (!claimed.empty() && claimed != *owner.value())) {
        log("log-in refused: no such session");
        link->send(
            {{"action", "login_resp"}, {"isok", false}, {"error", {{"error_code", 101}, {"opt1", ""}}}});
        // close() waits for the write queue, so the refusal above still reaches the client.
        return link->close(1008, "no such session");
    }
    const std::string user = *owner.value();
    const std::string device = text(frame, "device_id");
    if (const auto old = byUser.find(user); old != byUser.end()) {
        if (auto oldLink = old->second.lock(); oldLink && oldLink != link) {
            // On another device the newcomer is refused with 116 and the older session stays. The
            // refused link is not closed, so it may try again after the other one has gone.
            if (oldLink->device != device) {
                link->send({{"action", "login_resp"},
                            {"isok", false},
                            {"error", {{"error_code", 116}, {"opt1", ""}}}});
                return;
            }
            oldLink->user.clear();  // its end is no log-out
            // Same device: most likely a reconnect after a lost connection, so the new link takes
            // over.
            oldLink->close(1000, "replaced");
        }
    }
    link->user = user;
    link->device = device;
    // Overwrites the old link's entry, so its later end no longer matches in onLinkEnded().
    byUser[user] = link;
    json answer = {{"action", "login_resp"}, {"isok", true}, {"member_id", user}, {"cur_ts", now()}};
    if (const auto it = teamOf.find(user); it != teamOf.end()) {
        Team& team = teams[it->second];
        if (Member* me = team.find(user)) {
            // An empty name or a level of zero means "not sent" and leaves the known value.
            if (!text(frame, "member_name").empty()) me->name = text(frame, "member_name");
            if (integer(frame, "lv") > 0) me->lv = integer(frame, "lv");
        }
        answer["team_id"] = team.id;
        answer["team_name"] = team.name;
        answer["badge"] = team.badge;
        // The client states the last chat index it holds; one that sends none gets 0 and thus the
        // whole kept history.
        answer["chat_history"] = chatHistory(team, integer(frame, "chat_index"));
        answer["member_list"] = memberList(team);
        json lives = json::array();
        for (const auto& [from, life] : team.lives) lives.push_back(lifeRecord(life, kHelpsPerRequest));
        answer["energy_request_history"] = std::move(lives);
        json boxes = json::array();
        for (const auto& [id, box] : team.boxes)
            boxes.push_back({{"from_id", box.from},
                             {"from_name", box.name},
                             {"ts", box.ts},
                             {"expired_ts", box.expires},
                             {"box_id", box.id},
                             {"is_claimed", box.claimedBy.count(user) > 0},
                             {"award", box.award}});
        answer["iapbox_history"] = std::move(boxes);
        toTeam(team, {{"action", "login_broadcast"}, {"isok", true}, {"member_id", user}}, user);
    }
    link->send(answer);
}

// Runs one checked frame: each branch answers, broadcasts and returns. The frame has passed
// onFrame(), and for actions other than ping and login_req the link has a user. team and me are
// both null for a player without a team, so branches that use them must check or sit behind the
// early refusal further down.
void TeamSocketServer::Impl::handle(const std::shared_ptr<Link>& link, const std::string& action,
                                    const json& frame) {
    const std::string& user = link->user;
    const auto reply = [&](const char* replyAction, bool ok, json extra = json::object(),
                           std::int32_t code = 0) {
        extra["action"] = replyAction;
        extra["isok"] = ok;
        // Code 0 adds no error object. create_team_req makes use of that and passes a plain number
        // as "error" in extra.
        if (!ok && code != 0) extra["error"] = {{"error_code", code}, {"opt1", ""}};
        link->send(extra);
    };
    const auto mine = teamOf.find(user);
    // Looked up afresh for each frame, because another player's action may have changed the team
    // in between.
    Team* team = mine == teamOf.end() ? nullptr : &teams[mine->second];
    Member* me = team ? team->find(user) : nullptr;

    if (action == "ping") return link->send({{"action", "pong"}, {"isok", true}, {"ts", now()}});
    if (action == "login_req") return login(link, frame);
    if (action == "create_team_req") {
        if (team) return reply("create_team_resp", false, {{"error", 118}});
        const std::string name = text(frame, "name");
        if (name.empty()) return reply("create_team_resp", false, {{"error", 2}});
        Team created;
        created.id = "t" + std::to_string(nextTeam++);
        // Filtered before storing, so everyone sees the same text and storage never holds the raw
        // one.
        created.name = words.Filter(name);
        created.des = words.Filter(text(frame, "des"));
        created.badge = integer(frame, "badge");
        created.minLv = integer(frame, "min_lv");
        created.open = flag(frame, "isopen");
        Member captain{user, text(frame, "member_name"), {}, 1, true, now()};
        // Copied because created is moved into the map below.
        const std::string id = created.id;
        saveTeam(created);
        teams.emplace(id, std::move(created));
        teams[id].members.push_back(captain);
        teamOf[user] = id;
        saveMember(id, captain);
        return reply("create_team_resp", true, {{"error", 0}, {"team_id", id}, {"member_id", user}});
    }
    if (action == "team_info_req") {
        const auto it = teams.find(text(frame, "team_id"));
        if (it == teams.end()) return reply("team_info_resp", false, {}, 118);
        return reply("team_info_resp", true,
                     {{"team_info", teamRecord(it->second)}, {"member_info", memberList(it->second)}});
    }
    if (action == "search_team_req" || action == "recommend_team_req") {
        const std::string word = text(frame, "search_word");
        // start and end are inclusive positions among the matches. A page has at most 50 entries:
        // start 10 with end 500 is cut to 59. An end below start is raised to start.
        const std::int32_t start = std::max(0, integer(frame, "start"));
        const std::int32_t end = std::clamp(integer(frame, "end"), start, start + 49);
        json list = json::array();
        std::int32_t index = 0;
        bool more = false;
        // Walks in the order of the ids as text, where "t10" comes before "t2". The order is the
        // same for each request, so pages fit together as long as the teams do not change.
        for (const auto& [id, t] : teams) {
            // A case-sensitive match anywhere in the name; an empty word matches all teams.
            if (!word.empty() && t.name.find(word) == std::string::npos) continue;
            if (action == "recommend_team_req" && static_cast<std::int32_t>(t.members.size()) >= kMaxMembers)
                continue;
            // A match beyond the last wanted position proves that another page exists, and is_end
            // becomes false.
            if (index > end) {
                more = true;
                break;
            }
            // Matches of earlier pages are counted but not listed.
            if (index++ < start) continue;
            list.push_back({{"team_id", id},
                            {"name", t.name},
                            {"badge", t.badge},
                            {"member_num", t.members.size()},
                            {"is_waiting", t.requests.count(user) > 0}});
            if (action == "recommend_team_req" && list.size() >= 20) break;
        }
        if (action == "recommend_team_req")
            return reply("recommend_team_resp", true, {{"team_list_info", list}});
        return reply("search_team_resp", true, {{"team_list_info", list}, {"is_end", !more}});
    }
    if (action == "join_team_req" || action == "change_team_req") {
        const bool change = action == "change_team_req";
        const char* replyAction = change ? "change_team_resp" : "join_team_resp";
        const auto it = teams.find(text(frame, change ? "target_team_id" : "team_id"));
        if (it == teams.end()) return reply(replyAction, false, {}, 118);
        // Joining needs a player without a team, while changing just needs a different target. A
        // change by a player without a team therefore works like a join.
        if ((team && !change) || (change && team == &it->second)) return reply(replyAction, false, {}, 117);
        Team& target = it->second;
        if (static_cast<std::int32_t>(target.members.size()) >= kMaxMembers)
            return reply(replyAction, false, {}, 119);
        Member joining{user, text(frame, "member_name"), {}, 1, false, now()};
        if (!target.open) {
            // Keyed by player, so asking twice refreshes the request instead of adding a second
            // one. The player's id doubles as the request id.
            target.requests[user] = joining;
            const auto captain = std::find_if(target.members.begin(), target.members.end(),
                                              [](const Member& m) { return m.captain; });
            // An offline captain misses this push, but the request stays in the team.
            if (captain != target.members.end())
                toUser(captain->id, {{"action", "join_team_request_push"},
                                     {"isok", true},
                                     {"request_id", user},
                                     {"name", joining.name},
                                     {"lv", joining.lv},
                                     {"ts", now()}});
            return reply(replyAction, true, {{"team_id", target.id}, {"is_waiting", true}});
        }
        // Has to come before join(): leave() removes the player's teamOf entry and stored row,
        // which would otherwise be those of the new team. target stays valid even if the old team
        // is deleted, because it is a different map entry.
        if (team) leave(user, "quit");
        join(target, joining);
        return link->send(joinAnswer(target, user, replyAction));
    }
    if (!team || !me) {
        // These three branches use team and me without a check of their own. The answer's name
        // comes from the action: "chat_req" loses its last four characters and becomes
        // "chat_resp". Other actions handle the missing team themselves.
        if (action == "chat_req" || action == "quit_team_req" || action == "energy_request_req")
            return reply((action.substr(0, action.size() - 4) + "_resp").c_str(), false, {}, 120);
    }
    if (action == "join_team_answer_req") {
        // me is null without a team, so this also guards the uses of team below.
        if (!me || !me->captain) return reply("join_team_answer_resp", false, {}, 113);
        const std::string asking = text(frame, "request_id");
        const auto request = team->requests.find(asking);
        // The asker may have entered another team since asking. Such a request is removed and
        // refused, as a player can be in one team only.
        if (request == team->requests.end() || teamOf.count(asking) > 0) {
            if (request != team->requests.end()) team->requests.erase(request);
            return reply("join_team_answer_resp", false, {}, 115);
        }
        // Copied before the erase, which destroys the original.
        const Member joining = request->second;
        team->requests.erase(request);
        if (flag(frame, "answer")) {
            join(*team, joining);
            json push = joinAnswer(*team, asking, "join_team_push");
            // Carries the complete team state, since the asker has so far been told merely that
            // the request is waiting.
            toUser(asking, push);
        }
        return reply("join_team_answer_resp", true);
    }
    if (action == "quit_team_req") {
        leave(user, "quit");
        return reply("quit_team_resp", true);
    }
    if (action == "edit_team_info_req") {
        if (!me || !me->captain) return reply("edit_team_info_resp", false, {}, 113);
        // All four settings are replaced together, so a client has to send those it wants to keep:
        // an absent "des" clears the description and an absent "isopen" closes the team.
        team->des = words.Filter(text(frame, "des"));
        team->open = flag(frame, "isopen");
        team->minLv = integer(frame, "min_lv");
        team->badge = integer(frame, "badge");
        saveTeam(*team);
        reply("edit_team_info_resp", true);
        return toTeam(*team, {{"action", "edit_team_info_broadcast"},
                              {"isok", true},
                              {"des", team->des},
                              {"isopen", team->open},
                              {"min_lv", team->minLv},
                              {"badge", team->badge}});
    }
    if (action == "kick_req") {
        const std::string target = text(frame, "member_id");
        // The test of me comes first, so team is not null when its members are searched. A captain
        // cannot kick himself and has to quit instead.
        if (!me || !me->captain || target == user || !team->find(target))
            return reply("kick_resp", false, {}, 113);
        reply("kick_resp", true);
        // Sent apart because leave() removes the player before its broadcast, which thus no longer
        // reaches him.
        toUser(target, {{"action", "kick_push"}, {"isok", true}});
        return leave(target, "kick");
    }
    if (action == "change_manager_req") {
        // Both pointers lead into the same members vector and stay valid, since nothing is added
        // or removed in this branch.
        Member* next = team ? team->find(text(frame, "change_member_id")) : nullptr;
        if (!me || !me->captain || !next || next == me) return reply("change_manager_resp", false, {}, 113);
        me->captain = false;
        next->captain = true;
        // Both rows are written, as each holds its own captain flag.
        saveMember(team->id, *me);
        saveMember(team->id, *next);
        reply("change_manager_resp", true);
        toTeam(*team, {{"action", "change_manager_broadcast"},
                       {"isok", true},
                       {"member_id", user},
                       {"name", me->name},
                       {"new_mg_member_id", next->id},
                       {"new_mg_name", next->name},
                       {"ts", now()}});
        // Earlier join requests were pushed to the old captain, so the new one receives the
        // pending ones here.
        json requests = json::array();
        for (const auto& [id, r] : team->requests)
            requests.push_back({{"request_id", id}, {"name", r.name}, {"lv", r.lv}});
        return toUser(
            next->id,
            {{"action", "change_manager_push"}, {"isok", true}, {"request_team_history", requests}});
    }
    if (action == "update_member_info_req") {
        if (me) {
            if (!text(frame, "member_name").empty()) me->name = text(frame, "member_name");
            if (integer(frame, "lv") > 0) me->lv = integer(frame, "lv");
            // Unlike name and level, the avatar is taken as sent, so an empty one clears it.
            me->avatar = text(frame, "avatar");
            saveMember(team->id, *me);
            toTeam(*team, {{"action", "member_info_changed_broadcast"},
                           {"isok", true},
                           {"member_id", user},
                           {"member_name", me->name},
                           {"avatar", me->avatar},
                           {"lv", me->lv}});
        }
        // A player without a team has no record here to change, and the request still succeeds.
        return reply("update_member_info_resp", true);
    }
    if (action == "chat_req") {
        // Taking the index advances nextChat before saveChat() stores it; that order keeps the
        // next index free.
        ChatLine line{team->nextChat++, user, me->name, words.Filter(text(frame, "content")), now()};
        team->chat.push_back(line);
        if (team->chat.size() > kMaxChatHistory) team->chat.pop_front();
        saveChat(team->id, line);
        reply("chat_resp", true);
        // Goes to the sender as well, who learns the line's index and filtered text from it.
        return toTeam(*team, {{"action", "chat_broadcast"},
                              {"isok", true},
                              {"content", line.content},
                              {"from_id", user},
                              {"from_name", line.name},
                              {"ts", line.ts},
                              {"chat_index", line.index}});
    }
    if (action == "energy_request_req") {
        LifeRequest life{user, me->name, now(), {}};
        // Replaces an earlier request of the same member together with the helpers it had
        // gathered.
        team->lives[user] = life;
        reply("energy_request_resp", true, {{"left_time", 0}});
        return toTeam(*team, {{"action", "energy_request_broadcast"},
                              {"isok", true},
                              {"from_id", user},
                              {"from_name", me->name},
                              {"ts", life.ts},
                              {"max_count", kHelpsPerRequest}});
    }
    if (action == "energy_help_req") {
        // Without a team the iterator is a default one that must not be compared or used; the
        // condition below tests team first for that reason.
        const auto life =
            team ? team->lives.find(text(frame, "to_help_member_id")) : decltype(team->lives.end()){};
        // Refused are a missing request, one's own, a second help for the same request and a
        // request that is already full.
        if (!team || life == team->lives.end() || life->first == user ||
            std::any_of(life->second.helpers.begin(), life->second.helpers.end(),
                        [&](const auto& h) { return h.first == user; }) ||
            static_cast<std::int32_t>(life->second.helpers.size()) >= kHelpsPerRequest)
            return reply("energy_help_resp", false, {}, 121);
        life->second.helpers.emplace_back(user, me->name);
        reply("energy_help_resp", true);
        // Built after the helper was added, so count and names include him.
        json broadcast = lifeRecord(life->second, kHelpsPerRequest);
        broadcast["action"] = "energy_help_broadcast";
        broadcast["isok"] = true;
        toTeam(*team, broadcast);
        const std::string asker = life->first;
        // The uuid joins the request's time and the helper's id. As a player helps a request once,
        // two gifts for the same request get different ids.
        toUser(asker, {{"action", "energy_list_push"},
                       {"isok", true},
                       {"energy_list",
                        json::array({{{"uuid", "life-" + std::to_string(life->second.ts) + "-" + user},
                                      {"created_ts", now()},
                                      {"helper_name", me->name}}})}});
        // Removed last, since the messages above still read it. The asker can open a new request
        // afterwards.
        if (static_cast<std::int32_t>(life->second.helpers.size()) >= kHelpsPerRequest)
            team->lives.erase(life);
        return;
    }
    // Accepted without an answer and without a change of state.
    if (action == "consume_energy_req") return;
    if (action == "check_iap_box_req") {
        // Two flags: isok says the request was handled, is_ok says whether a box was made, which
        // needs a team to share it with.
        if (!team) return reply("check_iap_box_resp", true, {{"is_ok", false}});
        // The expiry is seven days on: 7 * 24 * 3600 * 1000 = 604800000 milliseconds.
        Box box{"box" + std::to_string(nextBox++), user, me->name, "Gold*20", now(),
                now() + 7 * 24 * 3600 * 1000LL,    {}};
        team->boxes[box.id] = box;
        reply("check_iap_box_resp", true, {{"is_ok", true}});
        return toTeam(*team, {{"action", "iapbox_broadcast"},
                              {"isok", true},
                              {"from_id", user},
                              {"from_name", box.name},
                              {"ts", box.ts},
                              {"expired_ts", box.expires},
                              {"box_id", box.id},
                              {"is_claimed", false},
                              {"award", box.award}});
    }
    if (action == "claim_iap_box_req") {
        const std::string id = text(frame, "box_id");
        // As with life requests, the default iterator is never looked at when team is null.
        const auto box = team ? team->boxes.find(id) : decltype(team->boxes.end()){};
        if (!team || box == team->boxes.end() || box->second.claimedBy.count(user) > 0)
            return reply("claim_iap_box_resp", false, {{"box_id", id}}, 122);
        // Recorded before the answer, so a repeated claim meets error 122.
        box->second.claimedBy.insert(user);
        return reply("claim_iap_box_resp", true, {{"box_id", id}, {"award", box->second.award}});
    }
    if (action == "user_rank_req") {
        // Pointers into the maps are enough, because nothing changes teams or members before the
        // answer is built.
        std::vector<std::pair<const Member*, const Team*>> rows;
        for (const auto& [id, t] : teams)
            for (const Member& m : t.members) rows.emplace_back(&m, &t);
        // Highest level first. The stable sort leaves equals in the order they were collected: by
        // team id, then by joining order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first->lv > b.first->lv; });
        json list = json::array();
        for (const auto& [m, t] : rows) {
            // Only the first 100 are sent, so a player further down finds no row with is_self set.
            if (list.size() >= 100) break;
            list.push_back({{"member_id", m->id},
                            {"lv", m->lv},
                            {"name", m->name},
                            {"team_id", t->id},
                            {"team_name", t->name},
                            {"badge", t->badge},
                            {"is_self", m->id == user}});
        }
        return reply("user_rank_resp", true, {{"rank_info", list}});
    }
    if (action == "team_rank_req") {
        std::vector<const Team*> rows;
        for (const auto& [id, t] : teams) rows.push_back(&t);
        // Teams with equal sums stay in id order. sumLv() is computed anew in each comparison.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Team* a, const Team* b) { return a->sumLv() > b->sumLv(); });
        json list = json::array();
        for (const Team* t : rows) {
            if (list.size() >= 100) break;
            list.push_back({{"team_id", t->id},
                            {"sum_lv", t->sumLv()},
                            {"name", t->name},
                            {"badge", t->badge},
                            {"member_count", t->members.size()}});
        }
        return reply("team_rank_resp", true, {{"rank_info", list}});
    }
    // Answers with an empty ranking whatever friends were sent.
    if (action == "friends_rank_req") return reply("friends_rank_resp", true, {{"rank_info", json::array()}});
    // Catches an action that is in the table but has no branch above, so that the client still
    // gets an answer.
    reply((action.substr(0, action.size() - 4) + "_resp").c_str(), false, {}, 120);
}

// ---- The server ----

plat::Result<std::unique_ptr<TeamSocketServer>> TeamSocketServer::Open(TeamSocketOptions options,
                                                                       PlayerStore& players) {
    // Builds everything that can fail early, on the caller's thread: tables, stored teams,
    // certificate and key. On an error the Impl is destroyed and closes the database; no socket
    // has been opened yet.
    auto impl = std::make_unique<Impl>(std::move(options), players);
    if (!impl->openDb())
        return plat::makeError(impl->options.Database.string() + ": the team tables do not open");
    impl->load();
    beast::error_code ec;
    // Clients that offer nothing newer than TLS 1.1 fail in the handshake.
    SSL_CTX_set_min_proto_version(impl->tls.native_handle(), TLS1_2_VERSION);
    impl->tls.use_certificate_chain_file(impl->options.CertFile.string(), ec);
    // The key is tried only if the chain loaded, so ec keeps the first error.
    if (!ec) impl->tls.use_private_key_file(impl->options.KeyFile.string(), ssl::context::pem, ec);
    if (ec)
        return plat::makeError(impl->options.CertFile.string() +
                               ": the certificate or its key does not load");
    return std::unique_ptr<TeamSocketServer>(new TeamSocketServer(std::move(impl)));
}

TeamSocketServer::TeamSocketServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The loop thread uses impl_, and destroying a std::thread that is still joinable would terminate
// the program, so Stop() has to come first.
TeamSocketServer::~TeamSocketServer() {
    Stop();
}

// Returns the port actually bound. With port 0 the system picks a free one, which is why it is
// read back from the acceptor. Each step runs only if the one before succeeded, so the message
// names the first error.
plat::Result<int> TeamSocketServer::Start(int port) {
    if (impl_->thread.joinable()) return plat::makeError("the team socket is running already");
    beast::error_code ec;
    const auto address = asio::ip::make_address(impl_->options.Host, ec);
    if (ec) return plat::makeError("no such host: " + impl_->options.Host);
    // After an earlier stop() the context would return from run() at once; restart() clears that
    // state, so Start() works again after Stop().
    impl_->ioc.restart();
    impl_->acceptor = std::make_unique<tcp::acceptor>(impl_->ioc);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    impl_->acceptor->open(endpoint.protocol(), ec);
    if (!ec) impl_->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl_->acceptor->bind(endpoint, ec);
    if (!ec) impl_->acceptor->listen(1024, ec);
    if (ec) return plat::makeError("the team socket cannot listen: " + ec.message());
    impl_->port = impl_->acceptor->local_endpoint().port();
    // Queued before the thread starts, as run() returns immediately when there is no work.
    impl_->accept();
    impl_->thread = std::thread([this] { impl_->ioc.run(); });
    return impl_->port;
}

void TeamSocketServer::Stop() {
    // Without a running thread there is nothing to stop, which makes a second call harmless.
    if (!impl_->thread.joinable()) return;
    // The acceptor and the links are in use by the loop thread, so they are closed there and not
    // on the caller's.
    asio::post(impl_->ioc, [this] {
        beast::error_code ignored;
        impl_->acceptor->close(ignored);
        // Loops over a copy, since ending links erase themselves from the set.
        for (const auto& link :
             std::vector<std::shared_ptr<Link>>(impl_->links.begin(), impl_->links.end())) {
            beast::get_lowest_layer(link->ws).socket().close(ignored);
        }
    });
    // The links end once their sockets are closed; the loop then runs dry.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    impl_->ioc.stop();
    // The maps have no lock: they may be touched from here only once the loop thread has finished.
    // Teams are kept, so a later Start() continues with them.
    impl_->thread.join();
    impl_->links.clear();
    impl_->byUser.clear();
    impl_->acceptor.reset();
    impl_->port = 0;
}

int TeamSocketServer::Port() const {
    return impl_->port;
}

std::string TeamSocketServer::Url() const {
    // Port 0 marks a server that is not listening, which has no address to give.
    if (impl_->port == 0) return {};
    return "wss://" + impl_->options.Host + ":" + std::to_string(impl_->port) + "/team";
}

}  // namespace m3
