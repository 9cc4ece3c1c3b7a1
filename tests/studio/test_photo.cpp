// The magic picture and the photo as a player meets them: the picture's places, dragging and
// drawing mode, a photo that replaces the last, the camera ignored under an overlay, saving
// twice, what the saved picture shows, and the whole play-through in both layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
    // The screen just before the second save, once the first save's sign is over.
    s.tap(2.3, save).shot(3.85, "screen.png").tap(3.9, save);
    GameRun r = run(L, s, 4.2);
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
    EXPECT_EQ(copies, 2u) << "two saves of a photo shown a second and a half apart (the patient moves under "
                             "the dim): two copies";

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

// A whole visit: colour and stickers, drawing and erasing, a stamp, a magic picture, a photo
// saved to the album, in each layout; then what the photo in its frame and the saved picture
// show, read back from their pixels.
class PlayThrough : public ::testing::TestWithParam<Layout> {};

namespace {

// The mean colour of the 3 x 3 pixels round a pixel of a picture (clipped to it).
std::array<int, 3> colourAround(const Picture& p, double x, double y) {
    std::array<int, 3> sum{};
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
            if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
            for (int c = 0; c < 3; ++c) sum[static_cast<size_t>(c)] += p.at(px, py)[c];
            ++n;
        }
    for (int& c : sum) c = n ? c / n : -999;
    return sum;
}
int farthest(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
    return d;
}
// A studio point as the screen shows it, as the photo in its frame shows it (the screen at 0.75
// about the window's middle; 0.724 in the tall layout), and as the saved picture holds it (the
// studio at its own size, rows from the top; the tall layout's middle at the picture's middle).
std::array<int, 3> onScreen(const Picture& shot, const Layout& L, Pt p) {
    const Pt v = toView(L, p);
    return colourAround(shot, v.x, v.y);
}
Pt inPhoto(const Layout& L, Pt p) {
    const double s = L.tall ? 0.724 : 0.75;
    return {384 + (p.x - 384) * s, 512 + (p.y - 512) * s};
}
std::array<int, 3> inSaved(const Picture& saved, const Layout& L, Pt p) {
    return colourAround(saved, p.x, (L.tall ? 1024 + 167 / 2.0 : 1024.0) - p.y);
}

}  // namespace

