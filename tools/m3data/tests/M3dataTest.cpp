// Runs the built m3data: a key set made at run time, a table encoded and decoded back, and the
// faults that must end with exit 2 and one line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string err;
};

class M3dataTest : public ::testing::Test {
protected:
    M3dataTest() {
        std::string pattern = (fs::temp_directory_path() / "m3data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        dir_ = pattern;
    }
    ~M3dataTest() override { fs::remove_all(dir_); }

    // The arguments are our own paths: no shell quoting is needed beyond the single quotes.
    Outcome m3data(const std::string& args) const {
        const std::string errFile = (dir_ / "stderr").string();
        const std::string command =
            std::string("'") + M3DATA_PATH + "' " + args + " >/dev/null 2>'" + errFile + "'";
        const int status = std::system(command.c_str());
        Outcome run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = read("stderr");
        return run;
    }
    std::string path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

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
    EXPECT_EQ(read("table.bytes").size(), 128 + (table.size() / 16 + 1) * 16);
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
    EXPECT_NE(
        m3data("encode --key-dir " + path("shipped") + " " + path("table.json") + " " + path("b3")).code, 0);
}

TEST_F(M3dataTest, FaultsExitTwoWithOneLine) {
    ASSERT_EQ(m3data("genkeys --key-dir " + path("keys")).code, 0);
    write("plain.json", "{}");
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
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.rfind("m3data: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "out"));
    EXPECT_EQ(m3data("--help").code, 0);
    EXPECT_EQ(m3data("encode --help").code, 0);
}

}  // namespace
