// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/renderer/Texture2D.h"

#include <GLES2/gl2.h>
#include <spng.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/renderer/PictureIndex.h"
#include "eng/renderer/PngDecoder.h"

namespace eng {

// --- PNG -------------------------------------------------------------------------------------

bool Image::decodePng(const void* data, size_t size, const Limits& limits, std::string* problem) {
    width = height = 0;
    rgba.clear();
    PngDecoder png(data, size, limits);
    if (!png.decodeWhole(rgba)) {
        if (problem) *problem = png.problem();
        return false;
    }
    width = static_cast<int>(png.width());
    height = static_cast<int>(png.height());
    return true;
}

std::vector<uint8_t> Image::encodePng(const PngEncoding& how) const {
    std::vector<uint8_t> result;
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return result;
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) return result;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, std::clamp(how.level, 0, 9));
    int filters = SPNG_FILTER_CHOICE_ALL;
    switch (how.filters) {
        case PngEncoding::Filters::Adaptive:
            filters = SPNG_FILTER_CHOICE_ALL;
            break;
        case PngEncoding::Filters::None:
            filters = SPNG_DISABLE_FILTERING;
            break;
        case PngEncoding::Filters::Sub:
            filters = SPNG_FILTER_CHOICE_SUB;
            break;
        case PngEncoding::Filters::Up:
            filters = SPNG_FILTER_CHOICE_UP;
            break;
        case PngEncoding::Filters::Paeth:
            filters = SPNG_FILTER_CHOICE_PAETH;
            break;
    }
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, filters);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    if (spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return result;
    size_t len = 0;
    int err = 0;
    void* buf = spng_get_png_buffer(ctx.get(), &len, &err);
    if (!buf || err) return result;
    result.assign(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
    free(buf);  // allocated by the PNG library with malloc
    return result;
}

// --- textures ----------------------------------------------------------------------------------

namespace {

// Every live texture, for stats(); a few dozen at a time. Never destroyed: textures held by
// other process-wide objects may go after it at exit.
std::vector<const Texture2D*>& liveTextures() {
    static auto* live = new std::vector<const Texture2D*>();
    return *live;
}

// Picture files decoded so far (TextureCache::loadCount).
size_t g_loads = 0;

GLuint makeTexture(int w, int h, const void* pixels, bool linear) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint f = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Straight pixels (bytes of RGBA) multiplied by alpha in place; premultiplied ones left as they are.
void premultiplyInPlace(uint8_t* px, size_t bytes, Alpha alpha) {
    if (alpha == Alpha::Premultiplied) return;
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        const unsigned a = px[i + 3];
        for (size_t k = 0; k < 3; ++k) px[i + k] = static_cast<uint8_t>((px[i + k] * a + 127) / 255);
    }
}

void premultiplyInPlace(std::vector<uint8_t>& pm, Alpha alpha) {
    premultiplyInPlace(pm.data(), pm.size(), alpha);
}

// Whether every pixel of bytes of RGBA has alpha 255 (true for none).
bool everyAlphaIsFull(const uint8_t* px, size_t bytes) {
    for (size_t i = 3; i < bytes; i += 4)
        if (px[i] != 255) return false;
    return true;
}

// A cap below the GL's largest side (Texture2D::limitLargestSide), 0 for none.
std::atomic<GLint> g_sideCap{0};

// The GL's largest texture side, asked once on a thread with a GL context (0 until then: a
// query elsewhere gives nothing), under the cap when one is set.
GLint maxTextureSide() {
    static std::atomic<GLint> side{0};
    if (side.load() == 0) {
        GLint s = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s);
        if (s > 0) side.store(s);
    }
    const GLint cap = g_sideCap.load();
    return cap > 0 && (side.load() == 0 || cap < side.load()) ? cap : side.load();
}

// The pixels premultiplied: straight ones multiplied by alpha, premultiplied ones as they are.
std::vector<uint8_t> premultiplied(const Image& image, Alpha alpha) {
    std::vector<uint8_t> pm(image.rgba);
    premultiplyInPlace(pm, alpha);
    return pm;
}

// Pictures decoded ahead of their first use (TextureCache::prefetch): the main thread reads the
// files, one worker decodes them in order; a texture takes its file's pixels once.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kPrefetchThread = false;  // the browser build: one thread
#else
constexpr bool kPrefetchThread = true;
#endif

