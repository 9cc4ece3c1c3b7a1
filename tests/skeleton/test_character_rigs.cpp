// The built character skeletons (the four patients and the title screen's dentist): every
// animation the game asks for is there with a length that fits its use, loops close on
// themselves, a reaction's first step ends where its loop starts, the faces really change, and
// the patient's head keeps its mouth hole under the room's lips whatever it plays. Frames are
// rendered in the room (or on the title screen) and written as contact sheets for a person to
// look at: set TC_RIG_FRAMES=DIR to choose where, else a temporary folder is printed.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Ref.h"
#include "eng/nodes/Node.h"
#include "eng/nodes/Sprite.h"
#include "eng/renderer/Texture2D.h"
#include "skel/AnimationState.h"
#include "skel/Skeleton.h"
#include "skel/SkeletonAnimation.h"
#include "skel/SkeletonData.h"

using namespace skel;

namespace {

const std::string kAssets = std::string(TC_ASSET_DIR) + "/";

// How each animation is used: the rooms loop "Idle" and each Step_2 and play each Step_1 once
// before its Step_2; the title screen loops "Idle" and plays "Tap" once inside a 3.33 s pause.
struct AnimUse {
    const char* name;
    bool loops;
    float minSeconds, maxSeconds;
    const char* next;  // the looping animation queued behind a one-shot, or nullptr
};

const AnimUse kPatientAnims[] = {
    {"Idle", true, 2.0f, 8.0f, nullptr},          {"Pain_Step_1", false, 0.2f, 1.0f, "Pain_Step_2"},
    {"Pain_Step_2", true, 0.3f, 3.0f, nullptr},   {"Sad_Step_1", false, 0.2f, 1.0f, "Sad_Step_2"},
    {"Sad_Step_2", true, 0.3f, 3.0f, nullptr},    {"Weired_Step_1", false, 0.2f, 1.0f, "Weired_Step_2"},
    {"Weired_Step_2", true, 0.3f, 3.0f, nullptr},
};

const AnimUse kDentistAnims[] = {
    {"Idle", true, 2.0f, 8.0f, nullptr},
    {"Tap", false, 1.0f, 3.3f, "Idle"},
};

// Patients as the rooms place them.
struct Patient {
    int number;
    float x, y;
};
const Patient kPatients[] = {
    {1, 382.47f, 43.77f}, {2, 403.97f, 43.77f}, {3, 392.97f, 44.37f}, {4, 392.97f, 43.77f}};

// Rim of the head's hole in design points (16 units inside the lips' outer edge): the lips of
// "Open_mouth2.png" cover it while it moves less than those 16 units.
const eng::Vec2 kHoleRim[] = {{173, 536}, {201, 631}, {262, 664}, {343, 681}, {431, 679},
                              {515, 652}, {569, 625}, {583, 497}, {531, 434}, {450, 396},
                              {355, 389}, {266, 419}, {211, 457}};
constexpr float kMouthX = 384.0f, kMouthY = 530.0f;  // the head turns about the mouth centre

// Face skin just outside the lips (6 units past their outer edge), away from hands and tears:
// it must stay skin in every frame, never show the chair through the hole.
const eng::Vec2 kSkinRing[] = {{168, 623}, {207, 660}, {313, 700}, {371, 704}, {433, 701}, {495, 684},
                               {544, 662}, {587, 637}, {586, 447}, {541, 414}, {488, 385}, {420, 368},
                               {353, 367}, {287, 384}, {234, 413}, {194, 443}};

SkeletonData* loadData(const std::string& stem) {
    return SkeletonData::createFromFiles(kAssets + stem + ".json", kAssets + stem + ".atlas", 1.0f);
}

// A pose reduced to numbers: bones' local values and world origins, slots' attachment and colour.
struct Pose {
    std::vector<Bone> bones;
    std::vector<int> attachments;
    std::vector<Rgba> colors;
};

Pose poseAt(SkeletonData* data, const Animation* anim, float t) {
    Skeleton s(data);
    s.setToSetupPose();
    if (anim) applyAnimation(*anim, t, s);
    s.updateWorldTransform();
    Pose p{s.bones(), {}, {}};
    for (const Slot& slot : s.slots()) {
        p.attachments.push_back(slot.attachmentName);
        p.colors.push_back(slot.color);
    }
    return p;
}

// Describes the first difference between two poses that a viewer would see as a jump, or "".
std::string jumpBetween(const SkeletonData* data, const Pose& a, const Pose& b) {
    for (size_t i = 0; i < a.bones.size(); ++i) {
        const Bone &p = a.bones[i], &q = b.bones[i];
        const float move = std::hypot(p.worldX - q.worldX, p.worldY - q.worldY);
        if (move > 1.0f || std::fabs(p.rotation - q.rotation) > 1.0f ||
            std::fabs(p.scaleX - q.scaleX) > 0.03f || std::fabs(p.scaleY - q.scaleY) > 0.03f)
            return "bone " + data->bones()[i].name;
    }
    for (size_t i = 0; i < a.attachments.size(); ++i) {
        if (a.attachments[i] != b.attachments[i] || std::fabs(a.colors[i].a - b.colors[i].a) > 0.05f)
            return "slot " + data->slots()[i].name;
    }
    return "";
}

// Name of the attachment a slot shows in a pose ("" for none).
std::string shown(const SkeletonData* data, const Pose& p, const char* slot) {
    const int s = data->findSlot(slot);
    if (s < 0 || p.attachments[static_cast<size_t>(s)] < 0) return "";
    return data->attachmentNames()[static_cast<size_t>(p.attachments[static_cast<size_t>(s)])];
}

// True when the slot shows that part at some frame of the animation.
bool showsAt(SkeletonData* data, const Animation* anim, const char* slot, const char* part) {
    if (!anim) return false;
    for (float t = 0; t <= anim->duration + 1e-4f; t += 1 / 60.0f)
        if (shown(data, poseAt(data, anim, t), slot) == part) return true;
    return false;
}

// ----------------------------------------------------------------------------------------------
// Pose checks (no GL needed: the atlas is parsed, its page is never drawn)

class CharacterRig : public ::testing::Test {
  protected:
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }
};

