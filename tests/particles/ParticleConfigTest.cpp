// The particle file format: what a valid file gives, the defaults of absent keys, and the
// files the parser must refuse.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "eng/particles/ParticleConfig.h"

namespace {

// Reads the whole file in binary mode, so the parser sees its exact bytes. A file that cannot be
// opened gives an empty string, which the parser refuses, so a wrong test path shows up as a parse
// failure in the tests that expect success.
std::string readData(const std::string& name) {
    std::ifstream in(std::string(TC_TEST_DATA) + "/particles/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// rise.plist with one substring replaced (the cases below must each change the text).
std::string riseWith(const std::string& from, const std::string& to) {
    std::string s = readData("rise.plist");
    // Only the first match is replaced, so `from` must be specific enough to hit the intended
    // element. "<integer>1</integer>" has to find the version first, and it cannot match inside
    // "<integer>100</integer>" because of the closing tag.
    const size_t at = s.find(from);
    // EXPECT and not ASSERT, since a fatal assertion needs a function returning void. The test is
    // marked failed and the text comes back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Has to match rise.plist byte for byte, with no space between key and value. It also serves as an
// insertion point: replacing kLife with kLife + extra puts more elements in the dict and keeps the
// required life.
const std::string kLife = "<key>life</key><real>1</real>";

}  // namespace

TEST(ParticleConfig, FullFileGivesEveryValue) {
    eng::ParticleConfig c;
    std::string error, warnings;
    // Fatal on failure, because the checks below would otherwise only compare untouched defaults.
    // The warnings pointer is optional, and the tests that do not look at unknown keys leave it
    // out.
    ASSERT_TRUE(eng::parseParticleConfig(readData("full.plist"), c, error, &warnings)) << error;
    EXPECT_TRUE(warnings.empty()) << warnings;
    EXPECT_EQ(c.texture, "dot.png");
    EXPECT_EQ(c.maxParticles, 50u);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_FLOAT_EQ(c.emissionRate, 20.0f);
    EXPECT_FLOAT_EQ(c.life, 1.5f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.25f);
    EXPECT_FLOAT_EQ(c.angle, 45.0f);
    EXPECT_FLOAT_EQ(c.speedVariance, 30.0f);
    EXPECT_EQ(c.mode, eng::EmitterMode::Gravity);
    EXPECT_EQ(c.gravity, eng::Vec2(5, -98));
    EXPECT_FLOAT_EQ(c.radialAccel, -20.0f);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 3.0f);
    // The radii are kept although the mode is Gravity: keys of the other mode are still parsed and
    // are not reported as unknown.
    EXPECT_FLOAT_EQ(c.startRadius, 60.0f);
    EXPECT_FLOAT_EQ(c.endRadius, 10.0f);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 18.0f);
    EXPECT_FLOAT_EQ(c.startSize, 24.0f);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 2.0f);
    EXPECT_FLOAT_EQ(c.endSpin, 360.0f);
    EXPECT_EQ(c.startColor, (eng::Color4F{1.0f, 0.9f, 0.5f, 1.0f}));
    EXPECT_EQ(c.endColor, (eng::Color4F{0.2f, 0.4f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(c.endColorVariance.r, 0.05f);
    EXPECT_EQ(c.sourcePositionVariance, eng::Vec2(12, 3));
    // The pair is (source alpha, one), kept just as the file gives it. The change to (one, one)
    // for premultiplied colours shows on the ParticleSystem node, not in the config.
    EXPECT_EQ(c.blend, (eng::BlendFunc{770, 1}));
    EXPECT_EQ(c.positionType, eng::PositionType::Relative);
    EXPECT_TRUE(c.isFinite());
}

TEST(ParticleConfig, AbsentKeysTakeTheirDefaults) {
    eng::ParticleConfig c;
    std::string error;
    ASSERT_TRUE(eng::parseParticleConfig(readData("rise.plist"), c, error)) << error;
    // The duration of -1 in rise.plist means endless emission, and the key itself may not be left
    // out.
    EXPECT_FALSE(c.isFinite());
    EXPECT_EQ(c.mode, eng::EmitterMode::Gravity);
    EXPECT_EQ(c.positionType, eng::PositionType::Free);
    EXPECT_EQ(c.blend, eng::BlendFunc::alphaPremultiplied());
    EXPECT_EQ(c.lifeVariance, 0.0f);
    EXPECT_EQ(c.gravity, eng::Vec2());
    // End values left out copy their start values.
    EXPECT_EQ(c.endSize, 4.0f);
    EXPECT_EQ(c.endColor, c.startColor);
    // The comparison above would hold for any colour the two share, so this one pins it to opaque
    // white.
    EXPECT_EQ(c.startColor, (eng::Color4F{1, 1, 1, 1}));
}

TEST(ParticleConfig, RadialModeAndEndRadiusDefault) {
    eng::ParticleConfig c;
    std::string error;
    // Gives startRadius without endRadius, so the 30 expected for endRadius below can only be a
    // copy of the start value, as with size and colour.
    const std::string text = riseWith(kLife, kLife +
                                                 "<key>mode</key><string>radial</string>"
                                                 "<key>startRadius</key><real>30</real>");
    ASSERT_TRUE(eng::parseParticleConfig(text, c, error)) << error;
    EXPECT_EQ(c.mode, eng::EmitterMode::Radial);
    EXPECT_EQ(c.endRadius, 30.0f);
}

TEST(ParticleConfig, UnknownKeysAreIgnoredAndListed) {
    eng::ParticleConfig c;
    std::string error, warnings;
    const std::string text =
        riseWith(kLife, kLife + "<key>sparkle</key><true/><key>glow</key><real>2</real>");
    ASSERT_TRUE(eng::parseParticleConfig(text, c, error, &warnings)) << error;
    // Key names only, in file order and joined by a comma and a space. The two values differ in
    // type, a boolean and a real, so skipping must not depend on what follows the key.
    EXPECT_EQ(warnings, "sparkle, glow");
    EXPECT_EQ(c.life, 1.0f);
}

TEST(ParticleConfig, RefusesMalformedFiles) {
    const std::string rise = readData("rise.plist");
    // The text is an owned string because most cases are built at run time from rise.plist.
    struct Case {
        const char* what;
        std::string text;
    };
    // Apart from the first few, each case makes one change to the valid rise.plist, so a refusal
    // can be put down to that change. Numbers fail in different ways: 1e400 is beyond even a
    // double (about 1.8e308), while 1e20 fits a float (about 3.4e38) and so needs a limit on
    // magnitude. A repeated key is refused even when both values agree, and the -0.1 sits in the
    // third colour component, so checking only the first is not enough.
    const Case cases[] = {
        {"empty text", ""},
        {"not XML", "particles please"},
        {"unclosed document", rise.substr(0, rise.size() / 2)},
        {"root is not plist", "<dict><key>version</key><integer>1</integer></dict>"},
        {"plist without dict", "<plist><array/></plist>"},
        {"two dicts", "<plist><dict/><dict/></plist>"},
        {"no version", riseWith("<key>version</key><integer>1</integer>", "")},
        {"newer version", riseWith("<integer>1</integer>", "<integer>2</integer>")},
        {"no texture", riseWith("<key>texture</key><string>dot.png</string>", "")},
        {"empty texture", riseWith("<string>dot.png</string>", "<string> </string>")},
        {"texture not a string", riseWith("<string>dot.png</string>", "<real>3</real>")},
        {"no maxParticles", riseWith("<key>maxParticles</key><integer>100</integer>", "")},
        {"zero maxParticles", riseWith("<integer>100</integer>", "<integer>0</integer>")},
        {"negative maxParticles", riseWith("<integer>100</integer>", "<integer>-5</integer>")},
        {"too many particles", riseWith("<integer>100</integer>", "<integer>10001</integer>")},
        {"maxParticles as real", riseWith("<integer>100</integer>", "<real>100</real>")},
        {"fractional integer", riseWith("<integer>100</integer>", "<integer>12.5</integer>")},
        {"no duration", riseWith("<key>duration</key><real>-1</real>", "")},
        {"no life", riseWith(kLife, "")},
        {"zero life", riseWith(kLife, "<key>life</key><real>0</real>")},
        {"negative rate", riseWith("<real>10</real>", "<real>-10</real>")},
        {"no size", riseWith("<key>startSize</key><real>4</real>", "")},
        {"negative variance", riseWith(kLife, kLife + "<key>speedVariance</key><real>-1</real>")},
        {"word for a number", riseWith("<real>100</real>", "<real>fast</real>")},
        {"number with junk", riseWith("<real>100</real>", "<real>100px</real>")},
        {"empty number", riseWith("<real>100</real>", "<real></real>")},
        {"infinite number", riseWith("<real>100</real>", "<real>1e400</real>")},
        {"not a number", riseWith("<real>100</real>", "<real>nan</real>")},
        {"huge number", riseWith("<real>100</real>", "<real>1e20</real>")},
        {"number as string", riseWith("<real>100</real>", "<string>100</string>")},
        {"key given twice", riseWith(kLife, kLife + kLife)},
        {"key without value", riseWith("<key>startSize</key><real>4</real>", "<key>startSize</key>")},
        {"value without key", riseWith(kLife, kLife + "<real>3</real>")},
        {"text in dict", riseWith(kLife, kLife + "stray words")},
        {"unknown mode", riseWith(kLife, kLife + "<key>mode</key><string>spiral</string>")},
        {"unknown position type", riseWith(kLife, kLife + "<key>positionType</key><string>glued</string>")},
        {"blend not a GL factor", riseWith(kLife, kLife + "<key>blendSource</key><integer>5</integer>")},
        {"colour of three", riseWith(kLife, kLife + "<key>startColor</key><array><real>1</real><real>1</real>"
                                                    "<real>1</real></array>")},
        {"colour of five", riseWith(kLife, kLife + "<key>endColor</key><array><real>1</real><real>1</real>"
                                                   "<real>1</real><real>1</real><real>1</real></array>")},
        {"colour not an array", riseWith(kLife, kLife + "<key>startColor</key><real>1</real>")},
        {"negative colour variance",
         riseWith(kLife,
                  kLife + "<key>startColorVariance</key><array><real>0</real><real>0</real><real>-0.1</real>"
                          "<real>0</real></array>")},
        {"vector of one", riseWith(kLife, kLife + "<key>gravity</key><array><real>1</real></array>")},
        {"vector with a word", riseWith(kLife, kLife + "<key>gravity</key><array><real>1</real>"
                                                       "<string>down</string></array>")},
    };
    // The checks in the loop are non-fatal, so one accepted file does not hide the results of the
    // cases after it.
    for (const Case& c : cases) {
        eng::ParticleConfig out;
        // A marker that no case contains. Most cases hold a valid "dot.png", so a parser that
        // filled the output while reading and failed later would overwrite it. The config is new
        // for each case, so nothing carries over from the one before.
        out.texture = "untouched";
        std::string error;
        EXPECT_FALSE(eng::parseParticleConfig(c.text, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(out.texture, "untouched") << c.what << ": a refused file must leave the output alone";
    }
}
