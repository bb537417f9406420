/*
 * Runs DLCManager end to end against a loopback content host and a scripted game server. The
 * fixture answers get_dlc_info with the content host's address; serve() publishes a signed depot
 * list with the asset files, make() creates the manager and waits for its install record to be
 * checked, and login() runs the download passes to their end. restart() replaces the manager but
 * keeps the disk and both servers, which is how the tests reach a second run. Results are read
 * from the host's request log, the recorded load paths and the files on disk. manager stays null
 * until make(), so login() and restart() need it first.
 */
#include "launcher/DLCManager.h"

#include "launcher/DLCUtils.h"
#include "launcher/ListSignature.h"
#include "launcher/tests/ContentServerKit.h"
#include "launcher/tests/LauncherTestKit.h"

#include "net/api/tests/ServerClientTestKit.h"
#include "resources/ResourceManager.h"

#include "core/config/GameConfig.h"
#include "core/files/FileHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/Util.h"

#include "platform/res/Bundle.h"
#include "platform/res/BundleManifest.h"
#include "platform/res/ZipWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace m3::launcher {
namespace d_l_c_manager_test {

using test::ContentServerKit;
using test::md5Hex;

// One file of a served pack. serve() derives the listed MD5 and size from bytes, so a test that
// wants the host and the list to disagree changes the host afterwards.
struct Asset {
    std::string name;
    std::string bytes;
};

// The callbacks given to the manager and to Util read table, maxUnlock and diskLeft at each call,
// so a test can change these fields while the manager lives.
class DLCManagerTest : public m3::test::ServerClientTest {
protected:
    // Members are built before this body runs, so content already has its address when the answer
    // with base_url is put together.
    DLCManagerTest() {
        start();
        server.answer("get_dlc_info",
                      {m3::test::Answer::reply({{"status", 0}, {"base_url", content.url("/dlc")}})});
        Util::SetDiskLeftSizeSource([this] { return diskLeft; });
    }
    // The source is set for the whole process and captures this fixture; left in place, a later
    // free-space question would read a destroyed object.
    ~DLCManagerTest() override { Util::SetDiskLeftSizeSource(nullptr); }

    static std::string package() { return GameConfig::Current().PackageName; }
    // The "/dlc" here must match the end of the base_url answered in the constructor; the manager
    // appends platform, package, alias, version and asset to that address.
    static std::string root() { return "/dlc/" + DLCManager::PlatformName() + "/" + package(); }
    static std::string assetPath(const std::string& alias, const std::string& version,
                                 const std::string& asset) {
        return root() + "/" + alias + "/" + version + "/" + asset;
    }

