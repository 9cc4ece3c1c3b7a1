// Treatment room 5 played through the headless driver: the syringe placed on a swelling, waiting
// with the tray locked, tapped to inject and flying home by itself; the plucker carrying bits
// onto the plate (or back into the mouth when the finger lifts too early); the gel done at a
// touch and fading later; the ice stick's hum; the spray's height limit; and the whole room from
// the lamp to the germ hunt in the normal and the tall layout, with screenshots of each tool.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PlayArea5.h"
#include "RoomDump.h"
#include "RoomScript.h"

using eng::Vec2;
using namespace tc::test;

namespace {

const RoomLayout kNormal{768, 1024};
const RoomLayout kTall{640, 1136};
// Where the room's design puts its dirt, piece 1 first (what the tools are aimed at).
const std::vector<Vec2> kPieces = {
    {384.5f, 556.09f},  {546.73f, 539.12f}, {485.83f, 555.09f}, {219.77f, 540.12f}, {285.66f, 558.09f},
    {285.16f, 451.76f}, {415.45f, 450.27f}, {371.02f, 620.99f}, {513.79f, 481.71f}, {234.75f, 597.02f},
};
// Where the syringe waits on swelling 4 or 5, its thumb, where the plate slides in, and where
// the first bit lies on it (plate space).
Vec2 syringeSpot(int piece) {
    return piece == 4 ? Vec2{219.77f, 352.76f} : Vec2{287.66f, 375.23f};
}
const Vec2 kSyringeThumb{131.91f, 250.68f}, kPlateIn{104.96f, 379.72f}, kPlatePiece7{128.57f, 64.48f};
const RoomTable& kTable = PlayArea5::roomTable();

std::string dustName(int i) {
    return "Screen5_Dust" + std::to_string(i) + ".png";
}

// Room 5 as a dump shows it.
struct Room : RoomDump {
    explicit Room(json d) : RoomDump(std::move(d), "PlayArea5", kTable) {}
    // Thumb n while it shows its own picture.
    const json* thumb(int n) const { return thumbShowing(n); }
    // The plucker shows its open or its holding picture; the others their held picture only.
    const json* held(int n) const {
        const RoomTool& t = kTable.tool[n - 1];
        return child({t.heldImage, n == 6 ? "Scree5_Tool3_2.png" : t.heldImage});
    }
    // A child of node showing this picture.
    static const json* part(const json* node, const std::string& image) {
        if (!node) return nullptr;
        for (const json& c : (*node)["children"])
            if (c.value("image", "") == image) return &c;
        return nullptr;
    }
    const json* plate() const { return child("Player5_Plate.png"); }
    const json* hand() const { return child("Inidication_hand.png"); }
    const json* platePiece(int i) const { return part(plate(), dustName(i)); }
    const json* carried() const {
        const json* plucker = held(6);
        if (!plucker) return nullptr;
        for (const json& c : (*plucker)["children"])
            if (c.value("image", "").rfind("Screen5_Dust", 0) == 0) return &c;
        return nullptr;
    }
    const json* gel(int piece) const { return child({"UseTool_2.png"}, piece == 3 ? 0 : 1); }
    const json* bubble() const {
        for (const json& c : (*layer)["children"])
            if (c.value("image", "").rfind("Hint_thumb_", 0) == 0) return &c;
        return nullptr;
    }
};

Vec2 at(const json* n) {
    return {num(n, "x"), num(n, "y")};
}

// Start and stop times of every run of one looping sound.
std::vector<std::pair<double, double>> loops(const GameRun& run, const std::string& file) {
    std::vector<std::pair<double, double>> out;
    std::vector<unsigned> ids;
    for (const json& e : run.events) {
        const std::string ev = e.value("ev", "");
        if (ev == "effect" && e.value("file", "") == file) {
            ids.push_back(e["id"].get<unsigned>());
            out.emplace_back(e["t"].get<double>(), -1.0);
        } else if (ev == "effect_stop") {
            for (size_t k = 0; k < ids.size(); ++k)
                if (ids[k] == e["id"].get<unsigned>() && out[k].second < 0)
                    out[k].second = e["t"].get<double>();
        } else if (ev == "effects_stop_all") {
            for (auto& o : out)
                if (o.second < 0) o.second = e["t"].get<double>();
        }
    }
    return out;
}

// Where the player taps a syringe waiting on swelling i: the middle of its barrel.
Vec2 syringeBody(int i) {
    return syringeSpot(i) + Vec2{0.0f, 60.0f};
}
// The finger that puts the plucker's tip on the middle of the slid-in plate.
Vec2 onPlate() {
    return kPlateIn - kTable.tool[5].tipOffset;
}
// The syringe's flight home from swelling i, in seconds (1000 units per second).
double flightFrom(int i, const RoomLayout& layout) {
    const Vec2 thumb = kSyringeThumb + Vec2{0.0f, layout.tall() ? -170.0f : 0.0f};
    return static_cast<double>(syringeSpot(i).distance(thumb)) / 1000.0;
}

}  // namespace

