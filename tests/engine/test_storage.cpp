// Files, the key-value store and the random source.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/base/Trace.h"
#include "eng/base/UserDefault.h"

using namespace eng;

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
