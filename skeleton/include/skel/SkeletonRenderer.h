// SkeletonRenderer: a scene-graph node that shows a Skeleton. Created from a JSON file and an
// atlas file (it then owns the parsed data it made) or from existing SkeletonData (shared, not
// owned: the data is a Ref and lives as long as anyone holds it). Region attachments become
// quads in world space, queued through Renderer::addQuads batched per atlas page in slot
// order; the node's colour tints and its displayed opacity fades every slot. The node holds the
// atlas pages it draws with (taken when it enters a running scene, or at its first draw; decoded
// when first drawn), so a page stays in memory as long as some node on screen shows it. Vertices in
// skeleton space are computed when the pose changes (in update or a pose call), never while
// drawing; draw only maps them through the node's transform. Missing files leave an empty
// node; unknown names are logged once. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "eng/nodes/Node.h"
#include "eng/renderer/Renderer.h"
#include "eng/renderer/Texture2D.h"
#include "skel/Skeleton.h"

namespace skel {

class SkeletonRenderer : public eng::Node {
  public:
    /// Reads and parses the files (scale multiplies positions and sizes); an empty node when
    /// they are missing or unusable. Autoreleased.
    static SkeletonRenderer* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale = 1.0f);
    /// A node on shared data (null data gives an empty node). Autoreleased.
    static SkeletonRenderer* createWithData(SkeletonData* data, bool ownsData = false);

    const char* typeName() const override { return "Skeleton"; }

    SkeletonData* getSkeletonData() const { return skeleton_.data(); }
    /// Whether this node made its data from files (the data is shared through Ref either way).
    bool ownsSkeletonData() const { return ownsData_; }
    Skeleton& getSkeleton() { return skeleton_; }
    const Skeleton& getSkeleton() const { return skeleton_; }

    /// Bones and slots to the set-up pose, effective at once.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Skin by name; false (logged once) when missing.
    bool setSkin(std::string_view name);
    /// Attachment of a slot by name (empty: none); false (logged once) when either is missing.
    bool setAttachment(std::string_view slot, std::string_view attachment);
    /// Bone / slot by name, nullptr (logged once) when missing. After changing a bone call
    /// updateWorldTransform() (or let the next update do it).
    Bone* findBone(std::string_view name) { return skeleton_.findBone(name); }
    Slot* findSlot(std::string_view name) { return skeleton_.findSlot(name); }
    /// Recomputes world transforms and vertices from the current local pose.
    void updateWorldTransform();

    /// Box around the attachments' current corners, in the parent's space; an empty node
    /// gives the zero-size box at its position.
    eng::Rect getBoundingBox() const override;
    /// Skeleton-space box of the current pose (zero rect when nothing is shown).
    const eng::Rect& getSkeletonBounds() const { return bounds_; }

    void onEnter() override;
    void draw(eng::Renderer& renderer, const eng::AffineTransform& transform) override;
    void dumpFields(nlohmann::json& out) const override;
    /// The JSON file the data came from ("" for an empty node).
    const std::string& getJsonFile() const;

  protected:
    template <class T, class... A>
    friend T* eng::makeAutoreleased(A&&... args);
    SkeletonRenderer(SkeletonData* data, bool ownsData);
    ~SkeletonRenderer() override = default;
    /// Caches vertices and the box from the current world transforms.
    void refreshVertices();
    /// The texture of an atlas page, taken from the texture cache on the first call and kept.
    eng::Texture2D* pageTexture(int page);

    Skeleton skeleton_;
    bool ownsData_ = false;

  private:
    struct SlotVerts {
        float xy[8];
        const RegionAttachment* attachment;  // null when the slot shows nothing drawable
    };
    std::vector<SlotVerts> verts_;
    std::vector<eng::Quad> quads_;
    struct PageHold {
        eng::RefPtr<eng::Texture2D> texture;
        bool tried = false;  // loading ran once (a missing page is not asked for every frame)
    };
    std::vector<PageHold> pages_;
    eng::Rect bounds_;
    bool hasBounds_ = false;
};

}  // namespace skel