    // Serves the depot list with one pack and its assets' files; md5s may be given in upper case.
    void serve(const std::string& alias, const std::string& version, const std::vector<Asset>& assets,
               bool upperMd5 = false, const std::string& min = "*") {
        // Files put by an earlier call stay on the host: serving 1.10 after 1.9 adds new paths
        // beside the old ones, since the version is part of the path.
        nlohmann::json list = nlohmann::json::array();
        for (const Asset& a : assets) {
            std::string md5 = md5Hex(a.bytes);
            if (upperMd5)
                for (char& c : md5) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            list.push_back({{"asset", a.name}, {"md5", md5}, {"size", a.bytes.size()}});
            content.put(assetPath(alias, version, a.name), a.bytes);
        }
        // The depot list is replaced as a whole, so after several calls it names the last pack
        // alone.
        serveDepot({{{"alias", alias},
                     {"version", version},
                     {"app_version_min", min},
                     {"app_version_max", "*"},
                     {"assets", list}}});
    }
    // The app version is part of the list's name, so a build asks for the list of its own version.
    static std::string depotPath() {
        return root() + "/depotinfo_" + GameConfig::Current().VersionName + ".json";
    }
    // The list and its signature, made with the key the manager checks it with.
    void serveDepot(const nlohmann::json& packs) {
        // The JSON is turned into text once, and that same text is served and signed, so the
        // signature covers the exact bytes the manager downloads.
        publishDepot(nlohmann::json{
            {"package", package()}, {"platform", DLCManager::PlatformName()}, {"dlcpacks", packs}}
                         .dump());
    }
    // Without sign, a signature from an earlier call stays on the host beside the new text, so the
    // two no longer belong together.
    void publishDepot(const std::string& text, bool sign = true) {
        content.put(depotPath(), text);
        if (!sign) return;
        const auto signature =
            ListSignature::Sign(test::sharedKeys().privateKeyXml,
                                std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        // A failed ASSERT leaves this helper and not the calling test, which then runs on with the
        // new list and no new signature.
        ASSERT_TRUE(signature.ok());
        content.put(depotPath() + ".sig", std::string(signature.value().begin(), signature.value().end()));
    }

    // With throughResources the SetAssetLoadPath callback is left unset, so loadPaths stays empty
    // and the downloaded bundles have to be found through the ResourceManager.
    DLCManager& make(bool throughResources = false) {
        manager = &kit.scene().createRoot("DLCManager").addComponent<DLCManager>();
        // A manager made by restart() gets the key again here, so a key changed by a test lasts
        // only as long as that manager.
        manager->SetPublicKey(test::sharedKeys().publicKeyXml);
        DLCManager::Facts facts;
        // No value means that the alias has no table row, which is a different case from a row
        // whose level is not reached yet.
        facts.DownloadLevelId = [this](std::string_view alias) -> std::optional<std::int32_t> {
            const auto found = table.find(std::string(alias));
            if (found == table.end()) return std::nullopt;
            return found->second;
        };
        facts.MaxUnlockLevelId = [this] { return maxUnlock; };
        if (!throughResources) {
            facts.SetAssetLoadPath = [this](const std::string& name, const std::string& path) {
                loadPaths[name] = path;
            };
        }
        manager->SetFacts(std::move(facts));
        // Frames have to run before the record on disk is checked. Waiting here lets a test look
        // at the manager before any log-in and see the checked state.
        EXPECT_TRUE(waitFor([&] { return manager->IsRecordChecked(); }));
        return *manager;
    }
    // The manager dropped and made again, as in the next run.
    DLCManager& restart() {
        // Frames run between the destruction and the new manager so that the old one can go.
        // loadPaths is cleared after them, so what a test finds there later was reported by the
        // new manager.
        manager->node().destroy();
        frames(2);
        loadPaths.clear();
        return make();
    }
    // A log-in, and the passes it starts, to their end.
    void login() {
        manager->RequestAllDLCInfo();
        settle();
    }
    void settle() {
        // Frames run first because a pass that was just asked for may not have begun, and a wait
        // on a manager that is still idle would end at once.
        frames(5);
        EXPECT_TRUE(waitFor([&] { return !manager->IsBusy(); }));
        frames(5);
    }
    static std::string localFile(const std::string& alias, const std::string& asset) {
        // value() needs a pair of names that GetDLCAssetPath accepts; names it refuses have no
        // path to return.
        return DLCUtils::GetDLCAssetPath(alias, asset).value();
    }

    // server belongs to the base class and is therefore built before this member and destroyed
    // after it, so its certificate can be used here.
    ContentServerKit content{server.cert};
    // The pack needs level 10 and maxUnlock is 20, so by default it is in reach; a test lowers
    // maxUnlock to 9 to put it out of reach.
    std::map<std::string, std::int32_t> table{{"DLC_Chapter_2", 10}};
    std::int32_t maxUnlock = 20;
    std::uint64_t diskLeft = std::uint64_t{1} << 30;
    std::map<std::string, std::string> loadPaths;
    DLCManager* manager = nullptr;
    // The sizes add up to 3000 + 1500 + 3 = 4503 bytes, which the disk space test relies on. The
    // "dlc_" start and the ".ab" end matter too: names like "city.ab" are refused.
    const std::vector<Asset> three{{"dlc_city_a.ab", std::string(3000, 'a')},
                                   {"dlc_city_b.ab", std::string(1500, 'b')},
                                   {"dlc_city_c.ab", "ccc"}};
};

TEST_F(DLCManagerTest, APackOfThreeIsFetchedCheckedRecordedAndNeedsNothingAfterARestart) {
    serve("DLC_Chapter_2", "1.0", three);
    make();
    EXPECT_FALSE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));  // no record yet
    login();
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    // The prefix covers the pack's files and leaves out the depot list, which lies one folder
    // higher.
    EXPECT_EQ(content.gets(root() + "/DLC_Chapter_2/"), 3);
    for (const Asset& a : three) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(loadPaths[a.name], localFile("DLC_Chapter_2", a.name));
        EXPECT_EQ(m3::test::readFile(localFile("DLC_Chapter_2", a.name)), a.bytes);
    }
    ASSERT_EQ(manager->DownloadedDlcPacks().size(), 1u);
    EXPECT_EQ(manager->DownloadedDlcPacks()[0].version, "1.0");

    content.clearHits();
    restart();
    // Usable from the checked record alone, before any log-in.
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    EXPECT_EQ(loadPaths.size(), 3u);
    login();
    EXPECT_EQ(content.gets(root() + "/DLC_Chapter_2/"), 0);
    // gets() matches by prefix, so the request for the ".sig" file also counts under the list's
    // own path; the next check tells the two apart.
    EXPECT_EQ(content.gets(depotPath()), 2);  // the list and its signature
    EXPECT_EQ(content.gets(depotPath() + ".sig"), 1);
}