struct Prefetched {
    Image image;          // as stored in the file (straight or premultiplied)
    bool opaque = false;  // every alpha 255
};

class PrefetchStore {
  public:
    ~PrefetchStore() { drop(); }

    void start(std::vector<std::pair<std::string, std::string>> files) {
        drop();
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [name, bytes] : files) {
            auto item = std::make_unique<Item>();
            item->file = std::move(name);
            item->bytes = std::move(bytes);
            items_.push_back(std::move(item));
        }
        worker_ = std::thread([this] { decodeAll(); });
    }

    // The decoded pixels of a prefetched file (waiting for them), once; nullopt when the file
    // was not prefetched or did not decode.
    std::optional<Prefetched> take(const std::string& file) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto it = std::find_if(items_.begin(), items_.end(),
                                     [&](const auto& i) { return !i->taken && i->file == file; });
        if (it == items_.end()) return std::nullopt;
        Item& item = **it;
        decoded_.wait(lock, [&] { return item.done; });
        item.taken = true;  // kept in place until drop(): the worker walks the list by index
        std::optional<Prefetched> out;
        if (item.ok) out = std::move(item.result);
        item.result = {};
        return out;
    }

    size_t drop() {
        if (worker_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                stopping_ = true;
            }
            worker_.join();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        const size_t n = static_cast<size_t>(
            std::count_if(items_.begin(), items_.end(), [](const auto& i) { return !i->taken; }));
        items_.clear();
        stopping_ = false;
        return n;
    }

  private:
    struct Item {
        std::string file;
        std::string bytes;  // the file, read on the main thread
        Prefetched result;
        bool done = false;
        bool ok = false;
        bool taken = false;
    };

    void decodeAll() {
        for (size_t k = 0;; ++k) {
            Item* item = nullptr;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_ || k >= items_.size()) return;
                item = items_[k].get();  // the list only grows until drop(), which stops the worker first
            }
            Prefetched r;
            const bool ok = r.image.decodePng(item->bytes.data(), item->bytes.size());
            r.opaque = ok && everyAlphaIsFull(r.image.rgba.data(), r.image.rgba.size());
            {
                std::lock_guard<std::mutex> lock(mutex_);
                item->result = std::move(r);
                item->ok = ok;
                item->done = true;
                item->bytes = {};
            }
            decoded_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable decoded_;
    std::vector<std::unique_ptr<Item>> items_;  // in the order the worker decodes them
    bool stopping_ = false;
    std::thread worker_;
};

PrefetchStore& prefetchStore() {
    static PrefetchStore store;
    return store;
}

}  // namespace

// The decoder's limits with the side capped at the largest texture the renderer takes (asked
// once, on a thread with a GL context: elsewhere the query gives nothing and the decoder's own
// limits stand).
static ImageLimits textureLimits() {
    ImageLimits limits;
    if (const GLint side = maxTextureSide(); side > 0)
        limits.maxSide = std::min(limits.maxSide, static_cast<uint32_t>(side));
    return limits;
}

Texture2D::Texture2D() : GLResource(Rank::Texture) {
    static uint64_t next = 0;  // main thread only
    serial_ = ++next;
    liveTextures().push_back(this);
}

Texture2D::~Texture2D() {
    setUnsaved(false);
    if (glName_) {
        GLuint n = glName_;
        glDeleteTextures(1, &n);
    }
    auto& live = liveTextures();
    live.erase(std::find(live.begin(), live.end(), this));
}

TextureStats Texture2D::stats() {
    TextureStats s;
    for (const Texture2D* t : liveTextures()) {
        ++s.count;
        const size_t bytes = static_cast<size_t>(t->width_) * static_cast<size_t>(t->height_) * 4;
        s.heldBytes += bytes;
        if (t->glName_) s.bytes += bytes;
        s.largestSide = std::max({s.largestSide, t->width_, t->height_});
    }
    return s;
}

bool Texture2D::loadImageFile(const std::string& file, Image& image) {
    auto bytes = FileUtils::instance().getContents(file);
    if (!bytes) {
        logOnce("tex-missing:" + file, "picture not found: " + file);
        return false;
    }
    std::string problem;
    if (!image.decodePng(bytes->data(), bytes->size(), textureLimits(), &problem)) {
        logOnce("tex-corrupt:" + file, "picture " + file + " is " + problem + ": not shown");
        return false;
    }
    return true;
}

