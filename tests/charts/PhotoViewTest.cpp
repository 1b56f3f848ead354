// SPDX-License-Identifier: GPL-3.0-or-later
// The view of a photo as a drawing list: the photo fitted into the frame with
// its aspect, the limb circle and the stars where the measurement put them,
// the position or the reason as text inside the frame; and the preview's
// shrinking (block means, worked by hand).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/PhotoView.h"

namespace {

PhotoImage Picture(int32_t w, int32_t h, uint8_t level) {
    PhotoImage p;
    p.Width = w;
    p.Height = h;
    p.Grey.assign(std::size_t(w) * std::size_t(h), level);
    return p;
}

PhotoMeasurement Measured() {
    PhotoMeasurement m;
    m.Measured = true;
    m.Name = "IMG_0001.jpg";
    m.HaveCircumstances = true;
    m.When.DateCet = {16, 2, 2024};
    m.When.HourCet = 22;
    m.When.LatDeg = 52.52L;
    m.When.LonDeg = 13.4L;
    m.RaDeg = 63.1234L;
    m.DecDeg = 20.5L;
    m.SigmaRaDeg = 0.004L;
    m.SigmaDecDeg = 0.005L;
    m.Limb = LimbCircle{2000, 1500, 120};  // the photo's centre
    PhotoStar aldebaran;
    aldebaran.Name = "Aldebaran";
    aldebaran.X = 1000;
    aldebaran.Y = 750;
    aldebaran.ResidualArcsec = 3.24L;
    m.Stars = {aldebaran};
    return m;
}

std::vector<const TextItem*> Texts(const DrawingList& list) {
    std::vector<const TextItem*> out;
    for (const DrawItem& item : list.items)
        if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(t);
    return out;
}

const TextItem* TextWith(const DrawingList& list, const std::string& part) {
    for (const TextItem* t : Texts(list))
        if (t->text.find(part) != std::string::npos) return t;
    return nullptr;
}

ChartFrame Frame() {
    ChartFrame f;
    f.width = 1280;
    f.height = 800;
    f.cell = {8, 15, 10, 0};
    return f;
}

TEST(PhotoViewTest, PreviewIsTheMeanOfEachBlock) {
    // 6 x 2 pixels shrunk to fit 3 x 3: factor 2, each output the rounded
    // mean of a 2 x 2 block.
    PhotoImage p = Picture(6, 2, 0);
    p.Grey = {0, 10, 20, 30, 255, 255,  //
              1, 10, 21, 30, 255, 254};
    const PhotoPreview v = PreviewOf(p, 3, 3);
    ASSERT_EQ(v.Width, 3);
    ASSERT_EQ(v.Height, 1);
    EXPECT_EQ(static_cast<double>(v.FromPhoto), 0.5);
    EXPECT_EQ(*v.Grey, (std::vector<uint8_t>{5, 25, 255}));  // 21/4 = 5.25, 101/4 = 25.25, 1019/4 = 254.75
    const PhotoPreview same = PreviewOf(p, 6, 2);
    EXPECT_EQ(same.Width, 6);
    EXPECT_EQ(*same.Grey, p.Grey);
}

TEST(PhotoViewTest, MeasuredPhotoWithLimbStarsAndPosition) {
    const PhotoPreview preview = PreviewOf(Picture(4000, 3000, 30), 1000, 1000);
    ASSERT_EQ(preview.Width, 1000);
    const ChartFrame frame = Frame();
    const DrawingList list = PhotoView(Measured(), preview, frame, "Seite 1 von 3");
    const ImageItem* image = nullptr;
    for (const DrawItem& item : list.items)
        if (const auto* i = std::get_if<ImageItem>(&item)) image = i;
    ASSERT_NE(image, nullptr);
    // Inside the frame, with the photo's 4:3 aspect to a point.
    EXPECT_GE(image->x, 0);
    EXPECT_GE(image->y, 0);
    EXPECT_LE(image->x + image->width, frame.width);
    EXPECT_LE(image->y + image->height, frame.height);
    EXPECT_NEAR(image->width * 3.0 / 4.0, image->height, 1.0);
    EXPECT_EQ(image->pixelWidth, 1000);
    // The limb circle around the photo's centre, its radius scaled as the photo.
    const long double k = image->width / 4000.0L;
    bool limbFound = false;
    for (const DrawItem& item : list.items) {
        const auto* p = std::get_if<PolylineItem>(&item);
        if (p == nullptr || p->width != 2) continue;
        limbFound = true;
        const double cx = image->x + image->width / 2.0, cy = image->y + image->height / 2.0;
        for (const SurfacePoint& q : p->points)
            EXPECT_NEAR(std::hypot(q.X - cx, q.Y - cy), double(120 * k), 1.5);
    }
    EXPECT_TRUE(limbFound);
    const TextItem* star = TextWith(list, "Aldebaran 3,2″");
    ASSERT_NE(star, nullptr);
    EXPECT_NEAR(star->at.Y, image->y + image->height / 4.0, 1.0);
    EXPECT_GT(star->at.X, image->x + image->width / 4);
    ASSERT_NE(TextWith(list, "Rektaszension 63,1234°, Deklination 20,5000°"), nullptr);
    ASSERT_NE(TextWith(list, "±0,0040° bzw. ±0,0050°"), nullptr);
    ASSERT_NE(TextWith(list, "Foto „IMG_0001.jpg“, 16.02.2024, 22:00:00 Uhr (MEZ)"), nullptr);
    ASSERT_NE(TextWith(list, "Seite 1 von 3"), nullptr);
    for (const TextItem* t : Texts(list)) {
        const TextBox b = BoxOfText(*t, list.cell);
        EXPECT_GE(b.left, 0) << t->text;
        EXPECT_LE(b.right, frame.width) << t->text;
    }
}

TEST(PhotoViewTest, RefusedPhotoShowsItsReasonAndAFileThatIsNoPhotoABox) {
    PhotoMeasurement m;
    m.Name = "Nacht.heic";
    m.Reason = std::string("Das Foto ist im Format HEIC gespeichert, das das Programm nicht liest. ") +
               "Bitte als JPEG speichern: auf dem iPhone unter Einstellungen > Kamera > Formate " +
               "„Maximale Kompatibilität“ wählen und neu aufnehmen.";
    const ChartFrame frame = Frame();
    const DrawingList list = PhotoView(m, PhotoPreview{}, frame);
    ASSERT_NE(TextWith(list, "Keine Position: Das Foto ist im Format HEIC"), nullptr);
    ASSERT_NE(TextWith(list, "Das Foto lässt sich nicht anzeigen."), nullptr);
    // The long reason is wrapped, each line within the frame, every word kept.
    std::string joined;
    for (const TextItem* t : Texts(list)) {
        const TextBox b = BoxOfText(*t, list.cell);
        EXPECT_LE(b.right, frame.width) << t->text;
        if (t->colour == Rgb{190, 0, 0}) joined += (joined.empty() ? "" : " ") + t->text;
    }
    EXPECT_EQ(joined, "Keine Position: " + m.Reason);
    for (const DrawItem& item : list.items) EXPECT_FALSE(std::holds_alternative<ImageItem>(item));
}

}  // namespace
