// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Clinic.h"

#include <cstdio>
#include <string>

#include "SceneSkeleton.h"
#include "eng/base/Log.h"
#include "eng/nodes/Sprite.h"
#include "mHelper.h"
#include "skel/SkeletonAnimation.h"

namespace {

using eng::Vec2;

// Where each patient sits in the chair, patient 1 first.
constexpr Vec2 kPatientAt[Clinic::kPatients] = {
    {382.47f, 43.77f}, {403.97f, 43.77f}, {392.97f, 44.37f}, {392.97f, 43.77f}};
constexpr Vec2 kChairAt{384.0f, 343.28f};
// Shared by the back of the mouth and the lips, so moving it keeps the two in line.
constexpr Vec2 kMouthAt{384.0f, 529.97f};
constexpr Vec2 kLowerTeethAt{383.0f, 530.97f};
constexpr Vec2 kUpperTeethAt{384.0f, 527.97f};

// Every part gets z 0, so parts overlap in the order they are added and callers must add them from
// back to front. The layer keeps the node; the returned pointer is for the caller's use.
eng::Sprite* addPart(eng::Node* layer, const std::string& file, const char* name, Vec2 at) {
    eng::Sprite* s = SceneSkeleton::scaledSprite(file);
    s->setName(name);
    s->setPosition(at);
    layer->addChild(s, 0);
    return s;
}

// The pattern must hold exactly one %d: "Char_Up_teeth%d.png" with 3 gives "Char_Up_teeth3.png". A
// name longer than 63 characters is cut off.
std::string numbered(const char* pattern, int i) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, i);
    return name;
}

}  // namespace

namespace Clinic {

Back addBack(eng::Node* layer, int who) {
    Back b;
    b.background = addPart(layer, "Play_Background.png", "background", SceneSkeleton::windowCentre());
    b.chair = addPart(layer, "Play_Chair.png", "chair", kChairAt);
    // Settled before who is used for the file names and as an index, since 0 would read
    // kPatientAt[-1].
    if (who < 1 || who > kPatients) {
        eng::logOnce("clinic-patient", "no patient " + std::to_string(who) + ", showing patient 1");
        who = 1;
    }
    b.patient = mHelper::createAnimation(numbered("Character_%d.json", who),
                                         numbered("Character_%d.atlas", who), 1.0f);
    // Without a skeleton the room is still built, and b.patient stays null for the caller to
    // check.
    if (b.patient) {
        b.patient->setName("patient");
        b.patient->setPosition(kPatientAt[who - 1]);
        layer->addChild(b.patient, 0);
    }
    b.mouthBack = addPart(layer, "Open_mouth.png", "mouthBack", kMouthAt);
    return b;
}

// The number goes straight into the file name, so callers must keep it from 1 to kLowerTeeth.
eng::Sprite* addLowerTooth(eng::Node* layer, int i) {
    return addPart(layer, numbered("Char_Down_teeth%d.png", i), "lowerTooth", kLowerTeethAt);
}

eng::Sprite* addUpperTooth(eng::Node* layer, int i) {
    return addPart(layer, numbered("Char_Up_teeth%d.png", i), "upperTooth", kUpperTeethAt);
}

eng::Sprite* addMouthFront(eng::Node* layer) {
    return addPart(layer, "Open_mouth2.png", "mouthFront", kMouthAt);
}

}  // namespace Clinic