bool Texture2D::upload(const uint8_t* pixels) const {
    glName_ = makeTexture(width_, height_, pixels, linear_);
    return glName_ != 0;
}

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& name, Alpha alpha) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    std::vector<uint8_t> pm = premultiplied(image, alpha);
    auto* t = new Texture2D();
    t->width_ = image.width;
    t->height_ = image.height;
    t->path_ = name;
    t->fileAlpha_ = alpha;
    t->origin_ = name.empty() ? Origin::Pixels : Origin::File;
    if (!t->upload(pm.data())) {
        t->release();
        return nullptr;
    }
    if (name.empty()) t->kept_ = std::move(pm);
    t->opaque_ = everyAlphaIsFull(image.rgba.data(), image.rgba.size());
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createDeferred(const std::string& file, int width, int height, Alpha alpha,
                                     std::vector<TexelRect> opaqueRects) {
    if (file.empty() || width <= 0 || height <= 0) return nullptr;
    auto* t = new Texture2D();
    t->opaqueRects_ = std::move(opaqueRects);
    t->width_ = width;
    t->height_ = height;
    t->path_ = file;
    t->fileAlpha_ = alpha;
    t->origin_ = Origin::File;
    t->deferred_ = true;
    t->autorelease();
    return t;
}

namespace {

enum class Strips { Done, Partial, NotThisWay, Failed };

// Which of the rectangles a page's atlas calls opaque its rows bear out: every texel of a
// rectangle and of the ring of one round it (clamped to the page, as sampling clamps) must be
// alpha 255. Fed the page's rows as they are decoded.
struct OpaqueClaims {
    const std::vector<TexelRect>& rects;
    int w, h;
    std::vector<uint8_t> wrong = std::vector<uint8_t>(rects.size(), 0);
    /// Rows y0 .. y0 + count - 1 of the page, RGBA, w wide.
    void check(const uint8_t* rows, int y0, int count) {
        for (size_t i = 0; i < rects.size(); ++i) {
            const TexelRect& r = rects[i];
            const int x0 = std::max(0, r.x - 1), x1 = std::min(w, r.x + r.w + 1);
            const int ya = std::max({0, r.y - 1, y0}), yb = std::min({h, r.y + r.h + 1, y0 + count});
            for (int y = ya; y < yb && !wrong[i]; ++y)
                for (int x = x0; x < x1; ++x)
                    if (rows[(static_cast<size_t>(y - y0) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                                 4 +
                             3] != 255) {
                        wrong[i] = 1;
                        break;
                    }
        }
    }
};

// Decodes a page a strip of rows at a time straight into the bound texture, already made at the
// page's size (straight rows premultiplied on the way), so the page is never in memory whole
// besides the texture; through the guarded decoder, with the limits of any other picture.
// NotThisWay: an interlaced PNG, whose rows do not come in order (the caller decodes it whole);
// Partial: damaged or cut short, the rows before the damage are in the texture and the rest is
// cleared; Failed: not a PNG of that size or over the limits (problem says why).
Strips decodeInStrips(const std::string& bytes, int w, int h, const ImageLimits& limits, Alpha alpha,
                      bool& opaque, OpaqueClaims& claims, std::string& problem) {
    PngDecoder png(bytes.data(), bytes.size(), limits);
    if (!png.ok()) {
        problem = "is " + png.problem();
        return Strips::Failed;
    }
    if (png.width() != static_cast<uint32_t>(w) || png.height() != static_cast<uint32_t>(h)) {
        problem = "is " + std::to_string(png.width()) + " x " + std::to_string(png.height()) + ", not the " +
                  std::to_string(w) + " x " + std::to_string(h) + " its atlas says";
        return Strips::Failed;
    }
    if (png.interlaced()) return Strips::NotThisWay;
    constexpr uint32_t kStrip = PngDecoder::kPageStripRows;
    opaque = true;
    const uint32_t decoded = png.decodeStrips(kStrip, [&](uint8_t* rows, uint32_t y0, uint32_t count) {
        const size_t stripBytes = static_cast<size_t>(w) * 4 * count;
        opaque = opaque && everyAlphaIsFull(rows, stripBytes);
        claims.check(rows, static_cast<int>(y0), static_cast<int>(count));
        premultiplyInPlace(rows, stripBytes, alpha);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y0), w, static_cast<GLsizei>(count), GL_RGBA,
                        GL_UNSIGNED_BYTE, rows);
    });
    if (decoded == static_cast<uint32_t>(h)) return Strips::Done;
    if (decoded == 0 && png.problem().rfind("not a readable PNG", 0) == 0) {
        problem = "is " + png.problem();
        return Strips::Failed;
    }
    // What did not decode is cleared (a new texture's content is undefined) and drawn as nothing.
    opaque = false;
    const std::vector<uint8_t> clear(static_cast<size_t>(w) * 4 * kStrip, 0);
    for (uint32_t y = decoded; y < static_cast<uint32_t>(h); y += kStrip) {
        const uint32_t count = std::min(kStrip, static_cast<uint32_t>(h) - y);
        claims.check(clear.data(), static_cast<int>(y), static_cast<int>(count));
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y), w, static_cast<GLsizei>(count), GL_RGBA,
                        GL_UNSIGNED_BYTE, clear.data());
    }
    problem = "is " + png.problem();
    return Strips::Partial;
}

}  // namespace

