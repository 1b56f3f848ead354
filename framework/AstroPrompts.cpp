#include "framework/AstroPrompts.h"

#include <cmath>

#include "astro/Mathe.h"
#include "framework/Charts.h"

void PromptDateTime(std::string& DayText, std::string& MonthText, std::string& YearText,
                    std::string& ClockText, TCalDate& Date, long double& Clock) {
    PromptInt("Tag", DayText, Date.Day);
    PromptInt("Monat", MonthText, Date.Month);
    PromptInt("Jahr", YearText, Date.Year);
    PromptReal("Uhrzeit (MEZ)", ClockText, Clock);
}

void PromptSite(std::string& LonText, std::string& LatText, TSite& Site, long double& SinLat,
                long double& CosLat, long double& RhoSinLat, long double& RhoCosLat) {
    // Latitude first, although its text is the second argument.
    PromptReal(" geogr. Breite in Grad", LatText, Site.Lat);
    Site.Lat = Site.Lat * RadPerDeg;
    PromptReal(" geogr. Länge in Grad", LonText, Site.Lon);
    Site.Lon = Site.Lon * RadPerDeg;
    SiteFactors(RhoSinLat, RhoCosLat, Site.Lat);
    SinLat = std::sin(Site.Lat);
    CosLat = std::cos(Site.Lat);
}