void checkUses(const std::string& stem, const AnimUse* uses, size_t count) {
    eng::RefPtr<SkeletonData> data = loadData(stem);
    ASSERT_NE(data.get(), nullptr) << stem;
    for (size_t i = 0; i < count; ++i) {
        const AnimUse& u = uses[i];
        SCOPED_TRACE(stem + " " + u.name);
        const Animation* a = data->findAnimation(u.name);
        ASSERT_NE(a, nullptr);
        EXPECT_GE(a->duration, u.minSeconds);
        EXPECT_LE(a->duration, u.maxSeconds);
        if (u.loops) {
            // A loop closes on itself: its last instant is its first.
            EXPECT_EQ(jumpBetween(data.get(), poseAt(data.get(), a, 0), poseAt(data.get(), a, a->duration)),
                      "");
        }
        if (u.next) {
            const Animation* next = data->findAnimation(u.next);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(
                jumpBetween(data.get(), poseAt(data.get(), a, a->duration), poseAt(data.get(), next, 0)), "")
                << "the hand-over to " << u.next << " jumps";
        }
    }
}

TEST_F(CharacterRig, PatientsHaveEveryReactionWithLengthsAndHandOversThatFitTheRooms) {
    for (const Patient& p : kPatients)
        checkUses("Character_" + std::to_string(p.number), kPatientAnims, std::size(kPatientAnims));
}

TEST_F(CharacterRig, DentistIdlesInALoopAndTapsWithinTheTitleScreensPause) {
    checkUses("Main_screen", kDentistAnims, std::size(kDentistAnims));
}