TEST_P(PlayThrough, DecorateDrawPlaceAPictureTakeAndSaveAPhoto) {
    const Layout L = GetParam();
    const Pt kLine[2] = {{150, 820}, {620, 760}};
    // The stamp where it is stamped; a point on the wing of magic picture 7 (placed at (392.99, 381.71)).
    const Pt kStampAt{600, 620}, kMagicAt{540, 494};
    Script s(L);
    // A tooth coloured and a sticker put on.
    s.drag(0.5, tray(L, 160, 145), {127.29, 353.59}, 0.5)
        .shot(1.15, "unstickered.png")
        .tap(1.2, tray(L, 630, 450))
        .tap(1.9, thumb(2))
        .tap(2.6, kCloseButton)
        .drag(3.2, tray(L, 600, 145), {493.45, 227.3}, 0.5)
        .shot(3.9, "decorated.png")
        .tap(4.0, next(L))
        // a drawing, partly erased, and a stamp
        .tap(5.0, drawMode(L))
        .tap(5.8, tray(L, 210, 225))
        .tap(6.5, {206, 387})
        .tap(7.2, kCloseButton)
        .drag(7.8, kLine[0], kLine[1], 0.4)
        .tap(8.4, tray(L, 570, 225))
        .drag(8.8, {380, 860}, {380, 700}, 0.3)
        .tap(9.4, tray(L, 390, 225))
        .tap(10.1, {389, 652})
        .tap(10.8, kCloseButton)
        .shot(11.35, "drawn.png")
        .tap(11.4, kStampAt)
        .tap(11.9, {51.52 + (L.tall ? 10 : 0), L.tall ? 845 + L.P() : 877.4})
        // a magic picture
        .tap(12.9, magicCamera(L))
        .tap(13.6, thumb(7))
        .tap(14.3, kCloseButton)
        .shot(15.0, "before.png")
        .tap(15.1, camera(L))
        .shot(15.8, "photo.png")
        .dump(15.8, "photo.json");
    GameRun probe = run(L, s, 15.9);
    ASSERT_EQ(probe.status, 0) << probe.errors;
    const Pt save = position(named(probe.dump("photo.json"), "savePhotoButton"));
    s.tap(16.0, save).shot(16.6, "saved.png").dump(16.6, "saved.json");
    GameRun r = run(L, s, 16.7);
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
    ASSERT_EQ(saved.width, 768);
    ASSERT_EQ(saved.height, 1024 + static_cast<int>(L.P()));
    const std::filesystem::path album = r.path("data/Pictures/Tooth Clinic");
    ASSERT_TRUE(std::filesystem::exists(album));
    EXPECT_FALSE(std::filesystem::is_empty(album)) << "the photo did not reach the pictures folder";

    const Picture unstickered = Picture::load(r.path("unstickered.png")),
                  decorated = Picture::load(r.path("decorated.png")),
                  drawn = Picture::load(r.path("drawn.png")), before = Picture::load(r.path("before.png")),
                  photo = Picture::load(r.path("photo.png")), screen = Picture::load(r.path("saved.png"));
    ASSERT_TRUE(unstickered.width && decorated.width && drawn.width && before.width && photo.width &&
                screen.width);

    // What was made, where it was made: the red tooth, the sticker, the green line (left and right of where
    // it was erased), the stamp and the magic picture; each shows on the screen before the photo
    // (the stamp and the picture where the screen had shown something else), in the photo at its
    // place in the frame and in the saved picture, which holds the photo layer as it is shown.
    const std::array<int, 3> kGreen{53, 245, 52};
    auto onLine = [&](double x) {
        return Pt{x, kLine[0].y + (x - kLine[0].x) * (kLine[1].y - kLine[0].y) / (kLine[1].x - kLine[0].x)};
    };
    const struct {
        const char* what;
        Pt at;
        const Picture* without;            // a screen from before it was made, or null
        const std::array<int, 3>* colour;  // its colour, or null: the screen's
    } made[] = {
        {"the red tooth", {207.29, 578.59}, nullptr, nullptr},
        // Lower tooth 5's sticker, where the studio's design puts it.
        {"the sticker", {413.45, 452.3}, &unstickered, nullptr},
        {"the line, left", onLine(220), nullptr, &kGreen},
        {"the line, right", onLine(560), nullptr, &kGreen},
        {"the stamp", kStampAt, &drawn, nullptr},
        {"the magic picture", kMagicAt, &drawn, nullptr},
    };
    for (const auto& m : made) {
        SCOPED_TRACE(m.what);
        const std::array<int, 3> shown = onScreen(before, L, m.at);
        if (m.colour) {
            EXPECT_LE(farthest(shown, *m.colour), 24) << "not on the screen";
        }
        if (m.without) {
            EXPECT_GT(farthest(shown, onScreen(*m.without, L, m.at)), 40) << "not on the screen";
        }
        const std::array<int, 3> want = m.colour ? *m.colour : shown;
        EXPECT_LE(farthest(onScreen(photo, L, inPhoto(L, m.at)), want), 40) << "not in the photo";
        EXPECT_LE(farthest(inSaved(saved, L, inPhoto(L, m.at)), want), 40) << "not in the saved picture";
    }
    EXPECT_LE(farthest(onScreen(before, L, {207.29, 578.59}), {220, 12, 29}), 40) << "the tooth is not red";

    // The saved picture is the screen as it was, edge to edge: no pixel of it see-through, and
    // away from the buttons it leaves out (the close button, the gear, the drawing and magic
    // buttons) it matches the screen, so nothing parked off the screen is in it.
    int clear = 0;
    for (size_t i = 3; i < saved.rgba.size(); i += 4) clear += saved.rgba[i] < 255 ? 1 : 0;
    EXPECT_EQ(clear, 0) << "see-through pixels in the saved picture";
    const json sd = r.dump("saved.json");
    const Pt close = position(named(sd, "photoCloseButton"));
    int samples = 0, unlike = 0;
    const double top = L.tall ? 1100 : 1020, bottom = L.tall ? -80 : 4;
    for (double y = bottom; y <= top; y += 23)
        for (double x = 4; x <= 764; x += 23) {
            const bool hidden = (std::abs(x - close.x) < 70 && std::abs(y - close.y) < 70) ||
                                (y > 900 + L.P() && (x < 130 || x > 620)) ||
                                (std::abs(x - 700) < 80 && std::abs(y - (410 + (L.tall ? -170 : 0))) < 80);
            if (hidden) continue;
            ++samples;
            unlike += farthest(inSaved(saved, L, {x, y}), onScreen(screen, L, {x, y})) > 48 ? 1 : 0;
        }
    EXPECT_GT(samples, 1000);
    EXPECT_LT(unlike, samples / 40) << unlike << " of " << samples << " points unlike the screen";

    // The frame covers the photo: the photo is larger than the frame's hole (pixels 40 to 580
    // across, 34 to 766 down of its 620 x 800) and lies within its border (6 to 614, 6 to 792,
    // corners rounded by 44), the frame stretched as the dump shows it.
    const json* ph = named(d, "photo");
    const json* fr = named(d, "photoFrame");
    ASSERT_TRUE(ph && fr);
    const double psx = num(ph, "scaleX"), psy = num(ph, "scaleY"), fx = num(fr, "x"), fy = num(fr, "y"),
                 fsx = num(fr, "scaleX"), fsy = num(fr, "scaleY");
    const double pl = num(ph, "x") - num(ph, "width") * psx / 2,
                 pr = num(ph, "x") + num(ph, "width") * psx / 2;
    const double pb = num(ph, "y") - num(ph, "height") * psy / 2,
                 pt = num(ph, "y") + num(ph, "height") * psy / 2;
    auto fxAt = [&](double u) { return fx + (u - 310) * fsx; };
    auto fyAt = [&](double v) { return fy + (400 - v) * fsy; };
    EXPECT_LT(pl, fxAt(40));
    EXPECT_GT(pr, fxAt(580));
    EXPECT_GT(pt, fyAt(34));
    EXPECT_LT(pb, fyAt(766));
    EXPECT_GT(pl, fxAt(6));
    EXPECT_LT(pr, fxAt(614));
    EXPECT_LT(pt, fyAt(6));
    EXPECT_GT(pb, fyAt(792));
    // Each corner of the photo within the rounded corner of the border (its 6-unit outline
    // reaching 3 units out).
    const double rx = 44 * fsx + 3, ry = 44 * fsy + 3;
    for (const double cx : {pl, pr})
        for (const double cy : {pb, pt}) {
            const double kx = cx < fx ? fxAt(6) + rx - 3 : fxAt(614) - rx + 3;
            const double ky = cy < fy ? fyAt(792) + ry - 3 : fyAt(6) - ry + 3;
            const double ex = std::max(0.0, std::abs(cx - fx) - std::abs(kx - fx)) / rx;
            const double ey = std::max(0.0, std::abs(cy - fy) - std::abs(ky - fy)) / ry;
            EXPECT_LE(ex * ex + ey * ey, 1.0) << "a corner of the photo sticks out at " << cx << ", " << cy;
        }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlayThrough, ::testing::Values(kNormal, kTall),
                         [](const auto& p) { return std::string(p.param.name); });

