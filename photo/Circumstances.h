// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When and where a photo was taken, from its metadata and what the user
// states for what the photo lacks. Never a guess: a photo whose zone or
// site is unknown gives a reason that says how to state it.

#include <string>

#include "photo/Photo.h"

/// The instant: DateTimeOriginal with SubSecTimeOriginal and
/// OffsetTimeOriginal; without the offset the GPS date and time (UTC);
/// without both the camera's clock in the zone the user states. The site:
/// the GPS position, else the one the user states. JdUt is the exact
/// instant; the CET date and clock are rounded to the whole second, the
/// clock (hours.minutes) read from "hh:mm:ss" as a measurement file's clock is.
Result<PhotoCircumstances> PhotoCircumstancesOf(const PhotoMetadata& m, const PhotoSettings& s);

/// A site as --ort takes it: "BREITE,LÄNGE" with decimal points
/// ("48.93,8.95"), or the two numbers apart by ";" or blanks, each with a
/// point or a comma ("48,93;8,95"), or four comma-separated parts
/// ("48,93,8,95"); latitude -90 to 90, longitude -180 to 360, east positive.
struct SiteDeg {
    long double LatDeg = 0, LonDeg = 0;
};
Result<SiteDeg> ReadSiteText(const std::string& text);

/// How the user states a zone or a site, for the reasons that ask for one.
constexpr const char* HowToGiveZone =
    "auf der Kommandozeile mit „--zeitzone MEZ“ (oder MESZ, UT, +hh:mm), auf der Seite und im "
    "Dialog bei der Frage nach der Zeitzone";
constexpr const char* HowToGiveSite =
    "auf der Kommandozeile mit „--ort BREITE,LÄNGE“ (etwa --ort 48.93,8.95), auf der Seite und im "
    "Dialog bei der Frage nach dem Ort";