void Texture2D::keepOpaqueRects(const std::vector<uint8_t>& wrong) const {
    if (opaque_) {
        opaqueRects_.clear();  // the whole texture says it
        return;
    }
    size_t kept = 0, dropped = 0;
    for (size_t i = 0; i < opaqueRects_.size(); ++i) {
        if (i < wrong.size() && wrong[i]) {
            ++dropped;
            continue;
        }
        opaqueRects_[kept++] = opaqueRects_[i];
    }
    opaqueRects_.resize(kept);
    if (dropped > 0)
        logOnce("tex-opaque:" + path_, "picture " + path_ + ": " + std::to_string(dropped) +
                                           " rectangles its atlas calls opaque are not; drawn blended");
}

bool Texture2D::isOpaqueWithin(float u0, float v0, float u1, float v1) const {
    if (opaque_) return true;
    if (opaqueRects_.empty()) return false;
    // A quarter of a texel of slack: the ring keeps every linear sample up to half a texel
    // beyond the rectangle on opaque texels.
    constexpr float kSlack = 0.25f;
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float x0 = u0 * w + kSlack, x1 = u1 * w - kSlack, y0 = v0 * h + kSlack, y1 = v1 * h - kSlack;
    for (const TexelRect& r : opaqueRects_)
        if (x0 >= static_cast<float>(r.x) && y0 >= static_cast<float>(r.y) &&
            x1 <= static_cast<float>(r.x + r.w) && y1 <= static_cast<float>(r.y + r.h))
            return true;
    return false;
}

