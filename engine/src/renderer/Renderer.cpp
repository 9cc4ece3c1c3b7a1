// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/renderer/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "eng/base/Log.h"
#include "eng/renderer/Texture2D.h"

namespace eng {

namespace {

constexpr size_t kMaxQuadsPerDraw = 16384;  // 16-bit indices
constexpr BlendFunc kNormal = BlendFunc::alphaPremultiplied();
constexpr BlendFunc kUnblended{1, 0};  // ONE, ZERO: drawn with blending off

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

struct Renderer::Entry {
    enum class Kind : uint8_t { Quads, Custom, Group };
    Kind kind;
    Shader shader;
    float globalZ;
    BlendFunc blend;
    Texture2D* texture;  // retained while queued
    uint32_t first;      // Quads: first quad in the arena; Group: queue index
    uint32_t count;
    CustomCommand* cmd;
};

// What a queue entry drew, for recognising the same drawing in the next frame.
struct Renderer::FrameKey {
    uint64_t hash = 0;
    uint64_t texture = 0;  // serial
    uint32_t version = 0;
    uint32_t count = 0;
    BlendFunc blend;
    bool cacheable = false;
    // Not compared: where its quads are in that frame's arena, and whether it is plain quads
    // that can be compared quad by quad with an entry of the other frame.
    bool quads = false;
    uint32_t first = 0;
    bool operator==(const FrameKey& o) const {
        return hash == o.hash && texture == o.texture && version == o.version && count == o.count &&
               blend == o.blend && cacheable == o.cacheable;
    }
};

// A run of unchanged entries of the window's queue composed once into a target of its own.
struct Renderer::CachedLayer {
    uint32_t first = 0, last = 0;    // entry indices in the frame it was last drawn in
    int x = 0, y = 0, w = 0, h = 0;  // in window pixels
    bool opaque = false;
    bool built = false;
    AffineTransform toPixels;  // the mapping it was composed under
    Rect clip;
    GLuint fbo = 0;
    RefPtr<Texture2D> texture;
};

struct Renderer::FreeTarget {
    GLuint fbo = 0;
    RefPtr<Texture2D> texture;
    int idleFrames = 0;
};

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
    // Cached layers of the window's frame (see planLayers).
    bool windowFrame = false;
    std::vector<FrameKey> curKeys, prevKeys;
    bool keysReady = false;  // curKeys already filled for this frame's root queue
    // The mapping and clip of the last drawn window frame (an unchanged queue under another
    // mapping draws another picture).
    AffineTransform lastToPixels;
    Rect lastClip;
    std::vector<uint16_t> curStable, prevStable;
    std::vector<int32_t> curToPrev, prevToCur;
    std::vector<uint16_t> lcs;
    std::vector<int32_t> layerAt;  // entry index -> layer starting there, or -1
    std::vector<CachedLayer> layers;
    std::vector<FreeTarget> freeTargets;
    std::vector<RefPtr<Texture2D>> lostTargets;  // layers' textures of a lost context
    uint64_t uniqueKey = 0;
    bool aligned = false;     // curToPrev/prevToCur filled for this frame's root queue
    bool alignedAll = false;  // and they cover it (a queue too long is not lined up)
    // Drawing only what changed (renderRetained): each root entry's box in target pixels, for
    // this frame and the last drawn one.
    bool wantBounds = false;
    bool prevBoundsOk = false;
    std::vector<PixelRect> curBounds, prevBounds;
    std::vector<Quad> prevArena;  // the last drawn frame's quads
    std::vector<uint8_t> paired;
    GLuint retainedFbo = 0;
    RefPtr<Texture2D> retained;
    bool retainedValid = false;       // holds the last drawn frame
    RenderViewport retainedViewport;  // the window's viewport as it lands in the picture
    DamageRegion damage;
    // While a rectangle is redrawn: the pixel clip of the root queue is cut to it.
    bool clipping = false;
    bool inRetained = false;  // drawing into the retained picture
    int groupDepth = 0;
    Rect damageClip;
    Rect fullClip;  // the clip of the viewport in force, uncut
};

Renderer::Renderer() : GLResource(Rank::Renderer), impl_(new Impl()) {}  // owned; deleted in the destructor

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
    dropLayers();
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
    // Cached layers: their names went with the context; they are composed again from what the
    // next frames queue. Their textures are let go at the next render, not while the context's
    // list of resources is being walked.
    for (CachedLayer& layer : m.layers)
        if (layer.texture) {
            layer.texture->glContextLost();
            m.lostTargets.push_back(std::move(layer.texture));
        }
    for (FreeTarget& t : m.freeTargets) {
        t.texture->glContextLost();
        m.lostTargets.push_back(std::move(t.texture));
    }
    m.layers.clear();
    m.freeTargets.clear();
    if (m.retained) {
        m.retained->glContextLost();
        m.lostTargets.push_back(std::move(m.retained));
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
    Impl& m = *impl_;
    m.fullClip = pixelClip_;
    if (m.clipping && m.groupDepth == 0) {
        // Redrawing one changed rectangle of the window's frame: what falls outside it is culled
        // and not counted.
        const Rect& d = m.damageClip;
        const float cx0 = std::max(pixelClip_.getMinX(), d.getMinX());
        const float cy0 = std::max(pixelClip_.getMinY(), d.getMinY());
        const float cx1 = std::min(pixelClip_.getMaxX(), d.getMaxX());
        const float cy1 = std::min(pixelClip_.getMaxY(), d.getMaxY());
        pixelClip_ = Rect(cx0, cy0, std::max(0.0f, cx1 - cx0), std::max(0.0f, cy1 - cy0));
    }
}

namespace {

struct P2 {
    float x, y;
};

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

namespace {

// Whether a quad leaves the target as it is: nothing of it is painted (opacity 0, hence a zero
// premultiplied colour) under a blend that then adds nothing and keeps the destination.
bool leavesTargetAsItIs(const Quad& q, BlendFunc blend) {
    const bool clear = (q.bl.a | q.br.a | q.tl.a | q.tr.a) == 0;
    if (!clear) return false;
    if (blend == BlendFunc::additive() || blend == BlendFunc::eraser()) return true;
    const bool black = (q.bl.r | q.bl.g | q.bl.b | q.br.r | q.br.g | q.br.b | q.tl.r | q.tl.g | q.tl.b |
                        q.tr.r | q.tr.g | q.tr.b) == 0;
    return blend == kNormal && black;
}

bool fullyOpaque(const Quad& q) {
    return (q.bl.a & q.br.a & q.tl.a & q.tr.a) == 255;
}

// Whether a quad drawn in normal blending covers what is under it: full opacity, and only
// opaque texels under its texture coordinates (a colour quad has none). With premultiplied
// colours a source alpha of 1 leaves nothing of the destination, so drawing it unblended gives
// the very same pixels.
bool coversWhatIsUnder(const Quad& q, const Texture2D* texture) {
    if (!fullyOpaque(q)) return false;
    if (!texture) return true;
    if (texture->isOpaque()) return true;
    const float u0 = std::min(std::min(q.bl.u, q.br.u), std::min(q.tl.u, q.tr.u));
    const float u1 = std::max(std::max(q.bl.u, q.br.u), std::max(q.tl.u, q.tr.u));
    const float v0 = std::min(std::min(q.bl.v, q.br.v), std::min(q.tl.v, q.tr.v));
    const float v1 = std::max(std::max(q.bl.v, q.br.v), std::max(q.tl.v, q.tr.v));
    return texture->isOpaqueWithin(u0, v0, u1, v1);
}

uint64_t hashQuads(const Quad* q, size_t count) {
    static_assert(sizeof(Quad) % 8 == 0, "quads hash as whole 64-bit words");
    uint64_t h = 0x9E3779B97F4A7C15ull ^ count;
    const auto* bytes = reinterpret_cast<const unsigned char*>(q);
    for (size_t i = 0; i < count * sizeof(Quad); i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    return h;
}

}  // namespace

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
    if (layered) planLayers();
    runEntries(queueIndex, layered, 0);
    if (layered) finishLayers();
}

void Renderer::runEntries(uint32_t queueIndex, bool layered, int pass) {
    Impl& m = *impl_;
    const auto& queue = m.queues[queueIndex];
    for (uint32_t i = 0; i < queue.size(); ++i) {
        const Entry& e = queue[i];
        if (layered && m.layerAt[i] >= 0) {
            const uint32_t last = drawLayer(static_cast<uint32_t>(m.layerAt[i]));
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
                if (m.clipping) glDisable(GL_SCISSOR_TEST);
                ++m.groupDepth;
                executeQueue(e.first);
                --m.groupDepth;
                if (m.clipping) {
                    glEnable(GL_SCISSOR_TEST);
                    updatePixelMap();  // the target restored the window's viewport uncut
                }
                break;
        }
    }
}

// --- cached layers -------------------------------------------------------------------------------
//
// Every window frame, the root queue's entries are keyed by what they draw (texture and its
// content version, blend, the quads' bytes) and lined up with the previous frame's keys (longest
// common subsequence), so an entry that appears or changes does not disturb the others. A run
// of consecutive entries unchanged for kStableFrames frames, in normal blending, that fills
// clearly more pixels than its bounding box (overlapping pictures) or covers it with an opaque
// picture, is composed once into a target of its own and drawn as one quad from then on, until
// any entry of it changes. Compositing in premultiplied alpha is associative, so the picture is
// the same within 8-bit rounding (exactly the same for a run that starts with an opaque cover).

namespace {
constexpr uint16_t kStableFrames = 3;
constexpr double kMaxLayerPixels = 3.0;         // all layers together, in viewports
constexpr size_t kMaxAlignCells = 400u * 400u;  // beyond that the frame is not lined up
// A cached layer leaves out at most this many rectangles that opaque pictures drawn later cover,
// each of at least this many pixels.
constexpr int kMaxHoles = 4;
constexpr long long kMinHolePixels = 64 * 64;
// Entries of more quads are never cached (their hash is not worth it: particle systems and the
// like change every frame); a run of pictures in pieces on one page may hold a few hundred.
constexpr uint32_t kMaxCachedQuads = 512;
}  // namespace

void Renderer::computeKeys() {
    Impl& m = *impl_;
    const auto& queue = m.queues[0];
    const size_t n = queue.size();
    m.curKeys.resize(n);
    m.keysReady = true;
    // A render target drawn into this frame may change under pictures of it already queued: those
    // count as changed (their key says what the target held before).
    const bool targetsDrawn =
        std::any_of(queue.begin(), queue.end(), [](const Entry& e) { return e.kind == Entry::Kind::Group; });
    if (m.wantBounds) m.curBounds.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = queue[i];
        FrameKey& k = m.curKeys[i];
        k = FrameKey{};
        if (e.kind == Entry::Kind::Quads && !(targetsDrawn && e.texture && e.texture->isRenderTarget())) {
            k.cacheable = e.blend == kNormal && e.shader == Shader::Textured && e.count <= kMaxCachedQuads;
            k.hash = hashQuads(&m.arena[e.first], e.count);
            k.texture = e.texture ? e.texture->getSerial() : 0;
            k.version = e.texture ? e.texture->getContentVersion() : 0;
            k.count = e.count;
            k.blend = e.blend;
            k.quads = true;
            k.first = e.first;
        } else {
            k.hash = ++m.uniqueKey;  // never the same twice: breaks runs
        }
        if (m.wantBounds) m.curBounds[i] = entryBounds(e, targetsDrawn);
    }
}

PixelRect Renderer::entryBounds(const Entry& e, bool targetsDrawn) const {
    const Impl& m = *impl_;
    const PixelRect clip{static_cast<int>(pixelClip_.getMinX()), static_cast<int>(pixelClip_.getMinY()),
                         static_cast<int>(pixelClip_.getMaxX()), static_cast<int>(pixelClip_.getMaxY())};
    switch (e.kind) {
        case Entry::Kind::Custom:
            return clip;  // it may draw anything on the window
        case Entry::Kind::Group:
            return {};  // it draws into its own target
        case Entry::Kind::Quads:
            break;
    }
    // A target empty now may be drawn into before its picture is reached.
    if (e.texture && e.texture->isContentEmpty() && !(targetsDrawn && e.texture->isRenderTarget())) return {};
    return quadsBox(&m.arena[e.first], e.count, e.blend);
}

PixelRect Renderer::quadsBox(const Quad* quads, uint32_t count, BlendFunc blend) const {
    const AffineTransform& t = toPixels_;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (uint32_t k = 0; k < count; ++k) {
        const Quad& q = quads[k];
        if (leavesTargetAsItIs(q, blend)) continue;
        for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            const float px = t.a * v->x + t.c * v->y + t.tx, py = t.b * v->x + t.d * v->y + t.ty;
            minX = std::min(minX, px);
            minY = std::min(minY, py);
            maxX = std::max(maxX, px);
            maxY = std::max(maxY, py);
        }
    }
    if (maxX < minX) return {};
    // Every pixel whose centre a quad covers lies in its box's whole pixels.
    const auto whole = [](float f, bool up) {
        const float r = up ? std::ceil(f) : std::floor(f);
        return static_cast<int>(std::clamp(r, -1e8f, 1e8f));
    };
    const PixelRect clip{static_cast<int>(pixelClip_.getMinX()), static_cast<int>(pixelClip_.getMinY()),
                         static_cast<int>(pixelClip_.getMaxX()), static_cast<int>(pixelClip_.getMaxY())};
    return intersect(PixelRect{whole(minX, false), whole(minY, false), whole(maxX, true), whole(maxY, true)},
                     clip);
}

