// Treatment room 3 played through the headless driver: what it builds, the puller's grip and
// the tilt that pulls the loose tooth out (and the tilts that must do nothing), the locked tray
// while the tilt is awaited, the gel's spots, the foam tool's sound and bursts, the dryer's and
// the vacuum's height limits, a patient who reacts to contact once per visit, the back key, and
// the whole room from the lamp to the germ hunt in the normal and the tall layout.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "BuiltPictures.h"
#include "PlayArea3.h"
#include "RoomDump.h"
#include "RoomScript.h"

using eng::Vec2;
using namespace tc::test;

namespace {

const RoomLayout kNormal{768, 1024};
const RoomLayout kTall{640, 1136};
// Where the room's design puts its dirt, piece 1 first (what the tools are aimed at).
const std::vector<Vec2> kPieces = {
    {322.1f, 617.02f},  {424.43f, 621.52f}, {514.28f, 473.26f}, {371.52f, 624.01f}, {478.34f, 611.53f},
    {304.63f, 461.78f}, {468.86f, 460.28f}, {274.68f, 611.04f}, {412.95f, 450.8f},
};
// Where the puller rests on the loose piece while the tilt is awaited, and its thumb.
const Vec2 kGripRest{372.05f, 451.76f}, kPullerThumb{453.83f, 247.63f};
const RoomTable& kTable = PlayArea3::roomTable();

// A tool can only be picked where its thumb is painted: a play that needs a tool whose picture
// another room draws is skipped (not passed) until that picture is in the build.
#define REQUIRE_THUMBS(...)                                                                            \
    do {                                                                                               \
        for (int n_ : {__VA_ARGS__}) {                                                                 \
            const char* f_ = kTable.tool[n_ - 1].thumbImage;                                           \
            if (!tc::test::pictureBuilt(tc::test::roomAssetDir(), f_)) GTEST_SKIP() << "needs " << f_; \
        }                                                                                              \
    } while (0)

// Room 3 as a dump shows it.
struct Room : RoomDump {
    explicit Room(json d) : RoomDump(std::move(d), "PlayArea3", kTable) {}
    // Thumb n while it shows its own picture.
    const json* thumb(int n) const { return thumbShowing(n); }
    // The puller is held open or gripping.
    const json* held(int n) const {
        if (n == 5) return RoomDump::held(5, {kTable.tool[4].heldImage, "Scree6_Tool1_1.png"});
        return RoomDump::held(n);
    }
    const json* upperTooth(int i) const { return child("Char_Up_teeth" + std::to_string(i) + ".png"); }
    const json* phone() const { return child("Hint_Phone.png"); }
    // The arrow keys beside the phone (pressing their up key, or letting it go).
    const json* keys() const { return child({"Hint_Keys1.png", "Hint_Keys2.png"}); }
    const json* tiltPicture() const { return child("Hint_text.png"); }
    // Gel spot A (on piece 3) and B (on piece 2), told apart by where they lie.
    const json* gelSpot(char which) const {
        for (const json& c : (*layer)["children"])
            if (c.value("image", "") == "screen6_Tubegell.png" &&
                (c["x"].get<float>() > 470.0f) == (which == 'A'))
                return &c;
        return nullptr;
    }
};

// The finger that puts the puller's jaws on the loose piece.
Vec2 gripFinger(const RoomScript& s) {
    return s.fingerFor(5, s.piece(PlayArea3::kLoosePiece));
}

}  // namespace

TEST(Room3, TheTiltPullsAboveThreeSeventhsOfAGOnly) {
    struct Case {
        double y;
        bool pulls;
    };
    const Case cases[] = {{-1.0, false},   {0.0, false},  {0.42, false}, {0.428, false}, {0.4285714, false},
                          {0.42858, true}, {0.429, true}, {0.8, true},   {1.0, true},    {-0.9, false}};
    for (const Case& c : cases) EXPECT_EQ(PlayArea3::pulls(c.y), c.pulls) << c.y;
}