TEST(Room5, SyringeStaysOnTheSwellingLockingTheTrayUntilItsTapInjectsAndItFliesHome) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 onSwelling = s.fingerFor(2, s.piece(4));
    s.lampOn().pick(2).move(onSwelling).dump("placed.json").up(onSwelling).wait(0.3);
    // Thumbs cannot be picked while the syringe waits, however often they are touched.
    const double locked = s.now();
    for (int n : {1, 3, 4, 6}) s.tap(s.thumb(n)).wait(0.2);
    s.dump("waiting.json");
    const double tapped = s.now();
    s.tap(syringeBody(4)).wait(0.7).dump("injecting.json");
    s.tap(syringeBody(4)).wait(0.1);  // a second tap during the injection does nothing
    s.at(tapped + 1.45 + 0.05).dump("flying.json");
    s.at(tapped + 1.45 + flightFrom(4, kNormal) + 0.1).dump("home.json");
    const double again = s.now();
    // The same swelling needs nothing more; the other one takes the syringe again.
    s.pick(2).move(s.fingerFor(2, s.piece(4))).dump("treated_again.json");
    s.move(s.fingerFor(2, s.piece(5))).up(s.fingerFor(2, s.piece(5))).wait(0.2).dump("second.json");
    const double second = s.now();
    s.tap(syringeBody(5)).wait(1.45 + flightFrom(5, kNormal) + 0.1).dump("done.json");
    const GameRun run = s.run("PlayArea5");
    ASSERT_RAN(run);

    const Room placed(run.dump("placed.json"));
    ASSERT_TRUE(placed.ok());
    EXPECT_EQ(at(placed.held(2)), syringeSpot(4));
    EXPECT_TRUE(visible(placed.held(2)));
    EXPECT_EQ(tag(placed.held(2)), 1);
    EXPECT_EQ(tag(placed.dirt(4)), 1);
    EXPECT_FLOAT_EQ(num(placed.tip(), "y"), -500.0f);
    EXPECT_FLOAT_EQ(num(placed.bubble(), "scaleX"), 0.0f);
    EXPECT_FLOAT_EQ(num(placed.bubble(), "scaleY"), 0.0f);
    EXPECT_EQ(placed.visibleRings(), 0);

    const Room waiting(run.dump("waiting.json"));
    EXPECT_EQ(at(waiting.held(2)), syringeSpot(4));
    EXPECT_FALSE(visible(waiting.thumb(2)));
    for (int n : {1, 3, 4, 6}) {
        EXPECT_TRUE(visible(waiting.thumb(n))) << n;
        EXPECT_FALSE(visible(waiting.held(n))) << n;
    }
    EXPECT_EQ(effectsFrom(run, locked, tapped), std::vector<std::string>{});
    // The first contact hurt: the pick's weird face, then pain with the needle's sound.
    EXPECT_EQ(effectsFrom(run, 0.0, locked),
              (std::vector<std::string>{"tap.mp3", "tap.mp3", "char_expr9.mp3", "char_expr7.mp3",
                                        "sc6_injection.mp3"}));

    // Injecting: the plunger draws back, the medicine fills the barrel, the swelling shrinks.
    const Room injecting(run.dump("injecting.json"));
    const json* syringe = injecting.held(2);
    const json* plunger = Room::part(syringe, "Scree5_Tool2_part1.png");
    const json* dose = Room::part(syringe, "Scree5_Tool2_part3.png");
    ASSERT_NE(plunger, nullptr);
    ASSERT_NE(dose, nullptr);
    EXPECT_EQ(tag(syringe), 0);
    const float w = 110.0f, h = 270.0f;  // the syringe's picture
    const double f = (0.7 - 0.1) / 1.2;  // share of the 1.2 s travel done
    EXPECT_NEAR(num(plunger, "y"), h / 2 - 90.0 * f, 1.6);
    EXPECT_NEAR(num(plunger, "x"), w / 2, 0.01);
    EXPECT_NEAR(num(dose, "y"), h - 50.0 + 50.0 * f, 1.0);
    EXPECT_NEAR(num(dose, "scaleY"), 0.34 + 0.66 * f, 0.02);
    EXPECT_NEAR(num(injecting.dirt(4), "scaleX"), 1.0 - 0.7 / 1.3, 0.02);
    EXPECT_EQ(effectsFrom(run, tapped, tapped + 1.4), std::vector<std::string>{"Injectionshuck.mp3"});

    // 1.45 s after the tap the syringe is on its way home; the thumb waits for it.
    const Room flying(run.dump("flying.json"));
    EXPECT_TRUE(visible(flying.held(2)));
    EXPECT_FALSE(visible(flying.thumb(2)));
    EXPECT_FLOAT_EQ(num(flying.dirt(4), "scaleX"), 0.0f);
    EXPECT_EQ(flying.particleNodes("Clean.plist").size(), 1u);
    EXPECT_EQ(at(flying.particleNodes("Clean.plist")[0]), s.piece(4));
    EXPECT_EQ(effectsFrom(run, tapped + 1.4, tapped + 1.6),
              std::vector<std::string>{"object_tap_sparkle.mp3"});
    EXPECT_FALSE(visible(flying.mark(2)));

    const Room home(run.dump("home.json"));
    EXPECT_FALSE(visible(home.held(2)));
    EXPECT_TRUE(visible(home.thumb(2)));
    EXPECT_EQ(at(home.held(2)), kSyringeThumb);
    const json* plungerHome = Room::part(home.held(2), "Scree5_Tool2_part1.png");
    const json* doseHome = Room::part(home.held(2), "Scree5_Tool2_part3.png");
    EXPECT_EQ(at(plungerHome), (Vec2{w / 2, h / 2}));
    EXPECT_EQ(at(doseHome), (Vec2{w / 2, h - 50.0f}));
    EXPECT_FLOAT_EQ(num(doseHome, "scaleY"), 0.34f);
    EXPECT_FLOAT_EQ(num(doseHome, "scaleX"), 1.0f);
    EXPECT_FALSE(visible(home.mark(2)));
    // The patient winces while the needle is in, and stops with the needle gone.
    const json* wincing = tc::test::findType(waiting.dump, "Skeleton");
    const json* relaxed = tc::test::findType(home.dump, "Skeleton");
    ASSERT_NE(wincing, nullptr);
    ASSERT_NE(relaxed, nullptr);
    EXPECT_EQ((*wincing).value("animation", ""), "Pain_Step_2");
    EXPECT_EQ((*relaxed).value("animation", ""), "Idle");

    // The treated swelling is no target: the syringe follows the finger past it.
    const Room treatedAgain(run.dump("treated_again.json"));
    EXPECT_EQ(tag(treatedAgain.held(2)), 0);
    EXPECT_NE(at(treatedAgain.held(2)), syringeSpot(4));
    const Room secondPlaced(run.dump("second.json"));
    EXPECT_EQ(at(secondPlaced.held(2)), syringeSpot(5));
    EXPECT_EQ(tag(secondPlaced.held(2)), 1);

    const Room done(run.dump("done.json"));
    EXPECT_TRUE(visible(done.mark(2)));
    EXPECT_EQ(tag(done.mark(2)), 1);
    EXPECT_TRUE(visible(done.thumb(2)));
    EXPECT_FLOAT_EQ(num(done.dirt(5), "scaleX"), 0.0f);
    EXPECT_EQ(tag(done.dirt(5)), 1);
    EXPECT_EQ(tc::test::countEffect(run, "Injectionshuck.mp3"), 2);
    EXPECT_EQ(effectsFrom(run, again, second),
              (std::vector<std::string>{"tap.mp3", "char_expr9.mp3", "char_expr7.mp3", "sc6_injection.mp3"}));
}

