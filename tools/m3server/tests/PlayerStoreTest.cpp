/*
 * Tests the player store, which keeps accounts, session tokens and waiting awards in one SQLite
 * file. The fixture opens a new store in a temporary folder before each test and the test works
 * through that one object. Row counts are read over a second, read-only connection, so they do not
 * rest on the store's own answers. Where a test needs to see what really reached the disk, it
 * resets the store first, then reads the files or opens them again.
 */
#include "tools/m3server/PlayerStore.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace m3 {
namespace player_store_test {

namespace fs = std::filesystem;

class PlayerStoreTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the store without
    // checking it for null.
    void SetUp() override {
        auto opened = PlayerStore::Open(file(), true);
        ASSERT_TRUE(opened) << opened.error();
        store = std::move(opened).value();
    }
    fs::path file() const { return temp.path() / "server.db"; }
    // A new account for a device the store has not seen.
    plat::Result<PlayerAccount> make(std::string_view device, std::string_view archive = "{}",
                                     std::string_view piece = "A", std::int64_t now = 1) {
        // AccountOfDevice also succeeds for a device that already has an account, so the Created
        // check below makes a test that reuses a device name fail here.
        auto made = store->AccountOfDevice(device, archive, piece, now);
        if (!made) return plat::makeError(made.error());
        EXPECT_TRUE(made.value().Created);
        return made.value().Account;
    }

    // A count straight from the file, past the store.
    long long count(const char* table) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        // Stays -1 when the query cannot be prepared or yields no row, so a missing table cannot
        // pass for an empty one, whose count is 0. The table name is joined into the SQL because
        // SQLite cannot bind names as parameters.
        long long n = -1;
        if (sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &stmt,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        // Both calls accept null, so the failure paths need no branch of their own. The statement
        // goes first because sqlite3_close refuses to close a connection with unfinalized
        // statements.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return n;
    }

    // Declared before the store and so destroyed after it: the store lets go of its file while the
    // folder object still exists.
    plat::test::TempFolder temp;
    std::unique_ptr<PlayerStore> store;
};

TEST_F(PlayerStoreTest, HostileTextsAreKeptAsValues) {
    // Quotes that would end a literal, a comment marker, an embedded NUL and text that looks like
    // placeholders. The explicit length of 10 matters: without it the string would stop at the NUL
    // and hold three characters.
    const std::string hostile[] = {
        "'); DROP TABLE accounts; --",
        "\" OR 1=1 --",
        "x' UNION SELECT token_hash FROM sessions --",
        std::string("nul\0inside", 10),
        "\xe4\xb8\xad\xe6\x96\x87 ?1 ?2 :name @x $y",
    };
    std::vector<std::string> users;
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        auto made = make(text, text);
        ASSERT_TRUE(made) << made.error();
        users.push_back(made.value().UserId);
        auto byDevice = store->FindDevice(text);
        // A lookup has three outcomes: an error, success with nothing found, and success with an
        // account. Both checks are needed before the account is read.
        ASSERT_TRUE(byDevice && byDevice.value());
        EXPECT_EQ(byDevice.value()->Archive, text);
        EXPECT_EQ(byDevice.value()->DeviceId, text);
        auto award = store->QueueAward(made.value().UserId, text, text, 1);
        ASSERT_TRUE(award) << award.error();
        auto pending = store->PendingAwards(made.value().UserId);
        ASSERT_TRUE(pending);
        ASSERT_EQ(pending.value().size(), 1U);
        EXPECT_EQ(pending.value()[0].Award, text);
        EXPECT_EQ(pending.value()[0].From, text);
        // Hostile text as a player id finds nothing and changes nothing.
        auto none = store->FindUser(text);
        ASSERT_TRUE(none);
        EXPECT_FALSE(none.value());
        // The two calls treat an unknown player differently: saving an archive fails, while
        // marking awards succeeds with nothing to mark.
        EXPECT_FALSE(store->SaveArchive(text, "{}"));
        EXPECT_TRUE(store->MarkReceived(text, std::vector<std::string>{text}));
    }
    // Five texts must leave exactly five accounts and five awards, and the first account, read
    // again below, must still hold its own text after the later ones were written.
    EXPECT_EQ(count("accounts"), static_cast<long long>(std::size(hostile)));
    EXPECT_EQ(count("awards"), static_cast<long long>(std::size(hostile)));
    auto first = store->FindUser(users.front());
    ASSERT_TRUE(first && first.value());
    EXPECT_EQ(first.value()->Archive, hostile[0]);
}

