/*
 * Runs FileHelper's writes, reads, digests, copies and deletions against real files in a temporary
 * folder. Most tests look at the disk afterwards as well as at the returned Result, because what
 * must stay untouched matters as much as what changes. Some tests change settings of the whole
 * process, such as the file size limit or FileReader's cap and fault hook, and have to put them
 * back before they end. The asynchronous writes are tried with and without a running game, since
 * that decides on which thread the work is done.
 */
#include "core/files/FileHelper.h"

#include "core/app/AppPlatform.h"
#include "core/app/Loom.h"
#include "core/config/GameConfig.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"
#include "platform/storage/FileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace m3 {
namespace file_helper_test {

using test::LogCapture;
using test::TempFolder;

// Both members are new for each test, so a folder listing shows only what the test itself put
// there or caused.
class FileHelperTest : public ::testing::Test {
protected:
    TempFolder dir_;
    LogCapture log_;
};

TEST_F(FileHelperTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    // The old content is longer than the new, so a write that didn't cut the file would leave 90
    // of the 100 characters behind.
    dir_.put("archive.json", std::string(100, 'x'));
    const std::string path = dir_ / "archive.json";
    ASSERT_TRUE(FileHelper::WriteStringToFile(path, "0123456789").ok());
    EXPECT_EQ(dir_.read("archive.json"), "0123456789");
    // A forgotten temporary file beside the target would appear here as a second name.
    EXPECT_EQ(dir_.names(), "archive.json");
}

TEST_F(FileHelperTest, WriteKeepsTheModeOfTheFileItReplaces) {
    dir_.put("a", "old");
    ::chmod((dir_ / "a").c_str(), 0640);
    // Putting a new file in place of the old one would give it default permissions, so the old
    // mode has to be carried over on purpose.
    ASSERT_TRUE(FileHelper::WriteStringToFile(dir_ / "a", "new").ok());
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "a").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// An empty text means there is nothing to write: the call succeeds, doesn't empty an existing file
// and doesn't create a missing one. Code that wants an empty file has to use WriteBytesToFile with
// no bytes.
TEST_F(FileHelperTest, EmptyTextKeepsTheOldContent) {
    dir_.put("a.txt", "old content");
    ASSERT_TRUE(FileHelper::WriteStringToFile(dir_ / "a.txt", "").ok());
    EXPECT_EQ(dir_.read("a.txt"), "old content");
    ASSERT_TRUE(FileHelper::WriteStringToFile(dir_ / "none.txt", "").ok());
    EXPECT_FALSE(dir_.exists("none.txt"));
    int heard = 0;
    // The counter is checked right after the call, so with nothing to write the callback must have
    // run before the call returns. The lambda may therefore hold the local counter by reference.
    FileHelper::WriteStringToFileAsync(dir_ / "a.txt", "", [&](const plat::Result<>& written) {
        EXPECT_TRUE(written.ok());
        ++heard;
    });
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(dir_.read("a.txt"), "old content");
    // Bytes are written as given: no bytes make an empty file.
    ASSERT_TRUE(FileHelper::WriteBytesToFile(dir_ / "b.bin", {}).ok());
    EXPECT_TRUE(dir_.exists("b.bin"));
}

TEST_F(FileHelperTest, WriteFailuresReachTheCallerAndKeepTheOldState) {
    dir_.put("folder/inside", "x");
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing folder", dir_ / "no/such/folder/file"},
        {"target is a folder", dir_ / "folder"},
        {"no file name", dir_ / "folder/"},
        {"empty path", ""},
    };
    // The paths fail for different reasons, but the caller can rely on the same "cannot write"
    // text in each error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Result<> written = FileHelper::WriteStringToFile(c.path, "data");
        ASSERT_FALSE(written.ok());
        EXPECT_NE(written.error().find("cannot write"), std::string::npos) << written.error();
    }
    EXPECT_EQ(dir_.read("folder/inside"), "x");
    // The listing also shows that the missing parents of "no/such/folder/file" were not created on
    // the way.
    EXPECT_EQ(dir_.names(), "folder");  // no temporary file left behind
    EXPECT_EQ(dir_.names("folder"), "inside");
}