TEST(Room5, TheWaitingSyringeIsPointedAtByThePulsingHandUntilItsTap) {
    // On each spot the lamp's pointing hand comes back, pulsing as at the lamp, its fingertip on
    // the syringe's barrel just above the plunger: 63 right of and 68 below the syringe's spot.
    const struct {
        int piece;
        Vec2 swelling, spot;
    } spots[] = {{4, {219.77f, 540.12f}, {219.77f, 352.76f}}, {5, {285.66f, 558.09f}, {287.66f, 375.23f}}};
    for (const auto& c : spots) {
        SCOPED_TRACE(c.piece);
        RoomScript s(kTable, kNormal, kPieces);
        const Vec2 finger = c.swelling - Vec2{0.0f, 165.0f};  // the needle's tip on the swelling
        s.lampOn().dump("lit.json").pick(2).move(finger).up(finger).wait(0.3).dump("waiting.json");
        s.tap(c.spot + Vec2{0.0f, 60.0f}).wait(0.2).dump("tapped.json");
        const GameRun run = s.run("PlayArea5");
        ASSERT_RAN(run);
        EXPECT_FALSE(visible(Room(run.dump("lit.json")).hand()));
        const Room waiting(run.dump("waiting.json"));
        ASSERT_TRUE(waiting.ok());
        EXPECT_EQ(tag(waiting.held(2)), 1);
        EXPECT_TRUE(visible(waiting.hand()));
        EXPECT_EQ(actions(waiting.hand()), 1);  // pulsing
        EXPECT_FLOAT_EQ(num(waiting.hand(), "x"), c.spot.x + 63.0f);
        EXPECT_FLOAT_EQ(num(waiting.hand(), "y"), c.spot.y - 68.0f);
        const Room tapped(run.dump("tapped.json"));
        EXPECT_FALSE(visible(tapped.hand()));
        EXPECT_EQ(actions(tapped.hand()), 0);
        EXPECT_EQ(countEffect(run, "Injectionshuck.mp3"), 1);
    }
}