TEST_F(DLCManagerTest, AChangedMd5FetchesThatAssetOnlyAndUpperCaseMd5sMatch) {
    serve("DLC_Chapter_2", "1.0", three, /*upperMd5=*/true);
    make();
    login();
    ASSERT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    std::vector<Asset> changed = three;
    // The new content has the same 1500 bytes in length and the version stays 1.0, so the MD5 is
    // the one thing that shows the change.
    changed[1].bytes = std::string(1500, 'B');
    // This list has lower case MD5s while the first run was served upper case ones. If case
    // mattered, the two unchanged assets would be fetched as well and the count below would be 3,
    // not 1.
    serve("DLC_Chapter_2", "1.0", changed);
    content.clearHits();
    restart();
    login();
    EXPECT_EQ(content.gets(root() + "/DLC_Chapter_2/"), 1);
    EXPECT_EQ(content.count(assetPath("DLC_Chapter_2", "1.0", "dlc_city_b.ab")), 1);
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    EXPECT_EQ(m3::test::readFile(localFile("DLC_Chapter_2", "dlc_city_b.ab")), changed[1].bytes);
}

TEST_F(DLCManagerTest, ANewerVersionFetchesThePackOnceAndNotAgainInTheNextRun) {
    serve("DLC_Chapter_2", "1.9", three);
    make();
    login();
    // Compared as text, "1.10" would come before "1.9". The files are the same in both versions,
    // so the three downloads below come from the version alone.
    serve("DLC_Chapter_2", "1.10", three);  // 1.10 is above 1.9
    content.clearHits();
    restart();
    login();
    EXPECT_EQ(content.gets(root() + "/DLC_Chapter_2/1.10/"), 3);
    // The newer version takes the place of the old entry in the record; it is not added beside it.
    ASSERT_EQ(manager->DownloadedDlcPacks().size(), 1u);
    EXPECT_EQ(manager->DownloadedDlcPacks()[0].version, "1.10");
    content.clearHits();
    restart();
    login();
    EXPECT_EQ(content.gets(root() + "/DLC_Chapter_2/"), 0);
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
}

TEST_F(DLCManagerTest, AnAssetWithTheWrongContentIsNeverAvailableAndItsRetriesAreBounded) {
    serve("DLC_Chapter_2", "1.0", three);
    const std::string bad = assetPath("DLC_Chapter_2", "1.0", "dlc_city_b.ab");
    // The first byte 'b' (0x62) is sent as 0x62 ^ 0x5a = 0x38, so the length check passes and the
    // MD5 check has to catch it.
    content.corrupt(bad);  // the right size, the wrong bytes
    make();
    login();
    EXPECT_FALSE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    EXPECT_FALSE(std::filesystem::exists(localFile("DLC_Chapter_2", "dlc_city_b.ab")));
    EXPECT_EQ(loadPaths.count("dlc_city_b.ab"), 0u);
    // The first pass and at most three more.
    EXPECT_EQ(content.count(bad), 1 + DLCManager::kMaxRetryPasses);
    // The retry passes ask for the failed asset again but not for one that already arrived whole.
    EXPECT_EQ(content.count(assetPath("DLC_Chapter_2", "1.0", "dlc_city_a.ab")), 1);
}

