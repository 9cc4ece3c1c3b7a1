// Room 5's pictures against room 5's own table (PlayArea5::roomTable()) and the numbers the room
// moves its parts by: each held tool's working end is painted where the probe sits; the
// syringe's medicine keeps its lower edge on the plunger's rubber from rest to the end of the
// injection and never shows outside the syringe; the bit the plucker holds hangs at its closed
// tips; the check marks sit on the thumbs, which are big enough at the tray's 0.85; the food
// bits lie on the teeth and the sores in the open mouth; the gel spots cover their sores; the
// bits on the plate lie on its dish.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtPicture.h"
#include "PlayArea5.h"
#include "RoomTool.h"

using tc::test::ArtPicture;

namespace {

// A picture placed in the room: centre, scale, rotation (degrees clockwise), anchor.
struct Placed {
    const ArtPicture* pic;
    eng::Vec2 pos;
    float scale = 1.0f;
    float rotation = 0.0f;
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 toRoom(eng::Vec2 p) const {
        const float x = (p.x - anchor.x * pic->w()) * scale, y = (p.y - anchor.y * pic->h()) * scale;
        const float r = eng::degToRad(rotation);
        return {pos.x + x * std::cos(r) + y * std::sin(r), pos.y - x * std::sin(r) + y * std::cos(r)};
    }
    bool covers(eng::Vec2 q) const {
        const float r = eng::degToRad(rotation);
        const float dx = q.x - pos.x, dy = q.y - pos.y;
        const float x = (dx * std::cos(r) - dy * std::sin(r)) / scale + anchor.x * pic->w();
        const float y = (dx * std::sin(r) + dy * std::cos(r)) / scale + anchor.y * pic->h();
        return pic->painted(x, y);
    }
};

class RoomFiveArt : public tc::test::RoomArt {
  protected:
    RoomFiveArt() : RoomArt(PlayArea5::roomTable(), "Scree5_Tool2.png") {}
    ArtPicture load(const std::string& file) {
        ArtPicture p;
        EXPECT_TRUE(p.load(file)) << file;
        return p;
    }
};

// Share of a's painted pixels (placed) over painted pixels of any of the others.
float shareOver(const Placed& a, const std::vector<Placed>& others) {
    int all = 0, over = 0;
    for (const eng::Vec2 p : a.pic->paint()) {
        ++all;
        const eng::Vec2 q = a.toRoom(p);
        over += std::any_of(others.begin(), others.end(), [&](const Placed& o) { return o.covers(q); });
    }
    return all ? static_cast<float>(over) / static_cast<float>(all) : 0.0f;
}

}  // namespace

// The room's own tools touch what they work on with the end drawn at the probe; the gel tube
// (drawn for room 3) and room 1's tools are checked by their own rooms.
TEST_F(RoomFiveArt, HeldToolsWorkWhereTheProbeIs) {
    for (int n : {2, 4}) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.heldImage);
        const ArtPicture p = load(t.heldImage);
        const float tx = p.probe(t).x, ty = p.probe(t).y;
        EXPECT_LT(p.distanceToPaint(tx, ty, 20.0f), 6.0f)
            << "nothing drawn at the probe (" << tx << ", " << ty << ")";
    }
    // The open plucker's two tips stand either side of the probe's centre, inside its 40 x 40 box.
    {
        const RoomTool& t = room.tool[5];
        const ArtPicture p = load(t.heldImage);
        const float tx = p.probe(t).x, ty = p.probe(t).y;
        bool left = false, right = false;
        for (const eng::Vec2 q : p.paint()) {
            if (std::fabs(q.y - ty) > 12.0f || std::fabs(q.x - tx) > 20.0f) continue;
            left |= q.x < tx - 3.0f;
            right |= q.x > tx + 3.0f;
        }
        EXPECT_TRUE(left && right) << "the tips miss the probe (" << tx << ", " << ty << ")";
    }
    // The plucker's second picture replaces the first under the finger: same size, tips there too.
    const ArtPicture open = load("Scree5_Tool3_1.png"), holding = load("Scree5_Tool3_2.png");
    EXPECT_EQ(open.img.width, holding.img.width);
    EXPECT_EQ(open.img.height, holding.img.height);
    const RoomTool& plucker = room.tool[5];
    EXPECT_LT(holding.distanceToPaint(plucker.heldAnchor.x * holding.w(),
                                      plucker.heldAnchor.y * holding.h() + plucker.tipOffset.y, 20.0f),
              12.0f);
    // The bit it holds hangs at (width / 2 + 15, height): on the closed tips.
    EXPECT_LT(holding.distanceToPaint(holding.w() / 2 + 15.0f, holding.h(), 20.0f), 10.0f);
    // The needle's point is where it meets a swelling from its waiting spot, reaching into it.
    const ArtPicture syringe = load("Scree5_Tool2.png");
    float top = 0.0f;
    for (const eng::Vec2 q : syringe.paint()) top = std::max(top, q.y);
    for (int i : {4, 5}) {
        const float reach = PlayArea5::syringeSpot(i).y + (top - 0.3f * syringe.h());
        EXPECT_GT(reach, room.dirtPos[i - 1].y - 25.0f) << i;
        EXPECT_LT(reach, room.dirtPos[i - 1].y + 5.0f) << i;
    }
}