TEST(Room5, ASyringeLetGoAwayFromTheSwellingsFliesHomeAndLocksTheTrayUntilItLands) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 home = kSyringeThumb;
    const Vec2 release = home + Vec2{300.0f, 400.0f};  // 500 units away: a 0.5 s flight
    s.lampOn().pick(2).move(release).up(release).wait(0.2);
    const double during = s.now();
    s.tap(s.thumb(4)).wait(0.1).dump("flying.json");
    s.wait(0.4);
    const double after = s.now();
    s.pick(4).wait(0.1).dump("picked.json");
    const GameRun run = s.run("PlayArea5");
    ASSERT_RAN(run);
    const Room flying(run.dump("flying.json"));
    ASSERT_TRUE(flying.ok());
    EXPECT_TRUE(visible(flying.held(2)));
    EXPECT_NE(tag(flying.held(2)), 1);  // not waiting for a tap
    EXPECT_FALSE(visible(flying.held(4)));
    EXPECT_EQ(effectsFrom(run, during, after), std::vector<std::string>{});
    for (int i : {4, 5}) EXPECT_NE(tag(flying.dirt(i)), 1) << i;
    const Room picked(run.dump("picked.json"));
    EXPECT_FALSE(visible(picked.held(2)));
    EXPECT_TRUE(visible(picked.thumb(2)));
    EXPECT_TRUE(visible(picked.held(4)));
    EXPECT_EQ(effectsFrom(run, after), (std::vector<std::string>{"tap.mp3", "char_expr8.mp3"}));
}

TEST(Room5, WhileTheSyringeWaitsTheNextButtonAndTheBackKeyStillWork) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 onSwelling = s.fingerFor(2, s.piece(5));
    s.lampOn().pick(2).move(onSwelling).up(onSwelling).wait(0.2);
    s.tap({720.0f, 970.0f}).wait(0.5).dump("finishing.json");
    // Still tappable: the injection runs and the syringe flies to where its thumb went.
    // Its thumb went down to y -150: 547 units, 0.55 s.
    s.tap(syringeBody(5)).wait(1.45 + 0.7).dump("after.json");
    const double backAt = s.now();
    s.back().wait(0.2);
    const GameRun run = s.run("PlayArea5");
    ASSERT_RAN(run);
    const Room finishing(run.dump("finishing.json"));
    ASSERT_TRUE(finishing.ok());
    EXPECT_FLOAT_EQ(num(finishing.next(), "scaleX"), 0.0f);
    EXPECT_EQ(at(finishing.child({"Latst_Tool.png"})), (Vec2{210.0f, 330.0f}));
    EXPECT_EQ(at(finishing.held(2)), syringeSpot(5));
    const Room after(run.dump("after.json"));
    EXPECT_FALSE(visible(after.held(2)));
    EXPECT_FLOAT_EQ(num(after.held(2), "y"), -150.0f);
    EXPECT_FLOAT_EQ(num(after.dirt(5), "scaleX"), 0.0f);
    EXPECT_EQ(tc::test::countEffect(run, "Injectionshuck.mp3"), 1);
    // Back: the ad first, then the sounds stop, the tap, patient selection.
    std::vector<std::string> order;
    for (const json& e : run.events) {
        if (e["t"].get<double>() < backAt - 1e-9) continue;
        const std::string ev = e.value("ev", "");
        if (ev == "effect") order.push_back("effect " + e.value("file", ""));
        if (ev == "effects_stop_all") order.push_back(ev);
        if (ev == "host") order.push_back("host " + e.value("method", ""));
        if (ev == "scene") order.push_back("scene " + e.value("name", ""));
    }
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"host showFullAd", "effects_stop_all", "effect tap.mp3",
                                        "scene LevelScreen"}));
}

