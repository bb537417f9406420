// Runs the built m3update against the loopback update server on a fresh data folder.

#include "launcher/BundleList.h"
#include "launcher/FileHelper.h"
#include "launcher/ListSignature.h"
#include "launcher/tests/LauncherTestKit.h"
#include "launcher/tests/UpdateServerKit.h"

#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace m3::launcher {
namespace m3update_test {

namespace fs = std::filesystem;
using test::md5Of;
using test::readFile;

// Binary mode keeps the bytes equal to the text that the hashes and sizes are computed from. The
// stream is a temporary, so the file is flushed and closed before the function returns.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The code stays -1 when the command did not exit normally, which no expected exit code matches.
struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Over TLS, as every build allows (a release build refuses plain HTTP even on loopback).
plat::test::LoopbackCertificate& cert() {
    // Made at the first call and then shared by the tests of this process, so the server and the
    // --ca-file argument refer to the same certificate.
    static plat::test::LoopbackCertificate made;
    return made;
}

// Each test gets its own temporary folder and a server one version ahead of the shipped files, so
// a run with a fresh data folder has three bundles to fetch. The data folder is not created here;
// the tool has to make it.
class M3updateTest : public test::KeyedSuite {
protected:
    // The server reference binds to the object that serverKit owns, so serverKit must stay
    // declared before it: members are initialised in declaration order.
    M3updateTest()
        : serverKit(std::make_unique<test::UpdateServerKit>(cert().certFile(), cert().keyFile())),
          server(*serverKit) {
        // The shipped folder: version 1 of three bundles and a built-in store naming the lists.
        ABConfig shippedList;
        shippedList.ResVersion = 1;
        served.ResVersion = 2;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "b" + std::to_string(i) + ".ab";
            const std::string oldBytes = "old " + name;
            // Old and new bytes differ in length as well as in hash: for b0.ab the old text is 9
            // bytes and the new one 118 (13 + 5 + 100).
            const std::string newBytes = "new bytes of " + name + std::string(100, 'q');
            writeFile(shipped() / "AssetBundles" / name, oldBytes);
            // Hash and size are taken from the very bytes written or served, so both lists are
            // true and a refusal in a test can't come from a wrong entry.
            shippedList.BundleInfoList.push_back({name, md5Of(oldBytes), oldBytes.size()});
            served.BundleInfoList.push_back({name, md5Of(newBytes), newBytes.size()});
            server.setFile(name, newBytes);
        }
        writeFile(shipped() / "Resources" / "ABconfig.json", shippedList.ToJson());
        writeFile(
            shipped() / "Resources" / "gameconfig.json",
            R"({"VersionName":"1.0.0","VersionCode":"100000","PackageName":"com.m3.test","ServerType":3})");
        // The public half of the pair whose private half signs the served list below. Shipping
        // another key would make the successful runs fail.
        writeFile(shipped() / "Resources" / "PublicKey.xml", keys_->publicKeyXml);
        // Maps the names the launcher asks for, which have no extension, to the files written
        // above. A file left out of this index is not named in the built-in store.
        const nlohmann::json index = {
            {"format", 1},
            {"assets",
             {{{"path", "ABconfig"}, {"file", "ABconfig.json"}, {"kind", "TextAsset"}},
              {{"path", "gameconfig"}, {"file", "gameconfig.json"}, {"kind", "TextAsset"}},
              {{"path", "PublicKey"}, {"file", "PublicKey.xml"}, {"kind", "TextAsset"}}}}};
        writeFile(shipped() / "Resources" / "builtin.index.json", index.dump());
        // One string is both signed and served, so the signature covers the exact bytes that the
        // tool downloads.
        const std::string text = served.ToJson();
        const auto signature = ListSignature::Sign(
            keys_->privateKeyXml, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        server.setFile("ABconfig.json", text);
        server.setFile("ABconfig.json.sig", std::string(signature.value().begin(), signature.value().end()));
        // The same number as the served list's ResVersion, and the one the result line is expected
        // to print.
        server.setCheck("2");
    }

    fs::path shipped() const { return temp.path() / "shipped"; }
    fs::path data() const { return temp.path() / "data"; }

    // Runs the tool through the shell, so callers must quote the paths inside args themselves.
    // Both output files are truncated by each run, so a second run in the same test doesn't see
    // the first one's text.
    ToolRun m3update(const std::string& args) const {
        const fs::path outFile = temp.path() / "stdout";
        const std::string command = std::string("'") + M3UPDATE_PATH + "' " + args + " >'" +
                                    outFile.string() + "' 2>'" + outFile.string() + ".err'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outFile),
                readFile(outFile.string() + ".err")};
    }
    // Leaves out --ca-file, so the server's certificate is not among those named to the tool.
    // standardArgs() adds that one option, which makes it the sole difference between the two.
    std::string untrustedArgs() const {
        return "--shipped '" + shipped().string() + "' --data '" + data().string() + "' --router '" +
               server.url("/router") + "'";
    }
    std::string standardArgs() const { return untrustedArgs() + " --ca-file '" + cert().certFile() + "'"; }

