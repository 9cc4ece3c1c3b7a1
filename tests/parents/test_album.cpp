// The photo album as a child meets it: photos saved in the studio, then looked at from the
// title screen's photo book; an empty album, a full one, a damaged file, and removing a photo
// behind the parent gate. Through the headless driver on a 768x1024 frame (view y = 1024 -
// design y), with the album's real files in the run's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameRun.h"
#include "GateReader.h"
#include "eng/renderer/Texture2D.h"

using tc::test::findImage;
using tc::test::findNodes;
using tc::test::GameRun;
using tc::test::json;
using tc::test::readGate;
using tc::test::runGame;

namespace fs = std::filesystem;

namespace {

// The album's places in view pixels.
constexpr const char* kBookOnTitle = "80 69";
constexpr const char* kBack = "80 69";
constexpr const char* kPhoto = "384 450";
constexpr const char* kBig = "678 324";
constexpr const char* kSave = "678 449";
constexpr const char* kShare = "678 574";
constexpr const char* kBin = "90 449";
constexpr const char* kThumb2 = "504 874";  // the second thumbnail while the first is shown

// In the studio: Next, the camera, the save button and the photo's cross (view pixels).
constexpr const char* kStudioNext = "720 54";
constexpr const char* kStudioCamera = "384 784";
constexpr const char* kStudioSave = "384 879";
constexpr const char* kStudioClose = "685 114";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A PNG of w x h in one colour, as the game's encoder writes it.
std::string png(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = 255;
    }
    const std::vector<uint8_t> bytes = img.encodePng();
    return std::string(bytes.begin(), bytes.end());
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// An album of n photos laid out in the run's data folder before it starts.
tc::test::RunOptions albumOf(int n, int damaged = 0) {
    tc::test::RunOptions options;
    options.start = "AlbumScreen";
    options.prepare = [n, damaged](const std::string& dir) {
        for (int i = 1; i <= n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%06d.png", i);
            const auto c = static_cast<uint8_t>(40 + i);
            writeFile(dir + "/data/album/photo-" + name, png(192, 256, c, 120, 200));
            writeFile(dir + "/data/album/thumb-" + name,
                      i == damaged ? std::string("not a picture") : png(48, 64, c, 120, 200));
        }
    };
    return options;
}

std::vector<std::string> thumbImages(const json& dump) {
    std::vector<std::string> out;
    for (const json* n : findNodes(dump, [](const json& j) {
             return j.contains("image") && j["image"].is_string() &&
                    j["image"].get<std::string>().rfind("album/thumb-", 0) == 0;
         }))
        out.push_back((*n)["image"]);
    return out;
}

std::string largePhoto(const json& dump) {
    const json* layer = tc::test::findType(dump, "AlbumScreen");
    if (!layer) return {};
    for (const json& c : (*layer)["children"])
        if (c.contains("image") && c["image"].is_string() &&
            c["image"].get<std::string>().rfind("album/photo-", 0) == 0)
            return c["image"];
    return {};
}

bool visible(const json& dump, const std::string& image) {
    const json* n = findImage(dump, image);
    return n && (*n)["visible"] == true;
}

size_t albumFiles(const GameRun& run) {
    size_t n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(run.path("data/album"), ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

}  // namespace

TEST(Album, ThreePhotosFromTheStudioShowNewestFirstToSwipeShowBigSaveAndShare) {
    std::ostringstream s;
    s << "0.5 tap " << kStudioNext << "\n";
    for (int i = 0; i < 3; ++i) {
        const double t = 1.5 + 2.0 * i;
        s << t << " tap " << kStudioCamera << "\n"
          << t + 0.8 << " tap " << kStudioSave << "\n"
          << t + 1.3 << " tap " << kStudioClose << "\n";
    }
    s << "8.0 key back\n9.0 key back\n10.0 tap " << kBookOnTitle << "\n11.0 dump album.json\n"
      << "11.2 drag 384 450 150 450 0.3\n12.0 dump swiped.json\n"
      << "12.2 tap " << kBig << "\n12.8 dump big.json\n13.0 tap 384 500\n13.5 dump closed.json\n"
      << "13.7 tap " << kSave << "\n14.3 tap " << kShare << "\n15.0 key back\n15.5 quit\n";
    tc::test::RunOptions options;
    options.start = "Teeth_Color";
    GameRun run = runGame(s.str(), options);
    ASSERT_EQ(run.status, 0) << run.errors;

    // Each save reached the host and left a photo and its thumbnail in the album.
    size_t asked = 0;
    for (const json& e : run.eventsOf("host")) asked += e["method"] == "SaveImageToAlbum";
    EXPECT_EQ(asked, 4u);  // three in the studio, one again from the album
    EXPECT_EQ(albumFiles(run), 6u);
    EXPECT_TRUE(fs::exists(run.path("data/album/photo-000003.png")));
    EXPECT_TRUE(fs::exists(run.path("data/album/thumb-000001.png")));
    std::vector<std::string> scenes = run.scenes();
    EXPECT_EQ(scenes.back(), "MainScreen");
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "AlbumScreen"), scenes.end());

    const json album = run.dump("album.json");
    EXPECT_EQ(largePhoto(album), "album/photo-000003.png") << "the newest photo large";
    EXPECT_EQ(thumbImages(album),
              (std::vector<std::string>{"album/thumb-000003.png", "album/thumb-000002.png",
                                        "album/thumb-000001.png"}));
    EXPECT_FALSE(visible(album, "Album_Empty.png"));
    EXPECT_FALSE(visible(album, "Album_Full.png"));
    EXPECT_EQ(largePhoto(run.dump("swiped.json")), "album/photo-000002.png")
        << "a swipe to the left: the next";

