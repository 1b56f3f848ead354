// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/PhotoView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/DialogueScreen.h"
#include "study/TextCodec.h"

namespace {

constexpr Rgb White{255, 255, 255}, Black{0, 0, 0}, Grey{128, 128, 128};
constexpr Rgb LimbColour{255, 140, 0};   // orange: apart from the stars' cyan and the sky
constexpr Rgb StarColour{0, 200, 255};
constexpr Rgb LabelColour{255, 230, 0};  // on a black ground, over any part of the photo
constexpr Rgb RefusedColour{190, 0, 0};
constexpr int32_t Margin = 16;
constexpr int32_t StarRingPoints = 9;
constexpr int32_t CircleSegments = 72;
constexpr int32_t TitlePoints = 12;

// Formats with the given number of decimals and a decimal comma; a result made only of zeros loses
// its minus, so -0.00004 at 4 decimals gives "0,0000", not "-0,0000".
std::string Fixed(long double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
    std::string t = text;
    if (t.find_first_not_of("-0.") == std::string::npos && t[0] == '-') t.erase(0, 1);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// A text item with no background and role Other; anchored by default at its left and bottom, so
// `at` is the baseline start.
TextItem Text(SurfacePoint at, const std::string& text, Rgb colour, int32_t points, bool bold = false,
              AnchorH h = AnchorH::Left, AnchorV v = AnchorV::Bottom) {
    return TextItem{at, h, v, colour, std::nullopt, text, points, bold, ItemRole::Other};
}

// Scales the cell's height by the ratio of points, rounded down: a 16-point-high cell at 10 points
// gives 16*12/10 = 19 at 12 points; both divisor and result are kept at least 1.
int32_t LineHeight(const TextCell& cell, int32_t points) {
    return std::max<int32_t>(1, cell.height * points / std::max<int32_t>(1, cell.points));
}

// CircleSegments+1 points, the last at angle 2π repeating the first, so the polyline closes; each
// point is rounded to whole points.
PolylineItem Circle(long double x, long double y, long double r, Rgb colour, int32_t width) {
    PolylineItem p;
    p.colour = colour;
    p.width = width;
    p.role = ItemRole::Data;
    for (int32_t k = 0; k <= CircleSegments; ++k) {
        const long double a = 2 * 3.14159265358979323846L * k / CircleSegments;
        p.points.push_back({static_cast<int32_t>(std::lround(x + r * std::cos(a))),
                            static_cast<int32_t>(std::lround(y + r * std::sin(a)))});
    }
    return p;
}

// Boxes are half-open: two boxes that only share an edge do not overlap.
bool Overlap(const TextBox& a, const TextBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Edges may coincide: a label flush with the photo's border still counts as inside.
bool Inside(const TextBox& a, const TextBox& area) {
    return a.left >= area.left && a.right <= area.right && a.top >= area.top && a.bottom <= area.bottom;
}

// Right of the star's ring, else left of it, above, below or diagonally: the
// first place inside the photo that covers nothing named before. None: the
// ring alone.
bool PlaceLabel(TextItem& label, SurfacePoint star, const TextCell& cell, const TextBox& photo,
                std::vector<TextBox>& taken) {
    // Labels start 3 points outside the star's ring, 12 points from its centre.
    constexpr int32_t Gap = 3;
    const int32_t off = StarRingPoints + Gap;
    const struct {
        SurfacePoint at;
        AnchorH h;
        AnchorV v;
    } places[] = {
        {{star.X + off, star.Y}, AnchorH::Left, AnchorV::Middle},
        {{star.X - off, star.Y}, AnchorH::Right, AnchorV::Middle},
        {{star.X, star.Y - off}, AnchorH::Centre, AnchorV::Bottom},
        {{star.X, star.Y + off}, AnchorH::Centre, AnchorV::Top},
        // Diagonally, for a star in a corner of the photo.
        {{star.X + off, star.Y + off}, AnchorH::Left, AnchorV::Top},
        {{star.X - off, star.Y + off}, AnchorH::Right, AnchorV::Top},
        {{star.X + off, star.Y - off}, AnchorH::Left, AnchorV::Bottom},
        {{star.X - off, star.Y - off}, AnchorH::Right, AnchorV::Bottom},
    };
    // Each try overwrites the label's position and anchors; on failure the label keeps the last
    // place tried, and the caller then drops it.
    for (const auto& p : places) {
        label.at = p.at;
        label.anchorH = p.h;
        label.anchorV = p.v;
        const TextBox box = BoxOfText(label, cell);
        if (!Inside(box, photo)) continue;
        if (std::any_of(taken.begin(), taken.end(), [&](const TextBox& t) { return Overlap(box, t); }))
            continue;
        // The box is reserved so labels placed later keep off it.
        taken.push_back(box);
        return true;
    }
    return false;
}

std::string TitleOf(const PhotoMeasurement& m) {
    std::string title = "Foto „" + ShownText(m.Name) + "“";
    // Without circumstances the title is the name alone.
    if (!m.HaveCircumstances) return title;
    char when[64];
    // Day, month, time fields two digits, year four; the text is cut to the 64-byte buffer.
    std::snprintf(when, sizeof when, "%02d.%02d.%04d, %02d:%02d:%02d Uhr (MEZ)",
                  static_cast<int>(m.When.DateCet.Day), static_cast<int>(m.When.DateCet.Month),
                  static_cast<int>(m.When.DateCet.Year), static_cast<int>(m.When.HourCet),
                  static_cast<int>(m.When.MinuteCet), static_cast<int>(m.When.SecondCet));
    return title + ", " + when + ", Ort " + PhotoDegreesText(m.When.LatDeg) + " Breite, " +
           PhotoDegreesText(m.When.LonDeg) + " Länge";
}

// What the photo gave, in the lines under it.
std::vector<std::string> ResultLines(const PhotoMeasurement& m) {
    // No measurement: a single line with the stored reason.
    if (!m.Measured) return {"Keine Position: " + m.Reason};
    const bool finite = std::isfinite(m.RaDeg) && std::isfinite(m.DecDeg) &&
                        std::isfinite(m.SigmaRaDeg) && std::isfinite(m.SigmaDecDeg);
    // Any non-finite value among position and uncertainties gives one refusal line instead of
    // numbers.
    if (!finite) return {"Keine Position: die Rechnung gab keinen endlichen Wert."};
    // Two lines: position with equinox and uncertainties, then star count, scale in arcseconds per
    // pixel (degrees times 3600) and roll.
    return {"Mond: Rektaszension " + PhotoDegreesText(m.RaDeg) + ", Deklination " +
                PhotoDegreesText(m.DecDeg) + " (" +
                (m.Frame == Equinox::J2000 ? "Äquinoktium J2000" : "Äquinoktium des Datums") +
                "), Unsicherheit ±" + Fixed(m.SigmaRaDeg, 4) + "° bzw. ±" + Fixed(m.SigmaDecDeg, 4) +
                "°",
            "aus " + std::to_string(m.Stars.size()) + " Sternen; Maßstab " +
                Fixed(m.DegPerPixel * 3600, 1) + "″ je Bildpunkt, Norden " +
                Fixed(m.RollDeg, 1) + "° von oben nach Osten gedreht; Kreis: Mondrand"};
}

}  // namespace

std::string PhotoDegreesText(long double deg) { return Fixed(deg, 4) + "°"; }

PhotoPreview PreviewOf(const PhotoImage& image, int32_t maxWidth, int32_t maxHeight) {
    PhotoPreview p;
    // Empty preview (Width 0, no Grey) for a zero size or a pixel buffer shorter than
    // Width*Height.
    if (image.Width <= 0 || image.Height <= 0 || maxWidth <= 0 || maxHeight <= 0 ||
        image.Grey.size() < std::size_t(image.Width) * std::size_t(image.Height))
        return p;
    // Smallest whole factor that fits both ways, rounded up: 4000x3000 into 1000x800 gives max(4,
    // 4) = 4 and a 1000x750 preview; at least 1, so a photo that fits is copied.
    const int32_t f = std::max({int32_t{1}, (image.Width + maxWidth - 1) / maxWidth,
                                (image.Height + maxHeight - 1) / maxHeight});
    // Integer division drops the pixels of an incomplete last block at the right and bottom.
    p.Width = std::max(1, image.Width / f);
    p.Height = std::max(1, image.Height / f);
    // Multiplying photo coordinates by this gives preview coordinates.
    p.FromPhoto = 1.0L / f;
    auto grey = std::make_shared<std::vector<uint8_t>>(std::size_t(p.Width) * std::size_t(p.Height));
    for (int32_t y = 0; y < p.Height; ++y)
        for (int32_t x = 0; x < p.Width; ++x) {
            uint32_t sum = 0;
            for (int32_t dy = 0; dy < f; ++dy) {
                const uint8_t* row = image.Grey.data() + std::size_t(y * f + dy) * std::size_t(image.Width);
                for (int32_t dx = 0; dx < f; ++dx) sum += row[x * f + dx];
            }
            (*grey)[std::size_t(y) * std::size_t(p.Width) + std::size_t(x)] =
                static_cast<uint8_t>((sum + uint32_t(f * f) / 2) / uint32_t(f * f));
        }
    p.Grey = std::move(grey);
    return p;
}

DrawingList PhotoView(const PhotoMeasurement& m, const PhotoPreview& preview,
                      const ChartFrame& frame, const std::string& foot) {
    DrawingList list;
    list.width = frame.width;
    list.height = frame.height;
    list.cell = frame.cell;
    auto& items = list.items;
    items.push_back(ClearItem{White});
    const TextCell& cell = frame.cell;
    const int32_t body = cell.points;
    const int32_t textWidth = frame.width - 2 * Margin;

    // Title on top; result lines, then the foot, at the bottom; the photo between.
    int32_t top = Margin;
    // Title lines are bold; top moves down before each line because the text stands on its bottom,
    // so top ends at the last title line's baseline.
    for (const std::string& line : WrapToWidth(TitleOf(m), textWidth, cell, TitlePoints)) {
        top += LineHeight(cell, TitlePoints);
        items.push_back(Text({Margin, top}, line, Black, TitlePoints, true));
    }
    top += Margin / 2;
    std::vector<std::string> result;
    for (const std::string& line : ResultLines(m))
        for (const std::string& part : WrapToWidth(line, textWidth, cell, body)) result.push_back(part);
    const int32_t bodyH = LineHeight(cell, body);
    const int32_t footH = foot.empty() ? 0 : LineHeight(cell, body);
    // The result block is placed upward from the bottom: height 800, margin 16, foot 19, two lines
    // of 19 give y = 727, baselines at 746 and 765, and the foot's at 784.
    int32_t y = frame.height - Margin - footH - bodyH * int32_t(result.size());
    // The photo area ends half a margin above the first result line.
    const int32_t bottom = y - Margin / 2;
    for (const std::string& line : result) {
        y += bodyH;
        // A refusal is drawn bold in red.
        items.push_back(Text({Margin, y}, line, m.Measured ? Black : RefusedColour, body, !m.Measured));
    }
    // The foot is anchored at its right end, in the bottom-right corner inside the margin.
    if (!foot.empty())
        items.push_back(Text({frame.width - Margin, frame.height - Margin}, foot, Black, body, false,
                             AnchorH::Right));

    // The photo as large as fits, centred.
    const int32_t areaW = textWidth, areaH = std::max(1, bottom - top);
    // With no preview a grey box with a message fills the area, and no limb or stars are drawn.
    if (!preview.Grey || preview.Width <= 0 || preview.Height <= 0) {
        BoxItem box{Margin, top, areaW, areaH, Rgb{235, 235, 235}, Grey};
        items.push_back(box);
        items.push_back(Text({Margin + areaW / 2, top + areaH / 2}, "Das Foto lässt sich nicht anzeigen.",
                             Black, body, false, AnchorH::Centre, AnchorV::Middle));
        return list;
    }
    // The smaller ratio, so the whole preview fits; a small preview is enlarged too.
    const long double scale = std::min(static_cast<long double>(areaW) / preview.Width,
                                       static_cast<long double>(areaH) / preview.Height);
    const int32_t w = std::max<int32_t>(1, static_cast<int32_t>(std::floor(preview.Width * scale)));
    const int32_t h = std::max<int32_t>(1, static_cast<int32_t>(std::floor(preview.Height * scale)));
    const int32_t x0 = Margin + (areaW - w) / 2, y0 = top + (areaH - h) / 2;
    items.push_back(ImageItem{x0, y0, w, h, preview.Width, preview.Height, preview.Grey});

    // Photo pixels to points of the frame.
    const long double k = preview.FromPhoto * scale;
    // Writes the mapped point into `at` even when it falls outside; only the result says whether
    // it lies on the image, far edges included.
    auto shown = [&](long double px, long double py, SurfacePoint& at) {
        if (!std::isfinite(px) || !std::isfinite(py)) return false;
        at = {static_cast<int32_t>(std::lround(x0 + px * k)), static_cast<int32_t>(std::lround(y0 + py * k))};
        return at.X >= x0 && at.X <= x0 + w && at.Y >= y0 && at.Y <= y0 + h;
    };
    SurfacePoint at{};
    // Labels keep off the limb and off each other, and stay on the photo.
    std::vector<TextBox> taken;
    // The limb is drawn only when its centre lies on the image, with a radius of at least 2
    // points.
    if (m.Limb && std::isfinite(m.Limb->Radius) && shown(m.Limb->X, m.Limb->Y, at)) {
        const long double r = std::max<long double>(2, m.Limb->Radius * k);
        items.push_back(Circle(at.X, at.Y, r, LimbColour, 2));
        // A square around the circle, two points wider, is reserved so star labels do not cover
        // the limb.
        const int32_t reach = static_cast<int32_t>(std::ceil(r)) + 2;
        taken.push_back({at.X - reach, at.Y - reach, at.X + reach + 1, at.Y + reach + 1});
    }
    const TextBox photoBox{x0, y0, x0 + w, y0 + h};
    // The brighter stars are named first where names crowd.
    std::vector<const PhotoStar*> stars;
    for (const PhotoStar& s : m.Stars) stars.push_back(&s);
    // Smaller magnitude is brighter, so bright stars claim label places first; stable sort keeps
    // the input order among equal magnitudes.
    std::stable_sort(stars.begin(), stars.end(),
                     [](const PhotoStar* a, const PhotoStar* b) { return a->Mag < b->Mag; });
    // Labels are one point smaller than the body text, but never under 8.
    const int32_t labelPoints = std::max<int32_t>(8, body - 1);
    for (const PhotoStar* s : stars) {
        if (!shown(s->X, s->Y, at)) continue;
        // The ring is drawn whether or not its label finds a place.
        items.push_back(Circle(at.X, at.Y, StarRingPoints, StarColour, 1));
        TextItem label = Text(at, s->Name + " " + Fixed(s->ResidualArcsec, 1) + "″", LabelColour,
                              labelPoints, false, AnchorH::Left, AnchorV::Middle);
        // The black ground keeps the yellow label readable over light parts of the photo.
        label.background = Black;
        if (PlaceLabel(label, at, cell, photoBox, taken)) items.push_back(label);
    }
    return list;
}