uint32_t Texture2D::getName() const {
    if (!deferred_ || GLContext::isLost()) return glName_;
    deferred_ = false;
    // The page is decoded a strip at a time into its texture; an interlaced one whole.
    std::string problem;
    Strips how = Strips::Failed;
    const GLint largest = maxTextureSide();
    std::optional<Prefetched> pre;
    const ImageLimits limits = textureLimits();
    if (width_ > largest || height_ > largest) {
        problem = "is larger than the " + std::to_string(largest) + " pixels a texture may have on a side";
    } else if (uint64_t{static_cast<uint32_t>(width_)} * static_cast<uint32_t>(height_) * 4 >
               limits.maxBytes) {
        // Before the texture is made: a page its atlas says is 16384 x 16384 once took a gigabyte.
        problem = "is over the " + std::to_string(limits.maxBytes) + " bytes a picture may take decoded";
    } else if ((pre = prefetchStore().take(path_)) && pre->image.width == width_ &&
               pre->image.height == height_) {
        // Decoded ahead on the worker: its opaque claims checked, then uploaded whole.
        opaque_ = pre->opaque;
        OpaqueClaims claims{opaqueRects_, width_, height_};
        claims.check(pre->image.rgba.data(), 0, height_);
        keepOpaqueRects(claims.wrong);
        premultiplyInPlace(pre->image.rgba, fileAlpha_);
        glName_ = makeTexture(width_, height_, pre->image.rgba.data(), linear_);
        if (!glName_) return 0;
        how = Strips::Done;
    } else if (const auto bytes = FileUtils::instance().getContents(path_)) {
        glName_ = makeTexture(width_, height_, nullptr, linear_);
        if (!glName_) return 0;
        OpaqueClaims claims{opaqueRects_, width_, height_};
        how = decodeInStrips(*bytes, width_, height_, limits, fileAlpha_, opaque_, claims, problem);
        if (how == Strips::NotThisWay) {
            Image img;
            how = img.decodePng(bytes->data(), bytes->size(), limits) && img.width == width_ &&
                          img.height == height_
                      ? Strips::Done
                      : Strips::Failed;
            if (how == Strips::Done) {
                opaque_ = everyAlphaIsFull(img.rgba.data(), img.rgba.size());
                claims.check(img.rgba.data(), 0, height_);
                const std::vector<uint8_t> pm = premultiplied(img, fileAlpha_);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                                pm.data());
            } else {
                problem = "is not a readable PNG of the size its atlas says";
            }
        }
        keepOpaqueRects(claims.wrong);
    } else {
        problem = "is not found";
    }
    if (how == Strips::Done) {
        ++g_loads;
        return glName_;
    }
    if (how == Strips::Partial) {
        // A damaged page shows what it has: the pictures on its good rows stay.
        ++g_loads;
        logOnce("tex-page:" + path_, "picture " + path_ + " " + problem + "; shown as far as it decodes");
        return glName_;
    }
    opaque_ = false;
    opaqueRects_.clear();
    logOnce("tex-page:" + path_, "picture " + path_ + " " + problem + "; left out");
    // One clear pixel stands in: what was meant to be drawn from it is not drawn.
    if (glName_) {
        GLuint n = glName_;
        glDeleteTextures(1, &n);
    }
    const uint8_t clear[4] = {0, 0, 0, 0};
    glName_ = makeTexture(1, 1, clear, linear_);
    return glName_;
}

// Clears a texture to transparent through a framebuffer of its own: the GL fills it, nothing is
// filled or uploaded from memory. False when the texture cannot be drawn into.
static bool clearTexture(GLuint name) {
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
    glDeleteFramebuffers(1, &fbo);
    return complete;
}

int Texture2D::largestSide() {
    return static_cast<int>(maxTextureSide());
}

void Texture2D::limitLargestSide(int side) {
    g_sideCap.store(side > 0 ? static_cast<GLint>(side) : 0);
}

Texture2D* Texture2D::createEmpty(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (const GLint largest = maxTextureSide(); largest > 0 && (width > largest || height > largest)) {
        logOnce("tex-empty-too-large", "a render target of " + std::to_string(width) + " x " +
                                           std::to_string(height) + " is over the " +
                                           std::to_string(largest) +
                                           " pixels a texture may have on a side; not made");
        return nullptr;
    }
    // No pixels given: nothing is filled or uploaded from memory. The target's owner clears it
    // through its own framebuffer before anything shows it (RenderTexture when made, cached
    // layers before each compose); a framebuffer of its own here just to clear it cost the
    // software renderer a flush and a wait.
    GLuint gl = makeTexture(width, height, nullptr, true);
    if (!gl) return nullptr;
    auto* t = new Texture2D();
    t->glName_ = gl;
    t->width_ = width;
    t->height_ = height;
    t->fileAlpha_ = Alpha::Premultiplied;
    t->origin_ = Origin::Target;
    t->contentEmpty_ = true;
    t->autorelease();
    return t;
}

