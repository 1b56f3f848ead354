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

// Fills every pixel with the same grey level; the pixel count is multiplied in size_t, so the
// product of two int32_t sides is not formed in int.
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

// The pointers point into list.items, so they are valid only while that list lives unchanged.
std::vector<const TextItem*> Texts(const DrawingList& list) {
    std::vector<const TextItem*> out;
    for (const DrawItem& item : list.items)
        if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(t);
    return out;
}

// Matches a part rather than the whole text, so a test can find a line by its start or a star name
// followed by its residual; gives nullptr when no text contains the part.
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
    // Two rows of six: the 2 x 2 blocks are columns 0–1, 2–3 and 4–5 of both rows.
    p.Grey = {0, 10, 20, 30, 255, 255,  //
              1, 10, 21, 30, 255, 254};
    const PhotoPreview v = PreviewOf(p, 3, 3);
    ASSERT_EQ(v.Width, 3);
    ASSERT_EQ(v.Height, 1);
    // Half a preview pixel per photo pixel, the inverse of the shrink factor 2.
    EXPECT_EQ(static_cast<double>(v.FromPhoto), 0.5);
    EXPECT_EQ(*v.Grey, (std::vector<uint8_t>{5, 25, 255}));  // 21/4 = 5.25, 101/4 = 25.25, 1019/4 = 254.75
    // A photo that already fits is kept at its size, pixel for pixel.
    const PhotoPreview same = PreviewOf(p, 6, 2);
    EXPECT_EQ(same.Width, 6);
    EXPECT_EQ(*same.Grey, p.Grey);
}

TEST(PhotoViewTest, MeasuredPhotoWithLimbStarsAndPosition) {
    // 4000 x 3000 shrunk by 4 fits 1000 x 1000 as 1000 x 750.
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
    // One point of tolerance for the rounding of the image's width and height to whole points.
    EXPECT_NEAR(image->width * 3.0 / 4.0, image->height, 1.0);
    EXPECT_EQ(image->pixelWidth, 1000);
    // The limb circle around the photo's centre, its radius scaled as the photo.
    const long double k = image->width / 4000.0L;
    bool limbFound = false;
    for (const DrawItem& item : list.items) {
        const auto* p = std::get_if<PolylineItem>(&item);
        // The limb is told apart from star rings by its width of 2; the later test counts every
        // other polyline as a ring.
        if (p == nullptr || p->width != 2) continue;
        limbFound = true;
        const double cx = image->x + image->width / 2.0, cy = image->y + image->height / 2.0;
        for (const SurfacePoint& q : p->points)
            EXPECT_NEAR(std::hypot(q.X - cx, q.Y - cy), double(120 * k), 1.5);
    }
    EXPECT_TRUE(limbFound);
    const TextItem* star = TextWith(list, "Aldebaran 3,2″");
    ASSERT_NE(star, nullptr);
    // Aldebaran lies at y = 750 of 3000, a quarter down the image, and its name stands on that
    // height, to the right of the star's x at a quarter across.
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
    // Not measured, so only the name and the reason are set; with an empty preview there is
    // nothing to draw as an image.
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
        // The reason is drawn in red (190, 0, 0); joining its lines with single spaces must give
        // back the whole sentence, so wrapping may break only at spaces and drop nothing.
        if (t->colour == Rgb{190, 0, 0}) joined += (joined.empty() ? "" : " ") + t->text;
    }
    EXPECT_EQ(joined, "Keine Position: " + m.Reason);
    // With no preview, the view draws a box and text in place of an image.
    for (const DrawItem& item : list.items) EXPECT_FALSE(std::holds_alternative<ImageItem>(item));
}