bool Renderer::sameAsLastFrame() {
    Impl& m = *impl_;
    computeKeys();
    if (m.curKeys.size() != m.prevKeys.size() || !(m.lastToPixels == toPixels_ && m.lastClip == pixelClip_))
        return false;
    // An entry that is not plain quads of normal blending (a render target's group, a custom
    // command, the eraser) has a key of its own every frame, so it is never the same.
    return std::equal(m.curKeys.begin(), m.curKeys.end(), m.prevKeys.begin());
}

void Renderer::alignWithLastFrame() {
    Impl& m = *impl_;
    const size_t n = m.curKeys.size(), p = m.prevKeys.size();
    m.aligned = true;
    m.curToPrev.assign(n, -1);
    m.prevToCur.assign(p, -1);
    m.alignedAll = n == 0 || p == 0 || (n + 1) * (p + 1) <= kMaxAlignCells;
    if (n > 0 && p > 0 && m.alignedAll) {
        auto& L = m.lcs;
        L.assign((n + 1) * (p + 1), 0);
        const auto at = [&](size_t i, size_t j) -> uint16_t& { return L[i * (p + 1) + j]; };
        for (size_t i = n; i-- > 0;)
            for (size_t j = p; j-- > 0;)
                at(i, j) = m.curKeys[i] == m.prevKeys[j] ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                                         : std::max(at(i + 1, j), at(i, j + 1));
        for (size_t i = 0, j = 0; i < n && j < p;) {
            if (m.curKeys[i] == m.prevKeys[j]) {
                m.curToPrev[i] = static_cast<int32_t>(j);
                m.prevToCur[j] = static_cast<int32_t>(i);
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
}

void Renderer::collectDamage(DamageRegion& damage) {
    Impl& m = *impl_;
    if (!m.alignedAll || !m.prevBoundsOk || m.prevBounds.size() != m.prevKeys.size()) {
        damage.addAll();
        return;
    }
    // Between two entries the alignment kept, the entries that appear and those that went. One
    // that appears is paired, in order, with one that went drawing the same texture the same way
    // (a run of pictures on one page where one moved): then only the quads that differ count.
    // Pairs keep their order, so every pixel outside the damage is drawn by the same quads in
    // the same order as before; an entry left unpaired counts whole, where it is and where it was.
    const size_t n = m.curKeys.size(), p = m.prevKeys.size();
    m.paired.assign(p, 0);
    for (size_t i = 0, j = 0; i < n || j < p;) {
        size_t i1 = i, j1 = j;
        while (i1 < n && m.curToPrev[i1] < 0) ++i1;
        while (j1 < p && m.prevToCur[j1] < 0) ++j1;
        size_t from = j;
        for (size_t c = i; c < i1; ++c) {
            const FrameKey& ck = m.curKeys[c];
            size_t q = from;
            constexpr size_t kMaxSearch = 64;  // a gap this long is not searched further
            while (q < j1 && q - from < kMaxSearch &&
                   !(ck.quads && m.prevKeys[q].quads && ck.texture == m.prevKeys[q].texture &&
                     ck.version == m.prevKeys[q].version && ck.blend == m.prevKeys[q].blend))
                ++q;
            if (q < j1 && q - from < kMaxSearch) {
                m.paired[q] = 1;
                from = q + 1;
                addQuadChanges(ck, m.prevKeys[q], damage);
            } else {
                damage.add(m.curBounds[c]);
            }
        }
        for (size_t q = j; q < j1; ++q)
            if (!m.paired[q]) damage.add(m.prevBounds[q]);
        i = i1 + 1;  // past the kept pair (i1, j1)
        j = j1 + 1;
    }
}

void Renderer::addQuadChanges(const FrameKey& now, const FrameKey& before, DamageRegion& damage) {
    Impl& m = *impl_;
    const Quad* a = &m.arena[now.first];
    const Quad* b = &m.prevArena[before.first];
    const auto same = [](const Quad& x, const Quad& y) { return std::memcmp(&x, &y, sizeof(Quad)) == 0; };
    if (now.count == before.count) {
        // Quad by quad: the ones that moved or changed, where they are and where they were.
        for (uint32_t k = 0; k < now.count; ++k)
            if (!same(a[k], b[k])) {
                damage.add(quadsBox(a + k, 1, now.blend));
                damage.add(quadsBox(b + k, 1, before.blend));
            }
        return;
    }
    // Quads added or removed: what lies between the common start and the common end.
    const uint32_t shorter = std::min(now.count, before.count);
    uint32_t head = 0, tail = 0;
    while (head < shorter && same(a[head], b[head])) ++head;
    while (tail < shorter - head && same(a[now.count - 1 - tail], b[before.count - 1 - tail])) ++tail;
    damage.add(quadsBox(a + head, now.count - head - tail, now.blend));
    damage.add(quadsBox(b + head, before.count - head - tail, before.blend));
}

void Renderer::planLayers() {
    Impl& m = *impl_;
    const auto& queue = m.queues[0];
    const size_t n = queue.size();
    if (!m.keysReady) computeKeys();
    m.keysReady = false;
    if (!m.aligned) alignWithLastFrame();
    m.aligned = false;
    const size_t p = m.prevKeys.size();
    m.curStable.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (m.curKeys[i].cacheable && m.curToPrev[i] >= 0)
            m.curStable[i] = static_cast<uint16_t>(
                std::min<int>(m.prevStable[static_cast<size_t>(m.curToPrev[i])] + 1, 1000));
    // Layers whose every entry is still there, unchanged and in one piece, carry over.
    m.layerAt.assign(n, -1);
    size_t kept = 0;
    for (CachedLayer& layer : m.layers) {
        bool whole = layer.last < p;
        int32_t first = whole ? m.prevToCur[layer.first] : -1;
        whole = whole && first >= 0;
        for (uint32_t j = layer.first; whole && j <= layer.last; ++j)
            whole = m.prevToCur[j] == first + static_cast<int32_t>(j - layer.first);
        if (!whole) {
            releaseLayer(layer);
            continue;
        }
        layer.last = static_cast<uint32_t>(first) + (layer.last - layer.first);
        layer.first = static_cast<uint32_t>(first);
        m.layerAt[layer.first] = static_cast<int32_t>(kept);
        if (&m.layers[kept] != &layer) m.layers[kept] = std::move(layer);
        ++kept;
    }
    m.layers.resize(kept);
    // Candidate runs: stable entries not in a kept layer; judged when execution reaches them.
    for (size_t i = 0; i < n;) {
        if (m.curStable[i] < kStableFrames || m.layerAt[i] >= 0) {
            // Skip a kept layer whole.
            i = m.layerAt[i] >= 0 ? m.layers[static_cast<size_t>(m.layerAt[i])].last + 1 : i + 1;
            continue;
        }
        size_t j = i;
        while (j + 1 < n && m.curStable[j + 1] >= kStableFrames && m.layerAt[j + 1] < 0) ++j;
        if (j > i || queue[i].count > 1) {  // more than one picture
            CachedLayer layer;
            layer.first = static_cast<uint32_t>(i);
            layer.last = static_cast<uint32_t>(j);
            m.layerAt[i] = static_cast<int32_t>(m.layers.size());
            m.layers.push_back(std::move(layer));
        }
        i = j + 1;
    }
}

uint32_t Renderer::drawLayer(uint32_t index) {
    Impl& m = *impl_;
    CachedLayer& layer = m.layers[index];
    const auto& queue = m.queues[0];
    if (layer.built && !(layer.toPixels == toPixels_ && layer.clip == m.fullClip)) {
        releaseLayer(layer);  // the window changed under it: compose it again
        layer.built = false;
    }
    if (!layer.built) {
        // Composed whole, unscissored, even while one rectangle of the window is redrawn.
        flushBatch();
        const Rect cut = pixelClip_;
        pixelClip_ = m.fullClip;
        if (m.clipping) glDisable(GL_SCISSOR_TEST);
        const bool composed = composeLayer(layer);
        if (m.clipping) glEnable(GL_SCISSOR_TEST);
        pixelClip_ = cut;
        if (!composed) return UINT32_MAX;
    }
    // One quad over the layer's box, texels on pixels.
    const AffineTransform toWorld = toPixels_.inverse();
    const auto corner = [&](float px, float py, float u, float v) {
        const Vec2 w = toWorld.apply({px, py});
        return Vertex{w.x, w.y, 255, 255, 255, 255, u, v};
    };
    // Pixels that an opaque quad later in the frame paints whatever is under it need no layer:
    // the layer is drawn as the cells of a grid round them (texels on pixels, cells sharing
    // their corners), leaving those pixels to it.
    PixelBox holes[kMaxHoles];
    const int holeCount = findHoles(layer, holes);
    int xs[2 + 2 * kMaxHoles] = {layer.x, layer.x + layer.w},
                   ys[2 + 2 * kMaxHoles] = {layer.y, layer.y + layer.h};
    int nx = 2, ny = 2;
    for (int k = 0; k < holeCount; ++k) {
        xs[nx++] = holes[k].x0, xs[nx++] = holes[k].x1;
        ys[ny++] = holes[k].y0, ys[ny++] = holes[k].y1;
    }
    std::sort(xs, xs + nx);
    std::sort(ys, ys + ny);
    nx = static_cast<int>(std::unique(xs, xs + nx) - xs);
    ny = static_cast<int>(std::unique(ys, ys + ny) - ys);
    const auto fw = static_cast<float>(layer.w), fh = static_cast<float>(layer.h);
    // The layer is stored upside down (composeLayer): its first row is the box's top one; in the
    // retained picture, the first row of the box as the picture lies.
    const bool flipped = !m.inRetained;
    const auto at = [&](int px, int py) {
        const float v = static_cast<float>(py - layer.y) / fh;
        return corner(static_cast<float>(px), static_cast<float>(py), static_cast<float>(px - layer.x) / fw,
                      flipped ? 1.0f - v : v);
    };
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            bool hidden = false;
            for (int k = 0; k < holeCount && !hidden; ++k)
                hidden = xs[i] >= holes[k].x0 && xs[i + 1] <= holes[k].x1 && ys[j] >= holes[k].y0 &&
                         ys[j + 1] <= holes[k].y1;
            // What of the cell falls in the clip (all of it but while a rectangle is redrawn).
            const double cw = std::min(static_cast<float>(xs[i + 1]), pixelClip_.getMaxX()) -
                              std::max(static_cast<float>(xs[i]), pixelClip_.getMinX());
            const double ch = std::min(static_cast<float>(ys[j + 1]), pixelClip_.getMaxY()) -
                              std::max(static_cast<float>(ys[j]), pixelClip_.getMinY());
            if (hidden || cw <= 0 || ch <= 0) continue;
            const Quad q{at(xs[i], ys[j]), at(xs[i + 1], ys[j]), at(xs[i], ys[j + 1]),
                         at(xs[i + 1], ys[j + 1])};
            batchQuad(q, layer.texture.get(), layer.opaque ? kUnblended : kNormal, Shader::Textured, cw * ch);
        }
    ++last_.cachedLayers;
    for (uint32_t i = layer.first; i <= layer.last; ++i) last_.quads += queue[i].count;
    return layer.last;
}

int Renderer::findHoles(const CachedLayer& layer, PixelBox* holes) const {
    const Impl& m = *impl_;
    const auto& queue = m.queues[0];
    const AffineTransform& t = toPixels_;
    if (t.b != 0 || t.c != 0) return 0;
    int count = 0;
    for (uint32_t j = layer.last + 1; j < queue.size(); ++j) {
        const Entry& e = queue[j];
        if (e.kind == Entry::Kind::Custom) break;  // it may draw anything on the window
        if (e.kind != Entry::Kind::Quads || e.blend != kNormal || e.shader != Shader::Textured) continue;
        // A page not decoded yet is not known to be opaque anywhere.
        if (e.texture && (!e.texture->isLoaded() || e.texture->isContentEmpty())) continue;
        for (uint32_t k = 0; k < e.count; ++k) {
            const Quad& q = m.arena[e.first + k];
            // Drawn square to the pixels and unblended: it paints every pixel whose centre it
            // covers with its own colour.
            if (!coversWhatIsUnder(q, e.texture)) continue;
            // Drawn unblended, it paints every pixel whose centre it covers with its own colour:
            // those of an upright rectangle inside it (for a turned quad, its box shrunk about
            // its middle until the rectangle's corner pixels are inside, a hair from its edges).
            const P2 c[4] = {{t.a * q.bl.x + t.tx, t.d * q.bl.y + t.ty},
                             {t.a * q.br.x + t.tx, t.d * q.br.y + t.ty},
                             {t.a * q.tr.x + t.tx, t.d * q.tr.y + t.ty},
                             {t.a * q.tl.x + t.tx, t.d * q.tl.y + t.ty}};
            const auto inside = [&c](float x, float y) {
                constexpr float kInside = 1e-3f;
                int sign = 0;
                for (int i = 0; i < 4; ++i) {
                    const P2 &a = c[i], &b = c[(i + 1) % 4];
                    const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
                    if (len <= 0) return false;
                    const float side = (ex * (y - a.y) - ey * (x - a.x)) / len;
                    if (std::abs(side) < kInside) return false;
                    const int sg = side > 0 ? 1 : -1;
                    if (sign != 0 && sg != sign) return false;
                    sign = sg;
                }
                return true;
            };
            float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
            for (const P2& v : c) {
                minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            }
            const float mx = 0.5f * (minX + maxX), my = 0.5f * (minY + maxY);
            PixelBox b{0, 0, 0, 0};
            for (float f = 1.0f; f >= 0.5f; f -= 0.05f) {
                const float hx = 0.5f * (maxX - minX) * f, hy = 0.5f * (maxY - minY) * f;
                const PixelBox r{static_cast<int>(std::ceil(mx - hx - 0.5f)),
                                 static_cast<int>(std::ceil(my - hy - 0.5f)),
                                 static_cast<int>(std::floor(mx + hx - 0.5f)) + 1,
                                 static_cast<int>(std::floor(my + hy - 0.5f)) + 1};
                if (r.x1 <= r.x0 || r.y1 <= r.y0) break;
                const auto fx0 = static_cast<float>(r.x0) + 0.5f, fx1 = static_cast<float>(r.x1) - 0.5f;
                const auto fy0 = static_cast<float>(r.y0) + 0.5f, fy1 = static_cast<float>(r.y1) - 0.5f;
                if (inside(fx0, fy0) && inside(fx1, fy0) && inside(fx0, fy1) && inside(fx1, fy1)) {
                    b = r;
                    break;
                }
            }
            b.x0 = std::max(b.x0, layer.x), b.y0 = std::max(b.y0, layer.y);
            b.x1 = std::min(b.x1, layer.x + layer.w), b.y1 = std::min(b.y1, layer.y + layer.h);
            const long long area = static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
            if (b.x1 <= b.x0 || b.y1 <= b.y0 || area < kMinHolePixels) continue;
            // Keep the largest few.
            int slot = count < kMaxHoles ? count++ : -1;
            for (int h = 0; slot < 0 && h < count; ++h)
                if (static_cast<long long>(holes[h].x1 - holes[h].x0) * (holes[h].y1 - holes[h].y0) < area)
                    slot = h;
            if (slot >= 0) holes[slot] = b;
        }
    }
    return count;
}

bool Renderer::composeLayer(CachedLayer& layer) {
    Impl& m = *impl_;
    const auto& queue = m.queues[0];
    // The run's box in pixels and what drawing it directly would fill.
    double filled = 0;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    const AffineTransform& t = toPixels_;
    struct Cover {
        float x0, y0, x1, y1;
    };
    Cover covers[4];
    int coverCount = 0;
    for (uint32_t i = layer.first; i <= layer.last; ++i) {
        const Entry& e = queue[i];
        if (e.texture && e.texture->isContentEmpty()) continue;
        for (uint32_t k = 0; k < e.count; ++k) {
            const Quad& q = m.arena[e.first + k];
            if (leavesTargetAsItIs(q, e.blend)) continue;
            const double area = pixelArea(q);
            if (area <= 0) continue;
            filled += area;
            float qx0 = 1e30f, qy0 = 1e30f, qx1 = -1e30f, qy1 = -1e30f;
            for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                const float px = t.a * v->x + t.c * v->y + t.tx, py = t.b * v->x + t.d * v->y + t.ty;
                qx0 = std::min(qx0, px);
                qy0 = std::min(qy0, py);
                qx1 = std::max(qx1, px);
                qy1 = std::max(qy1, py);
            }
            minX = std::min(minX, qx0);
            minY = std::min(minY, qy0);
            maxX = std::max(maxX, qx1);
            maxY = std::max(maxY, qy1);
            // An opaque picture drawn square to the pixels: it may cover the whole box.
            const bool square = q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x &&
                                q.br.x == q.tr.x && t.b == 0 && t.c == 0;
            if (square && coverCount < 4 && e.blend == kNormal && coversWhatIsUnder(q, e.texture))
                covers[coverCount++] = Cover{qx0, qy0, qx1, qy1};
        }
    }
    if (filled <= 0) return false;
    const int x0 = std::max(static_cast<int>(std::floor(minX)), static_cast<int>(pixelClip_.getMinX()));
    const int y0 = std::max(static_cast<int>(std::floor(minY)), static_cast<int>(pixelClip_.getMinY()));
    const int x1 = std::min(static_cast<int>(std::ceil(maxX)), static_cast<int>(pixelClip_.getMaxX()));
    const int y1 = std::min(static_cast<int>(std::ceil(maxY)), static_cast<int>(pixelClip_.getMaxY()));
    if (x1 <= x0 || y1 <= y0) return false;
    const double box = static_cast<double>(x1 - x0) * (y1 - y0);
    bool opaque = false;
    for (int c = 0; c < coverCount; ++c) {
        // Every pixel centre of the box is inside the cover.
        const Cover& k = covers[c];
        opaque = opaque || (k.x0 <= static_cast<float>(x0) + 0.5f && k.x1 > static_cast<float>(x1) - 0.5f &&
                            k.y0 <= static_cast<float>(y0) + 0.5f && k.y1 > static_cast<float>(y1) - 0.5f);
    }
    const double viewport =
        std::max(1.0, static_cast<double>(pixelClip_.size.width) * pixelClip_.size.height);
    double inUse = box;
    for (const CachedLayer& other : m.layers)
        if (other.built) inUse += static_cast<double>(other.w) * other.h;
    // Only runs under an opaque cover: what such a layer holds is what the window would, bit
    // for bit, so a window's frame is the very picture a headless screenshot shows. A translucent
    // run composed apart and blended once rounds a few pixels a step the other way.
    const bool worth = opaque && filled > box + 0.5;
    if (!worth || inUse > kMaxLayerPixels * viewport) return false;

    // A target of the box's size: a free one of that size, else a new one. A box over the
    // GL's largest texture side (a tall phone's whole window on many GPUs) is drawn directly.
    const int w = x1 - x0, h = y1 - y0;
    if (const int largest = Texture2D::largestSide(); largest > 0 && (w > largest || h > largest))
        return false;
    for (size_t f = 0; f < m.freeTargets.size(); ++f) {
        if (m.freeTargets[f].texture->getPixelsWide() == w &&
            m.freeTargets[f].texture->getPixelsHigh() == h) {
            layer.fbo = m.freeTargets[f].fbo;
            layer.texture = std::move(m.freeTargets[f].texture);
            m.freeTargets.erase(m.freeTargets.begin() + static_cast<std::ptrdiff_t>(f));
            break;
        }
    }
    if (!layer.texture) {
        RefPtr<Texture2D> tex = Texture2D::createEmpty(w, h);
        if (!tex) return false;
        tex->setLinearFilter(false);
        tex->setKeepsContent(false);  // composed again from the queue when lost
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
            logOnce("render-layer-fbo", "a cached layer's framebuffer is incomplete; drawing directly");
            return false;
        }
        layer.fbo = fbo;
        layer.texture = tex;
    }
    layer.x = x0;
    layer.y = y0;
    layer.w = w;
    layer.h = h;
    layer.opaque = opaque;
    layer.toPixels = toPixels_;
    layer.clip = pixelClip_;

    // Compose: the run drawn as it would be on the window, shifted to the target's origin.
    flushBatch();
    GLint windowFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFbo);
    const RenderViewport window = viewport_;
    const AffineTransform windowProjection = projection_;
    glBindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
    // Upside down, with the window's top row first in memory as the window's own buffer has it:
    // the rasteriser then computes every vertex, edge and texture coordinate exactly as it does
    // on the window (a window's buffer is flipped, a texture's is not), so the layer holds the
    // very pixels the window would. The retained picture already lies so: a layer of it is a
    // plain part of it.
    if (m.inRetained) {
        setViewport(RenderViewport{window.x - x0, window.y - y0, window.width, window.height, w, h});
    } else {
        setProjection(AffineTransform{1, 0, 0, -1, 0, 0} * windowProjection);
        setViewport(
            RenderViewport{window.x - x0, y1 - window.y - window.height, window.width, window.height, w, h});
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (uint32_t i = layer.first; i <= layer.last; ++i) drawQuadsEntry(queue[i]);
    flushBatch();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFbo));
    setProjection(windowProjection);
    setViewport(window);
    layer.texture->markDrawn(false);
    layer.built = true;
    ++last_.layersComposed;
    return true;
}