TEST_F(PlayerStoreTest, TokensAreKeptOnlyAsTheirHashes) {
    auto alice = make("dev-a", "{}", "A", 1);
    auto bob = make("dev-b", "{}", "B", 1);
    ASSERT_TRUE(alice && bob);
    auto token = store->NewSession(alice.value().UserId, 10);
    ASSERT_TRUE(token);
    // The token is text with two characters for each of its bytes.
    EXPECT_EQ(token.value().size(), 2 * PlayerStore::kTokenBytes);
    EXPECT_NE(store->NewSession(alice.value().UserId, 10).value(), token.value())
        << "tokens are drawn afresh";

    auto own = store->IsTokenOf(alice.value().UserId, token.value());
    auto others = store->IsTokenOf(bob.value().UserId, token.value());
    // One character is dropped and another added, so the length stays right and only the content
    // can make the token fail.
    auto changed = store->IsTokenOf(alice.value().UserId, token.value().substr(1) + "0");
    ASSERT_TRUE(own && others && changed);
    EXPECT_TRUE(own.value());
    EXPECT_FALSE(others.value());
    EXPECT_FALSE(changed.value());
    auto user = store->UserOfToken(token.value());
    ASSERT_TRUE(user && user.value());
    EXPECT_EQ(*user.value(), alice.value().UserId);

    store.reset();  // everything written out
    // SQLite's write-ahead file can hold pages that are not yet in the main file, so both are
    // searched. If there is no such file, the text read is empty and the check passes.
    for (const fs::path& part : {file(), fs::path(file().string() + "-wal")}) {
        std::ifstream in(part, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.find(token.value()), std::string::npos) << part;
    }
}

TEST_F(PlayerStoreTest, OnlyTheNewestSessionsOfAnAccountStayValid) {
    auto alice = make("dev-a", "{}", "A", 1);
    ASSERT_TRUE(alice);
    std::vector<std::string> tokens;
    // Runs kMaxSessions + 1 times with rising times, so exactly one session is too many and the
    // first is the oldest. With a limit of 3, four tokens would be made and tokens[0] would be the
    // one to go.
    for (int i = 0; i <= PlayerStore::kMaxSessions; ++i)
        tokens.push_back(store->NewSession(alice.value().UserId, 100 + i).value());
    EXPECT_FALSE(store->IsTokenOf(alice.value().UserId, tokens.front()).value());
    EXPECT_TRUE(store->IsTokenOf(alice.value().UserId, tokens[1]).value());
    EXPECT_TRUE(store->IsTokenOf(alice.value().UserId, tokens.back()).value());
    EXPECT_EQ(count("sessions"), PlayerStore::kMaxSessions);
}

TEST_F(PlayerStoreTest, ADeviceBoundElsewhereLogsInThereAndAwardsStayWithTheirPlayer) {
    auto alice = make("dev-a", "{}", "A", 1);
    auto bob = make("dev-b", "{}", "A", 1);
    ASSERT_TRUE(alice && bob);
    // The device already belongs to Bob, so binding moves it: a log-in from dev-b now reaches
    // Alice's account.
    ASSERT_TRUE(store->BindDevice(alice.value().UserId, "dev-b"));
    EXPECT_EQ(store->FindDevice("dev-b").value()->UserId, alice.value().UserId);
    EXPECT_EQ(store->FindUser(alice.value().UserId).value()->DeviceId, "dev-b");
    EXPECT_FALSE(store->BindDevice("no-such-player", "dev-c"));
    EXPECT_FALSE(store->FindDevice("dev-c").value());

    auto award = store->QueueAward(bob.value().UserId, "Gold=1", "gift", 1);
    ASSERT_TRUE(award);
    const std::vector<std::string> ids{award.value()};
    // Succeeds although the award is Bob's, yet leaves it pending, because an award is matched by
    // player as well as by id. Success alone does not mean that something was marked.
    ASSERT_TRUE(store->MarkReceived(alice.value().UserId, ids));
    EXPECT_EQ(store->PendingAwards(bob.value().UserId).value().size(), 1U);
    ASSERT_TRUE(store->MarkReceived(bob.value().UserId, ids));
    EXPECT_TRUE(store->PendingAwards(bob.value().UserId).value().empty());
    EXPECT_FALSE(store->QueueAward("no-such-player", "Gold=1", "gift", 1));
}

