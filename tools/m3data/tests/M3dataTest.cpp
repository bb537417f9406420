// Runs the built m3data: a key set made at run time, a table encoded and decoded back, and the
// faults that must end with exit 2 and one line.

#include "launcher/ListSignature.h"

#include "core/files/FileCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace m3data_test {

namespace fs = std::filesystem;

// Drives the command-line tool as a child process and judges it by exit code, stderr text and the
// files it leaves. The fixture gives each test a fresh temporary folder, and its helpers write
// inputs there, run a command line through the shell and return the result as an Outcome. Each
// test starts with genkeys, since the other commands load their keys from that folder. Two tests
// also call the codec or signature library in-process, to make a file the tool itself would refuse
// to make or to check a signature independently.
struct Outcome {
    // Stays -1 for a run that did not exit normally, a value that matches neither the 0 nor the 2
    // the tests expect.
    int code = -1;
    std::string err;
};

class M3dataTest : public ::testing::Test {
protected:
    M3dataTest() {
        std::string pattern = (fs::temp_directory_path() / "m3data-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs this writable string, and dir_ can take
        // the name only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        dir_ = pattern;
    }
    ~M3dataTest() override { fs::remove_all(dir_); }

    // The arguments are our own paths: no shell quoting is needed beyond the single quotes.
    Outcome m3data(const std::string& args) const {
        // The redirect truncates this file on each run, so err holds the text of the latest run
        // alone. The name "stderr" is therefore taken in the test folder.
        const std::string errFile = (dir_ / "stderr").string();
        const std::string command =
            std::string("'") + M3DATA_PATH + "' " + args + " >/dev/null 2>'" + errFile + "'";
        const int status = std::system(command.c_str());
        Outcome run;
        // std::system returns a wait status, not an exit code, so it has to be unpacked before it
        // can be compared with 0 or 2.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = read("stderr");
        return run;
    }
    // Quoted for the shell, so it fits only inside the arguments of m3data(). read and write take
    // the bare name, and direct file calls use dir_ / name.
    std::string path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }
    // A file that cannot be opened reads as empty text, so tests that care whether a file is there
    // ask fs::exists.
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream is flushed and closed at the end of this statement, so the tool
        // started next sees the whole file.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // Root of all the files a test makes, the keys and captured stderr included; the destructor
    // removes it with everything inside.
    fs::path dir_;
};

TEST_F(M3dataTest, GeneratedKeysEncodeAndDecodeATable) {
    ASSERT_EQ(m3data("genkeys --key-dir " + path("keys")).code, 0);
    const std::string table = R"({"TableName":"Item","Datas":[{"Id":1,"Name":"名字"}]})";
    write("table.json", table);
    ASSERT_EQ(
        m3data("encode --key-dir " + path("keys") + " " + path("table.json") + " " + path("table.bytes"))
            .code,
        0);
    // A 128-byte signature, then cipher text padded to whole 16-byte blocks. The table has 55
    // bytes in UTF-8, so 55 / 16 + 1 = 4 blocks and 128 + 64 = 192 bytes. A length that is already
    // a multiple of 16 gains a full extra block.
    EXPECT_EQ(read("table.bytes").size(), 128 + (table.size() / 16 + 1) * 16);
    // A signature alone would leave the table readable; the missing field name shows that the
    // content was encrypted as well.
    EXPECT_EQ(read("table.bytes").find("TableName"), std::string::npos);
    ASSERT_EQ(
        m3data("decode --key-dir " + path("keys") + " " + path("table.bytes") + " " + path("back.json")).code,
        0);
    EXPECT_EQ(read("back.json"), table);

    // Decoding needs no private key.
    fs::create_directory(dir_ / "shipped");
    fs::copy_file(dir_ / "keys/PublicKey.xml", dir_ / "shipped/PublicKey.xml");
    fs::copy_file(dir_ / "keys/AesKey.txt", dir_ / "shipped/AesKey.txt");
    EXPECT_EQ(
        m3data("decode --key-dir " + path("shipped") + " " + path("table.bytes") + " " + path("b2")).code, 0);
    // The same folder cannot encode, because signing needs the private key that was left out of
    // it.
    EXPECT_NE(
        m3data("encode --key-dir " + path("shipped") + " " + path("table.json") + " " + path("b3")).code, 0);
}

