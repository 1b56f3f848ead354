// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/PhotoImageAnalysis.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/Mathe.h"

namespace {

// Sampling every second pixel of every second row quarters the histogram work per cell and still
// leaves enough values for a median.
constexpr int32_t BackgroundSampleStep = 2;   // every other pixel and row of a cell
// Keeps sigma above zero when a cell is perfectly flat (MAD 0), so the clip band and the star
// threshold never collapse onto the median itself.
constexpr float NoiseFloor = 0.5F;            // the 8-bit steps themselves
// Scales a median absolute deviation to the standard deviation of a normal distribution.
constexpr float MadToSigma = 1.4826F;
// Half-width of the band around the median whose mean becomes the cell's level.
constexpr float ClipSigmas = 3;               // the sky's values around its median
constexpr int32_t MoonBin = 4;                // the Moon is searched on 4x4 means
// Compared with MoonBlob's Radius, which is half the larger extent of the bright patch at full
// resolution.
constexpr long double NoMoonRadiusPx = 3;     // smaller bright patches are stars or planets
constexpr int32_t StarBin = 2;                // stars are found on 2x2 means, smoothed 3x3
// Applied to the noise of a 36-pixel mean, hence the division by 6 where the threshold is built.
constexpr float StarThresholdSigmas = 6;
constexpr float StarMinimumExcess = 1.5F;     // brightness units, smoothed
// Measure needs this many pixels on every side of the rounded centre inside the image, or it
// reports nothing.
constexpr int32_t CentroidHalf = 4;           // the centroid window is 9x9 pixels
constexpr long double HotPixelShare = 0.6L;   // of a 3x3 patch's light in its brightest pixel
// Compared with the ratio of the second-moment eigenvalues, which are squared axis lengths, so 4
// here means one axis twice the other.
constexpr long double TrailAxisRatio2 = 4;    // second moments: axis ratio 2
// Detections closer than this are one star; DetectStars keeps the one with the larger flux.
constexpr long double SameStarPx = 3;

// No bounds check: every caller must keep x in [0, Width) and y in [0, Height).
float Pixel(const PhotoImage& im, int32_t x, int32_t y) {
    return im.Grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(im.Width) + static_cast<std::size_t>(x)];
}

// Returns -1 outside the image, which no real brightness (0..255) can equal; LimbPoints and
// GlowRadius rely on that sentinel. The clamp to Width − 2 makes x = Width − 1 exactly use the
// last pair with fx = 1 instead of reading past the row. Example: x = 3.25, y = 0 gives
// 0.75·Pixel(3,0) + 0.25·Pixel(4,0).
float Bilinear(const PhotoImage& im, long double x, long double y) {
    if (x < 0 || y < 0 || x > im.Width - 1 || y > im.Height - 1)
        return -1;
    const int32_t x0 = std::min(static_cast<int32_t>(x), im.Width - 2);
    const int32_t y0 = std::min(static_cast<int32_t>(y), im.Height - 2);
    const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
    const float a = Pixel(im, x0, y0), b = Pixel(im, x0 + 1, y0);
    const float c = Pixel(im, x0, y0 + 1), d = Pixel(im, x0 + 1, y0 + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// The median of a 256-bin histogram and the median absolute deviation.
void HistogramMedian(const std::array<int32_t, 256>& h, int32_t n, float& median, float& mad) {
    // Scans the cumulative count up to the first whole step holding half the samples. Example: n =
    // 10 with 3 values at 10, 4 at 11, 3 at 12 gives acc 3 at 10 (6 < 10), then 7 at 11 (14 ≥ 10),
    // so the median is 11. With n = 0 the test passes at once and the median is 0.
    int32_t acc = 0, m = 0;
    for (; m < 255; ++m) {
        acc += h[m];
        if (2 * acc >= n)
            break;
    }
    median = static_cast<float>(m);
    // Folds the histogram around the median, so the same cumulative scan gives the MAD. In the
    // example above dev[0] = 4 and dev[1] = 6, the scan stops at 1, and the MAD is 1.
    std::array<int32_t, 256> dev{};
    for (int32_t v = 0; v < 256; ++v)
        dev[std::abs(v - m)] += h[v];
    acc = 0;
    int32_t d = 0;
    for (; d < 255; ++d) {
        acc += dev[d];
        if (2 * acc >= n)
            break;
    }
    mad = static_cast<float>(d);
}

// Takes its vector by value because nth_element reorders it. For an even size it returns the upper
// of the two middle values. It returns 0 when empty.
float Median(std::vector<float> v) {
    if (v.empty())
        return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The grid smoothed by 3x3 medians, so that a star or the Moon's edge in one
// cell does not lift it.
std::vector<float> MedianFiltered(const std::vector<float>& g, int32_t w, int32_t h) {
    // Border cells take the median of only their in-grid neighbours (4 at a corner, 6 along a
    // side). A single outlying cell among nine never reaches the median.
    std::vector<float> out(g.size());
    std::vector<float> window;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            window.clear();
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h)
                        window.push_back(g[static_cast<std::size_t>(yy * w + xx)]);
                }
            out[static_cast<std::size_t>(y * w + x)] = Median(window);
        }
    return out;
}

