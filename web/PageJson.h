// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few JSON texts the page's script reads: strings escaped, UTF-8 kept.

#include <string>
#include <utility>
#include <vector>

#include "charts/DrawingList.h"  // JsonString
#include "web/PageSession.h"

/// {"ok": true|false, "message": "..."}
std::string JsonOutcome(const Outcome& outcome);
/// The form's fields in order, each with its id, heading, question and text;
/// the equinox ("J2000" or "Datum") and the name of the measurement file the
/// observation came from.
std::string JsonForm(const Observation& o);
