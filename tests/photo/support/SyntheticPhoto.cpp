// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/photo/support/SyntheticPhoto.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "photo/PhotoSky.h"
#include "photo/StarCatalogue.h"

namespace {

// The diagonal of a 36 × 24 mm frame: sqrt(36² + 24²) ≈ 43.27 mm.
constexpr long double Diagonal35mm = 43.2666L;
constexpr long double EarthRadiiPerAuHere = 23454.78L;
constexpr long double MoonRadiusEarthRadii = 0.2725076L;

// Sæmundsson's refraction for a true altitude (degrees in, arcminutes out),
// which the measurement does not use: it inverts Bennett's.
long double SaemundssonArcmin(long double trueAltDeg) {
    // Altitudes below -1° are treated as -1°, which keeps h + 5.11 positive.
    const long double h = std::max(trueAltDeg, -1.0L);
    // At h = 0 the tangent's argument is 10.3 / 5.11 ≈ 2.02°. Its tangent is about 0.0352, giving
    // 1.02 / 0.0352 ≈ 29'.
    return 1.02L / std::tan((h + 10.3L / (h + 5.11L)) * RadPerDeg);
}

// Turns v towards the zenith by the refraction angle, in the plane of v and the zenith. t is the
// unit part of the zenith orthogonal to v.
Vec3 Lifted(const Vec3& v, const Vec3& zenith) {
    const long double altDeg = 90 - AngleBetween(v, zenith) / RadPerDeg;
    const long double r = SaemundssonArcmin(altDeg) / 60 * RadPerDeg;
    const Vec3 t = Normalized(zenith - Dot(zenith, v) * v);
    return Normalized(std::cos(r) * v + std::sin(r) * t);
}

// The renderer's own pinhole camera.
struct Lens {
    Vec3 X, Y, Z;  // camera axes in the sky frame
    long double F = 0, K1 = 0, Cx = 0, Cy = 0;
    // A gnomonic projection with radial distortion d = 1 + K1·(u² + v²). Directions with z < 0.2,
    // more than about 78.5° off the axis, are rejected.
    bool ToPixel(const Vec3& s, long double& x, long double& y) const {
        const long double z = Dot(Z, s);
        if (z < 0.2L)
            return false;
        const long double u = Dot(X, s) / z, v = Dot(Y, s) / z;
        const long double d = 1 + K1 * (u * u + v * v);
        x = Cx + F * u * d;
        y = Cy + F * v * d;
        return true;
    }
    // Undoes the distortion by fixed-point iteration u = ud / (1 + K1·ρ²), run 30 times. The
    // result only matches ToPixel where that iteration settles.
    Vec3 Ray(long double x, long double y) const {
        const long double ud = (x - Cx) / F, vd = (y - Cy) / F;
        long double u = ud, v = vd;
        for (int i = 0; i < 30; ++i) {
            const long double d = 1 + K1 * (u * u + v * v);
            u = ud / d, v = vd / d;
        }
        return Normalized(u * X + v * Y + Z);
    }
};

// xorshift32; four uniforms summed are near enough Gaussian for sky noise,
// and the same on every machine.
struct Noise {
    uint32_t State;
    float Uniform() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        // The top 24 bits divided by 2²⁴ give a value in [0, 1).
        return static_cast<float>(State >> 8) / 16777216.0F;
    }
    float Gauss() {
        constexpr float Scale = 1.7320508F;  // sqrt(12 / 4)
        // Four uniforms sum to a value of mean 2 and variance 4/12 = 1/3. Subtracting 2 and
        // multiplying by √3 gives mean 0 and variance 1.
        return (Uniform() + Uniform() + Uniform() + Uniform() - 2) * Scale;
    }
};