TEST(Room3, BuildsItsOwnElementsAndSwitchesTheAccelerometerOn) {
    RoomScript s(kTable, kNormal, kPieces);
    s.dump("built.json");
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    const Room r(run.dump("built.json"));
    expectDirtWhereDesigned(r, kPieces);
    ASSERT_TRUE(r.ok());
    // The accelerometer is switched on by the room.
    const std::vector<json> acc = run.eventsOf("accelerometer");
    ASSERT_FALSE(acc.empty());
    EXPECT_TRUE(acc.front()["enabled"].get<bool>());
    for (int i = 1; i <= 9; ++i) {
        ASSERT_NE(r.dirt(i), nullptr) << i;
        EXPECT_FLOAT_EQ(num(r.dirt(i), "x"), s.piece(i).x) << i;
        EXPECT_FLOAT_EQ(num(r.dirt(i), "y"), s.piece(i).y) << i;
        EXPECT_EQ(num(r.dirt(i), "z"), i == 3 ? 1 : 0) << i;
    }
    const auto rings = r.particleNodes("Ring_Hint.plist");
    ASSERT_EQ(rings.size(), 11u);  // nine pieces, the mouth, the toothbrush's target
    for (size_t k = 0; k < 9; ++k) EXPECT_EQ(num(rings[k], "z"), 1) << k;
    EXPECT_FALSE(visible(r.upperTooth(5)));
    for (int i : {1, 4, 6, 9}) EXPECT_TRUE(visible(r.upperTooth(i))) << i;
    // Thumbs 2 to 6 at 0.8, the shower and the vacuum at 1; held tools at z 10; the tip at -1.
    for (int n = 1; n <= 7; ++n) {
        ASSERT_NE(r.thumb(n), nullptr) << n;
        EXPECT_FLOAT_EQ(num(r.thumb(n), "scaleX"), n == 1 || n == 7 ? 1.0f : 0.8f) << n;
        EXPECT_EQ(num(r.held(n), "z"), 10) << n;
        EXPECT_FALSE(visible(r.held(n))) << n;
    }
    EXPECT_EQ(num(r.tip(), "z"), -1);
    // The gel spots wait hidden where the gel goes; spot B is turned.
    ASSERT_NE(r.gelSpot('A'), nullptr);
    ASSERT_NE(r.gelSpot('B'), nullptr);
    EXPECT_FALSE(visible(r.gelSpot('A')));
    EXPECT_FLOAT_EQ(num(r.gelSpot('A'), "x"), 515.28f);
    EXPECT_FLOAT_EQ(num(r.gelSpot('B'), "rotation"), -40.0f);
    EXPECT_EQ(num(r.gelSpot('B'), "z"), 1);
    // The tilt hints are hidden but already moving: the phone jumps, the pictogram pulses.
    EXPECT_FALSE(visible(r.phone()));
    EXPECT_FALSE(visible(r.tiltPicture()));
    EXPECT_FLOAT_EQ(num(r.phone(), "x"), 384.0f);
    EXPECT_EQ(actions(r.phone()), 1);
    EXPECT_EQ(actions(r.tiltPicture()), 1);
    EXPECT_EQ(num(r.phone(), "z"), 20);
    // The dryer carries its smoke behind it.
    const json* dryer = r.held(6);
    ASSERT_NE(dryer, nullptr);
    ASSERT_FALSE((*dryer)["children"].empty());
    EXPECT_EQ((*dryer)["children"][0].value("plist", ""), "smok.plist");
    EXPECT_EQ((*dryer)["children"][0]["z"].get<int>(), -1);
    EXPECT_FLOAT_EQ((*dryer)["children"][0]["x"].get<float>(), 25.0f);
}

// Leaving the room by the back key switches the accelerometer off again (the phone's host then
// stops listening to the sensor), with or without a sensor on the device.
TEST(Room3, LeavingSwitchesTheAccelerometerOff) {
    for (const char* sensor : {"yes", "no"}) {
        SCOPED_TRACE(sensor);
        RoomScript s(kTable, kNormal, kPieces);
        s.lampOn().wait(0.3).back().wait(0.3);
        const GameRun run = s.run("PlayArea3", 1, {"--accelerometer", sensor});
        ASSERT_RAN(run);
        const std::vector<std::string> scenes = run.scenes();
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back(), "LevelScreen");
        std::vector<bool> switched;
        for (const json& e : run.eventsOf("accelerometer")) switched.push_back(e["enabled"].get<bool>());
        EXPECT_EQ(switched, (std::vector<bool>{true, false}));
    }
}

TEST(Room3, TiltsBeforeTheGripOrWithAnotherToolInHandDoNothing) {
    REQUIRE_THUMBS(2, 5);
    RoomScript s(kTable, kNormal, kPieces);
    s.tilt(0, 1, 0).lampOn().tilt(0, 1, 0).wait(0.1);
    s.pick(2).move({300.0f, 300.0f}).tilt(0, 1, 0).wait(0.1).tilt(0, 0.9, 0).wait(0.1).dump("drill.json");
    s.up({300.0f, 300.0f}).wait(0.8);
    // The puller held, but away from the loose piece: still nothing.
    s.pick(5)
        .move({600.0f, 300.0f})
        .tilt(0, 1, 0)
        .wait(0.2)
        .dump("puller.json")
        .up({600.0f, 300.0f})
        .wait(1.0);
    s.dump("after.json");
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    for (const char* f : {"drill.json", "puller.json", "after.json"}) {
        const Room r(run.dump(f));
        ASSERT_TRUE(r.ok()) << f;
        EXPECT_TRUE(visible(r.dirt(4))) << f;
        EXPECT_FLOAT_EQ(num(r.dirt(4), "y"), s.piece(4).y) << f;
        EXPECT_FALSE(visible(r.upperTooth(5))) << f;
        EXPECT_FALSE(visible(r.mark(5))) << f;
        EXPECT_FALSE(visible(r.phone())) << f;
    }
    EXPECT_TRUE(visible(Room(run.dump("drill.json")).held(2)));
    EXPECT_TRUE(visible(Room(run.dump("after.json")).thumb(5)));
}

