// Files, the key-value store and the random source.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "Bounded.h"
#include "FullDisk.h"
#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/base/Trace.h"
#include "eng/base/UserDefault.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::makeTempDir("kv");
        FileUtils::instance().setWritablePath(dir_);
        UserDefault::instance().reload();
    }
    void TearDown() override {
        Trace::setSink({});
        UserDefault::instance().reload();
    }
    std::string dir_;
};
}  // namespace

TEST_F(StorageTest, ValuesSurviveARestart) {
    auto& kv = UserDefault::instance();
    kv.setFloatForKey("AdScaleRatio", 1.0f);
    kv.setIntegerForKey("count", 42);
    kv.setBoolForKey("flag", true);
    kv.setStringForKey("name", "tooth");
    ASSERT_TRUE(kv.flush());
    kv.reload();
    EXPECT_FLOAT_EQ(kv.getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_EQ(kv.getIntegerForKey("count"), 42);
    EXPECT_TRUE(kv.getBoolForKey("flag"));
    EXPECT_EQ(kv.getStringForKey("name"), "tooth");
    EXPECT_EQ(kv.getIntegerForKey("missing", 7), 7);
    EXPECT_EQ(kv.getIntegerForKey("name", 3), 3);  // wrong type gives the default
}

TEST_F(StorageTest, TornOrGarbageFileStartsEmpty) {
    auto& kv = UserDefault::instance();
    kv.setIntegerForKey("a", 1);
    ASSERT_TRUE(kv.flush());
    std::ifstream in(kv.filePath());
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& bad :
         {good.substr(0, good.size() / 2), std::string("\x00\xff garbage", 10), std::string()}) {
        std::ofstream(kv.filePath(), std::ios::binary | std::ios::trunc) << bad;
        kv.reload();
        EXPECT_EQ(kv.getIntegerForKey("a", -1), -1);
        kv.setIntegerForKey("b", 2);  // still usable and writable
        EXPECT_TRUE(kv.flush());
        kv.reload();
        EXPECT_EQ(kv.getIntegerForKey("b"), 2);
    }
}

TEST_F(StorageTest, SetsAndFlushesAreReported) {
    std::vector<std::string> evs;
    Trace::setSink(
        [&](const char* ev, const nlohmann::json& f) { evs.push_back(std::string(ev) + f.dump()); });
    UserDefault::instance().setFloatForKey("AdScaleRatio", 1.0f);
    UserDefault::instance().flush();
    ASSERT_EQ(evs.size(), 2u);
    EXPECT_EQ(evs[0], R"(kv{"key":"AdScaleRatio","value":1.0})");
    EXPECT_EQ(evs[1], "kv_flush{}");
}

TEST_F(StorageTest, AtomicWriteKeepsTheOldFileWhenItFails) {
    const std::string path = dir_ + "keep.bin";
    ASSERT_TRUE(FileUtils::writeAtomic(path, "complete", 8));
    // A target inside a missing folder cannot be written; a directory in the way cannot be replaced.
    EXPECT_FALSE(FileUtils::writeAtomic(dir_ + "no/such/dir/x.bin", "x", 1));
    std::filesystem::create_directory(dir_ + "adir");
    EXPECT_FALSE(FileUtils::writeAtomic(dir_ + "adir", "x", 1));
    std::ifstream in(path);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "complete");
}

TEST_F(StorageTest, SearchPathsComeBeforeTheAssetRoot) {
    const std::string root = test::makeTempDir("root");
    std::ofstream(root + "a.txt") << "root";
    std::ofstream(root + "b.txt") << "root";
    std::ofstream(dir_ + "a.txt") << "writable";
    auto& fu = FileUtils::instance();
    fu.setSearchPaths({dir_});
    fu.setDefaultRoot(root);
    EXPECT_EQ(*fu.getContents("a.txt"), "writable");
    EXPECT_EQ(*fu.getContents("b.txt"), "root");
    EXPECT_FALSE(fu.getContents("c.txt").has_value());
    EXPECT_EQ(fu.readCount("b.txt"), 1u);
}

namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files of a folder whose names start with prefix, by name.
std::vector<std::string> filesStarting(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs fn in a child without the power to read what its mode forbids: as the user nobody when
// the tests run as root (root reads a file of mode 000), else as the tests' own user.
std::string runUnprivileged(const std::function<bool()>& fn) {
    return tc::test::runBounded(size_t{1} << 34, [&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return false;
        return fn();
    });
}

}  // namespace

