// Skeleton: one posable instance of shared SkeletonData: the bones' current local values and
// world transforms, the slots' current colour and attachment, and the skin in use. Every
// skeleton node has its own; the data is retained, never changed. Skeleton space is the node's
// own space: y up, the root bones' parent is the identity. All storage is sized at creation,
// so posing and computing vertices allocate nothing. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"
#include "skel/SkeletonData.h"

namespace skel {

/// A bone's current pose. World transform: world = a*x + b*y + worldX, c*x + d*y + worldY.
struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    /// Local point (bone space) to skeleton space.
    eng::Vec2 localToWorld(eng::Vec2 p) const {
        return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
    }
    /// Rotation of the bone's x axis in skeleton space, degrees counter-clockwise.
    float worldRotationX() const;
};

/// A slot's current state.
struct Slot {
    const SlotData* data = nullptr;
    Rgba color;
    int attachmentName = -1;  ///< name id shown, -1 none
    const RegionAttachment* attachment = nullptr;
};

class Skeleton {
  public:
    /// A skeleton in its set-up pose with the default skin; data may be null (empty skeleton).
    explicit Skeleton(SkeletonData* data);

    SkeletonData* data() const { return data_.get(); }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    /// Bones and slots back to the set-up pose (local values, colours, set-up attachments).
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Recomputes every bone's world transform from the local values (parents first).
    void updateWorldTransform();

    /// Switches skin by name; false (logged once) when there is none. Attachments shown now
    /// are looked up again by name in the new skin (then the default skin).
    bool setSkin(std::string_view name);
    const Skin* skin() const { return skin_; }
    /// Shows the named attachment in a slot (empty name: none); false, logged once, when the
    /// slot or the attachment does not exist.
    bool setAttachment(std::string_view slot, std::string_view attachment);
    /// Sets a slot's attachment by name id (-1 none), looked up in the skin then the default.
    void setAttachmentById(int slot, int nameId);

    /// Bone / slot by name, nullptr (logged once) when there is none.
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);

    /// Skeleton-space corners (bl, br, tl, tr as x, y pairs) of a slot's region attachment.
    static void computeVertices(const Slot& slot, const Bone& bone, float out[8]);
    /// Box around every shown attachment's corners in skeleton space; false when none.
    bool bounds(eng::Rect& out) const;

  private:
    void logMissing(std::string_view what, std::string_view name) const;

    eng::RefPtr<SkeletonData> data_;
    const Skin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace skel
