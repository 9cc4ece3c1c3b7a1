// The skeleton reader against a fixed atlas (the test rig's and a germ's regions), then the
// set-up pose and every animation played for two seconds, as the game plays them: a file that
// parses must pose and animate without fault.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "eng/math/Geometry.h"
#include "skel/AnimationState.h"
#include "skel/Skeleton.h"
#include "skel/SkeletonData.h"

namespace {

// Constant text, so what an input does depends on its own bytes and not on files on disk. Regions
// follow the page line they belong to: red and blue fill rig.png side by side (16 + 16 = 32), the
// rest lie on Germs_1.png.
constexpr std::string_view kAtlas =
    "tc-atlas 1\n"
    "page rig.png w=32 h=16\n"
    "region red x=0 y=0 w=16 h=16\n"
    "region blue x=16 y=0 w=16 h=16\n"
    "page Germs_1.png w=512 h=512\n"
    "region foot_L x=193 y=384 w=79 h=56 ow=87 oh=67 ox=4 oy=5\n"
    "region foot_R x=263 y=323 w=79 h=56 ow=87 oh=67 ox=4 oy=5\n"
    "region arm_L x=98 y=403 w=93 h=88 ow=107 oh=120 ox=12 oy=5\n"
    "region arm_R x=2 y=403 w=94 h=88 ow=107 oh=120 ox=1 oy=5\n"
    "region antenna_L x=2 y=273 w=83 h=128 ow=127 oh=160 ox=5 oy=12\n"
    "region antenna_R x=87 y=273 w=82 h=128 ow=127 oh=160 ox=39 oy=12\n"
    "region body x=2 y=2 w=290 h=269 ow=320 oh=360 ox=15 oy=90\n"
    "region eyes_open x=294 y=2 w=161 h=87 ow=187 oh=107 ox=13 oy=10\n"
    "region eyes_closed x=294 y=180 w=149 h=28 ow=187 oh=107 ox=19 oy=35 rotated=1\n"
    "region mouth_smile x=171 y=273 w=92 h=48 ow=120 oh=74 ox=14 oy=11\n";

// Parsed on the first call and shared by every later input. The extra retain keeps the pointer
// valid when endInput drains the pool.
skel::Atlas* atlas() {
    static skel::Atlas* a = [] {
        skel::Atlas* made = skel::Atlas::createFromText(kAtlas, "", "fuzz.atlas");
        made->retain();  // for the life of the process
        return made;
    }();
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Null is an ordinary outcome for refused text and goes straight to endInput.
    if (skel::SkeletonData* sd = skel::SkeletonData::createFromJson(text, atlas(), 0.5f, "fuzz.json")) {
        // Parents with strictly smaller indexes rule out cycles, and let one forward pass meet a
        // parent before its children. A negative parent passes too.
        for (const skel::BoneData& b : sd->bones())
            fuzz::require(b.parent < b.index, "a bone's parent comes before it");
        skel::Skeleton skeleton(sd);
        skeleton.setToSetupPose();
        skeleton.updateWorldTransform();
        eng::Rect box;
        skeleton.bounds(box);
        skel::AnimationState state(sd);
        // One state serves all the animations, so each after the first starts on a track 0 already
        // in use.
        for (const skel::Animation& a : sd->animations()) {
            state.setAnimation(0, a.name, true);
            state.addAnimation(0, a.name, false, 0.25f);
            // 8 steps of 0.25 make the two seconds.
            for (int frame = 0; frame < 8; ++frame) {
                state.update(0.25f);
                // Reset before apply, so nothing posed in the previous step carries over; world
                // transforms then follow the new pose, and bounds comes last.
                skeleton.setToSetupPose();
                state.apply(skeleton);
                skeleton.updateWorldTransform();
                skeleton.bounds(box);
            }
        }
        state.clearTracks();
    }
    // The skeleton and state are already destroyed here, before the pool lets go of what they were
    // built on.
    fuzz::endInput();
    return 0;
}
