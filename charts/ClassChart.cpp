// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ClassChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>
#include <vector>

#include "charts/Axes.h"
#include "charts/ChartColours.h"
#include "charts/WorksheetPage.h"

namespace {

// The ink of the chart in both looks: the contrast look tells the band, the
// joint estimate and the series' line apart also by lightness and stroke.
struct ClassPalette {
    // Bar inks each file's range bar and disc, Band the night's range box, Joint the night's joint
    // estimate, and Series the line at the series' value.
    Rgb Bar, Band, Joint, Series;
    // The series line is dotted in the contrast look and dashed otherwise, so it differs from the
    // solid joint line by stroke as well.
    PenPattern SeriesPattern;
};
constexpr ClassPalette ClassPaletteOf(const ChartLook& look) {
    return look.Contrast()
               ? ClassPalette{Black, Rgb{222, 222, 222}, ContrastBlueRgb, ContrastVermilionRgb,
                              PenPattern::Dotted}
               : ClassPalette{Blue, Rgb{196, 236, 196}, Rgb{0, 120, 0}, Red, PenPattern::Dashed};
}

// Stroke widths in points.
constexpr int32_t BarWidth = 2, JointWidth = 2, SeriesWidth = 2, AxisWidth = 1;
// How far the distance axis's ticks reach below the axis line, in points.
constexpr int32_t TickPoints = 4;
// The label column takes at most this share of the width (per cent).
constexpr int32_t LabelShare = 35;
// Tick steps in Earth radii, the first whose labels stand apart is taken.
constexpr long double TickSteps[] = {0.5L, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
// Span pads the range by this share on each side, and by half an Earth radius at least.
constexpr long double RangePadShare = 0.06L;  // of the values' span, each side
// A range narrower than this is widened to this width around its middle, so a single value still
// gets an axis with several ticks.
constexpr long double LeastSpanEarthRadii = 4;
const char* const Title = "Entfernung des Mondes aus den Messungen der Klasse";
const char* const AxisTitle = "Entfernung in Erdradien";
const char* const Ellipsis = "\u2026";

// printf rounding with a decimal point, so Fixed(60.27, 1) gives "60.3".
std::string Fixed(long double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, value);
    return buffer;
}

TextItem Text(SurfacePoint at, std::string text, int32_t points, Rgb colour,
              AnchorH h = AnchorH::Left, AnchorV v = AnchorV::Bottom,
              ItemRole role = ItemRole::Other) {
    return TextItem{at, h, v, colour, std::nullopt, std::move(text), points, false, role};
}

// The text cut to at most maxChars characters (code points), ending in "…".
std::string Shortened(const std::string& text, int32_t maxChars) {
    // Characters are counted as code points, so a text of at most maxChars characters comes back
    // unchanged.
    if (CharacterCount(text) <= maxChars) return text;
    std::string out;
    int32_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes are counted
        // and a multi-byte character is copied whole. The copy stops after maxChars − 1
        // characters, which leaves room for the ellipsis: "Entfernung" cut to 5 becomes "Entf…".
        if ((c & 0xC0) != 0x80) {
            if (chars == maxChars - 1) break;
            ++chars;
        }
        out += text[i];
    }
    return out + Ellipsis;
}