TEST(Room3, ThePullerGripsTheLoosePieceAndTheTiltPullsItOut) {
    REQUIRE_THUMBS(2, 5);
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 grip = gripFinger(s);
    s.lampOn().pick(5).slide(s.thumb(5), grip - Vec2{0.0f, 120.0f}, 0.3).dump("before.json");
    const double gripAt = s.now();
    // The puller stops on the piece: a quarter of a second at rest grips it.
    s.move(grip).wait(0.3).dump("gripped.json");
    // The rest of the stroke moves nothing; its end returns nothing.
    s.slide(grip, grip + Vec2{200.0f, -100.0f}, 0.2)
        .up(grip + Vec2{200.0f, -100.0f})
        .wait(0.6)
        .dump("armed.json");
    // The locked tray: touching thumb 2 picks nothing.
    const double lockedTap = s.now();
    s.tap(s.thumb(2)).wait(0.3).dump("locked.json");
    // At the threshold nothing happens; above it the piece comes out.
    s.tilt(0.0, 0.428, 0.0).wait(0.1).dump("threshold.json");
    const double tiltAt = s.wait(0.1).now();
    s.tilt(0.1, 0.6, 0.7).wait(0.2).dump("jumping.json");
    s.at(tiltAt + 0.5).dump("before_tooth.json");
    s.at(tiltAt + 0.6).dump("tooth.json");
    s.at(tiltAt + 0.65).dump("before_thumb.json");
    s.at(tiltAt + 0.75).dump("thumb.json");
    s.at(tiltAt + 1.5).tilt(0.0, 1.0, 0.0).wait(0.1).dump("fallen.json");
    // A phone: with a sensor the rest of the gripping stroke drags nothing out.
    const GameRun run = s.run("PlayArea3", 1, {"--accelerometer", "yes"});
    ASSERT_RAN(run);

    const Room before(run.dump("before.json"));
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(num(before.held(5), "y"), grip.y - 120.0f);
    EXPECT_EQ((*before.held(5)).value("image", ""), "Scree6_Tool1_2.png");
    EXPECT_EQ(before.visibleRings(), 0);  // the puller has no rings

    const Room gripped(run.dump("gripped.json"));
    EXPECT_EQ((*gripped.held(5)).value("image", ""), "Scree6_Tool1_1.png");
    EXPECT_FLOAT_EQ(num(gripped.held(5), "x"), kGripRest.x);
    EXPECT_FLOAT_EQ(num(gripped.held(5), "y"), kGripRest.y);
    EXPECT_TRUE(visible(gripped.phone()));
    EXPECT_TRUE(visible(gripped.tiltPicture()));
    EXPECT_FLOAT_EQ(num(gripped.child({"Hint_thumb_21.png"}), "scaleY"), 0.0f);  // the bubble closed
    // Picked: weird; gripped: pain, straight away.
    EXPECT_EQ(voices(run, gripAt), (std::vector<std::string>{"char_expr7.mp3"}));
    const json* patient = tc::test::findType(gripped.dump, "Skeleton");
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ((*patient).value("animation", ""), "Pain_Step_1");

    const Room armed(run.dump("armed.json"));
    EXPECT_FLOAT_EQ(num(armed.held(5), "x"), kGripRest.x);
    EXPECT_FLOAT_EQ(num(armed.held(5), "y"), kGripRest.y);
    EXPECT_TRUE(visible(armed.held(5)));
    EXPECT_FALSE(visible(armed.thumb(5)));
    EXPECT_TRUE(visible(armed.phone()));
    const json* pained = tc::test::findType(armed.dump, "Skeleton");
    EXPECT_EQ((*pained).value("animation", ""), "Pain_Step_2");  // no idle at the stroke's end

    const Room locked(run.dump("locked.json"));
    EXPECT_TRUE(visible(locked.thumb(2)));
    EXPECT_FALSE(visible(locked.held(2)));
    EXPECT_TRUE(effectsFrom(run, lockedTap, tiltAt).empty());

    const Room threshold(run.dump("threshold.json"));
    EXPECT_TRUE(visible(threshold.phone()));
    EXPECT_FLOAT_EQ(num(threshold.dirt(4), "y"), s.piece(4).y);

    const Room jumping(run.dump("jumping.json"));
    EXPECT_FALSE(visible(jumping.phone()));
    EXPECT_FALSE(visible(jumping.tiltPicture()));
    EXPECT_GT(num(jumping.dirt(4), "y"), s.piece(4).y + 1.0f);  // up in its jump
    EXPECT_TRUE(visible(jumping.mark(5)));
    EXPECT_EQ(tag(jumping.mark(5)), 1);
    EXPECT_FALSE(visible(jumping.upperTooth(5)));

    EXPECT_FALSE(visible(Room(run.dump("before_tooth.json")).upperTooth(5)));
    const Room tooth(run.dump("tooth.json"));
    EXPECT_TRUE(visible(tooth.upperTooth(5)));
    EXPECT_TRUE(visible(tooth.dirt(4)));  // still on its way down
    EXPECT_LT(num(tooth.dirt(4), "y"), s.piece(4).y);
    EXPECT_FALSE(visible(Room(run.dump("before_thumb.json")).thumb(5)));
    const Room thumb(run.dump("thumb.json"));
    EXPECT_TRUE(visible(thumb.thumb(5)));
    EXPECT_FALSE(visible(thumb.held(5)));
    const json* idle = tc::test::findType(thumb.dump, "Skeleton");
    EXPECT_EQ((*idle)["animation"], nullptr);  // idling on track 1; track 0 is clear

    const Room fallen(run.dump("fallen.json"));
    EXPECT_FALSE(visible(fallen.dirt(4)));
    EXPECT_FLOAT_EQ(num(fallen.dirt(4), "y"), -300.0f);
    EXPECT_TRUE(visible(fallen.upperTooth(5)));
    EXPECT_FALSE(visible(fallen.phone()));
    // The puller landed on its thumb's place.
    EXPECT_FLOAT_EQ(num(fallen.held(5), "x"), kPullerThumb.x);
    EXPECT_FLOAT_EQ(num(fallen.held(5), "y"), kPullerThumb.y);
}

