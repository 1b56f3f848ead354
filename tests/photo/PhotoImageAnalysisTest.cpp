// SPDX-License-Identifier: GPL-3.0-or-later
// Stars, hot pixels, trails and the Moon's limb found in pixels drawn here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/Mathe.h"
#include "photo/PhotoImageAnalysis.h"

namespace {

struct Drawing {
    int32_t W, H;
    std::vector<float> Px;
    // Px holds W*H floats in row-major order (index y * W + x), and every pixel starts at the sky
    // level.
    Drawing(int32_t w, int32_t h, float sky) : W(w), H(h), Px(static_cast<std::size_t>(w * h), sky) {}
    // Pixels outside the canvas are dropped, so a star drawn near an edge is clipped without
    // error.
    void Add(int32_t x, int32_t y, float v) {
        if (x >= 0 && y >= 0 && x < W && y < H)
            Px[static_cast<std::size_t>(y * W + x)] += v;
    }
    // Draws a Gaussian whose prefactor flux / (2πσ²) makes its samples add up to about the flux.
    // It covers a 17×17 box around the truncated centre; with σ = 1.3 the half-width of 8 px is
    // about 6σ.
    void Star(long double cx, long double cy, long double flux, long double sigma) {
        for (int32_t y = static_cast<int32_t>(cy) - 8; y <= static_cast<int32_t>(cy) + 8; ++y)
            for (int32_t x = static_cast<int32_t>(cx) - 8; x <= static_cast<int32_t>(cx) + 8; ++x)
                Add(x, y, static_cast<float>(flux / (2 * 3.14159265L * sigma * sigma) *
                                             std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (2 * sigma * sigma))));
    }
    PhotoImage Image(uint32_t seed) const {
        // A fixed pattern of ±2 steps stands in for noise.
        PhotoImage im;
        im.Width = W, im.Height = H;
        im.Grey.resize(Px.size());
        for (std::size_t i = 0; i < Px.size(); ++i) {
            // The top three bits of the state (0 to 7) are taken by >> 29. Then % 5 folds them to
            // 0..4, and subtracting 2 gives a step in -2..2.
            seed = seed * 1664525U + 1013904223U;
            const float noise = static_cast<float>((seed >> 29) % 5) - 2;
            // Adding 0.5 before the cast rounds instead of truncating. The clamp keeps values
            // above 255 from wrapping in uint8_t.
            im.Grey[i] = static_cast<uint8_t>(std::clamp(Px[i] + noise + 0.5F, 0.0F, 255.0F));
        }
        return im;
    }
};

TEST(PhotoImageAnalysis, StarsAreCentredWhileHotPixelsAndTrailsAreLeftOut) {
    Drawing d(800, 600, 30);
    struct Spot {
        long double X, Y, Flux;
    };
    // The fractional centres make the check a test of sub-pixel centring. The star with flux 8000
    // is the brightest.
    const Spot stars[] = {{100.3L, 120.7L, 3000}, {420.55L, 300.25L, 1200}, {700.8L, 480.1L, 600}, {250.0L, 500.5L, 8000}};
    for (const Spot& s : stars)
        d.Star(s.X, s.Y, s.Flux, 1.3L);
    // A single pixel 200 above the sky. The detector must reject it, or the count below would be
    // 5.
    d.Add(600, 100, 200);  // a hot pixel
    // Spots every 0.5 px along a 150 px line of slope 0.4, each with flux 40. Each one alone is
    // faint, but together they form a bright streak.
    for (long double t = 0; t < 150; t += 0.5L)  // a satellite's trail
        d.Star(300 + t, 80 + 0.4L * t, 40, 1.2L);
    const PhotoImage im = d.Image(7);
    const SkyBackground sky = EstimateBackground(im);
    EXPECT_NEAR(sky.MedianLevel, 30, 1);
    // The {} is an empty list of masked discs; the last argument is 50.
    const std::vector<DetectedStar> found = DetectStars(im, sky, {}, 50);
    // Exactly the four stars: neither the hot pixel nor the trail may count.
    ASSERT_EQ(found.size(), 4u);
    for (const Spot& s : stars) {
        bool seen = false;
        for (const DetectedStar& f : found)
            if (std::hypot(f.X - s.X, f.Y - s.Y) < 0.15L)
                seen = true;
        EXPECT_TRUE(seen) << s.X << ", " << s.Y;
    }
    // Brightest first.
    EXPECT_NEAR(found.front().X, 250.0L, 0.15L);
    // A masked disc hides what lies in it.
    const std::vector<DetectedStar> masked = DetectStars(im, sky, {{100, 120, 20}}, 50);
    EXPECT_EQ(masked.size(), 3u);
}

