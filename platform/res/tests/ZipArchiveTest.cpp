/*
 * Checks reading zip archives opened from a file or from bytes in memory. Most tests write an
 * archive into a temporary folder, some then alter its bytes, and the error text is compared with
 * the expected reason. Bad names, duplicates, extreme compression and too many entries are refused
 * on opening, while a changed data byte is found when the entry is read. The name rules are also
 * checked on their own, without an archive.
 */
#include "platform/res/ZipArchive.h"

#include "platform/res/ZipWriter.h"
#include "platform/res/tests/BundleFixture.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace m3::plat {
namespace zip_archive_test {

using test::readAll;
using test::TempFolder;

// Stored entries are not compressed, so their bytes can be found and changed in the finished file.
// A failed write is recorded with EXPECT because ASSERT cannot be used in a function that returns
// a value.
std::filesystem::path writeZip(const TempFolder& temp, const std::string& name,
                               const std::vector<std::pair<std::string, std::string>>& entries,
                               bool stored = false) {
    ZipWriter zip;
    for (const auto& [path, bytes] : entries) {
        if (stored) {
            zip.addStored(path, bytes);
        } else {
            zip.add(path, bytes);
        }
    }
    const auto file = temp.path() / name;
    EXPECT_TRUE(zip.write(file).ok());
    return file;
}

TEST(ZipArchiveTest, ReadsEntriesItListsAndRefusesOthers) {
    TempFolder temp;
    const auto file =
        writeZip(temp, "a.zip", {{"bundle.json", "{}"}, {"ui/Page_A.tmpl.json", std::string(5000, 'x')}});
    Result<std::unique_ptr<ZipArchive>> zip = ZipArchive::openFile(file);
    ASSERT_TRUE(zip.ok()) << zip.error();
    ASSERT_EQ(zip.value()->entries().size(), 2u);
    EXPECT_EQ(zip.value()->read("ui/Page_A.tmpl.json").value(), std::string(5000, 'x'));
    EXPECT_FALSE(zip.value()->read("ui/missing").ok());
}

TEST(ZipArchiveTest, RefusesHostileEntryNamesAndZipBombs) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* error;
        std::string from = {};  // written under this name, then renamed in the bytes to "to"
        std::string to = {};
    };
    // The two renamed cases swap in names of the same length, which keeps the sizes and offsets
    // recorded in the archive correct. The last case, 8 MiB of zeros, deflates by roughly a
    // thousand to one, far over the ratio of 200.
    const std::vector<Case> cases = {
        {"parent part", {{"../evil", "x"}}, "not a plain relative path"},
        {"inner parent part", {{"ui/../../evil", "x"}}, "not a plain relative path"},
        {"absolute", {{"/etc/evil", "x"}}, "not a plain relative path"},
        {"backslash", {{"ui\\evil", "x"}}, "not a plain relative path"},
        {"empty part", {{"ui//evil", "x"}}, "not a plain relative path"},
        {"dot part", {{"./evil", "x"}}, "not a plain relative path"},
        {"drive colon", {{"c:evil", "x"}}, "not a plain relative path"},
        {"control byte", {{"ui/evQil", "x"}}, "not a plain relative path", "evQil", "ev\x01il"},
        {"name twice", {{"a1", "x"}, {"a2", "y"}}, "already exists", "a2", "a1"},  // libzip finds it first
        {"zip bomb", {{"zeros", std::string(8u << 20, '\0')}}, "over 200 times"},
    };
    TempFolder temp;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZipWriter zip;
        for (const auto& [path, bytes] : c.entries) zip.add(path, bytes);
        const auto file = temp.path() / ("case" + std::to_string(n++) + ".zip");
        ASSERT_TRUE(zip.write(file).ok());
        if (!c.from.empty()) {
            std::string bytes = readAll(file);
            // A zip holds each name twice, beside the data and in the central directory, so every
            // occurrence is replaced. The search ends because no "to" text contains its "from"
            // text.
            for (std::size_t at = bytes.find(c.from); at != std::string::npos; at = bytes.find(c.from, at)) {
                bytes.replace(at, c.from.size(), c.to);
            }
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        }
        Result<std::unique_ptr<ZipArchive>> opened = ZipArchive::openFile(file);
        ASSERT_FALSE(opened.ok());
        EXPECT_NE(opened.error().find(c.error), std::string::npos) << opened.error();
        EXPECT_NE(opened.error().find(file.string()), std::string::npos) << opened.error();
        // The same bytes must be refused from memory too, so the checks cannot depend on opening
        // by path.
        Result<std::unique_ptr<ZipArchive>> fromBytes = ZipArchive::openBytes(readAll(file), "memory");
        EXPECT_FALSE(fromBytes.ok());
    }
}