TEST(Room3, AfterThePullThePullerFindsNothingToGrip) {
    REQUIRE_THUMBS(5);
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 grip = gripFinger(s);
    s.lampOn().pick(5).slide(s.thumb(5), grip, 0.3).up(grip).wait(0.2).tilt(0, 1, 0).wait(2.0);
    const double again = s.now();
    s.pick(5).wait(0.1).dump("picked.json").slide(s.thumb(5), grip, 0.3).wait(0.1).dump("again.json");
    s.up(grip).wait(0.6).dump("back.json");
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    const Room picked(run.dump("picked.json"));
    ASSERT_TRUE(picked.ok());
    EXPECT_EQ((*picked.held(5)).value("image", ""), "Scree6_Tool1_2.png");  // open jaws again
    const Room r(run.dump("again.json"));
    EXPECT_FALSE(visible(r.phone()));
    EXPECT_NEAR(num(r.held(5), "x"), grip.x, 0.01);
    EXPECT_NEAR(num(r.held(5), "y"), grip.y, 0.01);
    EXPECT_EQ(voices(run, again), (std::vector<std::string>{"char_expr9.mp3"}));  // only the pick
    EXPECT_TRUE(visible(Room(run.dump("back.json")).thumb(5)));
}

TEST(Room3, APulledPieceCannotBeGrippedAgainWhileItFalls) {
    // The puller's thumb is back 0.7 s after the tilt, but the piece, pulled from (371.52, 624.01),
    // jumps for 0.4 s and falls to y -300 in 0.8 s more. The puller brought onto it as it falls
    // finds nothing: no hints, no lock, no pain, the jaws open and following the finger.
    REQUIRE_THUMBS(5);
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 loose{371.52f, 624.01f}, tip{15.0f, 165.0f};
    s.lampOn().pick(5).slide(s.thumb(5), loose - tip, 0.3).up(loose - tip).wait(0.2);
    const double tilted = s.now();
    s.tilt(0, 1, 0).at(tilted + 0.72).pick(5);
    Vec2 finger;
    for (const double t : {0.75, 0.8, 0.85}) {
        const float y = loose.y + (-300.0f - loose.y) * static_cast<float>((t - 0.4) / 0.8);
        finger = Vec2{loose.x, y} - tip;
        s.at(tilted + t).move(finger);
    }
    s.wait(0.05).dump("falling.json");
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    const Room r(run.dump("falling.json"));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(visible(r.dirt(4)));  // still on its way down
    EXPECT_FALSE(visible(r.phone()));
    EXPECT_FALSE(visible(r.tiltPicture()));
    EXPECT_EQ(image(r.held(5)), "Scree6_Tool1_2.png");
    EXPECT_NEAR(num(r.held(5), "x"), finger.x, 0.01);
    EXPECT_NEAR(num(r.held(5), "y"), finger.y, 0.01);
    EXPECT_EQ(voices(run, tilted + 0.7), (std::vector<std::string>{"char_expr9.mp3"}));  // only the pick
}

// On a device without an accelerometer (the driver's default) the tilt hints show the arrow
// keys beside the phone; the up arrow pulls the piece out (the others do not), and so does the
// puller dragged more than 80 units further from the piece than the finger started, in the
// stroke that gripped or in a later one begun on the puller. With a sensor none of that is there.
TEST(Room3, WithoutASensorTheUpArrowOrADragOfThePullerPullsThePieceOut) {
    REQUIRE_THUMBS(5);
    const Vec2 loose{371.52f, 624.01f}, grip = loose - Vec2{15.0f, 165.0f}, rest{372.05f, 451.76f};
    struct Case {
        const char* name;
        bool sensor;
        int way;  // 0 the arrows, 1 a drag in the gripping stroke, 2 a drag begun on the puller
    };
    for (const Case& c : {Case{"arrows", false, 0}, Case{"drag", false, 1}, Case{"drag again", false, 2},
                          Case{"sensor arrows", true, 0}, Case{"sensor drag", true, 2}}) {
        SCOPED_TRACE(c.name);
        RoomScript s(kTable, kNormal, kPieces);
        // Straight onto the piece: the grip happens with the finger at `grip`.
        s.lampOn().pick(5).wait(0.1).move(grip);
        if (c.way == 1) {
            s.wait(0.3);  // at rest on the piece: it grips
            // 60 units down and 60 sideways stay within reach; 100 down pulls.
            s.slide(grip, grip - Vec2{0.0f, 60.0f}, 0.2)
                .slide(grip - Vec2{0.0f, 60.0f}, grip + Vec2{60.0f, 0.0f}, 0.2);
            s.wait(0.05).dump("short.json").slide(grip + Vec2{60.0f, 0.0f}, grip - Vec2{0.0f, 100.0f}, 0.2);
            s.up(grip - Vec2{0.0f, 100.0f});
        } else {
            s.up(grip).wait(0.1).dump("armed.json");
        }
        if (c.way == 0) {
            s.key("left").key("right").key("down").wait(0.1).dump("short.json").key("up");
        } else if (c.way == 2) {
            // A drag that does not begin on the puller does nothing; one that does pulls.
            s.down({600.0f, 700.0f}).slide({600.0f, 700.0f}, {600.0f, 450.0f}, 0.2).up({600.0f, 450.0f});
            s.wait(0.05).dump("short.json").down(rest).slide(rest, rest - Vec2{0.0f, 130.0f}, 0.3);
            s.up(rest - Vec2{0.0f, 130.0f});
        }
        s.wait(0.1).dump("after.json");
        const GameRun run = c.sensor ? s.run("PlayArea3", 1, {"--accelerometer", "yes"}) : s.run("PlayArea3");
        ASSERT_RAN(run);
        if (c.way != 1) {
            const Room armed(run.dump("armed.json"));
            ASSERT_TRUE(armed.ok());
            EXPECT_TRUE(visible(armed.phone()));
            if (c.sensor)
                EXPECT_EQ(armed.keys(), nullptr);
            else
                EXPECT_TRUE(visible(armed.keys()));
            EXPECT_EQ(actions(armed.keys()), c.sensor ? -1 : 1);  // the up key pressed and let go
        }
        if (!c.sensor) {
            const Room waiting(run.dump("short.json"));
            EXPECT_TRUE(visible(waiting.phone()));
            EXPECT_TRUE(visible(waiting.keys()));
            EXPECT_FLOAT_EQ(num(waiting.dirt(4), "y"), loose.y);
        }
        const Room after(run.dump("after.json"));
        EXPECT_NE(visible(after.phone()), !c.sensor);
        EXPECT_EQ(visible(after.keys()), false);
        EXPECT_EQ(actions(after.dirt(4)), c.sensor ? 0 : 1) << "the piece jumps and falls";
        EXPECT_EQ(tag(after.mark(5)), c.sensor ? -1 : 1);
    }
}

