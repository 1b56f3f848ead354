// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PageClass.h"

#include "web/PageJson.h"

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// Each text becomes a JSON string, with commas only between entries, so an empty list gives "[]".
std::string JsonArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i > 0 ? "," : "") + JsonString(texts[i]);
    return out + "]";
}

}  // namespace

// Cells split at semicolons and rows end only at CR LF, so a lone LF or CR stays inside its cell;
// a quote opens a quoted stretch even in mid-cell.
std::vector<std::vector<std::string>> TableCells(const std::string& table) {
    std::vector<std::vector<std::string>> rows;
    // A prefix test, since rfind from position 0 can only match at the start; the three bytes of
    // the mark are skipped.
    std::size_t at = table.rfind(ByteOrderMark, 0) == 0 ? 3 : 0;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    for (; at < table.size(); ++at) {
        const char c = table[at];
        if (quoted) {
            if (c != '"') cell += c;
            else if (at + 1 < table.size() && table[at + 1] == '"') cell += '"', ++at;
            else quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            row.push_back(cell);
            cell.clear();
        } else if (c == '\r' && at + 1 < table.size() && table[at + 1] == '\n') {
            row.push_back(cell);
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            ++at;
        } else {
            cell += c;
        }
    }
    // Keeps a last row that has no closing CR LF; a table ending in CR LF adds no empty row.
    if (!cell.empty() || !row.empty()) {
        row.push_back(cell);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ClassViewJson(const ClassView& view) {
    const std::vector<std::vector<std::string>> rows = TableCells(view.table);
    const std::size_t files = view.study.Files.size();
    std::string out = "{\"gezaehlt\":" + std::to_string(view.study.Counted()) +
                      ",\"dateien\":" + std::to_string(files) + ",\"zeilen\":[";
    // The table's rows: its header, one per file in the order given, one per night.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Row r from 1 to files is Files[r - 1]; for example, with 3 files, rows 4 and up are
        // "gemeinsam". This relies on the table listing the files in their given order right after
        // its header.
        const char* kind = r == 0                               ? "kopf"
                           : r > files                          ? "gemeinsam"
                           : view.study.Files[r - 1].Counted ? "datei"
                                                                : "abgelehnt";
        out += std::string(r > 0 ? "," : "") + "{\"art\":\"" + kind +
               "\",\"zellen\":" + JsonArray(rows[r]) + "}";
    }
    return out + "],\"diagramm\":" + DrawingListJson(view.chart) + "}";
}
