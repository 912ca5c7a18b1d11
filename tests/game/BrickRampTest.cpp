// The brick colours: numbers stay legible on every step, neighbouring steps can be
// told apart, no step is a dark olive, and the first ~110 turns walk the whole wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/content/Palette.h"

namespace {

using engine::Color;
using game::Palette::BrickRamp;
using game::Palette::BrickRampSize;

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

// Contrast of two colours, as the web's accessibility guidelines define it.
float Contrast(Color a, Color b) {
    const float x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

struct Lab {
    float l, a, b;
    float Chroma() const { return std::hypot(a, b); }
    float Hue() const {  // degrees, 0..360
        const float h = std::atan2(b, a) * 180.f / 3.14159265f;
        return h < 0 ? h + 360.f : h;
    }
};

// A perceptual space in which equal distances look about equally different.
Lab ToOklab(Color c) {
    const float r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float Distance(Lab x, Lab y) { return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b)); }

// Hue families in the perceptual space, the bands a player would name.
std::string Family(float hue) {
    if (hue >= 165 && hue < 210) return "teal";
    if (hue >= 130 && hue < 165) return "green";
    if (hue >= 75 && hue < 100) return "yellow";
    if (hue >= 40 && hue < 75) return "orange";
    if (hue >= 15 && hue < 40) return "red";
    if (hue >= 320 || hue < 15) return "magenta";
    if (hue >= 280 && hue < 320) return "violet";
    if (hue >= 210 && hue < 280) return "blue";
    return "olive";  // 100..130: at a white-legible lightness these are all muddy
}

}  // namespace

TEST(BrickRamp, EveryStepKeepsItsNumbersLegibleAndNoneIsMuddy) {
    ASSERT_GE(BrickRampSize, 20);
    for (int i = 0; i < BrickRampSize; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Lab lab = ToOklab(BrickRamp[i]);
        EXPECT_GE(Contrast(game::Palette::BrickNumber(i), BrickRamp[i]), 4.5f);
        EXPECT_GE(lab.Chroma(), 0.09f);  // greyish steps read as mud next to the others
        EXPECT_NE(Family(lab.Hue()), "olive");
        // Yellows, ambers and oranges go mustard and brown unless they are vivid.
        if (lab.Hue() >= 40 && lab.Hue() < 110) {
            EXPECT_GE(lab.Chroma(), 0.15f) << "a muddy " << Family(lab.Hue());
        }
    }
    // White numbers wherever the step allows them: dark ones only where white cannot read.
    for (int i = 0; i < BrickRampSize; ++i)
        if (Contrast(game::Palette::TextPrimary, BrickRamp[i]) >= 4.5f) {
            EXPECT_EQ(game::Palette::BrickNumber(i).r, 1.f) << "step " << i;
        }
}

TEST(BrickRamp, NeighbouringStepsLookDifferent) {
    // About one and a half just-noticeable differences in this space.
    constexpr float kVisible = 0.03f;
    for (int i = 1; i < BrickRampSize; ++i) {
        SCOPED_TRACE("steps " + std::to_string(i - 1) + " and " + std::to_string(i));
        EXPECT_GE(Distance(ToOklab(BrickRamp[i - 1]), ToOklab(BrickRamp[i])), kVisible);
    }
}

TEST(BrickRamp, TheFirstHundredAndTenTurnsWalkTheWholeWheel) {
    // A brick spawned on turn t takes step trunc(0.21 t), the last step past the end.
    std::vector<std::string> walk;
    for (int t = 1; t <= 110; ++t) {
        int step = static_cast<int>(0.21f * static_cast<float>(t));
        if (step > BrickRampSize - 1) step = BrickRampSize - 1;
        const std::string f = Family(ToOklab(BrickRamp[step]).Hue());
        if (walk.empty() || walk.back() != f) walk.push_back(f);
    }
    const std::vector<std::string> wheel{"teal", "green", "yellow", "orange", "red", "magenta", "violet", "blue"};
    EXPECT_EQ(walk, wheel);
}
