// The magic picture and the photo as a player meets them: the picture's places, dragging and
// drawing mode, a photo that replaces the last, the camera ignored under an overlay, saving
// twice, what the saved picture shows, and the whole play-through in both layouts.
#include <gtest/gtest.h>

#include <filesystem>

#include "StudioRun.h"

using namespace studio;

namespace {

constexpr Pt kCloseButton{665, 805};
Pt next(const Layout& l) {
    return l.tall ? Pt{710, 960 + l.P()} : Pt{720, 970};
}
Pt drawMode(const Layout& l) {
    return {690, 970 + l.P()};
}
Pt camera(const Layout& l) {
    return tray(l, 384, 240);
}
Pt magicCamera(const Layout& l) {
    return tray(l, 700, 410);
}
Pt thumb(int n) {
    const double xs[3] = {206, 391, 574}, ys[3] = {652, 522, 387};
    return {xs[(n - 1) % 3], ys[(n - 1) / 3]};
}

double num(const json* n, const char* key) {
    return n ? (*n)[key].get<double>() : -1e9;
}
Pt position(const json* n) {
    return {num(n, "x"), num(n, "y")};
}

// The photo layer's children that are photos.
size_t photos(const json& d) {
    const json* layer = named(d, "photoLayer");
    size_t count = 0;
    if (layer)
        for (const json& c : (*layer)["children"]) count += c["tag"] == 5;
    return count;
}

size_t count(const std::vector<std::string>& effects, const std::string& file) {
    return static_cast<size_t>(std::count(effects.begin(), effects.end(), file));
}

}  // namespace

TEST(Photo, NewPhotoReplacesTheLastAndTheCameraIsDeafUnderAnOverlay) {
    const Layout& L = kNormal;
    Script s(L);
    s.tap(0.5, next(L))
        .tap(1.5, camera(L))
        .dump(2.2, "first.json")
        .tap(2.3, camera(L));  // under the open photo layer
    s.dump(2.4, "under.json");
    // Closed from the dump of the first photo: the close button's place comes from its art.
    GameRun probe = run(L, s, 2.5);
    ASSERT_EQ(probe.status, 0) << probe.errors;
    const Pt close = position(named(probe.dump("first.json"), "photoCloseButton"));
    s.tap(2.5, close)
        .tap(3.2, magicCamera(L))
        .tap(3.9, camera(L))  // under the open magic picker
        .tap(4.0, kCloseButton)
        .tap(4.8, camera(L))
        .dump(5.5, "second.json");
    GameRun r = run(L, s, 5.6);
    ASSERT_EQ(r.status, 0) << r.errors;

    const json first = r.dump("first.json");
    EXPECT_EQ(photos(first), 1u);
    EXPECT_EQ(num(named(first, "photoLayer"), "scaleX"), 1.0);
    EXPECT_EQ(num(named(first, "dimBackground"), "opacity"), 255);
    const json* photo = named(first, "photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(num(photo, "scaleX")), 0.75f);
    EXPECT_EQ(num(photo, "z"), 0);
    EXPECT_EQ(photos(r.dump("under.json")), 1u);
    EXPECT_EQ(photos(r.dump("second.json")), 1u);
    EXPECT_EQ(count(r.effects(), "Camera Flashing.mp3"), 2u) << "a camera tap under an overlay took a photo";
}

TEST(Photo, SavingTwiceWritesTwiceAsksTwiceAndShowsTheSaveButtonButNotTheClose) {
    const Layout& L = kNormal;
    Script s(L);
    s.tap(0.5, next(L)).tap(1.5, camera(L)).dump(2.2, "open.json");
    GameRun probe = run(L, s, 2.3);
    ASSERT_EQ(probe.status, 0) << probe.errors;
    const json open = probe.dump("open.json");
    const Pt save = position(named(open, "savePhotoButton"));
    const json* closeNode = named(open, "photoCloseButton");
    ASSERT_NE(closeNode, nullptr);
    s.tap(2.3, save).tap(2.9, save).shot(2.9, "screen.png");
    GameRun r = run(L, s, 3.2);
    ASSERT_EQ(r.status, 0) << r.errors;

    // Each save: the file complete, then the host asked, twice over.
    std::vector<std::string> order;
    for (const json& e : r.events) {
        if (e["ev"] == "file" && e["name"] == "Image_Save.png") order.push_back("file");
        if (e["ev"] == "host" && e["method"] == "SaveImageToAlbum") order.push_back("host");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"file", "host", "file", "host"}));
    size_t copies = 0;
    const std::filesystem::path album = r.path("data/Pictures/Tooth Clinic");
    if (std::filesystem::exists(album))
        for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(album)) ++copies;
    EXPECT_EQ(copies, 2u) << "the desktop host keeps every saved photo";

    // The saved picture is the screen of that frame without the close button and the gear.
    const Picture saved = Picture::load(r.path("data/Image_Save.png"));
    const Picture screen = Picture::load(r.path("screen.png"));
    ASSERT_EQ(saved.width, 768);
    ASSERT_EQ(saved.height, 1024);
    ASSERT_EQ(screen.width, 768);
    auto around = [&](Pt c, double w, double h) {
        const Pt v = toView(L, c);
        return meanDifference(saved, screen, int(v.x - w / 2), int(v.y - h / 2), int(v.x + w / 2),
                              int(v.y + h / 2));
    };
    const double saveSize = (*named(open, "savePhotoButton"))["width"].get<double>();
    const double closeSize = (*closeNode)["width"].get<double>();
    EXPECT_LT(around(save, saveSize * 0.8, saveSize * 0.8), 2.0) << "the save button is missing";
    EXPECT_GT(around(position(closeNode), closeSize * 0.8, closeSize * 0.8), 20.0)
        << "the close button shows";
    EXPECT_GT(around({49, 972}, 60, 60), 20.0) << "the settings gear shows";
    EXPECT_LT(around({384, 512}, 300, 300), 2.0) << "the photo in its frame differs";
}

