/*
 * Checks a key-value store of secrets kept in one JSON file: what survives a reload, which files
 * it refuses, the mode bits it leaves and what a reader finds after the writer was killed. Where a
 * value must come through the file, one Credentials object writes it and a new one on the same
 * path loads it. The crash tests hand a writer to the kill harness and check the remains with
 * expectWholeRound, whose numbered payload shows whether a value stems from a single write.
 */
#include "platform/storage/Credentials.h"

#include "platform/base/Log.h"
#include "platform/tests/KillHarness.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace m3::plat {
namespace credentials_test {

void writeRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

mode_t modeOf(const std::filesystem::path& path) {
    // A failed stat leaves the zeroed struct, so a missing file reads as mode 0. The mask drops
    // the file-type bits: 0100600 becomes 0600.
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

class CredentialsTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder.path() / "credentials.json"; }

    test::TempFolder folder;
    Log log{false, true};
};

TEST_F(CredentialsTest, ValuesSurviveAReloadAndDeletesReachTheFile) {
    {
        Credentials store(log, file());
        // No file exists yet, and loading must still succeed.
        ASSERT_TRUE(store.load().ok());
        ASSERT_TRUE(store.secureSet("AppleToken", "token-1").ok());
        ASSERT_TRUE(store.secureSet("PhoneNumber", "+86 138 0000 0000").ok());
        ASSERT_TRUE(store.secureSet("Empty", "").ok());
        ASSERT_TRUE(store.secureSet("AppleToken", "token-2").ok());
    }
    {
        Credentials store(log, file());
        ASSERT_TRUE(store.load().ok());
        EXPECT_EQ(store.secureGet("AppleToken"), "token-2");
        EXPECT_EQ(store.secureGet("PhoneNumber"), "+86 138 0000 0000");
        EXPECT_EQ(store.secureGet("Empty"), "");  // an empty text is present
        EXPECT_EQ(store.secureGet("appletoken"), std::nullopt);
        ASSERT_TRUE(store.secureDelete("AppleToken").ok());
        ASSERT_TRUE(store.secureDelete("never there").ok());
    }
    {
        Credentials store(log, file());
        ASSERT_TRUE(store.load().ok());
        EXPECT_EQ(store.secureGet("AppleToken"), std::nullopt);
        EXPECT_EQ(store.secureGet("PhoneNumber"), "+86 138 0000 0000");
        ASSERT_TRUE(store.secureDeleteAll().ok());
    }
    Credentials store(log, file());
    ASSERT_TRUE(store.load().ok());
    EXPECT_EQ(store.secureGet("PhoneNumber"), std::nullopt);
    EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warning), 0u);
}

TEST_F(CredentialsTest, FileIsReadableByTheUserOnlyWhateverTheUmask) {
    // With a umask of 0 nothing is masked off, so 0600 has to come from the store itself. The
    // umask belongs to the whole process, hence it is put back before the first assertion can
    // leave the test.
    const mode_t before = umask(0);
    Credentials store(log, file());
    const Result<> written = store.secureSet("AppleToken", "secret");
    umask(before);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(filesIn(folder.path()), 1u);
}

TEST_F(CredentialsTest, FileThatOthersCanReadIsNarrowedBeforeItIsRead) {
    {
        Credentials store(log, file());
        ASSERT_TRUE(store.secureSet("AppleToken", "secret").ok());
    }
    chmod(file().c_str(), 0644);
    Credentials store(log, file());
    ASSERT_TRUE(store.load().ok());
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(store.secureGet("AppleToken"), "secret");
    EXPECT_TRUE(log.contains("narrowed"));
}

TEST_F(CredentialsTest, FileThatIsNotRegularIsRefusedWithoutBlocking) {
    const std::filesystem::path real = folder.path() / "elsewhere.json";
    // Valid contents, so a store that followed the link would load "planted" rather than fail on
    // the JSON.
    writeRaw(real, R"({"format": 1, "entries": {"AppleToken": "planted"}})");
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"a link", [&](const std::filesystem::path& p) { std::filesystem::create_symlink(real, p); }},
        {"a pipe", [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0600); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per case, since each one puts something different at the same file name.
        // Opening a pipe for reading normally blocks while it has no writer, so a plain open would
        // hang the test there.
        test::TempFolder own;
        const std::filesystem::path path = own.path() / "credentials.json";
        c.make(path);
        Credentials store(log, path);
        const Result<> loaded = store.load();
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find("not a regular file"), std::string::npos) << loaded.error();
        EXPECT_EQ(store.secureGet("AppleToken"), std::nullopt);
    }
}