TEST_F(FileHelperTest, WriteThatFailsHalfwayKeepsTheOldContent) {
    dir_.put("archive.json", "old archive");
    // Files may grow to 4 KiB only: the write of 64 KiB fails part way through.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call fails with an error that FileHelper can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the handler are back: a fatal
    // assertion in between would leave the test with the small limit still in force for the tests
    // that follow.
    const plat::Result<> written =
        FileHelper::WriteStringToFile(dir_ / "archive.json", std::string(64 * 1024, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so no write can hit the small limit while the default action of
    // the signal is active.
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find("cannot write \"" + (dir_ / "archive.json") + "\""), std::string::npos)
        << written.error();
    // The old text survives because the new bytes don't go into the target itself before they are
    // complete.
    EXPECT_EQ(dir_.read("archive.json"), "old archive");
    EXPECT_EQ(dir_.names(), "archive.json");
}

TEST_F(FileHelperTest, ReadsGiveNoneForMissingFilesAndKeepBytes) {
    // The Result says whether reading worked, the optional inside it whether there was something
    // to read. A missing file is a success without a value plus a log line; a folder, further
    // down, is an error.
    plat::Result<std::optional<Bytes>> missing = FileHelper::ReadBytesFromFile(dir_ / "none.bin");
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing.value().has_value());
    EXPECT_TRUE(log_.contains("ReadBytesFromFile失败,path = " + (dir_ / "none.bin") + ",路径不存在"));

    dir_.put("empty", "");
    EXPECT_TRUE(FileHelper::ReadBytesFromFile(dir_ / "empty").value().value().empty());
    // Read as bytes, an empty file is an empty value; read as a string it is no value, so string
    // callers can't tell it from a missing file by the result alone.
    EXPECT_FALSE(FileHelper::ReadStringFromFile(dir_ / "empty").value().has_value());

    // A zero byte, bytes above 0x7f and a line feed would suffer if the content were handled as a
    // terminated string or as text.
    const Bytes bytes = {0, 1, 0xff, 0x80, '\n'};
    ASSERT_TRUE(FileHelper::WriteBytesToFile(dir_ / "raw.bin", bytes).ok());
    EXPECT_EQ(FileHelper::ReadBytesFromFile(dir_ / "raw.bin").value().value(), bytes);
    ASSERT_TRUE(FileHelper::WriteStringToFile(dir_ / "text.txt", "名字 ok").ok());
    EXPECT_EQ(FileHelper::ReadStringFromFile(dir_ / "text.txt").value().value(), "名字 ok");

    plat::Result<std::optional<Bytes>> folder = FileHelper::ReadBytesFromFile(dir_.path().string());
    EXPECT_FALSE(folder.ok());
}

// Every reader of FileHelper's kind, over files that are not what they claim to be.
TEST_F(FileHelperTest, BadFilesGiveAClearErrorForEveryReader) {
    namespace fs = std::filesystem;
    // The kind of file must be checked before reading: opening a fifo that has no writer can
    // block, and /dev/zero has no end. The link to the device also shows that it is the link's
    // target that counts.
    const struct {
        // Serves as the file name in the test folder too, and the loop below compares it to pick
        // out special cases.
        const char* name;
        std::function<void(const std::string&)> make;
        const char* expected;
    } cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"link loop", [](const std::string& p) { fs::create_symlink(p, p); }, "cannot open"},
        {"over the cap", [](const std::string& p) { std::ofstream(p) << std::string(2000, 'x'); },
         "larger than"},
        {"read error", [](const std::string& p) { std::ofstream(p) << "{}"; }, "Input/output error"},
    };
    // Each entry reduces its own Result type to an error text, empty on success, so one loop can
    // check them all. An unexpected success fails too, because the path isn't found in an empty
    // text.
    const std::function<std::string(const std::string&)> readers[] = {
        [](const std::string& p) {
            auto r = FileHelper::ReadBytesFromFile(p);
            return r.ok() ? std::string() : r.error();
        },
        [](const std::string& p) {
            // Decoding is asked for, yet the expected error is that of the reading: undecodable
            // content would give an ok Result without a value.
            auto r = FileHelper::ReadStringFromFile(p, true);
            return r.ok() ? std::string() : r.error();
        },
        [](const std::string& p) {
            // A configuration that is already installed is kept by later loads, so it is dropped
            // before each attempt.
            GameConfig::ResetCurrent();
            auto r = GameConfig::LoadCurrentFromFile(p);
            return r.ok() ? std::string() : r.error();
        },
        [](const std::string& p) {
            auto r = FileHelper::GetMD5HashFromFilePath(p);
            return r.ok() ? std::string() : r.error();
        },
    };
    // A small cap lets a file of 2000 bytes count as too large, with no need to write a huge one.
    plat::FileReader::setMaxBytes(1000);
    for (const auto& c : cases) {
        const std::string path = dir_ / c.name;
        c.make(path);
        // The hook returns an errno value, and 0 means no fault. The "read error" file itself
        // holds valid JSON, so only the hook makes it fail.
        plat::FileReader::setFaultHook(
            [&](const fs::path&) { return std::string(c.name) == "read error" ? EIO : 0; });
        for (std::size_t r = 0; r < std::size(readers); ++r) {
            SCOPED_TRACE(std::string(c.name) + ", reader " + std::to_string(r));
            // 3 is the digest's place in the readers array and has to follow when readers are
            // added before it or moved.
            if (r == 3 && std::string(c.name) == "over the cap") continue;  // the digest streams: no cap
            const std::string error = readers[r](path);
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        }
    }
    // Hook and cap are static and would reach later tests. The hook also refers to locals of this
    // function, so it must be gone before they are.
    plat::FileReader::setFaultHook({});
    plat::FileReader::setMaxBytes(0);
    GameConfig::ResetCurrent();
}