// Interpolates bilinearly between cell centres and clamps beyond the outermost centres. Example
// with cell 64: x = 96 gives gx = 1.0, the centre of cell 1; x = 16 gives −0.25, clamped to 0, so
// the first column's value. The std::max keeps x0 at 0 on a grid one cell wide, where x1 also
// stays 0 and the single value comes back.
float GridAt(const std::vector<float>& g, int32_t gw, int32_t gh, int32_t cell, long double x, long double y) {
    // Cell centres at (i + 0.5)·cell.
    const long double gx = std::clamp<long double>(x / cell - 0.5L, 0, gw - 1);
    const long double gy = std::clamp<long double>(y / cell - 0.5L, 0, gh - 1);
    const int32_t x0 = std::min(static_cast<int32_t>(gx), std::max(gw - 2, 0));
    const int32_t y0 = std::min(static_cast<int32_t>(gy), std::max(gh - 2, 0));
    const int32_t x1 = std::min(x0 + 1, gw - 1), y1 = std::min(y0 + 1, gh - 1);
    const float fx = static_cast<float>(gx - x0), fy = static_cast<float>(gy - y0);
    auto at = [&](int32_t xx, int32_t yy) { return g[static_cast<std::size_t>(yy * gw + xx)]; };
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

}  // namespace

// Both lookups read the median-filtered grids that EstimateBackground fills, so they are valid
// only on its result.
float SkyBackground::LevelAt(long double x, long double y) const { return GridAt(Level, GridW, GridH, Cell, x, y); }
float SkyBackground::NoiseAt(long double x, long double y) const { return GridAt(Noise, GridW, GridH, Cell, x, y); }

// Builds one level and one noise per cell from a byte histogram, then median-filters both grids
// and takes their overall medians for the whole-image thresholds that FindMoonBlob and GlowRadius
// use.
SkyBackground EstimateBackground(const PhotoImage& image) {
    SkyBackground s;
    // The rounding up gives partial cells at the right and bottom edges a cell of their own; the
    // max keeps the grid at least one cell even for an empty image.
    s.GridW = std::max(1, (image.Width + s.Cell - 1) / s.Cell);
    s.GridH = std::max(1, (image.Height + s.Cell - 1) / s.Cell);
    std::vector<float> level(static_cast<std::size_t>(s.GridW * s.GridH)), noise(level.size());
    for (int32_t gy = 0; gy < s.GridH; ++gy)
        for (int32_t gx = 0; gx < s.GridW; ++gx) {
            std::array<int32_t, 256> h{};
            int32_t n = 0;
            // Partial cells stop at the image edge, so they sample fewer pixels.
            const int32_t yEnd = std::min(image.Height, (gy + 1) * s.Cell);
            const int32_t xEnd = std::min(image.Width, (gx + 1) * s.Cell);
            for (int32_t y = gy * s.Cell; y < yEnd; y += BackgroundSampleStep)
                for (int32_t x = gx * s.Cell; x < xEnd; x += BackgroundSampleStep) {
                    ++h[static_cast<std::size_t>(Pixel(image, x, y))];
                    ++n;
                }
            float median = 0, mad = 0;
            HistogramMedian(h, n, median, mad);
            // Example: median 20 and MAD 2 give sigma 2.965. The band then runs from floor(11.1) =
            // 11 to ceil(28.9) = 29, and the level is the mean of all sampled values in 11..29.
            const float sigma = std::max(NoiseFloor, mad * MadToSigma);
            // The median of whole steps misses the sky's level by up to half a
            // step: the mean of the values near it does not.
            const int32_t lo = std::max(0, static_cast<int32_t>(std::floor(median - ClipSigmas * sigma)));
            const int32_t hi = std::min(255, static_cast<int32_t>(std::ceil(median + ClipSigmas * sigma)));
            long double sum = 0;
            int32_t count = 0;
            for (int32_t v = lo; v <= hi; ++v)
                sum += static_cast<long double>(v) * h[static_cast<std::size_t>(v)], count += h[static_cast<std::size_t>(v)];
            // Falls back to the whole-step median if no sample lies in the band.
            level[static_cast<std::size_t>(gy * s.GridW + gx)] = count > 0 ? static_cast<float>(sum / count) : median;
            noise[static_cast<std::size_t>(gy * s.GridW + gx)] = sigma;
        }
    // Filtering after all cells are known keeps a cell covered by the Moon or a bright star from
    // lifting the local level that star detection and centroids subtract.
    s.Level = MedianFiltered(level, s.GridW, s.GridH);
    s.Noise = MedianFiltered(noise, s.GridW, s.GridH);
    // Whole-image typical sky level and noise, used by FindMoonBlob's threshold and GlowRadius's
    // limit.
    s.MedianLevel = Median(s.Level);
    s.MedianNoise = Median(s.Noise);
    return s;
}

