#include "app/ExportOptions.h"

#include <cctype>
#include <optional>

const char* const ExportUsage =
    "Aufruf: Mondparallaxe --export ORDNER [DATEI.csv] [--groesse BREITExHOEHE] "
    "[--skalierung 1..4] [--dezimalpunkt]";

namespace {

const std::string OptExport = "--export";
const std::string OptSize = "--groesse";
const std::string OptScale = "--skalierung";
const std::string OptPoint = "--dezimalpunkt";

std::string Quoted(const std::string& s) { return "\u201E" + s + "\u201C"; }

// The option name of an argument "--name" or "--name=value"; empty for others.
std::string OptionName(const std::string& arg) {
    if (arg.rfind("--", 0) != 0) return "";
    return arg.substr(0, arg.find('='));
}

bool IsExportOption(const std::string& name) {
    return name == OptExport || name == OptSize || name == OptScale || name == OptPoint;
}

// Digits only, at most 9 of them (no sign, no blank): the value or nothing.
std::optional<int64_t> WholeNumber(const std::string& s) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

Outcome ParseSize(const std::string& text, ExportOptions& o) {
    const std::string expected =
        "erwartet wird BREITExHOEHE in Bildpunkten, z. B. " + std::to_string(ExportDefaultWidth) +
        "x" + std::to_string(ExportDefaultHeight) + ".";
    const std::size_t x = text.find_first_of("xX");
    const std::optional<int64_t> w = x == std::string::npos ? std::nullopt : WholeNumber(text.substr(0, x));
    const std::optional<int64_t> h = x == std::string::npos ? std::nullopt : WholeNumber(text.substr(x + 1));
    if (!w || !h)
        return Outcome::Fail("Option " + OptSize + ": " + Quoted(text) + " ist keine Größe; " + expected);
    if (*w < ExportMinWidth || *h < ExportMinHeight)
        return Outcome::Fail("Option " + OptSize + ": " + Quoted(text) +
                             " ist zu klein für die Diagramme; mindestens " +
                             std::to_string(ExportMinWidth) + "x" + std::to_string(ExportMinHeight) +
                             " Bildpunkte.");
    if (*w * *h > ExportMaxPixels)
        return Outcome::Fail("Option " + OptSize + ": " + Quoted(text) +
                             " ist zu groß; höchstens 7680x4320 Bildpunkte (" +
                             std::to_string(ExportMaxPixels) + ") je Bild.");
    o.Width = static_cast<int32_t>(*w);
    o.Height = static_cast<int32_t>(*h);
    return Outcome::Fine();
}

Outcome ParseScale(const std::string& text, ExportOptions& o) {
    const std::optional<int64_t> s = WholeNumber(text);
    if (!s || *s < 1 || *s > ExportMaxScale)
        return Outcome::Fail("Option " + OptScale + ": " + Quoted(text) +
                             " ist keine der Stufen 1, 2, 3 oder 4.");
    o.Scale = static_cast<int32_t>(*s);
    return Outcome::Fine();
}

}  // namespace

bool ExportAsked(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (IsExportOption(OptionName(a))) return true;
    return false;
}

Result<ExportOptions> ParseExportOptions(const std::vector<std::string>& args) {
    using R = Result<ExportOptions>;
    ExportOptions o;
    bool exportSeen = false, sizeSeen = false, scaleSeen = false, pointSeen = false;
    std::vector<std::string> files;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::string name = OptionName(arg);
        if (name.empty() && !arg.empty() && arg[0] == '-' && arg != "-")
            return R::Fail("Unbekannte Option " + Quoted(arg) + ".");
        if (name.empty()) {
            files.push_back(arg);
            continue;
        }
        if (!IsExportOption(name)) return R::Fail("Unbekannte Option " + Quoted(name) + ".");

        bool& seen = name == OptExport ? exportSeen
                     : name == OptSize ? sizeSeen
                     : name == OptScale ? scaleSeen
                                        : pointSeen;
        if (seen) return R::Fail("Die Option " + name + " ist mehrfach angegeben.");
        seen = true;

        const bool inline_ = arg.size() > name.size();
        if (name == OptPoint) {
            if (inline_) return R::Fail("Die Option " + name + " nimmt keinen Wert.");
            o.DecimalPoint = true;
            continue;
        }
        // The value: after "=", or the next argument unless that is an option.
        std::string value;
        if (inline_) {
            value = arg.substr(name.size() + 1);
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            value = args[++i];
        }
        if (value.empty()) {
            if (name == OptExport)
                return R::Fail("Option " + name +
                               ": es fehlt der Ordner, in den die Arbeitsblätter geschrieben werden.");
            return R::Fail("Option " + name + ": es fehlt der Wert.");
        }
        Outcome r = Outcome::Fine();
        if (name == OptExport) o.Folder = value;
        else if (name == OptSize) r = ParseSize(value, o);
        else r = ParseScale(value, o);
        if (!r.ok) return R::Fail(r);
    }

    if (!exportSeen)
        return R::Fail("Die Optionen " + OptSize + ", " + OptScale + " und " + OptPoint +
                       " gelten nur zusammen mit " + OptExport + " ORDNER.");
    if (files.size() > 1)
        return R::Fail("Zu viele Angaben: " + Quoted(files[0]) + " und " + Quoted(files[1]) +
                       "; gelesen wird höchstens eine Datei mit Messwerten.");
    if (!files.empty()) o.MeasurementFile = files[0];
    if (int64_t{o.Width} * o.Scale * o.Height * o.Scale > ExportMaxPixels)
        return R::Fail("Option " + OptScale + ": " + std::to_string(o.Width) + "x" +
                       std::to_string(o.Height) + " bei Skalierung " + std::to_string(o.Scale) +
                       " ergäbe " + std::to_string(int64_t{o.Width} * o.Scale) + "x" +
                       std::to_string(int64_t{o.Height} * o.Scale) +
                       " Bildpunkte; höchstens 7680x4320 Bildpunkte (" +
                       std::to_string(ExportMaxPixels) + ") je Bild sind möglich.");
    return R::Fine(o);
}
