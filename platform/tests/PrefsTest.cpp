/*
 * Exercises the Prefs key-value store through its JSON file: values set in one object are saved
 * and read back by a second one, so that the file and not memory is tested. Whole-platform tests
 * then look at when writes happen: batched at the frame's end, at once on pause or quit, and at
 * shutdown. Damaged files follow, where load() reports the reason and the first later save puts
 * the old file aside before writing a new one. The last tests kill a writer in the middle of its
 * work and require one complete round in the file. The fixture gives each test its own folder and
 * log.
 */
#include "platform/storage/Prefs.h"

#include "platform/HeadlessRunner.h"
#include "platform/base/Log.h"
#include "platform/tests/KillHarness.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace m3::plat {
namespace prefs_test {

using Value = std::variant<std::string, int32_t, float>;

// Puts bytes on disk without going through Prefs. The stream closes on return, so the content is
// complete before a load.
void writeRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Counts direct entries of any kind, hidden names included, so a forgotten temporary file or an
// extra backup shows up in the number.
std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

class PrefsTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder.path() / "prefs.json"; }

    test::TempFolder folder;
    Log log{false, true};
};

TEST_F(PrefsTest, ValuesSurviveAWriteAndARead) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* key;
        Value value;
    } cases[] = {
        {"name", std::string("Ann")},
        {"empty", std::string("")},  // an empty text is a present key
        {"unicode", std::string("金币 ✓")},
        {"escapes", std::string("a\"b\\c\n\t")},
        {"Name", std::string("keys are case-sensitive")},
        {"key with blank ", std::string("kept")},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"pi", 3.14159274f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"negative zero", -0.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"infinity", inf},
        {"minus infinity", -inf},
    };
    {
        // The writer is gone before the reader starts, and the reader is a new store, so what it
        // returns comes from the file.
        Prefs writer(log, file());
        for (const auto& c : cases) {
            if (const auto* s = std::get_if<std::string>(&c.value)) writer.setString(c.key, *s);
            if (const auto* i = std::get_if<int32_t>(&c.value)) writer.setInt(c.key, *i);
            if (const auto* f = std::get_if<float>(&c.value)) writer.setFloat(c.key, *f);
        }
        ASSERT_TRUE(writer.save().ok());
    }
    Prefs reader(log, file());
    ASSERT_TRUE(reader.load().ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(reader.hasKey(c.key));
        if (const auto* s = std::get_if<std::string>(&c.value)) {
            EXPECT_EQ(reader.getString(c.key, "?"), *s);
        }
        if (const auto* i = std::get_if<int32_t>(&c.value)) {
            EXPECT_EQ(reader.getInt(c.key), *i);
        }
        if (const auto* f = std::get_if<float>(&c.value)) {
            // The fallback 1.0f is none of the values in the table, so a lost key cannot pass for
            // a value that was read.
            const float read = reader.getFloat(c.key, 1.0f);
            // NaN is unequal to itself and has to be tested by kind instead of by comparison.
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(read));
            } else {
                EXPECT_EQ(read, *f);
                // -0.0f == 0.0f holds, so only the sign bit shows whether negative zero survived
                // the text form.
                EXPECT_EQ(std::signbit(read), std::signbit(*f));
            }
        }
    }
    // "Name" and "name" were both stored as separate keys, and a third spelling must match
    // neither.
    EXPECT_FALSE(reader.hasKey("NAME"));
}