TEST(Room3, WhileTheTiltIsAwaitedTheNextButtonAndTheBackKeyStillWork) {
    REQUIRE_THUMBS(5);
    for (const bool backKey : {false, true}) {
        RoomScript s(kTable, kNormal, kPieces);
        const Vec2 grip = gripFinger(s);
        s.lampOn().pick(5).slide(s.thumb(5), grip, 0.3).up(grip).wait(0.2);
        if (backKey) {
            s.back().wait(0.2);
        } else {
            s.tap({720.0f, 970.0f}).wait(0.5).dump("finishing.json");
            const Vec2 brush = RoomScript::toothbrush();
            const Vec2 mouth = RoomScript::brushInMouth();
            s.down(brush).slide(brush, mouth, 0.4).wait(0.3);
        }
        const GameRun run = s.run("PlayArea3");
        ASSERT_RAN(run);
        ASSERT_FALSE(run.scenes().empty());
        EXPECT_EQ(run.scenes().back(), backKey ? "LevelScreen" : "Find_View");
        if (!backKey) {
            const Room f(run.dump("finishing.json"));
            ASSERT_TRUE(f.ok());
            EXPECT_FLOAT_EQ(num(f.thumb(3), "scaleX"), 0.0f);
            EXPECT_FLOAT_EQ(num(f.child({"Latst_Tool.png"}), "x"), 210.0f);
        } else {
            // Rooms 2 to 6 ask for the ad before stopping the effects.
            std::vector<std::string> order;
            for (const json& e : run.events) {
                const std::string ev = e.value("ev", "");
                if (ev == "host") order.push_back("host " + e.value("method", ""));
                if (ev == "effects_stop_all") order.push_back(ev);
            }
            ASSERT_GE(order.size(), 2u);
            EXPECT_EQ(order[0], "host showFullAd");
            EXPECT_EQ(order[1], "effects_stop_all");
        }
    }
}

TEST(Room3, EachGelSpotIsDoneAtTheFirstTouchAndItsGelFadesOutSevenSecondsLater) {
    REQUIRE_THUMBS(3);
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn().pick(3).wait(0.1).dump("picked.json");
    const double first = s.now();
    s.move(s.fingerFor(3, s.piece(2))).dump("one.json");
    s.slide(s.fingerFor(3, s.piece(2)), s.fingerFor(3, s.piece(3)), 0.3);
    const double second = s.now();
    s.dump("two.json").up(s.fingerFor(3, s.piece(3)));
    s.at(first + 4.9).dump("gel_5s.json");
    s.at(first + 6.0).dump("gel_6s.json");
    s.at(second + 7.1).dump("gel_7s.json");
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    const Room picked(run.dump("picked.json"));
    ASSERT_TRUE(picked.ok());
    EXPECT_EQ(picked.visibleRings(), 2);
    const Room one(run.dump("one.json"));
    EXPECT_FALSE(visible(one.dirt(2)));
    EXPECT_EQ(tag(one.dirt(2)), 1);
    EXPECT_EQ(num(one.dirt(2), "opacity"), 255);  // laid, not worn
    EXPECT_TRUE(visible(one.dirt(3)));
    EXPECT_TRUE(visible(one.gelSpot('B')));
    EXPECT_FALSE(visible(one.gelSpot('A')));
    EXPECT_FALSE(visible(one.mark(3)));
    EXPECT_EQ(one.visibleRings(), 1);
    EXPECT_EQ(effectsFrom(run, first, first + 0.01),
              (std::vector<std::string>{"char_expr8.mp3", "sc3_kremica.mp3"}));  // sad at the contact
    const Room two(run.dump("two.json"));
    EXPECT_FALSE(visible(two.dirt(3)));
    EXPECT_TRUE(visible(two.gelSpot('A')));
    EXPECT_TRUE(visible(two.mark(3)));
    EXPECT_EQ(tag(two.mark(3)), 1);
    EXPECT_EQ(countEffect(run, "sc3_kremica.mp3"), 2);
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 0);  // no sparkle, no burst
    EXPECT_TRUE(two.particleNodes("Clean.plist").empty());
    EXPECT_EQ(voices(run, first), (std::vector<std::string>{"char_expr8.mp3"}));  // one contact reaction
    EXPECT_EQ(num(Room(run.dump("gel_5s.json")).gelSpot('B'), "opacity"), 255);
    const float fading = num(Room(run.dump("gel_6s.json")).gelSpot('B'), "opacity");
    EXPECT_GT(fading, 100.0f);
    EXPECT_LT(fading, 220.0f);
    const Room gone(run.dump("gel_7s.json"));
    EXPECT_EQ(num(gone.gelSpot('A'), "opacity"), 0);
    EXPECT_EQ(num(gone.gelSpot('B'), "opacity"), 0);
}

