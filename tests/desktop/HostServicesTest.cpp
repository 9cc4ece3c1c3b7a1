// The desktop's stand-ins for the phone's host services, as units: saved pictures are copied
// whole under new names and never replace one another, the pictures folder is found the way
// the desktop names it, only web addresses are opened, the settings file is read and a broken
// one survived, and the headless exit dialog answers as told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "Bounded.h"
#include "GLTestEnv.h"
#include "HostServices.h"
#include "eng/base/FileUtils.h"

namespace fs = std::filesystem;
using desktop::HostConfig;
using desktop::HostServices;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing copy shows up as a content mismatch.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The writable path lives in the FileUtils singleton, which the whole process shares. Each test
// points it at its own temporary folder and puts the old path back afterwards, so tests do not see
// one another's pictures.
class HostServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // File names are appended to this path directly, so it has to end with a separator.
        data = eng::test::makeTempDir("host-services");
        savedWritable = eng::FileUtils::instance().getWritablePath();
        eng::FileUtils::instance().setWritablePath(data);
    }
    void TearDown() override { eng::FileUtils::instance().setWritablePath(savedWritable); }
    void writePicture(const std::string& content) {
        // The stream is a temporary that is closed at the end of this statement, so the picture is
        // complete on disk before a test asks for a copy. Each call overwrites the same file.
        std::ofstream(data + "Image_Save.png", std::ios::binary) << content;
    }

    std::string data, savedWritable;
};

TEST_F(HostServicesTest, SavedPicturesAreWholeCopiesThatNeverReplaceEachOther) {
    HostServices host(HostConfig{true, false, data + "pics"});
    EXPECT_EQ(host.albumDir(), data + "pics/Tooth Clinic");
    EXPECT_EQ(host.copyToAlbum(), "") << "no picture yet";

    std::set<std::string> saved;
    for (int i = 0; i < 4; ++i) {
        writePicture("picture " + std::to_string(i));
        const std::string path = host.copyToAlbum();  // the same second: "(2)", "(3)" ...
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(host.albumDir()));
        EXPECT_EQ(fs::path(path).extension(), ".png");
        EXPECT_EQ(fs::path(path).filename().string().rfind("Tooth Clinic ", 0), 0u) << path;
        EXPECT_TRUE(saved.insert(path).second) << "a new name each time: " << path;
    }
    // Each copy holds the picture it was made from, and nothing half-written is left behind.
    std::set<std::string> contents;
    for (const std::string& path : saved) contents.insert(bytesOf(path));
    EXPECT_EQ(contents, (std::set<std::string>{"picture 0", "picture 1", "picture 2", "picture 3"}));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(host.albumDir())) {
        ++files;
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
    EXPECT_EQ(files, 4u);

    // Share copies the same way (headless: no file browser is started); saving the same picture
    // right after keeps the one copy.
    writePicture("shared");
    host.handle("ShowShareDailog");
    host.handle("SaveImageToAlbum");
    files = 0;
    for (const auto& entry : fs::directory_iterator(host.albumDir())) files += entry.is_regular_file();
    EXPECT_EQ(files, 5u);
}

// The save tapped again on the same picture: one copy in the album, the same path each time;
// another picture, or the copy gone from the album, is saved anew.
TEST_F(HostServicesTest, APictureIdenticalToTheLastSavedIsKeptOnce) {
    HostServices host(HostConfig{true, false, data + "pics"});
    auto count = [&] {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(host.albumDir())) n += entry.is_regular_file();
        return n;
    };
    writePicture("the same photo");
    const std::string first = host.copyToAlbum();
    ASSERT_FALSE(first.empty());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(host.copyToAlbum(), first);
    EXPECT_EQ(count(), 1u);
    writePicture("another photo");
    const std::string second = host.copyToAlbum();
    EXPECT_NE(second, first);
    EXPECT_EQ(count(), 2u);
    // The first again is not the last saved: a copy of its own.
    writePicture("the same photo");
    EXPECT_NE(host.copyToAlbum(), first);
    EXPECT_EQ(count(), 3u);
    // The last copy deleted by someone: the same picture is saved again.
    const std::string third = host.copyToAlbum();
    fs::remove(third);
    EXPECT_FALSE(host.copyToAlbum().empty());
    EXPECT_EQ(count(), 3u);
}

TEST_F(HostServicesTest, HeadlessPicturesGoUnderTheDataFolder) {
    // With no pictures folder configured, the album falls back to the writable path that SetUp
    // set.
    HostServices host(HostConfig{true, false, ""});
    EXPECT_EQ(host.albumDir(), data + "Pictures/Tooth Clinic");
}