void Renderer::releaseLayer(CachedLayer& layer) {
    Impl& m = *impl_;
    if (layer.texture) m.freeTargets.push_back(FreeTarget{layer.fbo, std::move(layer.texture), 0});
    layer.fbo = 0;
    layer.texture.reset();
    layer.built = false;
}

void Renderer::finishLayers() {
    Impl& m = *impl_;
    // Candidates that were not worth composing are no layers.
    size_t kept = 0;
    for (CachedLayer& layer : m.layers) {
        if (!layer.built) continue;
        if (&m.layers[kept] != &layer) m.layers[kept] = std::move(layer);
        ++kept;
    }
    m.layers.resize(kept);
    // Free targets unused for a few frames go.
    size_t f = 0;
    for (FreeTarget& t : m.freeTargets) {
        if (++t.idleFrames > 2) {
            glDeleteFramebuffers(1, &t.fbo);
            continue;  // the texture goes with its last reference
        }
        if (&m.freeTargets[f] != &t) m.freeTargets[f] = std::move(t);
        ++f;
    }
    m.freeTargets.resize(f);
    std::swap(m.prevKeys, m.curKeys);
    std::swap(m.prevStable, m.curStable);
    if (m.wantBounds) {
        std::swap(m.prevBounds, m.curBounds);
        std::swap(m.prevArena, m.arena);  // the arena is emptied after the frame
    }
    m.prevBoundsOk = m.wantBounds;
}