TEST_F(M3dataTest, FaultsExitTwoWithOneLine) {
    ASSERT_EQ(m3data("genkeys --key-dir " + path("keys")).code, 0);
    write("plain.json", "{}");
    // The cases stop at different stages: no command, keys already present, no key folder given,
    // an unreadable IN, content the codec rejects, keys that cannot be loaded, a missing OUT and
    // an unknown command.
    const std::string cases[] = {
        "",
        "genkeys --key-dir " + path("keys"),  // existing keys stay
        "genkeys",
        "encode --key-dir " + path("keys") + " " + path("none") + " " + path("out"),
        "decode --key-dir " + path("keys") + " " + path("plain.json") + " " + path("out"),
        "decode --key-dir " + path("nokeys") + " " + path("plain.json") + " " + path("out"),
        "decode --key-dir " + path("keys") + " " + path("plain.json"),
        "shuffle --key-dir " + path("keys"),
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        const Outcome run = m3data(args);
        EXPECT_EQ(run.code, 2) << run.err;
        // Must end the test here: on empty text find returns npos and size() - 1 wraps round to
        // the same value, so the one-line check below would pass.
        ASSERT_FALSE(run.err.empty());
        // rfind limited to position 0 is a starts-with test.
        EXPECT_EQ(run.err.rfind("m3data: ", 0), 0u) << run.err;
        // The first newline must also be the last character, which means exactly one line,
        // properly ended.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "out"));
    EXPECT_EQ(m3data("--help").code, 0);
    // Help is looked for right after the command and before the arguments are checked, so it works
    // without a key folder or files.
    EXPECT_EQ(m3data("encode --help").code, 0);
}

// Signed data files made with the right keys whose plain text is not a table: what a wrong AES key
// gives when its padding happens to check out. decode refuses each and writes nothing.
TEST_F(M3dataTest, DecodeRefusesAPlainTextThatIsNotATable) {
    ASSERT_EQ(m3data("genkeys --key-dir " + path("keys")).code, 0);
    // Loads the keys into the codec inside the test process, apart from the tool's own copy, so
    // that Encode below can be called directly.
    ASSERT_TRUE(m3::FileDecoder::LoadKeyFolder((dir_ / "keys").string()).ok());
    ASSERT_TRUE(m3::FileEncoder::LoadKeyFolder((dir_ / "keys").string()).ok());
    // The last case nests 42 levels deep, the object, the "Datas" array and 40 more arrays,
    // against the 32 that tableFault allows.
    const std::string cases[] = {
        "\x93\x1f garbage \xfe\xff",
        R"({"TableName":"Item","Datas":[{"Name":"\xc3\x28"}]})",  // not UTF-8
        R"([{"TableName":"Item"}])",
        R"({"Datas":[]})",
        R"({"TableName":7,"Datas":[]})",
        R"({"TableName":"Item","Datas":{}})",
        R"({"TableName":"Item","Datas":[1,2]})",
        R"({"TableName":"Item","Datas":[)" + std::string(40, '[') + std::string(40, ']') + "]}",
    };
    for (const std::string& plain : cases) {
        SCOPED_TRACE(plain);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain.data());
        // Encode takes any bytes, as the table check sits in the tool. The file is therefore
        // correctly signed and encrypted, and decode has to refuse it for its content.
        const std::optional<m3::CodecBytes> coded = m3::FileEncoder::Encode(std::span(bytes, plain.size()));
        ASSERT_TRUE(coded);
        write("odd.bytes", std::string(coded->begin(), coded->end()));
        const Outcome run =
            m3data("decode --key-dir " + path("keys") + " " + path("odd.bytes") + " " + path("odd.json"));
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_FALSE(fs::exists(dir_ / "odd.json"));
        // encode refuses the same text
        write("odd.txt", plain);
        EXPECT_EQ(m3data("encode --key-dir " + path("keys") + " " + path("odd.txt") + " " + path("o2")).code,
                  2);
        EXPECT_FALSE(fs::exists(dir_ / "o2"));
    }
    // The loaded keys are static state of the codec and would otherwise stay in place for later
    // tests in this process.
    m3::FileEncoder::Reset();
    m3::FileDecoder::Reset();
}