TEST_F(FileHelperTest, Md5IsLowerCaseHexAndAMissingFileIsAnError) {
    dir_.put("abc", "abc");
    EXPECT_EQ(FileHelper::GetMD5HashFromFilePath(dir_ / "abc").value(), "900150983cd24fb0d6963f7d28e17f72");
    dir_.put("empty", "");
    // An empty file has a digest like any other content and is no error.
    EXPECT_EQ(FileHelper::GetMD5HashFromFilePath(dir_ / "empty").value(), "d41d8cd98f00b204e9800998ecf8427e");
    const plat::Result<std::string> missing = FileHelper::GetMD5HashFromFilePath(dir_ / "none");
    ASSERT_FALSE(missing.ok());
    // rfind with position 0 looks only at the start, so the result 0 means that the error begins
    // with this text.
    EXPECT_EQ(missing.error().rfind("GetMD5HashFromFile() fail, error:", 0), 0u) << missing.error();
}

TEST_F(FileHelperTest, AsynchronousWritesCallBackExactlyOnceAlsoOnFailure) {
    const struct {
        const char* name;
        bool playing;  // with a running game: on a worker, answered on the main thread
    } modes[] = {{"no game", false}, {"running game", true}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        plat::HeadlessRunner runner;
        // Filled only for the mode with a running game. Declared after the runner, it is destroyed
        // first, while the platform it was given still exists.
        std::optional<AppPlatform::Scope> playing;
        if (mode.playing) playing.emplace(runner.platform());
        std::vector<std::string> answers;
        // Makes one callback per write. The inner lambda copies the name, because the parameter is
        // gone when the callback runs, and refers to the shared list, which must outlive the
        // pending writes.
        const auto answer = [&](const char* which) {
            return [&answers, which](const plat::Result<>& written) {
                answers.push_back(std::string(which) +
                                  (written.ok() ? " ok" : " failed: " + written.error()));
            };
        };
        FileHelper::WriteStringToFileAsync(dir_ / "good.txt", "text", answer("good"));
        FileHelper::WriteBytesToFileAsync(dir_ / "no/folder/file", Bytes{1, 2}, answer("bad"));
        FileHelper::WriteStringToFileAsync(dir_ / "plain.txt", "x", answer("encoded"), true);  // no keys
        // If an answer doesn't arrive, the loop gives up after 200 frames and the count check
        // below fails.
        for (int frame = 0; frame < 200 && answers.size() < 3; ++frame) {
            // With a running game, the workers are left to finish before the frame advances, so
            // the frames aren't used up while a write is still going on.
            if (mode.playing)
                while (Loom::Instance()->RunningCount() > 0) std::this_thread::yield();
            runner.advance(1);
        }
        // Three more frames give a second answer to the same write time to arrive; the exact count
        // would then catch it.
        runner.advance(3);
        ASSERT_EQ(answers.size(), 3u);
        // The workers may finish in any order. Sorting by text gives a fixed one: bad, encoded,
        // good.
        std::sort(answers.begin(), answers.end());
        EXPECT_EQ(answers[0].rfind("bad failed: cannot write", 0), 0u) << answers[0];
        EXPECT_EQ(answers[1].rfind("encoded failed:", 0), 0u) << answers[1];
        EXPECT_EQ(answers[2], "good ok");
        EXPECT_EQ(dir_.read("good.txt"), "text");
        // When the encoding fails, the unencoded text must not reach the disk either.
        EXPECT_FALSE(dir_.exists("plain.txt"));
    }
}

