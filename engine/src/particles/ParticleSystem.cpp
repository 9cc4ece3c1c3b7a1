#include "eng/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/renderer/Texture2D.h"

namespace eng {

namespace {

constexpr uint32_t kGlOne = 1;
constexpr uint32_t kGlSrcAlpha = 0x0302;

// Our textures and vertex colours are premultiplied, so a file's "source alpha" factor is
// already applied: drawing with it again would darken the edges.
BlendFunc premultipliedBlend(BlendFunc b) {
    if (b.src == kGlSrcAlpha) b.src = kGlOne;
    return b;
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new ParticleSystem();  // owned by the Ref count from here on
    ps->autorelease();
    ps->file_ = plistFile;
    if (const ParticleConfig* config = ParticleConfigCache::instance().get(plistFile))
        ps->initWithConfig(*config);
    return ps;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& name) {
    auto* ps = new ParticleSystem();  // owned by the Ref count from here on
    ps->autorelease();
    ps->file_ = name;
    ps->initWithConfig(config);
    return ps;
}

namespace {
float density = 1.0f;
}

void ParticleSystem::setDensity(float share) {
    density = std::clamp(share, 0.05f, 1.0f);
}

float ParticleSystem::getDensity() {
    return density;
}

void ParticleSystem::initWithConfig(const ParticleConfig& file) {
    ParticleConfig config = file;
    if (density < 1.0f) {
        config.emissionRate *= density;
        config.maxParticles = std::max<decltype(config.maxParticles)>(
            1, static_cast<decltype(config.maxParticles)>(
                   std::ceil(static_cast<float>(config.maxParticles) * density)));
    }
    emitter_.reset(config);
    quads_.assign(config.maxParticles, Quad{});
    blend_ = premultipliedBlend(config.blend);
    texture_ = TextureCache::instance().addImage(config.texture);  // nullptr (logged) when missing
    autoRemove_ = config.isFinite();
    loaded_ = true;
    if (running_) scheduleUpdate();
}

void ParticleSystem::dumpFields(nlohmann::json& out) const {
    out["plist"] = file_;
}

void ParticleSystem::resetSystem() {
    if (loaded_) emitter_.restart();
}

void ParticleSystem::stopSystem() {
    emitter_.stop();
}

void ParticleSystem::setEmissionRate(float perSecond) {
    if (perSecond >= 0.0f) emitter_.config().emissionRate = perSecond;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Cleanup drops the update; a system added again picks it up here.
    if (loaded_) scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (!loaded_) return;
    // Only free particles need to know where in the world they are born.
    emitter_.update(dt, emitter_.config().positionType == PositionType::Free ? getNodeToWorldTransform()
                                                                             : AffineTransform::identity());
    if (autoRemove_ && !emitter_.isActive() && emitter_.count() == 0 && parent_) {
        // We are inside our own update: keep this object alive until the next frame's drain.
        retain();
        autorelease();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || emitter_.count() == 0) return;
    const Size texSize = texture_->getContentSize();
    if (texSize.width <= 0.0f || texSize.height <= 0.0f) return;
    const float aspect = texSize.height / texSize.width;
    const float opacity = static_cast<float>(displayedOpacity_) / 255.0f;
    const size_t n = emitter_.buildQuads(transform, opacity, aspect, quads_.data());
    renderer.addQuads(quads_.data(), n, texture_.get(), blend_, globalZ_);
}

}  // namespace eng