void Texture2D::setLinearFilter(bool linear) {
    linear_ = linear;
    glBindTexture(GL_TEXTURE_2D, getName());
    const GLint f = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

void Texture2D::setUnsaved(bool unsaved) {
    if (unsaved == unsaved_) return;
    unsaved_ = unsaved;
    GLContext::noteUnsaved(unsaved ? 1 : -1);
}

void Texture2D::setKeepsContent(bool keep) {
    keepContent_ = keep;
    if (!keep) {
        setUnsaved(false);
        kept_.clear();
        kept_.shrink_to_fit();
    }
}

void Texture2D::markContentChanged() {
    if (origin_ == Origin::Target && keepContent_) setUnsaved(true);
}

void Texture2D::glContextLost() {
    glName_ = 0;  // a deferred page not drawn yet stays deferred
}

void Texture2D::glContextRestored() {
    if (deferred_) return;  // decoded when first drawn, in whichever context is current then
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    std::vector<uint8_t> fresh;
    const uint8_t* pixels = nullptr;
    contentSurvived_ = true;
    switch (origin_) {
        case Origin::File: {
            Image img;
            if (loadImageFile(path_, img) && img.width == width_ && img.height == height_) {
                fresh = premultiplied(img, fileAlpha_);
                pixels = fresh.data();
            } else {
                logOnce("tex-restore:" + path_,
                        "picture could not be read again after a lost context: " + path_);
                contentSurvived_ = false;
            }
            break;
        }
        case Origin::Pixels:
            pixels = kept_.data();
            break;
        case Origin::Target:
            // Keep: the last copy (a target never drawn into was transparent, as it comes
            // back); not as it was when drawn into after that copy. Redraw: always lost.
            if (keepContent_ && kept_.size() == bytes) pixels = kept_.data();
            contentSurvived_ = keepContent_ && !unsaved_;
            setUnsaved(false);
            break;
    }
    glName_ = makeTexture(width_, height_, pixels, linear_);
    // Transparent, as it was made: cleared by the GL, not uploaded from memory.
    if (!pixels && glName_ && !clearTexture(glName_))
        logOnce("tex-restore-clear", "a texture could not be cleared after a lost context");
}

bool Texture2D::glSaveContent() {
    if (origin_ != Origin::Target || !keepContent_ || !unsaved_ || !glName_) return false;
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        kept_.resize(static_cast<size_t>(width_) * height_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, kept_.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
    glDeleteFramebuffers(1, &fbo);
    if (!complete) {
        logOnce("tex-save", "a render target's pixels could not be read for safe keeping");
        return false;
    }
    setUnsaved(false);
    return true;
}

TextureCache& TextureCache::instance() {
    static TextureCache c;
    return c;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    if (const AtlasPageText* page = PictureIndex::instance().findPage(file))
        return addPage(file, page->width, page->height,
                       page->premultiplied ? Alpha::Premultiplied : Alpha::Straight, page->opaqueRects);
    return addImage(file, Alpha::Straight);
}

Texture2D* TextureCache::addImage(const std::string& file, Alpha alpha) {
    if (file.empty()) return nullptr;
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second.get();
    Image img;
    std::optional<Prefetched> pre = prefetchStore().take(file);
    const ImageLimits limits = textureLimits();
    if (pre && static_cast<uint32_t>(std::max(pre->image.width, pre->image.height)) <= limits.maxSide)
        img = std::move(pre->image);                // decoded ahead (within the decoder's byte limit there)
    else if (!Texture2D::loadImageFile(file, img))  // what is too large is reported from here
        return nullptr;
    ++g_loads;
    Texture2D* t = Texture2D::createWithImage(img, file, alpha);
    if (!t) {
        logOnce("tex-gl:" + file, "no GL context to load " + file);
        return nullptr;
    }
    textures_[file] = t;
    return t;
}

Texture2D* TextureCache::addPage(const std::string& file, int width, int height, Alpha alpha,
                                 std::vector<TexelRect> opaqueRects) {
    if (file.empty()) return nullptr;
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second.get();
    if (!FileUtils::instance().isFileExist(file)) {
        logOnce("tex-missing:" + file, "picture not found: " + file);
        return nullptr;
    }
    Texture2D* t = Texture2D::createDeferred(file, width, height, alpha, std::move(opaqueRects));
    if (t) textures_[file] = t;
    return t;
}

size_t TextureCache::loadCount() const {
    return g_loads;
}

void TextureCache::prefetch(const std::vector<std::string>& files) {
    if (!kPrefetchThread) return;
    std::vector<std::pair<std::string, std::string>> read;
    for (const std::string& f : files) {
        if (f.empty() || textures_.count(f)) continue;
        if (auto bytes = FileUtils::instance().getContents(f)) read.emplace_back(f, std::move(*bytes));
    }
    if (!read.empty()) prefetchStore().start(std::move(read));
}

size_t TextureCache::dropPrefetched() {
    return prefetchStore().drop();
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAll() {
    textures_.clear();
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second && it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

}  // namespace eng
