// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/WorksheetPage.h"

#include <algorithm>

#include "astro/Mathe.h"
#include "charts/ChartColours.h"
#include "charts/Charts.h"
#include "charts/DialogueScreen.h"
#include "study/NumberTexts.h"

namespace {

// A4 at 96 points per inch: 297 x 210 mm.
constexpr int32_t A4LongPoints = 1122, A4ShortPoints = 793;
// The margin applies on all four sides: 38 points at 96 points per inch, so the usable width on A4
// landscape is 1122 − 2·38 = 1046 points.
constexpr int32_t PageMargin = 38;  // 10 mm
constexpr int32_t HeadPoints = 12, BodyPoints = 10, FootPoints = 9;
constexpr int32_t FillLineWidth = 1;

// Texts are anchored at the bottom, so the y passed in is where the line ends downward. Callers
// advance y by a line height before placing each line.
TextItem PageText(SurfacePoint at, std::string text, int32_t points, bool bold = false,
                  AnchorH h = AnchorH::Left) {
    return TextItem{at, h, AnchorV::Bottom, Black, std::nullopt, std::move(text), points, bold, ItemRole::Other};
}

SurfacePoint Shifted(SurfacePoint p, int32_t dx, int32_t dy) { return {p.X + dx, p.Y + dy}; }

// The items of a chart moved onto the page; its clearing becomes a white box
// over its own area only.
struct ShiftItem {
    // The page offset of the chart's top-left corner. The chart is held by reference, so the
    // visitor must not outlive the DrawingList it was built from.
    int32_t dx, dy;
    const DrawingList& chart;
    // The chart's clearing becomes a box of the chart's own size at the offset, in the clearing
    // colour. Otherwise it would wipe the head and foot already on the page.
    DrawItem operator()(const ClearItem& c) const {
        return BoxItem{dx, dy, chart.width, chart.height, c.colour, std::nullopt};
    }
    // Items are taken by value, so each overload shifts a copy and leaves the chart's list
    // unchanged.
    DrawItem operator()(LineItem l) const {
        l.from = Shifted(l.from, dx, dy);
        l.to = Shifted(l.to, dx, dy);
        return l;
    }
    DrawItem operator()(PolylineItem p) const {
        for (SurfacePoint& q : p.points) q = Shifted(q, dx, dy);
        return p;
    }
    DrawItem operator()(BoxItem b) const {
        b.x += dx;
        b.y += dy;
        return b;
    }
    DrawItem operator()(MarkerItem m) const {
        m.at = Shifted(m.at, dx, dy);
        return m;
    }
    DrawItem operator()(TextItem t) const {
        t.at = Shifted(t.at, dx, dy);
        return t;
    }
    DrawItem operator()(ImageItem i) const {
        i.x += dx;
        i.y += dy;
        return i;
    }
};

// Joins the fields as typed, with no padding or checking. For example, "d", "m" and "y" give
// "d.m.y".
std::string Day(const std::string& d, const std::string& m, const std::string& y) {
    return d + "." + m + "." + y;
}

// A right ascension in the unit it was typed in: hours carry their "h",
// degrees get the degree sign.
std::string RaShown(const std::string& text) {
    // Any 'h' or 'H' anywhere keeps the text as it is, so "5h 30m" stays unchanged while "82.5"
    // becomes "82.5" with the degree sign.
    return text.find_first_of("hH") != std::string::npos ? text : text + DegreeSign;
}

// The text in lines no wider than width: broken at blanks, and a word that
// alone is wider broken between characters, so nothing runs off the page.
std::vector<std::string> WrapWithin(const std::string& text, int32_t width, const TextCell& cell,
                                    int32_t points) {
    std::vector<std::string> out;
    // WrapToWidth breaks at blanks first. The loop below only splits pieces that are still too
    // wide, such as a single long word.
    for (const std::string& line : WrapToWidth(text, width, cell, points)) {
        std::string rest = line;
        while (TextWidthOf(rest, cell, points) > width) {
            std::size_t cut = 0, fits = 0;
            for (std::size_t i = 1; i <= rest.size(); ++i) {
                // Skips positions inside a UTF-8 sequence (continuation bytes 10xxxxxx), so
                // prefixes end only at character boundaries. The full length is always tried.
                if (i < rest.size() && (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80) continue;
                // Prefix widths grow with length, so the first prefix that is too wide ends the
                // search. Fits then holds the longest prefix that fits.
                if (TextWidthOf(rest.substr(0, i), cell, points) > width) break;
                fits = i;
            }
            // At least one byte is cut each round, so rest gets shorter and the while loop ends.
            cut = std::max<std::size_t>(fits, 1);
            out.push_back(rest.substr(0, cut));
            rest = rest.substr(cut);
        }
        // The last piece, which fits within the width; a line that fit from the start is pushed
        // whole.
        out.push_back(rest);
    }
    return out;
}

}  // namespace

// Landscape: the long side becomes the width.
ChartFrame A4LandscapeFrame(const TextCell& cell) {
    ChartFrame f;
    f.width = A4LongPoints;
    f.height = A4ShortPoints;
    f.cell = cell;
    return f;
}

// Exactly two lines, each built only from the typed texts. Declinations always get the degree
// sign, while right ascensions go through RaShown.
std::vector<std::string> ObservationLines(const Observation& o) {
    return {"Beobachtungsort: geogr. Breite " + o.LatText + DegreeSign + ", geogr. Länge " +
                o.LonText + DegreeSign + "   Bezugsintervall: " +
                Day(o.StartDayText, o.StartMonthText, o.StartYearText) + ", " + o.StartClockText +
                " Uhr bis " + Day(o.EndDayText, o.EndMonthText, o.EndYearText) + ", " +
                o.EndClockText + " Uhr (MEZ)",
            "Interessierender Zeitpunkt: " +
                Day(o.InterestDayText, o.InterestMonthText, o.InterestYearText) + ", " +
                o.InterestClockText + " Uhr   gemessen (Rektaszension; Deklination): " +
                RaShown(o.Ra1Text) + "; " + o.Dec1Text + DegreeSign + " | " + RaShown(o.Ra2Text) +
                "; " + o.Dec2Text + DegreeSign + " | " + RaShown(o.Ra3Text) + "; " + o.Dec3Text +
                DegreeSign};
}

DrawingList WorksheetPage(const Study& study, const ChartLook& look, WorksheetChart chart,
                          const ChartFrame& page, const std::string& programLine, int pageNumber,
                          int pageCount) {
    DrawingList list;
    list.width = page.width;
    list.height = page.height;
    list.cell = page.cell;
    std::vector<DrawItem>& items = list.items;
    // Painted first, so everything after it lies on white.
    items.push_back(ClearItem{White});

    const int32_t left = PageMargin, right = page.width - PageMargin;
    const int32_t headH = TextHeightOf(page.cell, HeadPoints), bodyH = TextHeightOf(page.cell, BodyPoints);
    // The bottom of the title line, one head line below the top margin.
    int32_t y = PageMargin + headH;
    const bool moon = chart == WorksheetChart::MoonMotion;
    items.push_back(PageText({left, y},
                             moon ? "Arbeitsblatt: Mondbewegung" : "Arbeitsblatt: Parallaxe-Effekt",
                             HeadPoints, true));

    // Name, class and date, each with a line to write on.
    y += 2 * headH;
    struct Field { const char* label; int32_t fromShare, toShare; };  // per cent of the width
    // Shares are per cent of the usable width, with integer division. With width 1046, "Klasse:"
    // starts at 38 + 1046·52/100 = 581, and its line ends at 38 + 732 = 770.
    constexpr Field fields[] = {{"Name:", 0, 47}, {"Klasse:", 52, 70}, {"Datum:", 75, 100}};
    const int32_t width = right - left;
    for (const Field& f : fields) {
        const int32_t x = left + width * f.fromShare / 100;
        TextItem label = PageText({x, y}, f.label, HeadPoints);
        // The writing line starts one character cell after the end of the label.
        const int32_t lineFrom = x + TextWidthOf(label.text, page.cell, HeadPoints) + page.cell.width;
        items.push_back(std::move(label));
        items.push_back(LineItem{{lineFrom, y}, {left + width * f.toShare / 100, y}, FillLineWidth,
                                 PenPattern::Solid, Black});
    }

    // The observation in the largest size from BodyPoints down that fits the
    // width; long typed values that fit at none are wrapped at the smallest.
    y += headH / 2;
    const std::vector<std::string> lines = ObservationLines(study.Obs);
    int32_t obsPoints = BodyPoints;
    // Tries 10 and then 9 points. If neither fits, the loop leaves obsPoints at WorksheetMinPoints
    // without testing it, and the lines are wrapped at that size.
    for (; obsPoints > WorksheetMinPoints; --obsPoints) {
        bool fits = true;
        for (const std::string& line : lines)
            fits = fits && TextWidthOf(line, page.cell, obsPoints) <= width;
        if (fits) break;
    }
    std::vector<std::string> observation;
    // At a size where every line fits, WrapWithin returns each line whole, so wrapping changes the
    // text only at the smallest size.
    for (const std::string& line : lines)
        for (const std::string& part : WrapWithin(line, width, page.cell, obsPoints))
            observation.push_back(part);
    const int32_t obsH = TextHeightOf(page.cell, obsPoints);
    for (const std::string& line : observation) {
        // Advanced before placing each line because texts are anchored at the bottom.
        y += obsH;
        items.push_back(PageText({left, y}, line, obsPoints));
    }

    // The foot, then the chart in what is left between.
    const int32_t footH = TextHeightOf(page.cell, FootPoints);
    const int32_t footY = page.height - PageMargin;
    items.push_back(PageText({left, footY}, programLine, FootPoints));
    items.push_back(PageText({right, footY},
                             "Seite " + std::to_string(pageNumber) + " von " + std::to_string(pageCount),
                             FootPoints, false, AnchorH::Right));

    ChartFrame chartFrame;
    chartFrame.cell = page.cell;
    chartFrame.width = width;
    // With top = y + bodyH/2, the chart's bottom edge is top + height = footY − footH, right at
    // the top of the foot text. Only the gap above the chart is half a body line.
    chartFrame.height = footY - footH - bodyH / 2 - y;
    const int32_t top = y + bodyH / 2;
    const DrawingList drawn = moon ? MoonMotionChart(study, look, chartFrame)
                                   : ParallaxEffectChart(study, look, chartFrame);
    const ShiftItem shift{left, top, drawn};
    // Chart items are appended after the head and foot. Their white box covers only the chart's
    // own area, offset by (left, top).
    for (const DrawItem& item : drawn.items) items.push_back(std::visit(shift, item));
    return list;
}