// A view as the window shows it, for every star layout that crowds names:
// the photo present; every text inside the frame; the star names on the
// photo, none over another text or over the limb; a ring for every star,
// and the brightest star of a crowd named.
TEST(PhotoViewTest, StarNamesStayOnThePhotoAndApartFromEachOtherAndTheLimb) {
    struct Spot {
        long double x, y, mag;
    };
    struct Case {
        const char* name;
        std::vector<Spot> stars;  // pixels of a 4000 x 3000 photo
    };
    // Each case crowds labels differently: a tight cluster at about 1000, 1000; stars within 10
    // pixels of an edge or a corner; and four stars 130 pixels from the limb centre, just outside
    // its radius of 120.
    const Case cases[] = {
        {"a tight cluster, the brightest last",
         {{1000, 1000, 4.5L}, {1010, 1004, 4.2L}, {1004, 1012, 3.9L}, {1016, 996, 4.8L}, {998, 1020, 1.1L}}},
        {"at the right and the bottom edge", {{3995, 400, 2}, {3990, 1500, 3}, {2000, 2996, 3}, {3994, 2994, 2}}},
        {"in the corners", {{4, 4, 2}, {3996, 4, 2}, {4, 2996, 2}, {3996, 2996, 2}}},
        {"round the limb", {{2130, 1500, 2}, {1870, 1500, 2}, {2000, 1370, 2}, {2000, 1630, 2}}},
    };
    struct Screen {
        int32_t width, height;
    };
    const Screen screens[] = {{1280, 1024}, {1024, 768}, {1920, 1080}};
    // Star names are drawn in this yellow; the test tells them from the other texts by this colour
    // alone.
    const Rgb labelColour{255, 230, 0};
    for (const Case& c : cases)
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            PhotoMeasurement m = Measured();
            m.Stars.clear();
            for (const Spot& spot : c.stars) {
                PhotoStar star;
                // Stars are named "Stern 1", "Stern 2" and so on in the order of the case's list,
                // so index k has the name "Stern k+1".
                star.Name = "Stern " + std::to_string(m.Stars.size() + 1);
                star.X = spot.x;
                star.Y = spot.y;
                star.Mag = spot.mag;
                star.ResidualArcsec = 1.5L;
                m.Stars.push_back(star);
            }
            ChartFrame frame = Frame();
            frame.width = screen.width;
            frame.height = screen.height;
            const DrawingList list = PhotoView(m, PreviewOf(Picture(4000, 3000, 30), 1000, 1000), frame,
                                               "Foto 1 von 3");
            const ImageItem* image = nullptr;
            const PolylineItem* limb = nullptr;
            int rings = 0;
            for (const DrawItem& item : list.items) {
                if (const auto* i = std::get_if<ImageItem>(&item)) image = i;
                if (const auto* p = std::get_if<PolylineItem>(&item)) {
                    // One polyline of width 2 is the limb; every other polyline counts as a star's
                    // ring, and there must be one ring per star.
                    if (p->width == 2) limb = p;
                    else ++rings;
                }
            }
            ASSERT_NE(image, nullptr);
            ASSERT_NE(limb, nullptr);
            EXPECT_EQ(rings, int(c.stars.size()));
            // Starts inverted, with left at the frame's width and right at 0, so the min and max
            // over the limb's points shrink it to the circle's bounding square; the + 1 gives each
            // point a whole pixel.
            TextBox limbBox{frame.width, frame.height, 0, 0};
            for (const SurfacePoint& q : limb->points) {
                limbBox.left = std::min(limbBox.left, q.X);
                limbBox.top = std::min(limbBox.top, q.Y);
                limbBox.right = std::max(limbBox.right, q.X + 1);
                limbBox.bottom = std::max(limbBox.bottom, q.Y + 1);
            }
            // Strict comparisons: boxes that only share an edge do not overlap.
            const auto overlap = [](const TextBox& a, const TextBox& b) {
                return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            };
            const std::vector<const TextItem*> texts = Texts(list);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const TextBox b = BoxOfText(*texts[i], list.cell);
                EXPECT_GE(b.left, 0) << texts[i]->text;
                EXPECT_GE(b.top, 0) << texts[i]->text;
                EXPECT_LE(b.right, frame.width) << texts[i]->text;
                EXPECT_LE(b.bottom, frame.height) << texts[i]->text;
                // Only the star names must lie on the photo and stay off the limb's square; the
                // other texts need only stay inside the frame.
                if (texts[i]->colour == labelColour) {
                    EXPECT_GE(b.left, image->x) << texts[i]->text;
                    EXPECT_GE(b.top, image->y) << texts[i]->text;
                    EXPECT_LE(b.right, image->x + image->width) << texts[i]->text;
                    EXPECT_LE(b.bottom, image->y + image->height) << texts[i]->text;
                    EXPECT_FALSE(overlap(b, limbBox)) << texts[i]->text << " covers the limb";
                }
                // Each pair of texts is checked once, the names against each other and against the
                // position, reason and page texts.
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(overlap(b, BoxOfText(*texts[j], list.cell)))
                        << "„" << texts[i]->text << "“ over „" << texts[j]->text << "“";
            }
            // The brightest star keeps its name however crowded.
            std::size_t brightest = 0;
            // The brightest star has the smallest magnitude: in the cluster that is index 4 at
            // 1.1, the last one listed, so "Stern 5 " must be shown.
            for (std::size_t k = 1; k < c.stars.size(); ++k)
                if (c.stars[k].mag < c.stars[brightest].mag) brightest = k;
            // The trailing space matches the whole name, since the label goes on with the residual
            // after it.
            EXPECT_NE(TextWith(list, "Stern " + std::to_string(brightest + 1) + " "), nullptr);
        }
}

}  // namespace