TEST(Room5, PluckerCarriesBitsToThePlateAndABitLetGoTooEarlyGoesBack) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 on7 = s.fingerFor(6, s.piece(7));
    s.lampOn().pick(6).move(on7).wait(0.2).dump("taken.json");
    // Lifted before the plate: the bit is back in the mouth, the plate gone.
    s.up(on7).wait(0.1).dump("dropped_early.json").wait(0.5);
    const double retake = s.now();
    s.pick(6).move(on7).wait(0.2).move(onPlate()).dump("on_plate.json");
    // In the same stroke the next bit, then the plate shows both.
    s.move(s.fingerFor(6, s.piece(8))).move(onPlate()).dump("two.json").up(onPlate()).wait(0.1);
    s.dump("plate_away.json").wait(0.5);
    s.pick(6).wait(0.1).dump("rings.json");
    s.move(s.fingerFor(6, s.piece(9))).wait(0.2).dump("plate_back.json");
    s.move(onPlate()).move(s.fingerFor(6, s.piece(10))).dump("fourth_taken.json");
    const double fourth = s.now();
    s.move(onPlate()).dump("complete.json");
    // Nothing more to take: the plucker passes over the emptied places.
    s.move(s.fingerFor(6, s.piece(7))).move(onPlate()).dump("after.json").up(onPlate());
    const GameRun run = s.run("PlayArea5");
    ASSERT_RAN(run);

    const Room taken(run.dump("taken.json"));
    ASSERT_TRUE(taken.ok());
    EXPECT_FALSE(visible(taken.dirt(7)));
    EXPECT_EQ(tag(taken.dirt(7)), 1);
    EXPECT_TRUE(visible(taken.carried()));
    EXPECT_EQ((*taken.carried()).value("image", ""), dustName(7));
    EXPECT_EQ((*taken.held(6)).value("image", ""), "Scree5_Tool3_2.png");
    EXPECT_EQ(at(taken.plate()), kPlateIn);  // slid in within 0.1 s

    const Room early(run.dump("dropped_early.json"));
    EXPECT_TRUE(visible(early.dirt(7)));
    EXPECT_EQ(tag(early.dirt(7)), 0);
    EXPECT_EQ(at(early.dirt(7)), s.piece(7));
    EXPECT_FALSE(visible(early.carried()));
    EXPECT_EQ((*early.held(6)).value("image", ""), "Scree5_Tool3_1.png");
    EXPECT_EQ(at(early.plate()), PlayArea5::kPlateAway);
    EXPECT_EQ(tc::test::countEffect(run, "plucker.mp3") >= 2, true);

    const Room onPlateRoom(run.dump("on_plate.json"));
    EXPECT_TRUE(visible(onPlateRoom.platePiece(7)));
    EXPECT_EQ(at(onPlateRoom.platePiece(7)), kPlatePiece7);
    EXPECT_FALSE(visible(onPlateRoom.carried()));
    EXPECT_EQ((*onPlateRoom.held(6)).value("image", ""), "Scree5_Tool3_1.png");
    EXPECT_FALSE(visible(onPlateRoom.dirt(7)));
    // Taken again after the early drop, and laid down: two plucks, one per event.
    EXPECT_EQ(effectsFrom(run, retake),
              std::vector<std::string>({"tap.mp3", "plucker.mp3", "plucker.mp3", "plucker.mp3", "plucker.mp3",
                                        "tap.mp3", "plucker.mp3", "plucker.mp3", "plucker.mp3", "plucker.mp3",
                                        "object_tap_sparkle.mp3"}));

    const Room two(run.dump("two.json"));
    EXPECT_TRUE(visible(two.platePiece(7)));
    EXPECT_TRUE(visible(two.platePiece(8)));
    EXPECT_FALSE(visible(two.platePiece(9)));
    EXPECT_EQ(at(Room(run.dump("plate_away.json")).plate()), PlayArea5::kPlateAway);

    // Picked again: rings on the two bits still in the mouth only.
    const Room rings(run.dump("rings.json"));
    int shown = 0;
    for (const json* r : rings.particleNodes("Ring_Hint.plist"))
        if ((*r)["visible"].get<bool>()) {
            ++shown;
            EXPECT_TRUE(at(r) == s.piece(9) || at(r) == s.piece(10)) << at(r).x << "," << at(r).y;
        }
    EXPECT_EQ(shown, 2);
    // The plate slides in again with what it holds.
    const Room back(run.dump("plate_back.json"));
    EXPECT_TRUE(visible(back.platePiece(7)));
    EXPECT_TRUE(visible(back.platePiece(8)));
    EXPECT_FALSE(visible(back.mark(6)));
    EXPECT_FALSE(visible(Room(run.dump("fourth_taken.json")).mark(6)));

    // The fourth bit on the plate sets the mark, with its burst at the mouth.
    const Room complete(run.dump("complete.json"));
    EXPECT_TRUE(visible(complete.mark(6)));
    EXPECT_EQ(tag(complete.mark(6)), 1);
    for (int i = 7; i <= 10; ++i) EXPECT_TRUE(visible(complete.platePiece(i))) << i;
    ASSERT_EQ(complete.particleNodes("Clean.plist").size(), 1u);
    EXPECT_EQ(at(complete.particleNodes("Clean.plist")[0]), (Vec2{384.0f, 529.97f}));
    EXPECT_EQ(effectsFrom(run, fourth, fourth + 0.01),
              (std::vector<std::string>{"plucker.mp3", "object_tap_sparkle.mp3"}));
    const Room after(run.dump("after.json"));
    EXPECT_EQ(after.particleNodes("Clean.plist").size(), 1u);
    EXPECT_FALSE(visible(after.carried()));
}