// The name a file goes by on the chart: without its folders.
std::string ShownName(const std::string& name) {
    // Both kinds of slash are folders, and the last one counts: "a/b\\c.txt" shows as "c.txt", and
    // a name without a slash shows whole.
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// One row of the chart, top to bottom.
struct ChartRow {
    // A NightHead row carries a night's summary, a File row one file, and the single More row
    // stands for the rows that were cut off.
    enum Kind { NightHead, File, More } kind = File;
    // Depending on kind, this is an index into Nights or into Files; a More row does not use it.
    std::size_t index = 0;  // night or file
    std::string label;
};

// Each night's head is followed by its files in the order of its Files list. A file that no night
// lists gets no row, and a file that several nights list gets one row under each of them.
std::vector<ChartRow> RowsOf(const ClassStudy& c) {
    std::vector<ChartRow> rows;
    for (std::size_t n = 0; n < c.Nights.size(); ++n) {
        rows.push_back({ChartRow::NightHead, n, ""});
        for (std::size_t f : c.Nights[n].Files) {
            const ClassFileRow& file = c.Files[f];
            rows.push_back({ChartRow::File, f,
                            ShownName(file.Name) + (file.Distance.Found ? "" : ": keine Entfernung")});
        }
    }
    return rows;
}

std::string NightText(const ClassNight& n) {
    const NightDistance& d = n.Fit;
    // The word for "file" is singular for exactly one file and plural otherwise, zero included.
    const std::string head = "Nacht " + n.Label + ", " + std::to_string(d.Files) +
                             (d.Files == 1 ? " Datei" : " Dateien") + " gemeinsam: ";
    // The series' value is only used in the two found cases; a night without a distance stops at
    // "keine Entfernung".
    const std::string series = ", nach den Reihen " + Fixed(d.SeriesEarthRadii, 1);
    if (!d.Found) return head + "keine Entfernung (siehe Tabelle)";
    // An open range has only a lower bound, printed without decimals.
    if (d.UpperOpen)
        return head + "mindestens " + Fixed(d.LowerEarthRadii, 0) + " Erdradien (95 %)" + series;
    // A range five Earth radii wide or wider gets whole numbers: 55.2 to 61.8 reads "55 bis 62",
    // while 58.1 to 60.3 keeps one decimal.
    const int decimals = d.UpperEarthRadii - d.LowerEarthRadii >= 5 ? 0 : 1;
    return head + Fixed(d.EarthRadii, 1) + " Erdradien (" + Fixed(d.LowerEarthRadii, decimals) +
           " bis " + Fixed(d.UpperEarthRadii, decimals) + ", 95 %)" + series;
}

// The distances the chart spans: every range, estimate and series' value.
void Span(const ClassStudy& c, long double& lo, long double& hi) {
    // The bounds start at the infinities, so the first value taken sets both of them; take skips
    // values that are not finite or not positive.
    lo = INFINITY;
    hi = -INFINITY;
    auto take = [&](long double v) {
        if (!std::isfinite(v) || v <= 0) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (const ClassFileRow& f : c.Files) {
        // Files that do not count leave the range alone. A counted file's series value widens it
        // even when the file found no distance.
        if (!f.Counted) continue;
        take(f.Distance.SeriesEarthRadii);
        if (!f.Distance.Found) continue;
        // An open range reaches to the edge, whatever its estimate.
        take(f.Distance.LowerEarthRadii);
        if (!f.Distance.UpperOpen) take(f.Distance.UpperEarthRadii);
    }
    for (const ClassNight& n : c.Nights) {
        take(n.Fit.SeriesEarthRadii);
        if (!n.Fit.Found) continue;
        take(n.Fit.LowerEarthRadii);
        if (!n.Fit.UpperOpen) take(n.Fit.UpperEarthRadii);
    }
    // This test is true when nothing was taken, since +∞ ≤ −∞ is false, and also when a NaN got
    // in.
    if (!(lo <= hi)) {  // nothing to show: the Moon's usual distances
        lo = 56;
        hi = 64;
    }
    // Two worked cases. Values from 55 to 65 give a pad of max(0.6, 0.5) = 0.6, so the range is
    // 54.4 to 65.6. A single value of 60 gives a pad of 0.5, which leaves a width of 1; that is
    // under 4, so the range becomes 58 to 62.
    const long double pad = std::max(RangePadShare * (hi - lo), 0.5L);
    lo -= pad;
    hi += pad;
    if (hi - lo < LeastSpanEarthRadii) {
        const long double mid = (lo + hi) / 2;
        lo = mid - LeastSpanEarthRadii / 2;
        hi = mid + LeastSpanEarthRadii / 2;
    }
}

// The legend in one row (or two where one does not hold it): a sample of
// each mark and its text. Returns the y below it.
int32_t AppendLegend(std::vector<DrawItem>& items, const ClassPalette& p, int32_t left,
                     int32_t right, int32_t top, const TextCell& cell, int32_t points) {
    // h is the height of a line of text; w, the width of an "x", serves as the unit of one
    // character.
    const int32_t h = TextHeightOf(cell, points), w = TextWidthOf("x", cell, points);
    struct Entry { const char* text; int kind; };
    constexpr Entry entries[] = {{"eine Datei: Entfernung und Bereich", 0},
                                 {"alle Dateien einer Nacht: Bereich und Wert", 1},
                                 {"nach den Reihen", 2}};
    // Each sample is five characters long, and three characters separate one entry from the next.
    const int32_t sample = 5 * w, gap = 3 * w;
    int32_t x = left, y = top + h;
    for (const Entry& e : entries) {
        const int32_t width = sample + w + TextWidthOf(e.text, cell, points);
        // A row breaks only when it already holds an entry, so an entry wider than the whole row
        // still gets a row of its own instead of wrapping forever.
        if (x > left && x + width > right) {
            x = left;
            y += h;
        }
        // y is the bottom of the current text row, and mid is its vertical centre.
        const int32_t mid = y - h / 2;
        switch (e.kind) {
            // The samples copy the chart's own marks: a bar with a disc, a band with the joint
            // line, and the vertical series line.
            case 0:
                items.push_back(LineItem{{x, mid}, {x + sample, mid}, BarWidth, PenPattern::Solid,
                                         p.Bar, ItemRole::Legend});
                items.push_back(MarkerItem{MarkerShape::Disc, {x + sample / 2, mid}, 3, p.Bar,
                                           p.Bar, 1, ItemRole::Legend});
                break;
            case 1:
                items.push_back(BoxItem{x, y - h + 2, sample, h - 4, p.Band, std::nullopt});
                items.push_back(LineItem{{x + sample / 2, y - h + 2}, {x + sample / 2, y - 2},
                                         JointWidth, PenPattern::Solid, p.Joint, ItemRole::Legend});
                break;
            default:
                items.push_back(LineItem{{x + sample / 2, y - h + 2}, {x + sample / 2, y - 2},
                                         SeriesWidth, p.SeriesPattern, p.Series, ItemRole::Legend});
                break;
        }
        // The text starts one character after its sample.
        items.push_back(Text({x + sample + w, y}, e.text, points, Black, AnchorH::Left,
                             AnchorV::Bottom, ItemRole::Legend));
        x += width + gap;
    }
    // When the legend wrapped, the returned y is one line lower for each extra row.
    return y;
}

// The distance axis along the bottom of the rows: ticks, labels, title.
void AppendDistanceAxis(std::vector<DrawItem>& items, const ChartMapping& m, const TextCell& cell,
                        int32_t points) {
    const int32_t h = TextHeightOf(cell, points);
    items.push_back(LineItem{{m.left, m.bottom}, {m.right, m.bottom}, AxisWidth,
                             PenPattern::Solid, Black, ItemRole::Axis});
    // Labels at least their width and two characters apart.
    const int32_t labelRoom = TextWidthOf("00000", cell, points);
    // The first step whose distance in points fits a label is taken; if none does, the loop ends
    // on the last step, 1000. For example, at 20 points per radius with 50 points of room, the
    // steps 0.5, 1 and 2 give 10, 20 and 40 points, so 5 (100 points) is taken.
    long double step = TickSteps[0];
    for (long double s : TickSteps) {
        step = s;
        if (s * m.scaleX >= labelRoom) break;
    }
    // Only the half-radius step needs a decimal in its labels.
    const int decimals = step < 1 ? 1 : 0;
    // The first tick is the first multiple of the step at or above xMin: from 54.4 to 65.6 in
    // steps of 5, the ticks are 55, 60 and 65.
    for (long double v = std::ceil(m.xMin / step) * step; v <= m.xMax; v += step) {
        const int32_t x = m.X(v);
        items.push_back(LineItem{{x, m.bottom}, {x, m.bottom + TickPoints}, AxisWidth,
                                 PenPattern::Solid, Black, ItemRole::Axis});
        items.push_back(Text({x, m.bottom + TickPoints + 1}, Fixed(v, decimals), points, Black,
                             AnchorH::Centre, AnchorV::Top, ItemRole::TickLabel));
    }
    // The title's bottom lies two lines below the tops of the tick labels, so it sits in the line
    // under them.
    items.push_back(Text({m.right, m.bottom + TickPoints + 1 + 2 * h}, AxisTitle, points, Black,
                         AnchorH::Right, AnchorV::Bottom, ItemRole::AxisTitle));
}

}  // namespace

// The whole chart is laid out from the frame's top left, in this order: title, legend, footnote,
// rows, bars and axis. ClassPage moves the items onto a page.
DrawingList ClassChart(const ClassStudy& c, const ChartLook& look, const ChartFrame& frame) {
    DrawingList list;
    list.width = frame.width;
    list.height = frame.height;
    list.cell = frame.cell;
    std::vector<DrawItem>& items = list.items;
    items.push_back(ClearItem{White});
    const ClassPalette palette = ClassPaletteOf(look);
    const TextCell& cell = frame.cell;
    const int32_t points = cell.points;
    const int32_t h = TextHeightOf(cell, points), w = TextWidthOf("x", cell, points);
    // The margin is at least one character wide and half a line high.
    const int32_t margin = std::max(w, h / 2);
    const int32_t left = margin, right = frame.width - 1 - margin;

    // Head: the title, the legend.
    TextItem title = Text({left, margin + h}, Shortened(Title, (right - left) / std::max(1, w)),
                          points, Black);
    title.bold = true;
    items.push_back(title);
    // The legend starts a quarter of a line below the title.
    const int32_t legendBottom = AppendLegend(items, palette, left, right, margin + h + h / 4,
                                              cell, points);

    // Foot: the files that do not count, then the axis above it.
    std::string skipped;
    for (const ClassFileRow& f : c.Files)
        if (!f.Counted) skipped += (skipped.empty() ? "" : ", ") + ShownName(f.Name);
    int32_t bottom = frame.height - 1 - margin;
    if (!skipped.empty()) {
        const std::string text = "nicht ausgewertet (siehe Tabelle): " + skipped;
        items.push_back(Text({left, bottom}, Shortened(text, (right - left) / std::max(1, w)),
                             points, Black));
        // The footnote takes one and a half lines off the bottom of the chart.
        bottom -= h + h / 2;
    }
    // Below the axis there must be room for the ticks, a line of labels and the title, which
    // AppendDistanceAxis places two lines down.
    const int32_t lowestAxisY = bottom - TickPoints - 1 - 2 * h;
    const int32_t rowsTop = legendBottom + h / 2;

    // Rows: as many as fit at the largest size from the chart's own down.
    std::vector<ChartRow> rows = RowsOf(c);
    // The text size drops by one point at a time until every row fits or the size reaches
    // ClassChartMinPoints.
    int32_t rowPoints = points;
    // Two points are kept free for the gap between the last row and the axis; room is never less
    // than 1.
    const int32_t room = std::max(1, lowestAxisY - rowsTop - 2);
    while (rowPoints > ClassChartMinPoints &&
           TextHeightOf(cell, rowPoints) * int32_t(rows.size()) > room)
        --rowPoints;
    const int32_t lineH = std::max(1, TextHeightOf(cell, rowPoints));
    const int32_t fitting = std::max<int32_t>(1, room / lineH);
    // Rows that still do not fit are cut: fitting − 1 rows are kept and one More row counts the
    // others. With 30 rows and room for 20, 19 are kept and 11 are counted. With room for only 1,
    // every row goes into the count.
    if (int32_t(rows.size()) > fitting) {
        const std::size_t kept = std::size_t(fitting - 1);
        const std::size_t more = rows.size() - kept;
        rows.resize(kept);
        rows.push_back({ChartRow::More, 0,
                        "… und " + std::to_string(more) + " weitere Zeilen (siehe Tabelle)"});
    }
    // A few rows spread over the room, up to three lines apart.
    // No rows when no file counts: the page shows the chart all the same.
    const int32_t rowH =
        std::max(lineH, std::min(3 * lineH, room / std::max<int32_t>(1, int32_t(rows.size()))));
    const int32_t rowsHeight = rowH * int32_t(rows.size());
    // The rows from the top, the axis right under them.
    const int32_t top = rowsTop;
    // The axis sits two points under the last row, the two points kept free in room.
    const int32_t axisY = top + rowsHeight + 2;

    // The label column: as wide as the longest label, within its share.
    const int32_t rowW = std::max(1, TextWidthOf("x", cell, rowPoints));
    // Only File labels set the width of the column; night heads and the More row run across the
    // whole width.
    int32_t labelChars = 0;
    for (const ChartRow& r : rows)
        if (r.kind == ChartRow::File) labelChars = std::max(labelChars, CharacterCount(r.label));
    // The cap is 35 per cent of the width: a width of 700 points with characters 7 points wide
    // allows 35 characters.
    labelChars = std::min(labelChars, (right - left) * LabelShare / 100 / rowW);
    // The plot starts two characters to the right of the label column.
    const int32_t plotLeft = left + (labelChars + 2) * rowW;

    long double lo = 0, hi = 0;
    Span(c, lo, hi);
    // Room right of the plot for half the last tick label.
    const int32_t plotRight = right - TextWidthOf("000.0", cell, points) / 2;
    // The world's y range of 0 to 1 only fixes the plot's top and bottom; the rows are placed by
    // rowH, not by Y.
    const ChartMapping m = MakeMapping(plotLeft, plotRight, top, axisY, lo, hi, 0, 1);

    // Night by night: the band, the joint value and the series' value behind
    // the rows of its files; the bars over them.
    struct Block { std::size_t night; int32_t from, to; };  // rows' top and bottom
    // A block runs from the bottom of a night's head row to the bottom of its last file row. A
    // night without file rows keeps from equal to to.
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int32_t y = top + rowH * int32_t(i);
        if (rows[i].kind == ChartRow::NightHead) blocks.push_back({rows[i].index, y + rowH, y + rowH});
        if (rows[i].kind == ChartRow::File && !blocks.empty()) blocks.back().to = y + rowH;
    }
    // Bands and lines keep a gap to the rows above and below, where texts stand.
    constexpr int32_t BlockGap = 2;
    // The block is copied, so the gaps do not change the list.
    for (Block b : blocks) {
        b.from += BlockGap;
        b.to -= BlockGap;
        // Nights without files, and rows four points high or less, leave nothing between the gaps
        // and are skipped.
        if (b.to <= b.from) continue;
        const NightDistance& d = c.Nights[b.night].Fit;
        if (d.Found) {
            // The band is kept inside the plot, an open range runs to its right edge, and the band
            // is always at least one point wide.
            const int32_t x0 = std::max(m.left, m.X(d.LowerEarthRadii));
            const int32_t x1 = d.UpperOpen ? m.right : std::min(m.right, m.X(d.UpperEarthRadii));
            items.push_back(BoxItem{x0, b.from, std::max(1, x1 - x0), b.to - b.from, palette.Band,
                                    std::nullopt});
            // The joint estimate is drawn only for a closed range with a positive Scale.
            if (!d.UpperOpen && d.Scale > 0)
                items.push_back(LineItem{{m.X(d.EarthRadii), b.from},
                                         {m.X(d.EarthRadii), b.to - 1}, JointWidth,
                                         PenPattern::Solid, palette.Joint, ItemRole::Data});
        }
        // The series' line is drawn whether or not the joint fit found a distance.
        const int32_t xs = m.X(d.SeriesEarthRadii);
        items.push_back(LineItem{{xs, b.from}, {xs, b.to - 1}, SeriesWidth, palette.SeriesPattern,
                                 palette.Series, ItemRole::Data});
    }
    // Each cap reaches a third of a line up and down from the bar, but at least 2 points.
    const int32_t capHalf = std::max(2, lineH / 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ChartRow& r = rows[i];
        // Texts and bars are centred vertically in their row.
        const int32_t y = top + rowH * int32_t(i), mid = y + rowH / 2;
        if (r.kind == ChartRow::NightHead) {
            TextItem t = Text({left, mid}, NightText(c.Nights[r.index]), rowPoints, Black,
                              AnchorH::Left, AnchorV::Middle);
            // A night's head may use the whole width, cut to the characters of the row's size that
            // fit.
            t.text = Shortened(t.text, (right - left) / rowW);
            t.bold = true;
            items.push_back(t);
            continue;
        }
        if (r.kind == ChartRow::More) {
            items.push_back(Text({left, mid}, Shortened(r.label, (right - left) / rowW),
                                 rowPoints, Black, AnchorH::Left, AnchorV::Middle));
            continue;
        }
        const MoonDistance& d = c.Files[r.index].Distance;
        // A file's label is cut to the label column, so it does not run into the plot.
        items.push_back(Text({left, mid}, Shortened(r.label, labelChars), rowPoints, Black,
                             AnchorH::Left, AnchorV::Middle, ItemRole::Legend));
        // A file without a distance gets no bar; its label already says so.
        if (!d.Found) continue;
        // An open range runs to the right edge and ends there in an arrow.
        const int32_t x0 = m.X(d.LowerEarthRadii);
        const int32_t x1 = d.UpperOpen ? m.right : m.X(d.UpperEarthRadii);
        items.push_back(LineItem{{x0, mid}, {x1, mid}, BarWidth, PenPattern::Solid, palette.Bar,
                                 ItemRole::Data});
        // The lower end of a range always gets a vertical cap.
        items.push_back(LineItem{{x0, mid - capHalf}, {x0, mid + capHalf}, BarWidth,
                                 PenPattern::Solid, palette.Bar, ItemRole::Data});
        if (d.UpperOpen) {
            // Two short strokes towards the right end form the arrow's head.
            for (int32_t side : {-1, 1})
                items.push_back(LineItem{{x1 - capHalf, mid + side * capHalf}, {x1, mid}, BarWidth,
                                         PenPattern::Solid, palette.Bar, ItemRole::Data});
            continue;
        }
        items.push_back(LineItem{{x1, mid - capHalf}, {x1, mid + capHalf}, BarWidth,
                                 PenPattern::Solid, palette.Bar, ItemRole::Data});
        // The disc marks the file's estimate only when its Scale is positive.
        if (d.Scale > 0)
            items.push_back(MarkerItem{MarkerShape::Disc, {m.X(d.EarthRadii), mid},
                                       std::max(2, capHalf), palette.Bar, palette.Bar, 1,
                                       ItemRole::Data});
    }
    // The axis comes last in the list, so it is drawn over the bands and lines.
    AppendDistanceAxis(items, m, cell, points);
    return list;
}