TEST(Room3, TheFoamToolHumsOverItsPiecesEvenCleanBurstsOnceASecondAndWearsThemAway) {
    REQUIRE_THUMBS(4);
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 on5 = s.fingerFor(4, s.piece(5));
    const Vec2 away = s.fingerFor(4, {700.0f, 900.0f});
    s.lampOn().pick(4).move(away).move(on5);
    const double humStart = s.now();
    s.wait(0.5).move(on5).dump("half_second.json").wait(0.6).move(on5).dump("second.json");
    s.moves(on5, 220).dump("worn.json");
    s.moves(on5, 3).dump("clean.json");
    s.wait(1.0 / 60.0).move(away);
    const double humStop = s.now();
    s.wait(0.1).move(on5);  // over the clean piece: the hum again
    const double humAgain = s.now();
    s.wait(0.1).up(on5).wait(0.6);
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    const Room half(run.dump("half_second.json"));
    ASSERT_TRUE(half.ok());
    EXPECT_EQ(half.particleNodes("effect_yayi_paomo1.plist").size(), 1u);
    EXPECT_EQ(actions(half.dirt(5)), 1);  // its foam clock
    EXPECT_EQ(Room(run.dump("second.json")).particleNodes("effect_yayi_paomo1.plist").size(), 2u);
    const Room worn(run.dump("worn.json"));
    // 1 + 1 + 1 + 220 = 223 moves with contact: 32 left.
    EXPECT_EQ(num(worn.dirt(5), "opacity"), 32);
    const Room clean(run.dump("clean.json"));
    EXPECT_FALSE(visible(clean.dirt(5)));
    EXPECT_EQ(tag(clean.dirt(5)), 1);
    EXPECT_FALSE(visible(clean.mark(4)));  // one of four
    const auto hum = loopTimeline(run, "Tool2.mp3");
    ASSERT_GE(hum.size(), 3u);
    EXPECT_NEAR(hum[0].second, humStart, 0.02);
    EXPECT_EQ(hum[1].first, "stop");
    EXPECT_NEAR(hum[1].second, humStop, 0.02);
    EXPECT_EQ(hum[2].first, "start");
    EXPECT_NEAR(hum[2].second, humAgain, 0.02);
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 1);  // the piece worn away
}

TEST(Room3, DryerAndVacuumStopRisingAtTheirLimitsTheVacuumsTipDoesNot) {
    REQUIRE_THUMBS(6);
    for (const RoomLayout& layout : {kNormal, kTall}) {
        RoomScript s(kTable, layout, kPieces);
        const float low = 500.0f, high = 1010.0f;
        s.lampOn()
            .pick(6)
            .move({300.0f, low})
            .move({350.0f, high})
            .move({400.0f, high + 5.0f})
            .dump("dryer.json");
        s.up({400.0f, high}).wait(0.8);
        s.pick(7).move({500.0f, low}).move({520.0f, high}).dump("vacuum.json").up({520.0f, high});
        const GameRun run = s.run("PlayArea3");
        ASSERT_RAN(run);
        const Room dryer(run.dump("dryer.json"));
        ASSERT_TRUE(dryer.ok());
        EXPECT_NEAR(num(dryer.held(6), "x"), 400.0f, 0.05) << layout.size();
        EXPECT_NEAR(num(dryer.held(6), "y"), low, 0.05) << layout.size();
        EXPECT_NEAR(num(dryer.tip(), "x"), 225.0f, 0.05);
        EXPECT_NEAR(num(dryer.tip(), "y"), low + 103.0f, 0.05) << layout.size();
        const Room vacuum(run.dump("vacuum.json"));
        EXPECT_NEAR(num(vacuum.held(7), "y"), low, 0.05) << layout.size();
        EXPECT_NEAR(num(vacuum.tip(), "x"), 390.0f, 0.05);
        EXPECT_NEAR(num(vacuum.tip(), "y"), high + 200.0f, 0.1) << layout.size();
    }
    // Between the limits of the two layouts (753 tall, 920 normal) only the tall layout stops.
    for (const RoomLayout& layout : {kNormal, kTall}) {
        RoomScript s(kTable, layout, kPieces);
        s.lampOn().pick(6).move({300.0f, 500.0f}).move({300.0f, 850.0f}).dump("dryer.json");
        const GameRun run = s.run("PlayArea3");
        ASSERT_RAN(run);
        EXPECT_NEAR(num(Room(run.dump("dryer.json")).held(6), "y"), layout.tall() ? 500.0f : 850.0f, 0.05)
            << layout.size();
    }
}

