// The renderer: a queue of draw commands filled while the scene is visited and executed in
// order by render(). Consecutive quads with the same texture, blend function and shader are
// drawn with one glDrawElements call. Custom commands run a callback at their place in the
// queue; render targets open a group (a sub-queue drawn into their framebuffer). Within a group
// commands are ordered by global z (stable, so equal global z keeps visiting order).
//
// Colours are premultiplied: a vertex colour is (r*a, g*a, b*a, a) and textures are
// premultiplied when loaded, so blend (ONE, ONE_MINUS_SRC_ALPHA) is normal drawing and
// (ZERO, ONE_MINUS_SRC_ALPHA) erases. The renderer owns its vertex and command storage and
// reuses it every frame: queueing allocates nothing once the buffers have grown.
//
// Main thread only; needs a current GL context to render.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "eng/math/Geometry.h"
#include "eng/renderer/GLContext.h"

namespace eng {

class Texture2D;

/// One vertex as the GPU gets it: position in world units, premultiplied colour, texture uv.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

/// A quad's corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

/// A command that runs a function at its place in the render queue.
class CustomCommand {
  public:
    /// Prepares the command for queueing at the given global z with the callback to run.
    void init(float globalZ) { globalZ_ = globalZ; }
    void setCallback(std::function<void()> fn) { fn_ = std::move(fn); }
    float getGlobalZ() const { return globalZ_; }
    void execute() const {
        if (fn_) fn_();
    }

  private:
    float globalZ_ = 0.0f;
    std::function<void()> fn_;
};

/// Numbers of the last render() call, for benchmarks and the stats display.
struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    uint32_t commands = 0;
};

/// Which of the built-in shaders draws a quad.
enum class Shader : uint8_t { Textured = 0, Count };

class Renderer final : public GLResource {
  public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Queues one quad given in local coordinates, transformed to world here. A null texture
    /// draws with a white texel (solid colour quads).
    void addQuad(const Quad& local, const AffineTransform& toWorld, Texture2D* texture, BlendFunc blend,
                 float globalZ, Shader shader = Shader::Textured);
    /// Queues quads already in world coordinates (particles, skeletons): one batchable command.
    void addQuads(const Quad* quads, size_t count, Texture2D* texture, BlendFunc blend, float globalZ,
                  Shader shader = Shader::Textured);
    /// Queues a custom command; the command object must outlive the next render().
    void addCommand(CustomCommand* cmd);
    /// Opens a group: commands until popGroup() form a sub-queue executed at this place.
    void pushGroup(float globalZ);
    void popGroup();

    /// Executes and empties the whole queue (the "render now" flush).
    void render();
    /// True when nothing is queued.
    bool empty() const;
    /// Drops everything queued without drawing.
    void clear();

    /// The projection in force: world (design) units to clip space. Commands executed after
    /// this call use it; render targets set their own and restore the previous one.
    void setProjection(const AffineTransform& proj);
    const AffineTransform& getProjection() const { return projection_; }
    /// Numbers of the last render() and of all renders since resetFrameStats().
    const RenderStats& lastStats() const { return last_; }
    const RenderStats& frameStats() const { return frame_; }
    void resetFrameStats() { frame_ = {}; }

    /// GL objects are created lazily on the first render; call when the context goes away.
    void releaseGL();
    /// A lost context: the shaders and buffers are forgotten and made again on the next render.
    void glContextLost() override;
    void glContextRestored() override {}

  private:
    struct Entry;
    struct Batch;
    void executeQueue(uint32_t queueIndex);
    void flushBatch();
    void ensureGL();

    struct Impl;
    Impl* impl_;
    AffineTransform projection_ = AffineTransform::identity();
    RenderStats last_;
    RenderStats frame_;
};

}  // namespace eng
