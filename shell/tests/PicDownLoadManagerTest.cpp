/*
 * Runs the picture manager against a loopback HTTPS host and checks whether a picture is served
 * from the network, from memory or from the cache file on disk. The fixture listens for the
 * manager's completion message and collects what arrives, while the host logs the requests it
 * gets, so a test can tell a download from a cache hit. Loads finish over later frames and with
 * help from other threads, so tests pump frames and sleep briefly until a condition holds or a
 * limit is reached.
 */
#include "shell/PicDownLoadManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/files/PathTool.h"
#include "core/tests/AppTestKit.h"

#include "platform/res/tests/BundleFixture.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace m3 {
namespace pic_down_load_manager_test {

// A loopback picture host: pictures by id, each request logged with its raw path.
class PictureHost {
public:
    explicit PictureHost(const plat::test::LoopbackCertificate& cert) { start(cert); }
    void start(const plat::test::LoopbackCertificate& cert) {
        http_.emplace(cert.certFile(), cert.keyFile(), [this](httplib::Server& server) {
            server.Get(R"(/(.+)/picture)", [this](const httplib::Request& req, httplib::Response& res) {
                // The server answers on its own thread while the test thread calls put and
                // requests, so both containers are touched under the lock.
                std::lock_guard lock(mutex_);
                // Logged before the lookup, so a request answered with 404 counts too; the retry
                // test relies on that.
                requests_.push_back(req.matches[1]);
                const auto found = pictures_.find(req.matches[1]);
                if (found == pictures_.end()) {
                    res.status = 404;
                    return;
                }
                res.set_content(found->second, "image/png");
            });
        });
    }
    void stop() { http_.reset(); }
    std::string format() const { return http_->url("/{0}/picture"); }
    void put(const std::string& id, std::string bytes) {
        std::lock_guard lock(mutex_);
        pictures_[id] = std::move(bytes);
    }
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> pictures_;
    std::vector<std::string> requests_;
    // Declared last and so destroyed first: the handlers use the mutex and both containers through
    // this, and the server must be gone before they are.
    std::optional<plat::test::LoopbackHttpServer> http_;
};

class PicDownLoadManagerTest : public ::testing::Test {
protected:
    PicDownLoadManagerTest() {
        kit.startGame();
        kit.platform().net().setCaFile(cert.certFile());
        MessageDispatcher::AddListener(
            PicDownLoadManager::kDownloadPicOver,
            MessageHandler::Keyed(this, "pic", [this](const IMessage& m) {
                // Datas holds the requested id, then the picture. Both casts must name the stored
                // type exactly, or any_cast throws.
                const auto& data = m.Datas;
                delivered.push_back({std::any_cast<std::string>(data.at(0)),
                                     std::any_cast<PicDownLoadManager::Picture>(data.at(1))});
            }));
        make();
    }
    // The dispatcher's listeners are static and the handler captures this, so it must not outlive
    // the fixture.
    ~PicDownLoadManagerTest() override { MessageDispatcher::Reset(); }

    void make() {
        manager = &kit.scene().createRoot("PicDownLoadManager").addComponent<PicDownLoadManager>();
        manager->SetPictureCodec(std::make_shared<plat::SdlPictureCodec>());
        manager->SetFacts({nullptr, host.format()});
    }
    void restart() {
        manager->node().destroy();
        kit.runner.advance(2);
        make();
    }
    // For checks that nothing happens. The sleep gives network and worker threads real time, which
    // simulated frames alone do not: 400 frames pass 0.4 s of game time and at least 0.2 s of real
    // time.
    void waitFrames(int frames = 400) {
        for (int i = 0; i < frames; ++i) {
            kit.runner.advance(1, 1e-3);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    // Frames until done() holds, at most about 2 s of real time (a worker's write on a busy host).
    template <class Done>
    bool waitUntil(Done done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            kit.runner.advance(1, 1e-3);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    // count is the total since the test began, not the number of new deliveries, and restart does
    // not clear it.
    bool waitForDelivery(std::size_t count) {
        return waitUntil([&] { return delivered.size() >= count; });
    }
    // A file that cannot be opened reads as an empty string, so this can be polled before the file
    // exists.
    static std::string fileText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string cacheFile(const std::string& id) {
        return PathTool::GamePersistentDataPath() + "/Facebook_avatar/" +
               PicDownLoadManager::CacheFileName(id);
    }
    // Four bytes per pixel, all 200. Uniform pixels compress well, which keeps the byte size low
    // while the dimensions go over the limit.
    static std::string jpegOf(int width, int height) {
        plat::DecodedPicture picture{width, height,
                                     std::vector<std::uint8_t>(std::size_t(width) * height * 4, 200)};
        return plat::SdlPictureCodec().encodeJpeg(picture, 80).value();
    }
    static std::string bytesOf(const PicDownLoadManager::Picture& picture) {
        return dynamic_cast<const plat::TextAsset&>(*picture).bytes();
    }

    struct Delivery {
        std::string id;
        PicDownLoadManager::Picture picture;
    };
    test::AppTestKit kit;
    plat::test::LoopbackCertificate cert;
    PictureHost host{cert};
    PicDownLoadManager* manager = nullptr;
    std::vector<Delivery> delivered;
};

TEST_F(PicDownLoadManagerTest, APictureComesFromTheNetworkThenMemoryThenTheDiskAfterARestart) {
    host.put("f1", plat::test::tinyPng(4, 6));
    manager->LoadFacebookAvatar("f1");
    ASSERT_TRUE(waitForDelivery(1));
    EXPECT_EQ(delivered[0].id, "f1");
    const std::string jpeg = bytesOf(delivered[0].picture);
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);  // cached as JPEG, whatever was served
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
    EXPECT_EQ(host.requests().size(), 1u);

    manager->LoadFacebookAvatar("f1");  // memory: delivered within the call
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].picture, delivered[0].picture);