    std::unique_ptr<test::UpdateServerKit> serverKit;
    test::UpdateServerKit& server;
    plat::test::TempFolder temp;
    ABConfig served;
};

TEST_F(M3updateTest, AFreshDataFolderGetsTheServersBundlesAndOneResultLine) {
    const ToolRun run = m3update(standardArgs());
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    // One newline in the whole output means one line: a log line that slipped into standard output
    // would raise the count.
    ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    const nlohmann::json line = nlohmann::json::parse(run.out);
    EXPECT_EQ(line["result"], "success");
    EXPECT_EQ(line["resVersion"], "2");
    auto downloaded = line["downloaded"].get<std::vector<std::string>>();
    // Sorted because the order in which bundles finish is no part of what is tested.
    std::sort(downloaded.begin(), downloaded.end());
    EXPECT_EQ(downloaded, (std::vector<std::string>{"b0.ab", "b1.ab", "b2.ab"}));
    EXPECT_EQ(readFile(data() / "ABconfig.json"), served.ToJson());
    // The version code is the one in the shipped gameconfig written by the fixture.
    EXPECT_EQ(readFile(data() / "HotfixInfoFile.json"),
              R"({"VersionCode":"100000","NeedForceUpdate":false})");
    for (const auto& info : served.BundleInfoList)
        EXPECT_EQ(md5Of(readFile(data() / "AssetBundles" / info.bundleName)), info.md5);

    // Again: nothing new to fetch.
    server.clearRequests();
    // The data folder is kept from the first run and already holds version 2, so the run succeeds
    // with an empty list instead of fetching the bundles again.
    const ToolRun again = m3update(standardArgs());
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(nlohmann::json::parse(again.out)["downloaded"], nlohmann::json::array());
}

TEST_F(M3updateTest, AnotherKeyIsAFailureAndBadArgumentsExitTwo) {
    // A well-formed key that doesn't match the list's signature, so the run gets past the
    // arguments and fails in the update with 1, not 2. Neither the list nor a bundle may then be
    // in the data folder.
    auto other = FileEncoder::GenerateKeys();
    ASSERT_TRUE(other.ok());
    writeFile(temp.path() / "otherkeys" / "PublicKey.xml", other.value().publicKeyXml);
    const ToolRun refused =
        m3update(standardArgs() + " --key-dir '" + (temp.path() / "otherkeys").string() + "'");
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(nlohmann::json::parse(refused.out)["result"], "failure");
    EXPECT_FALSE(fs::exists(data() / "ABconfig.json"));
    EXPECT_FALSE(fs::exists(data() / "AssetBundles" / "b0.ab"));

    const std::string shippedArg = "--shipped '" + shipped().string() + "'";
    const std::string dataArg = " --data '" + data().string() + "'";
    const std::string routerArg = " --router '" + server.url("/router") + "'";
    // Each case spoils one thing. "twice" works because standardArgs() already holds --router, and
    // the temporary folder serves as the bad folder twice: it has neither PublicKey.xml nor
    // Resources directly inside it, only in subfolders.
    const struct {
        const char* what;
        std::string args;
    } cases[] = {
        {"nothing", ""},
        {"no router", shippedArg + dataArg},
        {"no data", shippedArg + routerArg},
        {"unknown option", standardArgs() + " --verbose"},
        {"missing value", standardArgs() + " --key-dir"},
        {"twice", standardArgs() + routerArg},
        {"bad server type", standardArgs() + " --server-type staging"},
        {"key folder without a key", standardArgs() + " --key-dir '" + temp.path().string() + "'"},
        {"not a shipped folder", "--shipped '" + temp.path().string() + "'" + dataArg + routerArg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = m3update(c.args);
        EXPECT_EQ(run.code, 2);
        // A script that reads standard output must find nothing there when the arguments were
        // refused.
        EXPECT_TRUE(run.out.empty());
    }
    // Help succeeds without the three needed options because it is answered while the arguments
    // are still being read.
    const ToolRun help = m3update("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: m3update"), std::string::npos);
}

// Verified against the given certificates, refused without them.
TEST_F(M3updateTest, AnHttpsServerIsTrustedOnlyThroughTheGivenCertificates) {
    const ToolRun trusted = m3update(standardArgs());
    ASSERT_EQ(trusted.code, 0) << trusted.out << trusted.err;
    EXPECT_EQ(nlohmann::json::parse(trusted.out)["result"], "success");
    EXPECT_EQ(readFile(data() / "ABconfig.json"), served.ToJson());

    // The trusted run left its list here. Without removing it the last check would find that file
    // and fail, whatever the second run did.
    fs::remove_all(data());
    const ToolRun untrusted = m3update(untrustedArgs());
    EXPECT_EQ(untrusted.code, 1);
    EXPECT_EQ(nlohmann::json::parse(untrusted.out)["result"], "failure");
    EXPECT_FALSE(fs::exists(data() / "ABconfig.json"));
}

}  // namespace m3update_test
}  // namespace m3::launcher