TEST_F(FileHelperTest, FoldersAreCreatedAndDeleted) {
    const std::string deep = dir_ / "a/b/c";
    // None of the three levels exists yet, so the missing parents have to be created as well.
    ASSERT_TRUE(FileHelper::CreateDirectory(deep).ok());
    EXPECT_TRUE(FileHelper::ExistDir(deep));
    EXPECT_TRUE(FileHelper::DoDirectoryCreateCheck(deep).ok());
    dir_.put("a/b/c/f.txt", "x");
    EXPECT_TRUE(FileHelper::ExistFile(dir_ / "a/b/c/f.txt"));
    EXPECT_FALSE(FileHelper::ExistFile(deep));

    dir_.put("file", "x");
    EXPECT_FALSE(FileHelper::CreateDirectory(dir_ / "file").ok());

    // The folder still holds a/b/c/f.txt, so the deletion has to include the content.
    ASSERT_TRUE(FileHelper::DeleteDir(dir_ / "a").ok());
    EXPECT_FALSE(dir_.exists("a"));
    // DeleteDir and DeleteFolder differ here in how they treat a folder that is already gone; pick
    // the one whose answer the caller needs.
    EXPECT_FALSE(FileHelper::DeleteDir(dir_ / "a").ok());     // missing folder: an error
    EXPECT_TRUE(FileHelper::DeleteFolder(dir_ / "a").ok());   // missing folder: nothing
    EXPECT_TRUE(FileHelper::DeleteFile(dir_ / "gone").ok());  // missing file: nothing
    ASSERT_TRUE(FileHelper::DeleteFile(dir_ / "file").ok());
    EXPECT_FALSE(dir_.exists("file"));
}

TEST_F(FileHelperTest, DeletingFilesKeepsFoldersAndHonoursThePattern) {
    dir_.put("d/a.ab", "1");
    dir_.put("d/b.manifest", "2");
    dir_.put("d/sub/c.ab", "3");
    dir_.put("d/sub/deeper/x.ab.tmp", "4");
    // The pattern is applied in subfolders too and must cover the whole name: x.ab.tmp contains
    // ".ab" but ends differently, so it stays.
    ASSERT_TRUE(FileHelper::DeleteFolderFiles(dir_ / "d", "*.ab").ok());
    EXPECT_FALSE(dir_.exists("d/a.ab"));
    EXPECT_FALSE(dir_.exists("d/sub/c.ab"));
    EXPECT_TRUE(dir_.exists("d/b.manifest"));
    EXPECT_TRUE(dir_.exists("d/sub/deeper/x.ab.tmp"));

    ASSERT_TRUE(FileHelper::DeleteFolderAllFiles(dir_ / "d").ok());
    // Files go at every depth while the folders stay, even those that are empty afterwards.
    EXPECT_EQ(dir_.names("d"), "sub");
    EXPECT_EQ(dir_.names("d/sub"), "deeper");
    EXPECT_EQ(dir_.names("d/sub/deeper"), "");

    EXPECT_TRUE(FileHelper::DeleteFolderAllFiles(dir_ / "none").ok());
    EXPECT_TRUE(FileHelper::DeleteFolderFiles(dir_ / "none", "*").ok());
}

TEST_F(FileHelperTest, DeletingAFolderRemovesLinksNotWhatTheyPointAt) {
    dir_.put("keep/precious", "x");
    dir_.put("d/f", "y");
    // The link sits inside the folder to be deleted and leads to its neighbour. A recursive
    // deletion that followed it would remove "precious".
    std::filesystem::create_directory_symlink(dir_.path() / "keep", dir_.path() / "d/link");
    ASSERT_TRUE(FileHelper::DeleteFolderAllFiles(dir_ / "d").ok());
    ASSERT_TRUE(FileHelper::DeleteFolder(dir_ / "d").ok());
    EXPECT_FALSE(dir_.exists("d"));
    EXPECT_EQ(dir_.read("keep/precious"), "x");
}