TEST(Room5, AFingerLiftedWhileThePlateSlidesInSendsItAwayAllTheSame) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 on9 = s.fingerFor(6, s.piece(9));
    // The take and the lift one frame apart: the plate's 0.1 s slide is still running.
    s.lampOn().pick(6).move(on9).wait(1.0 / 60.0).up(on9).wait(0.3).dump("after.json");
    const GameRun run = s.run("PlayArea5");
    ASSERT_RAN(run);
    const Room after(run.dump("after.json"));
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(at(after.plate()), PlayArea5::kPlateAway);
    EXPECT_EQ(actions(after.plate()), 0);
    EXPECT_TRUE(visible(after.dirt(9)));
    EXPECT_EQ(tc::test::countEffect(run, "plucker.mp3"), 2);  // taken, and back into the mouth
}

TEST(Room5, GelIsDoneAtTheFirstTouchAndFadesWithItsSpotFiveSecondsLater) {
    RoomScript s(kTable, kNormal, kPieces);
    s.lampOn().pick(5).move(s.fingerFor(5, s.piece(2)));
    const double laid = s.now();
    s.wait(0.1).dump("one.json");
    const double laid3 = s.now();
    s.move(s.fingerFor(5, s.piece(3))).wait(0.1).dump("two.json");
    s.move(s.fingerFor(5, s.piece(2))).up(s.fingerFor(5, s.piece(2)));
    const double fadingAt = s.at(laid + 5.0 + 1.0).now();
    s.dump("fading.json");
    s.at(laid + 5.0 + 2.0 + 0.3).dump("gone.json");
    const GameRun run = s.run("PlayArea5");
    ASSERT_RAN(run);

    const Room one(run.dump("one.json"));
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(tag(one.dirt(2)), 1);
    EXPECT_TRUE(visible(one.dirt(2)));
    EXPECT_EQ(num(one.gel(2), "opacity"), 255);  // spot B, on piece 2
    EXPECT_EQ(num(one.gel(3), "opacity"), 0);
    EXPECT_FALSE(visible(one.mark(5)));
    const Room two(run.dump("two.json"));
    EXPECT_EQ(num(two.gel(3), "opacity"), 255);
    EXPECT_TRUE(visible(two.mark(5)));
    EXPECT_EQ(tag(two.mark(5)), 1);
    // The pick's weird face, then sad at the first spot only; the gel's sound at each spot.
    EXPECT_EQ(effectsFrom(run, laid - 0.5),
              (std::vector<std::string>{"tap.mp3", "char_expr9.mp3", "char_expr8.mp3", "sc3_kremica.mp3",
                                        "sc3_kremica.mp3"}));
    const Room fading(run.dump("fading.json"));
    for (int i : {2, 3}) {
        // Half way through its 2 s fade, give or take the frame of the touch.
        const double left = 1.0 - (fadingAt - (i == 2 ? laid : laid3) - 5.0) / 2.0;
        EXPECT_NEAR(num(fading.dirt(i), "opacity"), 255.0 * left, 6.0) << i;
        EXPECT_NEAR(num(fading.gel(i), "opacity"), 255.0 * left, 6.0) << i;
        EXPECT_TRUE(visible(fading.dirt(i))) << i;
    }
    const Room gone(run.dump("gone.json"));
    for (int i : {2, 3}) {
        EXPECT_EQ(num(gone.dirt(i), "opacity"), 0) << i;
        EXPECT_EQ(num(gone.gel(i), "opacity"), 0) << i;
    }
}