// Works on 4×4 means to find the largest bright 8-connected patch, then measures only that patch's
// box again at full resolution. Columns and rows beyond the last whole bin are not looked at in
// the coarse pass.
MoonBlob FindMoonBlob(const PhotoImage& image, const SkyBackground& sky) {
    MoonBlob blob;
    const int32_t bw = image.Width / MoonBin, bh = image.Height / MoonBin;
    if (bw < 2 || bh < 2)
        return blob;
    // Halfway between the typical sky and white: a sky median of 20 gives 137.5.
    blob.Threshold = sky.MedianLevel + (255 - sky.MedianLevel) / 2;
    std::vector<uint8_t> bright(static_cast<std::size_t>(bw * bh));
    for (int32_t by = 0; by < bh; ++by)
        for (int32_t bx = 0; bx < bw; ++bx) {
            float sum = 0;
            for (int32_t dy = 0; dy < MoonBin; ++dy)
                for (int32_t dx = 0; dx < MoonBin; ++dx)
                    sum += Pixel(image, bx * MoonBin + dx, by * MoonBin + dy);
            bright[static_cast<std::size_t>(by * bw + bx)] = sum / (MoonBin * MoonBin) >= blob.Threshold ? 1 : 0;
        }
    // The largest 8-connected patch.
    std::vector<int32_t> stack;
    int32_t bestArea = 0, bestMinX = 0, bestMinY = 0, bestMaxX = 0, bestMaxY = 0;
    // The mark 1 means bright and not yet visited, 2 means visited. Marking a bin before pushing
    // it keeps it off the stack twice. The fill uses an explicit stack, so a large Moon cannot
    // exhaust the call stack.
    for (int32_t start = 0; start < bw * bh; ++start) {
        if (bright[static_cast<std::size_t>(start)] != 1)
            continue;
        bright[static_cast<std::size_t>(start)] = 2;
        stack.assign(1, start);
        int32_t area = 0, minX = bw, minY = bh, maxX = -1, maxY = -1;
        while (!stack.empty()) {
            const int32_t p = stack.back();
            stack.pop_back();
            const int32_t px = p % bw, py = p / bw;
            ++area;
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t qx = px + dx, qy = py + dy;
                    if (qx < 0 || qy < 0 || qx >= bw || qy >= bh)
                        continue;
                    const std::size_t q = static_cast<std::size_t>(qy * bw + qx);
                    if (bright[q] == 1) {
                        bright[q] = 2;
                        stack.push_back(static_cast<int32_t>(q));
                    }
                }
        }
        // The strict comparison keeps the first patch in reading order when two have the same
        // area.
        if (area > bestArea)
            bestArea = area, bestMinX = minX, bestMinY = minY, bestMaxX = maxX, bestMaxY = maxY;
    }
    if (bestArea == 0)
        return blob;
    // The patch again at full resolution, within its box and a margin.
    const int32_t margin = 2 * MoonBin;
    // The margin of two bins on each side catches limb pixels whose 4×4 mean fell below the
    // threshold.
    const int32_t x0 = std::max(0, bestMinX * MoonBin - margin), x1 = std::min(image.Width - 1, (bestMaxX + 1) * MoonBin + margin);
    const int32_t y0 = std::max(0, bestMinY * MoonBin - margin), y1 = std::min(image.Height - 1, (bestMaxY + 1) * MoonBin + margin);
    long double sum = 0, sx = 0, sy = 0;
    // Starting the extremes crossed (min at x1, max at x0) lets the first bright pixel set all
    // four.
    int32_t minX = x1, maxX = x0, minY = y1, maxY = y0;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const float v = Pixel(image, x, y);
            if (v < blob.Threshold)
                continue;
            sum += v, sx += v * static_cast<long double>(x), sy += v * static_cast<long double>(y);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    if (sum <= 0)
        return blob;
    // A brightness-weighted centroid of the bright pixels. For a crescent it lies toward the lit
    // side, which is why FitLitLimb moves its starting centre away from the Sun.
    blob.X = sx / sum;
    blob.Y = sy / sum;
    // Example: bright pixels spanning x 100..159 (60 px) and y 110..149 (40 px) give a radius of
    // (59 + 1)/2 = 30.
    blob.Radius = (std::max(maxX - minX, maxY - minY) + 1) / 2.0L;
    blob.Found = blob.Radius >= NoMoonRadiusPx;
    // A patch within one pixel of any border counts as touching the edge.
    blob.TouchesEdge = minX <= 1 || minY <= 1 || maxX >= image.Width - 2 || maxY >= image.Height - 2;
    return blob;
}

