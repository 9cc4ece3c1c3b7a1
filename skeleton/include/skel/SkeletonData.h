// Skeleton data: the immutable result of parsing one skeleton JSON file against its atlas:
// bones (set-up pose), slots (draw order), skins of region attachments and animations made of
// timelines. Parsed once and shared by every skeleton node built from it (a Ref); nothing in
// it changes after parsing, so nodes may share it freely.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "eng/base/Ref.h"
#include "skel/Atlas.h"
#include "skel/Curve.h"

namespace skel {

/// Straight-alpha colour with channels 0..1.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Rgba&) const = default;
};

/// A bone's set-up pose, relative to its parent. Angles are degrees counter-clockwise.
struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  ///< index of the parent bone (always lower than index), -1 for a root
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
    float length = 0;  ///< informative only (editors draw it)
};

enum class BlendMode : uint8_t { Normal, Additive };

/// A slot: one place in the draw order, attached to a bone, showing at most one attachment.
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Rgba color;
    int setupAttachment = -1;  ///< attachment name id (SkeletonData::attachmentNames), -1 none
    BlendMode blend = BlendMode::Normal;
};

/// A textured quad fixed to a slot's bone.
struct RegionAttachment {
    std::string name;                     ///< attachment name inside the skin
    int nameId = -1;                      ///< index into SkeletonData::attachmentNames
    const AtlasRegion* region = nullptr;  ///< never null for a stored attachment
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Rgba color;
    /// Corners of the picture in bone space (bl, br, tl, tr), x then y; derived at load.
    float offset[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    /// Recomputes offset[] from the fields above and the region's trim.
    void updateOffset();
};

/// A named set of attachments per slot.
struct Skin {
    struct Entry {
        int slot;
        int nameId;
        RegionAttachment attachment;
    };
    std::string name;
    std::vector<Entry> entries;
    /// The attachment of that slot and name id in this skin, or nullptr.
    const RegionAttachment* find(int slot, int nameId) const;
};

enum class TimelineType : uint8_t { Rotate, Translate, Scale, Attachment, Color };

/// Keys of one property of one bone or slot, sorted by time. Value channels per key:
/// rotate 1 (degrees added to the set-up rotation), translate 2 (added to the set-up
/// position), scale 2 (multiplying the set-up scale), color 4 (rgba replacing the slot's),
/// attachment 1 (a name id, -1 for none, stored as float). curves[i] runs from key i to i+1.
struct Timeline {
    TimelineType type = TimelineType::Rotate;
    int target = 0;  ///< bone index (rotate/translate/scale) or slot index
    int channels = 1;
    std::vector<float> times;
    std::vector<float> values;  ///< times.size() * channels
    std::vector<Curve> curves;  ///< one per key (the last is unused)
    /// Key index i with times[i] <= t < times[i+1]; -1 before the first key.
    int keyBefore(float t) const;
    /// Interpolated channels at time t into out[channels]; false before the first key.
    bool sample(float t, float* out) const;
};

struct Animation {
    std::string name;
    float duration = 0;  ///< seconds: the explicit "duration" or the last key time
    std::vector<Timeline> timelines;
};

class SkeletonData : public eng::Ref {
  public:
    /// Parses skeleton JSON text; positions and sizes are multiplied by scale. Returns nullptr
    /// (logged once under `name`) when the text is not a skeleton at all; unknown names in it
    /// (a parent, a bone, a slot, a region) are logged once and the entry is skipped.
    /// The result is autoreleased.
    static SkeletonData* createFromJson(std::string_view json, Atlas* atlas, float scale,
                                        const std::string& name);
    /// Reads a skeleton JSON file and its atlas file through FileUtils and parses both.
    /// nullptr (logged once) when either is missing or the JSON is unusable.
    static SkeletonData* createFromFiles(const std::string& jsonFile, const std::string& atlasFile,
                                         float scale);

    const std::string& name() const { return name_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<Animation>& animations() const { return animations_; }
    const std::vector<std::string>& attachmentNames() const { return attachmentNames_; }
    Atlas* atlas() const { return atlas_.get(); }
    float scale() const { return scale_; }

    /// Index of a bone / slot by name, -1 when there is none.
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    /// Animation / skin by name, nullptr when there is none.
    const Animation* findAnimation(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    /// The skin named "default" (or the first skin), nullptr if there are none.
    const Skin* defaultSkin() const { return defaultSkin_ < 0 ? nullptr : &skins_[defaultSkin_]; }
    /// Id of an attachment name, -1 when no skin uses it.
    int findAttachmentName(std::string_view name) const;

  private:
    template <class T, class... A>
    friend T* eng::makeAutoreleased(A&&... args);
    SkeletonData() = default;
    friend class SkeletonJsonParser;
    int internName(const std::string& name);

    std::string name_;
    float scale_ = 1;
    eng::RefPtr<Atlas> atlas_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Skin> skins_;
    int defaultSkin_ = -1;
    std::vector<Animation> animations_;
    std::vector<std::string> attachmentNames_;
};

}  // namespace skel