TEST_F(DLCManagerTest, AnAssetOfTheWrongSizeIsNeverAvailable) {
    serve("DLC_Chapter_2", "1.0", three);
    // This must come after serve(), which would put the full three bytes back. The list still says
    // 3 while the host now sends 2.
    content.put(assetPath("DLC_Chapter_2", "1.0", "dlc_city_c.ab"), "cc");  // shorter than listed
    make();
    manager->RequestAllDLCInfo();
    // A fixed number of frames, not settle(): the checks below have to hold whether or not the
    // passes have ended by then.
    frames(300);
    EXPECT_FALSE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    EXPECT_FALSE(std::filesystem::exists(localFile("DLC_Chapter_2", "dlc_city_c.ab")));
    EXPECT_EQ(loadPaths.count("dlc_city_c.ab"), 0u);
}

TEST_F(DLCManagerTest, AFileDamagedOnDiskIsFoundAtStartDeletedAndFetchedAgain) {
    serve("DLC_Chapter_2", "1.0", three);
    make();
    login();
    ASSERT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    {
        // The damage keeps the length at 3000 bytes, so a size check alone would accept the file;
        // the start check has to read the content.
        std::ofstream out(localFile("DLC_Chapter_2", "dlc_city_a.ab"), std::ios::binary | std::ios::trunc);
        out << std::string(3000, 'x');  // same size, other bytes
    }
    content.clearHits();
    restart();
    EXPECT_FALSE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));  // the record's flag is not trusted
    // One damaged file holds back the load paths of the whole pack, including those of the two
    // files that are still intact.
    EXPECT_TRUE(loadPaths.empty());
    EXPECT_FALSE(std::filesystem::exists(localFile("DLC_Chapter_2", "dlc_city_a.ab")));
    login();
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    EXPECT_EQ(m3::test::readFile(localFile("DLC_Chapter_2", "dlc_city_a.ab")), three[0].bytes);
}

TEST_F(DLCManagerTest, AnEarlyCompletionLeavesAnAssetStillDownloadingAloneAndNothingIsFetchedTwice) {
    serve("DLC_Chapter_2", "1.0", three);
    const std::string slow = assetPath("DLC_Chapter_2", "1.0", "dlc_city_c.ab");
    content.stall(slow);
    make();
    manager->RequestAllDLCInfo();
    // An asset gets its load path as soon as its own file has arrived, although the pack becomes
    // available only with the last one.
    ASSERT_TRUE(waitFor(
        [&] { return loadPaths.count("dlc_city_a.ab") == 1 && loadPaths.count("dlc_city_b.ab") == 1; }));
    EXPECT_FALSE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));  // two of three
    EXPECT_EQ(manager->RunningDownloadCount(), 1u);
    // The host holds the stalled body until this call, or for 30 seconds at most, so settle() has
    // to come after it.
    content.release();
    settle();
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    // Had the completion of the first two assets started the pending one again, the host would
    // have logged a second GET for it.
    for (const Asset& a : three)
        EXPECT_EQ(content.count(assetPath("DLC_Chapter_2", "1.0", a.name)), 1) << a.name;
}

TEST_F(DLCManagerTest, TwoAssetsAtOneAddressDownloadOnce) {
    // The first asset is listed twice and both entries lead to the same URL and the same local
    // file, so one download has to satisfy both.
    serve("DLC_Chapter_2", "1.0", {three[0], three[0], three[2]});
    make();
    login();
    EXPECT_EQ(content.count(assetPath("DLC_Chapter_2", "1.0", "dlc_city_a.ab")), 1);
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
}

TEST_F(DLCManagerTest, WithTooLittleSpaceNothingStartsAndAPassAfterSpaceFreesUpDownloads) {
    serve("DLC_Chapter_2", "1.0", three);
    diskLeft = 4000;  // below the pack's 4503 bytes
    make();
    login();
    EXPECT_EQ(content.gets(root() + "/DLC_Chapter_2/"), 0);
    EXPECT_EQ(manager->RunningDownloadCount(), 0u);  // nothing left to block the next pass
    diskLeft = std::uint64_t{1} << 30;
    // The pass is started directly, without a second log-in: the host address answered at the
    // first one is still known to the manager.
    manager->CheckDownloadDlc();
    settle();
    EXPECT_EQ(content.gets(root() + "/DLC_Chapter_2/"), 3);
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
}