TEST(Photo, MagicPictureGoesToItsPlaceCanBeDraggedButNotInDrawingMode) {
    const Layout& L = kNormal;
    const Pt place{447.49, 914.09};
    Script s(L);
    s.tap(0.5, next(L))
        .tap(1.5, magicCamera(L))
        .tap(2.2, thumb(4))
        .dump(2.7, "placed.json")
        .tap(2.8, kCloseButton)
        .drag(3.5, place, {300, 500}, 0.3)
        .dump(3.9, "dragged.json")
        .tap(4.5, magicCamera(L))
        .tap(5.2, thumb(5))
        .tap(5.9, kCloseButton)
        .dump(6.5, "back.json")
        .tap(6.6, drawMode(L))
        .drag(7.5, place, {300, 500}, 0.3)
        .dump(8.0, "drawing.json");
    GameRun r = run(L, s, 8.1);
    ASSERT_EQ(r.status, 0) << r.errors;
    const json placed = r.dump("placed.json");
    const json* overlay = named(placed, "magicOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ((*overlay)["visible"], true);
    EXPECT_EQ((*overlay)["image"], "Camera_Magic4.png");
    EXPECT_NEAR(num(overlay, "x"), place.x, 1e-3);
    EXPECT_NEAR(num(overlay, "y"), place.y, 1e-3);
    const json dragged = r.dump("dragged.json");
    EXPECT_NEAR(num(named(dragged, "magicOverlay"), "x"), 300, 0.01);
    EXPECT_NEAR(num(named(dragged, "magicOverlay"), "y"), 500, 0.01);
    EXPECT_GT(num(named(dragged, "magicOverlay"), "actions"), 0) << "no wobble on release";
    // Another picture of the same group: back to the group's place.
    const json back = r.dump("back.json");
    EXPECT_EQ((*named(back, "magicOverlay"))["image"], "Camera_Magic5.png");
    EXPECT_NEAR(num(named(back, "magicOverlay"), "x"), place.x, 1e-3);
    const json drawing = r.dump("drawing.json");
    EXPECT_NEAR(num(named(drawing, "magicOverlay"), "x"), place.x, 1e-3);
    EXPECT_NEAR(num(named(drawing, "magicOverlay"), "y"), place.y, 1e-3);
}

// A whole visit: colour and stickers, drawing and erasing, a magic picture, a photo saved to
// the album, in each layout.
class PlayThrough : public ::testing::TestWithParam<Layout> {};

TEST_P(PlayThrough, DecorateDrawPlaceAPictureTakeAndSaveAPhoto) {
    const Layout L = GetParam();
    Script s(L);
    // A tooth coloured and a sticker put on.
    s.drag(0.5, tray(L, 160, 145), {127.29, 353.59}, 0.5)
        .tap(1.2, tray(L, 630, 450))
        .tap(1.9, thumb(2))
        .tap(2.6, kCloseButton)
        .drag(3.2, tray(L, 600, 145), {493.45, 227.3}, 0.5)
        .shot(3.9, "decorated.png")
        .tap(4.0, next(L))
        // a drawing, partly erased
        .tap(5.0, drawMode(L))
        .tap(5.8, tray(L, 210, 225))
        .tap(6.5, {206, 387})
        .tap(7.2, kCloseButton)
        .drag(7.8, {150, 820}, {620, 760}, 0.4)
        .tap(8.4, tray(L, 570, 225))
        .drag(8.8, {380, 860}, {380, 700}, 0.3)
        .shot(9.3, "drawn.png")
        .tap(9.5, {51.52 + (L.tall ? 10 : 0), L.tall ? 845 + L.P() : 877.4})
        // a magic picture
        .tap(10.5, magicCamera(L))
        .tap(11.2, thumb(7))
        .tap(11.9, kCloseButton)
        .tap(12.6, camera(L))
        .shot(13.3, "photo.png")
        .dump(13.3, "photo.json");
    GameRun probe = run(L, s, 13.4);
    ASSERT_EQ(probe.status, 0) << probe.errors;
    const Pt save = position(named(probe.dump("photo.json"), "savePhotoButton"));
    s.tap(13.5, save).shot(14.0, "saved.png");
    GameRun r = run(L, s, 14.1);
    ASSERT_EQ(r.status, 0) << r.errors;

    const json d = r.dump("photo.json");
    EXPECT_EQ((*allNamed(d, "upperTooth").at(0))["color"], json::array({220, 12, 29}));
    EXPECT_EQ((*allNamed(d, "lowerToothSticker").at(4))["visible"], true);
    EXPECT_EQ((*allNamed(d, "lowerToothSticker").at(4))["image"], "Teeth_Stickers_thumb_2.png");
    EXPECT_EQ((*named(d, "magicOverlay"))["visible"], true);
    EXPECT_EQ((*named(d, "magicOverlay"))["image"], "Camera_Magic7.png");
    EXPECT_EQ(photos(d), 1u);
    EXPECT_EQ(count(r.effects(), "Camera Flashing.mp3"), 1u);
    ASSERT_EQ(r.eventsOf("host").size(), 1u);
    EXPECT_EQ(r.eventsOf("host")[0]["method"], "SaveImageToAlbum");
    const Picture saved = Picture::load(r.path("data/Image_Save.png"));
    EXPECT_EQ(saved.width, 768);
    EXPECT_EQ(saved.height, 1024 + static_cast<int>(L.P()));
    const std::filesystem::path album = r.path("data/Pictures/Tooth Clinic");
    ASSERT_TRUE(std::filesystem::exists(album));
    EXPECT_FALSE(std::filesystem::is_empty(album)) << "the photo did not reach the pictures folder";
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlayThrough, ::testing::Values(kNormal, kTall),
                         [](const auto& p) { return std::string(p.param.name); });
