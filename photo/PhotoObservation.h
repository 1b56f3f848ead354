// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Several measured photos of one night as an observation, and the table of
// photos the command line prints (the page returns the same fields).

#include <string>
#include <vector>

#include "photo/Photo.h"
#include "study/Observation.h"

/// The first and the last photo of an observation lie at least this far apart
/// (the parallax grows with the Earth's turn between them) and at most one
/// night: a winter night at 55° north, from dusk to dawn.
constexpr long double LeastPhotoSpanHours = 3;
constexpr long double MostPhotoSpanHours = 18;
/// Photos of one observation stand this close together (degrees of latitude
/// and of longitude times the cosine of the latitude, about 11 km): the
/// parallax is computed for one site.
constexpr long double MostPhotoSiteSpreadDeg = 0.1L;
constexpr std::size_t LeastPhotosForObservation = 3;

/// The measured photos (the others are left out) in time order: the first
/// is the start, the last the end, the one nearest the middle the instant
/// of interest, the others further measured positions. The site is the first
/// photo's; positions and site carry four decimals (0.0001° is 0.36″ and
/// about 11 m), the clocks whole seconds, so the texts and the numbers are the
/// same and a measurement file written from it reads back to the same bits.
/// MeasurementErrorDeg is the quadratic mean of the photos' uncertainties
/// (CombinedUncertaintyDeg) within the allowed span. Refused with a reason
/// for fewer than three measured photos, photos in different frames or at
/// different sites, or a span under three hours or beyond one night.
Result<Observation> ObservationFromPhotos(const std::vector<PhotoMeasurement>& photos);

/// The header of the photo table, exactly as the command line prints it.
extern const char* const PhotoTableHeader;
/// One photo's line under PhotoTableHeader: decimal comma, date TT.MM.JJJJ,
/// clock hh:mm:ss (CET), four decimals; a photo that gives no position has
/// empty position fields and its reason under "Meldung". Fields holding ";"
/// or quotes are quoted as spreadsheets read them. No line end.
std::string PhotoTableLine(const PhotoMeasurement& m);