// Saving shows where the photo went, in both layouts: the screen flashes white, the album
// pictogram pops up in the bottom right corner, on screen, a small copy of the photo flies from
// the frame into it, and all of it is gone a second and a half later. A second save while the
// sign shows keeps the sign out of the saved picture.
class SaveSign : public ::testing::TestWithParam<Layout> {};

TEST_P(SaveSign, TheScreenFlashesAndASmallPhotoFliesIntoTheAlbum) {
    const Layout L = GetParam();
    Script s(L);
    s.tap(0.5, next(L)).tap(1.5, camera(L)).dump(2.2, "open.json");
    GameRun probe = run(L, s, 2.3);
    ASSERT_EQ(probe.status, 0) << probe.errors;
    const Pt save = position(named(probe.dump("open.json"), "savePhotoButton"));
    s.shot(2.25, "before.png")
        .tap(2.3, save)
        .shot(2.35, "flash.png")
        .dump(2.35, "flash.json")
        .dump(2.6, "flying.json")
        .tap(2.65, save)
        .dump(4.5, "after.json")
        .shot(4.5, "after.png");
    GameRun r = run(L, s, 4.6);
    ASSERT_EQ(r.status, 0) << r.errors;
    const Picture before = Picture::load(r.path("before.png")), flash = Picture::load(r.path("flash.png")),
                  after = Picture::load(r.path("after.png"));
    ASSERT_TRUE(before.width && flash.width && after.width);

    // The flash: the dim screen round the frame turns almost white.
    const Pt corner = toView(L, {40, 700});
    const uint8_t* lit = flash.at(int(corner.x), int(corner.y));
    const uint8_t* dim = before.at(int(corner.x), int(corner.y));
    EXPECT_GT(lit[0] + lit[1] + lit[2], dim[0] + dim[1] + dim[2] + 200) << "no flash";
    EXPECT_GT(lit[0] + lit[1] + lit[2], 3 * 200);

    // The album pictogram shows in the bottom right corner, whole on screen.
    const json fd = r.dump("flash.json");
    const json* book = named(fd, "albumPictogram");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->value("image", ""), "Studio_Album.png");
    const json& wb = (*book)["wbox"];
    EXPECT_GT(wb[2].get<double>(), 40.0) << "too small to see";
    EXPECT_GE(wb[0].get<double>(), 0.0);
    EXPECT_GE(wb[1].get<double>(), 0.0);
    EXPECT_LE(wb[0].get<double>() + wb[2].get<double>(), 768.0);
    EXPECT_GT(wb[0].get<double>(), 500.0) << "not in the right corner";
    EXPECT_LT(wb[1].get<double>(), 200.0) << "not in the bottom corner";

    // The copy: on its way from the frame's middle towards the pictogram, and smaller.
    const json* copyAtStart = named(fd, "savedCopy");
    const json fl = r.dump("flying.json");
    const json* copy = named(fl, "savedCopy");
    ASSERT_TRUE(copyAtStart && copy);
    EXPECT_TRUE((*copy)["visible"].get<bool>());
    const Pt start = position(copyAtStart), now = position(copy),
             target = position(named(fl, "albumPictogram"));
    EXPECT_LT(std::hypot(now.x - target.x, now.y - target.y),
              std::hypot(start.x - target.x, start.y - target.y));
    EXPECT_LT(num(copy, "scaleX"), num(copyAtStart, "scaleX"));

    // Later, nothing of it is left.
    const json ad = r.dump("after.json");
    EXPECT_FALSE((*named(ad, "savedCopy"))["visible"].get<bool>());
    EXPECT_FALSE((*named(ad, "saveFlash"))["visible"].get<bool>());
    EXPECT_FLOAT_EQ(num(named(ad, "albumPictogram"), "scaleX"), 0.0f);
    EXPECT_LT(meanDifference(after, before, 0, 0, L.width, L.height), 3.0);

    // The second save came while the sign showed: the saved picture has none of it (its corner is
    // the screen's dim corner, not the flash's white).
    const Picture saved = Picture::load(r.path("data/Image_Save.png"));
    ASSERT_GT(saved.width, 0);
    const uint8_t* kept = saved.at(40, static_cast<int>((L.tall ? 1024 + 167 / 2.0 : 1024.0) - 700));
    EXPECT_LT(kept[0] + kept[1] + kept[2], 3 * 200) << "the flash is in the saved picture";
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaveSign, ::testing::Values(kNormal, kTall),
                         [](const auto& p) { return std::string(p.param.name); });