// The extension is compared with its dot and its case, so ".ab" takes a.ab but not a.AB. The
// filter is passed as a pointer, and null means that each file is copied.
TEST_F(FileHelperTest, CopyDirectoryFiltersByExactExtension) {
    dir_.put("src/a.ab", "a");
    dir_.put("src/a.AB", "A");
    dir_.put("src/a.manifest", "m");
    dir_.put("src/sub/b.ab", "b");
    const std::vector<std::string> onlyAb = {".ab"};
    ASSERT_TRUE(
        FileHelper::CopyDirectory(dir_ / "src", dir_ / "dst", &onlyAb, SearchOption::TopDirectoryOnly).ok());
    // sub/b.ab matches the filter as well, but the search stops at the top folder, and no empty
    // "sub" is created for it.
    EXPECT_EQ(dir_.names("dst"), "a.ab");
    EXPECT_EQ(dir_.read("dst/a.ab"), "a");

    ASSERT_TRUE(
        FileHelper::CopyDirectory(dir_ / "src", dir_ / "all", nullptr, SearchOption::AllDirectories).ok());
    EXPECT_EQ(dir_.names("all"), "a.AB a.ab a.manifest sub");
    EXPECT_EQ(dir_.read("all/sub/b.ab"), "b");
}

TEST_F(FileHelperTest, CopyDirectoryReplacesFilesAndIgnoresAMissingSource) {
    dir_.put("src/a.ab", "new");
    // Longer than the new content, so a copy that only wrote over the start would leave a tail.
    dir_.put("dst/a.ab", "old and longer");
    ASSERT_TRUE(
        FileHelper::CopyDirectory(dir_ / "src", dir_ / "dst", nullptr, SearchOption::AllDirectories).ok());
    EXPECT_EQ(dir_.read("dst/a.ab"), "new");
    EXPECT_TRUE(
        FileHelper::CopyDirectory(dir_ / "none", dir_ / "dst2", nullptr, SearchOption::AllDirectories).ok());
    // A missing source counts as nothing to copy, and the destination folder isn't created for it.
    EXPECT_FALSE(dir_.exists("dst2"));
}

TEST_F(FileHelperTest, CopyDirectoryRefusesLinksLeadingOutsideTheDestination) {
    dir_.put("outside/secret", "s");
    dir_.put("src/ok.txt", "ok");
    dir_.put("src/sub/f.txt", "f");
    std::filesystem::create_directories(dir_.path() / "dst");
    // The destination already has "sub" as a link to "outside", while the source has a real folder
    // of that name. Copying sub/f.txt along that path would create outside/f.txt.
    std::filesystem::create_directory_symlink(dir_.path() / "outside", dir_.path() / "dst/sub");
    plat::Result<> copied =
        FileHelper::CopyDirectory(dir_ / "src", dir_ / "dst", nullptr, SearchOption::AllDirectories);
    ASSERT_FALSE(copied.ok());
    EXPECT_NE(copied.error().find("refused path \"sub\""), std::string::npos) << copied.error();
    EXPECT_EQ(dir_.names("outside"), "secret");  // nothing written outside
}