TEST_F(PrefsTest, KeyKeepsTheTypeItWasWrittenWith) {
    Prefs prefs(log);
    prefs.setInt("coins", 5);
    EXPECT_EQ(prefs.getString("coins", "fallback"), "");
    // The fallback is for absent keys only. "coins" exists as an integer, so reading it as a float
    // gives 0 and not 2.
    EXPECT_EQ(prefs.getFloat("coins", 2.0f), 0.0f);
    EXPECT_TRUE(prefs.hasKey("coins"));
    EXPECT_EQ(prefs.getInt("missing", 7), 7);
    EXPECT_EQ(prefs.getString("missing"), "");
    // Setting another type replaces the entry: the key is now a string, and getInt returns 0
    // rather than the old 5 or the fallback 9.
    prefs.setString("coins", "many");
    EXPECT_EQ(prefs.getInt("coins", 9), 0);
    EXPECT_EQ(prefs.getString("coins"), "many");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
    Prefs prefs(log, file());
    prefs.setInt("a", 1);
    prefs.setInt("b", 2);
    ASSERT_TRUE(prefs.save().ok());
    prefs.deleteKey("a");
    // Deleting an unknown key is harmless and must not disturb the save that follows.
    prefs.deleteKey("never there");
    ASSERT_TRUE(prefs.save().ok());
    {
        Prefs reader(log, file());
        ASSERT_TRUE(reader.load().ok());
        EXPECT_FALSE(reader.hasKey("a"));
        EXPECT_EQ(reader.getInt("b"), 2);
    }
    prefs.deleteAll();
    // Emptying the store counts as a change; without the dirty mark a batched save would leave the
    // old entries in the file.
    EXPECT_TRUE(prefs.isDirty());
    ASSERT_TRUE(prefs.save().ok());
    Prefs reader(log, file());
    ASSERT_TRUE(reader.load().ok());
    EXPECT_FALSE(reader.hasKey("b"));
}

// Writes a burst of settings inside one frame and checks the file during it.
class Saver : public Component {
public:
    int keys = 0;
    // Starts as true so that the test's EXPECT_FALSE also fails if lateUpdate() never ran.
    bool fileDuringFrame = true;

protected:
    void update() override {
        for (int i = 0; i < keys; ++i)
            platform().prefs().setInt(std::string("k").append(std::to_string(i)), i);
        // The burst happens in one frame only. Later frames change nothing, which is what lets the
        // test expect no further writes.
        keys = 0;
    }
    // Runs after update() in the same frame, when the new keys are in memory but the batch write
    // is still to come.
    void lateUpdate() override { fileDuringFrame = std::filesystem::exists(platform().prefs().file()); }
};

TEST_F(PrefsTest, WritesAreBatchedAtTheEndOfAFrameThatChangedSomething) {
    PlatformOptions options = HeadlessRunner::testOptions();
    // Points the platform's own store at the fixture's folder, so that file() names the file it
    // writes.
    options.persistentDataPath = folder.path();
    {
        HeadlessRunner runner(options);
        Prefs& prefs = runner.platform().prefs();
        Saver& saver = runner.platform().scenes().activeScene().createRoot("Saver").addComponent<Saver>();
        // A hundred changed keys must end in a single write, which is why writeCount() is compared
        // with 1 below.
        saver.keys = 100;
        runner.advance(1);
        EXPECT_FALSE(saver.fileDuringFrame);  // not written key by key
        EXPECT_TRUE(std::filesystem::exists(file()));
        EXPECT_EQ(prefs.writeCount(), 1);
        runner.advance(3);
        EXPECT_EQ(prefs.writeCount(), 1);  // clean frames write nothing

        prefs.setString("now", "yes");
        ASSERT_TRUE(prefs.save().ok());  // an explicit save writes at once
        EXPECT_EQ(prefs.writeCount(), 2);
        // No frame runs after this, so the value can reach the file only while the runner is being
        // destroyed at the end of the block.
        prefs.setString("at exit", "yes");  // written when the platform goes
    }
    // A second platform on the same folder loads the file as it starts, without an explicit load()
    // here.
    HeadlessRunner again(options);
    EXPECT_EQ(again.platform().prefs().getInt("k99"), 99);
    EXPECT_EQ(again.platform().prefs().getString("at exit"), "yes");
}

