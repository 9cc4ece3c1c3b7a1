// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/renderer/Renderer.h"

#include "LayerCache.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "eng/base/Log.h"
#include "eng/renderer/Texture2D.h"

namespace eng {

namespace {

constexpr size_t kMaxQuadsPerDraw = 16384;  // 16-bit indices
constexpr BlendFunc kNormal = kNormalBlend;
// A frame whose changed rectangles cover at least this share of the window is drawn directly:
// redrawing them into the retained picture and copying it over the window costs more than the
// pixels it saves (the copy is a whole window of opaque fill; a room's frame about three).
constexpr double kDirectShare = 0.5;
// Once frames are drawn directly, they go back to the picture when less than this share changed.
constexpr double kBackToPictureShare = 0.25;

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform mat3 u_proj;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    vec3 p = u_proj * vec3(a_pos, 1.0);
    gl_Position = vec4(p.xy, 0.0, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[512] = {0};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log(LogLevel::Error, std::string("shader compile failed: ") + msg);
    }
    return s;
}

}  // namespace

struct Renderer::Impl {
    std::vector<Quad> arena;
    std::vector<std::vector<Entry>> queues{1};
    std::vector<uint32_t> stack{0};
    uint32_t usedQueues = 1;
    // Current batch while executing.
    std::vector<Vertex> scratch;
    Texture2D* batchTex = nullptr;
    BlendFunc batchBlend;
    Shader batchShader = Shader::Textured;
    size_t batchQuads = 0;
    bool executing = false;
    bool stateDirty = true;
    bool projectionDirty = true;
    // GL objects.
    bool glReady = false;
    GLuint program = 0, vbo = 0, ibo = 0, white = 0;
    GLint aPos = -1, aColor = -1, aUv = -1, uProj = -1, uTex = -1;
    size_t vboBytes = 0;
    BlendFunc appliedBlend{0xFFFF, 0xFFFF};
    // The window frame's cached layers over the root queue.
    LayerCache layers;
    bool windowFrame = false;
    // The retained picture of the window (drawing only what changed).
    GLuint retainedFbo = 0;
    RefPtr<Texture2D> retained;
    bool retainedValid = false;                   // holds the last drawn frame
    DamageRegion damage;                          // in window pixels
    DamageRegion pictureDamage;                   // the same in the picture's
    std::vector<RefPtr<Texture2D>> lostRetained;  // of a lost context, let go at the next render

    explicit Impl(Renderer& r) : layers(r, queues, arena) {}
};

Renderer::Renderer()
    : GLResource(Rank::Renderer), impl_(new Impl(*this)) {}  // owned; deleted in the destructor

Renderer::~Renderer() {
    clear();
    delete impl_;
}