TEST_F(CredentialsTest, DamagedFileLoadsNothingAndTheErrorHoldsNoSecret) {
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"", "not valid JSON"},
        {R"({"format": 1, "entries": {"AppleToken": "sec)", "not valid JSON"},
        {R"(["secret"])", "the top level is not an object"},
        {R"({"entries": {"AppleToken": "secret"}})", "\"format\" is missing or not 1"},
        {R"({"format": 1, "entries": ["secret"]})", "\"entries\" is not an object"},
        {R"({"format": 1, "entries": {"AppleToken": 7}})", "an entry is not a text"},
        {std::string(Credentials::kMaxFileBytes + 1, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Truncates, so nothing of the case before remains. The last text is one byte over
        // kMaxFileBytes.
        writeRaw(file(), c.text);
        Credentials store(log, file());
        const Result<> loaded = store.load();
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
        EXPECT_EQ(loaded.error().find("secret"), std::string::npos);
    }
}

TEST_F(CredentialsTest, FailedWriteKeepsTheOldValue) {
    Credentials memory(log);
    ASSERT_TRUE(memory.secureSet("AppleToken", "old").ok());
    // 0xc3 opens a two-byte sequence whose second byte is absent. This store was given no path, so
    // the refusal comes from the text and not from a disk error.
    EXPECT_FALSE(memory.secureSet("AppleToken", "\xc3").ok());  // cut UTF-8
    EXPECT_EQ(memory.secureGet("AppleToken"), "old");

    // A regular file stands where the parent folder is needed, so the write cannot succeed,
    // whatever rights the user running the test has. The new value must not stay in memory either.
    const std::filesystem::path blocker = folder.path() / "blocker";
    writeRaw(blocker, "a file where the folder should be");
    Credentials store(log, blocker / "credentials.json");
    EXPECT_FALSE(store.secureSet("AppleToken", "new").ok());
    EXPECT_EQ(store.secureGet("AppleToken"), std::nullopt);
}

// ---- Crash safety ----

std::string payload(int round) {
    // Round 27 gives 100000 times 'b' and then "27". The letter repeats after 26 rounds but the
    // number does not, so rounds 1 and 27 still differ.
    return std::string(100000, static_cast<char>('a' + round % 26)) + std::to_string(round);
}

// Stores "3/ddd...3" for round 3, so the value names the round its payload must match. The result
// is dropped; the reader judges the file.
void writeRound(Credentials& store, int round) {
    (void)store.secureSet("round", std::to_string(round) + "/" + payload(round));
}

// Whatever the kill left, a reader gets one whole round within the bounds, and no temporaries stay.
void expectWholeRound(const std::filesystem::path& file, int lowest, int highest) {
    Log log(false, false);
    Credentials store(log, file);
    const Result<> loaded = store.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const std::string value = store.secureGet("round").value_or("");
    const std::size_t slash = value.find('/');
    // Leaves the helper before stoi, which would throw on an empty value.
    ASSERT_NE(slash, std::string::npos);
    const int round = std::stoi(value.substr(0, slash));
    EXPECT_GE(round, lowest);
    EXPECT_LE(round, highest);
    EXPECT_EQ(value.substr(slash + 1), payload(round));
    EXPECT_EQ(filesIn(file.parent_path()), 1u);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(CredentialsTest, KillAtEveryStepOfAWriteLeavesTheOldOrTheNewFile) {
    // Lowest and highest are the same round here, so the file must hold exactly the round the
    // harness names, not merely a whole one.
    test::killAtEveryWriteStep<Credentials>(
        "credentials.json", writeRound,
        [](const std::filesystem::path& file, int round) { expectWholeRound(file, round, round); });
}

TEST_F(CredentialsTest, KillAtRandomMomentsNeverLeavesABrokenFile) {
    std::mt19937 random(20261227);
    std::uniform_int_distribution<unsigned> pause(0, 3000);  // microseconds
    {
        Credentials store(log, file());
        writeRound(store, 0);
    }
    for (int attempt = 0; attempt < 15; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::filesystem::path path = file();
        const int status = test::killWhileWriting(
            [&](const std::function<void()>& ready) {
                Log quiet(false, false);
                Credentials store(quiet, path);
                (void)store.load();
                // The count starts again at 1 in each attempt, so a file may hold a lower round
                // than after the attempt before; the check below therefore allows 0 upwards. The
                // kill has to cut this loop short, as the test requires an end by SIGKILL.
                for (int round = 1; round < 100000; ++round) {
                    writeRound(store, round);
                    // Comes after the first write, so start-up and load are over by then.
                    if (round == 1) ready();
                }
            },
            pause(random));
        ASSERT_TRUE(test::killedBySigkill(status));
        expectWholeRound(path, 0, 100000);
    }
}

}  // namespace credentials_test
}  // namespace m3::plat