TEST_F(PrefsTest, PauseAndQuitWriteAtOnceInsteadOfAtTheFramesEnd) {
    struct Case {
        const char* what;
        Phase changeIn;  // the phase that sets the key and then reports
        std::function<void(Platform&)> report;
        Phase checkIn;  // a later phase of the same frame, before the batch write
        // False for lost focus: that report alone does not trigger a write, and the value waits
        // for the frame's end.
        bool writtenByThen;
    };
    const Case cases[] = {
        {"pause reported", Phase::Time, [](Platform& p) { p.app().reportPause(true); }, Phase::Network, true},
        {"quit asked", Phase::Update, [](Platform& p) { p.app().quit(); }, Phase::Tasks, true},
        {"focus lost", Phase::Time, [](Platform& p) { p.app().reportFocus(false); }, Phase::Network, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so a file written by an earlier case cannot be mistaken for an
        // early write.
        test::TempFolder own;
        PlatformOptions options = HeadlessRunner::testOptions();
        options.persistentDataPath = own.path();
        HeadlessRunner runner(options);
        Platform& platform = runner.platform();
        Node& owner = platform.scenes().activeScene().createRoot("Owner");
        // The guard limits the change and the report to the first call of the callback, so at most
        // one write is due.
        bool once = true;
        // Stays unset if the check phase never ran, which the test tells apart from a check that
        // found nothing.
        std::optional<std::string> seen;
        platform.loop().callbacks(c.changeIn).add(Delegate<>::bind(owner, "change", [&] {
            if (!once) return;
            once = false;
            platform.prefs().setString("progress", "level 12");
            c.report(platform);
        }));
        platform.loop().callbacks(c.checkIn).add(Delegate<>::bind(owner, "check", [&] {
            if (seen) return;
            // Reads the disk through a separate store, because the platform's own one would return
            // the value whether or not it had been written.
            Prefs reader(platform.log(), own.path() / "prefs.json");
            seen = reader.load().ok() ? reader.getString("progress") : "unreadable";
        }));
        runner.advance(1);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(*seen, c.writtenByThen ? "level 12" : "");
        // For pause and quit the single write is the early one, and the batch step finds a clean
        // store. For lost focus it is the batch write itself.
        EXPECT_EQ(platform.prefs().writeCount(), 1);  // and the frame's end has nothing left to write
    }
}

TEST_F(PrefsTest, LoadRemovesOnlyTheTemporaryFilesAKilledWriteLeft) {
    writeRaw(file(), R"({"format": 1, "ints": {"kept": 1}, "floats": {}, "strings": {}})");
    const std::filesystem::path dir = folder.path();
    // Has the shape of a leftover: the file's name between a dot and ".tmp-", then six characters.
    writeRaw(dir / ".prefs.json.tmp-Ab12Cd", "{\"format\": 1, \"ints\": {\"half");  // a killed write
    // Neighbours that must stay: this one has a longer ending and the next belongs to another
    // file. The folder and the link after them do have six-character endings, so only their kind
    // sets them apart.
    writeRaw(dir / ".prefs.json.tmp-Ab12Cd-more", "someone else's");
    writeRaw(dir / ".other.json.tmp-Ab12Cd", "another file's");
    std::filesystem::create_directory(dir / ".prefs.json.tmp-Folder");
    std::filesystem::create_symlink(dir / ".other.json.tmp-Ab12Cd", dir / ".prefs.json.tmp-Linked");
    Prefs prefs(log, file());
    ASSERT_TRUE(prefs.load().ok());
    EXPECT_EQ(prefs.getInt("kept"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / ".prefs.json.tmp-Ab12Cd"));
    for (const char* kept : {".prefs.json.tmp-Ab12Cd-more", ".other.json.tmp-Ab12Cd",
                             ".prefs.json.tmp-Folder", ".prefs.json.tmp-Linked"}) {
        SCOPED_TRACE(kept);
        // symlink_status looks at the link itself, so a kept link is recognised without following
        // it to its target.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / kept)));
    }
}

TEST_F(PrefsTest, DamagedFileLoadsNothingAndSaysWhy) {
    std::string truncated;
    {
        // A store without a file can still serialize. Cutting its text in half gives JSON that
        // begins well and never closes.
        Prefs full(log);
        for (int i = 0; i < 20; ++i) full.setString(std::string("key").append(std::to_string(i)), "value");
        truncated = full.serialize();
        truncated.resize(truncated.size() / 2);
    }
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"", "not valid JSON"},
        {"{", "not valid JSON"},
        {truncated, "not valid JSON"},
        {"\xff\xfe\x00garbage", "not valid JSON"},
        {"[1, 2]", "the top level is not an object"},
        {R"({"strings": {}})", "\"format\" is missing or not 1"},
        {R"({"format": 2})", "\"format\" is missing or not 1"},
        {R"({"format": 1, "floats": {"a": 1e999}})", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        writeRaw(file(), c.text);
        Prefs prefs(log, file());
        // An unsaved value set before the load shows that a failed load leaves the store's content
        // alone instead of clearing it first.
        prefs.setString("last", "good");
        const Result<> loaded = prefs.load();
        ASSERT_FALSE(loaded.ok());
        // The message has to name the file as well as the reason.
        EXPECT_NE(loaded.error().find(file().string()), std::string::npos);
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
        EXPECT_EQ(prefs.getString("last"), "good");  // what it had stays
    }
}