TEST(Room5, IceHumsOnlyOverTheHotToothAndStopsTheMomentItIsCooled) {
    RoomScript s(kTable, kNormal, kPieces);
    const Vec2 onHot = s.fingerFor(4, s.piece(6));
    s.lampOn().pick(4).move({600.0f, 700.0f});
    const double over = s.wait(0.1).now();
    s.moves(onHot, 100).wait(0.1).move({600.0f, 700.0f});
    const double off = s.now();
    s.wait(0.1).moves(onHot, 125).wait(0.1);
    const double cooled = s.now();
    s.move(onHot).dump("cooled.json");
    s.moves(onHot, 20).up(onHot);
    const GameRun run = s.run("PlayArea5");
    ASSERT_RAN(run);
    const auto hum = loops(run, "ice_move.mp3");
    ASSERT_EQ(hum.size(), 2u);
    EXPECT_NEAR(hum[0].first, over, 0.02);
    EXPECT_NEAR(hum[0].second, off, 0.02);
    EXPECT_NEAR(hum[1].second, cooled, 0.02);  // stopped by the cooling move, the tool still on it
    const Room c(run.dump("cooled.json"));
    ASSERT_TRUE(c.ok());
    EXPECT_FALSE(visible(c.dirt(6)));
    EXPECT_EQ(tag(c.dirt(6)), 1);
    EXPECT_TRUE(visible(c.mark(4)));
    EXPECT_EQ(c.particleNodes("Clean.plist").size(), 1u);
}

TEST(Room5, SprayKeepsItsHeightAndItsTipsAboveItsLimitInBothLayouts) {
    // The spray follows the finger up to y 800 less Iphone_Pos (800; 633 in the tall layout):
    // a unit below the limit it still rises, a unit above it stops where it was and so does its
    // tip, 260 above; sideways both follow the finger (the tip 35 left of it).
    for (const RoomLayout& layout : {kNormal, kTall}) {
        SCOPED_TRACE(layout.size());
        const float limit = layout.tall() ? 633.0f : 800.0f;
        RoomScript s(kTable, layout, kPieces);
        s.lampOn().pick(3).move({300.0f, 500.0f}).move({320.0f, limit - 1.0f}).dump("below.json");
        s.move({340.0f, limit + 1.0f}).move({380.0f, limit + 150.0f}).dump("above.json");
        const GameRun run = s.run("PlayArea5");
        ASSERT_RAN(run);
        const Room below(run.dump("below.json"));
        ASSERT_TRUE(below.ok());
        EXPECT_NEAR(num(below.held(3), "y"), limit - 1.0f, 0.05);
        EXPECT_NEAR(num(below.tip(), "y"), limit - 1.0f + 260.0f, 0.05);
        const Room above(run.dump("above.json"));
        EXPECT_NEAR(num(above.held(3), "x"), 380.0f, 0.05);
        EXPECT_NEAR(num(above.held(3), "y"), limit - 1.0f, 0.05);
        EXPECT_NEAR(num(above.tip(), "x"), 345.0f, 0.05);
        EXPECT_NEAR(num(above.tip(), "y"), limit - 1.0f + 260.0f, 0.05);
    }
}