TEST(Room3, ThePatientReactsToAContactOncePerVisitButToEveryPick) {
    REQUIRE_THUMBS(2, 3, 6);
    RoomScript s(kTable, kNormal, kPieces);
    // Shower (pain at the pick), drill on its stain (weird at the pick, pain at the contact),
    // gel on a spot (sad at the pick, no contact reaction any more), dryer on the film (weird),
    // the vacuum over the water (no pick reaction, no contact reaction).
    s.lampOn().pick(1).wait(0.1).up(s.thumb(1)).wait(0.6);
    s.pick(2).slide(s.thumb(2), s.fingerFor(2, s.piece(1)), 0.2).moves(s.fingerFor(2, s.piece(1)), 5);
    s.up(s.fingerFor(2, s.piece(1))).wait(0.8);
    s.pick(2).slide(s.thumb(2), s.fingerFor(2, s.piece(1)), 0.2).up(s.fingerFor(2, s.piece(1))).wait(0.8);
    s.pick(3).slide(s.thumb(3), s.fingerFor(3, s.piece(2)), 0.2).up(s.fingerFor(3, s.piece(2))).wait(0.8);
    s.pick(6).slide(s.thumb(6), s.fingerFor(6, s.piece(9)), 0.2).moves(s.fingerFor(6, s.piece(9)), 3);
    s.up(s.fingerFor(6, s.piece(9))).wait(0.8);
    const double vacuum = s.now();
    s.pick(7).slide(s.thumb(7), s.fingerFor(7, RoomScript::water()), 0.2).wait(0.2).dump("vacuum.json");
    s.up(s.fingerFor(7, RoomScript::water())).wait(0.8);
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    EXPECT_EQ(voices(run), (std::vector<std::string>{"char_expr7.mp3", "char_expr9.mp3", "char_expr7.mp3",
                                                     "char_expr9.mp3", "char_expr8.mp3", "char_expr9.mp3"}));
    EXPECT_TRUE(voices(run, vacuum).empty());
    EXPECT_EQ(countEffect(run, "Sfxlab_hair dryer.mp3"), 1);
    EXPECT_EQ(countEffect(run, "Tool12.mp3"), 2);
}

TEST(Room3, CompletesWithoutTheShowerAndTheVacuum) {
    REQUIRE_THUMBS(2, 3, 4, 5, 6);
    RoomScript s(kTable, kNormal, kPieces);
    auto wear = [&](int n, std::initializer_list<int> pieces) {
        s.pick(n);
        for (int i : pieces) s.move(s.fingerFor(n, s.piece(i))).moves(s.fingerFor(n, s.piece(i)), 225);
        s.up(s.fingerFor(n, s.piece(*(pieces.end() - 1)))).wait(1.0);
    };
    s.lampOn();
    wear(2, {1});
    s.pick(3)
        .move(s.fingerFor(3, s.piece(2)))
        .move(s.fingerFor(3, s.piece(3)))
        .up(s.fingerFor(3, s.piece(3)));
    s.wait(1.0);
    wear(4, {5, 6, 7, 8});
    s.dump("four.json");
    wear(6, {9});
    s.dump("five.json");
    s.pick(5).move(gripFinger(s)).up(gripFinger(s)).wait(0.2).tilt(0.0, 0.5, 0.8).wait(0.1).dump("six.json");
    s.wait(1.0).dump("later.json");
    // Left alone once complete, the room points the hand at the pulsing next button.
    s.wait(4.5).dump("idle.json");
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    const Room idle(run.dump("idle.json"));
    const json* hand = idle.child("Inidication_hand.png");
    ASSERT_TRUE(visible(hand));
    // Its fingertip (43 left of and 48 above it) on the next button at (720, 970).
    EXPECT_LT(Vec2(num(hand, "x") - 43.0f, num(hand, "y") + 48.0f).distance({720.0f, 970.0f}), 30.0f);
    const Room four(run.dump("four.json"));
    ASSERT_TRUE(four.ok());
    for (int n = 2; n <= 4; ++n) EXPECT_EQ(tag(four.mark(n)), 1) << n;
    const Room five(run.dump("five.json"));
    EXPECT_EQ(tag(five.mark(6)), 1);
    EXPECT_EQ(actions(five.next()), 0);  // the pulled tooth is still to come
    EXPECT_TRUE(five.particleNodes("view_complet.plist").empty());
    const Room six(run.dump("six.json"));
    EXPECT_EQ(actions(six.next()), 1);
    EXPECT_EQ(six.particleNodes("view_complet.plist").size(), 1u);
    // Announced once: the tool coming back later adds no second burst of stars.
    EXPECT_EQ(Room(run.dump("later.json")).particleNodes("view_complet.plist").size(), 1u);
    EXPECT_EQ(countEffect(run, "Sfxlab_shower.mp3"), 0);
    EXPECT_EQ(countEffect(run, "vakuumCleaner.mp3"), 0);
}

