// Saving photos into the album on every kind of disk and with no home at all: a copy gets a new
// name whether the file system has hard links, a rename that refuses to replace, or neither; a
// link planted at the hidden name is never written through; a save that cannot happen is an
// "album_failed" event with its reason and the picture stays in the data folder; a real exFAT
// disk (loop-mounted, where this machine allows it) gets the photo; and with no usable home the
// game plays, says once that it saves nothing, and writes nowhere else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "GameRun.h"
#include "HostServices.h"
#include "UserFolders.h"

namespace fs = std::filesystem;
using desktop::AlbumCalls;
using desktop::AlbumSave;
using desktop::HostServices;
using tc::test::GameRun;
using tc::test::json;
using tc::test::runGame;
using tc::test::RunOptions;

namespace {

constexpr const char* kStem = "Tooth Clinic 2027-01-04 10-00-00";
// Two photos from the settings panel's camera in a room (as DriverRunTest takes them).
constexpr const char* kTwoPhotos = "0.5 tap 49 52\n2 tap 549 52\n2.5 tap 549 52\n3 quit";

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
    return names;
}

int refuseLink(const char*, const char*) {
    errno = EPERM;  // what a file system without hard links says
    return -1;
}
int noSuchRename(const char*, const char*) {
    errno = EINVAL;  // a file system without RENAME_NOREPLACE
    return -1;
}
int deniedRename(const char*, const char*) {
    errno = EACCES;
    return -1;
}

TEST(AlbumSave, EachCopyGetsANewNameWhicheverWayTheFileSystemAllows) {
    const struct {
        const char* what;
        AlbumCalls calls;
    } cases[] = {
        {"this disk as it is", AlbumCalls::system()},
        {"no hard links", {refuseLink, AlbumCalls::system().renameNoReplace}},
        {"no hard links and no rename that refuses to replace", {refuseLink, noSuchRename}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = eng::test::makeTempDir("album-ways");
        { std::ofstream(dir + kStem + ".png") << "an older picture"; }
        std::vector<std::string> saved;
        for (int i = 0; i < 3; ++i) {
            const AlbumSave s = HostServices::saveIntoFolder(dir.substr(0, dir.size() - 1), kStem,
                                                             "picture " + std::to_string(i), c.calls);
            ASSERT_EQ(s.problem, "");
            saved.push_back(fs::path(s.path).filename().string());
            EXPECT_EQ(bytesOf(s.path), "picture " + std::to_string(i));
        }
        EXPECT_EQ(saved,
                  (std::vector<std::string>{std::string(kStem) + " (2).png", std::string(kStem) + " (3).png",
                                            std::string(kStem) + " (4).png"}));
        EXPECT_EQ(bytesOf(dir + kStem + ".png"), "an older picture") << "a picture was replaced";
        EXPECT_EQ(namesIn(dir).size(), 4u) << "a hidden copy was left behind";
    }
}

TEST(AlbumSave, ALinkPlantedAtTheHiddenNameIsNeverWrittenThrough) {
    const std::string dir = eng::test::makeTempDir("album-link");
    const std::string victim = eng::test::makeTempDir("album-victim") + "victim.txt";
    { std::ofstream(victim) << "not the game's"; }
    const std::string hidden = dir + ".saving-" + std::to_string(::getpid()) + ".png";
    ASSERT_EQ(::symlink(victim.c_str(), hidden.c_str()), 0);
    const AlbumSave s = HostServices::saveIntoFolder(dir.substr(0, dir.size() - 1), kStem, "the photo");
    ASSERT_EQ(s.problem, "");
    EXPECT_EQ(bytesOf(s.path), "the photo");
    EXPECT_EQ(bytesOf(victim), "not the game's");
    struct stat st {};
    EXPECT_NE(::lstat(hidden.c_str(), &st), 0) << "the planted link is still there";
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{std::string(kStem) + ".png"}));
}