// The folder pairs one set's public and AES keys with another set's private key. The tool encodes
// in memory, then decodes the result with the public key before it writes, so the mismatch shows
// up while OUT is still untouched.
TEST_F(M3dataTest, EncodeRefusesAPrivateKeyThatDoesNotMatchThePublicKey) {
    ASSERT_EQ(m3data("genkeys --key-dir " + path("a")).code, 0);
    ASSERT_EQ(m3data("genkeys --key-dir " + path("b")).code, 0);
    fs::create_directory(dir_ / "mixed");
    fs::copy_file(dir_ / "a/PublicKey.xml", dir_ / "mixed/PublicKey.xml");
    fs::copy_file(dir_ / "a/AesKey.txt", dir_ / "mixed/AesKey.txt");
    fs::copy_file(dir_ / "b/PrivateKey.txt", dir_ / "mixed/PrivateKey.txt");
    write("table.json", R"({"TableName":"Item","Datas":[]})");
    const Outcome run =
        m3data("encode --key-dir " + path("mixed") + " " + path("table.json") + " " + path("table.bytes"));
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("does not match"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "table.bytes"));
}

TEST_F(M3dataTest, OutputsAreOnlyRegularFilesInFoldersThatExistAndShareOneMode) {
    ASSERT_EQ(m3data("genkeys --key-dir " + path("keys")).code, 0);
    write("table.json", R"({"TableName":"Item","Datas":[{"Id":1}]})");
    write("target", "the link's target");
    fs::create_symlink(dir_ / "target", dir_ / "link");
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    // The tool judges OUT by its own file status, without following the link or opening the fifo,
    // where a writer with no reader could block. The last path fails on its parent folder instead.
    for (const char* out : {"link", "folder", "fifo", "no/such/folder/out"}) {
        SCOPED_TRACE(out);
        const Outcome run =
            m3data("encode --key-dir " + path("keys") + " " + path("table.json") + " " + path(out));
        EXPECT_EQ(run.code, 2) << run.err;
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
    EXPECT_EQ(read("target"), "the link's target");
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_EQ(fs::status(dir_ / "fifo").type(), fs::file_type::fifo);
    // Missing parent folders are not created on the way to the refusal.
    EXPECT_FALSE(fs::exists(dir_ / "no"));

    // A new output and one that replaces an owner-only file come out with the same mode.
    write("old.bytes", "old");
    // Starts at 0600, so the 0644 expected below shows that the old file's mode is not carried
    // over.
    fs::permissions(dir_ / "old.bytes", fs::perms::owner_read | fs::perms::owner_write);
    for (const char* out : {"new.bytes", "old.bytes"}) {
        SCOPED_TRACE(out);
        ASSERT_EQ(
            m3data("encode --key-dir " + path("keys") + " " + path("table.json") + " " + path(out)).code, 0);
        // The mask drops the set-ID and sticky bits and leaves the nine permission bits to
        // compare.
        EXPECT_EQ(
            fs::status(dir_ / out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    }
}

// The public and AES keys ship with the game; only the private key is kept owner-only.
TEST_F(M3dataTest, GenkeysLeavesOnlyThePrivateKeyOwnerOnly) {
    ::umask(077);  // as a careful shell has it: the modes must not depend on it
    // The child process inherits the mask, which strips group and other bits from newly created
    // files. The shipped keys can be 0644 only because the tool sets their mode explicitly, which
    // the mask does not affect.
    ASSERT_EQ(m3data("genkeys --key-dir " + path("keys")).code, 0);
    ::umask(022);
    const fs::perms readable =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    const struct {
        const char* file;
        fs::perms mode;
    } cases[] = {{"PublicKey.xml", readable},
                 {"AesKey.txt", readable},
                 {"PrivateKey.txt", fs::perms::owner_read | fs::perms::owner_write}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(fs::status(dir_ / "keys" / c.file).permissions() & fs::perms::all, c.mode);
    }
}

// The game pads a short AES key with zeros, so a 3-character key would make data files anyone can
// read with a guess; encode refuses any key that is not 16 characters and writes nothing.
TEST_F(M3dataTest, EncodeRefusesAnAesKeyThatIsNotSixteenCharacters) {
    ASSERT_EQ(m3data("genkeys --key-dir " + path("keys")).code, 0);
    write("table.json", R"({"TableName":"Item","Datas":[{"Id":1}]})");
    // Line ends at the end of the file do not count: the keys have 3, 3, 17 and 15 characters. The
    // last one fills 16 bytes with its newline and must still be refused.
    for (const char* key : {"abc\n", "abc", "0123456789abcdefX\n", "0123456789abcde\n"}) {
        SCOPED_TRACE(key);
        write("keys/AesKey.txt", key);
        const Outcome run =
            m3data("encode --key-dir " + path("keys") + " " + path("table.json") + " " + path("out"));
        EXPECT_EQ(run.code, 2);
        // This wording comes from the tool's key length check, so a failure for some other reason
        // would not pass.
        EXPECT_NE(run.err.find("AesKey.txt: the AES key has"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_FALSE(fs::exists(dir_ / "out"));
    }
    // 17 bytes in the file, but 16 once the newline is stripped, so the same command now succeeds.
    write("keys/AesKey.txt", "0123456789abcdef\n");
    EXPECT_EQ(m3data("encode --key-dir " + path("keys") + " " + path("table.json") + " " + path("out")).code,
              0);
}

TEST_F(M3dataTest, EncodeRefusesAnOutputOverTheReadLimit) {
    ASSERT_EQ(m3data("genkeys --key-dir " + path("keys")).code, 0);
    const std::string head = R"({"TableName":"Big","Datas":[{"Text":")";
    const std::string tail = R"("}]})";
    // 67,108,848 bytes make 4,194,303 + 1 blocks, which is exactly 64 MiB of cipher text; the
    // 128-byte signature takes the data file to 67,108,992 bytes.
    const std::size_t size = 64u * 1024 * 1024 - 16;  // readable, but its data file is not
    // The filler brings the text to exactly the chosen size, and it stays a well-formed table, so
    // size is the one reason to refuse it.
    write("big.json", head + std::string(size - head.size() - tail.size(), 'x') + tail);
    const Outcome run =
        m3data("encode --key-dir " + path("keys") + " " + path("big.json") + " " + path("big.bytes"));
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("read limit"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "big.bytes"));
}