void Renderer::dropLayers() {
    Impl& m = *impl_;
    for (CachedLayer& layer : m.layers) releaseLayer(layer);
    m.layers.clear();
    for (FreeTarget& t : m.freeTargets)
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    m.freeTargets.clear();
    m.prevKeys.clear();
    m.prevStable.clear();
    m.prevBounds.clear();
    m.prevArena.clear();
    m.prevBoundsOk = false;
}

void Renderer::render() {
    renderQueue(false);
}

void Renderer::renderFrame(const Color4F* clearTo) {
    renderQueue(true, clearTo);
}

void Renderer::setLayerCaching(bool on) {
    if (!on) dropLayers();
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
        if (layered && onlyChanges_ && clearTo && renderRetained(clearTo)) return;
        if (layered && skipUnchanged_ && !redrawNext_ && sameAsLastFrame()) {
            // The window still shows this very frame: nothing to clear, draw or present.
            frameDrawn_ = false;
            m.keysReady = false;
            ++last_.skippedFrames;
            ++frame_.skippedFrames;
            clear();
            return;
        }
        frameDrawn_ = true;
        redrawNext_ = false;
        m.lastToPixels = toPixels_;
        m.lastClip = pixelClip_;
        if (clearTo) {
            glClearColor(clearTo->r, clearTo->g, clearTo->b, clearTo->a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
    }
    if (m.queues[0].empty()) {
        m.keysReady = false;
        clear();
        return;
    }
    ensureGL();
    m.lostTargets.clear();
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
// upside down (its first row the window's top one, as the window's own buffer lies) so that the
// rasteriser fills it exactly as it would the window. Each frame the root queue is lined up with
// the last drawn one's (the same keys the cached layers use); the boxes of entries that appear and
// of those that went are what changed. Those rectangles, merged into a few (DamageRegion), are
// cleared and drawn again, each scissored, with everything in the queue that reaches them, and
// the picture is copied to the window with one unblended quad, texels on pixels.

void Renderer::setDrawOnlyChanges(bool on) {
    if (!on && impl_->glReady) dropRetained();
    onlyChanges_ = on;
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

bool Renderer::renderRetained(const Color4F* clearTo) {
    Impl& m = *impl_;
    ensureGL();
    const RenderViewport window = viewport_;
    const AffineTransform windowProjection = projection_;
    // The visible part of the viewport, in window pixels: the picture's size.
    const int x0 = static_cast<int>(pixelClip_.getMinX()), y0 = static_cast<int>(pixelClip_.getMinY());
    const int x1 = static_cast<int>(pixelClip_.getMaxX()), y1 = static_cast<int>(pixelClip_.getMaxY());
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || !ensureRetained(w, h)) return false;
    GLint windowFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFbo);
    // The picture's rows lie as the window's do, so that the rasteriser fills it exactly as it
    // would the window: a window's buffer top row first (window pixel (x, y) is the picture's
    // (x - x0, y1 - y), see composeLayer), an offscreen surface's bottom row first as a texture's.
    const bool flip = windowRowsTopDown_;
    if (flip) {
        m.retainedViewport =
            RenderViewport{window.x - x0, y1 - window.y - window.height, window.width, window.height, w, h};
        setProjection(AffineTransform{1, 0, 0, -1, 0, 0} * windowProjection);
    } else {
        m.retainedViewport = RenderViewport{window.x - x0, window.y - y0, window.width, window.height, w, h};
    }
    setViewport(m.retainedViewport);

    m.wantBounds = true;
    computeKeys();
    alignWithLastFrame();
    m.damage.reset(PixelRect{0, 0, w, h});
    if (!m.retainedValid || redrawAll_ || !(m.lastToPixels == toPixels_ && m.lastClip == pixelClip_))
        m.damage.addAll();
    else
        collectDamage(m.damage);
    redrawAll_ = false;
    if (m.damage.empty() && skipUnchanged_ && !redrawNext_) {
        // The window still shows this very frame: nothing to clear, draw or present.
        setProjection(windowProjection);
        setViewport(window);
        m.wantBounds = false;
        m.keysReady = m.aligned = false;
        frameDrawn_ = false;
        ++last_.skippedFrames;
        ++frame_.skippedFrames;
        clear();
        return true;
    }
    frameDrawn_ = true;
    redrawNext_ = false;
    m.lostTargets.clear();
    m.executing = true;
    m.stateDirty = true;
    if (m.damage.empty()) {
        // Nothing changed: the picture is shown again as it is (the window lost its pixels, or
        // they are read back).
        m.keysReady = m.aligned = false;
    } else {
        m.lastToPixels = toPixels_;
        m.lastClip = pixelClip_;
        // A render target drawn this frame is drawn once, in the first rectangle's pass: pictures
        // of it queued before it must not see its new contents in a later pass.
        const bool targetsDrawn = std::any_of(m.queues[0].begin(), m.queues[0].end(),
                                              [](const Entry& e) { return e.kind == Entry::Kind::Group; });
        if (targetsDrawn) m.damage.joinAll();
        glBindFramebuffer(GL_FRAMEBUFFER, m.retainedFbo);
        m.windowFrame = true;
        m.inRetained = true;
        planLayers();
        glEnable(GL_SCISSOR_TEST);
        glClearColor(clearTo->r, clearTo->g, clearTo->b, clearTo->a);
        for (int k = 0; k < m.damage.count(); ++k) {
            const PixelRect& r = m.damage[k];
            m.damageClip = Rect(static_cast<float>(r.x0), static_cast<float>(r.y0),
                                static_cast<float>(r.x1 - r.x0), static_cast<float>(r.y1 - r.y0));
            m.clipping = true;
            updatePixelMap();
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            glClear(GL_COLOR_BUFFER_BIT);
            runEntries(0, true, k);
            flushBatch();
            ++last_.redrawnRects;
            last_.redrawnPixels += static_cast<double>(r.area());
        }
        m.clipping = false;
        glDisable(GL_SCISSOR_TEST);
        updatePixelMap();
        finishLayers();
        m.windowFrame = false;
        m.inRetained = false;
        m.retainedValid = true;
    }
    m.wantBounds = false;
    // What was redrawn, in window pixels.
    shownDamage_.reset(PixelRect{x0, y0, x1, y1});
    for (int k = 0; k < m.damage.count(); ++k) {
        const PixelRect& r = m.damage[k];
        shownDamage_.add(flip ? PixelRect{x0 + r.x0, y1 - r.y1, x0 + r.x1, y1 - r.y0}
                              : PixelRect{x0 + r.x0, y0 + r.y0, x0 + r.x1, y0 + r.y1});
    }

    // Show it: one unblended quad over the visible viewport, texels on pixels.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFbo));
    setProjection(windowProjection);
    setViewport(window);
    if (x0 > 0 || y0 > 0 || x1 < window.targetWidth || y1 < window.targetHeight) {
        glClearColor(clearTo->r, clearTo->g, clearTo->b, clearTo->a);
        glClear(GL_COLOR_BUFFER_BIT);  // what the viewport leaves of the window
    }
    const AffineTransform toWorld = toPixels_.inverse();
    const auto corner = [&](int px, int py, uint8_t r, uint8_t g, uint8_t b, float u, float v) {
        const Vec2 p = toWorld.apply({static_cast<float>(px), static_cast<float>(py)});
        return Vertex{p.x, p.y, r, g, b, 255, u, v};
    };
    const float vb = flip ? 1.0f : 0.0f, vt = 1.0f - vb;
    const Quad picture{corner(x0, y0, 255, 255, 255, 0, vb), corner(x1, y0, 255, 255, 255, 1, vb),
                       corner(x0, y1, 255, 255, 255, 0, vt), corner(x1, y1, 255, 255, 255, 1, vt)};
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