// The medicine (anchored at its top) starts at height - 50, squeezed to 0.34, and ends at the
// top at full height while the plunger goes down 90: its lower edge rides on the rubber, and no
// part of it shows beyond the syringe's glass and metal.
TEST_F(RoomFiveArt, SyringeMedicineRidesOnThePlungerInsideTheGlass) {
    const ArtPicture body = load("Scree5_Tool2.png"), plunger = load("Scree5_Tool2_part1.png"),
                     dose = load("Scree5_Tool2_part3.png"), barrel = load("Scree5_Tool2_part4.png");
    EXPECT_EQ(plunger.img.width, body.img.width);
    EXPECT_EQ(plunger.img.height, body.img.height);
    EXPECT_EQ(barrel.img.width, body.img.width);
    EXPECT_EQ(barrel.img.height, body.img.height);
    const float w = body.w(), h = body.h();
    // The rubber's top: the highest painted pixel of the plunger in the middle column.
    float rubber = -1.0f;
    for (float y = 0.5f; y < plunger.h(); y += 1.0f)
        if (plunger.painted(w / 2 + 8.0f, y)) rubber = y;
    float lowest = dose.h();
    for (const eng::Vec2 q : dose.paint()) lowest = std::min(lowest, q.y);
    for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(f);
        const float scaleY = static_cast<float>(0.34 + 0.66 * f);
        const float doseTop = static_cast<float>(h - 50.0 + 50.0 * f);
        const float plungerDown = static_cast<float>(90.0 * f);
        const float edge = doseTop - (dose.h() - lowest) * scaleY;
        EXPECT_NEAR(edge, rubber - plungerDown, 4.0f) << "medicine's edge vs the rubber";
        // Every painted pixel of the medicine lies over the glass, the barrel or the plunger.
        int all = 0, hidden = 0;
        for (const eng::Vec2 q : dose.paint()) {
            const float x = w / 2 + (q.x - dose.w() / 2), y = doseTop - (dose.h() - q.y) * scaleY;
            ++all;
            hidden += body.painted(x, y) || barrel.painted(x, y) || plunger.painted(x, y + plungerDown);
        }
        EXPECT_GE(hidden, all * 99 / 100) << hidden << " of " << all;
    }
}

// Check marks at (thumb width / 2, 20) sit on painted holder; the thumbs are at least 90 wide
// as the tray shows them.
TEST_F(RoomFiveArt, DoneMarksSitOnTheThumbs) {
    for (int n = 2; n < room.tools(); ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.thumbImage);
        const ArtPicture p = load(t.thumbImage);
        EXPECT_TRUE(p.painted(p.w() / 2, t.doneMarkY));
        EXPECT_GE(p.w() * static_cast<float>(t.thumbScale), 88.0f) << "a thumb a small finger can find";
    }
}

// The food bits and the hot tooth lie on the teeth; the sores and the goo lie in the open mouth,
// the goo hanging from the front teeth.
TEST_F(RoomFiveArt, DirtLiesOnTheTeethAndInTheMouth) {
    tc::test::Teeth teeth;
    ASSERT_TRUE(teeth.load());
    std::vector<Placed> onTeeth;
    for (const ArtPicture& t : teeth.upper) onTeeth.push_back({&t, teeth.upperAt});
    for (const ArtPicture& t : teeth.lower) onTeeth.push_back({&t, teeth.lowerAt});
    const ArtPicture mouth = load("Open_mouth.png");
    const std::vector<Placed> inMouth{{&mouth, tc::test::kMouthAt}};
    for (int i = 1; i <= room.dirtCount(); ++i) {
        const std::string name = tc::test::dirtName(room, i);
        SCOPED_TRACE(name);
        const ArtPicture d = load(name);
        const Placed piece{&d, room.dirtPos[i - 1]};
        if (i >= 6) {
            EXPECT_GE(shareOver(piece, onTeeth), 0.7f) << "on a tooth";
        } else {
            EXPECT_GE(shareOver(piece, inMouth), 0.95f) << "in the mouth";
        }
    }
    // The goo reaches up onto the front teeth.
    const ArtPicture goo = load("Screen5_Dust1.png");
    EXPECT_GT(shareOver({&goo, room.dirtPos[0]}, onTeeth), 0.05f);
}

// The gel spots (the plaster picture at the room's places) cover most of their sores.
TEST_F(RoomFiveArt, GelSpotsCoverTheirSores) {
    const ArtPicture plaster = load("UseTool_2.png");
    const struct {
        int piece;
        Placed gel;
    } cases[] = {
        {3, {&plaster, {474.85f, 550.1f}, 0.65f, 0.0f}},
        {2, {&plaster, {541.74f, 544.11f}, 0.45f, 20.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        const std::string name = tc::test::dirtName(room, c.piece);
        const ArtPicture sore = load(name);
        EXPECT_GE(shareOver({&sore, room.dirtPos[c.piece - 1]}, {c.gel}), 0.6f);
    }
}

// Bits 7 to 10, at their places on the plate, lie on its dish.
TEST_F(RoomFiveArt, BitsLieOnThePlate) {
    const ArtPicture plate = load("Player5_Plate.png");
    const std::vector<Placed> dish{{&plate, {plate.w() / 2, plate.h() / 2}}};
    for (int i = 7; i <= 10; ++i) {
        const std::string name = tc::test::dirtName(room, i);
        SCOPED_TRACE(name);
        const ArtPicture bit = load(name);
        EXPECT_GE(shareOver({&bit, PlayArea5::platePlace(i)}, dish), 0.98f);
    }
    // Slid in, the plate shows its bits on the screen, not off its left edge.
    for (int i = 7; i <= 10; ++i)
        EXPECT_GT(PlayArea5::kPlateIn.x - plate.w() / 2 + PlayArea5::platePlace(i).x, 30.0f);
}