TEST_F(PrefsTest, UnreadableEntryIsSkippedAndTheOthersLoad) {
    // The integer limits are those of int32_t: 3000000000 exceeds 2147483647, and
    // 18446744073709551615 does not fit a signed 64-bit integer either. For floats, 1e300 and
    // -1e39 lie beyond about 3.4e38 in size.
    const struct {
        const char* entry;  // goes in beside "kept" and "n"
        const char* expected;
    } cases[] = {
        {R"("ints": [])", "\"ints\" is not an object"},
        {R"("ints": {"a": "x"})", "\"ints\" entry 'a' is not an integer"},
        {R"("ints": {"a": 1.5})", "\"ints\" entry 'a' is not an integer"},
        {R"("ints": {"a": 3000000000})", "does not fit 32 bits"},
        {R"("ints": {"a": 18446744073709551615})", "does not fit 32 bits"},
        {R"("ints": {"a": -3000000000})", "does not fit 32 bits"},
        {R"("floats": {"a": true})", "is not a number"},
        {R"("floats": {"a": 1e300})", "does not fit a float"},
        {R"("floats": {"a": -1e39})", "does not fit a float"},
        {R"("ints": {"kept": 1})", "'kept' appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Builds the document around the entry. With "ints": [] it becomes {"format": 1,
        // "strings": {"kept": "yes"}, "ints": [], "floats": {"n": 2.5}}. An entry that is itself
        // "floats" gets just the closing brace, so that the section is not there twice.
        writeRaw(file(),
                 std::string(R"({"format": 1, "strings": {"kept": "yes"}, )") + c.entry +
                     (std::string(c.entry).find("floats") == std::string::npos ? R"(, "floats": {"n": 2.5}})"
                                                                               : "}"));
        Prefs prefs(log, file());
        const Result<> loaded = prefs.load();
        // A failed result does not mean an empty store here: one bad entry makes load() fail
        // although the readable ones are in.
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find("skipped, the rest loaded"), std::string::npos) << loaded.error();
        // Also settles the duplicate case: when "kept" is in both sections, the string stays and
        // the integer is dropped.
        EXPECT_EQ(prefs.getString("kept"), "yes");
        EXPECT_FALSE(prefs.hasKey("a"));
    }
}

TEST_F(PrefsTest, SettingADamagedFileAsideNeverDeletesWhatIsAlreadyThere) {
    // Valid JSON with a number among the strings, enough to make load() fail and the next save
    // keep a backup.
    const std::string damaged = "{\"format\": 1, \"strings\": {\"bad\": 5}}";
    writeRaw(file(), damaged);
    std::filesystem::path taken = file();
    // Appends to the file name without a separator, giving "prefs.json.damaged".
    taken += ".damaged";
    // The first backup name is taken by a folder with content and the "-1" name by a file, so the
    // backup has to move on to "-2" and leave both untouched.
    std::filesystem::create_directories(taken);
    writeRaw(taken / "inside", "kept");
    std::filesystem::path taken1 = taken;
    taken1 += "-1";
    writeRaw(taken1, "an older backup");
    Prefs prefs(log, file());
    ASSERT_FALSE(prefs.load().ok());
    prefs.setInt("new", 1);
    ASSERT_TRUE(prefs.save().ok());
    std::ifstream inside(taken / "inside", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inside), {}), "kept");
    std::ifstream older(taken1, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "an older backup");
    std::filesystem::path fresh = taken;
    fresh += "-2";
    std::ifstream backup(fresh, std::ios::binary);
    // The backup must equal the damaged text byte for byte, including the entry that could not be
    // loaded.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), damaged);
    EXPECT_TRUE(log.contains("the damaged file was kept as " + fresh.string()));
}