TEST(ZipArchiveTest, RefusesMoreEntriesThanTheCap) {
    TempFolder temp;
    std::vector<std::pair<std::string, std::string>> entries;
    // The <= makes one entry more than the cap: with 8192 allowed, the names run from e0 to e8192,
    // which is 8193 entries.
    for (std::uint64_t i = 0; i <= ZipArchive::kMaxEntries; ++i)
        entries.emplace_back("e" + std::to_string(i), "");
    // Stored and empty entries keep this large archive cheap to write.
    const auto file = writeZip(temp, "many.zip", entries, true);
    Result<std::unique_ptr<ZipArchive>> opened = ZipArchive::openFile(file);
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error().find("more than 8192"), std::string::npos) << opened.error();
}

TEST(ZipArchiveTest, DamagedArchivesFailWithAClearError) {
    TempFolder temp;
    const std::string body(3000, 'b');
    const auto good = writeZip(temp, "good.zip", {{"a.txt", body}}, true);
    const std::string bytes = readAll(good);
    const std::size_t at = bytes.find(body);  // stored: the data is in the file as it is
    ASSERT_NE(at, std::string::npos);

    struct Case {
        const char* what;
        std::string bytes;
        bool opens;  // the directory is sound; reading the entry must fail
    };
    std::string flipped = bytes;
    // Offset 100 lies well inside the 3000-byte body, so the data no longer matches its recorded
    // CRC while the directory stays intact.
    flipped[at + 100] = 'X';
    // A zip is found through the record at its end, so losing even the last byte spoils the
    // opening. Half of this file ends inside the body, before the directory.
    const std::vector<Case> cases = {
        {"empty file", "", false},
        {"not a zip", "hello, this is text", false},
        {"cut in half", bytes.substr(0, bytes.size() / 2), false},
        {"last byte gone", bytes.substr(0, bytes.size() - 1), false},
        {"data byte changed", flipped, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = temp.path() / "damaged.zip";
        {
            // The inner scope closes the stream, so all bytes are in the file before it is opened
            // for reading.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        // The first pass opens the file and the second the same bytes in memory; both must give
        // the same outcome.
        for (int fromMemory = 0; fromMemory < 2; ++fromMemory) {
            Result<std::unique_ptr<ZipArchive>> opened =
                fromMemory ? ZipArchive::openBytes(c.bytes, "memory") : ZipArchive::openFile(file);
            if (!c.opens) {
                ASSERT_FALSE(opened.ok());
                EXPECT_FALSE(opened.error().empty());
                // There is no archive to read from, so go on to the next way of opening.
                continue;
            }
            ASSERT_TRUE(opened.ok()) << opened.error();
            Result<std::string> read = opened.value()->read("a.txt");
            ASSERT_FALSE(read.ok());
            EXPECT_NE(read.error().find("damaged"), std::string::npos) << read.error();
        }
    }
}

TEST(ZipArchiveTest, RefusesWhatIsNotARegularFile) {
    TempFolder temp;
    const auto fifo = temp.path() / "pipe.zip";
    // A plain blocking open of a pipe for reading waits until a writer appears, and none ever does
    // here, so an openFile that did that would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& path : {temp.path(), fifo, temp.path() / "missing.zip"}) {
        SCOPED_TRACE(path.string());
        Result<std::unique_ptr<ZipArchive>> opened = ZipArchive::openFile(path);
        ASSERT_FALSE(opened.ok());
        EXPECT_NE(opened.error().find(path.string()), std::string::npos);
    }
}

TEST(ZipArchiveTest, PlainNamesAndPaths) {
    struct Case {
        const char* name;
        bool path;
        bool plain;
    };
    // "ui/a.png" is the one row where the answers differ: a safe path may have several parts, a
    // plain name just one. Empty text, dot parts, a leading or trailing slash, a backslash and a
    // colon fail both.
    const Case cases[] = {
        {"ui.ab", true, true},       {"ui/a.png", true, false}, {"", false, false},   {"..", false, false},
        {"a/../b", false, false},    {"/a", false, false},      {"a/", false, false}, {"a\\b", false, false},
        {"dlc_pack.ab", true, true}, {"a:b", false, false},     {".", false, false},  {"a/./b", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZipArchive::isSafeRelativePath(c.name), c.path);
        EXPECT_EQ(ZipArchive::isPlainName(c.name), c.plain);
    }
}

}  // namespace zip_archive_test
}  // namespace m3::plat