// Idle starts from the set-up pose (the rooms reset the pose before it), the arms rest out of
// sight, and the reactions show the pictures that make the face read.
TEST_F(CharacterRig, PatientFacesShowBlinkPainSadnessAndTheOddFace) {
    struct Face {
        const char* anim;
        const char* slot;
        const char* part;
    };
    const Face kFaces[] = {
        {"Idle", "eyes", "eyes_closed"},         {"Pain_Step_1", "eyes", "eyes_pain"},
        {"Pain_Step_2", "eyes", "eyes_pain"},    {"Pain_Step_2", "sweat", "sweat"},
        {"Pain_Step_2", "tears_L", "tears_L"},   {"Sad_Step_1", "eyes", "eyes_sad"},
        {"Sad_Step_2", "eyes", "eyes_sad"},      {"Sad_Step_2", "tears_L", "tears_L"},
        {"Sad_Step_2", "tears_R", "tears_R"},    {"Weired_Step_1", "eyes", "eyes_weird"},
        {"Weired_Step_2", "eyes", "eyes_weird"}, {"Weired_Step_2", "stars", "stars"},
    };
    for (const Patient& p : kPatients) {
        const std::string stem = "Character_" + std::to_string(p.number);
        eng::RefPtr<SkeletonData> data = loadData(stem);
        ASSERT_NE(data.get(), nullptr) << stem;
        for (const Face& f : kFaces)
            EXPECT_TRUE(showsAt(data.get(), data->findAnimation(f.anim), f.slot, f.part))
                << stem << " " << f.anim << " never shows " << f.part;

        const Animation* idle = data->findAnimation("Idle");
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(jumpBetween(data.get(), poseAt(data.get(), nullptr, 0), poseAt(data.get(), idle, 0)), "")
            << stem << ": Idle does not start from the set-up pose";
        // Eyes open most of the time in Idle: a blink is short.
        int closed = 0, frames = 0;
        for (float t = 0; t < idle->duration; t += 1 / 60.0f, ++frames)
            closed += shown(data.get(), poseAt(data.get(), idle, t), "eyes") == "eyes_closed";
        EXPECT_GT(closed, 0);
        EXPECT_LT(closed * 10, frames) << stem;

        // Arms: below the bottom of the screen at rest, up by the cheeks in pain.
        for (const char* arm : {"arm_L", "arm_R"}) {
            const int b = data->findBone(arm);
            ASSERT_GE(b, 0);
            const size_t bi = static_cast<size_t>(b);
            EXPECT_LT(poseAt(data.get(), idle, 1.0f).bones[bi].worldY + p.y, -200.0f) << stem << " " << arm;
            const Animation* pain = data->findAnimation("Pain_Step_2");
            EXPECT_GT(poseAt(data.get(), pain, 0.2f).bones[bi].worldY + p.y, 100.0f) << stem << " " << arm;
        }
    }
}

// The room draws the open mouth at (384, 530) over the patient; the head's hole must stay under
// the lips in every frame of every animation: the mouth centre within 1 unit, the hole's rim
// within half its 16-unit margin, the head turned at most 2 degrees.
TEST_F(CharacterRig, PatientHeadKeepsItsMouthHoleUnderTheLipsInEveryFrame) {
    for (const Patient& p : kPatients) {
        const std::string stem = "Character_" + std::to_string(p.number);
        eng::RefPtr<SkeletonData> data = loadData(stem);
        ASSERT_NE(data.get(), nullptr);
        const int head = data->findBone("head");
        ASSERT_GE(head, 0);
        const size_t hi = static_cast<size_t>(head);
        const Bone rest = poseAt(data.get(), nullptr, 0).bones[hi];
        EXPECT_NEAR(rest.worldX + p.x, kMouthX, 0.01f) << stem;
        EXPECT_NEAR(rest.worldY + p.y, kMouthY, 0.01f) << stem;
        for (const AnimUse& u : kPatientAnims) {
            const Animation* a = data->findAnimation(u.name);
            ASSERT_NE(a, nullptr);
            float worstCentre = 0, worstRim = 0, worstTurn = 0;
            for (float t = 0; t <= a->duration + 1e-4f; t += 1 / 60.0f) {
                const Bone b = poseAt(data.get(), a, t).bones[hi];
                worstCentre =
                    std::max(worstCentre, std::hypot(b.worldX - rest.worldX, b.worldY - rest.worldY));
                worstTurn = std::max(worstTurn, std::fabs(b.worldRotationX() - rest.worldRotationX()));
                for (eng::Vec2 r : kHoleRim) {
                    // The rim point in the head's own space, then where the pose puts it.
                    const eng::Vec2 local{r.x - kMouthX, r.y - kMouthY};
                    const eng::Vec2 w0 = rest.localToWorld(local), w = b.localToWorld(local);
                    worstRim = std::max(worstRim, std::hypot(w.x - w0.x, w.y - w0.y));
                }
            }
            EXPECT_LE(worstCentre, 1.0f) << stem << " " << u.name;
            EXPECT_LE(worstRim, 8.0f) << stem << " " << u.name;
            EXPECT_LE(worstTurn, 2.0f) << stem << " " << u.name;
        }
    }
}

