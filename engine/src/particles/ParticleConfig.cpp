/*
 * Turns the XML property list of a particle system into a checked ParticleConfig and keeps the
 * result by file name. The parser walks the <dict> in pairs of key and value, tries each key
 * against tables of member pointers, then against a chain of special cases, and finally fills
 * absent end values from their start values. It works on a local config, so the caller's object
 * changes only on success. The cache sits on top: it reads and parses a file at the first request,
 * logs what went wrong, and remembers failures as null.
 */
#include "eng/particles/ParticleConfig.h"

#include <cmath>
#include <pugixml.hpp>
#include <set>

#include "eng/base/Decimal.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"

namespace eng {

namespace {

// Largest magnitude a number in a particle file may have; keeps every value well inside float.
constexpr double kMaxMagnitude = 1e9;

// Checked on the parsed double, before it is narrowed to float. Zero passes NonNegative but not
// Positive.
enum class Range { Any, NonNegative, Positive };

// One row ties a key to the member it fills, so a further plain number needs just a new row.
// Required keys are checked after the whole <dict> has been read, so their order in the file is
// free.
struct FloatKey {
    const char* key;
    float ParticleConfig::*member;
    Range range;
    bool required;
};

// Every plain number of the format. End values that are absent copy their start (below).
constexpr FloatKey kFloatKeys[] = {
    {"duration", &ParticleConfig::duration, Range::Any, true},
    {"emissionRate", &ParticleConfig::emissionRate, Range::NonNegative, true},
    {"life", &ParticleConfig::life, Range::Positive, true},
    {"lifeVariance", &ParticleConfig::lifeVariance, Range::NonNegative, false},
    {"angle", &ParticleConfig::angle, Range::Any, false},
    {"angleVariance", &ParticleConfig::angleVariance, Range::NonNegative, false},
    {"speed", &ParticleConfig::speed, Range::Any, false},
    {"speedVariance", &ParticleConfig::speedVariance, Range::NonNegative, false},
    {"radialAccel", &ParticleConfig::radialAccel, Range::Any, false},
    {"radialAccelVariance", &ParticleConfig::radialAccelVariance, Range::NonNegative, false},
    {"tangentialAccel", &ParticleConfig::tangentialAccel, Range::Any, false},
    {"tangentialAccelVariance", &ParticleConfig::tangentialAccelVariance, Range::NonNegative, false},
    {"startRadius", &ParticleConfig::startRadius, Range::Any, false},
    {"startRadiusVariance", &ParticleConfig::startRadiusVariance, Range::NonNegative, false},
    {"endRadius", &ParticleConfig::endRadius, Range::Any, false},
    {"endRadiusVariance", &ParticleConfig::endRadiusVariance, Range::NonNegative, false},
    {"rotatePerSecond", &ParticleConfig::rotatePerSecond, Range::Any, false},
    {"rotatePerSecondVariance", &ParticleConfig::rotatePerSecondVariance, Range::NonNegative, false},
    {"startSize", &ParticleConfig::startSize, Range::NonNegative, true},
    {"startSizeVariance", &ParticleConfig::startSizeVariance, Range::NonNegative, false},
    {"endSize", &ParticleConfig::endSize, Range::NonNegative, false},
    {"endSizeVariance", &ParticleConfig::endSizeVariance, Range::NonNegative, false},
    {"startSpin", &ParticleConfig::startSpin, Range::Any, false},
    {"startSpinVariance", &ParticleConfig::startSpinVariance, Range::NonNegative, false},
    {"endSpin", &ParticleConfig::endSpin, Range::Any, false},
    {"endSpinVariance", &ParticleConfig::endSpinVariance, Range::NonNegative, false},
};

struct ColorKey {
    const char* key;
    Color4F ParticleConfig::*member;
    bool variance;  // variances may not be negative; base colours may be anything (clamped at birth)
};

constexpr ColorKey kColorKeys[] = {
    {"startColor", &ParticleConfig::startColor, false},
    {"startColorVariance", &ParticleConfig::startColorVariance, true},
    {"endColor", &ParticleConfig::endColor, false},
    {"endColorVariance", &ParticleConfig::endColorVariance, true},
};

struct VecKey {
    const char* key;
    Vec2 ParticleConfig::*member;
    // When set, neither component may be negative.
    bool variance;
};

constexpr VecKey kVecKeys[] = {
    {"gravity", &ParticleConfig::gravity, false},
    {"sourcePositionVariance", &ParticleConfig::sourcePositionVariance, true},
};

// An end value that the file leaves out takes its start value.
struct EndDefault {
    const char* endKey;
    float ParticleConfig::*end;
    float ParticleConfig::*start;
};

constexpr EndDefault kEndDefaults[] = {
    {"endSize", &ParticleConfig::endSize, &ParticleConfig::startSize},
    {"endSpin", &ParticleConfig::endSpin, &ParticleConfig::startSpin},
    {"endRadius", &ParticleConfig::endRadius, &ParticleConfig::startRadius},
};

// The factors glBlendFunc accepts without a constant colour.
bool isBlendFactor(long long v) {
    // Files give these numbers in decimal: 770 is 0x0302 and passes, 32769 is 0x8001 and does not.
    return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308);
}

std::string_view trim(std::string_view s) {
    const auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts <real> and <integer> elements and writes out only on success.
bool parseNumber(const pugi::xml_node& value, double& out) {
    const std::string_view name = value.name();
    if (name != "real" && name != "integer") return false;
    std::string_view text = trim(value.child_value());
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Catches an empty element as well as a lone "+", whose sign has just been removed.
    if (text.empty()) return false;
    double v = 0;
    if (!parseDecimal(text, v)) return false;
    // The finite test is needed beside the limit, since NaN compares false with everything and
    // would slip past it. Exactly 1e9 is still allowed.
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) return false;
    // An <integer> of 2.5 is refused rather than rounded.
    if (name == "integer" && v != std::floor(v)) return false;
    out = v;
    return true;
}

bool parseInteger(const pugi::xml_node& value, long long& out) {
    double v = 0;
    if (std::string_view(value.name()) != "integer" || !parseNumber(value, v)) return false;
    // The cast is exact: parseNumber() has made sure that the value is whole and at most 1e9 in
    // magnitude.
    out = static_cast<long long>(v);
    return true;
}

bool inRange(double v, Range r) {
    switch (r) {
        case Range::Any:
            return true;
        case Range::NonNegative:
            return v >= 0;
        case Range::Positive:
            return v > 0;
    }
    return false;
}

// Reads an <array> of exactly n numbers.
bool parseArray(const pugi::xml_node& value, float* out, size_t n, bool nonNegative) {
    if (std::string_view(value.name()) != "array") return false;
    size_t i = 0;
    for (pugi::xml_node item = value.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) return false;
        double v = 0;
        // The count is tested first, so a surplus item is refused before anything is written past
        // the end of out. On failure out may be partly filled, and callers must drop it.
        if (i >= n || !parseNumber(item, v) || (nonNegative && v < 0)) return false;
        out[i++] = static_cast<float>(v);
    }
    // Too few items fail as well.
    return i == n;
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

}  // namespace

