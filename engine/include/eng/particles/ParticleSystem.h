// ParticleSystem: the scene node that runs one particle file. It simulates in update() (it
// schedules its own per-frame update while it is in the running scene) and draws every
// particle in one batched command with the file's blend function. Position, scale (a negative x
// scale mirrors the particles), rotation, visibility, opacity and z are the node's own; the
// emitter sits at the node's origin.
//
// A system made from a file with a finite duration removes itself from its parent once it has
// stopped emitting and its last particle has died (setAutoRemoveOnFinish(false) keeps it);
// endless systems stay. A missing or malformed file gives an empty node that never emits and
// draws nothing (logged once); a missing texture still simulates but draws nothing.
// Part of the particle runtime (engine). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/nodes/Node.h"
#include "eng/particles/ParticleConfig.h"
#include "eng/particles/ParticleEmitter.h"
#include "eng/renderer/Renderer.h"

namespace eng {

class Texture2D;

class ParticleSystem : public Node {
  public:
    /// A new autoreleased system running the particle file (parsed once per process and kept);
    /// never nullptr: an empty node when the file is missing or malformed.
    static ParticleSystem* create(const std::string& plistFile);
    /// A system from values given in code; name is what scene dumps show as its file.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, const std::string& name = {});

    const char* typeName() const override { return "Particles"; }
    /// The share (0.05 to 1) of each file's particles that systems made from now on emit: 1 as
    /// the files say, less for calmer effects (fewer births, fewer slots, the same look).
    static void setDensity(float share);
    static float getDensity();
    void dumpFields(nlohmann::json& out) const override;

    /// Starts emitting again from time 0 after clearing the particles.
    void resetSystem();
    /// Same as resetSystem(): a stopped system starts over.
    void startSystem() { resetSystem(); }
    /// Stops emitting; live particles play out (and then a self-removing system goes).
    void stopSystem();
    /// Emitting now.
    bool isActive() const { return emitter_.isActive(); }
    /// Live particles.
    size_t getParticleCount() const { return emitter_.count(); }
    /// Slots allocated (the file's maximum particles); 0 for an empty node.
    size_t getTotalParticles() const { return emitter_.capacity(); }
    /// False for the empty node of a missing or malformed file.
    bool isLoaded() const { return loaded_; }
    const std::string& getFile() const { return file_; }

    /// Free or relative particles; applies to particles born from now on (live ones keep
    /// their origin and may jump once).
    void setPositionType(PositionType t) { emitter_.config().positionType = t; }
    PositionType getPositionType() const { return emitter_.config().positionType; }
    /// Whether the system removes itself from its parent when finished (see the header note).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    /// Seconds of emission from the start; negative emits forever.
    void setDuration(float seconds) { emitter_.config().duration = seconds; }
    float getDuration() const { return emitter_.config().duration; }
    /// Particles per second (0 stops new births without stopping the clock).
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return emitter_.config().emissionRate; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }
    Texture2D* getTexture() const { return texture_.get(); }
    /// The simulation (tests read particle positions through it).
    const ParticleEmitter& getEmitter() const { return emitter_; }

    void onEnter() override;
    /// Advances the simulation; a finished self-removing system leaves its parent here.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    ParticleSystem();
    ~ParticleSystem() override;
    void initWithConfig(const ParticleConfig& config);

    ParticleEmitter emitter_;
    std::vector<Quad> quads_;  // one per slot, refilled by draw()
    RefPtr<Texture2D> texture_;
    std::string file_;
    BlendFunc blend_;
    bool loaded_ = false;
    bool autoRemove_ = false;
};

}  // namespace eng