// Played the way the game plays them: a reaction's first step once, then its loop; the dentist's
// Tap once, then Idle, inside the title screen's 3.33 s pause.
TEST_F(CharacterRig, QueuedStepsHandOverAsTheGameQueuesThem) {
    struct Chain {
        const char* stem;
        const char* first;
        const char* then;
        float within;  // seconds by which the loop must be playing
    };
    const Chain kChains[] = {
        {"Character_1", "Pain_Step_1", "Pain_Step_2", 1.0f},
        {"Character_2", "Sad_Step_1", "Sad_Step_2", 1.0f},
        {"Character_3", "Weired_Step_1", "Weired_Step_2", 1.0f},
        {"Main_screen", "Tap", "Idle", 3.33f},
    };
    for (const Chain& c : kChains) {
        eng::RefPtr<SkeletonData> data = loadData(c.stem);
        ASSERT_NE(data.get(), nullptr);
        eng::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithData(data.get());
        node->clearTracks();
        node->addAnimation(0, c.first, false, 0);
        node->addAnimation(0, c.then, true, 0);
        EXPECT_EQ(node->getCurrentName(0), c.first) << c.stem;
        for (float t = 0; t < c.within; t += 1 / 60.0f) node->update(1 / 60.0f);
        EXPECT_EQ(node->getCurrentName(0), c.then) << c.stem;
    }
}

// ----------------------------------------------------------------------------------------------
// Frames: rendered in place, checked at the lips, and written as contact sheets

class CharacterFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL context here";
        eng::FileUtils::instance().setSearchPaths({kAssets});
        const char* dir = std::getenv("TC_RIG_FRAMES");
        full_ = dir && *dir;  // a chosen folder also gets one full-size frame per animation
        out_ = full_ ? std::string(dir) + "/" : eng::test::makeTempDir("rigs");
    }
    void TearDown() override {
        eng::test::resetDirector();
        eng::AutoreleasePool::instance().drain();
    }
    std::string out_;
    bool full_ = false;
};

eng::Sprite* sprite(eng::Node* parent, const char* file, float x, float y, float scale = 1.0f) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(x, y);
    s->setScale(scale);
    parent->addChild(s);
    return s;
}

// A sheet of frames shrunk by `shrink`, `cols` to a row, on white.
class Sheet {
  public:
    Sheet(int cols, int rows, int shrink) : cols_(cols), shrink_(shrink) {
        img_.width = cols * 768 / shrink;
        img_.height = rows * 1024 / shrink;
        img_.rgba.assign(static_cast<size_t>(img_.width) * img_.height * 4, 255);
    }
    void put(int cell, const std::vector<uint8_t>& frame) {
        const int cw = 768 / shrink_, ch = 1024 / shrink_;
        const int ox = (cell % cols_) * cw, oy = (cell / cols_) * ch;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < shrink_; ++dy)
                    for (int dx = 0; dx < shrink_; ++dx) {
                        const size_t i = (static_cast<size_t>(y * shrink_ + dy) * 768 + x * shrink_ + dx) * 4;
                        for (int c = 0; c < 4; ++c) sum[c] += frame[i + static_cast<size_t>(c)];
                    }
                uint8_t* px = &img_.rgba[(static_cast<size_t>(oy + y) * img_.width + ox + x) * 4];
                const int n = shrink_ * shrink_;
                // The frame is premultiplied over transparent black: put it over white.
                for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>((sum[c] + (255 * n - sum[3])) / n);
                px[3] = 255;
            }
    }
    bool save(const std::string& path) const {
        const auto png = img_.encodePng();
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return !png.empty() && static_cast<bool>(f);
    }

  private:
    int cols_, shrink_;
    eng::Image img_;
};

// Writes a frame read back by renderToPixels (premultiplied) as an opaque PNG over white.
void savePixels(const std::string& path, const std::vector<uint8_t>& frame) {
    eng::Image img;
    img.width = 768;
    img.height = 1024;
    img.rgba = frame;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            img.rgba[i + c] = static_cast<uint8_t>(img.rgba[i + c] + 255 - img.rgba[i + 3]);
        img.rgba[i + 3] = 255;
    }
    const auto png = img.encodePng();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