TEST_F(PrefsTest, DamagedFileIsKeptAsABackupBeforeTheFirstWrite) {
    const std::string damaged = R"({"format": 1, "strings": {"kept": "yes", "bad": 5}})";
    writeRaw(file(), damaged);
    Prefs prefs(log, file());
    ASSERT_FALSE(prefs.load().ok());
    prefs.setInt("new", 1);
    ASSERT_TRUE(prefs.save().ok());
    std::ifstream backup(prefs.backupFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), damaged);
    EXPECT_TRUE(log.contains("the damaged file was kept as " + prefs.backupFile().string()));

    // Once kept, later writes replace only the new file.
    prefs.setInt("new", 2);
    ASSERT_TRUE(prefs.save().ok());
    Prefs reader(log, file());
    ASSERT_TRUE(reader.load().ok());
    // The readable entry was loaded from the damaged file and then carried into the new one by the
    // save.
    EXPECT_EQ(reader.getString("kept"), "yes");
    EXPECT_EQ(reader.getInt("new"), 2);
    // The new file and one backup: the second save made no further backup, and no temporary file
    // was left.
    EXPECT_EQ(filesIn(folder.path()), 2u);
}

TEST_F(PrefsTest, FileMendedBeforeTheNextLoadIsNotBackedUp) {
    writeRaw(file(), "{");
    Prefs prefs(log, file());
    ASSERT_FALSE(prefs.load().ok());
    writeRaw(file(), R"({"format": 1, "ints": {"a": 1}})");
    // A successful load cancels the backup that the failed one made due. The file now holds
    // nothing that the store lacks, so the save may simply replace it.
    ASSERT_TRUE(prefs.load().ok());
    prefs.setInt("b", 2);
    ASSERT_TRUE(prefs.save().ok());
    EXPECT_FALSE(std::filesystem::exists(prefs.backupFile()));
    EXPECT_EQ(filesIn(folder.path()), 1u);
}

// Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so the kind of
// file has to be settled before any content is read.
TEST_F(PrefsTest, FilesThatAreNotPlainFilesGiveAClearErrorAndAreKept) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* expected;
    } cases[] = {
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "is a folder"},
        {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
        {"device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is not a regular file"},
        {"link loop", [](const std::filesystem::path& p) { std::filesystem::create_symlink(p, p); },
         "cannot open"},
        {"link out of the folder",
         [](const std::filesystem::path& p) {
             // Two levels up from "in/prefs.json" is the temporary folder itself, so the target
             // lies outside "in" but is still removed with the rest.
             const std::filesystem::path outside = p.parent_path().parent_path() / "outside.json";
             // The temporary stream closes at the end of the statement. The content is acceptable
             // JSON, so the refusal comes from the link and not from the text.
             std::ofstream(outside) << R"({"format": 1})";
             std::filesystem::create_symlink(outside, p);
         },
         "through a link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder where;
        std::filesystem::create_directory(where.path() / "in");
        const std::filesystem::path path = where.path() / "in" / "prefs.json";
        c.make(path);
        Prefs prefs(log, path);
        const Result<> loaded = prefs.load();
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find(path.string()), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
        prefs.setInt("a", 1);
        ASSERT_TRUE(prefs.save().ok());
        // Looks at the entry without following it, because the looping link cannot be resolved and
        // a plain exists() on it would throw.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(prefs.backupFile())));
    }
}

TEST_F(PrefsTest, PlatformStartsOverADamagedFileWithAnEmptyStore) {
    writeRaw(file(), "{\"format\":1,\"ints\":{\"a\":");
    PlatformOptions options = HeadlessRunner::testOptions();
    options.persistentDataPath = folder.path();
    HeadlessRunner runner(options);
    EXPECT_FALSE(runner.platform().prefs().hasKey("a"));
    EXPECT_TRUE(runner.platform().log().contains("not valid JSON"));
    // A frame must still run on the store that started empty.
    runner.advance(1);
}

TEST_F(PrefsTest, TextsThatAreNotUtf8AreRefused) {
    Prefs prefs(log);
    // The lead byte e9 announces three bytes but only two are there. The next text, c0 af, is a
    // two-byte form of "/", which UTF-8 forbids, and ff never occurs in UTF-8.
    prefs.setString("cut", "\xe9\x87");
    prefs.setString("overlong", "\xc0\xaf");
    prefs.setInt("\xff", 1);
    EXPECT_FALSE(prefs.hasKey("cut"));
    EXPECT_FALSE(prefs.hasKey("overlong"));
    EXPECT_FALSE(prefs.hasKey("\xff"));
    // A refused set leaves no trace but its log entry: nothing to write, and one error for each of
    // the three calls.
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_EQ(log.count(LogLevel::Error), 3u);
}