// Walks rings outward in steps of a quarter radius (at least 1 px). It stops when the median ring
// brightness drops below the sky median plus 3 noise, when fewer than a quarter of the 96 samples
// fall on the image, or at 40 radii. It returns the radius of the ring that stopped it. Example:
// radius 40 steps by 10; if the ring at 90 is the first below the limit, it returns 90. With
// radius 0 the loop does not run and 0 comes back.
long double GlowRadius(const PhotoImage& image, const SkyBackground& sky, const MoonBlob& moon) {
    constexpr int32_t RingSamples = 96;
    constexpr long double GlowSigmas = 3;
    constexpr long double LongestInRadii = 40;
    const long double step = std::max<long double>(1, moon.Radius / 4);
    const float limit = sky.MedianLevel + static_cast<float>(GlowSigmas) * sky.MedianNoise;
    std::vector<float> ring;
    long double r = moon.Radius;
    for (; r < LongestInRadii * moon.Radius; r += step) {
        ring.clear();
        for (int32_t i = 0; i < RingSamples; ++i) {
            const long double a = TwoPi * i / RingSamples;
            const float v = Bilinear(image, moon.X + r * std::cos(a), moon.Y + r * std::sin(a));
            if (v >= 0)
                ring.push_back(v);
        }
        if (ring.size() < RingSamples / 4)
            break;
        if (Median(ring) < limit)
            break;
    }
    return r;
}

namespace {

// Background-subtracted flux, first moments, and central second moments in square pixels. Inside
// stays false when the window left the image or held no light above the background.
struct Centroid {
    long double X = 0, Y = 0, Flux = 0;
    long double Mxx = 0, Myy = 0, Mxy = 0;
    bool Inside = false;
};

// Rounds the centre to the nearest pixel and requires the whole 9×9 window inside the image.
// Pixels below the local background count as zero, so noise cannot give negative weights.
Centroid Measure(const PhotoImage& im, const SkyBackground& sky, long double cx, long double cy) {
    Centroid c;
    const int32_t ix = static_cast<int32_t>(std::lround(cx)), iy = static_cast<int32_t>(std::lround(cy));
    if (ix - CentroidHalf < 0 || iy - CentroidHalf < 0 || ix + CentroidHalf >= im.Width || iy + CentroidHalf >= im.Height)
        return c;
    const float bg = sky.LevelAt(cx, cy);
    long double s = 0, sx = 0, sy = 0;
    for (int32_t y = iy - CentroidHalf; y <= iy + CentroidHalf; ++y)
        for (int32_t x = ix - CentroidHalf; x <= ix + CentroidHalf; ++x) {
            const long double v = std::max(0.0F, Pixel(im, x, y) - bg);
            s += v, sx += v * x, sy += v * y;
        }
    if (s <= 0)
        return c;
    c.X = sx / s, c.Y = sy / s, c.Flux = s;
    for (int32_t y = iy - CentroidHalf; y <= iy + CentroidHalf; ++y)
        for (int32_t x = ix - CentroidHalf; x <= ix + CentroidHalf; ++x) {
            const long double v = std::max(0.0F, Pixel(im, x, y) - bg);
            c.Mxx += v * (x - c.X) * (x - c.X);
            c.Myy += v * (y - c.Y) * (y - c.Y);
            c.Mxy += v * (x - c.X) * (y - c.Y);
        }
    c.Mxx /= s, c.Myy /= s, c.Mxy /= s;
    c.Inside = true;
    return c;
}

// A single hot pixel holds most of its light in one pixel, whereas a real star is spread by the
// optics. Example: a peak excess of 100 with eight neighbours of 5 each makes a patch of 140, and
// 100 > 0.6·140 = 84, so it counts as hot. The 5×5 search plus the 3×3 patch reach 3 pixels from
// (x, y), which DetectStars' margin of 3 bins keeps inside the image.
bool IsHotPixel(const PhotoImage& im, const SkyBackground& sky, int32_t x, int32_t y) {
    // The brightest pixel near (x, y) and its eight neighbours.
    int32_t px = x, py = y;
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx)
            if (Pixel(im, x + dx, y + dy) > Pixel(im, px, py))
                px = x + dx, py = y + dy;
    const float bg = sky.LevelAt(px, py);
    long double patch = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            patch += std::max(0.0F, Pixel(im, px + dx, py + dy) - bg);
    return patch > 0 && (Pixel(im, px, py) - bg) > HotPixelShare * patch;
}