TEST(AlbumSave, ASaveThatCannotHappenSaysWhyAndLeavesNothing) {
    const std::string dir = eng::test::makeTempDir("album-fail");
    const struct {
        const char* what;
        std::string folder;
        AlbumCalls calls;
        const char* reason;
    } cases[] = {
        {"no such folder", dir + "missing", AlbumCalls::system(), "No such file or directory"},
        {"no link, rename denied",
         dir.substr(0, dir.size() - 1),
         {refuseLink, deniedRename},
         "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AlbumSave s = HostServices::saveIntoFolder(c.folder, kStem, "the photo", c.calls);
        EXPECT_EQ(s.path, "");
        EXPECT_NE(s.problem.find(c.reason), std::string::npos) << s.problem;
        EXPECT_NE(s.problem.find(c.folder), std::string::npos) << s.problem;
    }
    EXPECT_TRUE(namesIn(dir).empty()) << "the hidden copy was left behind";
}

TEST(AlbumSave, AnAlbumThatCannotBeWrittenIsAFailedSaveInTheEventLogAndThePictureStays) {
    RunOptions o;
    o.start = "PlayArea";
    o.extra = {"--pictures-dir", "not-a-folder/pictures"};
    o.prepare = [](const std::string& dir) { std::ofstream(dir + "/not-a-folder") << "a file"; };
    const GameRun run = runGame(kTwoPhotos, o);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.eventsOf("album_saved").empty());
    const std::vector<json> failed = run.eventsOf("album_failed");
    ASSERT_EQ(failed.size(), 2u) << "one failed save per photo";
    EXPECT_NE(failed[0]["reason"].get<std::string>().find("not-a-folder"), std::string::npos) << failed[0];
    EXPECT_FALSE(bytesOf(run.path("data/Image_Save.png")).empty())
        << "the picture is not kept in the data folder";
}

TEST(UserFolders, AHomeIsTheUsersOwnWritableFolderOrThereIsNone) {
    const struct {
        const char* env;
        const char* passwd;
        const char* home;  // empty: none
    } cases[] = {
        {"/home/kid", "/root", "/home/kid"},
        {"/home/kid/", nullptr, "/home/kid"},
        {nullptr, "/root", "/root"},
        {"", "/root", "/root"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"/home/other", "/root", ""},  // HOME is the user's choice: not replaced by another folder
        {"kid", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.env ? c.env : "(unset)") << " | " << (c.passwd ? c.passwd : "(none)"));
        const desktop::HomeFolder h = desktop::chooseHome(
            c.env, c.passwd, [](const std::string& p) { return p == "/home/kid" || p == "/root"; });
        EXPECT_EQ(h.path, c.home);
        EXPECT_EQ(h.problem.empty(), *c.home != '\0') << h.problem;
    }
}