TEST_F(PlayerStoreTest, PlayersOutliveTheStore) {
    auto alice = make("dev-a", "{\"Level\":3}", "B", 77);
    ASSERT_TRUE(alice);
    const std::string token = store->NewSession(alice.value().UserId, 1).value();
    store.reset();
    // With create set to false, opening can succeed only on the file that the first store left
    // behind.
    auto reopened = PlayerStore::Open(file(), false);
    ASSERT_TRUE(reopened) << reopened.error();
    const auto found = reopened.value()->FindDevice("dev-a");
    ASSERT_TRUE(found && found.value());
    EXPECT_EQ(found.value()->UserId, alice.value().UserId);
    EXPECT_EQ(found.value()->Archive, "{\"Level\":3}");
    EXPECT_EQ(found.value()->PieceType, "B");
    EXPECT_EQ(found.value()->CreatedAt, 77);
    EXPECT_TRUE(reopened.value()->IsTokenOf(alice.value().UserId, token).value());
    EXPECT_NE(reopened.value()->AccountOfDevice("dev-b", "{}", "A", 1).value().Account.UserId,
              alice.value().UserId);
}

TEST_F(PlayerStoreTest, ADeviceSeenBeforeKeepsItsAccountEvenWhenItsFirstLogInsMeet) {
    auto first = make("dev-a", "{\"Level\":1}");
    ASSERT_TRUE(first);
    // The other archive and piece are ignored for a known device: they serve only to fill a new
    // account.
    auto again = store->AccountOfDevice("dev-a", "{\"Level\":9}", "B", 5);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again.value().Created);
    EXPECT_EQ(again.value().Account.UserId, first.value().UserId);
    EXPECT_EQ(again.value().Account.Archive, "{\"Level\":1}");

    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // moves. An element that no thread filled would show up as the error "not run".
    std::vector<plat::Result<PlayerStore::DeviceAccount>> results(8, plat::makeError("not run"));
    // The index is captured by value, since the loop changes it while earlier threads may still be
    // running. One of the eight calls must create the account and the other seven must get the
    // same one.
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = store->AccountOfDevice("dev-new", "{}", "A", 1); });
    for (std::thread& thread : threads) thread.join();
    int created = 0;
    for (const auto& result : results) {
        ASSERT_TRUE(result) << result.error();
        created += result.value().Created ? 1 : 0;
        EXPECT_EQ(result.value().Account.UserId, results[0].value().Account.UserId);
    }
    EXPECT_EQ(created, 1);
    // One account for dev-a and one for dev-new.
    EXPECT_EQ(count("accounts"), 2);
}

TEST(PlayerStoreOpenTest, WhatIsNotAStoreOfPlayersIsRefused) {
    plat::test::TempFolder temp;
    fs::create_directory(temp.path() / "folder");
    std::ofstream(temp.path() / "garbage") << "this is not a database, only words of text";
    std::ofstream(temp.path() / "real") << "";
    // The target is a plain file that exists, so the refusal has to come from looking at the link
    // itself instead of following it.
    fs::create_symlink(temp.path() / "real", temp.path() / "link");
    struct Case {
        const char* name;
        bool create;
        const char* expect;
    };
    const Case cases[] = {
        {"folder", true, "not a regular file"},
        {"link", true, "not a regular file"},
        {"missing", false, "no such file"},
        {"garbage", true, "server.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = PlayerStore::Open(temp.path() / c.name, c.create);
        ASSERT_FALSE(opened);
        EXPECT_NE(opened.error().find(c.expect), std::string::npos) << opened.error();
    }
    // A refused open must leave the existing bytes alone and must not create the missing file.
    std::ifstream in(temp.path() / "garbage");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "this is not a database, only words of text");
    EXPECT_FALSE(fs::exists(temp.path() / "missing"));
    EXPECT_TRUE(PlayerStore::Open(temp.path() / "new.db", true));
    // The mask drops the set-id and sticky bits; what remains must be read and write for the owner
    // and nothing for anyone else.
    EXPECT_EQ(fs::status(temp.path() / "new.db").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace player_store_test
}  // namespace m3
