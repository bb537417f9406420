/*
 * Runs the built m3server program as a child process and checks its mail and cdkey commands by
 * exit code, printed text and what they leave in the database. SetUp creates the data folder with
 * one player and closes the server again before a command runs. Each test then passes arguments
 * through run, and reads the outcome back by opening the same database through services.
 */
#include "tools/m3server/ServiceCommands.h"

#include "tools/m3server/GameServer.h"
#include "tools/m3server/ServiceStore.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace m3 {
namespace service_commands_test {

namespace fs = std::filesystem;

// The exit code stays -1 when the child did not end normally, a value no test expects.
struct CommandRun {
    int exit = -1;
    std::string out;
    std::string err;
};

class ServiceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server is opened only to create the database and the account, and is never started.
        // It is a local, so it is gone when SetUp returns and the commands work on the folder
        // without it.
        auto server = GameServer::Open({dir(), "127.0.0.1", false, nullptr});
        ASSERT_TRUE(server) << server.error();
        auto made = server.value()->Store().AccountOfDevice("d-1", "{}", "A", 1);
        ASSERT_TRUE(made);
        user = made.value().Account.UserId;
    }
    fs::path dir() const { return temp.path() / "data"; }
    // The built m3server with these arguments (each quoted).
    CommandRun run(const std::vector<std::string>& args) {
        // The single quotes keep the shell from splitting "TWO WORDS" or acting on the & in
        // "Gold=1&x=2". An argument must not hold a single quote itself, as that would end the
        // quoting.
        std::string command = M3SERVER_PATH;
        for (const std::string& arg : args) command += " '" + arg + "'";
        const fs::path out = temp.path() / "out";
        const fs::path err = temp.path() / "err";
        // The call returns only after the command has ended, so both output files are complete
        // when they are read below.
        const int status = std::system((command + " >" + out.string() + " 2>" + err.string()).c_str());
        CommandRun result;
        // The call gives a wait status, not the exit code itself: on Linux an exit code of 2
        // arrives as 512 and has to be unpacked.
        result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream o(out);
        result.out.assign(std::istreambuf_iterator<char>(o), {});
        std::ifstream e(err);
        result.err.assign(std::istreambuf_iterator<char>(e), {});
        return result;
    }
    // Every call opens the store anew, so a test sees what the command wrote to the file and
    // nothing held in memory from before.
    std::unique_ptr<ServiceStore> services() {
        auto store = ServiceStore::Open(dir() / "server.db", false);
        EXPECT_TRUE(store) << store.error();
        return store ? std::move(store).value() : nullptr;
    }

    plat::test::TempFolder temp;
    std::string user;
};

TEST_F(ServiceCommandsTest, AMailCommandAddsTheMailAndPrintsItsId) {
    const CommandRun award =
        run({"mail", "--data", dir().string(), "--user", user, "--award", "Gold=100+Prop_1=2"});
    ASSERT_EQ(award.exit, 0) << award.err;
    const CommandRun life = run(
        {"mail", "--data", dir().string(), "--user", user, "--award", "Energy=1", "--life", "--from", "Ann"});
    ASSERT_EQ(life.exit, 0) << life.err;
    auto mails = services()->Mails(user);
    ASSERT_TRUE(mails);
    ASSERT_EQ(mails.value().size(), 2U);
    // The output must be the id and a newline and nothing else, so that a script can take it as it
    // is.
    EXPECT_EQ(award.out, mails.value()[0].Id + "\n");
    EXPECT_EQ(mails.value()[0].Awards, "Gold=100+Prop_1=2");
    // Without --life a mail has type 0, with it type 1. The mails are listed in the order they
    // were added.
    EXPECT_EQ(mails.value()[0].Type, 0);
    EXPECT_EQ(mails.value()[1].Type, 1);
    EXPECT_EQ(mails.value()[1].FromName, "Ann");
}

TEST_F(ServiceCommandsTest, ACDKeyCommandAddsTheCodeWithoutPrintingIt) {
    const CommandRun added = run(
        {"cdkey", "--data", dir().string(), "--code", "SPRING-26", "--award", "Gold=50", "--level", "12"});
    ASSERT_EQ(added.exit, 0) << added.err;
    EXPECT_EQ(added.out, "m3server: cdkey added\n");
    // Both streams are searched, since a code that landed in the error output would be printed
    // just as much.
    EXPECT_EQ((added.out + added.err).find("SPRING-26"), std::string::npos);
    auto row = services()->FindCDKey("SPRING-26");
    ASSERT_TRUE(row);
    ASSERT_TRUE(row.value());
    EXPECT_EQ(row.value()->Award, "Gold=50");
    EXPECT_EQ(row.value()->Level, 12);
}

TEST_F(ServiceCommandsTest, BadArgumentsAreExitTwoAndAnUnknownPlayerIsExitOne) {
    const std::string data = dir().string();
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    // Exit 2 is for a command line that cannot be right, whatever the database holds: an award
    // without an amount, --from without --life, an option given twice or without its value, a code
    // with a space or of 65 characters. A data folder that does not exist counts here too. Exit 1
    // is for a well-formed command whose player is not found.
    const Case cases[] = {
        {{"mail", "--help"}, 0},
        {{"cdkey", "--help"}, 0},
        {{"mail", "--data", data, "--user", "nobody", "--award", "Gold=1"}, 1},
        {{"mail", "--data", data, "--award", "Gold=1"}, 2},
        {{"mail", "--data", data, "--user", user, "--award", "Gold"}, 2},
        {{"mail", "--data", data, "--user", user, "--award", "Gold=1&x=2"}, 2},
        {{"mail", "--data", data, "--user", user, "--award", "Gold=1", "--from", "Ann"}, 2},
        {{"mail", "--data", data, "--user", user, "--award", "Gold=1", "--life", "--life"}, 2},
        {{"mail", "--data", data, "--user", user, "--award", "Gold=1", "--bogus", "x"}, 2},
        {{"mail", "--data", (temp.path() / "none").string(), "--user", user, "--award", "Gold=1"}, 2},
        {{"cdkey", "--data", data, "--code", "TWO WORDS", "--award", "Gold=1"}, 2},
        {{"cdkey", "--data", data, "--code", std::string(65, 'C'), "--award", "Gold=1"}, 2},
        {{"cdkey", "--data", data, "--code", "C", "--award", "Gold=1", "--level", "-3"}, 2},
        {{"cdkey", "--data", data, "--code", "C", "--award", "Gold=1", "--level"}, 2},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        const CommandRun result = run(c.args);
        EXPECT_EQ(result.exit, c.exit) << result.err;
        if (c.exit == 0) {
            EXPECT_NE(result.out.find("usage: m3server"), std::string::npos);
        } else {
            // A failed command explains itself in exactly one line on the error stream, while help
            // goes to standard output.
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }
    // Many of the refused rows name the real player, so an empty mailbox shows that arguments are
    // checked before anything is written.
    auto mails = services()->Mails(user);
    ASSERT_TRUE(mails);
    EXPECT_TRUE(mails.value().empty());
}

}  // namespace service_commands_test
}  // namespace m3