TEST(UserFolders, AFifoOrFolderInPlaceOfASettingsFileIsSkippedAtOnce) {
    const std::string dir = eng::test::makeTempDir("user-dirs");
    ASSERT_EQ(::mkfifo((dir + "fifo").c_str(), 0600), 0);
    fs::create_directories(dir + "folder");
    { std::ofstream(dir + "big") << std::string(100000, 'x'); }
    EXPECT_EQ(desktop::readSmallRegularFile(dir + "fifo", 1024), "") << "a FIFO with no writer";
    EXPECT_EQ(desktop::readSmallRegularFile(dir + "folder", 1024), "");
    EXPECT_EQ(desktop::readSmallRegularFile(dir + "missing", 1024), "");
    EXPECT_EQ(desktop::readSmallRegularFile(dir + "big", 1024).size(), 1024u);

    // The windowed host reads user-dirs.dirs for the pictures folder: a FIFO there once held the
    // start for ever.
    fs::create_directories(dir + "config");
    ASSERT_EQ(::mkfifo((dir + "config/user-dirs.dirs").c_str(), 0600), 0);
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
    setenv("HOME", dir.substr(0, dir.size() - 1).c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(HostServices(desktop::HostConfig{false, false, ""}).albumDir(), dir + "Pictures/Tooth Clinic");
    if (saved)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// What a run with no folder to save into must show: it played to its end, said so once, wrote
// no photo (so asked for no album copy) and no store, and left no file where it was started.
void expectPlayedWithoutSaving(const GameRun& run, const std::string& reasonPart) {
    ASSERT_EQ(run.status, 0) << run.errors;
    size_t said = 0;
    for (size_t at = 0; (at = run.errors.find("nothing is saved", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u) << run.errors;
    EXPECT_NE(run.errors.find(reasonPart), std::string::npos) << run.errors;
    EXPECT_TRUE(run.eventsOf("file").empty());
    EXPECT_TRUE(run.eventsOf("album_saved").empty());
    EXPECT_TRUE(run.eventsOf("kv_flush").empty());
    EXPECT_FALSE(run.eventsOf("kv_flush_failed").empty());
    EXPECT_EQ(namesIn(run.dir), (std::set<std::string>{"events.jsonl", "script.txt", "stderr.txt", "home"}))
        << "something was written in the working folder";
}

TEST(NoHome, AHomeThatIsNoFolderMeansTheGamePlaysAndSavesNothing) {
    RunOptions o;
    o.start = "PlayArea";
    o.dataDir = false;
    o.prepare = [](const std::string& dir) { std::ofstream(dir + "/home") << "a file, not a folder"; };
    // A relative HOME (the run's own file "home", from its working folder) and a file.
    o.env = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR", "HOME=./home"};
    expectPlayedWithoutSaving(runGame(kTwoPhotos, o), "not an absolute path");
    o.env.back() = "HOME=/proc/version";
    expectPlayedWithoutSaving(runGame(kTwoPhotos, o), "/proc/version");
}

TEST(NoHome, WithoutHomeAndWithoutAnEntryInTheUserDatabaseNothingIsSavedAnywhere) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run the game as a user the user database does not know";
    // A user id far above any real one: getpwuid finds no entry for it.
    const int uid = 1999999;
    RunOptions o;
    o.start = "PlayArea";
    o.dataDir = false;
    o.uid = uid;
    o.env = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    o.prepare = [](const std::string& dir) { fs::create_directories(dir + "/home"); };
    const bool tmpHadOne = fs::exists("/tmp/.local/share/toothclinic/UserDefault.json");
    const GameRun run = runGame(kTwoPhotos, o);
    expectPlayedWithoutSaving(run, "HOME is not set and the user database has no home folder");
    if (!tmpHadOne) {
        EXPECT_FALSE(fs::exists("/tmp/.local/share/toothclinic/UserDefault.json"))
            << "saved in the shared folder";
    }
}

// A real file system without hard links: an exFAT image on a loop device, mounted by the
// kernel or else through FUSE. Where the machine allows no mounting the test says so and skips.
class ExfatDisk {
  public:
    ExfatDisk() {
        if (::geteuid() != 0) {
            why_ = "mounting a disk image needs root";
            return;
        }
        dir_ = eng::test::makeTempDir("exfat");
        const std::string image = dir_ + "disk.img", mnt = dir_ + "mnt";
        fs::create_directories(mnt);
        if (!run("truncate -s 16M '" + image + "'") || !run("mkfs.exfat '" + image + "'")) {
            why_ = "mkfs.exfat (exfatprogs) is not installed or failed";
            return;
        }
        loop_ = capture("losetup -f --show '" + image + "'");
        if (loop_.empty()) {
            why_ = "no loop device could be set up (losetup -f failed)";
            return;
        }
        if (run("mount -t exfat '" + loop_ + "' '" + mnt + "'") ||
            run("mount.exfat-fuse '" + loop_ + "' '" + mnt + "'")) {
            mount_ = mnt;
            return;
        }
        why_ = "neither the kernel nor FUSE (exfat-fuse) could mount an exFAT disk here";
    }
    ~ExfatDisk() {
        if (!mount_.empty()) run("umount '" + mount_ + "' || fusermount -u '" + mount_ + "'");
        if (!loop_.empty()) run("losetup -d '" + loop_ + "'");
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    const std::string& mountPoint() const { return mount_; }
    const std::string& whyNot() const { return why_; }

  private:
    static bool run(const std::string& cmd) { return std::system((cmd + " > /dev/null 2>&1").c_str()) == 0; }
    static std::string capture(const std::string& cmd) {
        std::string out;
        if (FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            if (::pclose(p) != 0) out.clear();
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }
    std::string dir_, loop_, mount_, why_;
};

TEST(AlbumSave, PhotosSavedOntoAnExfatDiskAreInTheAlbum) {
    ExfatDisk disk;
    if (disk.mountPoint().empty()) GTEST_SKIP() << "no exFAT disk to save onto: " << disk.whyNot();
    // The disk really refuses hard links, or this test shows nothing.
    { std::ofstream(disk.mountPoint() + "/probe") << "x"; }
    ASSERT_NE(::link((disk.mountPoint() + "/probe").c_str(), (disk.mountPoint() + "/probe2").c_str()), 0);
    fs::remove(disk.mountPoint() + "/probe");

    RunOptions o;
    o.start = "PlayArea";
    o.extra = {"--pictures-dir", disk.mountPoint()};
    const GameRun run = runGame(kTwoPhotos, o);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.eventsOf("album_failed").empty()) << run.errors;
    const std::vector<json> saved = run.eventsOf("album_saved");
    ASSERT_EQ(saved.size(), 2u) << run.errors;
    const std::string album = disk.mountPoint() + "/Tooth Clinic";
    const std::set<std::string> names = namesIn(album);
    ASSERT_EQ(names.size(), 2u) << "a hidden copy was left, or a picture is missing";
    for (const json& s : saved) {
        const std::string file = s["file"].get<std::string>();
        EXPECT_EQ(fs::path(file).parent_path(), fs::path(album));
        EXPECT_EQ(bytesOf(file).substr(1, 3), "PNG") << file;
    }
    EXPECT_EQ(bytesOf(saved[1]["file"].get<std::string>()), bytesOf(run.path("data/Image_Save.png")));
}

}  // namespace