TEST(Room3, WithoutItsPicturesTouchesAreSurvivedEachMissingPictureIsReportedOnceAndBackLeaves) {
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn().tap({250.0f, 230.0f}).slide({250.0f, 230.0f}, {400.0f, 500.0f}, 0.3).up({400.0f, 500.0f});
    s.tilt(0, 1, 0).finishAndLeave("room.json");
    expectLeftWithoutAssets(s.runWithoutAssets("PlayArea3"), "PlayArea3", kTable,
                            {"Screen3_Dust4.png", "Hint_Phone.png", "Hint_Keys1.png"});
}

// The whole room by script: the lamp, every tool on its dirt, the grip and the tilt, the check
// marks, the pulse of the next button and the stars, the toothbrush and the germ hunt;
// screenshots of each tool at work.
void playRoom3(const RoomLayout& layout) {
    RoomScript s(kTable, layout, kPieces);
    s.screenshot("0_dark.png").lampOn().screenshot("1_lit.png");
    auto wear = [&](int n, std::initializer_list<int> pieces, const std::string& shot) {
        s.pick(n);
        Vec2 last = s.thumb(n);
        for (int i : pieces) {
            const Vec2 f = s.fingerFor(n, s.piece(i));
            s.slide(last, f, 0.2).moves(f, 100).wait(0.1).screenshot(shot + std::to_string(i) + ".png");
            s.moves(f, 125).wait(1.0 / 60.0).move(f);
            last = f;
        }
        s.wait(0.1).up(last).wait(0.9);
    };
    s.workWater(1, {20.0f, 0.0f}, "2_shower.png", 0.9);
    wear(2, {1}, "3_drill_");
    s.pick(3).slide(s.thumb(3), s.fingerFor(3, s.piece(2)), 0.3).wait(0.1).screenshot("4_gel_2.png");
    s.slide(s.fingerFor(3, s.piece(2)), s.fingerFor(3, s.piece(3)), 0.4).wait(0.1).screenshot("4_gel_3.png");
    s.up(s.fingerFor(3, s.piece(3))).wait(0.9);
    wear(4, {5, 6, 7, 8}, "5_foam_");
    const Vec2 grip = gripFinger(s);
    s.pick(5).slide(s.thumb(5), grip, 0.4).up(grip).wait(0.5).screenshot("6_tilt_hint.png");
    s.tilt(0.0, 0.8, 0.6).wait(0.3).screenshot("7_pulling.png").wait(1.0);
    s.dump("before_last.json");
    wear(6, {9}, "8_dryer_");
    s.dump("complete.json").screenshot("9_complete.png");
    s.workWater(7, {-20.0f, 0.0f}, "10_vacuum.png", 0.9);
    s.dump("drained.json");
    s.tap({720.0f, 970.0f + layout.iphonePos()}).wait(0.6).screenshot("11_finishing.png");
    s.brushIntoMouth("12_toothbrush.png", "13_germ_hunt.png");
    const GameRun run = s.run("PlayArea3");
    ASSERT_RAN(run);
    std::printf("room 3 at %s played in %s\n", layout.size().c_str(), run.dir.c_str());

    const Room before(run.dump("before_last.json"));
    ASSERT_TRUE(before.ok());
    expectOneToolLeft(before, {2, 3, 4, 5}, 6);
    EXPECT_TRUE(before.particleNodes("view_complet.plist").empty());
    // After the pull the puller flew to where its thumb is seen (the tray is lower when tall).
    const Vec2 home = kPullerThumb + Vec2{0.0f, layout.tall() ? -170.0f : 0.0f};
    EXPECT_NEAR(num(before.held(5), "x"), home.x, 0.01);
    EXPECT_NEAR(num(before.held(5), "y"), home.y, 0.01) << layout.size();
    EXPECT_TRUE(visible(before.thumb(5)));

    const Room complete(run.dump("complete.json"));
    for (int i = 1; i <= 9; ++i) EXPECT_FALSE(visible(complete.dirt(i))) << i;
    expectMarksSetAndNextPulsing(complete, 2, 6);
    EXPECT_TRUE(visible(complete.upperTooth(5)));
    const auto stars = complete.particleNodes("view_complet.plist");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_FLOAT_EQ(num(stars[0], "x"), 384.0f);
    EXPECT_FLOAT_EQ(num(stars[0], "y"), 200.0f);
    EXPECT_NEAR(num(Room(run.dump("drained.json")).water(), "scaleX"), 0.0f, 1e-4);
    // Six pieces worn away sparkle; the gel spots and the pulled tooth do not.
    EXPECT_EQ(countEffect(run, "object_tap_sparkle.mp3"), 6);
    EXPECT_EQ(countEffect(run, "sc3_kremica.mp3"), 2);
    expectEndsIn(run, "Find_View");
}

TEST(Room3, PlaysFromTheLampToTheGermHunt) {
    REQUIRE_THUMBS(2, 3, 4, 5, 6);
    playRoom3(kNormal);
}
TEST(Room3, PlaysFromTheLampToTheGermHuntInTheTallLayout) {
    REQUIRE_THUMBS(2, 3, 4, 5, 6);
    playRoom3(kTall);
}