void Renderer::ensureGL() {
    Impl& m = *impl_;
    if (m.glReady) return;
    m.glReady = true;
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    m.program = glCreateProgram();
    glAttachShader(m.program, vs);
    glAttachShader(m.program, fs);
    glLinkProgram(m.program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    m.aPos = glGetAttribLocation(m.program, "a_pos");
    m.aColor = glGetAttribLocation(m.program, "a_color");
    m.aUv = glGetAttribLocation(m.program, "a_uv");
    m.uProj = glGetUniformLocation(m.program, "u_proj");
    m.uTex = glGetUniformLocation(m.program, "u_tex");
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    std::vector<uint16_t> idx(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        const auto b = static_cast<uint16_t>(q * 4);
        const uint16_t tri[6] = {b,
                                 static_cast<uint16_t>(b + 1),
                                 static_cast<uint16_t>(b + 2),
                                 static_cast<uint16_t>(b + 2),
                                 static_cast<uint16_t>(b + 1),
                                 static_cast<uint16_t>(b + 3)};
        std::copy(tri, tri + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                 GL_STATIC_DRAW);
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &m.white);
    glBindTexture(GL_TEXTURE_2D, m.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m.scratch.reserve(4096);
    if (viewport_.width == 0) {
        // Nobody has said where drawing lands yet: take the viewport in force for the counts.
        GLint v[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, v);
        viewport_ = RenderViewport{v[0], v[1], v[2], v[3], v[0] + v[2], v[1] + v[3]};
        updatePixelMap();
    }
}

void Renderer::releaseGL() {
    Impl& m = *impl_;
    if (!m.glReady) return;
    m.layers.drop();
    dropRetained();
    glDeleteProgram(m.program);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteTextures(1, &m.white);
    glContextLost();
}

void Renderer::glContextLost() {
    // Only the GL side: what is queued (and the textures it holds) stays for the next render.
    Impl& m = *impl_;
    m.glReady = false;
    m.program = m.vbo = m.ibo = m.white = 0;
    m.aPos = m.aColor = m.aUv = m.uProj = m.uTex = -1;
    m.vboBytes = 0;
    m.appliedBlend = BlendFunc{0xFFFF, 0xFFFF};
    m.stateDirty = true;
    m.projectionDirty = true;
    // Cached layers are composed again from what the next frames queue, the retained picture
    // drawn whole.
    m.layers.contextLost();
    if (m.retained) {
        m.retained->glContextLost();
        m.lostRetained.push_back(std::move(m.retained));
    }
    m.retainedFbo = 0;
    m.retainedValid = false;
}

// --- queueing ----------------------------------------------------------------------------------

void Renderer::addQuad(const Quad& local, const AffineTransform& t, Texture2D* texture, BlendFunc blend,
                       float globalZ, Shader shader) {
    Impl& m = *impl_;
    Quad q = local;
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        const float x = v->x, y = v->y;
        v->x = t.a * x + t.c * y + t.tx;
        v->y = t.b * x + t.d * y + t.ty;
    }
    auto& queue = m.queues[m.stack.back()];
    const auto first = static_cast<uint32_t>(m.arena.size());
    m.arena.push_back(q);
    // Extend the previous entry when it is the same kind of quad, so a run of sprites is one entry.
    if (!queue.empty()) {
        Entry& last = queue.back();
        if (last.kind == Entry::Kind::Quads && last.texture == texture && last.blend == blend &&
            last.shader == shader && last.globalZ == globalZ && last.first + last.count == first) {
            ++last.count;
            return;
        }
    }
    if (texture) texture->retain();
    queue.push_back(Entry{Entry::Kind::Quads, shader, globalZ, blend, texture, first, 1, nullptr});
}

void Renderer::addQuads(const Quad* quads, size_t count, Texture2D* texture, BlendFunc blend, float globalZ,
                        Shader shader) {
    if (count == 0) return;
    Impl& m = *impl_;
    const auto first = static_cast<uint32_t>(m.arena.size());
    m.arena.insert(m.arena.end(), quads, quads + count);
    if (texture) texture->retain();
    m.queues[m.stack.back()].push_back(Entry{Entry::Kind::Quads, shader, globalZ, blend, texture, first,
                                             static_cast<uint32_t>(count), nullptr});
}

void Renderer::addCommand(CustomCommand* cmd) {
    if (!cmd) return;
    impl_->queues[impl_->stack.back()].push_back(
        Entry{Entry::Kind::Custom, Shader::Textured, cmd->getGlobalZ(), {}, nullptr, 0, 0, cmd});
}

void Renderer::pushGroup(float globalZ) {
    Impl& m = *impl_;
    if (m.usedQueues == m.queues.size()) m.queues.emplace_back();
    const uint32_t idx = m.usedQueues++;
    m.queues[m.stack.back()].push_back(
        Entry{Entry::Kind::Group, Shader::Textured, globalZ, {}, nullptr, idx, 0, nullptr});
    m.stack.push_back(idx);
}

void Renderer::popGroup() {
    if (impl_->stack.size() > 1) {
        impl_->stack.pop_back();
    } else {
        logOnce("render-popgroup", "popGroup() without pushGroup()");
    }
}

bool Renderer::empty() const {
    return impl_->queues[0].empty();
}

void Renderer::clear() {
    Impl& m = *impl_;
    for (uint32_t q = 0; q < m.usedQueues; ++q) {
        for (Entry& e : m.queues[q])
            if (e.texture) e.texture->release();
        m.queues[q].clear();
    }
    m.arena.clear();
    m.usedQueues = 1;
    m.stack.assign(1, 0);
}

// --- execution ---------------------------------------------------------------------------------

void Renderer::setProjection(const AffineTransform& proj) {
    if (impl_->executing) flushBatch();
    projection_ = proj;
    impl_->projectionDirty = true;
    updatePixelMap();
}

void Renderer::setViewport(const RenderViewport& vp) {
    if (impl_->executing) flushBatch();
    glViewport(vp.x, vp.y, vp.width, vp.height);
    viewport_ = vp;
    updatePixelMap();
}

void Renderer::updatePixelMap() {
    const RenderViewport& v = viewport_;
    // Clip space [-1, 1] covers the viewport; what falls outside the target is not filled.
    const float hw = 0.5f * static_cast<float>(v.width), hh = 0.5f * static_cast<float>(v.height);
    toPixels_ = AffineTransform{hw, 0, 0, hh, static_cast<float>(v.x) + hw, static_cast<float>(v.y) + hh} *
                projection_;
    const float x0 = static_cast<float>(std::max(v.x, 0)), y0 = static_cast<float>(std::max(v.y, 0));
    const float x1 = static_cast<float>(std::min(v.x + v.width, v.targetWidth));
    const float y1 = static_cast<float>(std::min(v.y + v.height, v.targetHeight));
    pixelClip_ = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    fullClip_ = pixelClip_;
    if (clipping_ && groupDepth_ == 0) {
        // Redrawing one changed rectangle of the window's frame: what falls outside it is culled
        // and not counted.
        const Rect& d = damageClip_;
        const float cx0 = std::max(pixelClip_.getMinX(), d.getMinX());
        const float cy0 = std::max(pixelClip_.getMinY(), d.getMinY());
        const float cx1 = std::min(pixelClip_.getMaxX(), d.getMaxX());
        const float cy1 = std::min(pixelClip_.getMaxY(), d.getMaxY());
        pixelClip_ = Rect(cx0, cy0, std::max(0.0f, cx1 - cx0), std::max(0.0f, cy1 - cy0));
    }
}

namespace {

using P2 = PixelPoint;

// Shoelace area of a polygon (either winding).
double polygonArea(const P2* p, int n) {
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        const P2& a = p[i];
        const P2& b = p[(i + 1) % n];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::abs(twice) * 0.5;
}

// Keeps the part of the polygon on the inner side of one edge of the clip box (Sutherland-Hodgman).
template <typename Inside, typename Cut>
int clipEdge(const P2* in, int n, P2* out, Inside inside, Cut cut) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const P2& a = in[i];
        const P2& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) out[m++] = cut(a, b);
    }
    return m;
}

}  // namespace