// A store that is not a small flat object of plain values (the game's own keys) is put aside
// under a new name, whole, and the game goes on with a fresh store: a value nested 100,000
// deep once crashed every start in the flush, and 2 MiB of '[' cost seconds and gigabytes.
TEST_F(StorageTest, ADeepHugeOrNestedStoreIsSetAsideWholeAndTheStoreStartsAfresh) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a value nested 100000 deep", "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"2 MiB of [", std::string(size_t{2} << 20, '[')},
        {"a store over the size limit", "{\"k\":\"" + std::string(size_t{3} << 20, 'a') + "\"}"},
        {"an object value", R"({"AdScaleRatio":2.0,"k":{"a":1}})"},
        {"an array value", R"({"k":[1,2]})"},
        {"an array", "[1,2]"},
        {"garbage", std::string("\x00\xff garbage", 10)},
    };
    auto& kv = UserDefault::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : filesStarting(dir_, "UserDefault")) fs::remove(f);
        { std::ofstream(kv.filePath(), std::ios::binary) << c.text; }
        // The start-up's own steps, in a child with a ceiling: a crash or a gigabyte fails it.
        const std::string ended = tc::test::runBounded(size_t{512} << 20, [&] {
            kv.reload();
            kv.setFloatForKey("AdScaleRatio", 1.0f);
            return kv.flush();
        });
        ASSERT_EQ(ended, "");
        EXPECT_EQ(nlohmann::json::parse(contentsOf(kv.filePath())), nlohmann::json({{"AdScaleRatio", 1.0}}));
        const std::vector<std::string> aside = filesStarting(dir_, "UserDefault.json.corrupt");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(contentsOf(aside[0]) == c.text) << "the old store is not kept whole";
    }
    // A second bad store goes aside under another name: neither replaces the other.
    { std::ofstream(kv.filePath(), std::ios::binary) << "[1]"; }
    kv.reload();
    EXPECT_EQ(kv.getIntegerForKey("k", 4), 4);
    EXPECT_EQ(filesStarting(dir_, "UserDefault.json.corrupt").size(), 2u);
}

// A good store keeps its other keys through a start, and what is written back is what was read
// plus the game's own keys.
TEST_F(StorageTest, AGoodStoreKeepsItsOtherKeysAndGrowsOnlyByOurs) {
    auto& kv = UserDefault::instance();
    const nlohmann::json before = {
        {"AdScaleRatio", 2.5}, {"name", "Lily"}, {"n", 7}, {"on", true}, {"none", nullptr}};
    { std::ofstream(kv.filePath()) << before.dump(); }
    kv.reload();
    kv.setFloatForKey("AdScaleRatio", 1.0f);
    kv.setStringForKey("bad utf-8", "\xff\xfe");  // written, not thrown over
    ASSERT_TRUE(kv.flush());
    nlohmann::json after = nlohmann::json::parse(contentsOf(kv.filePath()));
    EXPECT_EQ(after["AdScaleRatio"], 1.0);
    after.erase("bad utf-8");
    after["AdScaleRatio"] = 2.5;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(filesStarting(dir_, "UserDefault.json.corrupt").empty());
}

