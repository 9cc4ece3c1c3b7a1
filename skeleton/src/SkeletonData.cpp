// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "skel/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"

namespace skel {

using nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Attachments, skins, timelines

void RegionAttachment::updateOffset() {
    // The picture's untrimmed box is width x height centred on (x, y); the trimmed rectangle
    // sits inside it where the atlas says (offsets are y down from the untrimmed top-left).
    const float ow = region && region->originalWidth > 0 ? static_cast<float>(region->originalWidth) : 1.0f;
    // A missing region or a zero size falls back to 1, which keeps the divisions below defined.
    const float oh = region && region->originalHeight > 0 ? static_cast<float>(region->originalHeight) : 1.0f;
    // Skeleton units per atlas pixel: a width of 50 for an untrimmed picture of 100 pixels gives
    // 0.5.
    const float sx = width / ow;
    const float sy = height / oh;
    float left = -width * 0.5f, right = width * 0.5f, bottom = -height * 0.5f, top = height * 0.5f;
    if (region) {
        // With width and originalWidth both 100, offsetX 10 and a trimmed width of 60, left
        // becomes -50 + 10 = -40 and right becomes -40 + 60 = 20.
        left = -width * 0.5f + static_cast<float>(region->offsetX) * sx;
        right = left + static_cast<float>(region->width) * sx;
        // Skeleton y points up while offsetY counts down from the top, hence the subtraction.
        top = height * 0.5f - static_cast<float>(region->offsetY) * sy;
        bottom = top - static_cast<float>(region->height) * sy;
    }
    // Scaling happens around the box centre, before the rotation and the shift by (x, y); another
    // order would skew or misplace the picture. A negative scale mirrors it.
    left *= scaleX, right *= scaleX, bottom *= scaleY, top *= scaleY;
    const float r = rotation * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // Same corner order as the texture coordinates from computeUVs, so corner i of one belongs to
    // corner i of the other.
    const float corners[8] = {left, bottom, right, bottom, left, top, right, top};
    for (int i = 0; i < 4; ++i) {
        const float px = corners[2 * i], py = corners[2 * i + 1];
        offset[2 * i] = px * cs - py * sn + x;
        offset[2 * i + 1] = px * sn + py * cs + y;
    }
}

// Matches on both slot and name id, so one attachment name can stand for different pictures in
// different slots.
const RegionAttachment* Skin::find(int slot, int nameId) const {
    for (const Entry& e : entries) {
        if (e.slot == slot && e.nameId == nameId) return &e.attachment;
    }
    return nullptr;
}

// Needs times in rising order, which readKeys ensures. For times 0, 0.5 and 1, t = 0.5 gives index
// 1; among keys with equal times the last one wins.
int Timeline::keyBefore(float t) const {
    if (times.empty() || t < times.front()) return -1;
    // first key with time > t, minus one
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    return static_cast<int>(it - times.begin()) - 1;
}

// Before the first key it returns false and leaves out untouched; after the last key it holds that
// key's values. out needs room for one float per channel.
bool Timeline::sample(float t, float* out) const {
    const int i = keyBefore(t);
    if (i < 0) return false;
    const size_t ch = static_cast<size_t>(channels);
    const float* a = &values[static_cast<size_t>(i) * ch];
    // Attachment values are name ids, and a blend of two ids would name some unrelated attachment,
    // so the earlier key holds until the next one.
    if (static_cast<size_t>(i) + 1 >= times.size() || type == TimelineType::Attachment) {
        for (size_t c = 0; c < ch; ++c) out[c] = a[c];
        return true;
    }
    const float* b = a + ch;
    const float t0 = times[static_cast<size_t>(i)], t1 = times[static_cast<size_t>(i) + 1];
    const float span = t1 - t0;
    // The curve stored with the earlier key shapes the whole stretch up to the next. Linear keys
    // at times 1 and 3 with values 10 and 20 give f = 0.5 and so 15 at t = 2.
    const float f = curves[static_cast<size_t>(i)].apply(span > 0 ? (t - t0) / span : 1.0f);
    // Plain interpolation without angle wrapping: a rotation from 350 to 10 runs back through 180.
    for (size_t c = 0; c < ch; ++c) out[c] = a[c] + (b[c] - a[c]) * f;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Parser

namespace {

// A missing key and a value of the wrong type both give the default, so the typed get below cannot
// throw.
float num(const json& obj, const char* key, float def) {
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return def;
    return it->get<float>();
}

std::string str(const json& obj, const char* key, const std::string& def = {}) {
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return def;
    return it->get<std::string>();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBB" or "RRGGBBAA"; false for anything else.
bool parseColor(const std::string& s, Rgba& out) {
    if (s.size() != 6 && s.size() != 8) return false;
    // Alpha starts at 1 and stays there for the six-digit form.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "FF8000" gives 1, 128 / 255 (about 0.502) and 0, with alpha 1.
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has been accepted, so after a failure the caller still has its
    // own default.
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

}  // namespace

// Fills a SkeletonData in place, one section after another. Unusable entries are left out, mostly
// with a logged warning, and only an unusable root or a foreign format makes parse fail.
class SkeletonJsonParser {
  public:
    SkeletonJsonParser(SkeletonData& d, Atlas* atlas, float scale) : d_(d), atlas_(atlas), scale_(scale) {}

    bool parse(std::string_view text) {
        // The last argument turns exceptions off, so broken text comes back as a discarded value
        // that the next check catches.
        const json root = json::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded() || !root.is_object()) {
            warn("root", "is not valid skeleton JSON");
            return false;
        }
        // The format key is optional, but a present one must match; a value that is not a string
        // reads as empty and is refused as well.
        if (root.contains("format") && str(root, "format") != "tc-skeleton") {
            warn("format", "has an unknown \"format\"");
            return false;
        }
        // The order matters: slots look up bones, skins look up slots, and animations look up
        // both.
        parseBones(root);
        parseSlots(root);
        parseSkins(root);
        parseAnimations(root);
        return true;
    }

  private:
    void warn(const std::string& key, const std::string& what) {
        eng::logOnce("skel.json." + d_.name_ + "." + key, "skeleton " + d_.name_ + ": " + what);
    }

    Rgba color(const json& obj, const char* key, const std::string& where) {
        Rgba c;
        const std::string s = str(obj, key);
        // A missing or non-string colour silently gives the default; only a non-empty string that
        // cannot be read is logged.
        if (!s.empty() && !parseColor(s, c)) warn(where + ".color", where + " has a bad colour '" + s + "'");
        return c;
    }

    void parseBones(const json& root) {
        const auto it = root.find("bones");
        if (it == root.end() || !it->is_array()) return;
        for (const json& b : *it) {
            if (!b.is_object()) continue;
            BoneData bd;
            bd.name = str(b, "name");
            if (bd.name.empty() || d_.findBone(bd.name) >= 0) {
                warn("bone." + bd.name, "bone without a name or named twice: '" + bd.name + "' (skipped)");
                continue;
            }
            // Taken when the bone is accepted, so skipped entries leave no gaps and the index
            // equals the position in bones_.
            bd.index = static_cast<int>(d_.bones_.size());
            const std::string parent = str(b, "parent");
            if (!parent.empty()) {
                // Only bones already added can be found, so a parent must be listed before its
                // children; a bone naming itself or a later one becomes a root.
                // Skeleton::updateWorldTransform relies on this order.
                bd.parent = d_.findBone(parent);
                if (bd.parent < 0)
                    warn("bone." + bd.name + ".parent",
                         "bone '" + bd.name + "' has an unknown parent '" + parent + "' (made a root)");
            }
            // The load scale applies to positions and lengths, but not to angles or scale factors,
            // which have no length unit.
            bd.x = num(b, "x", 0) * scale_;
            bd.y = num(b, "y", 0) * scale_;
            bd.rotation = num(b, "rotation", 0);
            bd.scaleX = num(b, "scaleX", 1);
            bd.scaleY = num(b, "scaleY", 1);
            bd.shearX = num(b, "shearX", 0);
            bd.shearY = num(b, "shearY", 0);
            bd.length = num(b, "length", 0) * scale_;
            d_.bones_.push_back(std::move(bd));
        }
    }

    void parseSlots(const json& root) {
        const auto it = root.find("slots");
        if (it == root.end() || !it->is_array()) return;
        for (const json& s : *it) {
            if (!s.is_object()) continue;
            SlotData sd;
            sd.name = str(s, "name");
            const std::string bone = str(s, "bone");
            sd.bone = d_.findBone(bone);
            // Every stored slot thus has a valid bone index, which Skeleton::bounds uses without a
            // check.
            if (sd.name.empty() || d_.findSlot(sd.name) >= 0 || sd.bone < 0) {
                warn("slot." + sd.name, "slot '" + sd.name +
                                            "' is unnamed, named twice or on an unknown bone '" + bone +
                                            "' (skipped)");
                continue;
            }
            sd.index = static_cast<int>(d_.slots_.size());
            sd.color = color(s, "color", "slot '" + sd.name + "'");
            const std::string att = str(s, "attachment");
            // Skins are not parsed yet, so the name only gets an id here; whether an attachment
            // exists for it is settled when the pose is set.
            if (!att.empty()) sd.setupAttachment = d_.internName(att);
            const std::string blend = str(s, "blend", "normal");
            // Any blend name other than "additive" quietly becomes normal.
            sd.blend = blend == "additive" ? BlendMode::Additive : BlendMode::Normal;
            d_.slots_.push_back(std::move(sd));
        }
    }

    void parseSkins(const json& root) {
        const auto it = root.find("skins");
        if (it == root.end() || !it->is_object()) return;
        // The regions are referenced by pointer: the atlas's region vector never changes again.
        for (auto skinIt = it->begin(); skinIt != it->end(); ++skinIt) {
            if (!skinIt->is_object()) continue;
            Skin skin;
            skin.name = skinIt.key();
            for (auto slotIt = skinIt->begin(); slotIt != skinIt->end(); ++slotIt) {
                const int slot = d_.findSlot(slotIt.key());
                if (slot < 0 || !slotIt->is_object()) {
                    warn("skin." + skin.name + "." + slotIt.key(),
                         "skin '" + skin.name + "' names an unknown slot '" + slotIt.key() + "' (skipped)");
                    continue;
                }
                for (auto attIt = slotIt->begin(); attIt != slotIt->end(); ++attIt) {
                    if (!attIt->is_object()) continue;
                    const json& a = *attIt;
                    const std::string type = str(a, "type", "region");
                    if (type != "region") {
                        warn("att.type." + type, "attachment type '" + type + "' is not supported (skipped)");
                        continue;
                    }
                    RegionAttachment ra;
                    ra.name = attIt.key();
                    // The path names the atlas region and defaults to the attachment's key, so
                    // several attachments can share one region.
                    const std::string path = str(a, "path", ra.name);
                    ra.region = atlas_ ? atlas_->findRegion(path) : nullptr;
                    // Without an atlas every attachment ends here, and those that are stored have
                    // a non-null region.
                    if (!ra.region) {
                        warn("region." + path, "no atlas region '" + path + "' (attachment skipped)");
                        continue;
                    }
                    // The id comes from the attachment's name, not its path, because slots and
                    // timelines refer to attachments by name.
                    ra.nameId = d_.internName(ra.name);
                    ra.x = num(a, "x", 0) * scale_;
                    ra.y = num(a, "y", 0) * scale_;
                    ra.rotation = num(a, "rotation", 0);
                    ra.scaleX = num(a, "scaleX", 1);
                    ra.scaleY = num(a, "scaleY", 1);
                    // Without an explicit width the untrimmed picture size is used, and the load
                    // scale applies either way: 200 pixels at scale 0.5 give 100.
                    ra.width = num(a, "width", static_cast<float>(ra.region->originalWidth)) * scale_;
                    ra.height = num(a, "height", static_cast<float>(ra.region->originalHeight)) * scale_;
                    ra.color = color(a, "color", "attachment '" + ra.name + "'");
                    // Has to follow all the assignments above, since the corner offsets are
                    // computed once from them and stored.
                    ra.updateOffset();
                    skin.entries.push_back({slot, ra.nameId, std::move(ra)});
                }
            }
            // Recorded before the push, so the current size is the position this skin is about to
            // take.
            if (skin.name == "default") d_.defaultSkin_ = static_cast<int>(d_.skins_.size());
            d_.skins_.push_back(std::move(skin));
        }
        // Without a skin called "default" the first stored one takes that role. The JSON library
        // sorts object keys, so of "red" and "blue" it is "blue", whatever the order in the file.
        if (d_.defaultSkin_ < 0 && !d_.skins_.empty()) d_.defaultSkin_ = 0;
    }

    // Reads a key list into a timeline; keyFn fills the channel values of one key.
    template <class KeyFn>
    bool readKeys(const json& keys, Timeline& tl, const std::string& where, KeyFn keyFn) {
        if (!keys.is_array() || keys.empty()) return false;
        // Below any clamped time, so the first key is never taken for out of order.
        float last = -1;
        for (const json& k : keys) {
            if (!k.is_object()) continue;
            const float t = std::max(0.0f, num(k, "time", 0));
            // Equal times are allowed and make a sudden jump, because keyBefore picks the later of
            // the two.
            if (t < last) {
                warn(where + ".order", where + ": keys out of time order (key skipped)");
                continue;
            }
            last = t;
            tl.times.push_back(t);
            // Times, values and curves grow together: key i has its values from i * channels on.
            // The address passed to keyFn is taken after the resize, which may move the storage.
            const size_t base = tl.values.size();
            tl.values.resize(base + static_cast<size_t>(tl.channels));
            keyFn(k, &tl.values[base]);
            tl.curves.push_back(curve(k, where));
        }
        // True only with at least one stored key, which parseAnimations needs before it reads the
        // last time.
        return !tl.times.empty();
    }

    // The curve describes the stretch from this key to the next. A missing one means linear, and a
    // malformed one is logged and treated as linear.
    Curve curve(const json& k, const std::string& where) {
        const auto it = k.find("curve");
        if (it == k.end()) return Curve::linear();
        if (it->is_string()) {
            const std::string s = it->get<std::string>();
            if (s == "stepped") return Curve::stepped();
            if (s != "linear") warn(where + ".curve", where + ": unknown curve '" + s + "' (linear used)");
            return Curve::linear();
        }
        if (it->is_array() && it->size() == 4 &&
            std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
            return Curve::bezier((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                 (*it)[3].get<float>());
        }
        warn(where + ".curve", where + ": a curve is \"linear\", \"stepped\" or [x1, y1, x2, y2]");
        return Curve::linear();
    }

    void parseAnimations(const json& root) {
        const auto it = root.find("animations");
        if (it == root.end() || !it->is_object()) return;
        for (auto animIt = it->begin(); animIt != it->end(); ++animIt) {
            if (!animIt->is_object()) continue;
            Animation anim;
            anim.name = animIt.key();
            const json& a = *animIt;
            const std::string an = "animation '" + anim.name + "'";
            if (const auto bones = a.find("bones"); bones != a.end() && bones->is_object()) {
                for (auto boneIt = bones->begin(); boneIt != bones->end(); ++boneIt) {
                    const int bone = d_.findBone(boneIt.key());
                    if (bone < 0 || !boneIt->is_object()) {
                        warn("anim." + anim.name + ".bone." + boneIt.key(),
                             an + " animates an unknown bone '" + boneIt.key() + "' (skipped)");
                        continue;
                    }
                    for (auto tlIt = boneIt->begin(); tlIt != boneIt->end(); ++tlIt) {
                        const std::string where = an + " bone '" + boneIt.key() + "' " + tlIt.key();
                        Timeline tl;
                        tl.target = bone;
                        bool ok = false;
                        if (tlIt.key() == "rotate") {
                            tl.type = TimelineType::Rotate;
                            // The channel count must be set before readKeys, which sizes each
                            // key's values by it.
                            tl.channels = 1;
                            ok = readKeys(*tlIt, tl, where,
                                          [](const json& k, float* v) { v[0] = num(k, "angle", 0); });
                        } else if (tlIt.key() == "translate") {
                            tl.type = TimelineType::Translate;
                            tl.channels = 2;
                            ok = readKeys(*tlIt, tl, where, [this](const json& k, float* v) {
                                // Translations are lengths and take the load scale; the factors of
                                // a scale timeline do not, and default to 1 rather than 0.
                                v[0] = num(k, "x", 0) * scale_;
                                v[1] = num(k, "y", 0) * scale_;
                            });
                        } else if (tlIt.key() == "scale") {
                            tl.type = TimelineType::Scale;
                            tl.channels = 2;
                            ok = readKeys(*tlIt, tl, where, [](const json& k, float* v) {
                                v[0] = num(k, "x", 1);
                                v[1] = num(k, "y", 1);
                            });
                        } else {
                            warn("tl." + where, where + ": unknown bone timeline (skipped)");
                            continue;
                        }
                        // A timeline without a usable key is dropped, so stored ones have at least
                        // one.
                        if (ok) anim.timelines.push_back(std::move(tl));
                    }
                }
            }
            if (const auto slots = a.find("slots"); slots != a.end() && slots->is_object()) {
                for (auto slotIt = slots->begin(); slotIt != slots->end(); ++slotIt) {
                    const int slot = d_.findSlot(slotIt.key());
                    if (slot < 0 || !slotIt->is_object()) {
                        warn("anim." + anim.name + ".slot." + slotIt.key(),
                             an + " animates an unknown slot '" + slotIt.key() + "' (skipped)");
                        continue;
                    }
                    for (auto tlIt = slotIt->begin(); tlIt != slotIt->end(); ++tlIt) {
                        const std::string where = an + " slot '" + slotIt.key() + "' " + tlIt.key();
                        Timeline tl;
                        tl.target = slot;
                        bool ok = false;
                        if (tlIt.key() == "attachment") {
                            tl.type = TimelineType::Attachment;
                            tl.channels = 1;
                            ok = readKeys(*tlIt, tl, where, [this](const json& k, float* v) {
                                const std::string n = str(k, "name");
                                // A key without a name stores -1, the id that clears the slot. Ids
                                // pass through a float channel, which holds whole numbers exactly
                                // up to 16777216.
                                v[0] = n.empty() ? -1.0f : static_cast<float>(d_.internName(n));
                            });
                        } else if (tlIt.key() == "color") {
                            tl.type = TimelineType::Color;
                            tl.channels = 4;
                            ok = readKeys(*tlIt, tl, where, [this, &where](const json& k, float* v) {
                                const Rgba c = color(k, "color", where);
                                v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                            });
                        } else {
                            warn("tl." + where, where + ": unknown slot timeline (skipped)");
                            continue;
                        }
                        if (ok) anim.timelines.push_back(std::move(tl));
                    }
                }
            }
            float last = 0;
            // Times never fall within a timeline, so its last key is also its latest.
            for (const Timeline& tl : anim.timelines) last = std::max(last, tl.times.back());
            // An explicit duration replaces the last key time, whether longer or shorter: keys
            // ending at 1.5 with a duration of 2 leave half a second of held pose.
            anim.duration = std::max(0.0f, num(a, "duration", last));
            d_.animations_.push_back(std::move(anim));
        }
    }

    SkeletonData& d_;
    Atlas* atlas_;
    float scale_;
};

// ---------------------------------------------------------------------------------------------
// SkeletonData

int SkeletonData::internName(const std::string& name) {
    // Equal names share one id, which is the position in attachmentNames_. Slots, skins and
    // timelines all store these ids, so entries must not be removed or reordered.
    const int found = findAttachmentName(name);
    if (found >= 0) return found;
    attachmentNames_.push_back(name);
    return static_cast<int>(attachmentNames_.size()) - 1;
}

SkeletonData* SkeletonData::createFromJson(std::string_view json, Atlas* atlas, float scale,
                                           const std::string& name) {
    SkeletonData* data = eng::makeAutoreleased<SkeletonData>();
    // Set before parsing because the parser's warnings include the name.
    data->name_ = name;
    data->scale_ = scale;
    // The attachments point at regions inside this atlas, so it has to live as long as they are
    // used.
    data->atlas_ = atlas;
    SkeletonJsonParser parser(*data, atlas, scale);
    if (!parser.parse(json)) return nullptr;  // the pool drops the half-made data
    return data;
}

SkeletonData* SkeletonData::createFromFiles(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale) {
    const auto text = eng::FileUtils::instance().getContents(jsonFile);
    if (!text) {
        eng::logOnce("skel.json.missing." + jsonFile, "skeleton file missing: " + jsonFile);
        return nullptr;
    }
    Atlas* atlas = Atlas::createFromFile(atlasFile);
    // A missing atlas fails the whole load here, whereas createFromJson accepts a null atlas and
    // merely skips the attachments.
    if (!atlas) return nullptr;
    return createFromJson(*text, atlas, scale, jsonFile);
}

// The parser calls this while bones_ is still filling, so it then sees only the bones accepted so
// far.
int SkeletonData::findBone(std::string_view name) const {
    for (const BoneData& b : bones_) {
        if (b.name == name) return b.index;
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (const SlotData& s : slots_) {
        if (s.name == name) return s.index;
    }
    return -1;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const Animation& a : animations_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const Skin& s : skins_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// The returned position is the id itself, or -1 for a name that was never interned.
int SkeletonData::findAttachmentName(std::string_view name) const {
    for (size_t i = 0; i < attachmentNames_.size(); ++i) {
        if (attachmentNames_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace skel