TEST_F(PrefsTest, FailedWriteStaysDirtyLogsOnceAndSucceedsLater) {
    // A plain file stands where the parent folder is needed, so the save fails until it is
    // removed.
    const std::filesystem::path blocker = folder.path() / "blocker";
    writeRaw(blocker, "a file where the folder should be");
    Prefs prefs(log, blocker / "prefs.json");
    prefs.setInt("a", 1);
    prefs.saveIfDirty();
    prefs.saveIfDirty();
    EXPECT_TRUE(prefs.isDirty());
    // Two failed attempts, one error: a store retried at the end of frame after frame would
    // otherwise flood the log.
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    std::filesystem::remove(blocker);
    prefs.saveIfDirty();
    EXPECT_FALSE(prefs.isDirty());
    // With the blocker gone, the save creates the missing folder itself and writes the value that
    // was still pending.
    EXPECT_TRUE(std::filesystem::exists(blocker / "prefs.json"));
}

// ---- Crash safety ----

std::string payload(int round) {
    // The letter repeats after 26 rounds, so the number at the end tells them apart: rounds 1 and
    // 27 both use "b" but end in "1" and "27". The length makes the write large enough to be cut
    // in the middle.
    return std::string(200000, static_cast<char>('a' + round % 26)) + std::to_string(round);
}

// Both keys go into one save, so in a whole file the payload must be the one computed from the
// stored round.
void writeRound(Prefs& prefs, int round) {
    prefs.setInt("round", round);
    prefs.setString("payload", payload(round));
    (void)prefs.save();
}

// Whatever the kill left, a reader gets one whole round from allowed, and no temporaries stay.
void expectWholeRound(const std::filesystem::path& file, int lowest, int highest) {
    Log log(false, false);
    Prefs prefs(log, file);
    const Result<> loaded = prefs.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The fallback -1 lies below the lowest round the callers allow, so a missing key fails the
    // range check.
    const int round = prefs.getInt("round", -1);
    EXPECT_GE(round, lowest);
    EXPECT_LE(round, highest);
    EXPECT_EQ(prefs.getString("payload"), payload(round));
    // Counted after load(), because that is the call that clears away what a killed write left.
    EXPECT_EQ(filesIn(file.parent_path()), 1u);
}

TEST_F(PrefsTest, KillAtEveryStepOfAWriteLeavesTheOldOrTheNewFile) {
    // The range is closed to a single number here: at a known step the file must hold exactly the
    // round handed to the check.
    test::killAtEveryWriteStep<Prefs>(
        "prefs.json", writeRound,
        [](const std::filesystem::path& file, int round) { expectWholeRound(file, round, round); });
}

TEST_F(PrefsTest, KillAtRandomMomentsNeverLeavesABrokenFile) {
    // The fixed seed repeats the same pauses on each run, though where a kill lands still depends
    // on timing.
    std::mt19937 random(20240101);
    std::uniform_int_distribution<int> pause(0, 3000);  // microseconds
    const std::filesystem::path path = file();
    {
        Prefs prefs(log, path);
        // Round 0 is written first, so the first attempt already has a complete file to replace.
        writeRound(prefs, 0);
    }
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE(attempt);
        const int status = test::killWhileWriting(
            [&](const std::function<void()>& ready) {
                Log quiet(false, false);
                Prefs prefs(quiet, path);
                (void)prefs.load();
                // Continues from the round that survived the previous kill, so each attempt also
                // proves that the file can still be loaded and written.
                const int start = prefs.getInt("round") + 1;
                // Far more rounds than fit into a pause of at most 3000 microseconds, so the loop
                // should still be writing when the kill comes.
                for (int round = start; round < start + 100000; ++round) {
                    writeRound(prefs, round);
                    // Reported only after the first round of this attempt has been saved, which is
                    // why the check below may ask for round 1 or later.
                    if (round == start) ready();
                }
            },
            static_cast<unsigned>(pause(random)));
        // True only for a process ended by a signal; a writer that finished or exited by itself
        // would prove nothing about interrupted writes.
        ASSERT_TRUE(WIFSIGNALED(status));
        // The upper end stays open because the number of rounds completed before the kill depends
        // on the machine.
        expectWholeRound(path, 1, std::numeric_limits<int>::max());
    }
}

}  // namespace prefs_test
}  // namespace m3::plat