// A store the game may not read (mode 000) or that is not a file is left exactly as it is:
// reading it as empty and writing that back would lose its keys.
TEST_F(StorageTest, AStoreThatCannotBeReadIsKeptAndNeverOverwritten) {
    auto& kv = UserDefault::instance();
    ::chmod(dir_.c_str(), 0777);  // so only the file's own mode stands in the way
    const std::string text = R"({"AdScaleRatio":2.0,"other":5})";
    { std::ofstream(kv.filePath()) << text; }
    ::chmod(kv.filePath().c_str(), 0);
    const std::string ended = runUnprivileged([&] {
        kv.reload();
        kv.setFloatForKey("AdScaleRatio", 1.0f);
        const bool flushed = kv.flush();
        return !flushed && kv.getFloatForKey("AdScaleRatio") == 1.0f;  // still usable in memory
    });
    EXPECT_EQ(ended, "") << "the unreadable store was flushed over";
    struct stat st {};
    ASSERT_EQ(::stat(kv.filePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u) << "its mode changed";
    EXPECT_EQ(contentsOf(kv.filePath()), text);
    EXPECT_TRUE(filesStarting(dir_, "UserDefault.json.").empty()) << "nothing is set aside or left over";

    // A folder where the file should be: kept, and the store works in memory.
    fs::remove(kv.filePath());
    fs::create_directory(kv.filePath());
    kv.reload();
    kv.setIntegerForKey("n", 3);
    EXPECT_FALSE(kv.flush());
    EXPECT_EQ(kv.getIntegerForKey("n"), 3);
    EXPECT_TRUE(fs::is_directory(kv.filePath()));
}

// An atomic write replaces a regular file or makes a new one, and nothing else: a FIFO, a
// device, a folder or a symbolic link at the target stays as it is, and a link planted at the
// temporary name is never followed.
TEST_F(StorageTest, AtomicWritesNeverReplaceWhatIsNotARegularFile) {
    const std::string outside = test::makeTempDir("outside") + "precious.txt";
    { std::ofstream(outside) << "precious"; }
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make;
        fs::file_type kind;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, fs::file_type::fifo},
        {"a link out", [&](const std::string& p) { return ::symlink(outside.c_str(), p.c_str()) == 0; },
         fs::file_type::symlink},
        {"a dangling link", [](const std::string& p) { return ::symlink("/nonexistent/x", p.c_str()) == 0; },
         fs::file_type::symlink},
        {"a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; },
         fs::file_type::directory},
        {"a device (as root)",
         [](const std::string& p) {
             return ::geteuid() == 0 && ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         fs::file_type::character},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = dir_ + "target" + std::to_string(n++);
        if (!c.make(target)) {
            std::printf("skipped: %s cannot be made here\n", c.what);
            continue;
        }
        EXPECT_FALSE(FileUtils::writeAtomic(target, "new", 3));
        EXPECT_EQ(fs::symlink_status(target).type(), c.kind);
        EXPECT_TRUE(filesStarting(dir_, "target" + std::to_string(n - 1) + ".tmp").empty());
    }
    EXPECT_EQ(contentsOf(outside), "precious");

    // A link waiting at the temporary name is removed, not written through.
    const std::string target = dir_ + "shot.png";
    ASSERT_EQ(::symlink(outside.c_str(), (target + ".tmp" + std::to_string(::getpid())).c_str()), 0);
    EXPECT_TRUE(FileUtils::writeAtomic(target, "new", 3));
    EXPECT_EQ(contentsOf(target), "new");
    EXPECT_EQ(contentsOf(outside), "precious");
    EXPECT_TRUE(filesStarting(dir_, "shot.png.tmp").empty());
}

// A store read at the size limit must be written back: once it was read, written indented, found
// too large, never saved again, and "kv_flush" was logged all the same.
TEST_F(StorageTest, AStoreReadAtTheLimitIsWrittenBackUnderIt) {
    auto& kv = UserDefault::instance();
    // Compact and exactly at the limit; and 60,000 keys in 840 KB, which the game's indented
    // writing made 1.1 MB.
    nlohmann::json atLimit = nlohmann::json::object(), manyKeys = nlohmann::json::object();
    for (int i = 0; i < 1000; ++i) atLimit["k" + std::to_string(1000 + i)] = 1;
    atLimit["pad"] = "";
    atLimit["pad"] = std::string(UserDefault::kMaxBytes - atLimit.dump().size(), 'p');
    for (int i = 0; i < 60000; ++i) manyKeys["key" + std::to_string(100000 + i)] = 1;
    const struct {
        const char* what;
        std::string file;
    } cases[] = {{"compact at the limit", atLimit.dump()}, {"60,000 keys", manyKeys.dump()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.file.size(), UserDefault::kMaxBytes);
        { std::ofstream(kv.filePath(), std::ios::binary | std::ios::trunc) << c.file; }
        kv.reload();
        std::vector<std::string> evs;
        Trace::setSink([&](const char* ev, const nlohmann::json&) { evs.push_back(ev); });
        kv.setIntegerForKey(c.file == cases[0].file ? "k1000" : "key100000", 2);  // same size
        EXPECT_TRUE(kv.flush());
        Trace::setSink({});
        EXPECT_EQ(evs, (std::vector<std::string>{"kv", "kv_flush"}));
        EXPECT_LE(fs::file_size(kv.filePath()), UserDefault::kMaxBytes);
        kv.reload();
        EXPECT_EQ(kv.getIntegerForKey(c.file == cases[0].file ? "k1000" : "key100000"), 2) << "not saved";
    }
    // One more key than fits is refused, and said to be.
    { std::ofstream(kv.filePath(), std::ios::binary | std::ios::trunc) << atLimit.dump(); }
    kv.reload();
    std::vector<nlohmann::json> failed;
    Trace::setSink([&](const char* ev, const nlohmann::json& f) {
        if (std::string(ev) == "kv_flush_failed") failed.push_back(f);
    });
    kv.setIntegerForKey("one more", 1);
    EXPECT_FALSE(kv.flush());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0]["reason"].get<std::string>().find("grown past"), std::string::npos) << failed[0];
}