TEST(HostServicesParts, ThePicturesFolderIsFoundAsTheDesktopNamesIt) {
    // A null env stands for an unset variable. The variable comes first, then the XDG_PICTURES_DIR
    // line, then Pictures under home. An empty variable counts as unset, while a commented line or
    // a relative path is passed over. A trailing carriage return is not part of the path.
    const struct {
        const char* env;
        const char* userDirs;
        const char* want;
    } cases[] = {
        {"/data/pics", "", "/data/pics"},
        {"$HOME/Bilder", "", "/home/kid/Bilder"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/Photos\"\n", "/home/kid/Photos"},
        {nullptr, "# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/mnt/p\"\r\n",
         "/mnt/p"},
        {nullptr, "# XDG_PICTURES_DIR=\"/commented\"\n", "/home/kid/Pictures"},
        {nullptr, "XDG_PICTURES_DIR=\"relative/dir\"\n", "/home/kid/Pictures"},
        {"", "", "/home/kid/Pictures"},
        {nullptr, "", "/home/kid/Pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.env ? c.env : "(unset)") << " | " << c.userDirs);
        // Home and the settings text are passed in, so the result does not depend on the account
        // running the test.
        EXPECT_EQ(HostServices::userPicturesDir(c.env, "/home/kid", c.userDirs), c.want);
    }
}

TEST(HostServicesParts, OnlyWebAddressesAreOpened) {
    // The scheme matches in either case, a host must follow it, and a space or line break anywhere
    // rejects the address.
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/apps", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"--help", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HostServices::isWebUrl(c.url), c.ok) << c.url;
}

TEST(HostServicesParts, TheMoreAppsAddressComesFromTheEnvironmentOrTheSettingsFile) {
    const std::string config = eng::test::makeTempDir("host-config");
    fs::create_directories(config + "toothclinic");
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable. Afterwards the pointer serves only to tell unset from set.
    const std::string keepConfig = savedConfig ? savedConfig : "";
    const char* savedUrl = std::getenv("TOOTHCLINIC_MORE_APPS_URL");
    const std::string keepUrl = savedUrl ? savedUrl : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    unsetenv("TOOTHCLINIC_MORE_APPS_URL");

    EXPECT_EQ(HostServices::moreAppsUrl(), "") << "no settings file";
    std::ofstream(config + "toothclinic/settings.json") << R"({"moreAppsUrl": "https://example.org/more"})";
    // The file is read anew on each call: the address written just above is found although the
    // previous call found no file.
    EXPECT_EQ(HostServices::moreAppsUrl(), "https://example.org/more");
    setenv("TOOTHCLINIC_MORE_APPS_URL", "https://example.org/env", 1);
    EXPECT_EQ(HostServices::moreAppsUrl(), "https://example.org/env") << "the environment comes first";
    unsetenv("TOOTHCLINIC_MORE_APPS_URL");
    std::ofstream(config + "toothclinic/settings.json") << "{ not json";
    // Capture has to start before the call, since the complaint about the broken file goes to
    // stderr. GetCapturedStderr below ends it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(HostServices::moreAppsUrl(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("settings.json"), std::string::npos);
    // Valid JSON with a number in place of the text also gives no address.
    std::ofstream(config + "toothclinic/settings.json") << R"({"moreAppsUrl": 7})";
    EXPECT_EQ(HostServices::moreAppsUrl(), "");
    // 20 MB of '[' once took seconds and 1.6 GB for each tap on the other-apps button; nested
    // values and a file over 64 KiB are refused at once, and a good address next to them too.
    for (const std::string& bad :
         {std::string(20u << 20, '['),
          std::string(R"({"moreAppsUrl": "https://example.org/more", "x": {"y": [1]}})")}) {
        { std::ofstream(config + "toothclinic/settings.json") << bad; }
        // The limit is 256 MiB, against an input of 20,971,520 brackets. The lambda returns true
        // when no address came back, which is required even for the second text, where a good
        // address sits beside a nested value.
        EXPECT_EQ(tc::test::runBounded(size_t{256} << 20, [] { return HostServices::moreAppsUrl().empty(); }),
                  "");
    }

    // A variable that was unset must be unset again, not left as an empty string. The checks above
    // are all EXPECTs, so a failed one still reaches this restore.
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // No else is needed: the variable was already unset above.
    if (savedUrl) setenv("TOOTHCLINIC_MORE_APPS_URL", keepUrl.c_str(), 1);
}

TEST(HostServicesParts, TheHeadlessExitDialogAnswersAsTold) {
    for (const bool yes : {false, true}) {
        // The second field is the answer the dialog will give.
        HostServices host(HostConfig{true, yes, ""});
        host.handle("showFullAd");
        host.handle("moreApps");
        // Other messages must not confirm an exit, even when the prepared answer is yes.
        EXPECT_FALSE(host.exitConfirmed());
        host.handle("showExitDialog");
        EXPECT_EQ(host.exitConfirmed(), yes);
        EXPECT_FALSE(host.runPendingDialog()) << "headless shows no dialog";
    }
}

}  // namespace