struct Canvas {
    int32_t W, H;
    std::vector<float> Px;
    void Add(int32_t x, int32_t y, long double v) {
        if (x >= 0 && y >= 0 && x < W && y < H)
            Px[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)] += static_cast<float>(v);
    }
    // Keeps the larger of the pixel and v. The Moon and the hot pixel use it, so they cover what
    // lies beneath instead of adding to it.
    void Max(int32_t x, int32_t y, long double v) {
        if (x >= 0 && y >= 0 && x < W && y < H) {
            float& p = Px[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)];
            p = std::max(p, static_cast<float>(v));
        }
    }
    void Spot(long double cx, long double cy, long double flux, long double sigma) {
        // The spot is drawn out to 4σ, or 7σ when the flux exceeds 5000 so the wings of bright
        // spots are not cut. For example σ = 1.5 and flux 6000 give ceil(10.5) = 11 px.
        const int32_t reach = static_cast<int32_t>(std::ceil(sigma * (flux > 5000 ? 7 : 4)));
        const int32_t ix = static_cast<int32_t>(std::lround(cx)), iy = static_cast<int32_t>(std::lround(cy));
        // Dividing by 2πσ² makes the pixel values sum to about the flux.
        const long double norm = flux / (TwoPi * sigma * sigma);
        for (int32_t y = iy - reach; y <= iy + reach; ++y)
            for (int32_t x = ix - reach; x <= ix + reach; ++x) {
                const long double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                Add(x, y, norm * std::exp(-r2 / (2 * sigma * sigma)));
            }
    }
};

}  // namespace

PhotoCircumstances SyntheticCircumstances(const TCalDate& dateCet, int32_t hour, int32_t minute, int32_t second,
                                          long double latDeg, long double lonDeg,
                                          std::optional<long double> focal35mm) {
    PhotoCircumstances c;
    c.DateCet = dateCet;
    c.HourCet = hour, c.MinuteCet = minute, c.SecondCet = second;
    // The minutes and seconds go after the point as hundredths: 22:30:15 becomes 22 + 30.25/100 =
    // 22.3025, which is passed to JulianDate.
    c.ClockCet = hour + (minute + second / 60.0L) / 100;
    c.JdUt = JulianDate(dateCet, c.ClockCet);
    c.LatDeg = latDeg, c.LonDeg = lonDeg;
    c.FocalLength35mm = focal35mm;
    return c;
}

