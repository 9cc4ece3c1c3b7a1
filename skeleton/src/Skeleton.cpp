// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "skel/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "eng/base/Log.h"

namespace skel {

namespace {
// Keeps the live pose of one skeleton: bones and slots that match the data's arrays index for
// index, plus the current skin. Pose setters change only local values and attachments;
// updateWorldTransform then combines the local values into world matrices, which computeVertices
// and bounds read. After a bone changes, the world transform therefore has to be updated before
// any geometry is taken. Lookups by name go through the data and log what they cannot find.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

// Angle of the bone's transformed x axis, which is the matrix column (a, c), in degrees from -180
// to 180; a = 0 and c = 1 gives 90.
float Bone::worldRotationX() const {
    return std::atan2(c, a) / kDegToRad;
}

Skeleton::Skeleton(SkeletonData* data) : data_(data) {
    if (!data) return;
    // The skin and the data pointers have to be in place before setToSetupPose, which reads them
    // to resolve each slot's attachment.
    skin_ = data->defaultSkin();
    bones_.resize(data->bones().size());
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data->bones()[i];
    slots_.resize(data->slots().size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data->slots()[i];
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) {
        const BoneData& d = *b.data;
        b.x = d.x, b.y = d.y, b.rotation = d.rotation;
        b.scaleX = d.scaleX, b.scaleY = d.scaleY, b.shearX = d.shearX, b.shearY = d.shearY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.color = s.data->color;
        // Goes through the current skin, so a reset restores the set-up attachment names but keeps
        // the chosen skin.
        setAttachmentById(static_cast<int>(i), s.data->setupAttachment);
    }
}

void Skeleton::updateWorldTransform() {
    for (Bone& b : bones_) {
        // Each axis gets its own angle, so shear can make them non-perpendicular. Rotation 90 with
        // scaleX 2 and no shear gives an x axis of about (0, 2).
        const float rx = (b.rotation + b.shearX) * kDegToRad;
        const float ry = (b.rotation + 90.0f + b.shearY) * kDegToRad;
        const float la = std::cos(rx) * b.scaleX, lc = std::sin(rx) * b.scaleX;
        const float lb = std::cos(ry) * b.scaleY, ld = std::sin(ry) * b.scaleY;
        const int parent = b.data->parent;
        if (parent < 0) {
            b.a = la, b.b = lb, b.c = lc, b.d = ld, b.worldX = b.x, b.worldY = b.y;
            continue;
        }
        // Parents come first in the array, so theirs is already up to date.
        const Bone& p = bones_[static_cast<size_t>(parent)];
        // Parent matrix times local matrix; the bone's own position is then carried through the
        // parent's matrix and shifted by the parent's world position.
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
    }
}

void Skeleton::setAttachmentById(int slot, int nameId) {
    Slot& s = slots_[static_cast<size_t>(slot)];
    // The id is stored even when no skin has a match, so that setSkin can try the same name again
    // later.
    s.attachmentName = nameId;
    s.attachment = nullptr;
    if (nameId < 0 || !data_) return;
    if (skin_) s.attachment = skin_->find(slot, nameId);
    const Skin* def = data_->defaultSkin();
    // The default skin fills in what the current skin lacks; the comparison avoids searching the
    // same skin twice.
    if (!s.attachment && def && def != skin_) s.attachment = def->find(slot, nameId);
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* skin = data_ ? data_->findSkin(name) : nullptr;
    if (!skin) {
        logMissing("skin", name);
        return false;
    }
    skin_ = skin;
    // Slots keep their attachment names and only look them up again, so a changed attachment
    // survives a change of skin.
    for (size_t i = 0; i < slots_.size(); ++i)
        setAttachmentById(static_cast<int>(i), slots_[i].attachmentName);
    return true;
}

bool Skeleton::setAttachment(std::string_view slot, std::string_view attachment) {
    Slot* s = findSlot(slot);
    if (!s) return false;
    // findSlot returns an element of slots_, so the pointer difference is the slot's index. Its
    // success also means data_ is not null for the lookups below.
    const int index = static_cast<int>(s - slots_.data());
    if (attachment.empty()) {
        setAttachmentById(index, -1);
        return true;
    }
    const int id = data_->findAttachmentName(attachment);
    const RegionAttachment* found = nullptr;
    if (id >= 0 && skin_) found = skin_->find(index, id);
    if (id >= 0 && !found && data_->defaultSkin()) found = data_->defaultSkin()->find(index, id);
    if (!found) {
        // Unknown here: the slot keeps what it shows.
        logMissing("attachment", std::string(slot) + "/" + std::string(attachment));
        return false;
    }
    setAttachmentById(index, id);
    return true;
}

Bone* Skeleton::findBone(std::string_view name) {
    const int i = data_ ? data_->findBone(name) : -1;
    if (i < 0) {
        logMissing("bone", name);
        return nullptr;
    }
    // The data's index fits bones_ directly because the constructor sized both arrays alike.
    return &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    const int i = data_ ? data_->findSlot(name) : -1;
    if (i < 0) {
        logMissing("slot", name);
        return nullptr;
    }
    return &slots_[static_cast<size_t>(i)];
}

void Skeleton::logMissing(std::string_view what, std::string_view name) const {
    const std::string skel = data_ ? data_->name() : std::string("(empty skeleton)");
    eng::logOnce("skel.missing." + skel + "." + std::string(what) + "." + std::string(name),
                 "skeleton " + skel + ": no " + std::string(what) + " '" + std::string(name) + "'");
}

// The slot must have an attachment. Writes x, y pairs in the order bottom-left, bottom-right,
// top-left, top-right.
void Skeleton::computeVertices(const Slot& slot, const Bone& bone, float out[8]) {
    const float* o = slot.attachment->offset;
    for (int i = 0; i < 4; ++i) {
        const float x = o[2 * i], y = o[2 * i + 1];
        out[2 * i] = bone.a * x + bone.b * y + bone.worldX;
        out[2 * i + 1] = bone.c * x + bone.d * y + bone.worldY;
    }
}

bool Skeleton::bounds(eng::Rect& out) const {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    float v[8];
    for (const Slot& s : slots_) {
        if (!s.attachment) continue;
        computeVertices(s, bones_[static_cast<size_t>(s.data->bone)], v);
        for (int i = 0; i < 4; ++i) {
            const float x = v[2 * i], y = v[2 * i + 1];
            if (!any) {
                // The first corner seeds the box; starting from zero would wrongly pull the origin
                // into it.
                minX = maxX = x, minY = maxY = y, any = true;
            } else {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    // With no attachment showing, the result is an empty rectangle at the origin and false.
    out = eng::Rect(minX, minY, maxX - minX, maxY - minY);
    return any;
}

}  // namespace skel