TEST_F(DLCManagerTest, PacksOutOfReachOrRangeOrWithoutATableRowAreSkipped) {
    // Each row breaks one condition and keeps the others: level 9 is below the 10 the pack needs,
    // DLC_Chapter_9 is missing from table, and the last row needs an app version under test that
    // is below 1.2.0.
    const struct {
        const char* what;
        std::int32_t maxUnlock;
        const char* alias;
        const char* min;
    } cases[] = {
        {"level not reached", 9, "DLC_Chapter_2", "*"},
        {"no table row", 20, "DLC_Chapter_9", "*"},
        {"app version below the minimum", 20, "DLC_Chapter_2", "1.2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        content.clearHits();
        serve(c.alias, "1.0", three, false, c.min);
        maxUnlock = c.maxUnlock;
        // restart() uses the existing manager, so the first round has to go through make().
        if (manager == nullptr)
            make();
        else
            restart();
        login();
        EXPECT_EQ(content.gets(root() + "/" + c.alias + "/"), 0);
        EXPECT_FALSE(manager->CheckIsDLCAvailable(c.alias));
    }
}

TEST_F(DLCManagerTest, NamesThatAreNotPlainContentPackBundlesAreRefused) {
    const struct {
        const char* alias;
        const char* asset;
    } cases[] = {
        {"DLC_Chapter_2", "../x"},  {"DLC_Chapter_2", "a/b"},  {"DLC_Chapter_2", "city.ab"},
        {"DLC_Chapter_2", "ui.ab"}, {"../x", "dlc_city_a.ab"}, {"a/b", "dlc_city_a.ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + " " + c.asset);
        content.clearHits();
        // Every alias, even a malformed one, gets a table row at a level already reached. Without
        // it the pack would be skipped for the missing row and the name check would not be tested.
        table[c.alias] = 1;
        // No asset file is put on the host. A wrongly made request would still show, since the
        // host logs a hit before it looks for the file.
        serveDepot({{{"alias", c.alias},
                     {"version", "1.0"},
                     {"assets", {{{"asset", c.asset}, {"md5", md5Hex("x")}, {"size", 1}}}}}});
        if (manager == nullptr)
            make();
        else
            restart();
        login();
        // The list and its signature both start with "depotinfo_", so taking them away leaves the
        // requests for assets.
        EXPECT_EQ(content.gets(root() + "/") - content.gets(root() + "/depotinfo_"), 0);
        EXPECT_FALSE(manager->CheckIsDLCAvailable(c.alias));
        EXPECT_TRUE(loadPaths.empty());
        // This is where "../x" would land when joined to the pack's folder: one level up, in the
        // content root itself.
        EXPECT_FALSE(std::filesystem::exists(PathTool::DlcRootDirPath() + "/x"));
    }
}

TEST_F(DLCManagerTest, APackListBeyondItsBoundsIsRefused) {
    std::vector<Asset> many;
    // The <= makes one asset more than the limit, the smallest list that has to be refused.
    for (std::size_t i = 0; i <= DLCManager::kMaxAssetsPerPack; ++i)
        many.push_back({"dlc_part_" + std::to_string(i) + ".ab", "x"});
    serve("DLC_Chapter_2", "1.0", many);
    make();
    login();
    EXPECT_EQ(content.gets(root() + "/DLC_Chapter_2/"), 0);
    EXPECT_FALSE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));

    nlohmann::json packs = nlohmann::json::array();
    // One pack above the limit again. The list is refused as a whole and not cut to the limit, so
    // no server pack is left.
    for (std::size_t i = 0; i <= DLCManager::kMaxPacks; ++i)
        packs.push_back({{"alias", "P" + std::to_string(i)}, {"version", "1"}});
    serveDepot(packs);
    restart();
    login();
    EXPECT_TRUE(manager->ServerDlcPacks().empty());
}