// The page puts a title, class and date fields with lines to write on, and a foot line around the
// class chart. The chart is laid out in its own frame and then moved into the room between them.
DrawingList ClassPage(const ClassStudy& c, const ChartLook& look, const ChartFrame& page,
                      const std::string& programLine) {
    constexpr int32_t Margin = 38;  // 10 mm
    constexpr int32_t HeadPoints = 12, FootPoints = 9;
    DrawingList list;
    list.width = page.width;
    list.height = page.height;
    list.cell = page.cell;
    std::vector<DrawItem>& items = list.items;
    items.push_back(ClearItem{White});
    const int32_t left = Margin, right = page.width - Margin;
    const int32_t headH = TextHeightOf(page.cell, HeadPoints);
    // y is the bottom of the title line.
    int32_t y = Margin + headH;
    TextItem title = Text({left, y}, "Klassenauswertung: Entfernung des Mondes", HeadPoints, Black);
    title.bold = true;
    items.push_back(title);
    // Class and date, each with a line to write on.
    y += 2 * headH;
    struct Field { const char* label; int32_t fromShare, toShare; };  // per cent of the width
    // The class field takes the left 45 per cent of the width and the date field the right 45 per
    // cent, with 10 per cent between them.
    constexpr Field fields[] = {{"Klasse:", 0, 45}, {"Datum:", 55, 100}};
    const int32_t width = right - left;
    for (const Field& f : fields) {
        const int32_t x = left + width * f.fromShare / 100;
        // The line to write on starts one cell after the label.
        const int32_t lineFrom =
            x + TextWidthOf(f.label, page.cell, HeadPoints) + page.cell.width;
        items.push_back(Text({x, y}, f.label, HeadPoints, Black));
        items.push_back(LineItem{{lineFrom, y}, {left + width * f.toShare / 100, y}, 1,
                                 PenPattern::Solid, Black});
    }
    const int32_t footY = page.height - Margin;
    items.push_back(Text({left, footY}, programLine, FootPoints, Black));

    ChartFrame chartFrame;
    chartFrame.cell = page.cell;
    // The chart gets the full width between the margins.
    chartFrame.width = width;
    const int32_t top = y + headH / 2;
    // The chart keeps half a heading line clear of the fields above and of the foot line below.
    chartFrame.height = footY - TextHeightOf(page.cell, FootPoints) - headH / 2 - top;
    const DrawingList chart = ClassChart(c, look, chartFrame);
    // Each item is a copy, so moving it leaves the chart's list untouched.
    for (DrawItem item : chart.items) {
        // A ClearItem would paint over the page's head and foot.
        if (std::holds_alternative<ClearItem>(item)) continue;  // the page is white already
        std::visit(
            [&](auto& i) {
                using T = std::decay_t<decltype(i)>;
                // The chart was laid out from (0, 0), so every point is moved by the page's left
                // margin and the chart's top; item kinds not named here pass on unchanged.
                if constexpr (std::is_same_v<T, LineItem>) {
                    i.from = {i.from.X + left, i.from.Y + top};
                    i.to = {i.to.X + left, i.to.Y + top};
                } else if constexpr (std::is_same_v<T, PolylineItem>) {
                    for (SurfacePoint& p : i.points) p = {p.X + left, p.Y + top};
                } else if constexpr (std::is_same_v<T, BoxItem>) {
                    i.x += left;
                    i.y += top;
                } else if constexpr (std::is_same_v<T, MarkerItem> || std::is_same_v<T, TextItem>) {
                    i.at = {i.at.X + left, i.at.Y + top};
                }
            },
            item);
        items.push_back(std::move(item));
    }
    return list;
}
