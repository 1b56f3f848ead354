// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/DrawingList.h"

#include <cstdio>

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so each ASCII character or
// multi-byte sequence counts once: "é" (C3 A9) counts 1 and "aé" counts 2. Stray continuation
// bytes count 0, and an empty text gives 0.
int32_t CharacterCount(const std::string& text) {
    int32_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;  // not a continuation byte
    return n;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            // Eight bytes hold the six characters of the escape and the terminator; c is at most
            // 0x7F on this branch, so four hex digits always suffice.
            char e[8];
            std::snprintf(e, sizeof e, "\\u%04x", c);
            out += e;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

namespace {

// Scales a length by fontSize / cell.points in 64 bits, then truncates. For example, height 15
// with a 10-point cell at 16 points gives 15 * 16 / 10 = 24. A size of 0, the cell's own size or a
// cell without a positive size leaves the length as it is.
int32_t Scaled(int32_t length, const TextCell& cell, int32_t fontSize) {
    if (fontSize <= 0 || fontSize == cell.points || cell.points <= 0) return length;
    return static_cast<int32_t>(int64_t{length} * fontSize / cell.points);
}

}  // namespace

// Works in thousandths of a point: the pitch is advanceMilli, or the cell width times 1000 when
// that is 0. It multiplies by the character count, scales like Scaled, then rounds up. For
// example, 3 characters at advanceMilli 7800, cell 10 points, fontSize 12: 23400 * 12 / 10 =
// 28080, giving 29.
int32_t TextWidthOf(const std::string& text, const TextCell& cell, int32_t fontSize) {
    const int64_t pitch = cell.advanceMilli > 0 ? cell.advanceMilli : int64_t{cell.width} * 1000;
    int64_t milli = int64_t{CharacterCount(text)} * pitch;
    if (fontSize > 0 && fontSize != cell.points && cell.points > 0) milli = milli * fontSize / cell.points;
    return static_cast<int32_t>((milli + 999) / 1000);  // a part of a point still covers it
}

int32_t TextHeightOf(const TextCell& cell, int32_t fontSize) {
    return Scaled(cell.height, cell, fontSize);
}

// The anchor moves the box from the point. Left and Bottom put the point at the box's left edge
// and bottom. Centre takes w / 2 rounded down, so w 25 at X 100 spans 88 to 113. Top puts the
// point at the top edge.
TextBox BoxOfText(const TextItem& t, const TextCell& cell) {
    const int32_t w = TextWidthOf(t.text, cell, t.fontSize);
    const int32_t h = TextHeightOf(cell, t.fontSize);
    int32_t left = t.at.X;
    if (t.anchorH == AnchorH::Centre) left = t.at.X - w / 2;
    else if (t.anchorH == AnchorH::Right) left = t.at.X - w;
    int32_t top = t.at.Y - h;
    if (t.anchorV == AnchorV::Middle) top = t.at.Y - h / 2;
    else if (t.anchorV == AnchorV::Top) top = t.at.Y;
    return {left, top, left + w, top + h};
}

namespace {

// Eight bytes hold '#', six lowercase hex digits and the terminator; the result carries its JSON
// quotes.
std::string Colour(const Rgb& c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return std::string("\"") + s + "\"";
}

std::string Point(const SurfacePoint& p) {
    return "[" + std::to_string(p.X) + "," + std::to_string(p.Y) + "]";
}

// A value the switch does not name falls through to "solid", as ShapeName below falls through to
// "dot".
const char* PatternName(PenPattern p) {
    switch (p) {
        case PenPattern::Dashed: return "dashed";
        case PenPattern::Dotted: return "dotted";
        case PenPattern::Solid: break;
    }
    return "solid";
}

const char* ShapeName(MarkerShape s) {
    switch (s) {
        case MarkerShape::Disc: return "disc";
        case MarkerShape::Square: return "square";
        case MarkerShape::Diamond: return "diamond";
        case MarkerShape::Dot: break;
    }
    return "dot";
}

const char* AnchorName(AnchorH h) {
    return h == AnchorH::Centre ? "centre" : h == AnchorH::Right ? "right" : "left";
}
const char* AnchorName(AnchorV v) {
    return v == AnchorV::Middle ? "middle" : v == AnchorV::Top ? "top" : "bottom";
}

// The fragment brings its own leading comma and is placed just before an item's closing brace.
// Other gives an empty string, so such items have no "role" key at all.
std::string Role(ItemRole r) {
    switch (r) {
        case ItemRole::Axis: return ",\"role\":\"axis\"";
        case ItemRole::TickLabel: return ",\"role\":\"tickLabel\"";
        case ItemRole::AxisTitle: return ",\"role\":\"axisTitle\"";
        case ItemRole::Legend: return ",\"role\":\"legend\"";
        case ItemRole::Data: return ",\"role\":\"data\"";
        case ItemRole::Other: break;
    }
    return "";
}

// One overload per alternative of DrawItem, which std::visit needs. Boxes and images have no role,
// and an image writes only its rectangle and pixel size.
struct ItemJson {
    std::string operator()(const ClearItem& c) const {
        return "{\"kind\":\"clear\",\"colour\":" + Colour(c.colour) + "}";
    }
    std::string operator()(const LineItem& l) const {
        return "{\"kind\":\"line\",\"from\":" + Point(l.from) + ",\"to\":" + Point(l.to) +
               ",\"width\":" + std::to_string(l.width) + ",\"pattern\":\"" +
               PatternName(l.pattern) + "\",\"colour\":" + Colour(l.colour) + Role(l.role) + "}";
    }
    std::string operator()(const PolylineItem& p) const {
        std::string points;
        // Points are joined with commas; an empty polyline gives [].
        for (const SurfacePoint& q : p.points) points += (points.empty() ? "" : ",") + Point(q);
        return "{\"kind\":\"polyline\",\"points\":[" + points + "],\"width\":" +
               std::to_string(p.width) + ",\"pattern\":\"" + PatternName(p.pattern) +
               "\",\"colour\":" + Colour(p.colour) + Role(p.role) + "}";
    }
    std::string operator()(const BoxItem& b) const {
        return "{\"kind\":\"box\",\"x\":" + std::to_string(b.x) + ",\"y\":" + std::to_string(b.y) +
               ",\"width\":" + std::to_string(b.width) + ",\"height\":" + std::to_string(b.height) +
               ",\"fill\":" + Colour(b.fill) +
               ",\"frame\":" + (b.frame ? Colour(*b.frame) : std::string("null")) + "}";
    }
    std::string operator()(const MarkerItem& m) const {
        return std::string("{\"kind\":\"marker\",\"shape\":\"") + ShapeName(m.shape) +
               "\",\"at\":" + Point(m.at) + ",\"size\":" + std::to_string(m.size) +
               ",\"fill\":" + Colour(m.fill) + ",\"outline\":" + Colour(m.outline) +
               ",\"outlineWidth\":" + std::to_string(m.outlineWidth) + Role(m.role) + "}";
    }
    std::string operator()(const TextItem& t) const {
        return "{\"kind\":\"text\",\"at\":" + Point(t.at) + ",\"anchor\":[\"" +
               AnchorName(t.anchorH) + "\",\"" + AnchorName(t.anchorV) +
               "\"],\"colour\":" + Colour(t.colour) +
               ",\"background\":" + (t.background ? Colour(*t.background) : std::string("null")) +
               ",\"text\":" + JsonString(t.text) + ",\"fontSize\":" + std::to_string(t.fontSize) +
               ",\"bold\":" + (t.bold ? "true" : "false") + Role(t.role) + "}";
    }
    std::string operator()(const ImageItem& i) const {
        return "{\"kind\":\"image\",\"x\":" + std::to_string(i.x) + ",\"y\":" + std::to_string(i.y) +
               ",\"width\":" + std::to_string(i.width) + ",\"height\":" + std::to_string(i.height) +
               ",\"pixelWidth\":" + std::to_string(i.pixelWidth) +
               ",\"pixelHeight\":" + std::to_string(i.pixelHeight) + "}";
    }
};

}  // namespace

// Writes the surface size and the cell first, then the items in list order, since later items
// cover earlier ones. A list without items gives "items":[].
std::string DrawingListJson(const DrawingList& list) {
    std::string out = "{\"width\":" + std::to_string(list.width) +
                      ",\"height\":" + std::to_string(list.height) +
                      ",\"cell\":{\"width\":" + std::to_string(list.cell.width) +
                      ",\"height\":" + std::to_string(list.cell.height) +
                      ",\"points\":" + std::to_string(list.cell.points) +
                      ",\"advanceMilli\":" + std::to_string(list.cell.advanceMilli) + "},\"items\":[";
    // The flag puts a comma before every item but the first.
    bool first = true;
    for (const DrawItem& item : list.items) {
        if (!first) out += ",";
        first = false;
        out += std::visit(ItemJson{}, item);
    }
    return out + "]}";
}
