// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/PdfPages.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "framework/ListRenderer.h"

namespace {

// The lists count in 1/96 inch: at this resolution one list point is one
// device unit, and a font of n points prints n points tall.
constexpr int ListPointsPerInch = 96;

}  // namespace

QByteArray PdfOfPages(const std::vector<DrawingList>& pages, const std::string& title,
                      const std::string& creator) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(ListPointsPerInch);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0)));
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QString::fromStdString(creator));
        QPainter painter;
        if (!painter.begin(&writer)) return {};
        bool first = true;
        for (const DrawingList& page : pages) {
            if (!first && !writer.newPage()) return {};
            first = false;
            RenderWithPainter(page, painter);
        }
        if (!painter.end()) return {};
    }
    buffer.close();
    return bytes;
}