    // the cache file's write
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(cacheFile("f1")); }));
    host.stop();
    restart();
    manager->LoadFacebookAvatar("f1");
    ASSERT_TRUE(waitForDelivery(3));
    EXPECT_EQ(bytesOf(delivered[2].picture), jpeg);
    EXPECT_TRUE(manager->IsInMemory("f1"));
}

TEST_F(PicDownLoadManagerTest, AFailedLoadSendsNothingAndALaterRequestTriesAgain) {
    manager->LoadFacebookAvatar("nobody");
    waitFrames();
    EXPECT_TRUE(delivered.empty());
    // Neither cache may remember the failure, or the second request would not reach the host.
    EXPECT_FALSE(std::filesystem::exists(cacheFile("nobody")));
    EXPECT_FALSE(manager->IsInMemory("nobody"));
    host.put("nobody", plat::test::tinyPng());
    manager->LoadFacebookAvatar("nobody");
    EXPECT_TRUE(waitForDelivery(1));
    EXPECT_EQ(host.requests().size(), 2u);
}

TEST_F(PicDownLoadManagerTest, ACacheFileThatDoesNotDecodeIsReplaced) {
    std::filesystem::create_directories(std::filesystem::path(cacheFile("f2")).parent_path());
    {
        std::ofstream out(cacheFile("f2"), std::ios::binary);
        out << "not a picture";
    }
    host.put("f2", plat::test::tinyPng());
    manager->LoadFacebookAvatar("f2");
    ASSERT_TRUE(waitForDelivery(1));
    EXPECT_EQ(host.requests().size(), 1u);
    const std::string expected = bytesOf(delivered[0].picture);
    // Polls the content, not the file's existence: the bad file is already there, and the new one
    // may be seen half written.
    EXPECT_TRUE(waitUntil([&] { return fileText(cacheFile("f2")) == expected; }));
    EXPECT_EQ(fileText(cacheFile("f2")), expected);
}

TEST_F(PicDownLoadManagerTest, PicturesTooLargeInBytesOrPixelsAreRefused) {
    // wide and tall are one pixel over the 1024 limit; heavy is a small PNG with kMaxPictureBytes
    // of padding, so it exceeds the byte limit by the PNG's own length.
    const struct {
        const char* id;
        std::string bytes;
    } cases[] = {
        {"wide", jpegOf(1025, 2)},
        {"tall", jpegOf(2, 1025)},
        {"heavy", plat::test::tinyPng() + std::string(PicDownLoadManager::kMaxPictureBytes, '\0')},
        {"garbage", "GIF89a not a picture we take"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        host.put(c.id, c.bytes);
        manager->LoadFacebookAvatar(c.id);
    }
    waitFrames();
    EXPECT_TRUE(delivered.empty());
    // Exactly 1024 by 1024 is still accepted, and its delivery shows that four refusals do not
    // block later loads.
    host.put("edge", jpegOf(1024, 1024));
    manager->LoadFacebookAvatar("edge");
    EXPECT_TRUE(waitForDelivery(1));
}

TEST_F(PicDownLoadManagerTest, TheIdNamesItsCacheFileOnlyByHashAndIsEncodedInTheAddress) {
    // Holds path, query and fragment characters, which would change the address or the file path
    // if used unescaped.
    const std::string id = "../../evil/x?y=1#z";
    host.put(id, plat::test::tinyPng());
    manager->LoadFacebookAvatar(id);
    ASSERT_TRUE(waitForDelivery(1));
    EXPECT_EQ(host.requests(), std::vector<std::string>{id});  // one path segment, decoded by the host
    const std::string name = PicDownLoadManager::CacheFileName(id);
    EXPECT_EQ(name.size(), 64u + 4u);
    // The first 64 characters are lowercase hex digits; the first other character opens the
    // four-character ending.
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 64u);
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(cacheFile(id)); }));
    EXPECT_FALSE(std::filesystem::exists(PathTool::GamePersistentDataPath() + "/evil"));
}

TEST_F(PicDownLoadManagerTest, TheFriendListsAddressComesFirstAndAnEmptyIdLoadsNothing) {
    host.put("public", plat::test::tinyPng());
    manager->SetFacts(
        {[this](const std::string&) { return host.format().replace(host.format().find("{0}"), 3, "public"); },
         host.format()});
    manager->LoadFacebookAvatar("friend");
    ASSERT_TRUE(waitForDelivery(1));
    // The host has no picture for friend, so the delivery must come from the address the function
    // returned, yet it carries the id that was asked for.
    EXPECT_EQ(delivered[0].id, "friend");
    EXPECT_EQ(host.requests(), std::vector<std::string>{"public"});
    manager->LoadFacebookAvatar("");
    waitFrames(20);
    EXPECT_EQ(delivered.size(), 1u);
}

}  // namespace pic_down_load_manager_test
}  // namespace m3