TEST_F(DLCManagerTest, ADepotListWithoutTheShippedKeysSignatureFetchesNothing) {
    // Each case spoils the signature check in another way while the list itself stays readable, so
    // nothing else would stop the download.
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"no signature", [this] { content.remove(depotPath() + ".sig"); }},
        {"a signature of other bytes",
         [this] {
             // The added space leaves the JSON meaning the same but changes the signed bytes. The
             // old signature is kept and put back, so it is well formed and belongs to another
             // text.
             const std::string signature = content.file(depotPath() + ".sig");
             publishDepot(content.file(depotPath()) + " ", false);
             content.put(depotPath() + ".sig", signature);
         }},
        {"garbage for a signature", [this] { content.put(depotPath() + ".sig", "xx"); }},
        {"no key in the game", [this] { manager->SetPublicKey(""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Publishing again in each round restores a valid list and signature, which undoes what
        // the case before did to the host.
        serve("DLC_Chapter_2", "1.0", three);
        if (manager == nullptr) {
            make();
        } else {
            restart();
        }
        // This has to follow make() or restart(), because both set the public key and would undo
        // the case that removes it.
        c.arrange();
        content.clearHits();
        login();
        EXPECT_EQ(content.gets(root() + "/DLC_Chapter_2/"), 0);
        EXPECT_TRUE(manager->ServerDlcPacks().empty());
        EXPECT_FALSE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    }
}

TEST_F(DLCManagerTest, AFailedHostQuestionIsAskedAgainAtTheNextLogIn) {
    serve("DLC_Chapter_2", "1.0", three);
    // This replaces the constructor's answer with two in a row: the first log-in gets the failing
    // status 7, the second a usable address.
    server.answer("get_dlc_info",
                  {m3::test::Answer::reply({{"status", 7}}),
                   m3::test::Answer::reply({{"status", 0}, {"base_url", content.url("/dlc")}})});
    make();
    login();
    EXPECT_EQ(server.hits("get_dlc_info"), 1);
    EXPECT_FALSE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    login();
    EXPECT_EQ(server.hits("get_dlc_info"), 2);
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    login();  // once answered, later log-ins only run a pass
    EXPECT_EQ(server.hits("get_dlc_info"), 2);
}

TEST_F(DLCManagerTest, AHostAddressThatIsNotHttpsIsRefused) {
    serve("DLC_Chapter_2", "1.0", three);
    server.answer("get_dlc_info", {m3::test::Answer::reply({{"status", 0}, {"base_url", "file:///etc"}})});
    make();
    login();
    EXPECT_TRUE(manager->ServerDlcBaseUrl().empty());
    // Every path on the host begins with "/", so this counts all GET requests, the depot list
    // included.
    EXPECT_EQ(content.gets("/"), 0);
}

TEST_F(DLCManagerTest, AnUnreadableRecordLeavesNoPackUsable) {
    // No manager has run yet in this test, so the folder has to be made before the bad record can
    // be written.
    std::filesystem::create_directories(PathTool::DlcRootDirPath());
    {
        std::ofstream out(PathTool::DlcInstallFilePath(), std::ios::binary);
        out << "not a record";
    }
    make();
    EXPECT_TRUE(manager->DownloadedDlcPacks().empty());
    // After the bad record the manager carries on as with no record at all, and the next log-in
    // downloads the pack.
    serve("DLC_Chapter_2", "1.0", three);
    login();
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
}

TEST_F(DLCManagerTest, ARecordWriteAKillCutShortLeavesNoTemporaryFileAfterTheNextStart) {
    serve("DLC_Chapter_2", "1.0", three);
    make();
    login();
    ASSERT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    const std::filesystem::path folder = PathTool::DlcRootDirPath();
    // Six characters after "tmp-" match the form the start removes. The second file shares the
    // beginning but has a longer ending, so it has to stay: the clean-up goes by the whole name,
    // not by the prefix.
    std::ofstream(folder / ".install.tmp-k1Ll3d", std::ios::binary) << "half a record";
    std::ofstream(folder / ".install.tmp-longer-than-ours", std::ios::binary) << "not one of ours";
    restart();
    EXPECT_FALSE(std::filesystem::exists(folder / ".install.tmp-k1Ll3d"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".install.tmp-longer-than-ours"));
    EXPECT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));  // the whole record still counts
}

