// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class's measurement files studied together: each file's own distance of
// the Moon beside the others, and one distance per night from every measured
// position of that night.
//
// The joint fit compares each measured position directly with the computed
// topocentric Moon at its own site and instant, the distance taken k times
// the series' distance, plus one offset in right ascension and declination
// shared by the night (it takes up an error common to all measurements and
// to the series). Two sites measuring at the same instants see the Moon
// shifted against each other by the parallax itself, so a short night from
// two places far apart gives a distance that neither file gives alone.

#include <cstddef>
#include <string>
#include <vector>

#include "study/Distance.h"
#include "study/Observation.h"
#include "study/Outcome.h"
#include "study/Parallax.h"

/// Files belong to one night when the first instant of one lies within this
/// many hours of the last instant of the files before it.
constexpr long double NightGapHours = 18;

/// One accepted file of the class: its computed bases and the error of each
/// of its measured coordinates (degrees).
struct ClassMember {
    const ParallaxResults* Parallax = nullptr;
    long double MeasurementErrorDeg = DefaultMeasurementErrorDeg;
};

/// The joint fit of one night.
struct NightDistance {
    /// False when the night's positions do not give a distance; Reason says why.
    bool Found = false;
    long double Scale = 0;       // k: the measured distance over the series' distance
    long double MiddleJd = 0;    // UT, halfway between the night's first and last position
    long double EarthRadii = 0;  // k times the series' distance at MiddleJd
    /// The distances that hold the true one with the probability
    /// RangeConfidence, as for a single file; UpperOpen (UpperEarthRadii 0)
    /// where no distance however large is ruled out.
    long double LowerEarthRadii = 0, UpperEarthRadii = 0;
    bool UpperOpen = false;
    /// The standard error of 1/k the night's geometry and stated errors
    /// allow (at the series' distance, before any estimate), and the factor
    /// a scatter larger than stated widens it by (else 1).
    long double DesignParallaxError = 0, ScatterFactor = 1;
    long double SeriesEarthRadii = 0;  // at MiddleJd
    /// The shared offset found, radians (right ascension as an angle of the hour circle).
    SkyOffset Offset;
    int Files = 0, Positions = 0;
    std::string Reason;   // one German sentence
    std::string Warning;  // what casts doubt on a distance that is given, or ""
};

/// What the table and the chart say beside a night's figures: the reason
/// there is none, that the range is open upwards, the warning; or "".
std::string NightNote(const NightDistance& d);

/// The joint fit over the members' measured positions (start, end, instant
/// of interest and further ones), each weighted by its file's error. The
/// members are taken as one night, whatever their instants.
NightDistance FitNight(const std::vector<ClassMember>& members);

/// The members grouped into nights: indices into members, each night in
/// order of its first instant and each in order of the members' first
/// instants. A member joins a night when its first instant lies within
/// NightGapHours of the latest instant of the night so far.
std::vector<std::vector<std::size_t>> GroupNights(const std::vector<ClassMember>& members);

/// One file given to the class view: its name as shown, its bytes (the
/// same bytes twice are the same file) and what the reader made of it.
struct ClassFileInput {
    std::string Name;
    std::string Bytes;
    Result<Observation> Read;
};

/// One row of the class: a file with its own estimate, or why it counts not.
struct ClassFileRow {
    std::string Name;
    std::string SiteText;  // "48.93° N, 8.95° O"; empty for a file not read
    bool Counted = false;  // read, accepted and not a second copy
    int Night = -1;        // index into ClassStudy::Nights when counted
    MoonDistance Distance; // the single-file estimate when counted
    std::string Reason;    // why the file does not count (reader's message, duplicate)
};

struct ClassNight {
    std::string Label;  // "26./27.12.2015": the evening and the morning (CET)
    NightDistance Fit;
    std::vector<std::size_t> Files;  // indices into ClassStudy::Files
};

struct ClassStudy {
    std::vector<ClassFileRow> Files;  // in the order given
    std::vector<ClassNight> Nights;
    /// How many files were read and accepted (copies not counted).
    int Counted() const;
};

/// Every file's own distance and each night's joint distance. A file that
/// was not read or not accepted keeps its message; a copy of an earlier
/// file is named as such and counts once. measurementErrorDeg overrides
/// the files' own error when it is given (> 0), as --messfehler does.
ClassStudy StudyClass(const std::vector<ClassFileInput>& inputs, Equinox frame,
                      bool frameGiven, long double measurementErrorDeg);

/// "48.93° N, 8.95° O": a site as the table and the chart name it.
std::string SiteText(long double latDeg, long double lonDeg);

struct WorksheetFormat;
/// The class table (Klasse.csv): one row per file, one per night with
/// "gemeinsam" as its file; ";" between fields, UTF-8 with a byte order
/// mark, CR LF, six decimals with the format's decimal mark.
std::string ClassTable(const ClassStudy& c, const WorksheetFormat& format);