int channelGap(eng::Color4B a, eng::Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// Pixels of the eye area that differ clearly between two frames.
int eyeAreaChange(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int changed = 0;
    for (int y = 1024 - 880; y < 1024 - 700; y += 2)
        for (int x = 200; x < 568; x += 2)
            changed += channelGap(eng::test::pixelAt(a, x, y), eng::test::pixelAt(b, x, y)) > 60;
    return changed;
}

void poseNode(SkeletonAnimation* node, const Animation* anim, float t) {
    Skeleton& s = node->getSkeleton();
    s.setToSetupPose();
    if (anim) applyAnimation(*anim, t, s);
    node->updateWorldTransform();
}

// The slot whose picture reaches furthest right in the current pose.
std::string rightmostSlot(SkeletonAnimation& node) {
    const Skeleton& s = node.getSkeleton();
    std::string best;
    float bestX = -1e9f;
    for (const Slot& slot : s.slots()) {
        if (!slot.attachment) continue;
        float v[8];
        Skeleton::computeVertices(slot, s.bones()[static_cast<size_t>(slot.data->bone)], v);
        for (int i = 0; i < 8; i += 2)
            if (v[i] > bestX) bestX = v[i], best = slot.data->name;
    }
    return best;
}

constexpr int kSheetCols = 6;

TEST_F(CharacterFrames, PatientsInTheRoomKeepSkinRoundTheLipsAndChangeTheirFaces) {
    for (const Patient& p : kPatients) {
        const std::string stem = "Character_" + std::to_string(p.number);
        SCOPED_TRACE(stem);
        eng::RefPtr<eng::Node> room = eng::Node::create();
        sprite(room.get(), "Play_Background.png", 384, 512);
        sprite(room.get(), "Play_Chair.png", 384, 343.28f);
        eng::RefPtr<SkeletonAnimation> patient =
            SkeletonAnimation::createWithFile(stem + ".json", stem + ".atlas");
        ASSERT_NE(patient->getSkeletonData(), nullptr);
        patient->setPosition(p.x, p.y);
        room->addChild(patient.get());
        sprite(room.get(), "Open_mouth.png", 384, 529.97f);
        for (int i = 1; i <= 9; ++i) {
            if (i <= 8)
                sprite(room.get(), ("Char_Down_teeth" + std::to_string(i) + ".png").c_str(), 383, 530.97f);
            sprite(room.get(), ("Char_Up_teeth" + std::to_string(i) + ".png").c_str(), 384, 527.97f);
        }
        sprite(room.get(), "Open_mouth2.png", 384, 529.97f);
        sprite(room.get(), "Play_Table.png", 384, 180);

        SkeletonData* data = patient->getSkeletonData();
        poseNode(patient.get(), data->findAnimation("Idle"), 0);
        const auto rest = eng::test::renderToPixels(room.get());
        std::vector<eng::Color4B> skin;
        for (eng::Vec2 q : kSkinRing)
            skin.push_back(eng::test::pixelAt(rest, static_cast<int>(q.x), 1023 - static_cast<int>(q.y)));

        Sheet sheet(kSheetCols, static_cast<int>(std::size(kPatientAnims)), 4);
        int row = 0;
        for (const AnimUse& u : kPatientAnims) {
            const Animation* a = data->findAnimation(u.name);
            ASSERT_NE(a, nullptr) << u.name;
            int worstGap = 0, faceChange = 1 << 30;
            for (int k = 0; k < kSheetCols; ++k) {
                const float t = a->duration * static_cast<float>(k) / (u.loops ? kSheetCols : kSheetCols - 1);
                poseNode(patient.get(), a, t);
                const auto frame = eng::test::renderToPixels(room.get());
                for (size_t i = 0; i < std::size(kSkinRing); ++i) {
                    const eng::Vec2 q = kSkinRing[i];
                    worstGap = std::max(
                        worstGap, channelGap(skin[i], eng::test::pixelAt(frame, static_cast<int>(q.x),
                                                                         1023 - static_cast<int>(q.y))));
                }
                faceChange = std::min(faceChange, eyeAreaChange(rest, frame));
                sheet.put(row * kSheetCols + k, frame);
                if (full_ && k == 2) savePixels(out_ + stem + "_" + u.name + ".png", frame);
            }
            EXPECT_LE(worstGap, 60) << u.name << ": something other than skin shows round the lips";
            if (std::string(u.name) != "Idle") {
                // Every frame of a reaction shows another face than the resting one.
                EXPECT_GT(faceChange, 500) << u.name << ": a frame looks like the resting face";
            }
            ++row;
        }
        const std::string file = out_ + stem + "_frames.png";
        EXPECT_TRUE(sheet.save(file));
        std::printf("frames: %s (rows: Idle, Pain 1, 2, Sad 1, 2, Weird 1, 2)\n", file.c_str());
    }
}

TEST_F(CharacterFrames, DentistOnTheTitleScreenShowsHerFaceUnderTheTitleAndStaysOnScreen) {
    eng::RefPtr<eng::Node> screen = eng::Node::create();
    sprite(screen.get(), "Mainscreen_Background.png", 384, 512);
    eng::RefPtr<SkeletonAnimation> dentist =
        SkeletonAnimation::createWithFile("Main_screen.json", "Main_screen.atlas");
    ASSERT_NE(dentist->getSkeletonData(), nullptr);
    dentist->setPosition(560, 50);
    dentist->setScale(0.85f);
    screen->addChild(dentist.get());
    sprite(screen.get(), "MainScreen_Table.png", 384, 145);
    eng::Sprite* title = sprite(screen.get(), "Tittle.png", 350.03f, 995);
    title->setAnchorPoint({0.5f, 0.9f});
    SkeletonData* data = dentist->getSkeletonData();
    // The face must show between the title's lower edge and the table top in every frame.
    const float titleBottom = title->getBoundingBox().getMinY();
    const float tableTop = 145 + 150;
    const int eyes = data->findBone("eyes");
    ASSERT_GE(eyes, 0);

    Sheet sheet(kSheetCols, 3, 4);
    int cell = 0;
    float lowest = 1e9f, highest = -1e9f;
    const char* kRows[] = {"Idle", "Tap", "Tap"};
    for (int r = 0; r < 3; ++r) {
        const Animation* a = data->findAnimation(kRows[r]);
        ASSERT_NE(a, nullptr);
        for (int k = 0; k < kSheetCols; ++k) {
            // Idle over one cycle; Tap in two rows of finer steps.
            const float t =
                r == 0 ? a->duration * static_cast<float>(k) / kSheetCols
                       : a->duration * static_cast<float>((r - 1) * kSheetCols + k) / (2 * kSheetCols - 1);
            poseNode(dentist.get(), a, t);
            const auto frame = eng::test::renderToPixels(screen.get());
            sheet.put(cell++, frame);
            if (full_ && r > 0 && k % 3 == 1)
                savePixels(out_ + "Main_screen_Tap_" + std::to_string(cell) + ".png", frame);
        }
    }
    // Every frame: the dentist stays on the screen (she stands near its right edge).
    for (const char* name : {"Idle", "Tap"}) {
        const Animation* a = data->findAnimation(name);
        for (float t = 0; t <= a->duration + 1e-4f; t += 1 / 60.0f) {
            poseNode(dentist.get(), a, t);
            const eng::Rect box = dentist->getBoundingBox();
            lowest = std::min(lowest, box.getMinY());
            highest = std::max(highest, box.getMaxY());
            EXPECT_LE(box.getMaxX(), 768.0f + 1)
                << name << " at " << t << ": " << rightmostSlot(*dentist) << " is off the right edge";
            const Bone& e = dentist->getSkeleton().bones()[static_cast<size_t>(eyes)];
            const float eyesY = 50 + 0.85f * e.worldY;
            EXPECT_LT(eyesY + 20, titleBottom) << name << " at " << t << ": the eyes go behind the title";
            EXPECT_GT(eyesY - 120, tableTop) << name << " at " << t << ": the face sinks behind the table";
        }
    }
    // Feet always behind the table, the toothbrush never above the title's tooth.
    EXPECT_LT(lowest, 145.0f);
    EXPECT_LT(highest, 800.0f);
    const std::string file = out_ + "Main_screen_frames.png";
    EXPECT_TRUE(sheet.save(file));
    std::printf("frames: %s (rows: Idle, Tap, Tap)\n", file.c_str());
}

}  // namespace
