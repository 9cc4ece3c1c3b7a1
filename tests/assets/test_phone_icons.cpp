// The phone's launcher icons as the asset pipeline renders them (${TC_ANDROID_RES_DIR}): every
// density's pictures at their sizes; the adaptive icon's back layer covers its square, its
// front layer keeps inside the safe circle every launcher's shape leaves whole (66 dp of 108)
// and fills a third of it at least; the round icon is round.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "eng/renderer/Texture2D.h"

namespace {

eng::Image load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    eng::Image img;
    img.decodePng(bytes.data(), bytes.size());
    return img;
}

uint8_t alphaAt(const eng::Image& img, int x, int y) {
    return img
        .rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4 + 3];
}

struct Density {
    const char* name;
    int legacy;  // 48 dp
    int layer;   // 108 dp
};
constexpr Density kDensities[] = {
    {"mdpi", 48, 108}, {"hdpi", 72, 162}, {"xhdpi", 96, 216}, {"xxhdpi", 144, 324}, {"xxxhdpi", 192, 432},
};

std::string res(const Density& d, const char* stem) {
    return std::string(TC_ANDROID_RES_DIR) + "/mipmap-" + d.name + "/" + stem + ".png";
}

TEST(PhoneIcons, EveryDensityHasItsPicturesAtTheirSizes) {
    for (const Density& d : kDensities) {
        SCOPED_TRACE(d.name);
        for (const auto& [stem, side] :
             {std::pair{"ic_launcher", d.legacy}, std::pair{"ic_launcher_round", d.legacy},
              std::pair{"ic_launcher_background", d.layer}, std::pair{"ic_launcher_foreground", d.layer}}) {
            const eng::Image img = load(res(d, stem));
            EXPECT_EQ(img.width, side) << stem;
            EXPECT_EQ(img.height, side) << stem;
        }
    }
}

TEST(PhoneIcons, TheAdaptiveLayersFitEveryLaunchersShape) {
    for (const Density& d : kDensities) {
        SCOPED_TRACE(d.name);
        const eng::Image back = load(res(d, "ic_launcher_background"));
        const eng::Image front = load(res(d, "ic_launcher_foreground"));
        ASSERT_EQ(back.width, d.layer);
        ASSERT_EQ(front.width, d.layer);
        const double c = d.layer / 2.0, safe = d.layer * 33.0 / 108.0;
        long opaqueBack = 0, frontInside = 0, frontOutside = 0, safeArea = 0;
        for (int y = 0; y < d.layer; ++y) {
            for (int x = 0; x < d.layer; ++x) {
                opaqueBack += alphaAt(back, x, y) == 255;
                const double r = std::hypot(x + 0.5 - c, y + 0.5 - c);
                safeArea += r <= safe;
                // Anti-aliased edge pixels of the figure may reach half a pixel past the circle.
                if (alphaAt(front, x, y) > 0) (r <= safe + 1.0 ? frontInside : frontOutside) += 1;
            }
        }
        EXPECT_EQ(opaqueBack, long{d.layer} * d.layer) << "the back layer has holes";
        EXPECT_EQ(frontOutside, 0) << "the front layer leaves the safe circle";
        EXPECT_GT(frontInside, safeArea / 3) << "the figure is too small to know";
    }
}

TEST(PhoneIcons, TheRoundIconIsRound) {
    for (const Density& d : kDensities) {
        SCOPED_TRACE(d.name);
        const eng::Image round = load(res(d, "ic_launcher_round"));
        ASSERT_EQ(round.width, d.legacy);
        const int e = d.legacy - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{e, 0}, std::pair{0, e}, std::pair{e, e}})
            EXPECT_EQ(alphaAt(round, x, y), 0) << x << "," << y;
        EXPECT_EQ(alphaAt(round, d.legacy / 2, d.legacy / 2), 255);
        EXPECT_EQ(alphaAt(round, d.legacy / 2, d.legacy / 10), 255);
    }
}

}  // namespace