TEST_F(FileHelperTest, CopyDirectoryNeverFollowsFolderLinks) {
    struct Case {
        const char* name;
        const char* target;  // the link's target, relative to the test folder
    };
    // A walk that followed the second or third link would come back to src/sub/link over and over.
    const Case cases[] = {
        {"link out of the folder", "outside"},
        {"link loop to the source itself", "src"},
        {"link loop to a parent", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, because each puts a different link in the same place.
        TempFolder dir;
        dir.put("outside/secret", "s");
        dir.put("src/ok.txt", "ok");
        dir.put("src/sub/f.txt", "f");
        std::filesystem::create_directory_symlink(dir.path() / c.target, dir.path() / "src/sub/link");
        plat::Result<> copied =
            FileHelper::CopyDirectory(dir / "src", dir / "dst", nullptr, SearchOption::AllDirectories);
        // A link met in the source is skipped and the copy succeeds, whereas a link in the
        // destination that leads outside makes it fail.
        ASSERT_TRUE(copied.ok()) << copied.error();
        EXPECT_EQ(dir.read("dst/sub/f.txt"), "f");
        EXPECT_EQ(dir.names("dst/sub"), "f.txt");  // the link is neither followed nor copied
        EXPECT_EQ(dir.read("dst/ok.txt"), "ok");
    }
}

// With the destination inside the source, the walk could meet its own output; with both the same,
// each file would be copied onto itself.
TEST_F(FileHelperTest, CopyDirectoryIntoItselfIsRefused) {
    dir_.put("src/a", "a");
    EXPECT_FALSE(
        FileHelper::CopyDirectory(dir_ / "src", dir_ / "src/copy", nullptr, SearchOption::AllDirectories)
            .ok());
    EXPECT_FALSE(
        FileHelper::CopyDirectory(dir_ / "src", dir_ / "src", nullptr, SearchOption::AllDirectories).ok());
    // The refusal has to come before the destination is created, or "copy" would be listed here.
    EXPECT_EQ(dir_.names("src"), "a");
}

TEST_F(FileHelperTest, RelativeNamesStripOnlyTheLeadingFolder) {
    struct Case {
        const char* root;
        const char* path;
        const char* expected;
    };
    // The root must match whole folder names at the start of the path. A slash at its end makes no
    // difference, and the result has no slash in front: root "/r/src/" and path "/r/src/a" give
    // "a".
    const Case cases[] = {
        {"/r/src", "/r/src/a/b.ab", "a/b.ab"},        {"/r/src/", "/r/src/a", "a"},
        {"/r/src", "/r/src/x/r/src/y", "x/r/src/y"},   // the root's text again, deeper down
        {"/r/src", "/r/srcother/a", "/r/srcother/a"},  // not inside: unchanged
        {"/r/src", "/elsewhere/a", "/elsewhere/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileHelper::RelativeName(c.root, c.path), c.expected);
    }
}

TEST_F(FileHelperTest, DeleteDirectoryExtraFilesRemovesOnlyWhatTheSourceLacks) {
    const std::string source = dir_ / "src";
    // A file whose path holds the source folder's text again must still match its copy.
    const std::string nested = "n" + source + "/f.ab";
    dir_.put("src/keep.ab", "1");
    // If the source were "/t/src", this file would be "/t/src/n/t/src/f.ab" with the relative name
    // "n/t/src/f.ab". Cutting out the source text wherever it occurs would give another name, find
    // no partner and delete the good copy.
    dir_.put("src/" + nested, "2");
    dir_.put("dst/keep.ab", "1");
    dir_.put("dst/" + nested, "2");
    dir_.put("dst/extra.ab", "3");
    // The source has no "sub" at all, so extra files must also be found in folders known only to
    // the destination.
    dir_.put("dst/sub/extra2.ab", "4");
    dir_.put("dst/other.txt", "5");
    const std::vector<std::string> onlyAb = {".ab"};
    ASSERT_TRUE(
        FileHelper::DeleteDirectoryExtraFiles(source, dir_ / "dst", &onlyAb, SearchOption::AllDirectories)
            .ok());
    EXPECT_TRUE(dir_.exists("dst/keep.ab"));
    EXPECT_TRUE(dir_.exists("dst/" + nested));
    EXPECT_FALSE(dir_.exists("dst/extra.ab"));
    EXPECT_FALSE(dir_.exists("dst/sub/extra2.ab"));
    EXPECT_TRUE(dir_.exists("dst/other.txt"));  // outside the filter
    EXPECT_TRUE(log_.contains("DeleteDirectoryExtraFiles Start,srcPath = " + source));
    EXPECT_TRUE(log_.contains("DeleteDirectoryExtraFiles,Delete File item = " + (dir_ / "dst/extra.ab")));
    EXPECT_TRUE(log_.contains("DeleteDirectoryExtraFiles Complete!"));
}

TEST_F(FileHelperTest, DeleteDirectoryExtraFilesLogsWhateverTheLevelAndNeedsBothFolders) {
    dir_.put("dst/a", "1");
    // At this level ordinary log lines are off. The lines about deletions are expected all the
    // same.
    LogUtil::SetLogLevelQuiet(E_LogLevel::None);
    EXPECT_FALSE(FileHelper::DeleteDirectoryExtraFiles(dir_ / "missing", dir_ / "dst", nullptr,
                                                       SearchOption::AllDirectories)
                     .ok());
    EXPECT_TRUE(dir_.exists("dst/a"));  // a missing source does not make everything extra
    // The start line is logged even when the call then refuses to work.
    EXPECT_TRUE(log_.contains("DeleteDirectoryExtraFiles Start"));

    dir_.put("src/b", "1");
    // Now the source exists, and because it holds nothing named "a", that file is extra and goes.
    ASSERT_TRUE(FileHelper::DeleteDirectoryExtraFiles(dir_ / "src", dir_ / "dst", nullptr,
                                                      SearchOption::TopDirectoryOnly)
                    .ok());
    EXPECT_FALSE(dir_.exists("dst/a"));
    EXPECT_TRUE(log_.contains("DeleteDirectoryExtraFiles Complete!"));
}

}  // namespace file_helper_test
}  // namespace m3
