// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's class view: the files a teacher chose, studied together by the
// session, and what the page shows of them. The page's script hands in
// bytes and names and shows the rows, the chart and the table it gets back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "web/PageSession.h"

/// The files chosen for the class and their last study.
struct PageClass {
    Session session;  // studies; its own observation is never touched
    std::vector<ClassFileBytes> files;
    std::vector<PhotoMeasurement> photos;  // grouped into sets when studied (ClassPhotoSets)
    std::optional<ClassView> view;
    ChartLook look;
    std::string reply;  // what the last call gave back, until the next
};

/// The class table's cells, row by row, as a spreadsheet reads them: the
/// byte order mark dropped, quoted fields unquoted.
std::vector<std::vector<std::string>> TableCells(const std::string& table);

/// What the page shows of a class: {"gezaehlt": files counted,
/// "dateien": files given, "zeilen": [{"art": "datei"|"abgelehnt"|"gemeinsam",
/// "zellen": [...]}, ...] (the header first, as "kopf"), "diagramm": the chart's list}.
std::string ClassViewJson(const ClassView& view);
