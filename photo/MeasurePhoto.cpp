// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/MeasurePhoto.h"

PhotoMeasurement MeasurePhoto(const PhotoImage& image, const PhotoCircumstances& when, Equinox frame) {
    (void)image;
    PhotoMeasurement m;
    m.When = when;
    m.HaveCircumstances = true;
    m.Frame = frame;
    m.Reason = "Die Sterne auf dem Foto ließen sich nicht sicher zuordnen.";
    return m;
}