bool parseParticleConfig(std::string_view text, ParticleConfig& out, std::string& error,
                         std::string* warnings) {
    pugi::xml_document doc;
    // With its default options pugixml drops comments and whitespace-only text, so the loops below
    // can treat any sibling that is not an element as an error.
    const pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!res) return fail(error, std::string("not XML: ") + res.description());
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "plist") return fail(error, "the root element is not <plist>");
    const pugi::xml_node dict = root.first_child();
    if (!dict || std::string_view(dict.name()) != "dict" || dict.next_sibling())
        return fail(error, "<plist> must hold exactly one <dict>");

    ParticleConfig c;
    // Serves both to catch duplicates and to tell an absent key from one given its default value.
    // The transparent std::less<> lets contains() take a plain C string.
    std::set<std::string, std::less<>> seen;
    bool haveVersion = false;
    for (pugi::xml_node keyNode = dict.first_child(); keyNode; keyNode = keyNode.next_sibling()) {
        if (keyNode.type() != pugi::node_element || std::string_view(keyNode.name()) != "key")
            return fail(error, "expected <key> in the <dict>");
        const std::string key(trim(keyNode.child_value()));
        const pugi::xml_node value = keyNode.next_sibling();
        if (!value || value.type() != pugi::node_element)
            return fail(error, "key '" + key + "' has no value");
        keyNode = value;  // the loop steps on past the value
        // Unknown keys are recorded too: one of them is a mere warning, but the same one twice is
        // an error.
        if (!seen.insert(key).second) return fail(error, "key '" + key + "' given twice");
        const std::string bad = "bad value for '" + key + "'";

        bool known = false;
        for (const FloatKey& f : kFloatKeys) {
            if (key != f.key) continue;
            double v = 0;
            if (!parseNumber(value, v) || !inRange(v, f.range)) return fail(error, bad);
            c.*f.member = static_cast<float>(v);
            known = true;
        }
        for (const ColorKey& k : kColorKeys) {
            if (key != k.key) continue;
            Color4F& col = c.*k.member;
            float v[4];
            if (!parseArray(value, v, 4, k.variance)) return fail(error, bad);
            // The four numbers are red, green, blue and alpha, in that order.
            col = Color4F{v[0], v[1], v[2], v[3]};
            known = true;
        }
        for (const VecKey& k : kVecKeys) {
            if (key != k.key) continue;
            float v[2];
            if (!parseArray(value, v, 2, k.variance)) return fail(error, bad);
            c.*k.member = Vec2(v[0], v[1]);
            known = true;
        }
        // A key found in a table must not reach the chain below, which would report it as unknown.
        if (known) continue;

        const std::string_view valueName = value.name();
        const std::string_view str = trim(value.child_value());
        long long n = 0;
        if (key == "version") {
            if (!parseInteger(value, n) || n != 1) return fail(error, "unsupported version");
            haveVersion = true;
        } else if (key == "texture") {
            if (valueName != "string" || str.empty()) return fail(error, bad);
            c.texture = std::string(str);
        } else if (key == "maxParticles") {
            // Bounded before it is narrowed to uint32_t, and because ParticleEmitter::reset()
            // allocates this many particles at once.
            if (!parseInteger(value, n) || n < 1 || n > kMaxParticlesPerSystem) return fail(error, bad);
            c.maxParticles = static_cast<uint32_t>(n);
        } else if (key == "mode") {
            if (valueName != "string" || (str != "gravity" && str != "radial")) return fail(error, bad);
            // The text is one of the two words by now, so anything but "gravity" means radial.
            c.mode = str == "gravity" ? EmitterMode::Gravity : EmitterMode::Radial;
        } else if (key == "positionType") {
            if (valueName != "string" || (str != "free" && str != "relative")) return fail(error, bad);
            c.positionType = str == "free" ? PositionType::Free : PositionType::Relative;
        } else if (key == "blendSource" || key == "blendDestination") {
            if (!parseInteger(value, n) || !isBlendFactor(n)) return fail(error, bad);
            (key == "blendSource" ? c.blend.src : c.blend.dst) = static_cast<uint32_t>(n);
        } else if (warnings) {
            // An unknown key does not fail the file. Names are gathered as "a, b" if the caller
            // passed a string for them.
            if (!warnings->empty()) *warnings += ", ";
            *warnings += key;
        }
    }

    if (!haveVersion) return fail(error, "missing key 'version'");
    for (const char* key : {"texture", "maxParticles"})
        if (!seen.contains(key)) return fail(error, std::string("missing key '") + key + "'");
    for (const FloatKey& f : kFloatKeys)
        if (f.required && !seen.contains(f.key))
            return fail(error, std::string("missing key '") + f.key + "'");
    // Runs after the loop because a start value may follow in the file. With startSize 12 and no
    // endSize, endSize becomes 12; an explicit endSize of 0 stays 0, since presence is tested and
    // not the value.
    for (const EndDefault& d : kEndDefaults)
        if (!seen.contains(d.endKey)) c.*d.end = c.*d.start;
    // Apart from the table, whose member pointers are for floats. The end colour's variance is not
    // copied from the start.
    if (!seen.contains("endColor")) c.endColor = c.startColor;

    out = std::move(c);
    return true;
}

ParticleConfigCache& ParticleConfigCache::instance() {
    static ParticleConfigCache cache;
    return cache;
}

// Returns null for a missing or malformed file, and the null is cached, so the file is not read
// again. Each config has its own heap allocation, so a returned pointer stays valid while further
// files are added.
const ParticleConfig* ParticleConfigCache::get(const std::string& file) {
    if (auto it = configs_.find(file); it != configs_.end()) return it->second.get();
    std::unique_ptr<ParticleConfig> config;
    if (const auto text = FileUtils::instance().getContents(file)) {
        auto parsed = std::make_unique<ParticleConfig>();
        std::string error, warnings;
        if (parseParticleConfig(*text, *parsed, error, &warnings)) {
            config = std::move(parsed);
            if (!warnings.empty())
                logOnce("particles-keys:" + file,
                        "particle file " + file + ": unknown keys ignored: " + warnings);
        } else {
            logOnce("particles:" + file,
                    "particle file " + file + " is malformed (" + error + "): empty system");
        }
    } else {
        logOnce("particles:" + file, "particle file " + file + " not found: empty system");
    }
    // Taken before the move, which leaves config null.
    const ParticleConfig* result = config.get();
    configs_.emplace(file, std::move(config));
    return result;
}

}  // namespace eng
