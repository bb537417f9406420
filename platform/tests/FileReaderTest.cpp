/*
 * Checks how files are read, whole or in pieces, and how a failure is reported: as a fault kind
 * plus a message that starts with the path. Each test builds its files in a temporary folder and
 * reads them through static functions. The size cap and the fault hook are static state of the
 * reader, so they last from call to call until the fixture resets them. The hook runs before a
 * piece is read, which lets a test count reads or make one fail.
 */
#include "platform/storage/FileReader.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace m3::plat {
namespace file_reader_test {

namespace fs = std::filesystem;

class FileReaderTest : public ::testing::Test {
protected:
    ~FileReaderTest() override {
        // Zero brings back the default cap. The hooks set by the tests capture locals by
        // reference, so one left installed would later use variables that are gone.
        FileReader::setMaxBytes(0);
        FileReader::setFaultHook({});
    }
    fs::path at(const char* name) const { return folder.path() / name; }
    void put(const char* name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }

    test::TempFolder folder;
};

TEST_F(FileReaderTest, BadFilesGiveAnErrorNamingTheFileWithoutBlocking) {
    // Opening a fifo that has no writer would normally block, and /dev/zero never ends, so both
    // must be refused by file type. The link to itself exists but cannot be resolved, hence Io,
    // while the dangling one counts as Missing.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        ReadFault fault;
        const char* expected;
    } cases[] = {
        {"missing", [](const fs::path&) {}, ReadFault::Missing, "no such file"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, ReadFault::NotRegular, "is a folder"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ReadFault::NotRegular,
         "not a regular file"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, ReadFault::NotRegular,
         "not a regular file"},
        {"link loop", [](const fs::path& p) { fs::create_symlink(p, p); }, ReadFault::Io, "cannot open"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.string() + "-none", p); },
         ReadFault::Missing, "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = at(c.name);
        c.make(path);
        ReadFault fault = ReadFault::None;
        const Result<std::string> read = FileReader::read(path, &fault);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(fault, c.fault);
        // Searching backwards from position 0 can match only at the start, so the path must be the
        // message's prefix.
        EXPECT_EQ(read.error().rfind(path.string() + ": ", 0), 0u) << read.error();
        EXPECT_NE(read.error().find(c.expected), std::string::npos) << read.error();
    }
}

TEST_F(FileReaderTest, EmptyAndOrdinaryFilesReadWhole) {
    put("empty", "");
    // The length is passed because the zero byte would otherwise end the string after "a".
    put("bytes", std::string("a\0b\xff", 4));
    EXPECT_EQ(FileReader::read(at("empty")).value(), "");
    EXPECT_EQ(FileReader::read(at("bytes")).value(), std::string("a\0b\xff", 4));
    fs::create_symlink(at("bytes"), at("link"));
    EXPECT_EQ(FileReader::read(at("link")).value(), std::string("a\0b\xff", 4));  // links to files are read
}

TEST_F(FileReaderTest, FilesOverTheCapAreRefusedUnread) {
    EXPECT_GE(FileReader::kDefaultMaxBytes, 16u * 1024 * 1024);
    // The cap is inclusive: 100 bytes pass and 101 do not.
    FileReader::setMaxBytes(100);
    put("at", std::string(100, 'x'));
    put("over", std::string(101, 'x'));
    EXPECT_TRUE(FileReader::read(at("at")).ok());
    int reads = 0;
    FileReader::setFaultHook([&](const fs::path&) {
        ++reads;
        return 0;
    });
    ReadFault fault = ReadFault::None;
    const Result<std::string> over = FileReader::read(at("over"), &fault);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(fault, ReadFault::TooLarge);
    EXPECT_NE(over.error().find("larger than the limit of 100 bytes"), std::string::npos) << over.error();
    EXPECT_EQ(reads, 0);  // refused on its size, before any read

    // A sparse file of 100 MB under the default cap is refused the same way, at once.
    FileReader::setMaxBytes(0);
    { std::ofstream(at("huge")) << ""; }
    // The block above has closed the stream, and resizing sets the length without writing the 100
    // MB.
    fs::resize_file(at("huge"), 100ull * 1000 * 1000);
    EXPECT_FALSE(FileReader::read(at("huge")).ok());
    EXPECT_EQ(reads, 0);
}

TEST_F(FileReaderTest, ReadErrorIsReportedWithTheFileAndTheCause) {
    // At 64 KiB a piece, 200000 bytes take four pieces, so the failing second one is neither the
    // first nor the last.
    put("file", std::string(200000, 'x'));
    int calls = 0;
    FileReader::setFaultHook([&](const fs::path& path) {
        // The second piece fails: a disk error part way through.
        return path == at("file") && ++calls == 2 ? EIO : 0;
    });
    ReadFault fault = ReadFault::None;
    const Result<std::string> read = FileReader::read(at("file"), &fault);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(fault, ReadFault::Io);
    EXPECT_EQ(read.error(), at("file").string() + ": cannot read: Input/output error");
    std::size_t streamed = 0;
    // Counting starts again so that the stream also fails at its second piece. By then the
    // consumer has the first 65536 bytes, so a failed stream can leave partial data behind.
    calls = 0;
    EXPECT_FALSE(FileReader::stream(at("file"), [&](const char*, std::size_t n) { streamed += n; }).ok());
    EXPECT_EQ(streamed, 64u * 1024);
}

TEST_F(FileReaderTest, FileMustLieInItsFolderWhenOneIsGiven) {
    fs::create_directory(at("in"));
    put("secret", "s");
    std::ofstream(at("in") / "own") << "o";
    fs::create_symlink(at("secret"), at("in") / "out");
    fs::create_symlink(at("in") / "own", at("in") / "inside");
    // Both links lie in the folder by name, but their targets decide: own is inside and is read,
    // secret is outside and is refused.
    EXPECT_EQ(FileReader::read(at("in") / "inside", nullptr, at("in")).value(), "o");
    const Result<std::string> out = FileReader::read(at("in") / "out", nullptr, at("in"));
    ASSERT_FALSE(out.ok());
    EXPECT_NE(out.error().find("leads outside"), std::string::npos) << out.error();
}

}  // namespace file_reader_test
}  // namespace m3::plat