double Renderer::pixelArea(const Quad& q) const {
    const AffineTransform& t = toPixels_;
    const auto map = [&t](const Vertex& v) {
        return P2{t.a * v.x + t.c * v.y + t.tx, t.b * v.x + t.d * v.y + t.ty};
    };
    // Perimeter order: bottom-left, bottom-right, top-right, top-left.
    P2 a[8] = {map(q.bl), map(q.br), map(q.tr), map(q.tl)};
    const float x0 = pixelClip_.getMinX(), x1 = pixelClip_.getMaxX();
    const float y0 = pixelClip_.getMinY(), y1 = pixelClip_.getMaxY();
    float minX = a[0].x, maxX = a[0].x, minY = a[0].y, maxY = a[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, a[i].x);
        maxX = std::max(maxX, a[i].x);
        minY = std::min(minY, a[i].y);
        maxY = std::max(maxY, a[i].y);
    }
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return 0;
    if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) return polygonArea(a, 4);
    P2 b[8];
    int n = 4;
    const auto atX = [](float x) {
        return [x](const P2& p, const P2& r) { return P2{x, p.y + (r.y - p.y) * (x - p.x) / (r.x - p.x)}; };
    };
    const auto atY = [](float y) {
        return [y](const P2& p, const P2& r) { return P2{p.x + (r.x - p.x) * (y - p.y) / (r.y - p.y), y}; };
    };
    n = clipEdge(
        a, n, b, [x0](const P2& p) { return p.x >= x0; }, atX(x0));
    n = clipEdge(
        b, n, a, [x1](const P2& p) { return p.x <= x1; }, atX(x1));
    n = clipEdge(
        a, n, b, [y0](const P2& p) { return p.y >= y0; }, atY(y0));
    n = clipEdge(
        b, n, a, [y1](const P2& p) { return p.y <= y1; }, atY(y1));
    return n >= 3 ? polygonArea(a, n) : 0;
}

