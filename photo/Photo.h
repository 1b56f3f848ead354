// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A phone photo of the Moon among the stars, and the position it measures.
// The shell decodes the picture (Qt on the desktop, the browser in the page)
// and passes grey pixels; everything else happens here, in plain C++, once:
// the metadata tell when and where, the limb gives the Moon's centre, the
// catalogue's stars give the sky's coordinates on the photo.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "astro/AstrRout.h"
#include "study/Observation.h"
#include "study/Outcome.h"

/// The pixels of a photo as the shell decoded them, Orientation applied (the
/// top row is the top of the scene), row by row from the top left, one byte
/// of brightness each as the file codes it (0 black, 255 white).
struct PhotoImage {
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Grey;
    /// The decoded picture's width over the file's (1 unless the shell had
    /// to scale a very large photo down before passing it on).
    long double ScaleFromFile = 1;
};

/// The most pixels a shell passes on; a larger photo is scaled down by its
/// decoder first, so memory stays bounded whatever a file claims.
constexpr int64_t MaxPhotoPixels = 16'000'000;

/// A civil date and time as a camera writes it (no zone of its own).
struct CivilTime {
    TCalDate Date{};
    int32_t Hour = 0, Minute = 0;
    long double Second = 0;  // with SubSecTime's fraction
};

/// What the photo's EXIF block says; a field it does not hold is empty.
struct PhotoMetadata {
    std::optional<CivilTime> Taken;            // DateTimeOriginal + SubSecTimeOriginal
    std::optional<int32_t> OffsetMinutes;      // OffsetTimeOriginal, minutes east
    std::optional<CivilTime> GpsUtc;           // GPSDateStamp + GPSTimeStamp
    std::optional<long double> GpsLatDeg, GpsLonDeg;  // north, east positive
    int32_t Orientation = 1;                   // 1..8 as EXIF numbers them
    std::optional<long double> FocalLength35mm;  // FocalLengthIn35mmFilm, mm
};

/// What the user states for photos that lack it (`--zeitzone`, `--ort`, the
/// page's and the dialogue's questions).
struct PhotoSettings {
    std::optional<int32_t> ZoneMinutes;
    std::optional<long double> LatDeg, LonDeg;
};

/// When and where a photo was taken, as the program computes with it.
struct PhotoCircumstances {
    long double JdUt = 0;
    TCalDate DateCet{};
    long double ClockCet = 0;  // hours.minutes, as the observation holds it
    int32_t HourCet = 0, MinuteCet = 0, SecondCet = 0;  // to the second, rounded
    long double LatDeg = 0, LonDeg = 0;
    std::optional<long double> FocalLength35mm;
};

/// A catalogue star the astrometry used.
struct PhotoStar {
    int32_t Hip = 0;          // Hipparcos number
    std::string Name;         // proper name or designation ("Aldebaran", "α Tau", "HIP 21421")
    long double Mag = 0;
    long double X = 0, Y = 0;  // its centroid, pixels of the PhotoImage
    long double ResidualArcsec = 0;  // fitted position against the catalogue's
};

/// The circle fitted to the Moon's lit limb, pixels of the PhotoImage.
struct LimbCircle {
    long double X = 0, Y = 0, Radius = 0;
};

/// What one photo measured, or why it measured nothing.
struct PhotoMeasurement {
    bool Measured = false;
    std::string Reason;  // German, one sentence, when not Measured
    std::string Name;    // the file's name as shown
    PhotoCircumstances When;
    bool HaveCircumstances = false;
    /// The Moon's centre, degrees, in the frame asked for; one standard
    /// deviation per coordinate, right ascension's as an arc on the sky.
    long double RaDeg = 0, DecDeg = 0;
    long double SigmaRaDeg = 0, SigmaDecDeg = 0;
    Equinox Frame = Equinox::OfDate;
    std::vector<PhotoStar> Stars;
    std::optional<LimbCircle> Limb;
    /// The fitted camera, for the view: degrees per pixel and the angle of
    /// north from the photo's up, counted towards east.
    long double DegPerPixel = 0, RollDeg = 0;
};

/// One number for the table's "Unsicherheit (°)": the quadratic mean of the
/// two coordinates' standard deviations.
long double CombinedUncertaintyDeg(const PhotoMeasurement& m);
