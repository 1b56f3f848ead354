// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/Photo.h"

#include <cmath>

// Returns the root mean square of the two sigmas, so 0.03° and 0.04° give about 0.0354°.
long double CombinedUncertaintyDeg(const PhotoMeasurement& m) {
    return std::sqrt((m.SigmaRaDeg * m.SigmaRaDeg + m.SigmaDecDeg * m.SigmaDecDeg) / 2);
}
