// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers behind the two charts as spreadsheet tables: the quarter-hourly
// track of the Moon and the half-hourly parallactic effects of a study.
//
// The tables are what a German spreadsheet opens by double-click: UTF-8 with
// a byte order mark, CR LF line ends, ";" between fields, a decimal comma,
// and a first row naming each column with its unit (and, for positions and
// effects, the equinox). Every number has six decimals: hours, degrees and
// Julian dates alike.

#include <string>

#include "study/InputChecks.h"  // CetDateAndClock
#include "study/Study.h"

struct WorksheetFormat {
    /// Decimal points instead of commas, for tools other than a German spreadsheet.
    bool DecimalPoint = false;
};

/// One row per sample j = 0 .. LastSample of the track: the sample's date and
/// clock (CET, to the second), Julian date (UT), right ascension (h) and
/// declination (°) geocentric, topocentric and for the non-turning site, and
/// the altitudes of the Moon and the Sun (°) at the site.
std::string MoonTrackWorksheet(const Study& study, const WorksheetFormat& format);

/// One row per entry of the effect tables (half-hourly over 25 hours): the
/// instant, the true effect and the effects of the two interpolations in
/// right ascension and declination (°). After an empty row, two rows for the
/// instant of interest: the computed effects there and the measured
/// deviations (the third measured position against the interpolations of the
/// first two), in the same columns. Last, after an empty row, the distance of
/// the Moon under its own heading "Mondentfernung;Erdradien;km;untere
/// Grenze;obere Grenze;Messfehler (°);Hinweis": "Mondentfernung aus den
/// Messwerten" with its figures (only the lower bound where the range is
/// open upwards) and DistanceNote, or empty figures and the reason there is none;
/// "Mondentfernung nach den Reihen" with Earth radii and km at the instant
/// of interest.
std::string EffectWorksheet(const Study& study, const WorksheetFormat& format);

/// A number with six decimals, "-" only before a value that is not zero at
/// that precision; the decimal mark as the format asks.
std::string WorksheetNumber(long double value, const WorksheetFormat& format);