// The eigenvalues of the second-moment matrix are the squared axis lengths. Example: Mxx 4, Myy 1,
// Mxy 0 give l1 4 and l2 1, which is not elongated since 4 is not above 4; with Mxx 4.1 it is.
// Light in a single row, column or pixel gives l2 ≤ 0 and counts as elongated.
bool IsElongated(const Centroid& c) {
    const long double tr = c.Mxx + c.Myy;
    const long double det = c.Mxx * c.Myy - c.Mxy * c.Mxy;
    const long double disc = std::sqrt(std::max<long double>(0, tr * tr / 4 - det));
    const long double l1 = tr / 2 + disc, l2 = tr / 2 - disc;
    return l2 <= 0 || l1 > TrailAxisRatio2 * l2;
}

// A point on a disc's rim is outside it; the test is strict.
bool InsideAny(const std::vector<Disc>& discs, long double x, long double y) {
    for (const Disc& d : discs)
        if ((x - d.X) * (x - d.X) + (y - d.Y) * (y - d.Y) < d.R * d.R)
            return true;
    return false;
}

}  // namespace

// Returns at most maxCount centroids, brightest first, none within SameStarPx of a brighter one. A
// candidate must be a local peak of the smoothed image, lie above its local threshold, lie outside
// every masked disc, not be a hot pixel, and have a round centroid.
std::vector<DetectedStar> DetectStars(const PhotoImage& image, const SkyBackground& sky,
                                      const std::vector<Disc>& masked, std::size_t maxCount) {
    const int32_t bw = image.Width / StarBin, bh = image.Height / StarBin;
    std::vector<DetectedStar> stars;
    if (bw < 8 || bh < 8)
        return stars;
    // 2x2 means, then 3x3 sums of them along rows and columns.
    std::vector<float> binned(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh));
    // An odd last column or row of the image is dropped by the 2×2 binning.
    for (int32_t y = 0; y < bh; ++y) {
        const uint8_t* r0 = &image.Grey[static_cast<std::size_t>(2 * y) * static_cast<std::size_t>(image.Width)];
        const uint8_t* r1 = r0 + image.Width;
        float* out = &binned[static_cast<std::size_t>(y) * static_cast<std::size_t>(bw)];
        for (int32_t x = 0; x < bw; ++x)
            out[x] = (static_cast<float>(r0[2 * x]) + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1]) / 4;
    }
    // The 3×3 box is done as row sums, then column sums of them. Edge entries of rows and smooth
    // stay 0, which the scan's margin keeps away from.
    std::vector<float> rows(binned.size()), smooth(binned.size());
    for (int32_t y = 0; y < bh; ++y)
        for (int32_t x = 1; x + 1 < bw; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(x);
            rows[i] = binned[i - 1] + binned[i] + binned[i + 1];
        }
    for (int32_t y = 1; y + 1 < bh; ++y)
        for (int32_t x = 0; x < bw; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(x);
            // Each smoothed value is the mean of a 6×6 block of original pixels (36), so its noise
            // is a pixel's sigma divided by 6.
            smooth[i] = (rows[i - static_cast<std::size_t>(bw)] + rows[i] + rows[i + static_cast<std::size_t>(bw)]) / 9;
        }
    std::vector<DetectedStar> found;
    // Most pixels are sky: below the darkest cell's level they cannot be stars.
    const float darkest = *std::min_element(sky.Level.begin(), sky.Level.end());
    // Keeps the neighbour reads, IsHotPixel's 3-pixel reach and the zeroed edges of smooth inside
    // the arrays.
    constexpr int32_t Margin = 3;
    for (int32_t y = Margin; y + Margin < bh; ++y) {
        for (int32_t x = Margin; x + Margin < bw; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(x);
            const float v = smooth[i];
            if (v < darkest + StarMinimumExcess)
                continue;
            bool peak = true;
            for (int32_t dy = -1; dy <= 1 && peak; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    // Of two equal neighbours the first in reading order is the peak.
                    const float n = smooth[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + dy * bw + dx)];
                    // Without this tie-break, a flat top of equal values would give no peak or
                    // several peaks.
                    const bool before = dy < 0 || (dy == 0 && dx < 0);
                    if ((dx || dy) && (n > v || (n == v && before))) {
                        peak = false;
                        break;
                    }
                }
            if (!peak)
                continue;
            // Full-image coordinates of the centre of the 2×2 bin that x and y index.
            const long double fx = StarBin * x + 0.5L, fy = StarBin * y + 0.5L;
            const float bg = sky.LevelAt(fx, fy);
            // Noise of a mean of 36 pixels.
            const float threshold = bg + std::max(StarMinimumExcess, StarThresholdSigmas * sky.NoiseAt(fx, fy) / 6);
            if (v < threshold)
                continue;
            if (InsideAny(masked, fx, fy))
                continue;
            if (IsHotPixel(image, sky, StarBin * x, StarBin * y))
                continue;
            // The second measurement recentres the 9×9 window on the first centroid, so a star
            // near a bin edge is not cut off on one side.
            Centroid c = Measure(image, sky, fx, fy);
            if (c.Inside)
                c = Measure(image, sky, c.X, c.Y);
            if (!c.Inside || IsElongated(c))
                continue;
            found.push_back({c.X, c.Y, c.Flux});
        }
    }
    // Sorting by flux before removing duplicates makes the brighter of two close detections win
    // and makes maxCount keep the brightest stars.
    std::sort(found.begin(), found.end(), [](const DetectedStar& a, const DetectedStar& b) { return a.Flux > b.Flux; });
    for (const DetectedStar& s : found) {
        bool same = false;
        for (const DetectedStar& t : stars)
            if (std::hypot(s.X - t.X, s.Y - t.Y) < SameStarPx) {
                same = true;
                break;
            }
        if (!same)
            stars.push_back(s);
        if (stars.size() >= maxCount)
            break;
    }
    return stars;
}

