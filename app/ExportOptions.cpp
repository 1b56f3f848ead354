// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportOptions.h"

#include <cctype>
#include <optional>

#include "study/TextCodec.h"

namespace {

const std::string OptSize = "--groesse";
const std::string OptScale = "--skalierung";

// The same „…“ quoting as QuotedName in ExportFolder.cpp.
std::string Quoted(const std::string& s) { return "\u201E" + ShownText(s) + "\u201C"; }

// Digits only, at most 9 of them (no sign, no blank): the value or nothing.
std::optional<int64_t> WholeNumber(const std::string& s) {
    // Nine digits keep every value below 10^9, so the product of width and height (below 10^18)
    // fits in int64_t before it is compared. Leading zeros pass: "0800" gives 800.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

Outcome ParseExportSize(const std::string& text, ExportOptions& o) {
    const std::string expected =
        "erwartet wird BREITExHOEHE in Bildpunkten, z. B. " + std::to_string(ExportDefaultWidth) +
        "x" + std::to_string(ExportDefaultHeight) + ".";
    // The first x or X splits the text. "1024x768" gives 1024 and 768. "1024x768x2" fails because
    // "768x2" is not all digits. A text without x fails as not a size.
    const std::size_t x = text.find_first_of("xX");
    const std::optional<int64_t> w = x == std::string::npos ? std::nullopt : WholeNumber(text.substr(0, x));
    const std::optional<int64_t> h = x == std::string::npos ? std::nullopt : WholeNumber(text.substr(x + 1));
    if (!w || !h)
        return Outcome::Fail("Option " + OptSize + ": " + Quoted(text) + " ist keine Größe; " + expected);
    // Each side is checked on its own: 1920x500 fails on the height alone.
    if (*w < ExportMinWidth || *h < ExportMinHeight)
        return Outcome::Fail("Option " + OptSize + ": " + Quoted(text) +
                             " ist zu klein für die Diagramme; mindestens " +
                             std::to_string(ExportMinWidth) + "x" + std::to_string(ExportMinHeight) +
                             " Bildpunkte.");
    // ExportMaxPixels is 33,177,600. For example, 8000x5000 = 40,000,000 is rejected.
    if (*w * *h > ExportMaxPixels)
        return Outcome::Fail("Option " + OptSize + ": " + Quoted(text) +
                             " ist zu groß; höchstens 7680x4320 Bildpunkte (" +
                             std::to_string(ExportMaxPixels) + ") je Bild.");
    o.Width = static_cast<int32_t>(*w);
    o.Height = static_cast<int32_t>(*h);
    return Outcome::Fine();
}

Outcome ParseExportScale(const std::string& text, ExportOptions& o) {
    const std::optional<int64_t> s = WholeNumber(text);
    // Only 1 to ExportMaxScale (4) pass; "0", "5" and "+2" fail.
    if (!s || *s < 1 || *s > ExportMaxScale)
        return Outcome::Fail("Option " + OptScale + ": " + Quoted(text) +
                             " ist keine der Stufen 1, 2, 3 oder 4.");
    o.Scale = static_cast<int32_t>(*s);
    return Outcome::Fine();
}

Outcome CheckExportPixels(const ExportOptions& o) {
    // Width and Scale are widened to int64_t before multiplying. 1920x1080 at scale 4 gives
    // exactly 7680x4320 and passes. 2000x1080 at scale 4 gives 8000x4320 and fails. Calling this
    // only after both options are read lets them come in either order.
    if (int64_t{o.Width} * o.Scale * o.Height * o.Scale <= ExportMaxPixels) return Outcome::Fine();
    return Outcome::Fail("Option " + OptScale + ": " + std::to_string(o.Width) + "x" +
                         std::to_string(o.Height) + " bei Skalierung " + std::to_string(o.Scale) +
                         " ergäbe " + std::to_string(int64_t{o.Width} * o.Scale) + "x" +
                         std::to_string(int64_t{o.Height} * o.Scale) +
                         " Bildpunkte; höchstens 7680x4320 Bildpunkte (" +
                         std::to_string(ExportMaxPixels) + ") je Bild sind möglich.");
}