// The chapter check of the level start screen asks the manager.
class ManagerChapters final : public DlcChapterFacts {
public:
    explicit ManagerChapters(DLCManager& manager) : manager_(manager) {}
    std::optional<std::string> GlobalValue(std::string_view row) const override {
        if (row == "ChapterDlcStart") return "2";
        if (row == "ChapterDlcReady") return "1";
        return std::nullopt;
    }
    // Ten levels to a chapter: levels 1 to 10 give 1, level 11 gives (11 - 1) / 10 + 1 = 2, level
    // 40 gives 4. With level 20 unlocked, chapter 2 is in reach and chapter 3, from level 21, is
    // not.
    std::int32_t GetChapterId(std::int32_t levelId) const override { return (levelId - 1) / 10 + 1; }
    std::int32_t MaxLevelId() const override { return 40; }
    std::int32_t MaxUnlockLevelId() const override { return 20; }
    std::vector<std::int32_t> ChapterIds() const override { return {1, 2, 3, 4}; }
    bool CheckIsDLCAvailable(std::string_view name) const override {
        return manager_.CheckIsDLCAvailable(name);
    }
    void CheckDownloadDlc(std::string_view name) override { manager_.CheckDownloadDlc(name); }

private:
    // Held by reference, so the manager has to outlive this object; a restart() in between would
    // leave it pointing at a destroyed component.
    DLCManager& manager_;
};

TEST_F(DLCManagerTest, AChapterWhosePackIsUsablePassesTheChapterCheck) {
    serve("DLC_Chapter_2", "1.0", three);
    make();
    ManagerChapters chapters(*manager);
    // CommonHelper keeps its caches and the facts pointer beyond one test. Both are reset at the
    // end as well, before the local chapters object goes away.
    CommonHelper::ResetCaches();
    CommonHelper::SetDlcChapterFacts(&chapters);
    GameManager* game = GameManager::instance();
    ASSERT_NE(game, nullptr);
    const EResourceLoadType before = game->ResourceLoadType;
    // The old load type is put back below. The checks in between are EXPECTs, so a failing one
    // does not skip that step.
    game->ResourceLoadType = EResourceLoadType::AssetBundle;
    EXPECT_FALSE(CommonHelper::CheckDlcEnable(2));
    login();
    EXPECT_TRUE(CommonHelper::CheckDlcEnable(2));
    EXPECT_FALSE(CommonHelper::CheckDlcEnable(3));
    game->ResourceLoadType = before;
    CommonHelper::SetDlcChapterFacts(nullptr);
    CommonHelper::ResetCaches();
}

}  // namespace d_l_c_manager_test
}  // namespace m3::launcher

