#include "eng/renderer/Texture2D.h"

#include <GLES2/gl2.h>
#include <spng.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"

namespace eng {

// --- PNG -------------------------------------------------------------------------------------

// The largest chunk besides the rows (a colour profile, text, a palette) and all of them together.
constexpr size_t kMaxChunkBytes = size_t{4} << 20;
constexpr size_t kMaxChunkCacheBytes = size_t{16} << 20;

bool Image::decodePng(const void* data, size_t size, const Limits& limits, std::string* problem) {
    width = height = 0;
    rgba.clear();
    const auto fail = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return false;
    };
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx || !data || size == 0) return fail("not a readable PNG");
    spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    // Chunks other than the picture's rows are held whole while decoding: one that claims a
    // gigabyte (an sPLT of a 149-byte file did) is refused instead of allocated.
    spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCacheBytes);
    if (spng_set_png_buffer(ctx.get(), data, size) != 0) return fail("not a readable PNG");
    spng_ihdr ihdr{};
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return fail("not a readable PNG");
    // Checked here, from the header, before the decoder allocates anything of the picture's size.
    const uint64_t bytes = uint64_t{ihdr.width} * ihdr.height * 4;
    const bool wide = ihdr.width > limits.maxSide || ihdr.height > limits.maxSide;
    if (wide || bytes > limits.maxBytes)
        return fail("too large (" + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) + ", " +
                    (wide ? "a side over " + std::to_string(limits.maxSide) + " pixels"
                          : "over " + std::to_string(limits.maxBytes) + " bytes decoded") +
                    ")");
    size_t outSize = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &outSize) != 0) return fail("not a readable PNG");
    std::vector<uint8_t> out(outSize);
    if (spng_decode_image(ctx.get(), out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
        return fail("not a readable PNG");
    width = static_cast<int>(ihdr.width);
    height = static_cast<int>(ihdr.height);
    rgba = std::move(out);
    return true;
}

std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> result;
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return result;
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) return result;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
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

Texture2D::~Texture2D() {
    setUnsaved(false);
    if (glName_) {
        GLuint n = glName_;
        glDeleteTextures(1, &n);
    }
}

namespace {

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

std::vector<uint8_t> premultiplied(const Image& image) {
    std::vector<uint8_t> pm(image.rgba);
    for (size_t i = 0; i + 3 < pm.size(); i += 4) {
        const unsigned a = pm[i + 3];
        for (int k = 0; k < 3; ++k) pm[i + k] = static_cast<uint8_t>((pm[i + k] * a + 127) / 255);
    }
    return pm;
}

}  // namespace

// The decoder's limits with the side capped at the largest texture the renderer takes (asked
// once, on a thread with a GL context: elsewhere the query gives nothing and the decoder's own
// limits stand).
static ImageLimits textureLimits() {
    static std::atomic<uint32_t> maxTextureSide{0};
    if (maxTextureSide.load() == 0) {
        GLint side = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
        if (side > 0) maxTextureSide.store(static_cast<uint32_t>(side));
    }
    ImageLimits limits;
    if (const uint32_t side = maxTextureSide.load(); side > 0)
        limits.maxSide = std::min(limits.maxSide, side);
    return limits;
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

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& name) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    std::vector<uint8_t> pm = premultiplied(image);
    GLuint gl = makeTexture(image.width, image.height, pm.data(), true);
    if (!gl) return nullptr;
    auto* t = new Texture2D();
    t->glName_ = gl;
    t->width_ = image.width;
    t->height_ = image.height;
    t->path_ = name;
    t->origin_ = name.empty() ? Origin::Pixels : Origin::File;
    if (name.empty()) t->kept_ = std::move(pm);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createEmpty(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<uint8_t> zero(static_cast<size_t>(width) * height * 4, 0);
    GLuint gl = makeTexture(width, height, zero.data(), true);
    if (!gl) return nullptr;
    auto* t = new Texture2D();
    t->glName_ = gl;
    t->width_ = width;
    t->height_ = height;
    t->origin_ = Origin::Target;
    t->autorelease();
    return t;
}

void Texture2D::setLinearFilter(bool linear) {
    linear_ = linear;
    glBindTexture(GL_TEXTURE_2D, glName_);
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
    glName_ = 0;
}

void Texture2D::glContextRestored() {
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    std::vector<uint8_t> fresh;
    const uint8_t* pixels = nullptr;
    contentSurvived_ = true;
    switch (origin_) {
        case Origin::File: {
            Image img;
            if (loadImageFile(path_, img) && img.width == width_ && img.height == height_) {
                fresh = premultiplied(img);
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
    if (!pixels) {
        fresh.assign(bytes, 0);
        pixels = fresh.data();
    }
    glName_ = makeTexture(width_, height_, pixels, linear_);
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
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second.get();
    Image img;
    if (!Texture2D::loadImageFile(file, img)) return nullptr;
    ++loads_;
    Texture2D* t = Texture2D::createWithImage(img, file);
    if (!t) {
        logOnce("tex-gl:" + file, "no GL context to load " + file);
        return nullptr;
    }
    textures_[file] = t;
    return t;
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
