// Handing a picture to the host: "Image_Save.png" is complete on disk before the host is asked,
// and a write that fails or is killed half-way never reaches the host and never spoils the
// picture that was there before.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "HostBridge.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Trace.h"
#include "eng/nodes/RenderTexture.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Texture2D.h"
#include "mHelper.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Limits the size of any file this process writes; the kernel refuses (or, with the default
// action for SIGXFSZ, kills the process at) the first write past it.
class FileSizeLimit {
  public:
    FileSizeLimit(rlim_t bytes, bool killOnExceed) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, killOnExceed ? SIG_DFL : SIG_IGN);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

class HostImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL here";
        savedWritable = eng::FileUtils::instance().getWritablePath();
        HostBridge::setHandler([this](const char* method) {
            // What the host would find at this moment.
            hostCalls.push_back({method, readFile(imagePath())});
        });
        eng::Trace::setSink([this](const char* ev, const nlohmann::json& f) {
            const std::string e = ev;
            if (e == "file" || e == "host") events.push_back(e + ":" + f.dump());
        });
    }
    void TearDown() override {
        HostBridge::setHandler({});
        eng::Trace::setSink({});
        eng::FileUtils::instance().setWritablePath(savedWritable);
        eng::test::resetDirector();
    }
    void useWritableDir(const std::string& dir) {
        writable = dir;
        eng::FileUtils::instance().setWritablePath(dir);
    }
    std::string imagePath() const { return writable + HostBridge::kImageFile; }

    // A w x h target cleared to the colour (0..1, straight alpha).
    static eng::RenderTexture* picture(int w, int h, float r, float g, float b, float a) {
        eng::RenderTexture* rt = eng::RenderTexture::create(w, h);
        if (rt) rt->clear(r, g, b, a);
        return rt;
    }
    // Runs one frame: the queued drawing and saving, then the callbacks that wait for it.
    static void frame() { eng::Director::getInstance()->mainLoop(1.0 / 60.0, false); }

    struct HostCall {
        std::string method;
        std::string fileSeen;
    };
    std::vector<HostCall> hostCalls;
    std::vector<std::string> events;
    std::string writable;
    std::string savedWritable;
};

TEST_F(HostImageTest, HostIsAskedOnlyOnceTheFileIsComplete) {
    useWritableDir(eng::test::makeTempDir("handover"));
    struct Case {
        void (*ask)();
        const char* method;
    };
    for (const Case& c : {Case{&mHelper::saveImageToCameraRoll, "SaveImageToAlbum"},
                          Case{&mHelper::shareImage, "ShowShareDailog"}}) {
        SCOPED_TRACE(c.method);
        hostCalls.clear();
        events.clear();
        eng::RefPtr<eng::RenderTexture> rt(picture(64, 48, 1.0f, 0.0f, 0.0f, 0.5f));
        ASSERT_TRUE(rt);
        HostBridge::saveImageForHost(rt.get(), c.ask);
        EXPECT_TRUE(hostCalls.empty()) << "asked before the picture was written";
        frame();
        ASSERT_EQ(hostCalls.size(), 1u);
        EXPECT_EQ(hostCalls[0].method, c.method);
        // The file the host found then is the whole picture, with its alpha.
        const std::string& png = hostCalls[0].fileSeen;
        eng::Image img;
        ASSERT_TRUE(img.decodePng(png.data(), png.size()));
        EXPECT_EQ(img.width, 64);
        EXPECT_EQ(img.height, 48);
        ASSERT_EQ(img.rgba.size(), 64u * 48u * 4u);
        EXPECT_EQ(img.rgba[0], 255);
        EXPECT_NEAR(img.rgba[3], 128, 1);
        // One "file" event for the complete file, then the request.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0],
                  "file:" + nlohmann::json({{"name", "Image_Save.png"}, {"bytes", png.size()}}).dump());
        EXPECT_EQ(events[1], std::string("host:") + nlohmann::json({{"method", c.method}}).dump());
    }
}

TEST_F(HostImageTest, FailedWriteNeverReachesTheHostAndKeepsTheOldPicture) {
    useWritableDir(eng::test::makeTempDir("handover-fail"));
    eng::RefPtr<eng::RenderTexture> first(picture(32, 32, 0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(first);
    HostBridge::saveImageForHost(first.get(), &mHelper::saveImageToCameraRoll);
    frame();
    ASSERT_EQ(hostCalls.size(), 1u);
    const std::string before = readFile(imagePath());
    ASSERT_GT(before.size(), 64u);

    hostCalls.clear();
    events.clear();
    eng::RefPtr<eng::RenderTexture> second(picture(256, 256, 0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(second);
    HostBridge::saveImageForHost(second.get(), &mHelper::shareImage);
    {
        FileSizeLimit limit(64, /*killOnExceed=*/false);  // the write stops after 64 bytes
        frame();
    }
    frame();
    EXPECT_TRUE(hostCalls.empty()) << "the host was asked about a file that was not written";
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_EQ(readFile(imagePath()), before) << "the earlier picture was touched";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(writable)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Image_Save.png"}) << "a partial file was left behind";

    // The next save goes through again.
    HostBridge::saveImageForHost(second.get(), &mHelper::shareImage);
    frame();
    ASSERT_EQ(hostCalls.size(), 1u);
    EXPECT_NE(hostCalls[0].fileSeen, before);
}

TEST_F(HostImageTest, WriterKilledHalfWayLeavesTheOldPictureWhole) {
    // The killed writer is a fresh run of this test in a child process (it redoes the steps
    // before the statement, then dies in it), so the folder must be the same in both.
    const std::string dir = std::string(TC_BINARY_DIR) + "/test-out/host-image-killed/";
    std::filesystem::remove_all(dir);  // the killed writer's temporary file of an earlier run too
    std::filesystem::create_directories(dir);
    useWritableDir(dir);
    eng::RefPtr<eng::RenderTexture> first(picture(32, 32, 0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(first);
    HostBridge::saveImageForHost(first.get(), &mHelper::saveImageToCameraRoll);
    frame();
    ASSERT_EQ(hostCalls.size(), 1u);
    const std::string before = readFile(imagePath());

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HostBridge::setHandler([&dir](const char*) { std::ofstream(dir + "host-called") << "asked"; });
            eng::RenderTexture* second = picture(256, 256, 0.0f, 1.0f, 0.0f, 1.0f);
            HostBridge::saveImageForHost(second, &mHelper::shareImage);
            FileSizeLimit limit(64, /*killOnExceed=*/true);
            frame();
            std::exit(0);
        },
        testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_FALSE(std::filesystem::exists(dir + "host-called")) << "the host was asked by the killed writer";
    EXPECT_EQ(readFile(imagePath()), before) << "the earlier picture was spoilt by the killed writer";
}

}  // namespace