namespace m3::launcher {
namespace d_l_c_manager_test {

// What the packer ships for content packs: the "dlc_" bundles in the manifest and the index, but
// not in the bundle list, so they load only once a downloaded file is named for them.
class DLCResourcesTest : public DLCManagerTest {
protected:
    // Writes a bundle with one asset: a zip holding the asset's bytes and a bundle.json that
    // describes it. The file's bytes are returned so that they can be served as a download.
    static std::string zipped(const std::filesystem::path& file, const std::string& bundle,
                              const std::string& assetPath, const std::string& bytes) {
        plat::ZipWriter zip;
        zip.add(assetPath, bytes);
        zip.add("bundle.json", plat::bundleJsonText({bundle,
                                                     {},
                                                     {},
                                                     {{assetPath, plat::assetNameOf(assetPath),
                                                       plat::assetKindOfFile(assetPath)}}}));
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(zip.write(file).ok());
        return m3::test::readFile(file.string());
    }
    // MD5 and size are read from the file on disk, so the bundle has to be written before it is
    // listed.
    nlohmann::json listed(const std::string& name) const {
        const std::filesystem::path file = kit.shipped.path() / "AssetBundles" / name;
        return {{"bundleName", name},
                {"md5", FileHelper::GetMD5HashFromFilePath(file.string()).value()},
                {"size", std::filesystem::file_size(file)}};
    }
    // Takes pairs of bundle name and asset path, ships the matching manifest and index, and
    // returns the ResourceManager once its start has ended.
    ResourceManager& shipAndStart(const std::vector<std::pair<std::string, std::string>>& packs) {
        plat::BundleManifest manifest;
        nlohmann::json index = nlohmann::json::array();
        for (const auto& [bundle, assetPath] : packs) {
            manifest.add(bundle, {});
            index.push_back({{"AbName", bundle}, {"AssetPath", assetPath}});
        }
        EXPECT_TRUE(manifest.finish().ok());
        const std::filesystem::path bundles = kit.shipped.path() / "AssetBundles";
        std::filesystem::create_directories(bundles);
        // The manifest and the index: one asset each, named without a folder.
        for (const auto& [name, asset, kind] : {std::tuple{"AssetBundles", "AssetBundleManifest", "Manifest"},
                                                std::tuple{"asset2abmap.ab", "asset2abmap", "TextAsset"}}) {
            plat::ZipWriter zip;
            const std::string text = std::string(asset) == "asset2abmap" ? index.dump() : manifest.toJson();
            zip.add(asset, text);
            zip.add("bundle.json",
                    plat::bundleJsonText({name, {}, {}, {{asset, asset, *plat::assetKindFromName(kind)}}}));
            EXPECT_TRUE(zip.write(bundles / name).ok());
        }
        // Built after the loop above because listed() reads the two files it wrote.
        const nlohmann::json list = {{"ResVersion", "1"},
                                     {"BundleInfoList", {listed("AssetBundles"), listed("asset2abmap.ab")}}};
        kit.shipped.put("Resources/ABconfig.json", list.dump());
        // This index is what leads from the resource name ABconfig to the file ABconfig.json just
        // written.
        kit.shipped.put(
            "Resources/builtin.index.json",
            nlohmann::json{
                {"format", 1},
                {"assets", {{{"path", "ABconfig"}, {"file", "ABconfig.json"}, {"kind", "TextAsset"}}}}}
                .dump());
        ResourceManager* resources = ResourceManager::instance();
        // Folders and load type are set before Init() starts, since Init() reads the shipped files
        // through them.
        resources->SetAssetSystemOptions({kit.shipped.path() / "Resources", {}, 1});
        resources->SetResourceLoadType(EResourceLoadType::AssetBundle);
        plat::TaskHandle init = resources->startTask(resources->Init());
        // Init() runs as a task that advances with the frames; the limit of 200 turns a start that
        // hangs into a failed check instead of an endless loop.
        for (int i = 0; i < 200 && init.isRunning(); ++i) frames(1);
        EXPECT_FALSE(init.isRunning());
        return *resources;
    }
};

TEST_F(DLCResourcesTest, ADownloadedPackLoadsThroughTheResourceManager) {
    // The pack bundles are built outside the shipped AssetBundles folder, so they can reach the
    // game only as downloads.
    const std::filesystem::path scratch = kit.shipped.path() / "scratch";
    std::vector<Asset> packs;
    for (const char* letter : {"a", "b", "c"}) {
        const std::string bundle = std::string("dlc_city_") + letter + ".ab";
        packs.push_back({bundle, zipped(scratch / bundle, bundle, std::string("dlc/city_") + letter + ".json",
                                        std::string("chapter two, part ") + letter)});
    }
    ResourceManager& resources = shipAndStart({{"dlc_city_a.ab", "dlc/city_a.json"},
                                               {"dlc_city_b.ab", "dlc/city_b.json"},
                                               {"dlc_city_c.ab", "dlc/city_c.json"}});
    serve("DLC_Chapter_2", "1.0", packs);
    make(/*throughResources=*/true);
    login();
    ASSERT_TRUE(manager->CheckIsDLCAvailable("DLC_Chapter_2"));
    for (const char* letter : {"a", "b", "c"}) {
        SCOPED_TRACE(letter);
        // The name is the asset path without folder and ending. The index leads from
        // "dlc/city_a.json" to dlc_city_a.ab, and the load path set after the download leads on to
        // the local file.
        const auto text = resources.LoadAsset<plat::TextAsset>(std::string("city_") + letter);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), std::string("chapter two, part ") + letter);
    }
}

}  // namespace d_l_c_manager_test
}  // namespace m3::launcher