    // Full screen shows the photo over everything; a tap closes it.
    const json big = run.dump("big.json");
    const size_t shown = findNodes(big, [](const json& j) {
                             return j.value("image", json()) == "album/photo-000002.png";
                         }).size();
    EXPECT_EQ(shown, 2u) << "the large photo and its full-screen copy";
    EXPECT_EQ(findNodes(run.dump("closed.json"),
                        [](const json& j) { return j.value("image", json()) == "album/photo-000002.png"; })
                  .size(),
              1u);

    // Saved again and shared: the shown photo's own bytes handed over each time.
    EXPECT_EQ(readFile(run.path("data/Image_Save.png")), readFile(run.path("data/album/photo-000002.png")));
    const auto host = run.eventsOf("host");
    ASSERT_GE(host.size(), 2u);
    EXPECT_EQ(host[host.size() - 2]["method"], "SaveImageToAlbum");
    EXPECT_EQ(host.back()["method"], "ShowShareDailog");
}

TEST(Album, ThumbnailsAreTappedAndTheBackButtonLeaves) {
    GameRun run = runGame(
        std::string("1.0 tap ") + kThumb2 + "\n1.6 dump tapped.json\n2.0 tap " + kBack + "\n3.0 quit\n",
        albumOf(4));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(largePhoto(run.dump("tapped.json")), "album/photo-000003.png");
    EXPECT_EQ(run.scenes().back(), "MainScreen");
}

TEST(Album, AnEmptyAlbumShowsTheCameraPageThatLeadsToThePatients) {
    GameRun run = runGame(std::string("1.0 dump empty.json\n1.5 tap ") + kPhoto + "\n2.0 quit\n", albumOf(0));
    ASSERT_EQ(run.status, 0) << run.errors;
    const json empty = run.dump("empty.json");
    EXPECT_TRUE(visible(empty, "Album_Empty.png"));
    EXPECT_FALSE(visible(empty, "Album_Frame.png"));
    EXPECT_FALSE(visible(empty, "Share.png"));
    EXPECT_TRUE(thumbImages(empty).empty());
    EXPECT_EQ(run.scenes().back(), "LevelScreen");
}

TEST(Album, AFullAlbumKeepsItsPhotosSavingStillWorksAndItShowsItsSign) {
    // Fifty photos: the studio's save still reaches the host, the album keeps what it had.
    tc::test::RunOptions options = albumOf(50);
    options.start = "Teeth_Color";
    std::ostringstream s;
    s << "0.5 tap " << kStudioNext << "\n1.5 tap " << kStudioCamera << "\n2.3 tap " << kStudioSave
      << "\n3.0 quit\n";
    GameRun run = runGame(s.str(), options);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.eventsOf("host").size(), 1u);
    EXPECT_EQ(run.eventsOf("host")[0]["method"], "SaveImageToAlbum");
    const auto album = run.eventsOf("album");
    ASSERT_EQ(album.size(), 1u);
    EXPECT_EQ(album[0]["kept"], false);
    EXPECT_EQ(album[0]["full"], true);
    EXPECT_EQ(albumFiles(run), 100u);
    EXPECT_TRUE(fs::exists(run.path("data/album/photo-000001.png"))) << "the oldest is kept";

    GameRun shown = runGame("1.0 dump full.json\n1.1 quit\n", albumOf(50));
    ASSERT_EQ(shown.status, 0) << shown.errors;
    EXPECT_TRUE(visible(shown.dump("full.json"), "Album_Full.png"));
    EXPECT_EQ(thumbImages(shown.dump("full.json")).size(), 50u);
}

TEST(Album, ADamagedThumbnailIsLoggedOnceAndItsPhotoLeftOut) {
    GameRun run = runGame("1.0 dump album.json\n1.5 key back\n2.0 tap 80 69\n3.0 dump again.json\n3.1 quit\n",
                          albumOf(3, 2));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(thumbImages(run.dump("album.json")),
              (std::vector<std::string>{"album/thumb-000003.png", "album/thumb-000001.png"}));
    EXPECT_EQ(thumbImages(run.dump("again.json")).size(), 2u);
    size_t mentions = 0;
    for (size_t at = run.errors.find("thumb-000002.png"); at != std::string::npos;
         at = run.errors.find("thumb-000002.png", at + 1))
        ++mentions;
    EXPECT_EQ(mentions, 1u) << run.errors;
}

TEST(Album, RemovingAPhotoWaitsForTheGate) {
    // The bin opens the gate; its sum is read from a first run, then answered with the same seed.
    const std::string open = std::string("1.0 tap ") + kBin + "\n1.8 dump gate.json\n";
    GameRun probe = runGame(open + "1.9 quit\n", albumOf(3));
    ASSERT_EQ(probe.status, 0) << probe.errors;
    EXPECT_EQ(albumFiles(probe), 6u) << "nothing removed before the gate is passed";
    const tc::test::GateView gate = readGate(probe.dump("gate.json"));
    ASSERT_TRUE(gate.open);
    GameRun run =
        runGame(open + gate.tapNumber(gate.answer(), 2.0) + "3.0 dump after.json\n3.1 quit\n", albumOf(3));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(run.path("data/album/photo-000003.png")));
    EXPECT_FALSE(fs::exists(run.path("data/album/thumb-000003.png")));
    EXPECT_EQ(albumFiles(run), 4u);
    const json after = run.dump("after.json");
    EXPECT_EQ(largePhoto(after), "album/photo-000002.png");
    EXPECT_EQ(thumbImages(after).size(), 2u);
}