namespace {

// A working circle for FitCircle, with centre and radius in pixels.
struct Circle3 {
    long double X, Y, R;
};

// Gauss-Newton on the geometric distances; returns the covariance of the
// centre from the residuals.
bool FitCircle(const std::vector<long double>& px, const std::vector<long double>& py, Circle3& c,
               long double& covXX, long double& covXY, long double& covYY, long double& rms) {
    // Six points against three unknowns leaves residual degrees of freedom for the variance
    // estimate.
    const std::size_t n = px.size();
    if (n < 6)
        return false;
    // Up to 20 Gauss–Newton steps on the residuals d − R. The Jacobian of d − R with respect to
    // (X, Y, R) is (−dx/d, −dy/d, −1), and column 3 accumulates −Jᵀr for the normal equations
    // JᵀJ·δ = −Jᵀr. A point exactly at the centre has no direction and is skipped.
    for (int iter = 0; iter < 20; ++iter) {
        long double a[3][4] = {};
        for (std::size_t i = 0; i < n; ++i) {
            const long double dx = px[i] - c.X, dy = py[i] - c.Y;
            const long double d = std::sqrt(dx * dx + dy * dy);
            if (d == 0)
                continue;
            const long double j[3] = {-dx / d, -dy / d, -1};
            const long double r = d - c.R;
            for (int p = 0; p < 3; ++p) {
                for (int q = 0; q < 3; ++q)
                    a[p][q] += j[p] * j[q];
                a[p][3] -= j[p] * r;
            }
        }
        // Gaussian elimination of the 3x3 normal equations.
        for (int p = 0; p < 3; ++p) {
            // Gauss–Jordan elimination with partial pivoting clears every other row, not only
            // those below. Each unknown is then its right-hand side divided by the diagonal. A
            // pivot under 1e-12 means degenerate points (for example, all coincident) and fails
            // the fit.
            int best = p;
            for (int q = p + 1; q < 3; ++q)
                if (std::fabs(a[q][p]) > std::fabs(a[best][p]))
                    best = q;
            for (int k = 0; k < 4; ++k)
                std::swap(a[p][k], a[best][k]);
            if (std::fabs(a[p][p]) < 1e-12L)
                return false;
            for (int q = 0; q < 3; ++q)
                if (q != p) {
                    const long double f = a[q][p] / a[p][p];
                    for (int k = p; k < 4; ++k)
                        a[q][k] -= f * a[p][k];
                }
        }
        const long double sx = a[0][3] / a[0][0], sy = a[1][3] / a[1][1], sr = a[2][3] / a[2][2];
        c.X += sx, c.Y += sy, c.R += sr;
        if (std::fabs(sx) + std::fabs(sy) + std::fabs(sr) < 1e-9L)
            break;
    }
    // Covariance: s² (JᵀJ)⁻¹.
    long double m[3][3] = {}, ss = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double dx = px[i] - c.X, dy = py[i] - c.Y;
        const long double d = std::sqrt(dx * dx + dy * dy);
        if (d == 0)
            continue;
        const long double j[3] = {-dx / d, -dy / d, -1};
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q)
                m[p][q] += j[p] * j[q];
        ss += (d - c.R) * (d - c.R);
    }
    // The residual variance has n − 3 degrees of freedom for the three fitted parameters. rms
    // divides by n.
    const long double s2 = ss / static_cast<long double>(n - 3);
    rms = std::sqrt(ss / static_cast<long double>(n));
    // The covariance terms are cofactors of the 3×3 matrix over its determinant. Since m = JᵀJ is
    // symmetric, the cofactor used for covXY equals the transposed one the inverse formally needs.
    const long double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                            m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                            m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Written as a negation, so a NaN determinant also fails.
    if (!(std::fabs(det) > 0))
        return false;
    covXX = s2 * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    covYY = s2 * (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    covXY = -s2 * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) / det;
    return std::isfinite(c.X) && std::isfinite(c.Y) && c.R > 0;
}