// A flush that does not reach the disk is "kv_flush_failed" with its reason, never "kv_flush",
// and the store on disk stays as it was.
TEST_F(StorageTest, AFlushThatFailsIsReportedWithItsReason) {
    auto& kv = UserDefault::instance();
    kv.setIntegerForKey("a", 1);
    ASSERT_TRUE(kv.flush());
    const std::string before = contentsOf(kv.filePath());
    std::vector<nlohmann::json> events;
    Trace::setSink([&](const char* ev, const nlohmann::json& f) {
        if (std::string(ev) != "kv") events.push_back({{"ev", ev}, {"fields", f}});
    });

    // A full disk (real: a small tmpfs filled up), where mounting one is allowed.
    {
        tc::test::FullDisk disk("UserDefault.json", before);
        if (disk.path().empty()) {
            std::cout << "[ skipped part ] the full-disk flush: " << disk.whyNot() << std::endl;
        } else {
            FileUtils::instance().setWritablePath(disk.path());
            kv.reload();
            kv.setStringForKey("b", std::string(4096, 'b'));
            EXPECT_FALSE(kv.flush());
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0]["ev"], "kv_flush_failed");
            EXPECT_NE(events[0]["fields"]["reason"].get<std::string>().find("No space left"),
                      std::string::npos)
                << events[0];
            EXPECT_EQ(contentsOf(disk.path() + "/UserDefault.json"), before) << "the old store is gone";
            events.clear();
            FileUtils::instance().setWritablePath(dir_);
        }
    }
    // Something that is not a file where the store goes; no folder to save into at all.
    fs::remove(kv.filePath());
    fs::create_directory(kv.filePath());
    kv.reload();
    kv.setIntegerForKey("a", 2);
    EXPECT_FALSE(kv.flush());
    FileUtils::instance().setNoWritablePath("no home");
    kv.reload();
    kv.setIntegerForKey("a", 3);
    EXPECT_FALSE(kv.flush());
    FileUtils::instance().setWritablePath(dir_);
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) EXPECT_EQ(e["ev"], "kv_flush_failed") << e;
    EXPECT_NE(events[0]["fields"]["reason"].get<std::string>().find("kept as it was found"),
              std::string::npos)
        << events[0];
    EXPECT_EQ(events[1]["fields"]["reason"], "nothing is saved: no home");
}

TEST(Random, SeedReproducesAndShuffleIsUniform) {
    Random::seed(99);
    const uint32_t a = Random::next32(), b = Random::next32();
    Random::seed(99);
    EXPECT_EQ(Random::next32(), a);
    EXPECT_EQ(Random::next32(), b);
    // All 6 orders of 3 items appear about equally often (chi-square, 5 degrees of freedom).
    std::array<int, 6> counts{};
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        std::array<int, 3> v{0, 1, 2};
        Random::shuffle(v.begin(), v.end());
        const int code = v[0] * 2 + (v[1] > v[2] ? 1 : 0);
        ++counts[static_cast<size_t>(code)];
    }
    double chi = 0;
    for (int c : counts) chi += std::pow(c - n / 6.0, 2) / (n / 6.0);
    EXPECT_LT(chi, 20.5);  // p < 0.001 threshold
    for (uint32_t bound : {1u, 6u, 1000u}) EXPECT_LT(Random::below(bound), bound);
}