SyntheticPhoto RenderSyntheticPhoto(const SyntheticScene& scene) {
    SyntheticPhoto out;
    const PhotoSkyState sky = SkyOfPhoto(scene.When);
    // The drawn Moon: the series' Moon moved east and north.
    Vec3 east = Normalized(Cross({0, 0, 1}, sky.Moon)), north = Cross(sky.Moon, east);
    const Vec3 moonTrue = Normalized(sky.Moon + std::tan(scene.MoonEastDeg * RadPerDeg) * east +
                                     std::tan(scene.MoonNorthDeg * RadPerDeg) * north);
    long double ra = 0, dec = 0;
    RaDecFromUnit(moonTrue, ra, dec);
    out.TrueRaDeg = ra / RadPerDeg;
    out.TrueDecDeg = dec / RadPerDeg;
    // The camera is aimed at the refracted position, while the true, unrefracted position is
    // reported.
    const Vec3 moonSeen = Lifted(moonTrue, sky.Zenith);

    // The camera: the Moon on the asked pixel, the zenith up turned by the roll.
    Lens lens;
    // Focal length in pixels: the 35 mm equivalent over the frame diagonal, times the image
    // diagonal. For example 26 mm on 4000 × 3000 gives 26 / 43.27 × 5000 ≈ 3005 px.
    lens.F = scene.Focal35mm / Diagonal35mm * std::hypot(scene.Width, scene.Height);
    lens.K1 = scene.K1;
    // (W - 1) / 2 is the middle of the pixel grid; the principal-point shift is added to it.
    lens.Cx = (scene.Width - 1) / 2.0L + scene.PrincipalDxPx;
    lens.Cy = (scene.Height - 1) / 2.0L + scene.PrincipalDyPx;
    out.MoonXPx = scene.MoonAtX * scene.Width;
    out.MoonYPx = scene.MoonAtY * scene.Height;
    lens.X = {1, 0, 0}, lens.Y = {0, 1, 0}, lens.Z = {0, 0, 1};
    // The axes must still be the unit ones here, so the ray comes out in camera coordinates.
    const Vec3 camMoon = lens.Ray(out.MoonXPx, out.MoonYPx);  // camera frame, axes still the unit ones
    const long double roll = scene.RollDeg * RadPerDeg;
    // With roll 0, up is (0, -1, 0), towards smaller y, the top of the image.
    const Vec3 up = {std::sin(roll), -std::cos(roll), 0};
    // Two orthonormal triads: the Moon's ray and up in the camera, and the seen Moon and the
    // zenith in the sky. Sending a1, b1, c1 onto a2, b2, c2 sets each camera axis in the sky
    // frame, so the Moon lands on its pixel with the zenith upwards.
    const Vec3 a1 = camMoon, b1 = Normalized(up - Dot(up, camMoon) * camMoon), c1 = Cross(a1, b1);
    const Vec3 a2 = moonSeen, b2 = Normalized(sky.Zenith - Dot(sky.Zenith, moonSeen) * moonSeen), c2 = Cross(a2, b2);
    lens.X = a1.X * a2 + b1.X * b2 + c1.X * c2;
    lens.Y = a1.Y * a2 + b1.Y * b2 + c1.Y * c2;
    lens.Z = a1.Z * a2 + b1.Z * b2 + c1.Z * c2;

    Canvas canvas{scene.Width, scene.Height, std::vector<float>(static_cast<std::size_t>(scene.Width) * static_cast<std::size_t>(scene.Height))};
    for (int32_t y = 0; y < scene.Height; ++y) {
        // The sky level grows linearly down the rows: SkyLevel at row 0 and nearly SkyLevel +
        // SkyGradient at the last row.
        const float level = static_cast<float>(scene.SkyLevel + scene.SkyGradient * y / scene.Height);
        std::fill_n(canvas.Px.begin() + static_cast<std::ptrdiff_t>(y) * scene.Width, scene.Width, level);
    }

    // Stars.
    Noise places{scene.Seed * 40503U + 977U};
    for (int32_t i = 0; i < scene.RandomStars; ++i) {
        const long double x = places.Uniform() * scene.Width, y = places.Uniform() * scene.Height;
        // Random stars get magnitudes uniform between 0.5 and 4.5.
        const long double mag = 4.5L - 4 * places.Uniform();
        // The flux scales as 10^(-0.4·(mag - 4)), so magnitude 4 gets FluxOfMag4 and magnitude 1.5
        // gets ten times as much.
        canvas.Spot(x, y, scene.FluxOfMag4 * std::pow(10.0L, -0.4L * (mag - 4)), scene.PsfSigmaPx);
    }
    // The loop bound is 0 whenever random stars are asked for, so they replace the catalogue
    // instead of adding to it.
    for (std::size_t i = 0; i < (scene.RandomStars > 0 ? 0 : CatalogueSize()); ++i) {
        const CatalogueStar s = CatalogueEntry(i);
        if (s.Mag > scene.StarMagLimit)
            continue;
        const Vec3 ofDate = J2000ToDate(UnitFromRaDec(s.RaDeg * RadPerDeg, s.DecDeg * RadPerDeg), scene.When.JdUt);
        // Stars below the horizon are skipped; a negative dot product with the zenith means a
        // negative altitude.
        if (Dot(ofDate, sky.Zenith) < 0)
            continue;
        long double x = 0, y = 0;
        // Centres up to 20 px outside the frame are kept so that their wings still spill into it.
        if (!lens.ToPixel(Lifted(ofDate, sky.Zenith), x, y) || x < -20 || y < -20 || x > scene.Width + 20 ||
            y > scene.Height + 20)
            continue;
        canvas.Spot(x, y, scene.FluxOfMag4 * std::pow(10.0L, -0.4L * (s.Mag - 4)), scene.PsfSigmaPx);
        // Only stars of magnitude 4 or brighter whose centres lie inside the frame are counted.
        if (s.Mag <= 4 && x >= 0 && y >= 0 && x < scene.Width && y < scene.Height)
            ++out.BrightStarsDrawn;
    }

    // The Moon: a sphere lit from the Sun's side, far too bright for the
    // exposure, with glow around it and its ghost mirrored through the centre.
    const long double moonRad = std::asin(MoonRadiusEarthRadii / sky.MoonDistanceEarthRadii);
    // The angular radius becomes pixels on the optical axis: for example 0.26° × 3000 px gives
    // tan(0.26°) × 3000 ≈ 13.6 px.
    out.MoonRadiusPx = std::tan(moonRad) * lens.F;
    if (scene.DrawMoon) {
        // The Sun is placed along sky.Sun at one AU in Earth radii; subtracting the Moon's
        // position gives the direction from the Moon to the Sun.
        const Vec3 sunFromMoon = Normalized(EarthRadiiPerAuHere * sky.Sun - sky.MoonDistanceEarthRadii * moonTrue);
        const Vec3 e1 = Normalized(Cross({0, 0, 1}, moonSeen)), e2 = Cross(moonSeen, e1);
        const long double r = out.MoonRadiusPx;
        const int32_t reach = static_cast<int32_t>(std::ceil(r * 1.2L + 3));
        constexpr int Sub = 4;
        for (int32_t y = static_cast<int32_t>(out.MoonYPx) - reach; y <= static_cast<int32_t>(out.MoonYPx) + reach; ++y)
            for (int32_t x = static_cast<int32_t>(out.MoonXPx) - reach; x <= static_cast<int32_t>(out.MoonXPx) + reach; ++x) {
                long double light = 0;
                for (int sy = 0; sy < Sub; ++sy)
                    for (int sx = 0; sx < Sub; ++sx) {
                        // Each pixel is sampled by 4×4 rays through the centres of its sub-pixels.
                        const Vec3 s = lens.Ray(x - 0.5L + (sx + 0.5L) / Sub, y - 0.5L + (sy + 0.5L) / Sub);
                        const long double off = AngleBetween(s, moonSeen);
                        if (off >= moonRad)
                            continue;
                        // The sphere's normal at that point, towards us.
                        const long double p1 = Dot(s, e1) / std::sin(moonRad), p2 = Dot(s, e2) / std::sin(moonRad);
                        const long double depth = std::sqrt(std::max<long double>(0, 1 - p1 * p1 - p2 * p2));
                        const Vec3 normal = p1 * e1 + p2 * e2 - depth * moonSeen;
                        const long double cosSun = Dot(normal, sunFromMoon);
                        // Multiplying by 12 saturates the light once cosSun reaches 1/12. Every
                        // sample inside the disc gets at least 0.02, so even the unlit part stays
                        // faintly above zero.
                        light += std::min<long double>(1, std::max<long double>(0, 12 * cosSun) + 0.02L);
                    }
                if (light > 0)
                    canvas.Max(x, y, 255 * 1.4L * light / (Sub * Sub));
            }
        // Glow: falls off over two radii beyond the limb.
        const long double glowReach = r * 14 + 40;
        // The ghost is the Moon's pixel mirrored through the image centre.
        const long double ghostX = scene.Width - 1 - out.MoonXPx, ghostY = scene.Height - 1 - out.MoonYPx;
        for (int32_t y = static_cast<int32_t>(out.MoonYPx - glowReach); y <= static_cast<int32_t>(out.MoonYPx + glowReach); ++y)
            for (int32_t x = static_cast<int32_t>(out.MoonXPx - glowReach); x <= static_cast<int32_t>(out.MoonXPx + glowReach); ++x) {
                const long double d = std::hypot(x - out.MoonXPx, y - out.MoonYPx);
                if (d > r)
                    canvas.Add(x, y, 70 * std::exp(-(d - r) / (2 * r)) + 8 * std::exp(-(d - r) / (6 * r)));
            }
        const long double ghostR = 1.5L * r;
        for (int32_t y = static_cast<int32_t>(ghostY - 2 * ghostR); y <= static_cast<int32_t>(ghostY + 2 * ghostR); ++y)
            for (int32_t x = static_cast<int32_t>(ghostX - 2 * ghostR); x <= static_cast<int32_t>(ghostX + 2 * ghostR); ++x) {
                const long double d = std::hypot(x - ghostX, y - ghostY);
                // A logistic edge: about 30 well inside the ghost, 15 at ghostR, and fading over a
                // scale of 1.5 px.
                canvas.Add(x, y, 30 / (1 + std::exp((d - ghostR) / 1.5L)));
            }
    }
    // A planet (not in the catalogue) a few degrees from the Moon, a hot
    // pixel, a satellite's trail.
    if (scene.Planet) {
        // The planet is offset by 12 % of the width and 15 % of the height, towards the side of
        // the frame where there is more room.
        const long double px = out.MoonXPx + 0.12L * scene.Width * (out.MoonXPx < scene.Width / 2 ? 1 : -1);
        const long double py = out.MoonYPx + 0.15L * scene.Height * (out.MoonYPx < scene.Height / 2 ? 1 : -1);
        // Magnitude -2 gives 10^2.4 ≈ 251 times FluxOfMag4.
        canvas.Spot(px, py, scene.FluxOfMag4 * std::pow(10.0L, -0.4L * (-2 - 4)), scene.PsfSigmaPx);
        out.PlanetXPx = px, out.PlanetYPx = py;
    }
    if (scene.HotPixel) {
        // The hot pixel sits at 30 % of the width and 70 % of the height, using integer division.
        out.HotPixelX = scene.Width * 3 / 10, out.HotPixelY = scene.Height * 7 / 10;
        canvas.Max(out.HotPixelX, out.HotPixelY, 255);
    }
    if (scene.Trail) {
        // The trail runs from (0.1W, 0.2H) to (0.45W, 0.3H), with spots of flux 25 every 0.5 px.
        const long double x0 = 0.1L * scene.Width, y0 = 0.2L * scene.Height, x1 = 0.45L * scene.Width, y1 = 0.3L * scene.Height;
        const long double len = std::hypot(x1 - x0, y1 - y0);
        for (long double t = 0; t <= len; t += 0.5L)
            canvas.Spot(x0 + (x1 - x0) * t / len, y0 + (y1 - y0) * t / len, 25, scene.PsfSigmaPx);
    }

    Noise noise{scene.Seed * 2654435761U + 12345U};
    out.Image.Width = scene.Width;
    out.Image.Height = scene.Height;
    out.Image.Grey.resize(canvas.Px.size());
    const float sigma = static_cast<float>(scene.NoiseSigma);
    for (std::size_t i = 0; i < canvas.Px.size(); ++i) {
        // Adding 0.5 before the cast rounds instead of truncating, and the clamp keeps values
        // inside the 8-bit range.
        const float v = canvas.Px[i] + sigma * noise.Gauss() + 0.5F;
        out.Image.Grey[i] = static_cast<uint8_t>(std::clamp(v, 0.0F, 255.0F));
    }
    // The image is mirrored after quantisation, so the noise is mirrored too. Only the reported x
    // positions change; the radius, the true RA/Dec and BrightStarsDrawn stay as rendered.
    if (scene.Mirrored) {
        out.PlanetXPx = scene.Width - 1 - out.PlanetXPx;
        out.HotPixelX = scene.Width - 1 - out.HotPixelX;
        out.MoonXPx = scene.Width - 1 - out.MoonXPx;
        for (int32_t y = 0; y < scene.Height; ++y) {
            auto row = out.Image.Grey.begin() + static_cast<std::ptrdiff_t>(y) * scene.Width;
            std::reverse(row, row + scene.Width);
        }
    }
    return out;
}