// Limb points along rays from (cx, cy) within halfArc of the Sun's side:
// on each ray the outermost place where the brightness falls through half
// way between the disc and the sky beyond, within reach of the start.
void LimbPoints(const PhotoImage& im, long double cx, long double cy, long double reach, long double radius,
                long double sunAngle, long double halfArc, std::vector<long double>& px, std::vector<long double>& py) {
    constexpr long double Step = 0.25L;
    constexpr float MinContrast = 20;
    px.clear(), py.clear();
    // One ray per pixel of arc, kept within 40..400. Example: a 60° half arc (1.047 rad) on radius
    // 100 gives 209 rays.
    const int32_t rays = std::clamp(static_cast<int32_t>(2 * halfArc * radius), 40, 400);
    std::vector<float> profile;
    // Samples run past reach by 0.6 radius plus 8 px, so each ray also sees sky beyond the limb.
    const long double outer = reach + 0.6L * radius + 8;
    const std::size_t reachEnd = static_cast<std::size_t>(reach / Step);
    for (int32_t k = 0; k < rays; ++k) {
        const long double a = sunAngle - halfArc + 2 * halfArc * (k + 0.5L) / rays;
        const long double ux = std::cos(a), uy = std::sin(a);
        profile.clear();
        for (long double r = 0; r <= outer; r += Step)
            profile.push_back(Bilinear(im, cx + r * ux, cy + r * uy));
        // A ray that leaves the image (a −1 sample) is dropped whole, so clipped profiles never
        // yield a limb point.
        if (profile.size() <= reachEnd + 1 || std::find(profile.begin(), profile.end(), -1.0F) != profile.end())
            continue;
        const auto split = profile.begin() + static_cast<std::ptrdiff_t>(reachEnd);
        // The brightest sample within reach stands for the disc, and the darkest beyond it for the
        // sky. Under 20 levels of difference the ray is skipped.
        const float disc = *std::max_element(profile.begin(), split);
        const float outside = *std::min_element(split, profile.end());
        if (disc - outside < MinContrast)
            continue;
        const float level = (disc + outside) / 2;
        // Scanning inward from the outer end finds the outermost sample still at or above half
        // level, so light inside the disc cannot stop the scan early. A crossing past reach, or
        // none at all, is rejected.
        std::size_t j = profile.size() - 1;
        while (j > 0 && profile[j] < level)
            --j;
        if (j == 0 || j > reachEnd || j + 1 >= profile.size())
            continue;
        // Linear interpolation between samples j and j+1. Example: 120 and 60 around level 80 give
        // f = 40/60 ≈ 0.667, so r = (j + 0.667)·0.25 px.
        const long double f = (profile[j] - level) / (profile[j] - profile[j + 1]);
        const long double r = (static_cast<long double>(j) + f) * Step;
        px.push_back(cx + r * ux);
        py.push_back(cy + r * uy);
    }
}

}  // namespace