// The whole room by script: the lamp, every tool on its dirt, the check marks, the pulse of the
// next button, the toothbrush and the germ hunt; screenshots of each tool at work.
void playRoom5(const RoomLayout& layout) {
    RoomScript s(kTable, layout, kPieces);
    s.dump("start.json").screenshot("00_dark.png").lampOn().screenshot("01_lit.png");
    s.workWater(1, {20.0f, 0.0f}, "02_shower.png", 0.9);
    for (int i : {4, 5}) {
        const Vec2 f = s.fingerFor(2, s.piece(i));
        s.pick(2).move(f).up(f).wait(0.2).screenshot("03_syringe_" + std::to_string(i) + ".png");
        s.tap(syringeBody(i)).wait(0.8).screenshot("04_injecting_" + std::to_string(i) + ".png");
        s.wait(0.65 + flightFrom(i, layout) + 0.2);
    }
    const Vec2 spray = s.fingerFor(3, s.piece(1));
    s.pick(3).move(spray).moves(spray, 120).wait(0.1).screenshot("05_spray.png");
    s.moves(spray, 106).up(spray).wait(0.9);
    const Vec2 ice = s.fingerFor(4, s.piece(6));
    s.pick(4).move(ice).moves(ice, 120).wait(0.1).screenshot("06_ice.png");
    s.moves(ice, 106).up(ice).wait(0.9);
    s.pick(5).move(s.fingerFor(5, s.piece(3))).wait(0.1).move(s.fingerFor(5, s.piece(2)));
    s.wait(0.1).screenshot("07_gel.png").up(s.fingerFor(5, s.piece(2))).wait(0.9);
    s.dump("before_last.json");
    s.pick(6);
    for (int i = 7; i <= 10; ++i) {
        s.move(s.fingerFor(6, s.piece(i))).wait(0.2);
        if (i == 8) s.screenshot("08_plucker.png");
        s.move(onPlate()).wait(0.1);
        if (i == 9) s.screenshot("09_plate.png");
    }
    s.wait(0.2).dump("complete.json").screenshot("10_complete.png").up(onPlate()).wait(0.9);
    s.workWater(7, {-20.0f, 0.0f}, "11_vacuum.png", 0.9);
    s.dump("drained.json").wait(5.0).screenshot("12_gel_gone.png");
    s.tap({720.0f, 970.0f + layout.iphonePos()}).wait(0.6).screenshot("13_finishing.png");
    s.brushIntoMouth("14_toothbrush.png", "15_germ_hunt.png");
    const GameRun run = s.run("PlayArea5");
    ASSERT_RAN(run);
    expectDirtWhereDesigned(Room(run.dump("start.json")), kPieces);
    std::printf("room 5 at %s played in %s\n", layout.size().c_str(), run.dir.c_str());

    const Room before(run.dump("before_last.json"));
    ASSERT_TRUE(before.ok());
    expectOneToolLeft(before, {2, 3, 4, 5}, 6);
    EXPECT_TRUE(before.particleNodes("view_complet.plist").empty());

    const Room complete(run.dump("complete.json"));
    expectMarksSetAndNextPulsing(complete, 2, 6);
    for (int i : {1, 6, 7, 8, 9, 10}) EXPECT_FALSE(visible(complete.dirt(i))) << i;
    for (int i : {4, 5}) EXPECT_FLOAT_EQ(num(complete.dirt(i), "scaleX"), 0.0f) << i;
    ASSERT_EQ(complete.particleNodes("view_complet.plist").size(), 1u);
    EXPECT_EQ(at(complete.particleNodes("view_complet.plist")[0]), (Vec2{384.0f, 200.0f}));
    EXPECT_NEAR(num(Room(run.dump("drained.json")).water(), "scaleX"), 0.0f, 1e-4);
    // One sparkle per injection, the spray's stain, the hot tooth, and the full plate.
    EXPECT_EQ(tc::test::countEffect(run, "object_tap_sparkle.mp3"), 5);
    expectEndsIn(run, "Find_View");
}

TEST(Room5, PlaysFromTheLampToTheGermHunt) {
    playRoom5(kNormal);
}
TEST(Room5, PlaysFromTheLampToTheGermHuntInTheTallLayout) {
    playRoom5(kTall);
}

TEST(Room5, WithoutItsPicturesTouchesAreSurvivedEachMissingPictureIsReportedOnceAndBackLeaves) {
    RoomScript s(kTable, kNormal, kPieces);
    // The tray, the mouth, where the syringe waits for its tap and the plate: nothing to touch.
    s.lampOn().tap({250.0f, 230.0f}).slide({250.0f, 230.0f}, {400.0f, 500.0f}, 0.3).up({400.0f, 500.0f});
    s.tap(syringeSpot(4)).wait(0.3).tap(syringeSpot(5)).wait(0.3).tap({600.0f, 300.0f}).wait(0.2);
    s.finishAndLeave("room.json");
    expectLeftWithoutAssets(
        s.runWithoutAssets("PlayArea5"), "PlayArea5", kTable,
        {"Screen5_Dust4.png", "Player5_Plate.png", "Scree5_Tool2_part1.png", "UseTool_2.png"});
}