TEST_F(M3dataTest, SignWritesASignatureTheKeyFoldersPublicKeyVerifies) {
    ASSERT_EQ(m3data("genkeys --key-dir " + path("keys")).code, 0);
    const std::string list = R"({"ResVersion":3,"BundleInfoList":[]})";
    write("ABconfig.json", list);
    const Outcome signedList = m3data("sign --key-dir " + path("keys") + " " + path("ABconfig.json"));
    ASSERT_EQ(signedList.code, 0) << signedList.err;
    const std::string signature = read("ABconfig.json.sig");
    // Only a view of the text. In the second check below the temporary list + " " lives until the
    // full expression ends, so Verify still reads valid memory.
    const auto bytes = [](const std::string& text) {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    EXPECT_TRUE(
        m3::launcher::ListSignature::Verify(read("keys/PublicKey.xml"), bytes(list), bytes(signature)).ok());
    // One added space changes the hash, so the same signature must no longer fit.
    EXPECT_FALSE(
        m3::launcher::ListSignature::Verify(read("keys/PublicKey.xml"), bytes(list + " "), bytes(signature))
            .ok());

    const struct {
        const char* what;
        std::string args;
    } faults[] = {
        {"no file", "sign --key-dir " + path("keys")},
        {"two files", "sign --key-dir " + path("keys") + " " + path("ABconfig.json") + " " + path("x")},
        {"a missing file", "sign --key-dir " + path("keys") + " " + path("missing.json")},
        {"no key folder", "sign " + path("ABconfig.json")},
        {"a folder without keys", "sign --key-dir " + path("nokeys") + " " + path("ABconfig.json")},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(c.what);
        const Outcome run = m3data(c.args);
        EXPECT_EQ(run.code, 2);
        // Demands exactly one newline, so an empty stderr fails here without a separate check.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

}  // namespace m3data_test
