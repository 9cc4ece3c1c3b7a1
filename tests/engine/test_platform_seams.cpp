// The seams a phone or a browser plugs into: the view of a surface the host made, and the asset
// source behind FileUtils (a source that is not a folder, as the phone's APK is not).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Sprite.h"
#include "eng/platform/Director.h"
#include "eng/platform/SurfaceGLView.h"
#include "eng/renderer/Texture2D.h"

using namespace eng;

namespace {

// Checks two places where the platform plugs in: a view whose surface size and buffer swap come
// from outside, and FileUtils reading through a replaceable AssetSource. The view test changes the
// surface size and expects the frame to follow while the design space stays. The asset tests share
// AssetSourceTest, which points the search paths at a temporary folder; each test then installs a
// source in memory or a folder as root. Names are looked up in the search paths first and in the
// source after that.
TEST(SurfaceGLView, TheHostsSurfaceSizeDrivesTheFrameAndTheDesignSpaceStays) {
    RefPtr<SurfaceGLView> v = SurfaceGLView::create(0, 0);
    EXPECT_FALSE(v->hasSurfaceSize());
    EXPECT_TRUE(v->isOpenGLReady());
    // No size yet: a touch still converts to a finite point.
    const Vec2 early = v->convertToGL({10, 20});
    // With a frame of 0 by 0, dividing by its size would give infinity or NaN, and that must not
    // reach the game as a position.
    EXPECT_TRUE(std::isfinite(early.x) && std::isfinite(early.y));

    ASSERT_TRUE(v->surfaceChanged(1080, 1920));
    v->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    EXPECT_EQ(v->getFrameSize(), Size(1080, 1920));
    EXPECT_FLOAT_EQ(v->getScaleX(), 1080.0f / 768.0f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 1920.0f / 1024.0f);
    Vec2 p = v->convertToGL({540, 480});
    // 540 * 768 / 1080 = 384, and 480 * 1024 / 1920 = 256 from the top, which is 1024 - 256 = 768
    // with y up.
    EXPECT_FLOAT_EQ(p.x, 384);
    EXPECT_FLOAT_EQ(p.y, 768);

    // A new surface size: the frame follows, the design space is the one decided at start.
    ASSERT_TRUE(v->surfaceChanged(720, 1280));
    EXPECT_EQ(v->getDesignResolutionSize(), Size(768, 1024));
    // The same relative spot on the smaller surface: 360 * 768 / 720 = 384 and 320 * 1024 / 1280 =
    // 256 from the top. The game sees the same point as before.
    p = v->convertToGL({360, 320});
    EXPECT_FLOAT_EQ(p.x, 384);
    EXPECT_FLOAT_EQ(p.y, 768);

    // Sizes of nothing are ignored, and said once.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(v->surfaceChanged(0, 0));
    EXPECT_FALSE(v->surfaceChanged(-5, 100));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The last good size stays in force after a refused one.
    EXPECT_EQ(v->getFrameSize(), Size(720, 1280));
    size_t mentions = 0;
    // Counts the messages from the two refused calls. Searching on from at + 1 keeps it from
    // finding the same one again.
    for (size_t at = err.find("surface of"); at != std::string::npos; at = err.find("surface of", at + 1))
        ++mentions;
    EXPECT_EQ(mentions, 1u) << err;

    // The host swaps, or hands the view the function that does.
    int swaps = 0;
    // No swap function is set yet, so this call does nothing, which is why the count below is 1
    // and not 2.
    v->swapBuffers();
    v->setSwapFunction([&] { ++swaps; });
    v->swapBuffers();
    EXPECT_EQ(swaps, 1);
}

// Assets held in memory, as an archive would hold them.
class MemorySource final : public AssetSource {
  public:
    std::map<std::string, std::string> files;
    bool exists(const std::string& name) const override { return files.count(name) != 0; }
    std::optional<std::string> read(const std::string& name) const override {
        auto it = files.find(name);
        // An empty optional means there is no such file, which keeps it apart from a file that is
        // empty.
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

class AssetSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::makeTempDir("assets");
        // FileUtils is one shared instance and the tests replace its source, so the old root is
        // kept to be put back in TearDown.
        saved_ = FileUtils::instance().getDefaultRoot();
        FileUtils::instance().setSearchPaths({dir_});
    }
    void TearDown() override {
        FileUtils::instance().setSearchPaths({});
        FileUtils::instance().setDefaultRoot(saved_);
        // Textures are cached by name, so a picture left here could be handed to a later test that
        // uses the same name.
        TextureCache::instance().removeAll();
    }
    std::string dir_, saved_;
};

TEST_F(AssetSourceTest, TheGameReadsFromASourceThatIsNotAFolder) {
    test::writePng(dir_ + "pic.png", 6, 3, [](int, int) { return Color4B{9, 9, 9, 255}; });
    std::ifstream in(dir_ + "pic.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file served only to produce PNG bytes. It is removed so that the picture can be found in
    // the source alone.
    std::filesystem::remove(dir_ + "pic.png");
    auto source = std::make_unique<MemorySource>();
    source->files["art/pic.png"] = png;
    source->files["both.txt"] = "from the source";
    // Ownership moves to FileUtils and the local pointer is empty afterwards, so the files are
    // filled in first.
    FileUtils::instance().setAssetSource(std::move(source));
    std::ofstream(dir_ + "both.txt") << "from the writable folder";

    FileUtils& fu = FileUtils::instance();
    EXPECT_TRUE(fu.getDefaultRoot().empty());
    EXPECT_TRUE(fu.isFileExist("art/pic.png"));
    EXPECT_FALSE(fu.isFileExist("art/none.png"));
    EXPECT_EQ(fu.fullPathForFilename("art/pic.png"), "") << "an archived file has no path";
    EXPECT_EQ(*fu.getContents("both.txt"), "from the writable folder") << "search paths come first";
    EXPECT_EQ(fu.getContents("art/pic.png")->size(), png.size());
    // A negative descriptor says that there is no file to open a range of; such assets are read
    // through getContents instead.
    EXPECT_LT(fu.openRange("art/pic.png").fd, 0);
    if (test::ensureGL()) {
        RefPtr<Sprite> s = Sprite::create("art/pic.png");
        // The size 6 x 3 can only come from decoding the bytes held in memory.
        EXPECT_EQ(s->getContentSize(), Size(6, 3));
    }
}

TEST_F(AssetSourceTest, AFolderSourceGivesPathsAndDescriptorsOnTheBytes) {
    const std::string root = test::makeTempDir("root");
    std::ofstream(root + "tone.bin") << "0123456789";
    FileUtils& fu = FileUtils::instance();
    fu.setDefaultRoot(root);
    EXPECT_EQ(fu.getDefaultRoot(), root);
    EXPECT_EQ(fu.fullPathForFilename("tone.bin"), root + "tone.bin");
    const AssetRange r = fu.openRange("tone.bin");
    // ASSERT stops the test here, because the read and the close below need a valid descriptor.
    ASSERT_GE(r.fd, 0);
    EXPECT_EQ(r.length, 10);
    // Zero-filled and longer than the 10 bytes read, so the text ends in a null character for the
    // string comparison.
    char buf[16] = {};
    EXPECT_EQ(::pread(r.fd, buf, sizeof buf, r.offset), 10);
    ::close(r.fd);
    EXPECT_STREQ(buf, "0123456789");
    EXPECT_LT(fu.openRange("missing.bin").fd, 0);
    // With no source, only the search paths are left, and tone.bin was never written to the folder
    // they name.
    fu.setAssetSource(nullptr);
    EXPECT_FALSE(fu.isFileExist("tone.bin"));
    EXPECT_FALSE(fu.getContents("tone.bin").has_value());
}

}  // namespace