TEST(PhotoImageAnalysis, LitLimbGivesTheCentreOfAHalfLitOverexposedDiscWithGlow) {
    // A half-lit disc of radius 20 centred at (300.4, 200.7), lit towards
    // +x, overexposed; glow beyond the whole limb, a dark half inside.
    Drawing d(600, 400, 20);
    const long double cx = 300.4L, cy = 200.7L, r = 20;
    // Only the 100×100 window around the disc is drawn, so the glow stops at the window's border.
    for (int32_t y = 150; y < 250; ++y)
        for (int32_t x = 250; x < 350; ++x) {
            long double lit = 0;
            // 4×4 supersampling: the offsets -0.375 to +0.375 in steps of 0.25 are the centres of
            // 16 sub-pixels. lit becomes the fraction of the pixel inside the right half of the
            // disc.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const long double px = x - 0.375L + sx * 0.25L, py = y - 0.375L + sy * 0.25L;
                    if (std::hypot(px - cx, py - cy) < r && px > cx)
                        lit += 1.0L / 16;
                }
            const long double dist = std::hypot(x - cx, y - cy);
            // A fully lit pixel gets 255 × 1.5 = 382.5 and clamps to 255. Glow of 60 × exp(-(d -
            // r) / 30) is added outside the radius all round, while the dark half inside gets
            // nothing.
            d.Add(x, y, static_cast<float>(255 * 1.5L * lit + (dist > r ? 60 * std::exp(-(dist - r) / 30) : 0)));
        }
    const PhotoImage im = d.Image(3);
    const SkyBackground sky = EstimateBackground(im);
    const MoonBlob blob = FindMoonBlob(im, sky);
    ASSERT_TRUE(blob.Found);
    EXPECT_FALSE(blob.TouchesEdge);
    // The bright half's centroid lies well off the centre: a limb fit is needed.
    EXPECT_GT(blob.X - cx, 5);
    const LimbFit fit = FitLitLimb(im, blob, 1, 0, 80 * RadPerDeg);
    ASSERT_TRUE(fit.Fitted);
    EXPECT_NEAR(fit.Circle.X, cx, 0.2L);
    EXPECT_NEAR(fit.Circle.Y, cy, 0.2L);
    EXPECT_NEAR(fit.Circle.Radius, r, 0.5L);
    EXPECT_GT(fit.CovXX, 0);
    // The fitted centre's X standard deviation must be positive and below 0.2 px.
    EXPECT_LT(std::sqrt(fit.CovXX), 0.2L);
}

TEST(PhotoImageAnalysis, MoonAtTheEdgeIsMarked) {
    Drawing d(400, 300, 20);
    // A disc of radius 25 centred at (5, 130), but only its part with x < 20 is drawn. Its pixels
    // at x = 0 reach the image edge.
    for (int32_t y = 100; y < 160; ++y)
        for (int32_t x = 0; x < 20; ++x)
            if (std::hypot(x - 5.0L, y - 130.0L) < 25)
                d.Add(x, y, 235);
    const PhotoImage im = d.Image(5);
    const MoonBlob blob = FindMoonBlob(im, EstimateBackground(im));
    ASSERT_TRUE(blob.Found);
    EXPECT_TRUE(blob.TouchesEdge);
}

}  // namespace
