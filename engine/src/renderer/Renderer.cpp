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
    // Cached layers are composed again from what the next frames queue.
    m.layers.contextLost();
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
                flushBatch();
                executeQueue(e.first);
                break;
        }
    }
    if (layered) m.layers.finish();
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
}

}  // namespace eng