void Renderer::flushBatch() {
    Impl& m = *impl_;
    if (m.batchQuads == 0) return;
    if (m.stateDirty) {
        glUseProgram(m.program);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glEnableVertexAttribArray(static_cast<GLuint>(m.aPos));
        glEnableVertexAttribArray(static_cast<GLuint>(m.aColor));
        glEnableVertexAttribArray(static_cast<GLuint>(m.aUv));
        glVertexAttribPointer(static_cast<GLuint>(m.aPos), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(static_cast<GLuint>(m.aColor), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
        glVertexAttribPointer(static_cast<GLuint>(m.aUv), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        glUniform1i(m.uTex, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        m.appliedBlend = BlendFunc{0xFFFF, 0xFFFF};
        m.projectionDirty = true;
        m.stateDirty = false;
    }
    if (m.projectionDirty) {
        const AffineTransform& p = projection_;
        const float mat[9] = {p.a, p.b, 0, p.c, p.d, 0, p.tx, p.ty, 1};
        glUniformMatrix3fv(m.uProj, 1, GL_FALSE, mat);
        m.projectionDirty = false;
    }
    if (!(m.appliedBlend == m.batchBlend)) {
        if (m.batchBlend == kUnblended) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(m.batchBlend.src, m.batchBlend.dst);
        }
        m.appliedBlend = m.batchBlend;
    }
    glBindTexture(GL_TEXTURE_2D, m.batchTex ? m.batchTex->getName() : m.white);
    const size_t bytes = m.scratch.size() * sizeof(Vertex);
    if (bytes > m.vboBytes) {
        m.vboBytes = std::max(bytes, m.vboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m.scratch.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m.batchQuads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++last_.drawCalls;
    m.scratch.clear();
    m.batchQuads = 0;
}

void Renderer::drawQuadsEntry(const Entry& e) {
    Impl& m = *impl_;
    last_.quads += e.count;
    // A page decoded when first drawn is decoded when its pictures are queued, seen or not.
    if (e.texture) (void)e.texture->getName();
    if (!plain_ && e.texture && e.texture->isContentEmpty()) return;  // a target with nothing in it
    const bool mayBeOpaque = !plain_ && e.blend == kNormal;
    for (uint32_t i = 0; i < e.count; ++i) {
        const Quad& q = m.arena[e.first + i];
        if (!plain_ && leavesTargetAsItIs(q, e.blend)) continue;
        const double area = pixelArea(q);
        if (area <= 0 && !plain_) continue;  // nothing of it falls on the target
        const bool opaque = mayBeOpaque && coversWhatIsUnder(q, e.texture);
        batchQuad(q, e.texture, opaque ? kUnblended : e.blend, e.shader, area);
    }
}

void Renderer::batchQuad(const Quad& q, Texture2D* texture, BlendFunc blend, Shader shader, double area) {
    Impl& m = *impl_;
    if (m.batchQuads > 0 && (texture != m.batchTex || !(blend == m.batchBlend) || shader != m.batchShader))
        flushBatch();
    if (m.batchQuads == kMaxQuadsPerDraw) flushBatch();
    m.batchTex = texture;
    m.batchBlend = blend;
    m.batchShader = shader;
    m.scratch.push_back(q.bl);
    m.scratch.push_back(q.br);
    m.scratch.push_back(q.tl);
    m.scratch.push_back(q.tr);
    ++m.batchQuads;
    ++last_.drawnQuads;
    (blend == kUnblended ? last_.opaquePixels : last_.blendedPixels) += area;
}

void Renderer::executeQueue(uint32_t queueIndex) {
    Impl& m = *impl_;
    auto& queue = m.queues[queueIndex];
    const bool needSort = std::any_of(queue.begin(), queue.end(),
                                      [&](const Entry& e) { return e.globalZ != queue.front().globalZ; });
    if (needSort)
        std::stable_sort(queue.begin(), queue.end(),
                         [](const Entry& l, const Entry& r) { return l.globalZ < r.globalZ; });
    const bool layered = queueIndex == 0 && m.windowFrame && layerCaching_ && !plain_;
    if (layered) m.layers.plan();
    runEntries(queueIndex, layered, 0);
    if (layered) m.layers.finish();
}

void Renderer::runEntries(uint32_t queueIndex, bool layered, int pass) {
    Impl& m = *impl_;
    const auto& queue = m.queues[queueIndex];
    for (uint32_t i = 0; i < queue.size(); ++i) {
        const Entry& e = queue[i];
        if (layered && m.layers.layerAt(i) >= 0) {
            const uint32_t last = m.layers.draw(static_cast<uint32_t>(m.layers.layerAt(i)));
            if (last != UINT32_MAX) {
                last_.commands += last - i + 1;
                i = last;
                continue;
            }
        }
        ++last_.commands;
        switch (e.kind) {
            case Entry::Kind::Quads:
                drawQuadsEntry(e);
                break;
            case Entry::Kind::Custom:
                flushBatch();
                e.cmd->execute();
                m.stateDirty = true;  // the callback may have touched any GL state
                break;
            case Entry::Kind::Group:
                // A render target's drawing: once a frame, unscissored, into its own target.
                if (pass > 0) break;
                flushBatch();
                if (clipping_) glDisable(GL_SCISSOR_TEST);
                ++groupDepth_;
                executeQueue(e.first);
                --groupDepth_;
                if (clipping_) {
                    glEnable(GL_SCISSOR_TEST);
                    updatePixelMap();  // the target restored the window's viewport uncut
                }
                break;
        }
    }
}

void Renderer::render() {
    renderQueue(false);
}

void Renderer::renderFrame(const Color4F* clearTo) {
    renderQueue(true, clearTo);
}

void Renderer::setLayerCaching(bool on) {
    if (!on) impl_->layers.drop();
    layerCaching_ = on;
}

void Renderer::renderQueue(bool windowFrame, const Color4F* clearTo) {
    Impl& m = *impl_;
    if (m.executing) {
        logOnce("render-reentrant", "render() called while rendering; ignored");
        return;
    }
    last_ = {};
    if (m.stack.size() > 1)
        logOnce("render-open-group", "render() with an open group (begin() without end())");
    if (windowFrame) {
        auto& queue = m.queues[0];
        // Sorted as executeQueue sorts it (stable, so sorting again there changes nothing).
        std::stable_sort(queue.begin(), queue.end(),
                         [](const Entry& l, const Entry& r) { return l.globalZ < r.globalZ; });
        const bool layered = layerCaching_ && !plain_;
        // The retained picture replaces the window's pixels: only for a frame that clears them.
        const bool intoKept = intoKept_;
        intoKept_ = false;
        if (layered && onlyChanges_ && clearTo && renderRetained(*clearTo, intoKept)) return;
        if (layered && skipUnchanged_ && !redrawNext_ && m.layers.sameAsLastFrame()) {
            // The window still shows this very frame: nothing to clear, draw or present.
            frameDrawn_ = false;
            m.layers.forgetKeys();
            ++last_.skippedFrames;
            ++frame_.skippedFrames;
            clear();
            return;
        }
        frameDrawn_ = true;
        redrawNext_ = false;
        m.layers.frameDrawn();
        if (clearTo) {
            glClearColor(clearTo->r, clearTo->g, clearTo->b, clearTo->a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
    }
    if (m.queues[0].empty()) {
        m.layers.forgetKeys();
        clear();
        return;
    }
    ensureGL();
    m.layers.releaseLost();
    m.executing = true;
    m.stateDirty = true;
    m.windowFrame = windowFrame;
    executeQueue(0);
    flushBatch();
    m.windowFrame = false;
    m.executing = false;
    finishRender();
}

void Renderer::finishRender() {
    Impl& m = *impl_;
    if (m.appliedBlend == kUnblended) {
        glEnable(GL_BLEND);  // others may draw after us expecting blending on
        m.appliedBlend = BlendFunc{0xFFFF, 0xFFFF};
    }
    // An open group keeps collecting: keep the stack but drop executed content.
    const size_t open = m.stack.size();
    clear();
    // Re-open as many groups as were open so begin()/end() stay balanced.
    for (size_t i = 1; i < open; ++i) pushGroup(0);
    frame_.drawCalls += last_.drawCalls;
    frame_.quads += last_.quads;
    frame_.drawnQuads += last_.drawnQuads;
    frame_.commands += last_.commands;
    frame_.blendedPixels += last_.blendedPixels;
    frame_.opaquePixels += last_.opaquePixels;
    frame_.cachedLayers += last_.cachedLayers;
    frame_.layersComposed += last_.layersComposed;
    frame_.redrawnRects += last_.redrawnRects;
    frame_.redrawnPixels += last_.redrawnPixels;
}

// --- only what changed -------------------------------------------------------------------------
//
// The window's frame lives in a retained picture: a target of the visible viewport's size, drawn
// under the window's own projection (so the cached layers serve frames drawn either way). Each frame the root
// queue is lined up with the last drawn one's (the keys the cached layers use) and what differs is collected
// (LayerCache::collectDamage). Those rectangles, merged into a few (DamageRegion), are cleared and drawn
// again, each scissored, with everything in the queue that reaches them, and the picture is copied to the
// window with one unblended quad, texels on pixels.

void Renderer::setDrawOnlyChanges(bool on) {
    if (!on && impl_->glReady) dropRetained();
    onlyChanges_ = on;
    // Frames drawn directly keep their boxes too: the next frame is compared with them.
    impl_->layers.trackChanges(on);
    redrawAll_ = true;
}

void Renderer::dropRetained() {
    Impl& m = *impl_;
    if (m.retainedFbo) glDeleteFramebuffers(1, &m.retainedFbo);
    m.retainedFbo = 0;
    m.retained.reset();
    m.retainedValid = false;
}

bool Renderer::ensureRetained(int width, int height) {
    Impl& m = *impl_;
    if (const int largest = Texture2D::largestSide(); largest > 0 && (width > largest || height > largest)) {
        dropRetained();
        return false;
    }
    if (m.retained && m.retainedFbo && m.retained->getPixelsWide() == width &&
        m.retained->getPixelsHigh() == height)
        return true;
    dropRetained();
    RefPtr<Texture2D> tex = Texture2D::createEmpty(width, height);
    if (!tex) return false;
    tex->setLinearFilter(false);
    tex->setKeepsContent(false);  // drawn again whole after a loss
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->getName(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
    if (!complete) {
        glDeleteFramebuffers(1, &fbo);
        logOnce("render-retained-fbo",
                "the window's retained picture has no complete framebuffer; drawing whole");
        return false;
    }
    m.retainedFbo = fbo;
    m.retained = std::move(tex);
    m.retainedValid = false;
    return true;
}

bool Renderer::drawDirectly(double changedShare) {
    // Hysteresis: a screen whose changes hover about the threshold does not go back and forth
    // (each way back redraws the whole picture once).
    if (!directWhenMostChanged_) return drawingDirectly_ = false;
    drawingDirectly_ = drawingDirectly_ ? changedShare >= kBackToPictureShare : changedShare >= kDirectShare;
    return drawingDirectly_;
}

bool Renderer::renderRetained(const Color4F& clearTo, bool intoKept) {
    Impl& m = *impl_;
    ensureGL();
    m.lostRetained.clear();
    const RenderViewport window = viewport_;
    const AffineTransform windowProjection = projection_;
    // The visible part of the viewport, in window pixels: the picture's size.
    const int x0 = static_cast<int>(pixelClip_.getMinX()), y0 = static_cast<int>(pixelClip_.getMinY());
    const int x1 = static_cast<int>(pixelClip_.getMaxX()), y1 = static_cast<int>(pixelClip_.getMaxY());
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return false;
    // What changed since the last drawn frame (drawn into the picture or directly), in window
    // pixels.
    m.damage.reset(PixelRect{x0, y0, x1, y1});
    if (redrawAll_ || !m.layers.sameMapping())
        m.damage.addAll();
    else
        m.layers.collectDamage(m.damage);
    redrawAll_ = false;
    if (m.damage.empty() && skipUnchanged_ && !redrawNext_) {
        // The window still shows this very frame: nothing to clear, draw or present.
        m.layers.forgetKeys();
        frameDrawn_ = false;
        ++last_.skippedFrames;
        ++frame_.skippedFrames;
        clear();
        return true;
    }
    if (intoKept) {
        // The bound target is the picture: none of our own.
        dropRetained();
        m.retainedValid = keptHoldsFrame_;
    } else if (drawDirectly(static_cast<double>(m.damage.area()) / (static_cast<double>(w) * h)) ||
               !ensureRetained(w, h)) {
        // Most of the window changed: it is drawn directly, as a whole frame is (redrawing into the
        // picture and copying it would cost more than the pixels it saves); the picture is then out
        // of date (setDrawDirectlyWhenMostChanged). The keys and boxes of this frame are kept all
        // the same: the next frame is compared with it.
        m.retainedValid = false;
        shownDamage_.reset(PixelRect{x0, y0, x1, y1});
        shownDamage_.addAll();
        ++last_.redrawnRects;
        last_.redrawnPixels += static_cast<double>(w) * h;
        return false;
    }
    if (!m.retainedValid) m.damage.addAll();  // the picture holds no frame to build on
    GLint windowFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFbo);
    const GLuint pictureFbo = intoKept ? static_cast<GLuint>(windowFbo) : m.retainedFbo;
    if (!m.damage.empty()) m.layers.frameDrawn();  // the window's mapping, as a direct frame's
    // Window pixel (x, y) is the picture's (x - x0, y - y0), under the window's projection: the
    // cached layers serve frames drawn either way. A kept target is drawn as it is.
    m.pictureDamage.reset(PixelRect{0, 0, w, h});
    for (int k = 0; k < m.damage.count(); ++k) {
        const PixelRect& r = m.damage[k];
        m.pictureDamage.add(PixelRect{r.x0 - x0, r.y0 - y0, r.x1 - x0, r.y1 - y0});
    }
    if (!intoKept)
        setViewport(RenderViewport{window.x - x0, window.y - y0, window.width, window.height, w, h});
    frameDrawn_ = true;
    redrawNext_ = false;
    m.layers.releaseLost();
    m.executing = true;
    m.stateDirty = true;
    if (m.damage.empty()) {
        // Nothing changed: the picture is shown again as it is (the window lost its pixels, or
        // they are read back).
        m.layers.forgetKeys();
    } else {
        // A render target drawn this frame is drawn once, in the first rectangle's pass: pictures
        // of it queued before it must not see its new contents in a later pass.
        const bool targetsDrawn = std::any_of(m.queues[0].begin(), m.queues[0].end(),
                                              [](const Entry& e) { return e.kind == Entry::Kind::Group; });
        if (targetsDrawn) m.pictureDamage.joinAll();
        glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo);
        m.windowFrame = true;
        m.layers.plan();
        glEnable(GL_SCISSOR_TEST);
        glClearColor(clearTo.r, clearTo.g, clearTo.b, clearTo.a);
        for (int k = 0; k < m.pictureDamage.count(); ++k) {
            const PixelRect& r = m.pictureDamage[k];
            damageClip_ = Rect(static_cast<float>(r.x0), static_cast<float>(r.y0),
                               static_cast<float>(r.x1 - r.x0), static_cast<float>(r.y1 - r.y0));
            clipping_ = true;
            updatePixelMap();
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            glClear(GL_COLOR_BUFFER_BIT);
            runEntries(0, true, k);
            flushBatch();
            ++last_.redrawnRects;
            last_.redrawnPixels += static_cast<double>(r.area());
        }
        clipping_ = false;
        glDisable(GL_SCISSOR_TEST);
        updatePixelMap();
        m.layers.finish();
        m.windowFrame = false;
        m.retainedValid = !intoKept;
    }
    shownDamage_ = m.damage;  // what was redrawn, in window pixels

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFbo));
    setProjection(windowProjection);
    setViewport(window);
    if (intoKept) {
        // Its owner shows it.
        m.executing = false;
        finishRender();
        return true;
    }
    // Show it: one unblended quad over the visible viewport, texels on pixels.
    if (x0 > 0 || y0 > 0 || x1 < window.targetWidth || y1 < window.targetHeight) {
        glClearColor(clearTo.r, clearTo.g, clearTo.b, clearTo.a);
        glClear(GL_COLOR_BUFFER_BIT);  // what the viewport leaves of the window
    }
    const AffineTransform toWorld = toPixels_.inverse();
    const auto corner = [&](int px, int py, uint8_t r, uint8_t g, uint8_t b, float u, float v) {
        const Vec2 p = toWorld.apply({static_cast<float>(px), static_cast<float>(py)});
        return Vertex{p.x, p.y, r, g, b, 255, u, v};
    };
    const Quad picture{corner(x0, y0, 255, 255, 255, 0, 0), corner(x1, y0, 255, 255, 255, 1, 0),
                       corner(x0, y1, 255, 255, 255, 0, 1), corner(x1, y1, 255, 255, 255, 1, 1)};
    batchQuad(picture, m.retained.get(), kUnblended, Shader::Textured, static_cast<double>(w) * h);
    if (showRedrawn_) {
        // Two pixels wide, inside each rectangle.
        const auto bar = [&](int ax, int ay, int bx, int by) {
            const Quad q{corner(ax, ay, 255, 0, 170, 0, 0), corner(bx, ay, 255, 0, 170, 0, 0),
                         corner(ax, by, 255, 0, 170, 0, 0), corner(bx, by, 255, 0, 170, 0, 0)};
            batchQuad(q, nullptr, kUnblended, Shader::Textured, static_cast<double>(bx - ax) * (by - ay));
        };
        for (int k = 0; k < shownDamage_.count(); ++k) {
            const PixelRect& r = shownDamage_[k];
            const int t = std::min({2, r.x1 - r.x0, r.y1 - r.y0});
            bar(r.x0, r.y0, r.x1, r.y0 + t);
            bar(r.x0, r.y1 - t, r.x1, r.y1);
            bar(r.x0, r.y0, r.x0 + t, r.y1);
            bar(r.x1 - t, r.y0, r.x1, r.y1);
        }
    }
    flushBatch();
    m.executing = false;
    finishRender();
    return true;
}

}  // namespace eng