// On entry circle is the starting guess, and on success it holds the fitted circle. On failure
// circle is left unchanged.
bool FitCircleToPoints(const std::vector<long double>& xs, const std::vector<long double>& ys, LimbCircle& circle,
                       long double& covXX, long double& covXY, long double& covYY, long double& rms) {
    Circle3 c{circle.X, circle.Y, circle.Radius};
    if (!FitCircle(xs, ys, c, covXX, covXY, covYY, rms))
        return false;
    circle = {c.X, c.Y, c.R};
    return true;
}

// Fits the circle in three passes. The first pass uses at most a 60° half arc around the Sun's
// direction, and later passes use halfArcRad. Each pass gathers limb points, fits, drops points
// more than 3 rms off the circle, and refits. A failure in any pass returns Fitted = false,
// keeping whatever an earlier pass stored in Points, Xs and Ys.
LimbFit FitLitLimb(const PhotoImage& image, const MoonBlob& moon, long double sunDx, long double sunDy,
                   long double halfArcRad) {
    constexpr long double FirstHalfArc = 60 * RadPerDeg;
    constexpr long double ClipSigmas = 3;
    constexpr int32_t MinLimbPoints = 12;
    LimbFit fit;
    const long double sunAngle = std::atan2(sunDy, sunDx);
    // A crescent's light lies near its lit limb: the first rays start half a
    // radius further from the Sun, inside the disc whatever the phase.
    const long double sunLength = std::hypot(sunDx, sunDy);
    // With no Sun direction given (both zero), rays centre on +x.
    const long double ux = sunLength > 0 ? sunDx / sunLength : 1, uy = sunLength > 0 ? sunDy / sunLength : 0;
    // Example: a blob at (500, 400) with radius 80 and the Sun toward +x gives the start (460,
    // 400).
    Circle3 c{moon.X - 0.5L * moon.Radius * ux, moon.Y - 0.5L * moon.Radius * uy, moon.Radius};
    // From a start half a radius off, the lit limb lies about 1.5 radii away, and 1.7 covers it
    // with a margin. Once a fit has placed the centre, reach shrinks to 1.2 radii.
    long double reach = 1.7L * moon.Radius;
    std::vector<long double> px, py;
    long double covXX = 0, covXY = 0, covYY = 0, rms = 0;
    for (int pass = 0; pass < 3; ++pass) {
        LimbPoints(image, c.X, c.Y, reach, c.R, sunAngle, pass == 0 ? std::min(FirstHalfArc, halfArcRad) : halfArcRad, px, py);
        if (px.size() < static_cast<std::size_t>(MinLimbPoints))
            return fit;
        Circle3 next = c;
        if (!FitCircle(px, py, next, covXX, covXY, covYY, rms))
            return fit;
        // Points off the circle (a star on the limb, a crater's shadow) out.
        std::vector<long double> kx, ky;
        for (std::size_t i = 0; i < px.size(); ++i)
            if (std::fabs(std::hypot(px[i] - next.X, py[i] - next.Y) - next.R) <= ClipSigmas * std::max(rms, 0.1L))
                kx.push_back(px[i]), ky.push_back(py[i]);
        if (kx.size() < static_cast<std::size_t>(MinLimbPoints) || !FitCircle(kx, ky, next, covXX, covXY, covYY, rms))
            return fit;
        c = next;
        reach = 1.2L * c.R;
        fit.Points = static_cast<int32_t>(kx.size());
        fit.Xs = kx;
        fit.Ys = ky;
    }
    fit.Fitted = true;
    fit.Circle = {c.X, c.Y, c.R};
    fit.CovXX = covXX, fit.CovXY = covXY, fit.CovYY = covYY;
    fit.RmsPx = rms;
    return fit;
}
